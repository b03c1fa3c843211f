#include "BoardServer.h"
#include "LiveRace.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QtTest>
#include <memory>

// The page in a real browser: Debian's chromium, headless, loads it from a
// test server whose live model a script drives, and the test reads the
// rendered page through the browser's DevTools protocol. A lap counted
// after the page loaded must appear; the server going away must show "no
// connection", and its return the race again.
//
// With KARTELLO_SCREENSHOTS=<folder> it also writes the phone and the big
// screen layout there as PNG files (board-phone.png, board-screen.png).

namespace {

// A DevTools client on one page of the browser.
class DevTools {
public:
    bool open(const QUrl& url) {
        socket.open(url);
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; },
                               20000);
    }
    // Sends a command and waits for its answer's "result".
    QJsonObject call(const QString& method, const QJsonObject& params = {}) {
        const int id = ++m_id;
        QJsonObject answer;
        const auto c = QObject::connect(&socket, &QWebSocket::textMessageReceived,
                                        [&](const QString& m) {
                                            const QJsonObject o =
                                                QJsonDocument::fromJson(m.toUtf8()).object();
                                            if (o[u"id"].toInt() == id)
                                                answer = o;
                                        });
        socket.sendTextMessage(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"id", id}, {"method", method}, {"params", params}})
                .toJson(QJsonDocument::Compact)));
        (void)QTest::qWaitFor([&] { return !answer.isEmpty(); }, 20000);
        QObject::disconnect(c);
        return answer[u"result"].toObject();
    }
    // The value of a JavaScript expression in the page, as text.
    QString eval(const QString& expression) {
        const QJsonObject r = call(QStringLiteral("Runtime.evaluate"),
                                   {{"expression", expression}, {"returnByValue", true}});
        return r[u"result"].toObject()[u"value"].toVariant().toString();
    }
    QWebSocket socket;

private:
    int m_id = 0;
};

LiveRace::Lane Lane(int lane, const QString& driver, int laps, int32_t last, int position) {
    LiveRace::Lane l;
    l.lane = lane;
    l.active = true;
    l.colour = lane == 1 ? QStringLiteral("#ff0000") : QStringLiteral("#0000ff");
    l.driver = driver;
    l.laps = laps;
    l.last = last;
    l.best = last;
    l.total = last * laps;
    l.position = position;
    return l;
}

} // namespace

class tst_BoardBrowser : public QObject {
    Q_OBJECT
private slots:
    void lapAfterLoadAndReconnect();
};

void tst_BoardBrowser::lapAfterLoadAndReconnect() {
    const QString chromium = QStringLiteral("/usr/bin/chromium");
    QVERIFY2(QFile::exists(chromium), "chromium is missing: scripts/install-deps installs it");

    LiveRace model;
    BoardServer server(model);
    const quint16 port = server.Start(QHostAddress::LocalHost, 0);
    QVERIFY(port != 0);
    LiveRace::Race race;
    race.mode = LiveRace::Mode::Training;
    race.title = QStringLiteral("Training 10 min.");
    race.timeLeft = 600;
    model.SetRace(race);
    model.SetLanes({Lane(1, "ANN", 0, 0, 1), Lane(2, "BOB", 0, 0, 2)});

    QTemporaryDir profile;
    QProcess browser;
    browser.setProcessChannelMode(QProcess::SeparateChannels);
    browser.start(chromium,
                  {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                   "--no-first-run", "--disable-background-networking",
                   "--disable-component-update", "--disable-sync",
                   "--user-data-dir=" + profile.path(), "--remote-debugging-port=0",
                   "--remote-allow-origins=*",
                   "--window-size=1920,1080",
                   QStringLiteral("http://127.0.0.1:%1/").arg(port)});
    QVERIFY(browser.waitForStarted(20000));
    // "DevTools listening on ws://127.0.0.1:<port>/devtools/browser/<id>"
    QString devtoolsPort;
    const QRegularExpression listening(QStringLiteral("ws://127\\.0\\.0\\.1:(\\d+)/"));
    QString errors;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     errors += QString::fromLocal8Bit(browser.readAllStandardError());
                     const QRegularExpressionMatch m = listening.match(errors);
                     devtoolsPort = m.hasMatch() ? m.captured(1) : QString();
                     return !devtoolsPort.isEmpty();
                 },
                 60000),
             qPrintable(errors));
    auto cleanup = qScopeGuard([&] {
        browser.kill();
        browser.waitForFinished(10000);
    });

    // The page has loaded and taken its snapshot.
    QTRY_COMPARE_WITH_TIMEOUT(server.Clients(), 1, 60000);

    // The page's DevTools address, from the browser's list of targets.
    QTcpSocket list;
    QByteArray answer;
    connect(&list, &QTcpSocket::readyRead, this, [&] { answer += list.readAll(); });
    list.connectToHost(QHostAddress::LocalHost, quint16(devtoolsPort.toInt()));
    QTRY_COMPARE(list.state(), QAbstractSocket::ConnectedState);
    list.write("GET /json/list HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    // The whole answer: its head and as many bytes as it announces.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const qsizetype head = answer.indexOf("\r\n\r\n");
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("Content-Length:\\s*(\\d+)"),
                                   QRegularExpression::CaseInsensitiveOption)
                    .match(QString::fromLatin1(answer.left(head)));
            return head >= 0 && m.hasMatch() && answer.size() - head - 4 >= m.captured(1).toInt();
        }(),
        20000);
    const QJsonArray targets =
        QJsonDocument::fromJson(answer.mid(answer.indexOf("\r\n\r\n") + 4)).array();
    QUrl pageUrl;
    for (const QJsonValue& t : targets)
        if (t[u"type"].toString() == QLatin1String("page"))
            pageUrl = QUrl(t[u"webSocketDebuggerUrl"].toString());
    pageUrl.setPort(devtoolsPort.toInt()); // the list names the host it was asked by
    QVERIFY2(pageUrl.isValid(), answer.constData());
    DevTools page;
    const bool opened = page.open(pageUrl);
    QVERIFY2(opened, qPrintable(pageUrl.toString() + QLatin1Char(' ') + page.socket.errorString()));

    const QString lapsOfAnn =
        QStringLiteral("(document.querySelector('#lane-1 .laps') || {}).textContent || ''");
    QTRY_COMPARE_WITH_TIMEOUT(page.eval(lapsOfAnn), QStringLiteral("0"), 20000);
    // The browser's language decides at first (headless it is English);
    // the switch on the page makes it German.
    page.eval("document.getElementById('lang-de').click()");
    QCOMPARE(page.eval("document.getElementById('mode').textContent"), QStringLiteral("Training"));

    // A lap counted now, after the page loaded: ANN's first, 6.8 s.
    model.SetLanes({Lane(1, "ANN", 1, 6800, 1), Lane(2, "BOB", 0, 0, 2)});
    QTRY_COMPARE_WITH_TIMEOUT(page.eval(lapsOfAnn), QStringLiteral("1"), 20000);
    QCOMPARE(page.eval("document.querySelector('#lane-1 .last').textContent"),
             QStringLiteral("6.800"));
    QCOMPARE(page.eval("document.body.dataset.seq"), QString::number(model.seq()));
    QCOMPARE(page.eval("document.getElementById('offline').hidden"), QStringLiteral("true"));

    // The program goes away: the page says so; it comes back with the race
    // moved on, and the page catches up by itself.
    server.Stop();
    QTRY_COMPARE_WITH_TIMEOUT(page.eval("document.getElementById('offline').hidden"),
                              QStringLiteral("false"), 20000);
    QCOMPARE(page.eval("document.getElementById('offline').textContent").left(16),
             QStringLiteral("Keine Verbindung"));
    model.SetLanes({Lane(1, "ANN", 2, 6700, 1), Lane(2, "BOB", 1, 7100, 2)});
    QCOMPARE(server.Start(QHostAddress::LocalHost, port), port);
    QTRY_COMPARE_WITH_TIMEOUT(page.eval(lapsOfAnn), QStringLiteral("2"), 30000);
    QCOMPARE(page.eval("document.getElementById('offline').hidden"), QStringLiteral("true"));

    // The language switch on the page.
    page.eval("document.getElementById('lang-en').click()");
    QTRY_COMPARE(page.eval("document.getElementById('mode').textContent"), QStringLiteral("Training"));
    QCOMPARE(page.eval("document.querySelector('#lanes th:nth-child(3)').textContent"),
             QStringLiteral("Laps"));
    page.eval("document.getElementById('lang-de').click()");

    // The lap audit doubts ANN's last lap (a double trigger); the lane
    // records and the track record show beside the laps.
    LiveRace::Race withRecord = model.race();
    withRecord.record = 6500;
    withRecord.recordDriver = QStringLiteral("BOB");
    withRecord.recordLane = 2;
    model.SetRace(withRecord);
    LiveRace::Lane doubted = Lane(1, "ANN", 3, 3100, 1);
    doubted.doubt = QStringLiteral("Doppelauslösung");
    doubted.record = 6650;
    doubted.recordDriver = QStringLiteral("ANN");
    LiveRace::Lane bob = Lane(2, "BOB", 1, 7100, 2);
    bob.record = 6500;
    bob.recordDriver = QStringLiteral("BOB");
    model.SetLanes({doubted, bob});
    QTRY_COMPARE_WITH_TIMEOUT(
        page.eval("(document.querySelector('#lane-1 .doubt') || {}).textContent || ''"),
        QStringLiteral("?"), 20000);
    QCOMPARE(page.eval("document.querySelector('#lane-1 .doubt-why').textContent"),
             QStringLiteral("Doppelauslösung"));
    QCOMPARE(page.eval("document.querySelector('#lane-2 .doubt') === null"),
             QStringLiteral("true"));
    QCOMPARE(page.eval("document.querySelector('#lane-1 td.record').textContent"),
             QStringLiteral("6.650"));
    QCOMPARE(page.eval("document.getElementById('record').textContent"),
             QStringLiteral("Bahnrekord 6.500 BOB (Bahn 2)"));
    page.eval("document.getElementById('lang-en').click()");
    QTRY_COMPARE(page.eval("document.querySelector('#lane-1 .doubt-why').textContent"),
                 QStringLiteral("double trigger"));
    QCOMPARE(page.eval("document.getElementById('record').textContent"),
             QStringLiteral("Track record 6.500 BOB (lane 2)"));
    page.eval("document.getElementById('lang-de').click()");

    const QString shots = qEnvironmentVariable("KARTELLO_SCREENSHOTS");
    if (!shots.isEmpty()) {
        // A heat with a race table, for the pictures.
        LiveRace::Race heat;
        heat.mode = LiveRace::Mode::Heat;
        heat.title = QStringLiteral("Clubabend – Sprint 4 x 3 min");
        heat.heat = 2;
        heat.heats = 4;
        heat.timeLeft = 107;
        model.SetRace(heat);
        const QStringList names{"ANN", "BOB", "CID", "DAN"};
        const QStringList colours{"#ff2020", "#2060ff", "#ffe000", "#20c040"};
        std::vector<LiveRace::Lane> lanes;
        const int laps[] = {14, 15, 13, 15};
        const int pos[] = {3, 1, 4, 2};
        for (int i = 0; i < 4; ++i) {
            LiveRace::Lane l = Lane(i + 1, names[i], laps[i], 6900 + 137 * i, pos[i]);
            l.colour = colours[i];
            l.best = 6612 + 91 * i;
            l.gapLaps = 15 - laps[i];
            l.gapMs = i == 3 ? 1234 : 0;
            l.newBest = i == 1;
            lanes.push_back(l);
        }
        model.SetLanes(lanes);
        LiveRace::Table t;
        t.name = QStringLiteral("Sprint");
        const QStringList all{"BOB", "DAN", "ANN", "CID", "EVA", "FIN", "GUS", "HAL"};
        for (int i = 0; i < all.size(); ++i) {
            LiveRace::TableRow r;
            r.place = i + 1;
            r.driver = all[i];
            r.starts = i < 4 ? 2 : 1;
            r.laps = 61.25 - i * 3.5;
            r.points = 40 - i * 4;
            r.group = i < 4 ? "A" : "B";
            t.rows.push_back(r);
        }
        t.nextGroup = "B";
        t.nextDrivers = QStringList{"EVA", "FIN", "GUS", "HAL"};
        model.SetTable(t);
        model.SetOrder({{"ANN", "BOB", "CID", "DAN"},
                        {"BOB", "DAN", "ANN", "CID"},
                        {"DAN", "CID", "BOB", "ANN"},
                        {"CID", "ANN", "DAN", "BOB"}});
        LiveRace::Event best;
        best.lane = 2;
        best.driver = "BOB";
        best.ms = 6703;
        model.AddEvent(best);
        QTRY_COMPARE(page.eval("document.body.dataset.seq"), QString::number(model.seq()));
        const struct {
            const char* file;
            int width, height;
            bool mobile;
        } layouts[] = {{"board-phone.png", 360, 740, true}, {"board-screen.png", 1920, 1080, false}};
        for (const auto& l : layouts) {
            page.call("Emulation.setDeviceMetricsOverride",
                      {{"width", l.width}, {"height", l.height}, {"deviceScaleFactor", 1},
                       {"mobile", l.mobile}});
            QTest::qWait(500); // the layout settles; only for the picture
            const QJsonObject shot = page.call("Page.captureScreenshot", {{"format", "png"}});
            QFile out(QDir(shots).filePath(QLatin1String(l.file)));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QByteArray::fromBase64(shot[u"data"].toString().toLatin1()));
        }
    }
}

QTEST_MAIN(tst_BoardBrowser)
#include "tst_BoardBrowser.moc"
