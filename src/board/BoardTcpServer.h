#pragma once

#include <QList>
#include <QPointer>
#include <QTcpServer>

class QTcpSocket;

// The board's listening socket, standing guard before the HTTP server reads
// a byte: a connection over the limit is refused, and a request whose head
// grows past the size limit is answered "431" and closed before anything
// parses it. The HTTP server takes the accepted sockets as from any
// QTcpServer. Owned by BoardServer; its thread.
class BoardTcpServer : public QTcpServer {
    Q_OBJECT
public:
    BoardTcpServer(int maxConnections, int maxRequestBytes, QObject* parent = nullptr);

    // Connections open now (page requests and WebSocket clients).
    int Connections();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    int m_maxConnections;
    int m_maxRequestBytes;
    // The HTTP server drops every connection of a socket it hands to its
    // WebSocket side, so they are counted by looking, not by signals.
    QList<QPointer<QTcpSocket>> m_open;
};
