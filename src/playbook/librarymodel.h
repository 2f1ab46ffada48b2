#pragma once

#include "play/folderwatch.h"
#include "play/library.h"

#include <QAbstractListModel>
#include <QCache>
#include <QCollator>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QSortFilterProxyModel>
#include <QThreadPool>
#include <QTimer>

#include <functional>

// The plays of a folder, one row a play file, sorted by nothing (the views sort). Nothing
// here waits on the disk: the folder is listed on a thread pool and its rows come in batches,
// a few hundred at a time between the window's events; what the files say is read there too,
// and thumbnails are drawn there only for the rows a view paints, the latest asked for first,
// and kept in memory (a few screens of them) and in a cache folder. One watch on the folder
// (not one a file) brings what other programs add, change or remove, and a folder moved away
// and another made in its place is listed afresh.
class LibraryModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        PathRole = Qt::UserRole + 1,
        TagsRole, // QStringList
        ModifiedRole, // QDateTime of the file's last change
        ThumbnailRole, // QImage, null until drawn (asking for it has it drawn)
        ErrorRole, // why the play cannot be read, or empty
        NotesRole, // the notes of every step, for the search
        ReadRole, // bool: what the file says is known
        ConflictOfRole, // the name of the play this is a sync tool's conflicted copy of, or empty
        GroupModifiedRole, // QDateTime the row sorts by: its play's for a conflicted copy
    };

    explicit LibraryModel(QObject *parent = nullptr);
    ~LibraryModel() override;

    QString folder() const { return folder_; }
    void setFolder(const QString &folder);
    // Whether the folder has been listed since it was chosen; until then problem() and
    // readOnly() say nothing.
    bool listed() const { return listed_; }
    // Why the folder cannot be listed ("there is no folder ..."), or empty.
    QString problem() const { return problem_; }
    bool folderMissing() const { return missing_; }
    // Whether the folder could not be written when it was last listed.
    bool readOnly() const { return readOnly_; }
    // Whether the folder can be written now (asked of the system).
    bool folderWritable() const;

    // The thumbnails' size in logical pixels and the screen's scale they are drawn for.
    void setThumbnailSize(QSize size, qreal devicePixelRatio);
    QSize thumbnailSize() const { return thumbnailSize_; }
    void setThumbnailStep(play::ThumbnailStep step);
    play::ThumbnailStep thumbnailStep() const { return thumbnailStep_; }
    // Where drawn thumbnails are kept between runs; empty keeps them in memory alone.
    void setCacheFolder(const QString &folder) { cacheFolder_ = folder; }
    // How long the folder must stay still after a change before it is listed again.
    void setSettleInterval(int milliseconds) { watch_.setSettleInterval(milliseconds); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A new name renames the play's file; a refusal is announced by failed().
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    QModelIndex indexOf(const QString &path) const;

    // The library's file operations. Each returns an empty string, or what went wrong for a
    // person, naming the play; the rows follow at once.
    QString rename(const QModelIndex &index, const QString &name);
    QString duplicate(const QModelIndex &index, QString *copyPath = nullptr);
    QString setTags(const QModelIndex &index, const QStringList &tags);
    // Saves a new play in the folder (made first if need be) under a fresh name like name.
    QString createPlay(const play::Play &play, const QString &name, QString *path = nullptr);

    // Lists the folder again, off this thread: new files come, gone ones go, changed ones are
    // read again.
    void rescan();
    // Looks at one file of the folder now and brings its row up to date at once: a file this
    // program wrote, renamed or deleted.
    void refreshFile(const QString &path);

    // Waits for the listing, reading and drawing under way and takes in what they made.
    void waitForIdle();

signals:
    void problemChanged();
    void folderChanged();
    // A listing of the folder has come in, every row of it.
    void listingDone();
    void renamed(const QString &from, const QString &to);
    void failed(const QString &message);

private:
    struct Row {
        QString path;
        QString name;
        QString conflictOf;
        QDateTime modified;
        // A conflicted copy's: its play's last change, or its own where its play is not
        // there. Kept, not looked up, so that a view's order changes only as it is told.
        QDateTime groupModified;
        qint64 size = 0;
        bool read = false;
        bool drawing = false;
        play::LibraryEntry entry;
    };
    // A file as the listing saw it.
    struct FileFacts {
        QString path;
        QDateTime modified;
        qint64 size = 0;
    };
    enum class Problem { None, NoFolder, Missing, NotAFolder, Unreadable };
    struct Listing {
        Problem problem = Problem::None;
        bool writable = false;
        QList<FileFacts> files;
    };
    struct Result {
        QString path;
        QDateTime modified;
        qint64 size = 0;
        bool read = false;
        play::LibraryEntry entry;
        QImage thumbnail;
        int drawing = -1; // the drawing round a thumbnail was made in
    };

    static Listing listFolder(const QString &folder);
    void takeListing(int generation, const Listing &listing);
    void insertWaiting();
    // Removes rows, given in ascending order.
    void dropRows(const QList<int> &rows);
    void reindex();
    Row makeRow(const FileFacts &file) const;
    // Brings a row to its file as listed; false when it has not changed.
    bool updateRow(Row &row, const FileFacts &file);
    void readRows(const QList<int> &rows);
    void requestThumbnail(int row) const;
    void drawWanted() const;
    void takeResults(int generation, const QList<Result> &results, bool drawn);
    // The conflicted copies of the plays of these names take their plays' last changes.
    void touchCopiesOf(const QSet<QString> &names);
    QDateTime groupModifiedOf(const Row &row) const;
    void setProblem(Problem problem);
    QString failure(const QString &error) const;
    int rowOf(const QString &path) const;
    void startJob(const std::function<void()> &job, int priority) const;

    QString folder_;
    QString problem_;
    bool missing_ = false;
    bool readOnly_ = false;
    bool listed_ = false;
    QString cacheFolder_;
    QSize thumbnailSize_ { 96, 60 };
    qreal devicePixelRatio_ = 1;
    play::ThumbnailStep thumbnailStep_ = play::ThumbnailStep::First;
    // Thumbnails are asked for by painting views, through the const data().
    mutable QList<Row> rows_;
    QHash<QString, int> rowByPath_;
    mutable QCache<QString, QImage> thumbnails_;
    // The rows whose thumbnails were asked for and are not drawing yet, the latest last.
    mutable QStringList wanted_;
    mutable int drawingJobs_ = 0;
    mutable QThreadPool pool_;
    mutable quint64 jobsStarted_ = 0;
    int generation_ = 0; // the folder's: results of an earlier folder are dropped
    int drawing_ = 0; // the thumbnails' size and step: earlier ones are dropped
    bool listingRunning_ = false;
    bool listAgain_ = false;
    bool listingArrived_ = false; // and its rows are not all in yet
    // Files the last listing found that are not rows yet: they come a batch at a time.
    QList<FileFacts> waiting_;
    QTimer inserting_;
    play::FolderWatch watch_;
};

// The rows whose name, tags or notes hold every word of a search, sorted by name or by
// last change, the latest first; a sync tool's conflicted copy of a play comes right after
// the play.
class LibraryFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit LibraryFilter(QObject *parent = nullptr);

    void setSearch(const QString &text);
    void sortByChange(bool latestFirst);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    // Below zero when left comes first as a person sorts names, above when after.
    int naturalOrder(const QString &left, const QString &right) const;

    QStringList words_;
    QCollator collator_;
    bool byChange_ = false;
};
