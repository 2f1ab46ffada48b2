#pragma once

#include <QByteArray>
#include <QStringList>

class QTextStream;

// The headless check of play files (`hoopwright-playbook --check FILE...`).
namespace play {

// Reads each file as the editor would open it, checks that its steps' actions can run as
// drawn (checkActions) and that each step goes on from the one before (checkContinuity),
// and writes one line for each file that is wrong, "FILE: what is
// wrong", naming the file as given (printableFileName). Nothing is written for a good file.
// Returns 0 when every file is good (also when there are none; the caller decides whether
// that is a mistake of use), 1 otherwise.
int checkPlayFiles(const QStringList &paths, QTextStream &out);

// A file's name as a line of output shows it, with the system's separators: as given, or in
// double quotes with C's escapes (\n, \t, \", \\, \xNN) when it holds a line break or another
// control character, so that one file stays one line whatever its name.
QString printableFileName(const QString &path);
// The same for a name as the system gave it, in bytes that need not be UTF-8: each byte
// that is not part of one is shown as \xNN.
QString printableFileName(const QByteArray &localName);

} // namespace play
