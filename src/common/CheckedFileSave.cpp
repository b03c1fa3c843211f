#include "CheckedFileSave.h"

#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

bool CheckedFileSave::Write(const QString& path, const QByteArray& bytes, QString* error,
                            Fallback fallback) {
    QSaveFile file(path);
    file.setDirectWriteFallback(fallback == Fallback::InPlaceWhenFolderLocked);
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        // A cancelled file is removed by commit() instead of being renamed.
        file.cancelWriting();
        file.commit();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size())
        return fail(file.errorString());
    // QSaveFile buffers; a write the disk refuses shows only when the buffer
    // goes out, and commit() would rename the short file all the same.
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return fail(file.errorString());
#ifdef Q_OS_UNIX
    // Some file systems find out that there is no room only when the data
    // reach the disk.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
#endif
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
