#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

// Watches the file of an open play for what other programs do to it (a sync tool, a second
// copy of the designer): the file as this window last read or wrote it is remembered by
// its bytes, and any difference is announced once. The file and its folder are watched,
// since a program that replaces a file whole (a new file renamed over it) leaves a watch
// on the file itself with nothing to watch.
class FileWatch : public QObject {
    Q_OBJECT

public:
    explicit FileWatch(QObject *parent = nullptr);

    // The file as it is now is the one this window read or wrote; empty watches nothing.
    void setFile(const QString &path);
    // The same file under a new name (renamed here), remembered as it was.
    void follow(const QString &path);
    QString file() const { return path_; }

    // Whether the file is no longer what this window read or wrote: changed, replaced or gone.
    bool changedOutside() const;
    // The file as it is now is taken as known: the user chose to keep this window's play.
    void acknowledge();

    // Looks at the file now and announces a change not announced yet; the watcher's signals
    // come here after a moment, so that a file written in several pieces is told once.
    void check();

signals:
    void changed(); // another program wrote the file, or put another in its place
    void removed(); // the file was deleted, or renamed away

private:
    // The file's bytes in short, or an empty array when there is no file to read.
    static QByteArray fingerprint(const QString &path);
    void watch();

    QString path_;
    QByteArray known_; // as this window read or wrote it
    QByteArray told_; // as last announced
    QFileSystemWatcher watcher_;
    QTimer settle_;
};
