#pragma once

// The program's two languages: German is the language of the source texts,
// English comes from the translation compiled into the program. Switching
// installs or removes the translators; every window then gets a
// LanguageChange event and retranslates itself. With German active, Qt's own
// German texts are loaded too, so standard buttons and dialogs speak German.
class Translations {
public:
    enum Language { German = 1, English = 2 };

    // Makes `language` (1 German, 2 English; anything else counts as
    // German) the active language. Returns false when the English
    // translation could not be loaded (the texts then stay German).
    static bool Apply(int language);
    static int Active();
};
