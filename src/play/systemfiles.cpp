/*
 * Gathers file system calls whose Windows and POSIX forms differ: reading only ordinary files,
 * telling whether two paths name one file, renaming, telling a full disk after a failed write, and
 * printing a line. renameWithoutReplacing() relies on sameFile(), so that a new spelling of the
 * same name is not taken for another file. lastWriteFoundDiskFull() reads errno or GetLastError(),
 * so it has to be called straight after the failed write, before another call changes them.
 */
#include "play/systemfiles.h"

#include "play/filewrite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace play {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("play", text);
}

} // namespace

// On success the file is open for reading and owns its handle. On failure, error holds a reason
// fit to show the user.
bool openOrdinaryFile(QFile &file, const QString &path, QString &error)
{
#if defined(Q_OS_WIN)
    // Windows checks only for a folder, then opens by name.
    const QFileInfo info(path);
    if (info.isDir()) {
        error = tr("it is a folder, not a play file");
        return false;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    return true;
#else
    // Not blocking: a pipe put in the file's place since it was looked at would otherwise
    // wait for a writer for ever. What was opened is then looked at, not the name again.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // A missing file has a message of its own; other failures take the system's text.
    if (fd < 0) {
        error = errno == ENOENT ? tr("there is no such file") : QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat opened = {};
    // If fstat fails, opened stays zeroed and is no folder, so the message says the file is not
    // ordinary.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        error = S_ISDIR(opened.st_mode) ? tr("it is a folder, not a play file")
                                        : tr("it is not an ordinary file (a device, a pipe or a socket)");
        ::close(fd);
        return false;
    }
    // QFile closes the descriptor from here on. If this open fails it never took the descriptor,
    // so it is closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        error = file.errorString();
        ::close(fd);
        return false;
    }
    return true;
#endif
}

// An empty path is never the same as anything. A path that cannot be resolved or looked up makes
// the answer false.
bool sameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
#if defined(Q_OS_WIN)
    const QString first = QFileInfo(a).canonicalFilePath();
    const QString second = QFileInfo(b).canonicalFilePath();
    // A canonical path is empty when the file does not exist.
    if (first.isEmpty() || second.isEmpty())
        return false;
    if (first.compare(second, Qt::CaseInsensitive) == 0)
        return true;
    // Hard links, short names and the like: the volume and the file's index.
    const auto identity = [](const QString &path, BY_HANDLE_FILE_INFORMATION &info) {
        // Access 0 opens for attributes only. FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened
        // as well.
        const HANDLE handle = CreateFileW(reinterpret_cast<LPCWSTR>(path.utf16()), 0,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
            nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return false;
        const bool ok = GetFileInformationByHandle(handle, &info) != 0;
        CloseHandle(handle);
        return ok;
    };
    BY_HANDLE_FILE_INFORMATION x = {}, y = {};
    return identity(first, x) && identity(second, y) && x.dwVolumeSerialNumber == y.dwVolumeSerialNumber
        && x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
#else
    // stat follows symbolic links, so a link and its target count as one file.
    struct stat x = {}, y = {};
    return ::stat(QFile::encodeName(a).constData(), &x) == 0 && ::stat(QFile::encodeName(b).constData(), &y) == 0
        && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
#endif
}

// Flags of 0 make Windows refuse a name that is taken, while POSIX rename() replaces it.
bool renameOnDisk(const QString &from, const QString &to)
{
#if defined(Q_OS_WIN)
    return MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
               reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()), 0)
        != 0;
#else
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

// Empty on success, otherwise a reason fit to show the user.
QString renameWithoutReplacing(const QString &from, const QString &to)
{
    const QString taken = tr("a file of that name is there already");
#if defined(Q_OS_WIN)
    // Without MOVEFILE_REPLACE_EXISTING the system refuses a name that is taken, and takes a
    // change of case alone.
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
            reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()), 0))
        return {};
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return taken;
    return readableReason(qt_error_string(int(error)));
#else
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
#if defined(Q_OS_LINUX)
    // On Linux, renameat2 with RENAME_NOREPLACE checks and renames in one call.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return {};
    // A disk whose names ignore case finds the new spelling of the same file taken; a disk
    // that cannot refuse to replace says so with EINVAL, and is asked with a look first.
    const int refusal = errno;
    // Only those two refusals fall through to the check below and a plain rename.
    const bool plainRename = (refusal == EEXIST && sameFile(from, to)) || refusal == EINVAL;
    if (!plainRename)
        return refusal == EEXIST ? taken : readableReason(qt_error_string(refusal));
#endif
    // A different file at the new name is refused. The same file, spelled in another case, is
    // renamed.
    if (QFileInfo::exists(to) && !sameFile(from, to))
        return taken;
    if (::rename(source.constData(), target.constData()) == 0)
        return {};
    return readableReason(qt_error_string(errno));
#endif
}

// A quota running out, where the system has EDQUOT, counts as a full disk too.
bool lastWriteFoundDiskFull()
{
#if defined(Q_OS_WIN)
    const DWORD error = GetLastError();
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
#else
#if defined(EDQUOT)
    if (errno == EDQUOT)
        return true;
#endif
    return errno == ENOSPC;
#endif
}

// A Windows console gets UTF-16 through WriteConsoleW, so characters outside its code page still
// show. The stream is flushed first, so that earlier buffered output comes out before this line.
void printLine(std::FILE *stream, const QString &line)
{
#if defined(Q_OS_WIN)
    const HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode fails for a file or a pipe, which sends the line down the byte path below.
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
        std::fflush(stream);
        const QString text = line + QLatin1Char('\n');
        DWORD written = 0;
        WriteConsoleW(handle, reinterpret_cast<const wchar_t *>(text.utf16()), DWORD(text.size()), &written, nullptr);
        return;
    }
#endif
    // Anywhere else, the line goes out as UTF-8 and is flushed at once.
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace play
