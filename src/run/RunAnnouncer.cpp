/*
 * Turns run events into spoken sentences and hands them to the announcer when one is set and the
 * event's kind is switched on. Each event method builds its text through the static builders
 * (Text, LaneRecordText, FalseStartText, LightsBeginText) in the language the settings callback
 * reports at that moment. Times are spoken through SpokenTime, which splits rounded hundredths
 * into minutes, seconds and two single digits. NumberWords spells out every number in the
 * sentences, recursing once for hundreds.
 */
#include "RunAnnouncer.h"

#include <QStringList>

namespace {
// Only English counts as not German, so any other language value gets the German texts.
bool german(TAnnouncer::Language l) {
    return l != TAnnouncer::Language::English;
}

// Joins lane numbers as a spoken list, e.g. {2, 5, 7} with "und" gives "2, 5 und 7"; one lane
// gives just "2", none gives an empty string.
QString joinedLanes(const std::vector<int>& lanes, const QString& andWord) {
    QStringList parts;
    for (int n : lanes)
        parts << QString::number(n);
    if (parts.size() <= 1)
        return parts.join(QString());
    const QString last = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QLatin1Char(' ') + andWord + QLatin1Char(' ') + last;
}
} // namespace

// No callback reads as 1 (German); only 2 gives English, so 0 or any other value falls back to
// German.
TAnnouncer::Language RunAnnouncer::language() const {
    const int l = m_language ? m_language() : 1;
    return l == 2 ? Language::English : Language::German;
}

// Without an announcer nothing is said; without switches every kind is spoken.
void RunAnnouncer::say(Kind kind, const QString& text) {
    if (!m_out || (m_switches && !m_switches->IsOn(kind)))
        return;
    m_out->Announce(text, language());
}

void RunAnnouncer::LightsBegin() {
    say(Kind::Start, LightsBeginText(language()));
}

void RunAnnouncer::StartGiven() {
    say(Kind::Start, Text(Kind::Start, language()));
}

void RunAnnouncer::BestLap(const QString& name, int32_t ms) {
    say(Kind::BestLap, Text(Kind::BestLap, language(), name, ms));
}

void RunAnnouncer::Record(const QString& name, int32_t ms, int laneNumber, bool track) {
    say(Kind::Record, track ? Text(Kind::Record, language(), name, ms)
                            : LaneRecordText(language(), name, ms, laneNumber));
}

void RunAnnouncer::LeaderChange(const QString& name) {
    say(Kind::LeaderChange, Text(Kind::LeaderChange, language(), name));
}

void RunAnnouncer::LastTenSeconds() {
    say(Kind::LastTenSeconds, Text(Kind::LastTenSeconds, language()));
}

void RunAnnouncer::HeatEnd(int heat, const QString& leader) {
    say(Kind::HeatEnd, Text(Kind::HeatEnd, language(), leader, 0, heat));
}

// An empty list says nothing, since FalseStartText would need at least one lane.
void RunAnnouncer::FalseStart(const std::vector<int>& laneNumbers) {
    if (!laneNumbers.empty())
        say(Kind::FalseStart, FalseStartText(language(), laneNumbers));
}

void RunAnnouncer::Winner(const QString& name) {
    say(Kind::Winner, Text(Kind::Winner, language(), name));
}

QString RunAnnouncer::LightsBeginText(Language l) {
    return german(l) ? QStringLiteral("Achtung!") : QStringLiteral("Attention!");
}

QString RunAnnouncer::LaneRecordText(Language l, const QString& name, int32_t ms, int lane) {
    return german(l) ? QStringLiteral("Neuer Rekord auf Bahn %1: %2, %3.")
                           .arg(lane)
                           .arg(name, SpokenTime(ms, l))
                     : QStringLiteral("New record on lane %1: %2, %3.")
                           .arg(lane)
                           .arg(name, SpokenTime(ms, l));
}

// One lane takes the singular sentence with that number; two or more go through joinedLanes for
// "lanes 3 and 6" or "den Bahnen 3 und 6".
QString RunAnnouncer::FalseStartText(Language l, const std::vector<int>& lanes) {
    if (german(l))
        return lanes.size() == 1
                   ? QStringLiteral("Fehlstart auf Bahn %1!").arg(lanes.front())
                   : QStringLiteral("Fehlstart auf den Bahnen %1!")
                         .arg(joinedLanes(lanes, QStringLiteral("und")));
    return lanes.size() == 1 ? QStringLiteral("False start on lane %1!").arg(lanes.front())
                             : QStringLiteral("False start on lanes %1!")
                                   .arg(joinedLanes(lanes, QStringLiteral("and")));
}

// name, ms and number are used only by the kinds that need them; the defaults leave them empty or
// 0 for the rest.
QString RunAnnouncer::Text(Kind kind, Language l, const QString& name, int32_t ms, int number) {
    const bool de = german(l);
    switch (kind) {
    case Kind::Start:
        return de ? QStringLiteral("Start!") : QStringLiteral("Go!");
    case Kind::BestLap:
        return (de ? QStringLiteral("Schnellste Runde: %1, %2.")
                   : QStringLiteral("Fastest lap: %1, %2."))
            .arg(name, SpokenTime(ms, l));
    case Kind::Record:
        return (de ? QStringLiteral("Neuer Bahnrekord! %1, %2.")
                   : QStringLiteral("New track record! %1, %2."))
            .arg(name, SpokenTime(ms, l));
    case Kind::LeaderChange:
        return (de ? QStringLiteral("%1 führt.") : QStringLiteral("%1 takes the lead.")).arg(name);
    case Kind::LastTenSeconds:
        return de ? QStringLiteral("Noch zehn Sekunden!") : QStringLiteral("Ten seconds to go!");
    // The heat number fills %1 and the leader's name %2, in two separate arg calls so a name
    // holding "%1" is not substituted again.
    case Kind::HeatEnd:
        return (de ? QStringLiteral("Ende von Lauf %1. Es führt %2.")
                   : QStringLiteral("End of heat %1. %2 leads."))
            .arg(number)
            .arg(name);
    // Here `number` is a single lane number, handed on as a one-element list.
    case Kind::FalseStart:
        return FalseStartText(l, {number});
    case Kind::Winner:
        return (de ? QStringLiteral("Sieger des Laufs: %1!")
                   : QStringLiteral("Winner of the run: %1!"))
            .arg(name);
    }
    return QString();
}

// Example in German: 345 gives "drei" + "hundert" then 45 as "fünf" + "und" + "vierzig", so
// "dreihundertfünfundvierzig"; in English "three hundred and forty-five".
QString RunAnnouncer::NumberWords(int n, Language l) {
    static const char* const deOnes[] = {"null",   "eins",   "zwei",     "drei",     "vier",
                                         "fünf",   "sechs",  "sieben",   "acht",     "neun",
                                         "zehn",   "elf",    "zwölf",    "dreizehn", "vierzehn",
                                         "fünfzehn", "sechzehn", "siebzehn", "achtzehn",
                                         "neunzehn"};
    static const char* const deTens[] = {"",        "",        "zwanzig", "dreißig", "vierzig",
                                         "fünfzig", "sechzig", "siebzig", "achtzig", "neunzig"};
    static const char* const enOnes[] = {"zero",    "one",     "two",       "three",    "four",
                                         "five",    "six",     "seven",     "eight",    "nine",
                                         "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                         "fifteen", "sixteen", "seventeen", "eighteen",
                                         "nineteen"};
    static const char* const enTens[] = {"",      "",      "twenty",  "thirty", "forty",
                                         "fifty", "sixty", "seventy", "eighty", "ninety"};
    // Outside 0 to 999 the number is returned as digits, so negative or very large values still
    // read out as something.
    if (n < 0 || n > 999)
        return QString::number(n);
    const bool de = german(l);
    if (n >= 100) {
        const int h = n / 100;
        const int rest = n % 100;
        // In German 100 to 199 begin "einhundert" rather than "einshundert"; in English the
        // hundreds digit is spelled and " hundred" added.
        QString head = de ? (h == 1 ? QStringLiteral("ein") : NumberWords(h, l)) +
                                QStringLiteral("hundert")
                          : NumberWords(h, l) + QStringLiteral(" hundred");
        if (rest == 0)
            return head;
        // A remainder of 1 is written "eins" so 101 reads "einhunderteins"; other remainders are
        // spelled as usual, with no "und" joining them to the hundreds in German.
        if (de)
            return head + (rest == 1 ? QStringLiteral("eins") : NumberWords(rest, l));
        return head + QStringLiteral(" and ") + NumberWords(rest, l);
    }
    if (n < 20)
        return QString::fromUtf8(de ? deOnes[n] : enOnes[n]);
    const int tens = n / 10;
    const int ones = n % 10;
    // German puts the ones before the tens with "und", and 1 becomes "ein": 21 gives
    // "einundzwanzig".
    if (de) {
        const QString t = QString::fromUtf8(deTens[tens]);
        if (ones == 0)
            return t;
        const QString o = ones == 1 ? QStringLiteral("ein") : QString::fromUtf8(deOnes[ones]);
        return o + QStringLiteral("und") + t;
    }
    const QString t = QString::fromUtf8(enTens[tens]);
    // English joins tens and ones with a hyphen, e.g. 42 gives "forty-two"; round tens stand
    // alone.
    return ones == 0 ? t : t + QLatin1Char('-') + QString::fromUtf8(enOnes[ones]);
}

// Trace: 63050 ms gives 6305 hundredths, 63 seconds, 1 minute, 3 seconds and frac 5, so "eine
// Minute drei Komma null fünf"; 7400 ms ends at "sieben Komma vier".
QString RunAnnouncer::SpokenTime(int32_t ms, Language l) {
    const bool de = german(l);
    // Negative times count as 0; adding 5 before dividing rounds to the nearest hundredth, so 7414
    // ms gives 741 hundredths.
    const int64_t hundredths = (int64_t(std::max<int32_t>(ms, 0)) + 5) / 10;
    const int64_t seconds = hundredths / 100;
    // Minutes are capped at 999 so NumberWords can still spell them.
    const int minutes = int(std::min<int64_t>(seconds / 60, 999));
    const int secs = int(seconds % 60);
    const int frac = int(hundredths % 100);
    QString out;
    // Below one minute the minute part is left out entirely; German uses "eine Minute" for one,
    // English "one minute".
    if (minutes > 0) {
        if (de)
            out = minutes == 1 ? QStringLiteral("eine Minute ")
                               : NumberWords(minutes, l) + QStringLiteral(" Minuten ");
        else
            out = NumberWords(minutes, l) +
                  (minutes == 1 ? QStringLiteral(" minute ") : QStringLiteral(" minutes "));
    }
    out += NumberWords(secs, l);
    out += de ? QStringLiteral(" Komma ") : QStringLiteral(" point ");
    // The digits after the point one by one, as a time is read out; a
    // trailing zero is not said ("sieben Komma vier"), a leading one is.
    const int d1 = frac / 10;
    const int d2 = frac % 10;
    out += NumberWords(d1, l);
    if (d2 != 0)
        out += QLatin1Char(' ') + NumberWords(d2, l);
    return out;
}
