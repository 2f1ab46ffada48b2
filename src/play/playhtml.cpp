#include "play/playhtml.h"

#include "play/filewrite.h"
#include "play/playpainter.h"
#include "play/svgpaintdevice.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <cmath>
#include <functional>

namespace play {

namespace {

QByteArray resource(const QString &name)
{
    QFile file(QStringLiteral(":/play/html/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A page's pixel, in centimetres of the court: a FIBA half court is 950 x 900 pixels.
constexpr double kCentimetresPerPixel = 2;

// The pieces of art a page draws with, each written once as an SVG group that the page shows
// with <use>: the courts, the steps' marks, the jerseys and the ball. The same drawing in two
// plays (a court, a jersey of the same number and name) is one group.
class Art {
public:
    // The group of a drawing in the page's pixels, drawn through a transform from the
    // painter's centimetres to them.
    int add(const QTransform &toPage, const std::function<void(QPainter &)> &draw)
    {
        SvgPaintDevice device(QSize(1, 1));
        // Its ids take the group's number once the group is known.
        device.setIdPrefix(QStringLiteral("@@"));
        QPainter painter(&device);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.setTransform(toPage);
        draw(painter);
        painter.end();
        const QByteArray fragment = device.fragment();
        const auto found = index_.constFind(fragment);
        if (found != index_.cend())
            return *found;
        const int number = int(groups_.size());
        index_.insert(fragment, number);
        QByteArray group = fragment;
        group.replace("@@", "a" + QByteArray::number(number) + '_');
        groups_.append("<g id=\"a" + QByteArray::number(number) + "\">\n" + group + "</g>\n");
        return number;
    }

    QByteArray markup() const { return groups_.join(); }

private:
    QHash<QByteArray, int> index_;
    QList<QByteArray> groups_;
};

double rounded(double pagePixels)
{
    return std::round(pagePixels * 10) / 10;
}

// Where each piece is drawn, the ball beside its holder or where it lies, in the page's
// pixels: x and y of the eleven pieces in their order.
QJsonArray drawnAt(const Play &play, const QTransform &toPage, const Placement &placement)
{
    QJsonArray at;
    for (int piece = 0; piece < kPieceCount; ++piece) {
        const QPointF p = toPage.map(piece == kBall ? ballPosition(play, placement.positions, placement.ballHolder)
                                                    : placement.positions[piece]);
        at.append(rounded(p.x()));
        at.append(rounded(p.y()));
    }
    return at;
}

// A step's playback: where it starts, which pieces move, and where those stand at each sample.
QJsonObject stepMotion(const PlayMotion &motion, const Play &play, const QTransform &toPage, int step)
{
    const double duration = timeline(play, step).duration;
    const int samples = int(std::ceil(duration * kHtmlSampleRate - 1e-9)) + 1;
    QList<QJsonArray> all;
    for (int i = 0; i < samples; ++i)
        all.append(drawnAt(play, toPage, motion.placementAt(step, std::min(duration, double(i) / kHtmlSampleRate))));
    QJsonArray moving;
    for (int piece = 0; piece < kPieceCount; ++piece) {
        for (const QJsonArray &at : all) {
            if (at[2 * piece] != all.front()[2 * piece] || at[2 * piece + 1] != all.front()[2 * piece + 1]) {
                moving.append(piece);
                break;
            }
        }
    }
    QJsonArray frames;
    for (const QJsonArray &at : all) {
        QJsonArray frame;
        for (const QJsonValue &piece : moving) {
            frame.append(at[2 * piece.toInt()]);
            frame.append(at[2 * piece.toInt() + 1]);
        }
        frames.append(frame);
    }
    return QJsonObject { { QStringLiteral("duration"), duration }, { QStringLiteral("start"), all.front() },
        { QStringLiteral("moving"), moving }, { QStringLiteral("frames"), frames } };
}

QJsonObject playData(const TitledPlay &titled, Art &art)
{
    const Play &play = titled.play;
    // The court as it is shown, turned where it is turned; the pieces upright at its scale.
    const QSizeF size = shownCourtSize(play) / kCentimetresPerPixel;
    const QTransform toPage = fitCourt(play, QRectF(QPointF(0, 0), size));
    const QTransform pieceScale = QTransform::fromScale(1 / kCentimetresPerPixel, 1 / kCentimetresPerPixel);
    QJsonArray pieces;
    for (int piece = 0; piece < kPieceCount; ++piece)
        pieces.append(art.add(pieceScale, [&](QPainter &painter) { drawPiece(painter, play, piece, QPointF(0, 0)); }));
    const PlayMotion motion(play);
    QJsonArray steps;
    for (int step = 0; step < play.steps.size(); ++step) {
        QJsonObject entry = stepMotion(motion, play, toPage, step);
        entry.insert(QStringLiteral("note"), play.steps[step].note);
        // The marks' lines under the pieces, their heads and bars over them.
        entry.insert(QStringLiteral("marks"), art.add(toPage, [&](QPainter &painter) {
            for (int action = 0; action < play.steps[step].actions.size(); ++action)
                drawAction(painter, play, step, action, MarkPart::Line);
        }));
        entry.insert(
            QStringLiteral("ends"), art.add(toPage, [&](QPainter &painter) { drawMarkEnds(painter, play, step); }));
        steps.append(entry);
    }
    return QJsonObject { { QStringLiteral("name"), titled.name },
        { QStringLiteral("court"),
            art.add(toPage, [&](QPainter &painter) { drawCourt(painter, play, Medium::Picture); }) },
        { QStringLiteral("width"), rounded(size.width()) }, { QStringLiteral("height"), rounded(size.height()) },
        { QStringLiteral("pieces"), pieces }, { QStringLiteral("steps"), steps } };
}

QByteArray sourceHash(const QByteArray &source)
{
    return "'sha256-" + QCryptographicHash::hash(source, QCryptographicHash::Sha256).toBase64() + "'";
}

} // namespace

QByteArray playsHtml(const QList<TitledPlay> &plays)
{
    Art art;
    QJsonArray entries;
    for (const TitledPlay &play : plays)
        entries.append(playData(play, art));
    const QJsonObject book { { QStringLiteral("rate"), kHtmlSampleRate }, { QStringLiteral("plays"), entries } };
    // Inside a script element "</" could end it and "<!--" change how it is read: every "<"
    // (in JSON, only ever inside a string) is written escaped.
    QByteArray data = QJsonDocument(book).toJson(QJsonDocument::Compact);
    data.replace("<", "\\u003c");
    const QByteArray style = resource(QStringLiteral("page.css"));
    const QByteArray script = resource(QStringLiteral("page.js"));
    // Nothing may be fetched, sent or run but the page's own style and script, named by their
    // hashes; images only from inside the page.
    const QByteArray policy = "default-src 'none'; script-src " + sourceHash(script) + "; style-src "
        + sourceHash(style) + "; img-src data:; base-uri 'none'; form-action 'none'";
    const QString title = plays.size() == 1 ? plays.front().name : QCoreApplication::translate("play", "Playbook");
    QByteArray page = resource(QStringLiteral("page.html"));
    // Filled in from the first placeholder to the last, each looked for after what was put in
    // before it: a name or a note that reads like a placeholder stays as it is.
    const std::pair<const char *, QByteArray> fields[]
        = { { "@CSP@", policy }, { "@TITLE@", title.toHtmlEscaped().toUtf8() }, { "@STYLE@", style },
              { "@ART@", art.markup() }, { "@DATA@", data }, { "@SCRIPT@", script } };
    qsizetype from = 0;
    for (const auto &[name, value] : fields) {
        const qsizetype at = page.indexOf(name, from);
        if (at < 0)
            continue;
        page.replace(at, qsizetype(qstrlen(name)), value);
        from = at + value.size();
    }
    return page;
}

QString writePlaysHtml(const QString &path, const QList<TitledPlay> &plays)
{
    if (const QString fault = writeTargetFault(path); !fault.isEmpty())
        return fault;
    return writeFileWhole(path, playsHtml(plays));
}

} // namespace play
