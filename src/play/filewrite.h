#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// The one way the play designer writes a file: whole or not at all. The bytes go to a
// temporary file beside the target, are flushed and checked, and only then take the
// target's place; on any failure the old file stays as it was and the reason is returned,
// for a person ("the disk is full"), without a final full stop. Success returns an empty
// string. A target that is a folder, a device or a pipe is refused and left alone.
namespace play {

QString writeFileWhole(const QString &path, const QByteArray &bytes);

// The bytes come from write, which returns an empty string or why it could not make them.
QString writeFileWhole(const QString &path, const std::function<QString(QIODevice &)> &write);

// Why a file cannot be written at path before anything is tried (no name, a folder, a
// device, a pipe), or an empty string.
QString writeTargetFault(const QString &path);

// Why a write at path failed, for a person, given the system's words for it, how many bytes
// it tried to write and whether the system's error said the disk was full
// (lastWriteFoundDiskFull, asked right after the failure): a missing folder, a full or
// read-only disk, a folder or file one may not write, else the system's words made readable.
QString writeFailure(const QString &path, const QString &systemReason, qint64 attempted, bool diskFull);

// A reason as the system gave it, made fit for a sentence: without a final full stop (the
// sentence has its own), and without Qt's words about its own workings or an "Unknown error".
QString readableReason(QString reason);

// For tests, a failure in the system's place: each write to a path for which fault returns a
// reason fails with that reason, before anything is written. An empty function ends it.
void setWriteFaultForTests(std::function<QString(const QString &path)> fault);

} // namespace play
