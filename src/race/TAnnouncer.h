#pragma once

#include <QString>

// Where the race's spoken announcements go: the speech engine in the
// program (TSpeechAnnouncer), a recorder in tests. Announce returns at once;
// what is said, and when, is the announcer's business, never the caller's
// wait. GUI thread.
class TAnnouncer {
public:
    // The interface languages of the settings (1 German, 2 English).
    enum class Language { German = 1, English = 2 };

    virtual ~TAnnouncer() = default;
    virtual void Announce(const QString& text, Language language) = 0;
    // A sound cue of `durationMs` has just started: words wait until it is
    // over, so that the two never talk over each other.
    virtual void CueStarted(int durationMs) { (void)durationMs; }
};
