/*
 * Tests a server that publishes a live race model to browsers over HTTP and a WebSocket stream.
 * init builds a fresh LiveRace model and a BoardServer on a free loopback port, and gives the
 * server a result source that knows only run 7. Each test changes the model and checks what the
 * clients receive: a numbered snapshot on connecting, then one message per change with seq rising
 * by one. The helpers get and raw wait in the event loop rather than blocking, since the server
 * answers on the test's own thread.
 */
#include "BoardServer.h"
#include "LiveRace.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QWebSocket>
#include <QtTest>
#include <memory>

// The web server on loopback with real clients: the page and the API by
// QNetworkAccessManager, the live stream by QWebSocket, the requests no
// browser would send by a raw socket.

namespace {

// A WebSocket client that writes down every message.
struct Viewer {
    QWebSocket socket;
    QList<QJsonObject> messages;
    explicit Viewer(quint16 port) {
        // Each text frame is parsed as JSON, and a frame that fails to parse is stored as an empty
        // object, so the message count still matches the frames received.
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& m) {
            messages << QJsonDocument::fromJson(m.toUtf8()).object();
        });
        // open is asynchronous, and messages arrive only while the event loop runs, which is why
        // the tests wait with QTRY_ macros.
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
    }
    // Returns -1 before any message, else the seq of the newest one.
    qint64 lastSeq() const { return messages.isEmpty() ? -1 : messages.last()["seq"].toInteger(); }
};

// Only mode and elapsed are set; every other field keeps LiveRace::Race's defaults.
LiveRace::Race RaceAt(int elapsed) {
    LiveRace::Race r;
    r.mode = LiveRace::Mode::Training;
    r.elapsed = elapsed;
    return r;
}

} // namespace

class tst_BoardServer : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void snapshotThenChangesInOrder();
    void pageStateAndResults();
    void reconnectAfterRestart();
    void badRequests_data();
    void badRequests();
    void clientLimit();
    void clientThatStopsReadingIsDropped();

private:
    QByteArray get(const QString& path, int* status = nullptr, QByteArray* type = nullptr);
    // Sends `request` as it is and returns the status line's code.
    int raw(const QByteArray& request);

    std::unique_ptr<LiveRace> m_model;
    std::unique_ptr<BoardServer> m_server;
    quint16 m_port = 0;
    QNetworkAccessManager m_net;
};

void tst_BoardServer::init() {
    m_model = std::make_unique<LiveRace>();
    m_server = std::make_unique<BoardServer>(*m_model);
    // Only run 7 has results; any other run gets nullopt, which pageStateAndResults expects to
    // become 404. csv picks the CSV body over the JSON one.
    m_server->SetResultSource([](int run, bool csv) -> std::optional<QByteArray> {
        if (run != 7)
            return std::nullopt;
        return csv ? QByteArray("Platz;Fahrer\r\n1;ANN\r\n") : QByteArray(R"({"rows":[]})");
    });
    // Port 0 lets the system choose a free port; Start returns the bound port, and 0 means it
    // failed, so no test runs against a dead server.
    m_port = m_server->Start(QHostAddress::LocalHost, 0);
    QVERIFY(m_port != 0);
}

void tst_BoardServer::cleanup() {
    // The server goes first because it was built from *m_model.
    m_server.reset();
    m_model.reset();
}

QByteArray tst_BoardServer::get(const QString& path, int* status, QByteArray* type) {
    QNetworkReply* reply =
        m_net.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path))));
    QSignalSpy done(reply, &QNetworkReply::finished);
    // On timeout the reply is read as it stands, so the comparisons that follow fail instead of
    // hanging.
    done.wait(10000);
    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (type)
        *type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

int tst_BoardServer::raw(const QByteArray& request) {
    // The server answers on this thread: wait in the event loop, never block.
    QTcpSocket s;
    QByteArray answer;
    // An answer may arrive in several pieces, so each piece is appended.
    connect(&s, &QTcpSocket::readyRead, this, [&] { answer += s.readAll(); });
    s.connectToHost(QHostAddress::LocalHost, m_port);
    // -1 marks a connection that never came up, which no HTTP code can be.
    if (!QTest::qWaitFor([&] { return s.state() == QAbstractSocket::ConnectedState; }, 5000))
        return -1;
    s.write(request);
    (void)QTest::qWaitFor([&] { return answer.contains("\r\n") || s.state() != QAbstractSocket::ConnectedState; },
                    10000);
    // "HTTP/1.1 404 Not Found" splits into words whose second is "404"; an empty answer gives 0.
    const QList<QByteArray> words = answer.split(' ');
    return words.size() > 1 ? words[1].toInt() : 0;
}

void tst_BoardServer::snapshotThenChangesInOrder() {
    // The model changes before the viewer connects, so the snapshot has to carry that change and
    // its seq, 1.
    m_model->SetRace(RaceAt(1));
    Viewer v(m_port);
    QTRY_COMPARE(v.messages.size(), 1);
    QCOMPARE(v.messages[0][u"kind"].toString(), QStringLiteral("snapshot"));
    QCOMPARE(v.messages[0][u"seq"].toInteger(), 1);
    QCOMPARE(v.messages[0][u"data"].toObject(), m_model->Snapshot());

    LiveRace::Lane a;
    a.lane = 1;
    a.driver = "ANN";
    LiveRace::Lane b = a;
    b.lane = 2;
    b.driver = "BOB";
    // Four changes follow: the lane list, a change of one lane's laps only, the race, and an
    // event, so the expected seqs are 2 to 5.
    m_model->SetLanes({a, b});
    b.laps = 1;
    m_model->SetLanes({a, b});
    m_model->SetRace(RaceAt(2));
    m_model->AddEvent({});
    QTRY_COMPARE(v.messages.size(), 5);
    QStringList kinds;
    for (int i = 1; i < 5; ++i) {
        QCOMPARE(v.messages[i][u"seq"].toInteger(), i + 1);
        kinds << v.messages[i][u"kind"].toString();
    }
    QCOMPARE(kinds, (QStringList{"lanes", "lane", "race", "event"}));
    // The third message is the single-lane change, carrying lane b with its new laps.
    QCOMPARE(v.messages[2][u"data"][u"laps"].toInt(), 1);
    QCOMPARE(m_server->Clients(), 1);
}

void tst_BoardServer::pageStateAndResults() {
    int status = 0;
    QByteArray type;
    QVERIFY(get("/", &status, &type).contains("board.js"));
    QCOMPARE(status, 200);
    QVERIFY(type.startsWith("text/html"));
    QVERIFY(get("/board.js", &status).contains("WebSocket"));
    QVERIFY(get("/board.css", &status).contains("@media"));

    m_model->SetRace(RaceAt(5));
    const QJsonObject state = QJsonDocument::fromJson(get("/api/state", &status, &type)).object();
    QCOMPARE(status, 200);
    QCOMPARE(type, QByteArray("application/json"));
    QCOMPARE(state, m_model->Snapshot());

    // Run 7 comes back as JSON by default and as CSV with format=csv; run 8 gets nullopt from the
    // source, hence 404.
    QCOMPARE(get("/api/results/7", &status), QByteArray(R"({"rows":[]})"));
    QCOMPARE(get("/api/results/7?format=csv", &status, &type),
             QByteArray("Platz;Fahrer\r\n1;ANN\r\n"));
    QVERIFY(type.startsWith("text/csv"));
    get("/api/results/8", &status);
    QCOMPARE(status, 404);
}

void tst_BoardServer::reconnectAfterRestart() {
    Viewer v(m_port);
    QTRY_COMPARE(v.messages.size(), 1);
    // Stopping closes the viewer's socket, but the model keeps changing and counting.
    m_server->Stop();
    QTRY_COMPARE(v.socket.state(), QAbstractSocket::UnconnectedState);
    // The race goes on while the program's server is away.
    m_model->SetRace(RaceAt(3));
    m_model->SetRace(RaceAt(4));
    // Start on the old port must succeed, so viewers can come back to the same address.
    QCOMPARE(m_server->Start(QHostAddress::LocalHost, m_port), m_port);
    v.messages.clear();
    v.socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(m_port)));
    QTRY_COMPARE(v.messages.size(), 1);
    QCOMPARE(v.messages[0][u"kind"].toString(), QStringLiteral("snapshot"));
    // Two changes happened while the server was stopped, so the new snapshot carries seq 2 and the
    // latest elapsed, 4.
    QCOMPARE(v.messages[0][u"seq"].toInteger(), 2);
    QCOMPARE(v.messages[0][u"data"][u"race"][u"elapsed"].toInt(), 4);
}

void tst_BoardServer::badRequests_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    // Each row shares a minimal valid request tail, so only the part under test differs.
    const QByteArray end = " HTTP/1.1\r\nHost: x\r\n\r\n";
    QTest::newRow("good") << "GET /api/state" + end << 200;
    QTest::newRow("unknown path") << "GET /etc/passwd" + end << 404;
    QTest::newRow("dot dot") << "GET /../board.js" + end << 400;
    // /api/../api/state would resolve to a known path, yet any ".." segment, plain or
    // percent-encoded, is refused with 400.
    QTest::newRow("dot dot inside") << "GET /api/../api/state" + end << 400;
    QTest::newRow("encoded dot dot") << "GET /%2e%2e/%2e%2e/etc/passwd" + end << 400;
    QTest::newRow("post") << QByteArray("POST /api/state HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n")
                          << 405;
    QTest::newRow("run not a number") << "GET /api/results/1%20or%201=1" + end << 400;
    // 99999999999 is beyond a 32-bit int, so it has to be refused rather than wrap around.
    QTest::newRow("run too large") << "GET /api/results/99999999999" + end << 400;
    QTest::newRow("format unknown") << "GET /api/results/7?format=../x" + end << 400;
    // Each of these three heads passes 8300 bytes (header, path, or no line end at all), and each
    // must get 431.
    QTest::newRow("long header")
        << "GET / HTTP/1.1\r\nHost: x\r\nX-Fill: " + QByteArray(9000, 'a') + "\r\n\r\n" << 431;
    QTest::newRow("long path") << "GET /" + QByteArray(8300, 'a') + end << 431;
    QTest::newRow("head never ends") << QByteArray(8300, 'G') << 431;
}

void tst_BoardServer::badRequests() {
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    QCOMPARE(raw(request), status);
    // The server goes on serving.
    QCOMPARE(raw("GET /api/state HTTP/1.1\r\nHost: x\r\n\r\n"), 200);
}

void tst_BoardServer::clientLimit() {
    std::vector<std::unique_ptr<Viewer>> viewers;
    // One viewer per free slot; registering them all may take a while, hence the 20-second wait.
    for (int i = 0; i < BoardServer::MaxClients; ++i)
        viewers.push_back(std::make_unique<Viewer>(m_port));
    QTRY_COMPARE_WITH_TIMEOUT(m_server->Clients(), BoardServer::MaxClients, 20000);
    Viewer extra(m_port);
    // The viewer over the limit is closed with policy-violated and never gets a snapshot.
    QTRY_COMPARE_WITH_TIMEOUT(extra.socket.closeCode(), QWebSocketProtocol::CloseCodePolicyViolated,
                              10000);
    QVERIFY(extra.messages.isEmpty());
    QCOMPARE(m_server->Clients(), BoardServer::MaxClients);
    // One leaves: there is room again.
    viewers.pop_back();
    QTRY_COMPARE(m_server->Clients(), BoardServer::MaxClients - 1);
    Viewer next(m_port);
    QTRY_COMPARE(next.messages.size(), 1);
}

void tst_BoardServer::clientThatStopsReadingIsDropped() {
    Viewer reader(m_port);
    QTRY_COMPARE(reader.messages.size(), 1);
    // A client that shakes hands and then never reads again.
    QTcpSocket stuck;
    // A 1-byte read buffer keeps Qt from draining the kernel buffer, so the server's writes back
    // up.
    stuck.setReadBufferSize(1);
    stuck.connectToHost(QHostAddress::LocalHost, m_port);
    QTRY_COMPARE(stuck.state(), QAbstractSocket::ConnectedState);
    // A hand-written upgrade request whose answer this socket never reads.
    stuck.write("GET /ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    QTRY_COMPARE(m_server->Clients(), 2);

    // Big changes until the stuck client's unsent data passes the limit.
    LiveRace::Table t;
    int changes = 0;
    // The loop stops at the first drop or after 2000 changes. Each change is a 64 K-character
    // table name whose letter rotates, so no two neighbouring changes are equal.
    while (m_server->Dropped() == 0 && changes < 2000) {
        t.name = QString(64 * 1024, QChar('a' + changes % 26));
        m_model->SetTable(t);
        ++changes;
        // The reader keeps up: it has each change before the next comes.
        QVERIFY(QTest::qWaitFor([&] { return reader.messages.size() == changes + 1; }, 20000));
    }
    // Exactly one drop, which can only be the stuck client.
    QCOMPARE(m_server->Dropped(), 1);
    QTRY_COMPARE(m_server->Clients(), 1);
    // The reading client got every change, in order.
    for (int i = 1; i < reader.messages.size(); ++i)
        QCOMPARE(reader.messages[i][u"seq"].toInteger(), reader.messages[i - 1][u"seq"].toInteger() + 1);
}

QTEST_MAIN(tst_BoardServer)
#include "tst_BoardServer.moc"
