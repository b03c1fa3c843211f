#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// A bound on one call into the server's client library, which itself waits
// without end for a server that has stopped answering (a paused process, a
// machine gone from the network: its socket stays open). Armed with the
// connection's socket around each call; when the bound passes first, the
// socket is shut down, so that the waiting call fails at once and the
// connection counts as lost. Owned by TDatabase for a server connection; armed
// and disarmed on the connection's thread, waits on a thread of its own.
class ServerWatchdog {
public:
    ServerWatchdog();
    ~ServerWatchdog();
    ServerWatchdog(const ServerWatchdog&) = delete;
    ServerWatchdog& operator=(const ServerWatchdog&) = delete;

    void Arm(int socket, std::chrono::milliseconds bound);
    // True when the bound had passed and the socket was shut down.
    bool Disarm();

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_socket = -1;
    std::chrono::steady_clock::time_point m_deadline;
    bool m_fired = false;
    bool m_quit = false;
    std::thread m_thread;
};
