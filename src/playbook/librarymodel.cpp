#include "playbook/librarymodel.h"

#include "play/filewrite.h"
#include "play/playfile.h"
#include "play/systemfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>
#include <QThread>

#include <algorithm>

namespace {

// Thumbnails kept in memory, in kilobytes: a few screens of them; the rest come back from
// the cache folder when they are scrolled to again.
constexpr int kThumbnailMemory = 4 * 1024;
// Thumbnails asked for and not drawn yet, at most: those of rows scrolled past long ago are
// given up, and asked for again if their rows are painted again.
constexpr int kMostWanted = 48;
// Files read together in one job of the pool.
constexpr int kReadBatch = 32;
// Rows that come in at once between the window's events: few enough that sorting them into
// the views keeps each event's wait short.
constexpr int kInsertBatch = 200;
// The listing goes first, then drawing the thumbnails of rows on the screen, then reading the
// rest of the folder.
constexpr int kListingPriority = 2;
constexpr int kThumbnailPriority = 1;
constexpr int kReadPriority = 0;

const QList<int> kReadRoles = { LibraryModel::TagsRole, LibraryModel::ErrorRole, LibraryModel::NotesRole,
    LibraryModel::ReadRole, Qt::ToolTipRole, Qt::AccessibleTextRole };

} // namespace

LibraryModel::LibraryModel(QObject *parent)
    : QAbstractListModel(parent)
    , thumbnails_(kThumbnailMemory)
{
    // The window's thread keeps a core to itself where there are few.
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
    inserting_.setSingleShot(true);
    inserting_.setInterval(0);
    connect(&inserting_, &QTimer::timeout, this, &LibraryModel::insertWaiting);
    connect(&watch_, &play::FolderWatch::changed, this, &LibraryModel::rescan);
    // Back in the program, the folder is looked at again: a change no watch could see (a file
    // written in place, where the system tells only of names) shows then.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive && listed_)
                rescan();
        });
    }
}

LibraryModel::~LibraryModel()
{
    // No job may outlive the model it reports to.
    pool_.clear();
    pool_.waitForDone();
}

void LibraryModel::setFolder(const QString &folder)
{
    const QString absolute = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
    if (absolute == folder_)
        return;
    pool_.clear();
    ++generation_;
    listingRunning_ = listAgain_ = listingArrived_ = false;
    drawingJobs_ = 0;
    inserting_.stop();
    beginResetModel();
    folder_ = absolute;
    listed_ = false;
    rows_.clear();
    rowByPath_.clear();
    thumbnails_.clear();
    wanted_.clear();
    waiting_.clear();
    endResetModel();
    watch_.setFolder(folder_);
    emit folderChanged();
    rescan();
}

bool LibraryModel::folderWritable() const
{
    const QFileInfo info(folder_);
    return info.isDir() && info.isWritable();
}

QString LibraryModel::failure(const QString &error) const
{
    // The system's words for a read-only folder vary ("Cannot open destination file"); a
    // coach is told the cause.
    return folderWritable() ? play::readableReason(error) : tr("the folder is read-only");
}

void LibraryModel::setProblem(Problem problem)
{
    const QString folder = QDir::toNativeSeparators(folder_);
    QString text;
    switch (problem) {
    case Problem::None:
        break;
    case Problem::NoFolder:
        text = tr("No folder is chosen for the library.");
        break;
    case Problem::Missing:
        text = tr("The folder %1 is not there (moved, deleted or on a drive that is not connected).").arg(folder);
        break;
    case Problem::NotAFolder:
        text = tr("%1 is a file, not a folder.").arg(folder);
        break;
    case Problem::Unreadable:
        text = tr("The folder %1 cannot be read: you are not allowed to.").arg(folder);
        break;
    }
    missing_ = problem == Problem::Missing;
    if (text != problem_) {
        problem_ = text;
        emit problemChanged();
    }
}

LibraryModel::Listing LibraryModel::listFolder(const QString &folder)
{
    Listing listing;
    const QFileInfo info(folder);
    if (folder.isEmpty())
        listing.problem = Problem::NoFolder;
    else if (!info.exists())
        listing.problem = Problem::Missing;
    else if (!info.isDir())
        listing.problem = Problem::NotAFolder;
    else if (!info.isReadable() || !info.isExecutable())
        listing.problem = Problem::Unreadable;
    if (listing.problem != Problem::None)
        return listing;
    listing.writable = info.isWritable();
    QDirIterator files(folder, { QStringLiteral("*.") + QLatin1String(play::kFileSuffix) }, QDir::Files | QDir::System);
    while (files.hasNext()) {
        const QFileInfo file(files.nextFileInfo());
        listing.files.append(FileFacts { file.absoluteFilePath(), file.lastModified(), file.size() });
    }
    // In the order of their names, so that the rows at the top of a view come first.
    std::sort(listing.files.begin(), listing.files.end(),
        [](const FileFacts &a, const FileFacts &b) { return a.path < b.path; });
    return listing;
}

void LibraryModel::rescan()
{
    // One listing at a time; changes seen while it runs are listed again after it.
    if (listingRunning_) {
        listAgain_ = true;
        return;
    }
    listingRunning_ = true;
    const int generation = generation_;
    const QString folder = folder_;
    startJob(
        [this, generation, folder] {
            const Listing listing = listFolder(folder);
            QMetaObject::invokeMethod(
                this, [this, generation, listing] { takeListing(generation, listing); }, Qt::QueuedConnection);
        },
        kListingPriority);
}

LibraryModel::Row LibraryModel::makeRow(const FileFacts &file) const
{
    Row row { file.path, QFileInfo(file.path).completeBaseName() };
    row.conflictOf = play::conflictedCopyOf(row.name);
    row.modified = file.modified;
    row.size = file.size;
    row.groupModified = groupModifiedOf(row);
    return row;
}

QDateTime LibraryModel::groupModifiedOf(const Row &row) const
{
    if (!row.conflictOf.isEmpty()) {
        if (const int played = rowOf(play::playPath(folder_, row.conflictOf)); played >= 0)
            return rows_.at(played).modified;
    }
    return row.modified;
}

void LibraryModel::takeListing(int generation, const Listing &listing)
{
    if (generation != generation_)
        return;
    listingRunning_ = false;
    listingArrived_ = true;
    setProblem(listing.problem);
    readOnly_ = listing.problem == Problem::None && !listing.writable;

    QHash<QString, const FileFacts *> listed;
    listed.reserve(listing.files.size());
    for (const FileFacts &file : listing.files)
        listed.insert(file.path, &file);
    // Names whose rows went, came or changed: their conflicted copies sort anew.
    QSet<QString> touched;

    QList<int> gone;
    for (int row = 0; row < rows_.size(); ++row) {
        if (!listed.contains(rows_.at(row).path)) {
            gone.append(row);
            touched.insert(rows_.at(row).name);
        }
    }
    dropRows(gone);

    QList<int> changed;
    for (int row = 0; row < rows_.size(); ++row) {
        Row &entry = rows_[row];
        const FileFacts *file = listed.take(entry.path);
        if (updateRow(entry, *file)) {
            changed.append(row);
            touched.insert(entry.name);
            emit dataChanged(index(row), index(row));
        }
    }
    readRows(changed);

    // What is left is new, and comes a batch at a time, the earliest names first.
    waiting_.clear();
    for (const FileFacts &file : listing.files) {
        if (listed.contains(file.path))
            waiting_.append(file);
    }
    touchCopiesOf(touched);
    if (listAgain_) {
        listAgain_ = false;
        rescan();
    }
    insertWaiting();
}

bool LibraryModel::updateRow(Row &row, const FileFacts &file)
{
    if (file.modified == row.modified && file.size == row.size)
        return false;
    // What the file said stays shown until it is read again.
    thumbnails_.remove(row.path);
    row.modified = file.modified;
    row.size = file.size;
    row.groupModified = groupModifiedOf(row);
    row.drawing = false;
    return true;
}

void LibraryModel::insertWaiting()
{
    const int count = int(std::min<qsizetype>(waiting_.size(), kInsertBatch));
    if (count > 0) {
        const int first = int(rows_.size());
        QSet<QString> touched;
        QList<int> added;
        beginInsertRows({}, first, first + count - 1);
        for (int i = 0; i < count; ++i) {
            rows_.append(makeRow(waiting_.at(i)));
            rowByPath_.insert(rows_.last().path, first + i);
            touched.insert(rows_.last().name);
            added.append(first + i);
        }
        endInsertRows();
        waiting_.remove(0, count);
        readRows(added);
        touchCopiesOf(touched);
    }
    if (!waiting_.isEmpty()) {
        inserting_.start();
        return;
    }
    inserting_.stop();
    if (listingArrived_) {
        listingArrived_ = false;
        listed_ = true;
        emit listingDone();
    }
}

void LibraryModel::dropRows(const QList<int> &rows)
{
    // From the last, a run of neighbouring rows at a time.
    for (qsizetype end = rows.size(); end > 0;) {
        qsizetype start = end - 1;
        while (start > 0 && rows.at(start - 1) == rows.at(start) - 1)
            --start;
        const int first = rows.at(start);
        const int last = rows.at(end - 1);
        beginRemoveRows({}, first, last);
        for (int row = first; row <= last; ++row) {
            thumbnails_.remove(rows_.at(row).path);
            wanted_.removeOne(rows_.at(row).path);
        }
        rows_.remove(first, last - first + 1);
        endRemoveRows();
        end = start;
    }
    if (!rows.isEmpty())
        reindex();
}

void LibraryModel::reindex()
{
    rowByPath_.clear();
    rowByPath_.reserve(rows_.size());
    for (int row = 0; row < rows_.size(); ++row)
        rowByPath_.insert(rows_.at(row).path, row);
}

void LibraryModel::refreshFile(const QString &path)
{
    const QFileInfo info(path);
    const QString absolute = info.absoluteFilePath();
    if (folder_.isEmpty() || QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(folder_))
        return;
    waiting_.removeIf([&](const FileFacts &file) { return file.path == absolute; });
    const int row = rowOf(absolute);
    const bool there = info.exists() && !info.isDir()
        && info.suffix().compare(QLatin1String(play::kFileSuffix), Qt::CaseInsensitive) == 0;
    if (!there) {
        if (row >= 0) {
            const QString name = rows_.at(row).name;
            dropRows({ row });
            touchCopiesOf({ name });
        }
        return;
    }
    const FileFacts file { absolute, info.lastModified(), info.size() };
    if (row >= 0) {
        if (updateRow(rows_[row], file)) {
            emit dataChanged(index(row), index(row));
            readRows({ row });
            touchCopiesOf({ rows_.at(row).name });
        }
        return;
    }
    const int added = int(rows_.size());
    beginInsertRows({}, added, added);
    rows_.append(makeRow(file));
    rowByPath_.insert(absolute, added);
    endInsertRows();
    readRows({ added });
    touchCopiesOf({ rows_.at(added).name });
}

void LibraryModel::touchCopiesOf(const QSet<QString> &names)
{
    if (names.isEmpty())
        return;
    for (int row = 0; row < rows_.size(); ++row) {
        Row &copy = rows_[row];
        if (copy.conflictOf.isEmpty() || !names.contains(copy.conflictOf))
            continue;
        const QDateTime group = groupModifiedOf(copy);
        if (group != copy.groupModified) {
            copy.groupModified = group;
            emit dataChanged(index(row), index(row), { GroupModifiedRole });
        }
    }
}

int LibraryModel::rowOf(const QString &path) const
{
    return rowByPath_.value(path, -1);
}

QModelIndex LibraryModel::indexOf(const QString &path) const
{
    const int row = rowOf(QFileInfo(path).absoluteFilePath());
    return row < 0 ? QModelIndex() : index(row);
}

void LibraryModel::startJob(const std::function<void()> &job, int priority) const
{
    ++jobsStarted_;
    pool_.start(job, priority);
}

void LibraryModel::readRows(const QList<int> &rows)
{
    for (qsizetype start = 0; start < rows.size(); start += kReadBatch) {
        QList<Result> batch;
        for (qsizetype i = start; i < std::min(rows.size(), start + kReadBatch); ++i) {
            const Row &row = rows_.at(rows.at(i));
            batch.append(Result { row.path, row.modified, row.size });
        }
        const int generation = generation_;
        startJob(
            [this, generation, batch]() mutable {
                for (Result &result : batch) {
                    result.entry = play::libraryEntry(play::readPlayFile(result.path));
                    result.read = true;
                }
                QMetaObject::invokeMethod(
                    this, [this, generation, batch] { takeResults(generation, batch, false); }, Qt::QueuedConnection);
            },
            kReadPriority);
    }
}

void LibraryModel::requestThumbnail(int rowNumber) const
{
    Row &row = rows_[rowNumber];
    if (row.drawing || (row.read && !row.entry.ok()))
        return;
    row.drawing = true;
    wanted_.append(row.path);
    if (wanted_.size() > kMostWanted) {
        const int dropped = rowOf(wanted_.takeFirst());
        if (dropped >= 0)
            rows_[dropped].drawing = false;
    }
    drawWanted();
}

void LibraryModel::drawWanted() const
{
    // The latest asked for first: the rows on the screen now, not those scrolled past.
    while (drawingJobs_ < pool_.maxThreadCount() && !wanted_.isEmpty()) {
        const int number = rowOf(wanted_.takeLast());
        if (number < 0)
            continue;
        const Row &row = rows_.at(number);
        Result job { row.path, row.modified, row.size };
        const QSize pixels = (QSizeF(thumbnailSize_) * devicePixelRatio_).toSize();
        const play::ThumbnailStep which = thumbnailStep_;
        const QString cached = cacheFolder_.isEmpty()
            ? QString()
            : QDir(cacheFolder_).filePath(play::thumbnailCacheName(job.path, job.modified, job.size, which, pixels));
        job.drawing = drawing_;
        const int generation = generation_;
        auto *self = const_cast<LibraryModel *>(this);
        ++drawingJobs_;
        startJob(
            [self, generation, job, pixels, which, cached]() mutable {
                if (!cached.isEmpty())
                    job.thumbnail.load(cached, "PNG");
                if (job.thumbnail.isNull()) {
                    const play::ReadResult read = play::readPlayFile(job.path);
                    job.entry = play::libraryEntry(read);
                    job.read = true;
                    if (read.ok()) {
                        job.thumbnail = play::drawThumbnail(read.play, which, pixels);
                        // Kept for the next run; a thumbnail that cannot be kept is drawn again then.
                        if (!cached.isEmpty() && QDir().mkpath(QFileInfo(cached).path())) {
                            play::writeFileWhole(cached, [&job](QIODevice &file) {
                                if (job.thumbnail.save(&file, "PNG"))
                                    return QString();
                                return file.errorString().isEmpty() ? QStringLiteral("not written")
                                                                    : file.errorString();
                            });
                        }
                    }
                }
                QMetaObject::invokeMethod(
                    self, [self, generation, job] { self->takeResults(generation, { job }, true); },
                    Qt::QueuedConnection);
            },
            kThumbnailPriority);
    }
}

void LibraryModel::takeResults(int generation, const QList<Result> &results, bool drawn)
{
    if (generation != generation_)
        return;
    if (drawn)
        --drawingJobs_;
    int first = int(rows_.size());
    int last = -1;
    for (const Result &result : results) {
        const int number = rowOf(result.path);
        if (number < 0)
            continue;
        Row &row = rows_[number];
        // A file changed since the job started is read again by the listing that saw it.
        if (row.modified != result.modified || row.size != result.size)
            continue;
        if (result.read) {
            row.entry = result.entry;
            row.read = true;
        }
        // A thumbnail drawn at a size or of a step since given up is dropped.
        if (drawn && result.drawing == drawing_) {
            row.drawing = false;
            if (!result.thumbnail.isNull()) {
                auto *image = new QImage(result.thumbnail);
                image->setDevicePixelRatio(devicePixelRatio_);
                thumbnails_.insert(row.path, image, std::max<qsizetype>(1, image->sizeInBytes() / 1024));
            }
        }
        first = std::min(first, number);
        last = std::max(last, number);
    }
    if (last >= 0) {
        QList<int> roles = kReadRoles;
        if (drawn)
            roles.append(ThumbnailRole);
        emit dataChanged(index(first), index(last), roles);
    }
    if (drawn)
        drawWanted();
}

void LibraryModel::waitForIdle()
{
    // A result may start more work (rows to read, the next thumbnail): rounds until one
    // starts nothing.
    quint64 started = 0;
    do {
        started = jobsStarted_;
        pool_.waitForDone();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        while (!waiting_.isEmpty())
            insertWaiting();
        if (listingArrived_)
            insertWaiting();
    } while (started != jobsStarted_ || listingRunning_);
}

void LibraryModel::setThumbnailSize(QSize size, qreal devicePixelRatio)
{
    if (size == thumbnailSize_ && devicePixelRatio == devicePixelRatio_)
        return;
    thumbnailSize_ = size;
    devicePixelRatio_ = devicePixelRatio;
    thumbnails_.clear();
    wanted_.clear();
    ++drawing_;
    for (Row &row : rows_)
        row.drawing = false;
    if (!rows_.isEmpty())
        emit dataChanged(index(0), index(int(rows_.size()) - 1), { ThumbnailRole });
}

void LibraryModel::setThumbnailStep(play::ThumbnailStep step)
{
    if (step == thumbnailStep_)
        return;
    thumbnailStep_ = step;
    // The same size again at a new generation: every thumbnail is drawn anew.
    const QSize size = thumbnailSize_;
    thumbnailSize_ = QSize();
    setThumbnailSize(size, devicePixelRatio_);
}

int LibraryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant LibraryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Row &row = rows_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return row.name;
    case Qt::ToolTipRole:
        if (!row.entry.ok())
            return tr("This play cannot be read: %1.").arg(row.entry.error);
        if (!row.conflictOf.isEmpty()) {
            return tr("A conflicted copy of %1: a sync tool kept both when the play was changed in two places. "
                      "Open both and keep the one you want.")
                .arg(row.conflictOf);
        }
        return QDir::toNativeSeparators(row.path);
    case Qt::AccessibleTextRole:
        if (!row.entry.ok())
            return tr("%1 (cannot be read)").arg(row.name);
        if (!row.conflictOf.isEmpty())
            return tr("%1 (a conflicted copy of %2)").arg(row.name, row.conflictOf);
        return row.name;
    case PathRole:
        return row.path;
    case TagsRole:
        return row.entry.tags;
    case ModifiedRole:
        return row.modified;
    case ErrorRole:
        return row.entry.error;
    case NotesRole:
        return row.entry.notes;
    case ReadRole:
        return row.read;
    case ConflictOfRole:
        return row.conflictOf;
    case GroupModifiedRole:
        return row.conflictOf.isEmpty() ? row.modified : row.groupModified;
    case ThumbnailRole:
        if (const QImage *image = thumbnails_.object(row.path))
            return *image;
        requestThumbnail(index.row());
        return QImage();
    default:
        return {};
    }
}

Qt::ItemFlags LibraryModel::flags(const QModelIndex &index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

bool LibraryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    const QString error = rename(index, value.toString());
    if (!error.isEmpty())
        emit failed(error);
    return error.isEmpty();
}

QString LibraryModel::rename(const QModelIndex &index, const QString &name)
{
    Row &row = rows_[index.row()];
    if (name == row.name)
        return {};
    if (const QString fault = play::checkPlayName(name); !fault.isEmpty())
        return tr("Cannot rename %1 to \u201c%2\u201d: %3.").arg(row.name, name, fault);
    const QString target = play::playPath(folder_, name);
    // A change of case alone names the same file where names ignore case.
    const bool sameFile = target.compare(row.path, Qt::CaseInsensitive) == 0;
    if (!sameFile && QFileInfo::exists(target))
        return tr("Cannot rename %1 to \u201c%2\u201d: the folder already has a play of that name.")
            .arg(row.name, name);
    if (const QString error = play::renameWithoutReplacing(row.path, target); !error.isEmpty())
        return tr("Cannot rename %1 to \u201c%2\u201d: %3.").arg(row.name, name, failure(error));
    // The row follows its file, thumbnail and all, rather than going and coming back.
    const QString from = row.path;
    const QString oldName = row.name;
    rowByPath_.remove(from);
    wanted_.removeOne(from);
    if (QImage *image = thumbnails_.take(from))
        thumbnails_.insert(target, image, std::max<qsizetype>(1, image->sizeInBytes() / 1024));
    row.path = target;
    row.name = name;
    row.conflictOf = play::conflictedCopyOf(name);
    row.groupModified = groupModifiedOf(row);
    row.drawing = false;
    rowByPath_.insert(target, index.row());
    emit dataChanged(index, index);
    emit renamed(from, target);
    touchCopiesOf({ oldName, name });
    return {};
}

QString LibraryModel::duplicate(const QModelIndex &index, QString *copyPath)
{
    const Row &row = rows_.at(index.row());
    const QString target = play::playPath(folder_, play::freshPlayName(folder_, tr("%1 copy").arg(row.name)));
    // Through the checked write: QFile::copy does not check its last bytes reached the disk.
    QFile file;
    QString error;
    if (play::openOrdinaryFile(file, row.path, error))
        error = play::writeFileWhole(target, file.read(play::kMaxFileSize + 1));
    if (!error.isEmpty())
        return tr("Cannot duplicate %1: %2.").arg(row.name, failure(error));
    if (copyPath)
        *copyPath = target;
    refreshFile(target);
    return {};
}

QString LibraryModel::setTags(const QModelIndex &index, const QStringList &tags)
{
    const int number = index.row();
    const QString path = rows_.at(number).path;
    const QString name = rows_.at(number).name;
    play::ReadResult read = play::readPlayFile(path);
    if (!read.ok())
        return tr("Cannot change the tags of %1: %2.").arg(name, read.error);
    read.play.tags = tags;
    if (const QString error = play::writePlayFile(read.play, path); !error.isEmpty())
        return tr("Cannot change the tags of %1: %2.").arg(name, failure(error));
    // Shown at once; the file is read again all the same.
    rows_[number].entry.tags = tags;
    emit dataChanged(index, index, kReadRoles);
    refreshFile(path);
    return {};
}

QString LibraryModel::createPlay(const play::Play &play, const QString &name, QString *path)
{
    if (!QDir().mkpath(folder_))
        return tr("Cannot make the folder %1.").arg(QDir::toNativeSeparators(folder_));
    const QString target = play::playPath(folder_, play::freshPlayName(folder_, name));
    if (const QString error = play::writePlayFile(play, target); !error.isEmpty())
        return tr("Cannot save a new play in %1: %2.").arg(QDir::toNativeSeparators(folder_), failure(error));
    if (path)
        *path = target;
    // A folder made just now was not there when it was last listed.
    if (!problem_.isEmpty())
        rescan();
    refreshFile(target);
    return {};
}

LibraryFilter::LibraryFilter(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    // The search looks into what the files say: a row read since is looked at again.
    setFilterRole(LibraryModel::NotesRole);
    setDynamicSortFilter(true);
    sortByChange(false);
}

int LibraryFilter::naturalOrder(const QString &left, const QString &right) const
{
    // "Horns 2" before "Horns 10", as a person sorts them: runs of digits compare by their
    // value, the text between them by the locale (not every locale's collator does numbers).
    const auto run = [](const QString &text, qsizetype from) {
        const bool digits = text.at(from).isDigit();
        qsizetype end = from;
        while (end < text.size() && text.at(end).isDigit() == digits)
            ++end;
        return QStringView(text).mid(from, end - from);
    };
    const auto number = [](QStringView digits) {
        while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
            digits = digits.mid(1);
        return digits;
    };
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < left.size() && j < right.size()) {
        const QStringView a = run(left, i);
        const QStringView b = run(right, j);
        int order = 0;
        if (a.front().isDigit() && b.front().isDigit()) {
            const QStringView na = number(a);
            const QStringView nb = number(b);
            order = na.size() != nb.size() ? (na.size() < nb.size() ? -1 : 1) : na.compare(nb);
        } else {
            order = collator_.compare(a, b);
        }
        if (order != 0)
            return order;
        i += a.size();
        j += b.size();
    }
    const qsizetype leftRest = left.size() - i;
    const qsizetype rightRest = right.size() - j;
    return leftRest == rightRest ? 0 : (leftRest < rightRest ? -1 : 1);
}

void LibraryFilter::setSearch(const QString &text)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words == words_)
        return;
    words_ = words;
    invalidateFilter();
}

void LibraryFilter::sortByChange(bool latestFirst)
{
    // Always ascending: lessThan puts the latest first itself, so that a conflicted copy still
    // comes after its play.
    byChange_ = latestFirst;
    setSortRole(latestFirst ? LibraryModel::GroupModifiedRole : int(Qt::DisplayRole));
    invalidate();
    sort(0, Qt::AscendingOrder);
}

bool LibraryFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (words_.isEmpty())
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const QString text = index.data(Qt::DisplayRole).toString() + QLatin1Char('\n')
        + index.data(LibraryModel::TagsRole).toStringList().join(QLatin1Char('\n')) + QLatin1Char('\n')
        + index.data(LibraryModel::NotesRole).toString();
    return std::all_of(
        words_.begin(), words_.end(), [&](const QString &word) { return text.contains(word, Qt::CaseInsensitive); });
}

bool LibraryFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (byChange_) {
        const QDateTime leftChange = left.data(LibraryModel::GroupModifiedRole).toDateTime();
        const QDateTime rightChange = right.data(LibraryModel::GroupModifiedRole).toDateTime();
        if (leftChange != rightChange)
            return leftChange > rightChange;
    }
    // A conflicted copy sorts with its play, right after it.
    const QString leftName = left.data().toString();
    const QString rightName = right.data().toString();
    const QString leftPlay = left.data(LibraryModel::ConflictOfRole).toString();
    const QString rightPlay = right.data(LibraryModel::ConflictOfRole).toString();
    if (const int order
        = naturalOrder(leftPlay.isEmpty() ? leftName : leftPlay, rightPlay.isEmpty() ? rightName : rightPlay);
        order != 0)
        return order < 0;
    if (leftPlay.isEmpty() != rightPlay.isEmpty())
        return leftPlay.isEmpty();
    return naturalOrder(leftName, rightName) < 0;
}
