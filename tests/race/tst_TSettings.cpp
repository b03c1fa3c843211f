/*
 * Checks TSettings, a fixed-size little-endian settings record with reserved bytes, read through
 * FromBytes or Load and written through ToBytes or Save. Records are compared as hex dumps, so a
 * mismatch shows which byte differs. Load starts from the presets and overlays the bytes the file
 * holds. It then resets each out-of-range field to its default and checks the stored COM port
 * against the four free-port flags and the first free port passed in; it returns false when no
 * file exists. Save is checked for byte-exact round trips, for refusal in unwritable places, for a
 * full disk that must leave the old file intact, and for a writable file in a read-only folder.
 */
#include "TSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#ifdef Q_OS_LINUX
#include "../common/ScopedCapabilityDrop.h"
#endif
#include "../common/ScopedFileSizeLimit.h"
#include <cmath>
#include <limits>

namespace {
// Reports all four ports as free, so any stored port from 0 to 3 is kept by Load.
const std::array<bool, 4> AllFree{true, true, true, true};

// 144 bytes from a hex text; blanks and line breaks are ignored.
QByteArray hex(const char* text) {
    QByteArray h(text);
    h.replace(' ', "").replace('\n', "");
    return QByteArray::fromHex(h);
}

// A record in which every field has a value of its own, every reserved byte
// is non-zero, and one boolean byte (SoundActive) holds 7.
const char* const Distinctive =
    "02000000 05 A5 00 EE 07 A1 A2 A3 A4 A5 A6 A7" //   0: port 2, sens. 5, power 0, ..
    "0000000000002940"                             //  16: 12.5 m
    "02000000 06000000 0C000000"                   //  24: English, 6 lanes, 12 s
    "FF000000 00FF0000 0000FF00 C0C0C000"          //  36: lane colours 1-4
    "01020300 04050600 07080900 0A0B0C00"          //  52: lane colours 5-8
    "01 0100010001000100"                          //  68: animated, S1..S8
    "B1B2B3B4B5B6B7B8B9BABBBCBDBEBFC0C1C2C3C4C5C6C7C8C9CACBCCCDCECFD0D1D2D3" // 77
    "01 E1E2E3 3C000000"                           // 112: auto restart, 60 s
    "F6FFFFFF 14000000 00040000 00030000 02000000" // 120: -10, 20, 1024, 768, max.
    "01 F1F2F3";                                   // 140: lane change off

// Runs FromBytes on a default object, with no file and no port check involved.
TSettings loaded(const QByteArray& bytes) {
    TSettings s;
    s.FromBytes(bytes);
    return s;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // True only if the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // A missing or unreadable file gives an empty array, which differs from any expected record.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TSettingsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // The QTemporaryDir is a member, so every test in the run shares one folder.
    QString path() const { return TSettings::FilePath(dir.path()); }

private slots:
    // Removes the file left by the previous test so each test starts without one. QFile::remove
    // does not delete a directory of that name, which is why unwritablePlace removes its own.
    void init() { QFile::remove(path()); }

    // The presets, byte for byte.
    void presetLayout() {
        TSettings s;
        // Preset(1) is compared as a whole record, reserved bytes included, so a change to any
        // default or to the layout shows up here.
        s.Preset(1);
        // Both sides go through toHex(' '), so a failure prints readable byte dumps.
        QCOMPARE(s.ToBytes().toHex(' '),
                 hex("01000000 00 00 01 00 00 00000000000000"
                     "0000000000002440 00000000 04000000 06000000"
                     "C0C0C000 C0C0C000 C0C0C000 C0C0C000 C0C0C000 C0C0C000 C0C0C000 C0C0C000"
                     "00 0101010101010101 000000000000000000000000000000000000000000000000000000"
                     "0000000000000000 00 000000 00000000"
                     "00000000 00000000 00000000 00000000 00000000 00 000000")
                     .toHex(' '));
    }

    // Every field at its offset, little-endian: the distinctive record read
    // and written back, and the fields it gives.
    void everyFieldAtItsOffset() {
        const QByteArray bytes = hex(Distinctive);
        QCOMPARE(bytes.size(), TSettings::Size);
        const TSettings s = loaded(bytes);
        QCOMPARE(s.ComPort, 2);
        QCOMPARE(s.Sensitivity, uint8_t(5));
        QCOMPARE(s.SwitchPower, false);
        // Any non-zero byte reads as true, as the 7 here shows.
        QCOMPARE(s.SoundActive, true);
        QCOMPARE(s.TrackLength, 12.5);
        QCOMPARE(s.Language, 2);
        QCOMPARE(s.ActiveTracks, 6);
        QCOMPARE(s.MinLapTime, 12);
        // Colours are Windows values with red in the low byte, read little-endian: FF 00 00 00
        // gives 0xFF, and 00 FF 00 00 converts to green.
        QCOMPARE(s.TrackColor[0], 0xFF);
        QCOMPARE(TSettings::FromWinColor(s.TrackColor[1]), QColor(0, 255, 0));
        QCOMPARE(TSettings::FromWinColor(s.TrackColor[2]), QColor(0, 0, 255));
        QCOMPARE(s.TrackColor[3], TSettings::Silver);
        // The bytes 0A 0B 0C 00, read little-endian, give 0x0C0B0A.
        QCOMPARE(s.TrackColor[7], 0x0C0B0A);
        QCOMPARE(s.Animated, true);
        // The bytes for S1 to S8 at offsets 69 to 76 alternate 01 and 00.
        QCOMPARE(s.SoundEvents,
                 (std::array<bool, 8>{true, false, true, false, true, false, true, false}));
        QCOMPARE(s.AutoRestart, true);
        QCOMPARE(s.AutoRestartDelay, 60);
        QCOMPARE(QList<int32_t>(
                     {s.WindowLeft, s.WindowTop, s.WindowWidth, s.WindowHeight, s.WindowState}),
                 QList<int32_t>({-10, 20, 1024, 768, 2}));
        QCOMPARE(s.LaneChangeOff, true);
        // Reserved bytes and the odd boolean byte come back as they were.
        QCOMPARE(s.ToBytes().toHex(' '), bytes.toHex(' '));
    }

    void fieldsAreWrittenAtTheirOffsets() {
        // Starts from an all-zero record, so every non-zero byte after ToBytes comes from a field
        // set below.
        TSettings s = loaded(QByteArray(TSettings::Size, '\0'));
        s.TrackLength = 12.5;
        // 0x01020304 must appear as 04 03 02 01 at offset 28.
        s.ActiveTracks = 0x01020304;
        s.TrackColor[7] = TSettings::ToWinColor(QColor(1, 2, 3));
        // SoundEvents start at offset 69, so the eighth one is byte 76.
        s.SoundEvents[7] = true;
        // -2 is outside the range Load accepts, yet ToBytes writes it as set, as FE FF FF FF;
        // range repair happens only on loading.
        s.WindowState = -2;
        s.LaneChangeOff = true;
        const QByteArray b = s.ToBytes();
        QCOMPARE(b.size(), TSettings::Size);
        QCOMPARE(b.mid(16, 8), hex("00 00 00 00 00 00 29 40"));
        QCOMPARE(b.mid(28, 4), hex("04030201"));
        QCOMPARE(b.mid(64, 4), hex("01020300"));
        QCOMPARE(b.at(76), '\1');
        QCOMPARE(b.mid(136, 4), hex("FEFFFFFF"));
        QCOMPARE(b.mid(140, 4), hex("01000000"));
        // The non-zero bytes are 2 from the double (29 40), 4 from ActiveTracks, 3 from the
        // colour, 1 sound event, 4 from the window state and 1 from LaneChangeOff. All other
        // bytes, reserved ones included, stay zero.
        QCOMPARE(b.count('\0'), TSettings::Size - 2 - 4 - 3 - 1 - 4 - 1);
    }

    void firstStartWithoutFile() {
        TSettings s;
        // Without a file Load returns false and leaves the presets, with ComPort taken from the
        // first-free argument 0.
        QVERIFY(!s.Load(path(), AllFree, 0));
        QCOMPARE(s.ActiveTracks, 4);
        QCOMPARE(s.TrackLength, 10.0);
        QCOMPARE(s.MinLapTime, 6);
        QCOMPARE(s.Language, 0);
        QVERIFY(!s.SoundActive);
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(s.TrackColor[i], TSettings::Silver);
            QVERIFY(s.SoundEvents[i]);
        }
        QCOMPARE(s.ComPort, 0);
    }

    void shortAndLongFiles_data() {
        QTest::addColumn<int>("length");
        // The lengths cover part of the first field, part of the record, one byte short, exact,
        // and longer than the record.
        QTest::newRow("40 bytes") << 40;
        QTest::newRow("1 byte") << 1;
        QTest::newRow("143 bytes") << 143;
        QTest::newRow("144 bytes") << 144;
        QTest::newRow("200 bytes") << 200;
    }
    // A short file overwrites only its leading bytes; the rest keeps the
    // presets. A long one is read up to 144 bytes.
    void shortAndLongFiles() {
        QFETCH(int, length);
        QByteArray file = hex(Distinctive);
        // The 60 bytes of 0x55 let the 200-byte case run past the record and show that nothing
        // beyond 144 bytes is read.
        file.append(QByteArray(60, '\x55'));
        file.truncate(length);
        QVERIFY(writeFile(path(), file));
        TSettings s;
        // Load returns true for any existing file, even one that is a single byte long.
        QVERIFY(s.Load(path(), AllFree, 3));

        TSettings presets;
        // Uses the same first-free port 3 as Load, so the bytes the file lacks match these presets
        // exactly.
        presets.Preset(3);
        QByteArray expected = presets.ToBytes();
        // With 1 byte, only the port's low byte is replaced (02 over the preset value). With 200,
        // the file's first 144 bytes are taken. The stored port 2 is free, so the port check keeps
        // it.
        expected.replace(0, std::min(length, 144), file.left(144));
        QCOMPARE(s.ToBytes().toHex(' '), expected.toHex(' '));
    }

    // A damaged or foreign file: each value the program cannot use becomes
    // that field's default, everything else is kept.
    void outOfRangeValues_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<QByteArray>("repaired");
        // Both helpers write little-endian whatever the host order.
        auto i32 = [](int32_t v) {
            QByteArray b(4, '\0');
            qToLittleEndian<qint32>(v, b.data());
            return b;
        };
        // memcpy moves the double's bits into an integer without an aliasing cast.
        auto f64 = [](double v) {
            QByteArray b(8, '\0');
            quint64 bits;
            std::memcpy(&bits, &v, 8);
            qToLittleEndian<quint64>(bits, b.data());
            return b;
        };
        // The rows mark the accepted ranges. Lanes run 1–8 (default 4), language 0–2 (default 0),
        // sensitivity 0–7 (default 0) and minimum lap 0–99 (default 6). The length must be finite
        // and not negative (default 10.0). A negative restart delay becomes 0, and window state -1
        // or 3 becomes 0 while 2 stays.
        QTest::newRow("no lanes") << 28 << i32(0) << i32(4);
        QTest::newRow("nine lanes") << 28 << i32(9) << i32(4);
        QTest::newRow("negative lanes") << 28 << i32(-3) << i32(4);
        QTest::newRow("language 3") << 24 << i32(3) << i32(0);
        QTest::newRow("language -1") << 24 << i32(-1) << i32(0);
        QTest::newRow("sensitivity 8") << 4 << QByteArray("\x08", 1) << QByteArray("\0", 1);
        QTest::newRow("sensitivity 255") << 4 << QByteArray("\xFF", 1) << QByteArray("\0", 1);
        QTest::newRow("minimum lap -1") << 32 << i32(-1) << i32(6);
        QTest::newRow("minimum lap 100") << 32 << i32(100) << i32(6);
        QTest::newRow("negative length") << 16 << f64(-0.5) << f64(10.0);
        QTest::newRow("NaN length") << 16 << f64(std::nan("")) << f64(10.0);
        QTest::newRow("infinite length")
            << 16 << f64(std::numeric_limits<double>::infinity()) << f64(10.0);
        // The limits themselves are fine.
        QTest::newRow("negative restart delay") << 116 << i32(-5) << i32(0);
        QTest::newRow("window state 3") << 136 << i32(3) << i32(0);
        QTest::newRow("window state -1") << 136 << i32(-1) << i32(0);
        QTest::newRow("restart delay 30") << 116 << i32(30) << i32(30);
        QTest::newRow("maximised") << 136 << i32(2) << i32(2);
        QTest::newRow("one lane") << 28 << i32(1) << i32(1);
        QTest::newRow("eight lanes") << 28 << i32(8) << i32(8);
        QTest::newRow("sensitivity 7") << 4 << QByteArray("\x07", 1) << QByteArray("\x07", 1);
        QTest::newRow("minimum lap 0") << 32 << i32(0) << i32(0);
        QTest::newRow("minimum lap 99") << 32 << i32(99) << i32(99);
        QTest::newRow("zero length") << 16 << f64(0.0) << f64(0.0);
    }
    void outOfRangeValues() {
        QFETCH(int, offset);
        QFETCH(QByteArray, bad);
        QFETCH(QByteArray, repaired);
        QByteArray file = hex(Distinctive);
        // The rest of the Distinctive record is valid, so any other byte that changes means Load
        // touched a second field.
        file.replace(offset, bad.size(), bad);
        QVERIFY(writeFile(path(), file));
        TSettings s;
        QVERIFY(s.Load(path(), AllFree, 0));
        QByteArray expected = hex(Distinctive);
        expected.replace(offset, repaired.size(), repaired);
        QCOMPARE(s.ToBytes().toHex(' '), expected.toHex(' '));
    }

    void portValidation_data() {
        // Ports are 0-based indexes into the four flags, so COM3 is stored as 2.
        QTest::addColumn<int32_t>("stored");
        QTest::addColumn<QList<bool>>("free");
        QTest::addColumn<int32_t>("first");
        QTest::addColumn<int32_t>("port");
        QTest::newRow("COM3 stored, only COM1 free") << 2 << QList<bool>{1, 0, 0, 0} << 0 << 0;
        QTest::newRow("COM3 stored and free") << 2 << QList<bool>{0, 1, 1, 0} << 1 << 2;
        QTest::newRow("COM4 stored and free") << 3 << QList<bool>{0, 0, 0, 1} << 3 << 3;
        // A stored -1 counts as none, so the first free port, 1, is used.
        QTest::newRow("none stored") << -1 << QList<bool>{0, 1, 1, 1} << 1 << 1;
        QTest::newRow("COM5 stored") << 4 << QList<bool>{1, 1, 1, 1} << 0 << 0;
        // The int32 minimum is handled like any other index outside 0–3 and gives the first free
        // port.
        QTest::newRow("huge number stored")
            << std::numeric_limits<int32_t>::min() << QList<bool>{0, 0, 1, 0} << 2 << 2;
        // With nothing free the caller passes -1 as first, and the port becomes -1.
        QTest::newRow("nothing free") << 0 << QList<bool>{0, 0, 0, 0} << -1 << -1;
    }
    void portValidation() {
        QFETCH(int32_t, stored);
        QFETCH(QList<bool>, free);
        QFETCH(int32_t, first);
        TSettings file;
        file.ComPort = stored;
        // Saved with only ComPort changed, so the port check is the only thing that varies between
        // rows.
        QVERIFY(file.Save(path()));
        TSettings s;
        s.Load(path(), {free[0], free[1], free[2], free[3]}, first);
        QTEST(s.ComPort, "port");
    }

    // Load and save without changes give the same file, reserved bytes and
    // all; the old file is replaced whole and no temporary file stays behind.
    void roundTrip() {
        const QByteArray original = hex(Distinctive);
        // The 10 trailing 'x' bytes past the record must be gone after the save.
        QVERIFY(writeFile(path(), original + QByteArray(10, 'x')));
        TSettings s;
        QVERIFY(s.Load(path(), AllFree, 0));
        QVERIFY(s.Save(path()));
        QCOMPARE(readFile(path()).toHex(' '), original.toHex(' '));
        // Only the settings file remains, so nothing written on the way to replacing it is left in
        // the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Kartello.cfg"});

        s.WindowWidth = 800;
        QVERIFY(s.Save(path()));
        TSettings again;
        again.Load(path(), AllFree, 0);
        QCOMPARE(again.WindowWidth, 800);
        // Comparing whole records shows the reload changed nothing but the width.
        QCOMPARE(again.ToBytes(), s.ToBytes());
    }

    void unwritablePlace_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("missing folder") << QStringLiteral("no/such/folder/Kartello.cfg");
        // A directory with the file's name cannot be opened for writing as a file.
        QTest::newRow("a folder of that name") << QStringLiteral("Kartello.cfg");
    }
    // Not saved, and nothing said about it beyond the result.
    void unwritablePlace() {
        QFETCH(QString, where);
        const QString target = QDir(dir.path()).filePath(where);
        // The directory sits in the shared folder and is removed at the end, because the next
        // tests' init only removes files.
        if (where == QLatin1String("Kartello.cfg"))
            QVERIFY(QDir(dir.path()).mkdir(where));
        TSettings s;
        QVERIFY(!s.Save(target));
        // The failed save leaves the directory in place, or creates nothing at the missing path.
        QVERIFY(QFileInfo(target).isDir() || !QFileInfo::exists(target));
        if (where == QLatin1String("Kartello.cfg"))
            QVERIFY(QDir(dir.path()).rmdir(where));
    }

    // Ending the program on a full disk: the good file stays as it was, and
    // the caller learns that the settings were not saved.
    void fullDiskKeepsTheGoodFile() {
        const QByteArray good = hex(Distinctive);
        QVERIFY(writeFile(path(), good));
        TSettings s;
        QVERIFY(s.Load(path(), AllFree, 0));
        s.WindowWidth = 800;
        bool saved = true;
        {
            // With a file-size limit of 0, no byte of a new file can be written. Active() is
            // checked so the test cannot pass without the limit in force.
            ScopedFileSizeLimit full(0);
            QVERIFY(full.Active());
            saved = s.Save(path());
        }
        // Save reports failure, the previous bytes are unchanged and no second file is left beside
        // them.
        QVERIFY(!saved);
        QCOMPARE(readFile(path()).toHex(' '), good.toHex(' '));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"Kartello.cfg"});
    }

    // The file may be written, its folder not (a shared install): the
    // settings are written in place, as no file can be put beside them.
    void writableFileInReadOnlyFolder() {
#ifndef Q_OS_LINUX
        QSKIP("folder permissions are checked on Linux");
#else
        QTemporaryDir folder;
        const QString cfg = TSettings::FilePath(folder.path());
        TSettings s;
        s.WindowWidth = 640;
        QVERIFY(s.Save(cfg));
        // Owner and group may list and enter the folder but cannot create files in it.
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner |
                                                         QFile::ReadGroup | QFile::ExeGroup));
        bool saved = false;
        {
            // Drops the Linux capabilities that let a privileged process ignore file and folder
            // permissions, so the check also holds when run as root.
            ScopedCapabilityDrop ordinaryUser({CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER});
            s.WindowWidth = 800;
            saved = s.Save(cfg);
        }
        // Write permission is restored before any QVERIFY can return early, so the QTemporaryDir
        // can still delete the folder's contents.
        QFile::setPermissions(folder.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(saved);
        TSettings again;
        QVERIFY(again.Load(cfg, AllFree, 0));
        QCOMPARE(again.WindowWidth, 800);
        // The in-place write leaves exactly one record's worth of bytes.
        QCOMPARE(QFileInfo(cfg).size(), qint64(TSettings::Size));
#endif
    }

    void windowsColours() {
        QCOMPARE(TSettings::ToWinColor(QColor(192, 192, 192)), TSettings::Silver);
        // Red 0x12, green 0x34 and blue 0x56 give 0x563412: red in the low byte, blue in the
        // third.
        QCOMPARE(TSettings::ToWinColor(QColor(0x12, 0x34, 0x56)), 0x563412);
        QCOMPARE(TSettings::FromWinColor(0x563412), QColor(0x12, 0x34, 0x56));
    }
};

QTEST_GUILESS_MAIN(TSettingsTest)
#include "tst_TSettings.moc"
