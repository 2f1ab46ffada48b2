#include "playbook/filewatch.h"

#include "play/playfile.h"
#include "play/systemfiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

FileWatch::FileWatch(QObject *parent)
    : QObject(parent)
{
    settle_.setSingleShot(true);
    settle_.setInterval(150);
    connect(&settle_, &QTimer::timeout, this, &FileWatch::check);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_, qOverload<>(&QTimer::start));
}

QByteArray FileWatch::fingerprint(const QString &path)
{
    QFile file;
    QString error;
    if (path.isEmpty() || !play::openOrdinaryFile(file, path, error))
        return {};
    // BLAKE2b: as sure as SHA-256 that a changed file is told, several times quicker over
    // the largest plays, whose fingerprint is taken as they open and as they are saved.
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    // A byte past the largest play, so that a file grown past it differs too.
    hash.addData(file.read(play::kMaxFileSize + 1));
    return hash.result();
}

void FileWatch::setFile(const QString &path)
{
    path_ = path;
    known_ = told_ = fingerprint(path);
    watch();
}

void FileWatch::follow(const QString &path)
{
    if (path == path_)
        return;
    path_ = path;
    watch();
}

bool FileWatch::changedOutside() const
{
    return !path_.isEmpty() && fingerprint(path_) != known_;
}

void FileWatch::acknowledge()
{
    known_ = told_ = fingerprint(path_);
}

void FileWatch::watch()
{
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    if (path_.isEmpty())
        return;
    watcher_.addPath(QFileInfo(path_).absolutePath());
    if (QFileInfo::exists(path_))
        watcher_.addPath(path_);
}

void FileWatch::check()
{
    if (path_.isEmpty())
        return;
    // A file put in the old one's place is watched afresh.
    if (!watcher_.files().contains(path_) && QFileInfo::exists(path_))
        watcher_.addPath(path_);
    const QByteArray now = fingerprint(path_);
    if (now == told_)
        return;
    told_ = now;
    if (now == known_)
        return; // back as this window has it
    if (now.isEmpty())
        emit removed();
    else
        emit changed();
}
