#pragma once

#include <QByteArray>
#include <QString>

// Writes a file as a whole or not at all. The bytes go to a temporary file
// beside the target, which is flushed and synced and only then renamed over
// the target; any failure on the way (a full disk, a file-size limit, a
// folder that takes no file) removes the temporary file and leaves an
// earlier file of that name exactly as it was. Every file the program writes
// for the operator goes through here, so that none can be replaced by an
// empty or cut-off copy without a word. Stateless; any thread.
class CheckedFileSave {
public:
    enum class Fallback {
        None,
        // Where the folder takes no new file but the file itself may be
        // written (a shared install), the file is overwritten in place rather
        // than not at all. Only for records of a fixed size, which then need
        // no new space on the disk.
        InPlaceWhenFolderLocked,
    };

    // True when `bytes` are on the disk as `path`. Otherwise false, and
    // `error` (when given) says why in the system's words.
    static bool Write(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                      Fallback fallback = Fallback::None);
};
