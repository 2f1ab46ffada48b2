#include "play/filewrite.h"

#include "play/systemfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <utility>

namespace play {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("play", text);
}

std::function<QString(const QString &)> &writeFault()
{
    static std::function<QString(const QString &)> fault;
    return fault;
}

// Enough room left that a write of this size failing was not for want of space.
constexpr qint64 kRoomToSpare = 64 * 1024;

// Why a write failed, for a person, from what the file says.
QString failureReason(
    const QSaveFile &file, const QString &path, qint64 attempted, bool diskFull, const QString &otherwise = QString())
{
    return writeFailure(path,
        file.error() != QFileDevice::NoError || otherwise.isEmpty() ? file.errorString() : otherwise, attempted,
        diskFull);
}

} // namespace

QString writeFailure(const QString &path, const QString &systemReason, qint64 attempted, bool diskFull)
{
    // Asked after the failure: the system's error says whether the disk was full; where it
    // does not (some writers lose it), the room left on the disk does.
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (!folder.exists())
        return tr("there is no such folder");
    if (!folder.isDir())
        return tr("its folder is a file, not a folder");
    const QStorageInfo storage(folder.absoluteFilePath());
    if (storage.isValid() && storage.isReadOnly())
        return tr("the disk is read-only");
    if (diskFull)
        return tr("the disk is full");
    if (storage.isValid() && storage.isReady() && storage.bytesAvailable() < attempted + kRoomToSpare)
        return tr("the disk is full");
    if (!folder.isWritable())
        return tr("you may not write in its folder");
    if (target.exists() && !target.isWritable())
        return tr("you may not change the file");
    return readableReason(systemReason);
}

QString readableReason(QString reason)
{
    reason = reason.trimmed();
    while (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    if (reason.isEmpty() || reason.contains(QLatin1String("QSaveFile")) || reason.contains(QLatin1String("fallback"))
        || reason.compare(QLatin1String("Unknown error"), Qt::CaseInsensitive) == 0)
        return tr("the system refused without saying why");
    return reason;
}

QString writeTargetFault(const QString &path)
{
    if (path.isEmpty())
        return tr("no file name was given");
    const QFileInfo target(path);
    if (target.isDir())
        return tr("it is a folder");
    // A device or a pipe is not replaced by a file, whoever runs the program.
    if (target.exists() && !target.isFile())
        return tr("it is not an ordinary file (a device, a pipe or a socket)");
    return {};
}

QString writeFileWhole(const QString &path, const std::function<QString(QIODevice &)> &write)
{
    if (const QString fault = writeTargetFault(path); !fault.isEmpty())
        return fault;
    if (writeFault()) {
        if (const QString fault = writeFault()(path); !fault.isEmpty())
            return fault;
    }
    // Until commit() the bytes go to a temporary file beside the target, which QSaveFile
    // removes on any failure, also when it is destroyed uncommitted.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        const bool full = lastWriteFoundDiskFull();
        return failureReason(file, path, 0, full);
    }
    if (const QString error = write(file); !error.isEmpty()) {
        const bool full = lastWriteFoundDiskFull();
        // Read before cancelling, which puts its own words in the file's error. A write cut
        // short by a full disk may leave no error on the file, only on the system.
        const QString reason = failureReason(file, path, file.pos(), full, error);
        file.cancelWriting();
        return reason;
    }
    // commit() alone reports success when the buffered bytes could not be written (a full
    // disk), and would put an empty or cut file in the old one's place: flush first and check.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        const bool full = lastWriteFoundDiskFull();
        const QString reason = failureReason(file, path, file.pos(), full);
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) {
        const bool full = lastWriteFoundDiskFull();
        return failureReason(file, path, 0, full);
    }
    return {};
}

void setWriteFaultForTests(std::function<QString(const QString &path)> fault)
{
    writeFault() = std::move(fault);
}

QString writeFileWhole(const QString &path, const QByteArray &bytes)
{
    return writeFileWhole(path, [&](QIODevice &file) {
        if (file.write(bytes) != bytes.size())
            return file.errorString().isEmpty() ? tr("the file could not be written") : file.errorString();
        return QString();
    });
}

} // namespace play
