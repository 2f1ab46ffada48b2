#include "play/playcheck.h"

#include "play/motion.h"
#include "play/playfile.h"

#include <QDir>
#include <QTextStream>

#include <algorithm>

namespace play {

namespace {

bool needsQuotes(const QString &name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}

// C's escape of one character of a quoted name, or the character itself.
QString escaped(char32_t c)
{
    switch (c) {
    case '\n':
        return QStringLiteral("\\n");
    case '\t':
        return QStringLiteral("\\t");
    case '\r':
        return QStringLiteral("\\r");
    case '"':
        return QStringLiteral("\\\"");
    case '\\':
        return QStringLiteral("\\\\");
    default:
        break;
    }
    const QString text = QString::fromUcs4(&c, 1);
    if (c < 0x20 || c == 0x7f)
        return QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    if (text.front().category() == QChar::Other_Control || c == 0x2028 || c == 0x2029)
        return QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    return text;
}

} // namespace

QString printableFileName(const QString &path)
{
    const QString name = QDir::toNativeSeparators(path);
    if (!needsQuotes(name))
        return name;
    QString quoted = QStringLiteral("\"");
    for (const char32_t c : name.toUcs4())
        quoted += escaped(c);
    return quoted + QLatin1Char('"');
}

QString printableFileName(const QByteArray &localName)
{
    const QString decoded = QString::fromUtf8(localName);
    if (decoded.toUtf8() == localName)
        return printableFileName(decoded);
    // Not UTF-8: ASCII as it is, every other byte by its value.
    QString quoted = QStringLiteral("\"");
    for (const char byte : localName) {
        const auto value = uchar(byte);
        quoted += value < 0x80 ? escaped(value) : QStringLiteral("\\x%1").arg(uint(value), 2, 16, QLatin1Char('0'));
    }
    return quoted + QLatin1Char('"');
}

int checkPlayFiles(const QStringList &paths, QTextStream &out)
{
    int status = 0;
    for (const QString &path : paths) {
        const ReadResult result = readPlayFile(path);
        if (!result.ok()) {
            out << printableFileName(path) << ": " << result.error << Qt::endl;
            status = 1;
            continue;
        }
        // A play that reads may still have actions that cannot run as drawn, or a ball that
        // changes hands between steps with nothing drawn to show how.
        for (int step = 0; step < result.play.steps.size(); ++step) {
            QString fault = checkActions(result.play, step);
            if (fault.isEmpty())
                fault = checkContinuity(result.play, step);
            if (!fault.isEmpty()) {
                out << printableFileName(path) << ": " << fault << Qt::endl;
                status = 1;
                break;
            }
        }
    }
    return status;
}

} // namespace play
