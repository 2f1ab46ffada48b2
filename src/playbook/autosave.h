#pragma once

#include "play/play.h"

#include <QDateTime>
#include <QLockFile>
#include <QObject>
#include <QTimer>

#include <memory>

class PlayDocument;

// Keeps a copy of a window's unsaved play in the user's local data folder, written every
// 30 seconds while there are unsaved changes (and when the desktop session ends), so that a
// crash loses at most that much. The copy is held by a lock while its window lives; a copy
// whose lock no running program holds is left over from a crash and is offered back at the
// next start.
class Autosave : public QObject {
    Q_OBJECT

public:
    explicit Autosave(PlayDocument &document, QObject *parent = nullptr);
    ~Autosave() override;

    // Writes the copy now when the play has unsaved changes, removes it when it has none;
    // false when the copy could not be written.
    bool saveNow();

    // The play came back from a left-over copy: it is written as this window's own copy at
    // once, and the left-over copy is removed only once this one is on disk (or the play
    // has no unsaved changes left, or the window is closed).
    void adoptOrphan(const QString &id);

    struct Orphan {
        play::Play play;
        QString filePath; // the file the play belonged to, or empty
        QString id;
        QDateTime written; // when the copy was last written
    };
    // A left-over copy that cannot be read (a newer program's, or damaged): moved aside into
    // the folder's "unreadable" folder, never deleted.
    struct Unreadable {
        QString path; // where it is now
        QString error; // why it cannot be read, for a person
    };
    struct LeftOver {
        QList<Orphan> orphans;
        QList<Unreadable> unreadable;
    };
    // Copies left over from crashed windows, taken over (and so no longer offered) by this
    // process; each is removed once its play has a window again (adoptOrphan) or is
    // declined (discardOrphan).
    static LeftOver takeOrphans();
    static void discardOrphan(const QString &id);

    // Where the copies are kept.
    static QString folder();

    // The reason the last copy could not be written, or empty while copies are written.
    QString failure() const { return failure_; }

signals:
    // A copy could not be written, after the last one could (told once, not at each try).
    void failed(const QString &reason);
    // Copies are written again after a failure.
    void recovered();

private:
    QString copyPath() const;
    void removeCopy();
    void finishAdoption();

    PlayDocument &document_;
    QString id_;
    QString adopted_;
    QString failure_;
    std::unique_ptr<QLockFile> lock_;
    QTimer timer_;
};
