#include "BoardTcpServer.h"

#include <QTcpSocket>
#include <memory>

namespace {

QByteArray PlainResponse(int status, const QByteArray& reason) {
    const QByteArray body = QByteArray::number(status) + ' ' + reason + '\n';
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// What the guard knows of one connection: the bytes of the request head
// read so far and the last three bytes, so that an end of head split over
// two reads is still seen.
struct HeadState {
    qint64 headBytes = 0;
    QByteArray tail;
    bool refused = false;
};

} // namespace

BoardTcpServer::BoardTcpServer(int maxConnections, int maxRequestBytes, QObject* parent)
    : QTcpServer(parent), m_maxConnections(maxConnections), m_maxRequestBytes(maxRequestBytes) {}

int BoardTcpServer::Connections() {
    m_open.removeIf([](const QPointer<QTcpSocket>& s) {
        return !s || s->state() == QAbstractSocket::UnconnectedState;
    });
    return int(m_open.size());
}

void BoardTcpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (Connections() >= m_maxConnections) {
        socket->write(PlainResponse(503, "Service Unavailable"));
        socket->disconnectFromHost();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        return;
    }
    m_open.append(socket);
    // Connected before the HTTP server connects its own reader, so this sees
    // every read first. Only peeks: what it lets through is read by the
    // server (or, after an upgrade, by the WebSocket).
    auto state = std::make_shared<HeadState>();
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket, state] {
        if (!socket->isOpen())
            return;
        if (state->refused) {
            socket->readAll();
            return;
        }
        const QByteArray data = socket->peek(socket->bytesAvailable());
        const QByteArray seen = state->tail + data;
        const qsizetype end = seen.lastIndexOf("\r\n\r\n");
        if (end >= 0) {
            // A head ended in this read: count only what came after it.
            const qsizetype firstEnd = seen.indexOf("\r\n\r\n");
            state->headBytes += firstEnd + 4 - state->tail.size();
            if (state->headBytes <= m_maxRequestBytes)
                state->headBytes = seen.size() - (end + 4);
        } else {
            state->headBytes += data.size();
        }
        state->tail = seen.right(3);
        if (state->headBytes > m_maxRequestBytes) {
            state->refused = true;
            socket->readAll(); // nothing of it reaches the parser
            socket->write(PlainResponse(431, "Request Header Fields Too Large"));
            socket->disconnectFromHost();
        }
    });
    // QTcpServer announces it (newConnection) once this returns.
    addPendingConnection(socket);
}
