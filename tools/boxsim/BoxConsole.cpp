/*
 * Reads commands from standard input without blocking the Qt event loop. A socket notifier on
 * descriptor 0 calls readInput whenever input is ready; readInput splits what arrived into lines
 * and hands each to Execute. Execute turns the first word of a line into one call on the shared
 * BoxSimulator. Any line it rejects makes the help text go to standard error. Quit is only
 * emitted, and stopping the box is left to the receiver of that signal.
 */
#include "BoxConsole.h"

#include "BoxSimulator.h"

#include <QStringList>
#include <cstdio>
#include <unistd.h>

BoxConsole::BoxConsole(BoxSimulator& box, int lanes, QObject* parent)
    : QObject(parent), m_box(box), m_lanes(lanes), m_input(STDIN_FILENO, QSocketNotifier::Read) {
    connect(&m_input, &QSocketNotifier::activated, this, &BoxConsole::readInput);
}

QString BoxConsole::Help() {
    return QStringLiteral("commands: p <lane> pass | s silent on/off | b <ms> bursts (0 = off) |\n"
                          "          r <mean s> [spread s] random laps (r 0 = off; they pause while the\n"
                          "          program holds the track power off) | u unplug | q quit");
}

void BoxConsole::readInput() {
    char buffer[512];
    // One read takes whatever is available, at most 511 bytes, so a single call can carry several
    // lines.
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer - 1);
    if (n <= 0) {
        m_input.setEnabled(false); // end of input: keep running until stopped
        return;
    }
    // Empty lines are dropped here, so pressing Enter on its own neither runs a command nor prints
    // the help.
    const QStringList lines = QString::fromLocal8Bit(buffer, static_cast<int>(n))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines)
        if (!Execute(line))
            std::fprintf(stderr, "%s\n", qPrintable(Help()));
}

bool BoxConsole::Execute(const QString& line) {
    // simplified collapses runs of whitespace, so " p   3" gives the two words "p" and "3"; the
    // command letter is matched case-insensitively below.
    const QStringList words = line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return true;
    const QString command = words.first().toLower();
    bool ok = true;
    if (command == QLatin1String("p")) {
        // A missing lane makes words.value(1) an empty string, toInt then fails and the line is
        // rejected. Lanes are typed 1..8 and passed on as 0..7 whatever m_lanes is.
        const int lane = words.value(1).toInt(&ok);
        if (!ok || lane < 1 || lane > 8)
            return false;
        m_box.PassNow(lane - 1);
    } else if (command == QLatin1String("s")) {
        m_box.SetSilent(!m_box.Silent());
        std::printf("box %s\n", m_box.Silent() ? "silent" : "sending");
    } else if (command == QLatin1String("b")) {
        const int ms = words.value(1).toInt(&ok);
        if (!ok || ms < 0)
            return false;
        m_box.SetBurstMs(ms);
    } else if (command == QLatin1String("r")) {
        const double mean = words.value(1).toDouble(&ok);
        if (!ok || mean < 0)
            return false;
        // Without a spread the default is a tenth of the mean: "r 60" gives gaps drawn uniformly
        // between 54 and 66 seconds.
        const double spread = words.size() > 2 ? words.value(2).toDouble(&ok) : mean / 10;
        if (!ok)
            return false;
        if (mean == 0)
            m_box.StopRandomLaps();
        else
            m_box.StartRandomLaps(m_lanes, mean, spread, static_cast<uint32_t>(::getpid()));
    } else if (command == QLatin1String("u")) {
        m_box.Unplug();
        std::printf("box unplugged\n");
    } else if (command == QLatin1String("q")) {
        emit Quit();
    } else {
        return false;
    }
    // stdout is fully buffered when it is not a terminal, so without this flush the status lines
    // would not appear promptly in a pipe.
    std::fflush(stdout);
    return true;
}
