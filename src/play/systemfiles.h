#pragma once

#include <QString>

#include <cstdio>

class QFile;

// The play library's few words with the system itself, each where Qt says too little: a file
// opened for reading without waiting on a pipe, whether two names are one file, whether a
// failed write found the disk full, and a line written to a terminal readably.
namespace play {

// Opens an ordinary file for reading. A name that is a pipe, a device or a folder by the time
// it is opened is refused, never waited on; the error says what it is, for a person.
bool openOrdinaryFile(QFile &file, const QString &path, QString &error);

// Whether two names lead to one existing file: through "..", links, a second hard link or,
// on Windows, another case.
bool sameFile(const QString &a, const QString &b);

// Moves a file to a new name on the same disk, as one step of the system; false, with nothing
// changed, when the new name is on another disk (Qt's rename would copy then, unchecked).
bool renameOnDisk(const QString &from, const QString &to);

// Gives a file a new name on its disk as one step of the system, never replacing another file
// and never copying: an empty string, or why the system refused, for a person ("a file of
// that name is there already", else the system's own words without a final full stop). A
// change of case alone is made where names ignore case too.
QString renameWithoutReplacing(const QString &from, const QString &to);

// Whether the last failed write of this thread failed for want of space (or of quota).
// Asked right after the failure, before anything else touches the system's error.
bool lastWriteFoundDiskFull();

// Writes a line (and a line break) to stdout or stderr: on a Windows console in UTF-16, so
// that names in any script read right whatever the console's code page, elsewhere in UTF-8.
void printLine(std::FILE *stream, const QString &line);

} // namespace play
