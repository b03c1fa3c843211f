#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHostAddress>
#include <QJsonObject>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LiveRace;
class QWebSocket;
class BoardTcpServer;

// The board as a web page: serves the page (HTML, CSS and JavaScript from
// the program's resources), the live model's snapshot at GET /api/state, a
// stored run's result at GET /api/results/<run> (JSON, or CSV with
// ?format=csv), and a WebSocket at /ws that gets the snapshot and then every
// change of the model in order.
//
// Read-only: no request changes anything, and nothing of a request is used
// as a file name or in SQL (the run number is parsed as a number and handed
// to the result source). A request over 8 KB, an unknown path, a path with
// "..", or a method other than GET gets a plain 4xx. At most MaxClients
// WebSocket clients; one whose unsent data passes MaxQueuedBytes (it stopped
// reading) is dropped rather than buffered without bound.
//
// Owned by the main window; lives on the thread it was made on, which feeds
// the model.
class BoardServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    static constexpr int MaxClients = 100;
    static constexpr int MaxRequestBytes = 8192;
    static constexpr qint64 MaxQueuedBytes = 1 << 20;

    // A stored run's result: the rows as JSON, or the CSV the run result
    // preview writes; nothing when there is no such run.
    using ResultSource = std::function<std::optional<QByteArray>(int run, bool csv)>;

    explicit BoardServer(LiveRace& model, QObject* parent = nullptr);
    ~BoardServer() override;

    void SetResultSource(ResultSource source) { m_results = std::move(source); }

    // Listens on `address` (127.0.0.1, or any for the club network) and
    // `port` (0: any free one). Returns the port, 0 on failure.
    quint16 Start(const QHostAddress& address, quint16 port);
    void Stop();
    bool Listening() const;
    quint16 Port() const;
    QHostAddress Address() const;

    int Clients() const { return int(m_clients.size()); }
    // Clients dropped for not reading, since the start.
    int Dropped() const { return m_dropped; }

signals:
    void ClientsChanged(int clients);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Client {
        QWebSocket* socket = nullptr;
        qint64 queued = 0; // bytes handed to the socket and not yet written out
    };

    void onWebSocket();
    void onChange(const QJsonObject& change);
    void send(Client& c, const QString& message);
    void drop(QWebSocket* socket);
    Client* find(QWebSocket* socket);

    LiveRace& m_model;
    ResultSource m_results;
    BoardTcpServer* m_tcp = nullptr;
    std::vector<Client> m_clients;
    int m_dropped = 0;
};
