#pragma once

#include <QObject>
#include <QSocketNotifier>

class BoxSimulator;

// Commands typed on standard input while the box runs:
//   p <lane>           a car passes lane 1..8 now
//   s                  fall silent / speak again
//   b <ms>             deliver in bursts of <ms> (0: byte by byte)
//   r <mean> [spread]  random laps around <mean> seconds (r 0: stop)
//   u                  pull the plug
//   q                  quit
class BoxConsole : public QObject {
    Q_OBJECT
public:
    BoxConsole(BoxSimulator& box, int lanes, QObject* parent = nullptr);

    // One command line; returns false for an unknown command.
    bool Execute(const QString& line);

    static QString Help();

signals:
    void Quit();

private:
    void readInput();

    BoxSimulator& m_box;
    int m_lanes;
    QSocketNotifier m_input;
};
