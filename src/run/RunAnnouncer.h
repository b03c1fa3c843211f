#pragma once

#include "AnnouncementSettings.h"
#include "TAnnouncer.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// What the run says aloud at its events, in the interface's language: the
// texts, the switch of each kind, and the way times are spoken ("sieben
// Komma vier eins", "seven point four one"). The run calls it at its events;
// it hands the words to the announcer (none: silence). Widget-free, owned by
// the run sequence, GUI thread.
//
// The spoken texts are built here in both languages side by side rather
// than through the translation table: the voice must get the words of the
// language it speaks, numbers included, whatever language the window shows
// meanwhile, and the tests check both.
class RunAnnouncer {
public:
    using Language = TAnnouncer::Language;
    using Kind = AnnouncementSettings::Kind;

    void SetAnnouncer(TAnnouncer* announcer) { m_out = announcer; }
    void SetSwitches(const AnnouncementSettings* switches) { m_switches = switches; }
    // The settings' language (1 German, 2 English; 0 counts as German).
    void SetLanguage(std::function<int()> language) { m_language = std::move(language); }

    void LightsBegin();
    void StartGiven();
    void BestLap(const QString& name, int32_t ms);
    // A lane record (`track` false) or a record of the whole track.
    void Record(const QString& name, int32_t ms, int laneNumber, bool track);
    void LeaderChange(const QString& name);
    void LastTenSeconds();
    void HeatEnd(int heat, const QString& leader);
    // Lane numbers 1 to 8, in order.
    void FalseStart(const std::vector<int>& laneNumbers);
    void Winner(const QString& name);

    // ---- The words, for both languages.
    static QString Text(Kind kind, Language language, const QString& name = QString(),
                        int32_t ms = 0, int number = 0);
    static QString LightsBeginText(Language language);
    static QString LaneRecordText(Language language, const QString& name, int32_t ms, int lane);
    static QString FalseStartText(Language language, const std::vector<int>& laneNumbers);
    // A lap time rounded to hundredths as people say it: "sieben Komma vier
    // eins", "eine Minute drei Komma null fünf", "seven point four one".
    static QString SpokenTime(int32_t ms, Language language);
    // 0 to 999 in words ("einundzwanzig", "twenty-one").
    static QString NumberWords(int n, Language language);

private:
    void say(Kind kind, const QString& text);
    Language language() const;

    TAnnouncer* m_out = nullptr;
    const AnnouncementSettings* m_switches = nullptr;
    std::function<int()> m_language;
};
