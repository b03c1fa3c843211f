/*
 * Serves the board over a BoardTcpServer that Start creates and binds to this HTTP server.
 * handleRequest answers every plain request itself: page files from a fixed table, the model's
 * snapshot as JSON, and stored results through the result source. WebSocket upgrades are left to
 * the base class, and onWebSocket then admits or refuses each new socket. An admitted client gets
 * a snapshot first and then every model change from onChange. send counts each client's unwritten
 * bytes, which bytesWritten lowers, and drops the client once that count passes MaxQueuedBytes.
 */
#include "BoardServer.h"

#include "BoardTcpServer.h"
#include "LiveRace.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebSocket>
#include <algorithm>

namespace {

using Status = QHttpServerResponder::StatusCode;

// The page's files: the only names a request can reach, each mapped to its
// resource here rather than taken from the request.
struct PageFile {
    const char* path;
    const char* resource;
    const char* mime;
};
// "/" and "/index.html" serve the same page; a path matching none of these falls through to the
// API checks and then to 404.
constexpr PageFile PageFiles[] = {
    {"/", ":/board/index.html", "text/html; charset=utf-8"},
    {"/index.html", ":/board/index.html", "text/html; charset=utf-8"},
    {"/board.css", ":/board/board.css", "text/css; charset=utf-8"},
    {"/board.js", ":/board/board.js", "text/javascript; charset=utf-8"},
};

// The body is the code and its reason, for example "404 Not Found"; any status other than NotFound
// or MethodNotAllowed gets the text "Bad Request".
void Plain(QHttpServerResponder& r, Status status) {
    const QByteArray text =
        QByteArray::number(int(status)) + ' ' +
        (status == Status::NotFound           ? QByteArrayLiteral("Not Found")
         : status == Status::MethodNotAllowed ? QByteArrayLiteral("Method Not Allowed")
                                              : QByteArrayLiteral("Bad Request")) +
        '\n';
    r.write(text, {{"Content-Type", "text/plain"}, {"Cache-Control", "no-store"}}, status);
}

// Bytes a server frame adds to its payload (unmasked, unfragmented).
qint64 FrameOverhead(qint64 payload) {
    // WebSocket header size: a payload of 125 adds 2 bytes, 126 to 65535 add 4, anything larger
    // adds 10; server frames carry no mask key.
    return payload < 126 ? 2 : payload < 65536 ? 4 : 10;
}

QByteArray Compact(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

BoardServer::BoardServer(LiveRace& model, QObject* parent)
    : QAbstractHttpServer(parent), m_model(model) {
    // Both connections are made before Start, so model changes arrive even without a listener;
    // onChange returns at once while no client is connected.
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &BoardServer::onWebSocket);
    connect(&m_model, &LiveRace::Changed, this, &BoardServer::onChange);
}

BoardServer::~BoardServer() {
    Stop();
}

quint16 BoardServer::Start(const QHostAddress& address, quint16 port) {
    // Any earlier listener and its clients go first, so a second Start replaces the first.
    Stop();
    m_tcp = new BoardTcpServer(MaxClients + 20, MaxRequestBytes, this);
    if (!m_tcp->listen(address, port)) {
        // On a failed listen the server is deleted at once and 0 returned, so Listening and Port
        // report nothing bound.
        delete m_tcp;
        m_tcp = nullptr;
        return 0;
    }
    bind(m_tcp);
    return m_tcp->serverPort();
}

void BoardServer::Stop() {
    for (Client& c : m_clients) {
        // Disconnecting first keeps abort's disconnected signal from calling drop while the list
        // is being walked.
        c.socket->disconnect(this);
        c.socket->abort();
        // deleteLater rather than delete, since Stop may run inside one of that socket's own
        // signals.
        c.socket->deleteLater();
    }
    m_clients.clear();
    if (m_tcp) {
        m_tcp->close();
        m_tcp->deleteLater();
        m_tcp = nullptr;
    }
}

bool BoardServer::Listening() const {
    return m_tcp && m_tcp->isListening();
}

quint16 BoardServer::Port() const {
    return m_tcp ? m_tcp->serverPort() : 0;
}

QHostAddress BoardServer::Address() const {
    return m_tcp ? m_tcp->serverAddress() : QHostAddress();
}

bool BoardServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // A WebSocket handshake is answered by the server's WebSocket side once
    // this returns; nothing may be written for it here.
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0 &&
        request.method() == QHttpServerRequest::Method::Get)
        return true;
    QHttpServerResponder r = makeResponder(request, socket);
    if (request.method() != QHttpServerRequest::Method::Get) {
        Plain(r, Status::MethodNotAllowed);
        return true;
    }
    const QString path = request.url().path(QUrl::FullyDecoded);
    const QString raw = request.url().path(QUrl::FullyEncoded);
    // Checks the decoded and the encoded path alike, so "/%2E%2E/x", which decodes to "/../x", is
    // refused as well as a plain "..".
    if (path.contains(QStringLiteral("..")) || raw.contains(QStringLiteral("..")) ||
        path.contains(QLatin1Char('\\')) || path.contains(QChar(0))) {
        Plain(r, Status::BadRequest);
        return true;
    }
    for (const PageFile& f : PageFiles) {
        // An exact match on the path alone; a query such as "?v=2" does not stop a match.
        if (path == QLatin1String(f.path)) {
            QFile file(QString::fromLatin1(f.resource));
            if (!file.open(QIODevice::ReadOnly)) {
                Plain(r, Status::NotFound);
                return true;
            }
            r.write(file.readAll(), {{"Content-Type", f.mime}, {"Cache-Control", "no-cache"}});
            return true;
        }
    }
    if (path == QLatin1String("/api/state")) {
        r.write(Compact(m_model.Snapshot()),
                {{"Content-Type", "application/json"}, {"Cache-Control", "no-store"}});
        return true;
    }
    static const QString results = QStringLiteral("/api/results/");
    if (path.startsWith(results)) {
        // Digits only, and a number the database can hold.
        const QString number = path.mid(results.size());
        // At most nine digits keeps the number inside int (999999999); "0" passes this check but
        // fails run <= 0, and "12a" or an empty string fail here.
        bool ok = !number.isEmpty() && number.size() <= 9 &&
                  std::all_of(number.begin(), number.end(),
                              [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
        const int run = ok ? number.toInt(&ok) : 0;
        const QString format = QUrlQuery(request.url()).queryItemValue(QStringLiteral("format"));
        // An empty format means JSON; any format other than json or csv is a bad request.
        if (!ok || run <= 0 || !(format.isEmpty() || format == QLatin1String("json") ||
                                 format == QLatin1String("csv"))) {
            Plain(r, Status::BadRequest);
            return true;
        }
        const bool csv = format == QLatin1String("csv");
        // Without a result source every run answers 404.
        const std::optional<QByteArray> body = m_results ? m_results(run, csv) : std::nullopt;
        if (!body) {
            Plain(r, Status::NotFound);
            return true;
        }
        if (csv)
            r.write(*body, {{"Content-Type", "text/csv; charset=utf-8"},
                            {"Content-Disposition",
                             "attachment; filename=\"run-" + QByteArray::number(run) + ".csv\""}});
        else
            r.write(*body, {{"Content-Type", "application/json"}});
        return true;
    }
    Plain(r, Status::NotFound);
    return true;
}

void BoardServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    QHttpServerResponder r = makeResponder(request, socket);
    Plain(r, Status::NotFound);
}

void BoardServer::onWebSocket() {
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> ws = nextPendingWebSocketConnection();
        if (!ws)
            continue;
        // Ownership moves from the unique_ptr to this object as parent, so sockets left over are
        // deleted with the server.
        QWebSocket* s = ws.release();
        s->setParent(this);
        if (s->requestUrl().path() != QLatin1String("/ws") ||
            int(m_clients.size()) >= MaxClients) {
            // The reason is "full" whenever the list is full, even for a wrong path.
            s->close(QWebSocketProtocol::CloseCodePolicyViolated,
                     m_clients.size() >= size_t(MaxClients) ? QStringLiteral("full")
                                                            : QStringLiteral("unknown path"));
            // A refused socket deletes itself once the close completes.
            connect(s, &QWebSocket::disconnected, s, &QObject::deleteLater);
            continue;
        }
        // The page only listens; a client that talks is cut short.
        s->setMaxAllowedIncomingFrameSize(1024);
        s->setMaxAllowedIncomingMessageSize(1024);
        m_clients.push_back({s, 0});
        connect(s, &QWebSocket::disconnected, this, [this, s] { drop(s); });
        // The count is clamped at 0 because the added frame overhead is an estimate of what the
        // socket writes.
        connect(s, &QWebSocket::bytesWritten, this, [this, s](qint64 n) {
            if (Client* c = find(s))
                c->queued = std::max<qint64>(0, c->queued - n);
        });
        const QJsonObject snapshot = m_model.Snapshot();
        // The first message wraps the snapshot with kind "snapshot" and the snapshot's own seq.
        send(m_clients.back(),
             QString::fromUtf8(
                 Compact(QJsonObject{{QStringLiteral("kind"), QStringLiteral("snapshot")},
                                     {QStringLiteral("seq"), snapshot[QStringLiteral("seq")]},
                                     {QStringLiteral("data"), snapshot}})));
        emit ClientsChanged(Clients());
    }
}

void BoardServer::onChange(const QJsonObject& change) {
    if (m_clients.empty())
        return;
    // One text for every client: the socket frames it as it is.
    const QString message = QString::fromUtf8(Compact(change));
    // Sending may drop a client: go over a copy of the list.
    std::vector<QWebSocket*> sockets;
    sockets.reserve(m_clients.size());
    for (const Client& c : m_clients)
        sockets.push_back(c.socket);
    // Each socket is looked up again because a send can drop a client, and erasing from the vector
    // leaves earlier Client pointers stale.
    for (QWebSocket* s : sockets)
        if (Client* c = find(s))
            send(*c, message);
}

void BoardServer::send(Client& c, const QString& message) {
    // The limit is checked before sending, so a client over 1 MiB (1048576 bytes) is dropped on
    // its next message, not on the one that took it over.
    if (c.queued > MaxQueuedBytes) {
        // It stopped reading: dropping it keeps the memory bounded; the
        // page reconnects and starts from a fresh snapshot.
        ++m_dropped;
        // The socket is copied first because drop erases c, and the reference is dead afterwards.
        QWebSocket* s = c.socket;
        drop(s);
        return;
    }
    const qint64 sent = c.socket->sendTextMessage(message);
    // A 300-byte message adds 302 to queued: the payload plus a 2-byte header.
    c.queued += sent + FrameOverhead(sent);
}

BoardServer::Client* BoardServer::find(QWebSocket* socket) {
    for (Client& c : m_clients)
        if (c.socket == socket)
            return &c;
    return nullptr;
}

void BoardServer::drop(QWebSocket* socket) {
    const auto it = std::find_if(m_clients.begin(), m_clients.end(),
                                 [socket](const Client& c) { return c.socket == socket; });
    if (it == m_clients.end())
        return;
    m_clients.erase(it);
    // Disconnecting before abort keeps the disconnected signal from calling drop a second time.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    emit ClientsChanged(Clients());
}
