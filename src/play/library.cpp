/*
 * Builds the entry the library lists for a play file, draws thumbnails and names them in a cache,
 * checks play names, recognises sync tools' conflicted copies, and moves play files to the trash
 * and back. Each function stands alone. A caller turns a ReadResult into a LibraryEntry, draws a
 * thumbnail and stores it under thumbnailCacheName, and later prunes files the cache no longer
 * needs. The TrashedPlay that trashPlayFile returns is all that restorePlayFile needs: either the
 * trash path or the kept bytes.
 */
#include "play/library.h"

#include "play/filewrite.h"
#include "play/playfile.h"
#include "play/playpainter.h"
#include "play/systemfiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

namespace play {

namespace {

QString tr(const char *text)
{
    // The context "play" is the one motion.cpp's tr uses too, so both files' messages share one
    // translation context.
    return QCoreApplication::translate("play", text);
}

// Bumped when thumbnails are drawn differently, so the cache holds no picture of the old look.
constexpr int kThumbnailLook = 2; // 2: courts to scale

} // namespace

LibraryEntry libraryEntry(const ReadResult &read)
{
    LibraryEntry entry;
    // An unreadable file gives an entry holding only the error; court, rules and steps keep their
    // defaults (Half, Fiba, 0).
    if (!read.ok()) {
        entry.error = read.error;
        return entry;
    }
    entry.court = read.play.court;
    entry.rules = read.play.rules;
    entry.steps = int(read.play.steps.size());
    entry.tags = read.play.tags;
    QStringList notes;
    for (const Step &step : read.play.steps) {
        if (!step.note.isEmpty())
            notes.append(step.note);
    }
    // Empty notes are skipped, so steps noted "a", "", "b" give "a\nb" with no blank line.
    entry.notes = notes.join(QLatin1Char('\n'));
    return entry;
}

QImage drawThumbnail(const Play &play, ThumbnailStep which, QSize pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // With no steps the image stays fully transparent, and drawStep is never asked for step -1.
    if (play.steps.isEmpty())
        return image;
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // The transform is set before drawing so that drawStep's court coordinates land inside the
    // image; Last picks index size - 1.
    painter.setTransform(fitCourt(play, QRectF(image.rect())));
    drawStep(painter, play, which == ThumbnailStep::First ? 0 : int(play.steps.size()) - 1);
    return image;
}

QString thumbnailCacheName(
    const QString &path, const QDateTime &modified, qint64 size, ThumbnailStep which, QSize pixels)
{
    // The fields are kept apart by separators, so two different requests cannot join into one key.
    // Any of them changing (a new mtime, size, step, dimensions or kThumbnailLook) gives another
    // hash.
    const QString key = QStringLiteral("%1\n%2\n%3\n%4\n%5x%6\n%7")
                            .arg(path)
                            .arg(modified.toMSecsSinceEpoch())
                            .arg(size)
                            .arg(which == ThumbnailStep::First ? 0 : 1)
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(kThumbnailLook);
    // A SHA-1 in hex is always 40 characters, so every name is 44 characters long whatever the
    // path holds.
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex())
        + QStringLiteral(".png");
}

void pruneThumbnailCache(const QString &folder, const QDateTime &before)
{
    // Only .png files directly in the folder are looked at; one written exactly at before stays.
    const QFileInfoList files = QDir(folder).entryInfoList({ QStringLiteral("*.png") }, QDir::Files);
    for (const QFileInfo &file : files) {
        if (file.lastModified() < before)
            QFile::remove(file.absoluteFilePath());
    }
}

QString checkPlayName(const QString &name)
{
    // Blank is checked first, so "   " is reported as having no name rather than as having spaces.
    if (name.trimmed().isEmpty())
        return tr("a play needs a name");
    if (name != name.trimmed())
        return tr("a name cannot begin or end with a space");
    // QString::size counts UTF-16 units, so a character outside the Basic Multilingual Plane
    // counts as two.
    if (name.size() > 120)
        return tr("a name holds at most 120 characters");
    // The characters Windows refuses in a file name, and the separators of both systems.
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : name) {
        if (forbidden.contains(c))
            return tr("a name cannot hold the character %1").arg(c);
        // Tabs and line breaks are Other_Control and are refused here.
        if (c.category() == QChar::Other_Control)
            return tr("a name cannot hold a control character");
    }
    // Rejects names such as ".Horns" and "Horns.".
    if (name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char('.')))
        return tr("a name cannot begin or end with a full stop");
    // Names Windows keeps for its devices, with any extension.
    static const QStringList reserved
        = { QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL"),
              QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4"),
              QStringLiteral("COM5"), QStringLiteral("COM6"), QStringLiteral("COM7"), QStringLiteral("COM8"),
              QStringLiteral("COM9"), QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"),
              QStringLiteral("LPT4"), QStringLiteral("LPT5"), QStringLiteral("LPT6"), QStringLiteral("LPT7"),
              QStringLiteral("LPT8"), QStringLiteral("LPT9"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$"),
              QStringLiteral("COM\u00b9"), QStringLiteral("COM\u00b2"), QStringLiteral("COM\u00b3"),
              QStringLiteral("LPT\u00b9"), QStringLiteral("LPT\u00b2"), QStringLiteral("LPT\u00b3") };
    // Windows reads "CON .hwplay" as CON too.
    if (reserved.contains(name.section(QLatin1Char('.'), 0, 0).trimmed(), Qt::CaseInsensitive))
        return tr("%1 is a name Windows keeps for a device").arg(name);
    // An empty string means the name is accepted.
    return {};
}

QString conflictedCopyOf(const QString &name)
{
    // The patterns are tried in order and the first match wins. The lazy capture with anchors
    // takes the whole front, so "Horns (Case Conflict 1)" gives "Horns".
    static const QRegularExpression namings[] = {
        QRegularExpression(
            QStringLiteral("^(.+?) \\([^()]*conflicted copy[^()]*\\)$"), QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(
            QStringLiteral("^(.+?) \\(case conflict(?: \\d+)?\\)$"), QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral("^(.+?)[._-](?:sync-)?conflict-\\d{8}(?:-[0-9a-z-]*)?$"),
            QRegularExpression::CaseInsensitiveOption),
    };
    for (const QRegularExpression &naming : namings) {
        const QRegularExpressionMatch match = naming.match(name);
        if (match.hasMatch())
            return match.captured(1);
    }
    return {};
}

QString playPath(const QString &folder, const QString &name)
{
    return QDir(folder).filePath(name + QLatin1Char('.') + QLatin1String(kFileSuffix));
}

QString freshPlayName(const QString &folder, const QString &name)
{
    QString candidate = name;
    // Each try is built from the original name, so the names run "Horns 2", "Horns 3", never
    // "Horns 2 3".
    for (int n = 2; QFileInfo::exists(playPath(folder, candidate)); ++n)
        candidate = QStringLiteral("%1 %2").arg(name).arg(n);
    return candidate;
}

TrashedPlay trashPlayFile(const QString &path, bool keepBytes)
{
    TrashedPlay trashed;
    QFile file(path);
    // When moveToTrash succeeds, the QFile's fileName is changed to the file's path in the trash,
    // which is what gets stored.
    if (file.moveToTrash()) {
        trashed.trashPath = file.fileName();
        return trashed;
    }
    if (!keepBytes) {
        trashed.error = tr("there is no trash for this folder");
        return trashed;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        trashed.error = file.errorString();
        return trashed;
    }
    // Reading one byte past kMaxFileSize shows an oversized file by its size. Because of the
    // short-circuit, remove is called only for a file that fits.
    trashed.bytes = file.read(kMaxFileSize + 1);
    file.close();
    if (trashed.bytes.size() > kMaxFileSize || !file.remove())
        trashed.error = file.errorString();
    return trashed;
}

QString restorePlayFile(const TrashedPlay &trashed, const QString &path)
{
    // A restore never overwrites; the caller must free the path first.
    if (QFileInfo::exists(path))
        return tr("another file has taken its name");
    if (!trashed.trashPath.isEmpty()) {
        // A rename where the trash is on the play's disk; elsewhere a checked copy, and the
        // trash keeps its file until the copy is whole (QFile::rename's own copy is not
        // checked to the last byte).
        if (!renameOnDisk(trashed.trashPath, path)) {
            QFile file;
            QString error;
            if (!openOrdinaryFile(file, trashed.trashPath, error))
                return error;
            const QByteArray bytes = file.read(kMaxFileSize + 1);
            if (file.error() != QFileDevice::NoError)
                return file.errorString();
            file.close();
            if (const QString written = writeFileWhole(path, bytes); !written.isEmpty())
                return written;
            // The trash's copy is removed only after writeFileWhole has reported the new file
            // whole.
            QFile::remove(trashed.trashPath);
        }
        // A desktop trash keeps a note of each file beside its files folder; the note of a
        // file taken back would list it in the trash still.
        const QFileInfo taken(trashed.trashPath);
        // For ".../Trash/files/Horns.hwplay", the file removed is
        // ".../Trash/info/Horns.hwplay.trashinfo"; a trash folder named otherwise is left alone.
        if (taken.dir().dirName() == QLatin1String("files")) {
            QFile::remove(QDir(taken.dir().absolutePath() + QStringLiteral("/../info"))
                              .filePath(taken.fileName() + QStringLiteral(".trashinfo")));
        }
        return {};
    }
    // With no trash path, the kept bytes are written back whole.
    return writeFileWhole(path, trashed.bytes);
}

} // namespace play
