// boxsim: the lap-counting box on a pseudo-terminal. Prints the
// KARTELLO_COMn setting that makes the program open it, then streams status
// bytes until stopped and logs every control byte it receives.
#include "BoxConsole.h"
#include "BoxScript.h"
#include "BoxSimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <mutex>

namespace {
// Held by both logging handlers so that a control-byte line and a pass line printed at the same
// time do not interleave.
std::mutex g_print;
// Stream start in nanoseconds, set once Start succeeds; every logged time and scripted pass time
// is counted from it.
int64_t g_startNs = 0;

// A stamp 1,500,000,000 ns after g_startNs gives 1.5 seconds.
double seconds(int64_t ns) {
    return double(ns - g_startNs) / 1e9;
}

// Decodes a received control byte for the log. Zero is the off/wake-up value, and bit 7 must be
// set for the other fields to count. Bits 3 to 0 are power, red, green and signal, and bits 6 to 4
// hold the sensitivity. For example, 0xB9 reads as power on, red off, green off, signal on,
// sensitivity 3.
QString describe(uint8_t value) {
    if (value == 0x00)
        return QStringLiteral("interface off / wake-up");
    if (!(value & 0x80))
        return QStringLiteral("(bit 7 clear: not a control byte)");
    // The first arg call fills %1 to %4 with the four flags in order, and the second fills the
    // remaining %5.
    return QStringLiteral("power %1, red %2, green %3, signal %4, sensitivity %5")
        .arg(QLatin1String(value & 0x08 ? "on" : "off"), QLatin1String(value & 0x04 ? "on" : "off"),
             QLatin1String(value & 0x02 ? "on" : "off"), QLatin1String(value & 0x01 ? "on" : "off"))
        .arg((value >> 4) & 0x07);
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("boxsim"));

    QCommandLineParser parser;
    // The console's help text is appended, so --help shows it too.
    parser.setApplicationDescription(
        QStringLiteral("Emulates the lap-counting box on a pseudo-terminal.\n\n") +
        BoxConsole::Help());
    parser.addHelpOption();
    const QCommandLineOption com({QStringLiteral("c"), QStringLiteral("com")},
                                 QStringLiteral("COM slot 1-4 to print the setting for."),
                                 QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption burst({QStringLiteral("b"), QStringLiteral("burst")},
                                   QStringLiteral("Deliver the bytes in bursts of <ms>, as a USB "
                                                  "adapter does (0: byte by byte)."),
                                   QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption hold(QStringLiteral("hold"),
                                  QStringLiteral("Bytes a car stays on the sensor."),
                                  QStringLiteral("bytes"), QStringLiteral("8"));
    const QCommandLineOption baud(QStringLiteral("baud"), QStringLiteral("Line rate."),
                                  QStringLiteral("rate"), QStringLiteral("9600"));
    // Has no default, so random laps run only when this option is given.
    const QCommandLineOption laps({QStringLiteral("l"), QStringLiteral("laps")},
                                  QStringLiteral("Random laps around <mean> seconds."),
                                  QStringLiteral("mean"));
    const QCommandLineOption spread(QStringLiteral("spread"),
                                    QStringLiteral("Random laps vary by +- <s> seconds."),
                                    QStringLiteral("s"), QStringLiteral("0.5"));
    const QCommandLineOption lanes(QStringLiteral("lanes"),
                                   QStringLiteral("Lanes with random laps (1-8)."),
                                   QStringLiteral("n"), QStringLiteral("4"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed of the random laps."), QStringLiteral("n"),
                                  QStringLiteral("1"));
    const QCommandLineOption script({QStringLiteral("s"), QStringLiteral("script")},
                                    QStringLiteral("Passes from <file>: lines \"<lane 1-8> "
                                                   "<seconds since start>\"."),
                                    QStringLiteral("file"));
    const QCommandLineOption silent(QStringLiteral("silent"),
                                    QStringLiteral("Start silent (the box does not answer)."));
    const QCommandLineOption quiet({QStringLiteral("q"), QStringLiteral("quiet")},
                                   QStringLiteral("Do not log control bytes and passes."));
    parser.addOptions({com, burst, hold, baud, laps, spread, lanes, seed, script, silent, quiet});
    parser.process(app);

    // Reads an option as a number and exits with status 2 if it does not parse or lies outside
    // [low, high]. The message uses the option's last name, e.g. "com" for -c/--com. Fractional
    // values pass the check and are truncated by the casts below, so --com 2.7 selects slot 2.
    const auto number = [&](const QCommandLineOption& option, double low, double high) {
        bool ok = false;
        const double value = parser.value(option).toDouble(&ok);
        if (!ok || value < low || value > high) {
            std::fprintf(stderr, "boxsim: bad value for --%s\n",
                         qPrintable(option.names().constLast()));
            std::exit(2);
        }
        return value;
    };
    const int comSlot = static_cast<int>(number(com, 1, 4));
    const int laneCount = static_cast<int>(number(lanes, 1, 8));

    // The script is parsed before the simulator exists, so a bad file ends the run with status 2
    // before anything is started. If the file cannot be opened, error stays empty and the file's
    // own error text is printed instead.
    std::vector<BoxScriptPass> scripted;
    if (parser.isSet(script)) {
        QFile file(parser.value(script));
        QString error;
        if (!file.open(QIODevice::ReadOnly) ||
            !ParseBoxScript(QString::fromUtf8(file.readAll()), scripted, &error)) {
            std::fprintf(stderr, "boxsim: %s: %s\n", qPrintable(parser.value(script)),
                         qPrintable(error.isEmpty() ? file.errorString() : error));
            return 2;
        }
    }

    BoxSimulator::Options options;
    options.Baud = static_cast<int32_t>(number(baud, 110, 1000000));
    options.BurstMs = static_cast<int>(number(burst, 0, 1000));
    options.HoldBytes = static_cast<int>(number(hold, 1, 1000));
    options.Silent = parser.isSet(silent);

    BoxSimulator box;
    // With --quiet no handlers are installed, so neither control bytes nor passes are logged.
    if (!parser.isSet(quiet)) {
        box.SetControlByteHandler([](const BoxSimulator::ControlByte& c) {
            std::lock_guard<std::mutex> lock(g_print);
            std::printf("%10.6f s  control 0x%02X  %s\n", seconds(c.Ns), c.Value,
                        qPrintable(describe(c.Value)));
            std::fflush(stdout);
        });
        box.SetPassHandler([](const BoxSimulator::Pass& p) {
            std::lock_guard<std::mutex> lock(g_print);
            // The pass record's lane is zero-based and is printed one-based.
            std::printf("%10.6f s  pass lane %d\n", seconds(p.ByteNs), p.Lane + 1);
            std::fflush(stdout);
        });
    }
    QString error;
    // On failure the simulator's error text is printed and the exit status is 1, distinct from the
    // 2 used for bad arguments.
    if (!box.Start(options, &error)) {
        std::fprintf(stderr, "boxsim: %s\n", qPrintable(error));
        return 1;
    }
    // Must be set before scheduling, because scripted times are offsets from the stream start. For
    // example, a script line at 2.5 seconds is scheduled at g_startNs + 2,500,000,000 ns.
    g_startNs = box.StreamStartNs();
    for (const BoxScriptPass& p : scripted)
        box.SchedulePass(p.Lane, g_startNs + static_cast<int64_t>(p.Seconds * 1e9));
    // The seed range covers the full uint32_t range, so the cast cannot overflow.
    if (parser.isSet(laps))
        box.StartRandomLaps(laneCount, number(laps, 0.1, 3600), number(spread, 0, 3600),
                            static_cast<uint32_t>(number(seed, 0, 4294967295.0)));

    // The setting goes to stdout and the usage hint to stderr, so a caller capturing stdout gets
    // the setting without the hint.
    std::printf("KARTELLO_COM%d=%s\n", comSlot, qPrintable(box.DevicePath()));
    std::fflush(stdout);
    std::fprintf(stderr,
                 "boxsim: set the line above in the program's environment, e.g.\n"
                 "  KARTELLO_COM%d=%s scripts/run\n"
                 "and choose COM%d in the interface setup. %s\n",
                 comSlot, qPrintable(box.DevicePath()), comSlot, qPrintable(BoxConsole::Help()));

    // The console works on the same simulator and lane count. Its Quit signal ends the event loop.
    BoxConsole console(box, laneCount);
    QObject::connect(&console, &BoxConsole::Quit, &app, &QCoreApplication::quit);
    const int rc = app.exec();
    // Stop runs after the event loop returns, so the simulator is shut down before main exits with
    // the loop's return code.
    box.Stop();
    return rc;
}
