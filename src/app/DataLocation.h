#pragma once

#include <QString>

// Where the program keeps what it writes and where it reads what it only
// reads. The data folder holds everything written: the database folder
// Data/, Kartello.cfg, Kartello.ini, saved lap logs and reports, and the
// club's logo.x. The asset folder holds what comes with the program: the
// sounds (Sound/) and the manual (Manual/).
//
// An installed copy (its executable in the bin folder of the prefix it was
// built for) writes to the user's own data folder and reads its assets from
// the prefix's share/kartello, so nothing is ever written under the prefix,
// whoever runs it. Any other copy (a build tree, a USB stick) keeps both in
// its working directory, as the track-side folder always was. `--data DIR`
// names the data folder explicitly.
//
// Chosen once by main() before the window is built; widget-free, so the
// choice is tested without a window.
class DataLocation {
public:
    enum class Kind {
        Portable,  // the working directory
        Installed, // the user's data folder
        Chosen,    // --data DIR
    };

    // What the choice depends on; ThisProgram() fills it in for the running
    // program, tests give their own.
    struct Facts {
        QString chosenDir;         // --data, empty when not given
        QString executableDir;     // folder of the running executable
        QString installedBinDir;   // where an installation puts it
        QString installedAssetDir; // where an installation puts the assets
        QString workingDir;        // current directory at start
        QString userDataDir;       // the user's data folder for this program
    };

    static DataLocation Choose(const Facts& facts);
    // The facts of the running program (needs the application object).
    static Facts ThisProgram(const QString& chosenDir);

    Kind kind() const { return m_kind; }
    const QString& DataDir() const { return m_dataDir; }
    const QString& AssetDir() const { return m_assetDir; }

    // Creates the data folder when it is missing. False, with the reason in
    // `error`, when it is not there afterwards.
    bool Create(QString* error = nullptr) const;

    // The location main() chose; until it has chosen (tests), a portable copy
    // in the current directory.
    static DataLocation Current();
    static void SetCurrent(const DataLocation& location);
    // Back to "not chosen" (tests).
    static void ResetCurrent();

private:
    Kind m_kind = Kind::Portable;
    QString m_dataDir;
    QString m_assetDir;
};
