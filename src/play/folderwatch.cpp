#include "play/folderwatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#if defined(Q_OS_LINUX)
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace play {

namespace {

#if defined(Q_OS_LINUX)
// Everything that happens to the folder's files, and to the folder itself.
constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_MODIFY
    | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// What comes and goes in the folder above.
constexpr uint32_t kAboveEvents
    = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
#endif

} // namespace

FolderWatch::FolderWatch(QObject *parent)
    : QObject(parent)
{
    settle_.setSingleShot(true);
    settle_.setInterval(250);
    connect(&settle_, &QTimer::timeout, this, &FolderWatch::changed);
#if defined(Q_OS_LINUX)
    queue_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (queue_ >= 0) {
        notifier_ = new QSocketNotifier(queue_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &FolderWatch::readEvents);
        return;
    }
#endif
    fallback_ = new QFileSystemWatcher(this);
    // Any change: the folder is looked at again, and watched afresh where it went or came.
    connect(fallback_, &QFileSystemWatcher::directoryChanged, this, [this](const QString &path) {
        if (path != folder_ || !QFileInfo(folder_).isDir())
            arm();
        settle_.start();
    });
}

FolderWatch::~FolderWatch()
{
#if defined(Q_OS_LINUX)
    if (queue_ >= 0)
        ::close(queue_);
#endif
}

void FolderWatch::setFolder(const QString &path)
{
    folder_ = path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath());
    settle_.stop();
    arm();
}

void FolderWatch::arm()
{
    // The nearest folder above that is there, and the name in it on the way down.
    above_.clear();
    step_.clear();
    if (!folder_.isEmpty()) {
        QString below = folder_;
        QString above = QFileInfo(below).path();
        while (above != below && !QFileInfo(above).isDir()) {
            below = above;
            above = QFileInfo(above).path();
        }
        if (above != below) {
            above_ = above;
            step_ = QFileInfo(below).fileName();
        }
    }
    const bool folderThere = !folder_.isEmpty() && QFileInfo(folder_).isDir();
#if defined(Q_OS_LINUX)
    if (queue_ >= 0) {
        for (int *watch : { &folderWatch_, &aboveWatch_ }) {
            if (*watch >= 0)
                inotify_rm_watch(queue_, *watch);
            *watch = -1;
        }
        if (folderThere)
            folderWatch_ = inotify_add_watch(queue_, QFile::encodeName(folder_).constData(), kFolderEvents);
        if (!above_.isEmpty())
            aboveWatch_ = inotify_add_watch(queue_, QFile::encodeName(above_).constData(), kAboveEvents);
        return;
    }
#endif
    if (!fallback_->directories().isEmpty())
        fallback_->removePaths(fallback_->directories());
    if (folderThere)
        fallback_->addPath(folder_);
    if (!above_.isEmpty())
        fallback_->addPath(above_);
}

void FolderWatch::readEvents()
{
#if defined(Q_OS_LINUX)
    alignas(inotify_event) char buffer[16 * 1024];
    bool rearm = false;
    bool seen = false;
    for (;;) {
        const ssize_t length = ::read(queue_, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            // The queue overflowed: what was lost is found by listing the folder.
            if (event->mask & IN_Q_OVERFLOW) {
                seen = rearm = true;
                continue;
            }
            if (event->wd == folderWatch_ && folderWatch_ >= 0) {
                seen = true;
                // The folder itself moved, went, or its disk did: the path may name another.
                if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED))
                    rearm = true;
            } else if (event->wd == aboveWatch_ && aboveWatch_ >= 0) {
                const QString name = event->len > 0 ? QFile::decodeName(event->name) : QString();
                if (name == step_ || (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED)))
                    seen = rearm = true;
            }
        }
    }
    if (rearm)
        arm();
    if (seen)
        settle_.start();
#endif
}

} // namespace play
