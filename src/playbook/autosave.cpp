#include "playbook/autosave.h"

#include "play/filewrite.h"
#include "play/playfile.h"
#include "playbook/playdocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#if !defined(QT_NO_SESSIONMANAGER)
#include <QSessionManager>
#endif
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>

#include <map>
#include <utility>

namespace {

int intervalMilliseconds()
{
    // Tests shorten the wait.
    bool ok = false;
    const int interval = qEnvironmentVariableIntValue("HOOPWRIGHT_PLAYBOOK_AUTOSAVE_MS", &ok);
    return ok && interval > 0 ? interval : 30000;
}

// The locks of the copies this process took over, held until each is restored or declined.
std::map<QString, std::unique_ptr<QLockFile>> &orphanLocks()
{
    static std::map<QString, std::unique_ptr<QLockFile>> locks;
    return locks;
}

QString copySuffix()
{
    return QLatin1Char('.') + QLatin1String(play::kFileSuffix);
}

QString pathFile(const QString &copy)
{
    return copy.chopped(copySuffix().size()) + QStringLiteral(".path");
}

// The folders that may hold copies: where they are written, then where earlier versions
// wrote them on Windows (the roaming profile, which is no place for them).
QStringList copyFolders()
{
    QStringList folders { Autosave::folder() };
    const QString roaming
        = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/autosave");
    if (!folders.contains(roaming))
        folders.append(roaming);
    return folders;
}

// A lock whose holder is gone. Qt's own rule looks at the process the lock names (alive,
// and running a program of this name); a lock naming this very process, which holds none
// it has not taken over itself, was left by an earlier process whose id this one now has
// (Windows hands out ids again soon).
bool takeLock(QLockFile &lock, const QString &id)
{
    // Stale only when its process is gone, however old.
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return true;
    qint64 pid = 0;
    QString host;
    QString application;
    if (orphanLocks().count(id) == 0 && lock.getLockInfo(&pid, &host, &application)
        && pid == QCoreApplication::applicationPid() && (host.isEmpty() || host == QSysInfo::machineHostName())) {
        // Removed only when no process holds it open (a live holder keeps it).
        return lock.removeStaleLockFile() && lock.tryLock(0);
    }
    return false;
}

} // namespace

Autosave::Autosave(PlayDocument &document, QObject *parent)
    : QObject(parent)
    , document_(document)
    , id_(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    timer_.setInterval(intervalMilliseconds());
    connect(&timer_, &QTimer::timeout, this, &Autosave::saveNow);
    timer_.start();
#if !defined(QT_NO_SESSIONMANAGER)
    // The desktop session ends: the program may be ended before any window is closed.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::commitDataRequest, this, [this] { saveNow(); });
#endif
}

Autosave::~Autosave()
{
    removeCopy();
    // The window is closing after its play was saved or its changes discarded.
    finishAdoption();
    if (lock_)
        lock_->unlock();
}

QString Autosave::folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/autosave");
}

QString Autosave::copyPath() const
{
    return folder() + QLatin1Char('/') + id_ + copySuffix();
}

bool Autosave::saveNow()
{
    if (document_.undoStack()->isClean()) {
        removeCopy();
        finishAdoption();
        return true;
    }
    QString error;
    if (!QDir().mkpath(folder())) {
        error = tr("the folder %1 cannot be made").arg(QDir::toNativeSeparators(folder()));
    } else {
        // The lock is taken before the first copy is written, so that no copy of a living
        // window is ever found unlocked; taking it writes a file through to the disk, which
        // a window's start need not wait for.
        if (!lock_) {
            lock_ = std::make_unique<QLockFile>(folder() + QLatin1Char('/') + id_ + QStringLiteral(".lock"));
            lock_->setStaleLockTime(0);
        }
        if (!lock_->isLocked() && !lock_->tryLock(0))
            error = tr("its lock cannot be made in %1").arg(QDir::toNativeSeparators(folder()));
    }
    // The file it belongs to first: a copy is never found without it.
    if (error.isEmpty())
        error = play::writeFileWhole(pathFile(copyPath()), document_.filePath().toUtf8());
    if (error.isEmpty())
        error = play::writePlayFile(document_.play(), copyPath());
    if (!error.isEmpty()) {
        if (failure_.isEmpty()) {
            failure_ = error;
            emit failed(error);
        }
        return false;
    }
    if (!failure_.isEmpty()) {
        failure_.clear();
        emit recovered();
    }
    finishAdoption();
    return true;
}

void Autosave::adoptOrphan(const QString &id)
{
    adopted_ = id;
    saveNow();
}

void Autosave::finishAdoption()
{
    if (!adopted_.isEmpty())
        discardOrphan(std::exchange(adopted_, QString()));
}

void Autosave::removeCopy()
{
    QFile::remove(copyPath());
    QFile::remove(pathFile(copyPath()));
}

Autosave::LeftOver Autosave::takeOrphans()
{
    LeftOver found;
    for (const QString &folder : copyFolders()) {
        const QDir dir(folder);
        // A window killed with nothing unsaved leaves only its lock: cleared here.
        for (const QString &name : dir.entryList({ QStringLiteral("*.lock") }, QDir::Files)) {
            const QString id = name.chopped(5);
            if (QFile::exists(dir.filePath(id + copySuffix())) || orphanLocks().count(id))
                continue;
            QLockFile lock(dir.filePath(name));
            if (takeLock(lock, id))
                lock.unlock();
        }
        for (const QFileInfo &copy : dir.entryInfoList({ QLatin1Char('*') + copySuffix() }, QDir::Files, QDir::Time)) {
            const QString id = copy.completeBaseName();
            if (orphanLocks().count(id))
                continue;
            // A live window holds its copy's lock; a crashed one's lock is stale and taken here.
            auto lock = std::make_unique<QLockFile>(dir.filePath(id + QStringLiteral(".lock")));
            if (!takeLock(*lock, id))
                continue;
            const play::ReadResult read = play::readPlayFile(copy.filePath());
            QFile pathFileOfCopy(dir.filePath(id + QStringLiteral(".path")));
            QString filePath;
            if (pathFileOfCopy.open(QIODevice::ReadOnly))
                filePath = QString::fromUtf8(pathFileOfCopy.read(64 * 1024));
            if (!read.ok()) {
                // Kept for a program that can read it, or for the user to look at: moved
                // aside, so that it is named once and not at every start.
                const QString aside = dir.filePath(QStringLiteral("unreadable"));
                QString kept = copy.filePath();
                if (QDir().mkpath(aside) && QDir().rename(copy.filePath(), QDir(aside).filePath(copy.fileName()))) {
                    kept = QDir(aside).filePath(copy.fileName());
                    QDir().rename(pathFileOfCopy.fileName(), QDir(aside).filePath(id + QStringLiteral(".path")));
                    lock->unlock();
                } else {
                    // Left in place, and held until this process ends so that it is not
                    // offered twice; the next start names it again.
                    orphanLocks()[id] = std::move(lock);
                }
                found.unreadable.append({ kept, read.error });
                continue;
            }
            // Held until the play is restored or declined; no other start offers it meanwhile.
            orphanLocks()[id] = std::move(lock);
            found.orphans.append(Orphan { read.play, filePath, id, copy.lastModified() });
        }
    }
    return found;
}

void Autosave::discardOrphan(const QString &id)
{
    for (const QString &folder : copyFolders()) {
        const QDir dir(folder);
        if (!QFile::exists(dir.filePath(id + QStringLiteral(".lock"))))
            continue;
        QFile::remove(dir.filePath(id + copySuffix()));
        QFile::remove(dir.filePath(id + QStringLiteral(".path")));
    }
    // The lock goes last: a copy is never found without its lock by another start.
    orphanLocks().erase(id);
}
