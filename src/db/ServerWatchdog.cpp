/*
 * Runs one thread that sleeps while no socket is armed and otherwise waits until the deadline. Arm
 * and Disarm change the shared socket, deadline and fired flag under m_mutex and wake that thread
 * through m_changed.
 */
#include "ServerWatchdog.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

// m_thread is declared last, so the thread starts only after the mutex, the condition variable and
// the fields are constructed.
ServerWatchdog::ServerWatchdog() : m_thread([this] { run(); }) {}

ServerWatchdog::~ServerWatchdog() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void ServerWatchdog::Arm(int socket, std::chrono::milliseconds bound) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_socket = socket;
        m_deadline = std::chrono::steady_clock::now() + bound;
        m_fired = false;
    }
    m_changed.notify_all();
}

bool ServerWatchdog::Disarm() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_socket = -1;
    return m_fired;
}

void ServerWatchdog::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_quit) {
        if (m_socket < 0) {
            m_changed.wait(lock);
            continue;
        }
        // An Arm or Disarm wakes this wait early, and the loop starts again with the new state.
        // Checking the socket and the clock again means a Disarm that comes just at the deadline
        // does not shut the socket.
        if (m_changed.wait_until(lock, m_deadline) == std::cv_status::timeout && m_socket >= 0 &&
            std::chrono::steady_clock::now() >= m_deadline) {
#ifdef Q_OS_UNIX
            // The socket stays open (the client library closes it); only its
            // traffic ends, which wakes the waiting call.
            ::shutdown(m_socket, SHUT_RDWR);
#endif
            m_fired = true;
            m_socket = -1;
        }
    }
}
