/*
 * Picks the data and asset folders from a set of facts and keeps the chosen location in a
 * process-wide slot. Choose is pure: ThisProgram gathers the facts of the running program, main()
 * passes the result to SetCurrent, and Current returns it. While none is set, Current gives a
 * portable location in the current directory.
 */
#include "DataLocation.h"

#include "KartelloInstallDirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <optional>

namespace {
std::optional<DataLocation> g_current;

// The same folder, however it is spelt (a symbolic link such as /bin ->
// usr/bin, a trailing slash, "..").
bool sameFolder(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    // canonicalFilePath is empty for a path that does not exist, so a missing folder never counts
    // as the same.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}
} // namespace

DataLocation DataLocation::Choose(const Facts& facts) {
    DataLocation location;
    // Whether the prefix is writable says nothing: root may write anywhere,
    // and an installed copy must still not.
    const bool installed = sameFolder(facts.executableDir, facts.installedBinDir);
    // The asset folder follows only whether the copy is installed; --data moves the data folder,
    // not the assets.
    location.m_assetDir = installed ? QDir::cleanPath(facts.installedAssetDir)
                                    : QDir::cleanPath(facts.workingDir);
    if (!facts.chosenDir.isEmpty()) {
        location.m_kind = Kind::Chosen;
        // A relative --data is resolved against the working directory: "data" with working
        // directory /home/x gives /home/x/data.
        location.m_dataDir =
            QDir::cleanPath(QDir(facts.workingDir).absoluteFilePath(facts.chosenDir));
    } else if (installed) {
        location.m_kind = Kind::Installed;
        location.m_dataDir = QDir::cleanPath(facts.userDataDir);
    } else {
        location.m_kind = Kind::Portable;
        location.m_dataDir = QDir::cleanPath(facts.workingDir);
    }
    return location;
}

DataLocation::Facts DataLocation::ThisProgram(const QString& chosenDir) {
    Facts facts;
    facts.chosenDir = chosenDir;
    facts.executableDir = QCoreApplication::applicationDirPath();
    facts.installedBinDir = QString::fromUtf8(KARTELLO_INSTALL_BINDIR);
    facts.installedAssetDir = QString::fromUtf8(KARTELLO_INSTALL_ASSETDIR);
    facts.workingDir = QDir::currentPath();
    facts.userDataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return facts;
}

bool DataLocation::Create(QString* error) const {
    // mkpath also succeeds when the folder already exists; isDir then rules out a file of that
    // name.
    if (QDir().mkpath(m_dataDir) && QFileInfo(m_dataDir).isDir())
        return true;
    if (error)
        *error = QCoreApplication::translate("DataLocation",
                                             "Der Datenordner %1 kann nicht angelegt werden.")
                     .arg(QDir::toNativeSeparators(m_dataDir));
    return false;
}

DataLocation DataLocation::Current() {
    if (g_current)
        return *g_current;
    Facts facts;
    // With only the working directory known, the executable folder is empty, so Choose picks
    // Portable with both folders there.
    facts.workingDir = QDir::currentPath();
    return Choose(facts);
}

void DataLocation::SetCurrent(const DataLocation& location) { g_current = location; }

void DataLocation::ResetCurrent() { g_current.reset(); }
