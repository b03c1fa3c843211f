#include "LiveRace.h"
#include "LiveRunHost.h"
#include "RunRig.h"
#include "TDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The live model as the run feeds it: a training and a heat run driven
// through the run sequence with a manual clock and passes through the link,
// the feed standing between the run and its (recording) host. Every change
// is written down; applied to the first snapshot in their order they must
// give the last one, as they do for a page that connected at the start.

namespace {

// Short form of the model: the mode and, per lane, "driver laps pos".
QString modeOf(const QJsonObject& snap) {
    return snap["race"].toObject()["mode"].toString();
}

// Applies a change to a snapshot the way a view does.
void apply(QJsonObject& s, const QJsonObject& change) {
    const QString kind = change["kind"].toString();
    const QJsonValue data = change["data"];
    if (kind == "race") {
        s["race"] = data;
    } else if (kind == "lanes") {
        s["lanes"] = data;
    } else if (kind == "lane") {
        QJsonArray lanes = s["lanes"].toArray();
        lanes[data.toObject()["lane"].toInt() - 1] = data;
        s["lanes"] = lanes;
    } else if (kind == "order") {
        s["order"] = data;
    } else if (kind == "table") {
        s["table"] = data;
    } else if (kind == "event") {
        QJsonArray events = s["events"].toArray();
        events.append(data);
        while (events.size() > LiveRace::MaxEvents)
            events.removeFirst();
        s["events"] = events;
    }
    s["seq"] = change["seq"];
}

// The rig of the run tests with the feed put between the run and the host.
struct LiveRig : Rig {
    LiveRace model;
    LiveRunHost feed{host, model, timer, lanes};
    QJsonObject first = model.Snapshot();
    QList<QJsonObject> changes;
    QStringList modes; // every mode the model went through, in order

    LiveRig() {
        run.reset();
        run = std::make_unique<TRunSequence>(feed, timer, link, lanes, live, settings);
        run->LanesInUse = 4;
        feed.SetRun(run.get());
        QObject::connect(&model, &LiveRace::Changed, [this](const QJsonObject& c) {
            changes << c;
            if (c["kind"] == "race") {
                const QString m = c["data"].toObject()["mode"].toString();
                if (modes.isEmpty() || modes.last() != m)
                    modes << m;
            }
        });
    }
    QJsonObject lane(int i) const { return model.Snapshot()["lanes"].toArray()[i].toObject(); }
    QStringList events(const QString& kind) const {
        QStringList out;
        for (const QJsonValue& e : model.Snapshot()["events"].toArray())
            if (e["kind"] == kind)
                out << QString::fromUtf8(QJsonDocument(e.toObject()).toJson(QJsonDocument::Compact));
        return out;
    }
    // The numbers run 1, 2, 3 ... and the changes rebuild the last snapshot.
    void checkStream() const {
        QJsonObject s = first;
        qint64 n = first["seq"].toInteger();
        for (const QJsonObject& c : changes) {
            QCOMPARE(c["seq"].toInteger(), ++n);
            apply(s, c);
        }
        QCOMPARE(s, model.Snapshot());
    }
};

} // namespace

class tst_LiveRace : public QObject {
    Q_OBJECT
private slots:
    void training();
    void heatRunWithFalseStartAndLaneChange();
    void doubtAndRecordsReachTheModel();
};

void tst_LiveRace::training() {
    LiveRig r;
    r.dialog(1, 0, {"ANN", "BOB"});
    Script s(r);
    QJsonObject atStart, afterBob, afterAnn, paused;
    int changesBefore = 0;

    s.when(
        "run", [&] { return r.running(); },
        [&] {
            atStart = r.model.Snapshot();
            r.at(500);
            r.pass(0);
            r.pass(1);
            r.at(6800);
            r.pass(1);
        });
    s.when(
        "lap of BOB", [&] { return r.live.LapLog.size() == 1; },
        [&] {
            afterBob = r.model.Snapshot();
            r.at(7500);
            r.pass(0);
        });
    s.when(
        "lap of ANN", [&] { return r.live.LapLog.size() == 2; },
        [&] {
            afterAnn = r.model.Snapshot();
            // The clock's poll between laps changes nothing the views show
            // within the same second.
            changesBefore = int(r.changes.size());
            r.at(7600);
            r.at(7700);
            QCOMPARE(int(r.changes.size()), changesBefore);
            r.key(Qt::Key_P);
        });
    for (int left = 3; left >= 1; --left)
        s.when(
            QStringLiteral("roll-out %1").arg(left),
            [&r, left] {
                return r.host.info == QStringLiteral("Ausrollphase ... %1 sec.").arg(left);
            },
            [&r] { r.tick(); });
    s.when(
        "paused", [&] { return r.host.info == TRunSequence::PauseText(); },
        [&] {
            paused = r.model.Snapshot();
            r.key(Qt::Key_P);
        });
    s.when(
        "resumed", [&] { return r.running() && r.run->PauseCountdown == 0; },
        [&] { r.at(60000); });

    r.run->Training1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));

    QCOMPARE(modeOf(atStart), QStringLiteral("training"));
    QCOMPARE(atStart["race"][u"timeLeft"].toInt(), 60);
    QCOMPARE(atStart["race"][u"title"].toString(), QStringLiteral("Training 1 min."));
    QCOMPARE(atStart["lanes"].toArray().size(), 4);
    QCOMPARE(atStart["lanes"][0][u"driver"].toString(), QStringLiteral("ANN"));
    QVERIFY(!atStart["lanes"][2][u"active"].toBool());
    QCOMPARE(atStart["lanes"][0][u"colour"].toString(), r.lanes[0]->ColorTrack().name());

    // BOB's first lap: his best, he leads.
    const QJsonObject bob = afterBob["lanes"][1].toObject();
    QCOMPARE(bob["laps"].toInt(), 1);
    QCOMPARE(bob["last"].toInt(), 6800); // timed from the start of the clock
    QCOMPARE(bob["position"].toInt(), 1);
    QVERIFY(bob["newBest"].toBool());
    QCOMPARE(afterBob["race"][u"timeLeft"].toInt(), 54); // 53.2 s left, shown as 54
    // ANN's lap (7.5 s) puts her second on equal laps, 0.7 s behind.
    QCOMPARE(afterAnn["lanes"][0][u"position"].toInt(), 2);
    QCOMPARE(afterAnn["lanes"][0][u"gapLaps"].toInt(), 0);
    QCOMPARE(afterAnn["lanes"][0][u"gapMs"].toInt(), 700);
    QVERIFY(afterAnn["lanes"][1][u"newBest"].toBool()); // BOB's flag holds until his next lap
    QCOMPARE(modeOf(paused), QStringLiteral("pause"));
    // The fastest lap so far is news; ANN's slower one is not.
    const QStringList best = r.events("bestLap");
    QCOMPARE(best.size(), 1);
    QVERIFY2(best.first().contains(R"("driver":"BOB","kind":"bestLap","lane":2,"ms":6800)"),
             qPrintable(best.first()));
    QCOMPARE(r.modes, (QStringList{"idle", "training", "rollout", "pause", "training", "idle"}));
    r.checkStream();
}

void tst_LiveRace::heatRunWithFalseStartAndLaneChange() {
    QTemporaryDir dir;
    TDatabase db;
    db.open(dir.path());
    db.CheckDatabase();
    // The race table: ANN and BOB in group A drive, CID and DAN (group B)
    // wait; JOE is inactive.
    db.exec("insert into tabnames (tourid, tabid, name) values (1, 1, 'Sprint')");
    const QStringList all{"ANN", "BOB", "CID", "DAN", "JOE"};
    for (const QString& d : all)
        db.exec("insert into drivers (tourid, tabid, shortname, starts, laps, points, inaktiv, "
                "grp) values (1, 1, ?, 2, 10.5, 0, ?, ?)",
                {d, d == "JOE", d < "C" ? "A" : d == "JOE" ? "" : "B"});
    for (const QString& d : all)
        db.exec("insert into tdrivers (tourid, shortname, starts, laps, points, inaktiv) "
                "values (1, ?, 5, 20.5, 0, ?)",
                {d, d == "JOE"});

    LiveRig r;
    r.run->LanesInUse = 2;
    r.run->SetDatabase(&db);
    r.feed.SetDatabase(&db);
    r.host.table = {1, 1, QStringLiteral("00:00:20"), QStringLiteral("2 x 00:00:20")};
    r.host.lineUp = {0, 0, 20, 5};
    r.host.onLineUpOk = [&r] {
        for (int i = 0; i < 2; ++i) {
            TRaceDriverA& l = *r.lanes[size_t(i)];
            l.SetDriverName(i == 0 ? "ANN" : "BOB");
            l.SetStartTrack(i);
            l.SetAktiv(true);
        }
        r.run->ResetRaceDisplay(true);
    };
    // The start lights of heat 1: two red pairs, then BOB's car moves; the
    // operator restarts and the lights count down again.
    QJsonObject twoLit, tableBefore;
    r.host.onStartLights = [&] {
        if (r.host.countdowns.size() == 1) {
            tableBefore = r.model.Snapshot()["table"].toObject();
            r.feed.StartLights(1);
            r.feed.StartLights(2);
            twoLit = r.model.Snapshot();
            r.feed.FalseStart(0x02);
            for (int lit = 1; lit <= 5; ++lit)
                r.feed.StartLights(lit);
        }
        r.run->ResetRaceDisplay(false);
    };

    Script s(r);
    QJsonObject heat1, heat2;
    for (int k = 1; k <= 2; ++k) {
        const QString counter = TRunSequence::RaceXYText(k, 2);
        s.when(
            QStringLiteral("heat %1").arg(k),
            [&r, counter] { return r.running() && r.host.heatCounter == counter; },
            [&r] {
                r.at(500);
                r.pass(0);
                r.pass(1);
                r.at(7000);
                r.pass(0);
                r.at(9000);
                r.pass(1);
            });
        s.when(
            QStringLiteral("laps of heat %1").arg(k),
            [&r, k] {
                // From heat 2 on the first crossing is a lap, carried over.
                const int laps = k == 1 ? 1 : 3;
                return r.lane(0)["laps"].toInt() == laps && r.lane(1)["laps"].toInt() == laps;
            },
            [&, k] {
                (k == 1 ? heat1 : heat2) = r.model.Snapshot();
                r.at(12000);
            });
        s.when(
            QStringLiteral("last ten %1").arg(k), [&r] { return r.host.info == "< 10 Sec."; },
            [&r] { r.at(20000); });
        for (int left = 3; left >= 1; --left)
            s.when(
                QStringLiteral("roll-out %1 of heat %2").arg(left).arg(k),
                [&r, left] {
                    return r.host.info == QStringLiteral("Ausrollphase ... %1 sec.").arg(left);
                },
                [&r] { r.tick(); });
    }
    r.run->NeuerStart1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));

    // Before the run: every driver of the table, the inactive one last,
    // group A due.
    QCOMPARE(tableBefore["name"].toString(), QStringLiteral("Sprint"));
    QCOMPARE(tableBefore["rows"].toArray().size(), 5);
    QCOMPARE(tableBefore["rows"][4][u"driver"].toString(), QStringLiteral("JOE"));
    QCOMPARE(tableBefore["rows"][4][u"place"].toInt(), 0);
    QCOMPARE(tableBefore["nextGroup"].toString(), QStringLiteral("A"));
    QCOMPARE(tableBefore["nextDrivers"].toArray(), QJsonArray({"ANN", "BOB"}));

    QCOMPARE(modeOf(twoLit), QStringLiteral("startLights"));
    QCOMPARE(twoLit["race"][u"lights"].toInt(), 2);
    QCOMPARE(twoLit["race"][u"heat"].toInt(), 1);
    QCOMPARE(twoLit["race"][u"heats"].toInt(), 2);
    QCOMPARE(twoLit["order"].toArray(),
             QJsonArray({QJsonArray{"ANN", "BOB"}, QJsonArray{"BOB", "ANN"}}));
    QCOMPARE(r.events("falseStart").size(), 1);
    QVERIFY(r.events("falseStart").first().contains(R"("lanes":[2])"));

    // Heat 1: ANN leads on lane 1; heat 2: the drivers changed lanes and
    // took their laps along.
    QCOMPARE(heat1["lanes"][0][u"driver"].toString(), QStringLiteral("ANN"));
    QCOMPARE(heat1["lanes"][0][u"position"].toInt(), 1);
    QCOMPARE(heat1["lanes"][1][u"gapMs"].toInt(), 2000);
    QCOMPARE(heat2["race"][u"heat"].toInt(), 2);
    QCOMPARE(heat2["lanes"][0][u"driver"].toString(), QStringLiteral("BOB"));
    QCOMPARE(heat2["lanes"][1][u"driver"].toString(), QStringLiteral("ANN"));
    QCOMPARE(heat2["lanes"][1][u"laps"].toInt(), 3);
    QCOMPARE(r.events("heatEnd").size(), 2);

    // Each heat: lights, racing, the last ten seconds, over (the clock
    // stops), the roll-out; segments at the end of the run.
    QCOMPARE(r.modes, (QStringList{"heat", "startLights", "heat", "lastTen", "heat", "rollout",
                                   "heat", "startLights", "heat", "lastTen", "heat", "rollout",
                                   "heat", "segments", "heat", "idle"}));
    // After the run: ANN and BOB have started once more; group B is next.
    const QJsonObject table = r.model.Snapshot()["table"].toObject();
    QCOMPARE(table["nextGroup"].toString(), QStringLiteral("B"));
    QCOMPARE(table["nextDrivers"].toArray(), QJsonArray({"CID", "DAN"}));
    QCOMPARE(table["rows"][0][u"starts"].toInt(), 3);
    r.checkStream();
}

// The board learns of a doubtful lap the moment the audit sees it (a
// bounce comes after the lap it belongs to, with no lap of its own) and
// shows the records the run keeps.
void tst_LiveRace::doubtAndRecordsReachTheModel() {
    LiveRig r;
    r.dialog(0, 0, {"ANN", "BOB"});
    Script s(r);
    QJsonObject afterLap, afterBounce;
    s.when(
        "run", [&] { return r.running(); },
        [&] {
            r.at(500);
            r.pass(0);
            r.at(7000);
            r.pass(0);
            r.at(14000);
            r.pass(0);
        });
    s.when(
        "two laps", [&] { return r.live.LapLog.size() == 2; },
        [&] {
            afterLap = r.model.Snapshot();
            r.at(14060);
            r.pass(0); // the car bounces on the sensor
        });
    s.when(
        "bounce shown", [&] { return !r.lane(0)["doubt"].toString().isEmpty(); },
        [&] {
            afterBounce = r.model.Snapshot();
            r.key(Qt::Key_Escape);
        });
    s.when(
        "asked", [&] { return r.host.info.endsWith(QStringLiteral("(J/N)")); },
        [&] { r.key(Qt::Key_J); });

    r.run->Training1Click();
    QVERIFY2(s.stuckAt.isEmpty(), qPrintable(s.stuckAt));
    QCOMPARE(afterLap["lanes"][0][u"doubt"].toString(), QString());
    QCOMPARE(afterLap["lanes"][0][u"record"].toInt(), 7000);
    QCOMPARE(afterLap["lanes"][0][u"recordDriver"].toString(), QStringLiteral("ANN"));
    QCOMPARE(afterLap["lanes"][1][u"record"].toInt(), 0);
    QCOMPARE(afterLap["race"][u"record"].toInt(), 7000);
    QCOMPARE(afterLap["race"][u"recordDriver"].toString(), QStringLiteral("ANN"));
    QCOMPARE(afterLap["race"][u"recordLane"].toInt(), 1);
    QCOMPARE(afterBounce["lanes"][0][u"doubt"].toString(), QStringLiteral("Doppelauslösung"));
    QCOMPARE(afterBounce["lanes"][0][u"laps"].toInt(), 2);
    r.checkStream();
}

QTEST_MAIN(tst_LiveRace)
#include "tst_LiveRace.moc"
