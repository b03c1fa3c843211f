#pragma once

#include "SpeechSink.h"

#include <QStringList>

// A voice for tests: records what it is asked to say ("de: text") and stays
// busy until the test says the text is over.
class RecordingSpeechSink : public SpeechSink {
public:
    bool available = true;
    bool busy = false;
    QStringList said;

    bool Available() const override { return available; }
    QString Problem() const override { return available ? QString() : QStringLiteral("none"); }
    void Say(const QString& text, const QLocale& locale) override {
        said << locale.name().left(2) + QStringLiteral(": ") + text;
        busy = true;
    }
    bool Busy() const override { return busy; }
    // The engine has finished speaking.
    void finish() {
        busy = false;
        if (Finished)
            Finished();
    }
};
