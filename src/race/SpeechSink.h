#pragma once

#include <QLocale>
#include <QString>
#include <functional>

// A voice that speaks one text at a time: the platform's speech engine in
// the program (QtSpeechSink), a recorder in tests. Say starts speaking and
// returns at once; Finished is called when the text has been spoken (or
// given up). GUI thread.
class SpeechSink {
public:
    virtual ~SpeechSink() = default;
    // An engine is there and can speak at all.
    virtual bool Available() const = 0;
    // Why it is not (for the settings dialog); empty when it is.
    virtual QString Problem() const { return QString(); }
    virtual void Say(const QString& text, const QLocale& locale) = 0;
    virtual bool Busy() const = 0;

    std::function<void()> Finished;
};
