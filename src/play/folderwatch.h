#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;

namespace play {

// Watches a folder for what other programs do in it: a file added, removed, renamed or
// written, and the folder itself moved away, deleted, or made again (another folder put in
// its place, a drive plugged in). One watch serves the whole folder however many files it
// holds, and one on the folder above it (or the nearest one that is there) sees the folder
// come and go. Whatever is seen comes out as one changed() once the folder has been still for
// a moment, for it to be listed again.
//
// On Linux the system tells of every file written in the folder. Elsewhere Qt's watcher sees
// files come, go and be replaced; a file written in place, which changes no entry of the
// folder, is seen at the next listing.
class FolderWatch : public QObject {
    Q_OBJECT

public:
    explicit FolderWatch(QObject *parent = nullptr);
    ~FolderWatch() override;

    // Empty watches nothing.
    void setFolder(const QString &path);
    QString folder() const { return folder_; }
    // How long the folder must stay still after a change before changed() comes.
    void setSettleInterval(int milliseconds) { settle_.setInterval(milliseconds); }

signals:
    void changed();

private:
    // Watches the folder (when it is there) and the nearest folder above it that is there,
    // afresh: after the folder has gone or come, its old watch names nothing or another.
    void arm();
    void readEvents();

    QString folder_;
    QString above_; // the folder watched for the folder's coming and going
    QString step_; // the name in above_ that leads to the folder
    QTimer settle_;
    // Linux: the system's notification queue and its two watches.
    int queue_ = -1;
    int folderWatch_ = -1;
    int aboveWatch_ = -1;
    QSocketNotifier *notifier_ = nullptr;
    // Elsewhere, or where the system's queue cannot be had.
    QFileSystemWatcher *fallback_ = nullptr;
};

} // namespace play
