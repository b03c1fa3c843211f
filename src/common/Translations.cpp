/*
 * Switches the program between the German source texts and the compiled-in English translation. It
 * installs and removes two translators kept in one function-local static, and it also loads Qt's
 * own German texts while German is active.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {
struct Installed {
    QTranslator program;  // English texts of the program
    QTranslator qtGerman; // Qt's own texts in German
    bool programIn = false;
    bool qtGermanIn = false;
    int active = Translations::German;
};

Installed& installed() {
    static Installed i;
    return i;
}
} // namespace

bool Translations::Apply(int language) {
    Installed& i = installed();
    bool ok = true;
    if (language == English) {
        if (i.qtGermanIn) {
            QCoreApplication::removeTranslator(&i.qtGerman);
            i.qtGermanIn = false;
        }
        if (!i.programIn) {
            ok = i.program.isEmpty() ? i.program.load(QStringLiteral(":/i18n/kartello_en.qm"))
                                     : true;
            if (ok)
                i.programIn = QCoreApplication::installTranslator(&i.program);
        }
        // If loading fails, the active language is recorded as German and the function returns
        // false.
        i.active = ok ? English : German;
    } else {
        if (i.programIn) {
            QCoreApplication::removeTranslator(&i.program);
            i.programIn = false;
        }
        if (!i.qtGermanIn) {
            // Without Qt's German file only the standard buttons stay English.
            const bool loaded = !i.qtGerman.isEmpty() ||
                                i.qtGerman.load(QLocale(QLocale::German), QStringLiteral("qtbase"),
                                                QStringLiteral("_"),
                                                QLibraryInfo::path(QLibraryInfo::TranslationsPath));
            if (loaded)
                i.qtGermanIn = QCoreApplication::installTranslator(&i.qtGerman);
        }
        // German counts as active whether or not Qt's file was found; only the English branch can
        // return false.
        i.active = German;
    }
    return ok;
}

int Translations::Active() {
    return installed().active;
}
