#include "play/playpainter.h"

#include "play/courtgeometry.h"
#include "play/curve.h"
#include "play/inklayer.h"
#include "play/motion.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPolygonF>
#include <QRadialGradient>
#include <QResource>
#include <QThread>
#include <QTransform>

#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace play {

namespace {

// Vector artwork recorded at build time, loaded once per thread that draws (a picture's
// playback is not shared across threads).
const QPicture &artwork(const char *name)
{
    thread_local std::map<QByteArray, QPicture> pictures;
    auto found = pictures.find(name);
    if (found == pictures.end()) {
        found = pictures.emplace(name, QPicture()).first;
        found->second.load(QStringLiteral(":/play/%1.pic").arg(QLatin1String(name)));
    }
    return found->second;
}

// Plays a picture recorded at a size into a rectangle.
void drawArtwork(QPainter &painter, const char *name, const QRectF &rect, QSizeF recorded)
{
    const QPicture &picture = artwork(name);
    // Playback scales a picture by the device's resolution over the screen's (a printer's
    // 600 dots an inch, a PDF's 1200); the court's units are mapped on to the device already.
    double sx = 1;
    double sy = 1;
    if (const QPaintDevice *device = painter.device(); device && device->logicalDpiX() > 0) {
        sx = double(picture.logicalDpiX()) / device->logicalDpiX();
        sy = double(picture.logicalDpiY()) / device->logicalDpiY();
    }
    painter.save();
    painter.translate(rect.topLeft());
    painter.scale(sx * rect.width() / recorded.width(), sy * rect.height() / recorded.height());
    painter.drawPicture(0, 0, picture);
    painter.restore();
}

// The size the jerseys' artwork is recorded at (src/CMakeLists.txt).
constexpr QSizeF kJerseyArtwork(735, 960);

// A name's plate under its jersey: the letters' size, and the gap above and around them.
constexpr int kNameSize = 29;
constexpr double kNameGap = 2.5;

QRectF jerseyRect(QPointF centre)
{
    return QRectF(centre.x() - kJerseyWidth / 2, centre.y() - kJerseyHeight / 2, kJerseyWidth, kJerseyHeight);
}

QFont nameFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(kNameSize);
    return font;
}

// The plate with a player's name under the jersey, upright about the jersey's centre; empty
// where none is shown (no name, or the jersey shows it).
QRectF namePlate(const Play &play, int player, QPointF centre)
{
    const QString &name = play.roster[player].name;
    if (!showsNamePlate(play, player))
        return {};
    const QFontMetricsF metrics(nameFont());
    const double width = metrics.horizontalAdvance(name) + 6 * kNameGap;
    return QRectF(
        centre.x() - width / 2, centre.y() + kJerseyHeight / 2 + kNameGap, width, metrics.height() + kNameGap);
}

// Draws about a point of the court upright on the device, at the court's scale, however the
// court is turned there (the half court is shown turned a quarter): jerseys, the ball and
// texts read the right way up. Within its life the point is the origin.
class Upright {
public:
    Upright(QPainter &painter, QPointF centre)
        : painter_(painter)
    {
        painter_.save();
        const QTransform world = painter_.worldTransform();
        const QPointF at = world.map(centre);
        const double scale = std::sqrt(std::abs(world.determinant()));
        painter_.setWorldTransform(QTransform(scale, 0, 0, scale, at.x(), at.y()));
    }
    ~Upright() { painter_.restore(); }
    Upright(const Upright &) = delete;
    Upright &operator=(const Upright &) = delete;

private:
    QPainter &painter_;
};

// The maker's mark on the screen's courts, painted on the floor beside the court as a hall's
// is: upright in the room out of bounds along the bottom as the court is shown, clear of the
// centre circle and the lines.
void drawMakerMark(QPainter &painter, const CourtGeometry &court)
{
    constexpr QSizeF kRecorded(635, 120);
    const double height = kRoomOutOfBounds * 0.4;
    const QSizeF size(height * kRecorded.width() / kRecorded.height(), height);
    const CourtRules &rules = courtRules(court.ruleSet);
    const QPointF centre = court.court == Court::Half
        ? QPointF(court.extent.right() - kRoomOutOfBounds / 2, -(rules.width / 2 - size.width() / 2 - metres(0.6)))
        : QPointF(rules.length / 4, court.extent.bottom() - kRoomOutOfBounds / 2);
    const Upright upright(painter, centre);
    drawArtwork(painter, "makers_mark", QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), kRecorded);
}

} // namespace

void registerFonts()
{
    // The faces are stored uncompressed among the resources and handed to the font database
    // where they lie: reading them whole into memory first took a good part of the start.
    for (const char *name : { ":/play/DejaVuSans.ttf", ":/play/DejaVuSans-Bold.ttf" }) {
        const QResource face(QString::fromLatin1(name));
        if (face.compressionAlgorithm() == QResource::NoCompression) {
            QFontDatabase::addApplicationFontFromData(
                QByteArray::fromRawData(reinterpret_cast<const char *>(face.data()), face.size()));
        } else {
            QFontDatabase::addApplicationFont(face.fileName());
        }
    }
}

void drawCourt(QPainter &painter, const Play &play, Medium medium)
{
    const CourtGeometry &court = courtOf(play);
    drawCourtToScale(painter, court, medium == Medium::Paper ? Medium::Paper : Medium::Screen);
    if (medium == Medium::Screen)
        drawMakerMark(painter, court);
}

void drawPlayer(QPainter &painter, const Play &play, int player, QPointF at, Medium medium)
{
    const Upright upright(painter, at);
    const QPointF centre(0, 0);
    const QRectF rect = jerseyRect(centre);
    const bool ally = sideOf(player) == Side::Ally;
    const char *art = medium == Medium::Paper ? (ally ? "ally_jersey_flat" : "opponent_jersey_flat")
                                              : (ally ? "ally_jersey" : "opponent_jersey");
    drawArtwork(painter, art, rect, kJerseyArtwork);

    // Figures a few device pixels high cannot be read and cost the most to draw (a
    // thumbnail's): below that the disc is left plain.
    constexpr double kSmallestLegibleJersey = 16;
    if (rect.height() * std::sqrt(std::abs(painter.deviceTransform().determinant())) < kSmallestLegibleJersey)
        return;

    // The label sits in the jersey's disc as the board's jerseys have their numbers: the
    // disc's centre at 112/192 of the height, one figure 63/192 high, two 50/192. A longer
    // label, a name, stretches the disc into a band of the side's colour as wide as the name
    // (up to two jerseys, the name cut short beyond), so that it reads at the size of a
    // number and the side still shows.
    const Player &entry = play.roster[player];
    const QString label = jerseyText(play, player);
    const qsizetype length = characterCount(label);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(qRound(rect.height() * (length > 2 ? 44.0 : length > 1 ? 50.0 : 63.0) / 192));
    const double discCentreY = rect.top() + rect.height() * 112.0 / 192;
    QRectF disc(rect.left(), discCentreY - rect.height() * 43.0 / 192, rect.width(), rect.height() * 86.0 / 192);
    QString shown = label;
    painter.save();
    if (length > 2) {
        const QFontMetricsF metrics(font);
        const double ring = rect.height() * 4.0 / 192;
        const double height = disc.height() + 2 * ring;
        const double padding = height * 0.35;
        const double widest = 2 * kJerseyWidth;
        shown = metrics.elidedText(label, Qt::ElideRight, widest - 2 * padding);
        const double width = std::clamp(metrics.horizontalAdvance(shown) + 2 * padding, height, widest);
        const QRectF band(centre.x() - width / 2, discCentreY - height / 2, width, height);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(band, height / 2, height / 2);
        painter.setBrush(ally ? QColor(0xED, 0x1C, 0x24) : QColor(0x00, 0xA2, 0xE8));
        const QRectF inner = band.adjusted(ring, ring, -ring, -ring);
        painter.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
        disc = band;
    }
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(disc, Qt::AlignCenter, shown);

    if (showsNamePlate(play, player)) {
        painter.setFont(nameFont());
        const QRectF label = namePlate(play, player, centre);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 220));
        painter.drawRoundedRect(label, 3 * kNameGap, 3 * kNameGap);
        painter.setPen(Qt::black);
        painter.drawText(label, Qt::AlignCenter, entry.name);
    }
    painter.restore();
}

void drawBall(QPainter &painter, QPointF at)
{
    const Upright upright(painter, at);
    const QPointF centre(0, 0);
    const double r = kBallDiameter / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shade(centre - QPointF(r / 3, r / 3), r * 1.4);
    shade.setColorAt(0, QColor(0xf6, 0x9a, 0x4a));
    shade.setColorAt(1, QColor(0xc4, 0x55, 0x12));
    painter.setBrush(shade);
    painter.setPen(QPen(Qt::black, r / 8.75));
    painter.drawEllipse(centre, r, r);
    // The seams: one across, one down, and two curves.
    QPainterPath seams;
    seams.moveTo(centre.x() - r, centre.y());
    seams.lineTo(centre.x() + r, centre.y());
    seams.moveTo(centre.x(), centre.y() - r);
    seams.lineTo(centre.x(), centre.y() + r);
    seams.moveTo(centre.x() - r * 0.7, centre.y() - r * 0.7);
    seams.quadTo(centre.x() - r * 0.2, centre.y(), centre.x() - r * 0.7, centre.y() + r * 0.7);
    seams.moveTo(centre.x() + r * 0.7, centre.y() - r * 0.7);
    seams.quadTo(centre.x() + r * 0.2, centre.y(), centre.x() + r * 0.7, centre.y() + r * 0.7);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, r / 11.7));
    painter.drawPath(seams);
    painter.restore();
}

void drawPiece(QPainter &painter, const Play &play, int piece, QPointF centre)
{
    if (piece == kBall)
        drawBall(painter, centre);
    else
        drawPlayer(painter, play, piece, centre);
}

QRectF pieceExtent(int piece)
{
    if (piece == kBall) {
        const double r = kBallDiameter / 2 + kNameGap;
        return QRectF(-r, -r, 2 * r, 2 * r);
    }
    // Room under the jersey for a name of kMaxNameLength wide letters on its plate.
    const double width = 3.3 * kJerseyWidth;
    return QRectF(-width / 2, -kJerseyHeight / 2 - kNameGap, width, kJerseyHeight + 0.44 * kJerseyHeight + kNameGap);
}

namespace {

// The marks' measures, in centimetres of the court: lines thick enough to read on a
// thumbnail.
constexpr double kLineWidth = 5;
constexpr double kArrowLength = 37;
constexpr double kArrowHalfWidth = 18;
constexpr double kScreenBarHalfLength = 32;
constexpr double kHandoffBarHalfLength = 24.5;
constexpr double kHandoffBarGap = 11;
constexpr double kZigzagWavelength = 34;
constexpr double kZigzagAmplitude = 13.5;
// A pass or handoff ends this far outside its receiver's jersey and name plate.
constexpr double kReceiverGap = 5;
constexpr double kTextSize = 44;
constexpr double kHaloWidth = 3; // the light rim round a mark's ends
constexpr double kSlideDotDiameter = 1.5 * kLineWidth;
constexpr double kSlideDotSpacing = 3.5 * kLineWidth;

QColor colourOf(const Action &action)
{
    return action.colour.isValid() ? action.colour : QColor(Qt::black);
}

QFont textFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(int(kTextSize));
    return font;
}

// A text's box about its centre, upright as it is drawn.
QRectF textBox(const Action &action)
{
    const QFontMetricsF metrics(textFont());
    const QSizeF size(metrics.horizontalAdvance(action.text) + kTextSize / 2, metrics.height());
    return QRectF(QPointF(-size.width() / 2, -size.height() / 2), size);
}

double length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

// A line as a polyline, for drawing along it: each curve in straight pieces about 18 cm
// long (a few pixels at the sizes a court is shown), far fewer than Qt's own flattening
// makes, which costs its time in antialiased, dashed strokes.
QPolygonF flattened(const QPainterPath &path)
{
    QPolygonF line;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (!line.isEmpty())
                break; // one subpath
            line << e;
        } else if (e.isLineTo()) {
            line << e;
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            const QPointF p0 = line.isEmpty() ? QPointF(e) : line.last();
            const QPointF p1 = e;
            const QPointF p2 = path.elementAt(i + 1);
            const QPointF p3 = path.elementAt(i + 2);
            const double hull = length(p1 - p0) + length(p2 - p1) + length(p3 - p2);
            const int pieces = std::clamp(int(hull / 18), 2, 64);
            for (int k = 1; k <= pieces; ++k) {
                const double t = double(k) / pieces;
                const double u = 1 - t;
                line << u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
            }
            i += 2;
        }
    }
    return line;
}

// The last stretch of a line, from the point before its end (a curve's last control point,
// along which it ends) to its end.
QPolygonF lastStretch(const QPainterPath &path)
{
    const int count = path.elementCount();
    if (count < 2)
        return {};
    const QPointF end = path.elementAt(count - 1);
    for (int i = count - 2; i >= 0; --i) {
        const QPointF before = path.elementAt(i);
        if (length(end - before) > 1e-6)
            return QPolygonF { before, end };
    }
    return {};
}

// The polyline without its last `cut` centimetres, leaving at least half of it.
QPolygonF trimmedEnd(QPolygonF line, double cut)
{
    double total = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        total += length(line[i] - line[i - 1]);
    cut = std::min(cut, total / 2);
    while (line.size() >= 2 && cut > 0) {
        const QPointF last = line.last();
        const QPointF before = line[line.size() - 2];
        const double segment = length(last - before);
        if (segment > cut) {
            line.last() = last + (before - last) * (cut / segment);
            break;
        }
        cut -= segment;
        line.removeLast();
    }
    return line;
}

// The polyline up to where it first reaches an area, searched from its end: a line to a
// player stops at the edge of the jersey and name plate. A line that lies wholly in the
// area is kept whole.
QPolygonF trimmedToEdge(QPolygonF line, const std::function<bool(QPointF)> &inside)
{
    qsizetype last = line.size() - 1;
    while (last > 0 && inside(line[last - 1]))
        --last;
    if (last == 0 || !inside(line.last()))
        return line;
    // The edge lies on the segment from line[last - 1] (outside) to line[last] (inside).
    QPointF out = line[last - 1];
    QPointF in = line[last];
    for (int i = 0; i < 20; ++i) {
        const QPointF middle = (out + in) / 2;
        (inside(middle) ? in : out) = middle;
    }
    line.resize(last + 1);
    line.last() = out;
    return line;
}

// The direction a polyline ends in, as a unit vector (none for a line of no length).
QPointF endDirection(const QPolygonF &line)
{
    for (qsizetype i = line.size() - 1; i > 0; --i) {
        const QPointF d = line[i] - line[i - 1];
        if (const double l = length(d); l > 1e-6)
            return d / l;
    }
    return {};
}

// The marks' ends lie over the jerseys, which are black, and over the court's dark patches:
// a thin light rim keeps each apart from what it lies on, and does not show on the court.
// Rim and end are filled shapes, the rim the end grown by its width: filling is far quicker
// than stroking an outline.
void fillWithRim(QPainter &painter, const QPolygonF &rim, const QPolygonF &shape, const QColor &colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawPolygon(rim);
    painter.setBrush(colour);
    painter.drawPolygon(shape);
    painter.setBrush(Qt::NoBrush);
}

void drawArrowhead(QPainter &painter, QPointF tip, QPointF direction, const QColor &colour)
{
    if (direction.isNull())
        return;
    const QPointF normal(-direction.y(), direction.x());
    const QPointF base = tip - direction * kArrowLength;
    const QPolygonF head { tip, base + normal * kArrowHalfWidth, base - normal * kArrowHalfWidth };
    // Grown about the centre of its inscribed circle, each side moves out by the rim's width.
    const double side = std::hypot(kArrowLength, kArrowHalfWidth);
    const double inradius = kArrowLength * kArrowHalfWidth / (kArrowHalfWidth + side);
    const QPointF centre = base + direction * inradius;
    const double grow = (inradius + kHaloWidth) / inradius;
    QPolygonF rim;
    for (const QPointF &corner : head)
        rim << centre + (corner - centre) * grow;
    fillWithRim(painter, rim, head, colour);
}

// A bar across a line at a point, as thick as the pen given and capped as it is, on its rim.
void drawBar(QPainter &painter, QPointF at, QPointF direction, double halfLength, const QPen &pen)
{
    const QPointF normal(-direction.y(), direction.x());
    const double halfWidth = pen.widthF() / 2;
    const double length = halfLength + (pen.capStyle() == Qt::FlatCap ? 0 : halfWidth);
    const auto bar = [&](double along, double across) {
        return QPolygonF { at + normal * along + direction * across, at + normal * along - direction * across,
            at - normal * along - direction * across, at - normal * along + direction * across };
    };
    fillWithRim(painter, bar(length + kHaloWidth, halfWidth + kHaloWidth), bar(length, halfWidth), pen.color());
}

// The point a distance along a polyline, and the direction there.
std::pair<QPointF, QPointF> pointAlong(const QPolygonF &line, double distance)
{
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QPointF d = line[i] - line[i - 1];
        const double l = length(d);
        if (l <= 0)
            continue;
        if (distance <= l)
            return { line[i - 1] + d * (distance / l), d / l };
        distance -= l;
    }
    return { line.isEmpty() ? QPointF() : line.last(), endDirection(line) };
}

double polylineLength(const QPolygonF &line)
{
    double total = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        total += length(line[i] - line[i - 1]);
    return total;
}

// A dribble's zigzag: corners alternately either side of the line every half wavelength,
// then straight for the arrowhead's length so that the head sits on the line. Each corner is
// found from the line's start, or, along a line of thousands of pieces, where that would take
// long, in one walk along the line (which may place a corner a rounding's width away).
QPolygonF zigzag(const QPolygonF &line)
{
    const double total = polylineLength(line);
    const double waved = total - 1.5 * kArrowLength;
    QPolygonF result;
    if (line.isEmpty())
        return result;
    result << line.first();
    constexpr double kMostSteps = 1 << 22;
    const bool walk = (waved / (kZigzagWavelength / 2)) * double(line.size()) > kMostSteps;
    qsizetype next = 1; // the segment the walk is on
    double passed = 0; // the length of the segments before it
    const auto at = [&](double distance) -> std::pair<QPointF, QPointF> {
        if (!walk)
            return pointAlong(line, distance);
        for (; next < line.size(); ++next) {
            const QPointF d = line[next] - line[next - 1];
            const double l = length(d);
            if (l > 0 && distance <= passed + l)
                return { line[next - 1] + d * ((distance - passed) / l), d / l };
            passed += l;
        }
        return { line.last(), endDirection(line) };
    };
    int corner = 0;
    for (double along = kZigzagWavelength / 4; along < waved; along += kZigzagWavelength / 2, ++corner) {
        const auto [point, direction] = at(along);
        const QPointF normal(-direction.y(), direction.x());
        result << point + normal * (corner % 2 ? -kZigzagAmplitude : kZigzagAmplitude);
    }
    if (waved > 0)
        result << at(std::max(waved, 0.0) + kZigzagWavelength / 4).first;
    result << line.last();
    return result;
}

// A polyline as separate segments, or as dashes of `dash` with `gap` between them.
// Drawn with drawLines and a square- or flat-capped solid pen, straight segments take the
// raster engine's quick way, several times quicker than a stroked polyline's outline.
QList<QLineF> segments(const QPolygonF &line, double dash = 0, double gap = 0)
{
    QList<QLineF> result;
    if (dash <= 0) {
        for (qsizetype i = 1; i < line.size(); ++i)
            result.append(QLineF(line[i - 1], line[i]));
        return result;
    }
    bool on = true;
    double left = dash; // of the current dash or gap
    for (qsizetype i = 1; i < line.size(); ++i) {
        QPointF from = line[i - 1];
        const QPointF to = line[i];
        double remaining = length(to - from);
        while (remaining > 0) {
            const double step = std::min(left, remaining);
            const QPointF end = from + (to - from) * (step / remaining);
            if (on)
                result.append(QLineF(from, end));
            from = end;
            remaining -= step;
            left -= step;
            if (left <= 0) {
                on = !on;
                left = on ? dash : gap;
            }
        }
    }
    return result;
}

// The points an action's line runs through: its own, and for a pass, handoff or shot the
// players' (and the basket's) places at its ends. A line whose player or receiver is not
// known yet (while it is drawn) starts or ends at its own first or last point instead.
QList<QPointF> linePoints(const Play &play, int step, int action)
{
    const Action &a = play.steps.at(step).actions.at(action);
    if (a.kind != ActionKind::Pass && a.kind != ActionKind::Handoff && a.kind != ActionKind::Shot)
        return a.points;
    QList<QPointF> points = a.points;
    if (a.player >= 0 && a.player < kPlayerCount)
        points.prepend(positionBefore(play, step, action, a.player));
    if (a.kind == ActionKind::Shot && !points.isEmpty())
        points.append(basketPosition(play, points.first()));
    else if (a.kind != ActionKind::Shot && a.receiver >= 0 && a.receiver < kPlayerCount)
        points.append(positionBefore(play, step, action, a.receiver));
    return points;
}

// Roughly what stroking an action's line a width wide costs the painter, in device pixels:
// the area the line covers (a zigzag's twice its line's), and a little for each point.
double strokingCost(const Action &a, double width, double scale)
{
    if (a.kind == ActionKind::Text)
        return 0;
    double along = 0;
    for (qsizetype i = 1; i < a.points.size(); ++i) {
        const QPointF d = a.points[i] - a.points[i - 1];
        along += std::sqrt(d.x() * d.x() + d.y() * d.y()); // hypot's guard costs several times more
    }
    const double zigzag = a.kind == ActionKind::Dribble ? 2 : 1;
    return along * zigzag * scale * (width * scale + 1) + 64.0 * double(a.points.size());
}

double deviceScale(const QPainter &painter)
{
    return std::sqrt(std::abs(painter.deviceTransform().determinant()));
}

// Lines whose stroking would cost more than the court's pixels this many times over are
// drawn into an ink layer: the painter's own stroking takes its time in each piece of each
// line, and a step of long lines through thousands of points took it minutes.
constexpr double kStrokingWithinCourts = 8;

bool tooHeavy(const QPainter &painter, const Play &play, double cost)
{
    const QSizeF extent = courtExtent(play).size();
    return cost
        > kStrokingWithinCourts * extent.width() * extent.height() * std::abs(painter.deviceTransform().determinant());
}

bool heavyAction(const QPainter &painter, const Play &play, int step, int action, double width = kLineWidth)
{
    return tooHeavy(painter, play, strokingCost(play.steps.at(step).actions.at(action), width, deviceScale(painter)));
}

bool heavyStep(const QPainter &painter, const Play &play, int step)
{
    const double scale = deviceScale(painter);
    double cost = 0;
    for (const Action &a : play.steps.at(step).actions)
        cost += strokingCost(a, kLineWidth, scale);
    return tooHeavy(painter, play, cost);
}

// Whether a point lies on a receiver's jersey or name plate, or within the gap a pass or
// handoff keeps from them, upright about the receiver however the court is turned.
class ReceiverArea {
public:
    ReceiverArea(const Play &play, int receiver, QPointF at)
        : upright_(QTransform::fromTranslate(-at.x(), -at.y()) * shownTurn(courtOf(play)))
        , jersey_(jerseyRect({}).adjusted(-kReceiverGap, -kReceiverGap, kReceiverGap, kReceiverGap))
        , plate_(namePlate(play, receiver, {}))
    {
        if (!plate_.isEmpty())
            plate_.adjust(-kReceiverGap, -kReceiverGap, kReceiverGap, kReceiverGap);
    }
    bool contains(QPointF p) const
    {
        const QPointF local = upright_.map(p);
        return jersey_.contains(local) || plate_.contains(local);
    }

private:
    QTransform upright_;
    QRectF jersey_;
    QRectF plate_;
};

// Where a heavy action's line ends and which way it runs there, found from the pieces near
// its end without laying out the whole line: for a pass or handoff the edge of its
// receiver's area (as trimmedToEdge finds it on the drawn line), otherwise its last point.
// `piece` and `share` tell where along the line the end lies: in that piece, at that share of
// its length.
struct LineEnd {
    QPointF tip;
    QPointF direction;
    qsizetype piece = 0;
    double share = 1;
};

LineEnd lineEnd(const Play &play, const Action &a, const QList<QPointF> &points)
{
    LineEnd end;
    const qsizetype pieces = points.size() - 1;
    end.piece = pieces - 1;
    end.tip = points.last();
    const Curve::Piece last = Curve::pieceOf(points, pieces - 1);
    for (const QPointF &from : { last[2], last[1], last[0] }) {
        if (const double l = length(last[3] - from); l > 1e-6) {
            end.direction = (last[3] - from) / l;
            break;
        }
    }
    const bool toReceiver
        = (a.kind == ActionKind::Pass || a.kind == ActionKind::Handoff) && a.receiver >= 0 && a.receiver < kPlayerCount;
    if (!toReceiver)
        return end;
    const ReceiverArea area(play, a.receiver, points.last());
    if (!area.contains(points.last()))
        return end;
    qsizetype k = pieces - 1;
    while (k >= 0 && area.contains(points[k]))
        --k;
    if (k < 0)
        return end; // wholly within the area: kept whole
    const QPolygonF line = Curve::flattened(Curve::pieceOf(points, k), 0.5);
    qsizetype in = line.size() - 1;
    while (in > 1 && area.contains(line[in - 1]))
        --in;
    QPointF out = line[in - 1];
    QPointF inside = line[in];
    for (int i = 0; i < 20; ++i) {
        const QPointF middle = (out + inside) / 2;
        (area.contains(middle) ? inside : out) = middle;
    }
    double before = 0;
    double total = 0;
    for (qsizetype i = 1; i < line.size(); ++i) {
        total += length(line[i] - line[i - 1]);
        if (i < in)
            before = total;
    }
    const QPointF d = out - line[in - 1];
    end.piece = k;
    end.share = total > 0 ? (before + length(d)) / total : 1;
    end.tip = out;
    if (const double l = length(d); l > 1e-6)
        end.direction = d / l;
    else if (const double l = length(inside - line[in - 1]); l > 1e-6)
        end.direction = (inside - line[in - 1]) / l;
    return end;
}

// The middle of a heavy line up to its end, found along the chords between its points: close
// to the middle of a line through thousands of them, found without measuring its pieces at
// every frame of a playback. Where a handoff's bars go.
Curve::Place chordMiddle(const QList<QPointF> &points, const LineEnd &end)
{
    const auto chord = [&](qsizetype k) {
        const QPointF d = points[k + 1] - points[k];
        return std::sqrt(d.x() * d.x() + d.y() * d.y()) * (k == end.piece ? end.share : 1.0);
    };
    double total = 0;
    for (qsizetype k = 0; k <= end.piece; ++k)
        total += chord(k);
    double left = total / 2;
    qsizetype k = 0;
    for (; k < end.piece && left > chord(k); ++k)
        left -= chord(k);
    const Curve::Piece piece = Curve::pieceOf(points, k);
    const double whole = chord(k) / (k == end.piece ? std::max(end.share, 1e-9) : 1.0);
    const double t = whole > 0 ? std::clamp(left / whole, 0.0, 1.0) : 0.0;
    QPointF slope = Curve::slopeOn(piece, t);
    if (length(slope) < 1e-9)
        slope = piece[3] - piece[0];
    const double l = length(slope);
    return { Curve::pointOn(piece, t), l > 1e-9 ? slope / l : QPointF() };
}

// The ends of a heavy action's mark (arrowheads, bars) over its line, as drawAction draws
// them; the handoff's bars across the middle of its line.
void drawHeavyEnds(QPainter &painter, const Play &play, int step, int action)
{
    const Action &a = play.steps.at(step).actions.at(action);
    if (a.kind == ActionKind::Text || a.kind == ActionKind::Pen)
        return;
    const QList<QPointF> points = linePoints(play, step, action);
    if (points.size() < 2)
        return;
    const LineEnd end = lineEnd(play, a, points);
    const QColor colour = colourOf(a);
    const QPen pen(colour, kLineWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (a.kind) {
    case ActionKind::Screen: {
        QPen solid = pen;
        solid.setCapStyle(Qt::SquareCap);
        drawBar(painter, end.tip, end.direction, kScreenBarHalfLength, solid);
        break;
    }
    case ActionKind::Handoff: {
        const auto [middle, direction] = chordMiddle(points, end);
        drawBar(painter, middle - direction * kHandoffBarGap / 2, direction, kHandoffBarHalfLength, pen);
        drawBar(painter, middle + direction * kHandoffBarGap / 2, direction, kHandoffBarHalfLength, pen);
        drawArrowhead(painter, end.tip, end.direction, colour);
        break;
    }
    case ActionKind::Shot:
        drawArrowhead(painter, end.tip, end.direction, colour);
        drawArrowhead(painter, end.tip - end.direction * kArrowLength * 0.7, end.direction, colour);
        break;
    default:
        drawArrowhead(painter, end.tip, end.direction, colour);
        break;
    }
    painter.restore();
}

// An action's line in an ink layer, as drawAction draws it (a text is its line); its ends
// are drawHeavyEnds'.
void inkLine(InkLayer &layer, const Play &play, int step, int action, const Curve &curve)
{
    const Action &a = play.steps.at(step).actions.at(action);
    layer.beginMark(colourOf(a));
    if (a.kind == ActionKind::Text) {
        if (!a.points.isEmpty()) {
            layer.addShape(actionLine(play, step, action).boundingRect(), [&](QPainter &painter) {
                const Upright upright(painter, a.points.first());
                painter.setFont(textFont());
                painter.setPen(Qt::white);
                painter.drawText(textBox(a), Qt::AlignCenter, a.text);
            });
        }
        layer.endMark();
        return;
    }
    if (curve.pieceCount() == 0) {
        layer.endMark();
        return;
    }
    const LineEnd stop = lineEnd(play, a, linePoints(play, step, action));
    const double end = curve.pieceStart(stop.piece) + stop.share * curve.pieceLength(stop.piece);
    // Lines with an arrowhead stop under its base, so that the head keeps its point.
    const double shaft = end - std::min(kArrowLength * 0.8, end / 2);
    InkLayer::Style style;
    style.width = kLineWidth;
    switch (a.kind) {
    case ActionKind::Cut:
    case ActionKind::Handoff:
        layer.addLine(curve, 0, shaft, style);
        break;
    case ActionKind::Pass:
        style.dash = 3 * kLineWidth;
        style.gap = 2 * kLineWidth;
        layer.addLine(curve, 0, shaft, style);
        break;
    case ActionKind::Dribble:
        style.wavelength = kZigzagWavelength;
        style.amplitude = kZigzagAmplitude;
        style.wavedTo = end - 1.5 * kArrowLength;
        layer.addLine(curve, 0, end, style);
        break;
    case ActionKind::Shot:
        style.dash = style.gap = 1.5 * kLineWidth;
        layer.addLine(curve, 0, end - std::min(kArrowLength * 1.5, end / 2), style);
        break;
    case ActionKind::Slide:
        style.width = kSlideDotDiameter;
        style.dash = kSlideDotSpacing;
        style.dots = true;
        layer.addLine(curve, 0, shaft, style);
        break;
    default: // a screen, a pen stroke
        layer.addLine(curve, 0, end, style);
        break;
    }
    layer.endMark();
}

// The lines of a step's actions (those whose part has one) through ink layers: in bands of
// at least 128 rows, one a processor, each inked on a thread of its own from the last action
// drawn, which lies on top, down, until nothing more can show.
void inkLines(QPainter &painter, const Play &play, int step, const std::vector<std::optional<MarkPart>> &parts)
{
    const QList<Action> &actions = play.steps.at(step).actions;
    // Each line measured once, by the first band that reaches it: the marks under those that
    // cover the court are never measured.
    std::vector<Curve> curves(actions.size());
    std::vector<std::once_flag> measured(actions.size());
    const QRectF extent = courtExtent(play);
    const double rows = painter.deviceTransform().mapRect(extent).height();
    const int bands = std::clamp(std::min(QThread::idealThreadCount(), int(rows / 128)), 1, 4);
    std::vector<std::unique_ptr<InkLayer>> layers;
    for (int band = 0; band < bands; ++band)
        layers.push_back(std::make_unique<InkLayer>(painter, extent, band, bands));
    const auto ink = [&](InkLayer &layer) {
        for (int action = int(actions.size()) - 1; action >= 0 && !layer.isCovered(); --action) {
            if (!parts[action] || *parts[action] == MarkPart::End)
                continue;
            std::call_once(measured[action], [&] {
                if (actions[action].kind != ActionKind::Text)
                    curves[action] = Curve(linePoints(play, step, action));
            });
            inkLine(layer, play, step, action, curves[action]);
        }
    };
    std::vector<std::future<void>> others;
    for (int band = 1; band < bands; ++band)
        others.push_back(std::async(std::launch::async, ink, std::ref(*layers[band])));
    ink(*layers.front());
    for (std::future<void> &band : others)
        band.wait();
    for (const std::unique_ptr<InkLayer> &layer : layers)
        layer->paint();
}

} // namespace

QPainterPath actionLine(const Play &play, int step, int action)
{
    const Action &a = play.steps.at(step).actions.at(action);
    switch (a.kind) {
    case ActionKind::Pass:
    case ActionKind::Handoff:
    case ActionKind::Shot:
        return pathThrough(linePoints(play, step, action));
    case ActionKind::Text: {
        QPainterPath path;
        if (!a.points.isEmpty()) {
            // On the court, turned with the half court as the text is drawn upright on it.
            const QRectF box = textBox(a);
            const QRectF turned
                = play.court == Court::Half ? QRectF(box.top(), box.left(), box.height(), box.width()) : box;
            path.addRect(turned.translated(a.points.first()));
        }
        return path;
    }
    default:
        return pathThrough(a.points);
    }
}

bool actionPassesWithin(const Play &play, int step, int action, QPointF point, double distance)
{
    const Action &a = play.steps.at(step).actions.at(action);
    if (a.kind == ActionKind::Text)
        return !a.points.isEmpty() && length(a.points.first() - point) <= distance;
    return Curve(linePoints(play, step, action)).passesWithin(point, distance);
}

void drawHighlight(QPainter &painter, const Play &play, int step, int action, const QColor &colour, double width)
{
    if (!heavyAction(painter, play, step, action, width)) {
        painter.save();
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(actionLine(play, step, action));
        painter.restore();
        return;
    }
    InkLayer layer(painter, courtExtent(play));
    layer.beginMark(colour);
    InkLayer::Style style;
    style.width = width;
    const Curve curve(linePoints(play, step, action));
    layer.addLine(curve, 0, curve.length(), style);
    layer.endMark();
    layer.paint();
}

void drawAction(QPainter &painter, const Play &play, int step, int action, MarkPart part)
{
    // The marks of play diagrams: a cut solid with an arrowhead; a pass dashed with an
    // arrowhead; a dribble zigzag with an arrowhead; a screen solid ending in a bar across
    // it; a handoff solid with an arrowhead and two bars across its middle, where the ball
    // changes hands; a shot dashed to the basket with a double arrowhead; a defender's slide
    // dotted with an arrowhead. The line is one part, the heads and bars the other.
    if (heavyAction(painter, play, step, action)) {
        if (part != MarkPart::End) {
            InkLayer layer(painter, courtExtent(play));
            inkLine(layer, play, step, action, Curve(linePoints(play, step, action)));
            layer.paint();
        }
        if (part != MarkPart::Line)
            drawHeavyEnds(painter, play, step, action);
        return;
    }
    const Action &a = play.steps.at(step).actions.at(action);
    const bool line = part != MarkPart::End;
    const bool ends = part != MarkPart::Line;
    const QColor colour = colourOf(a);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, kLineWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    painter.setBrush(Qt::NoBrush);

    if (a.kind == ActionKind::Text) {
        if (line && !a.points.isEmpty()) {
            const Upright upright(painter, a.points.first());
            painter.setFont(textFont());
            painter.setPen(colour);
            painter.drawText(textBox(a), Qt::AlignCenter, a.text);
        }
        painter.restore();
        return;
    }

    const bool toReceiver
        = (a.kind == ActionKind::Pass || a.kind == ActionKind::Handoff) && a.receiver >= 0 && a.receiver < kPlayerCount;
    if (!line && a.kind == ActionKind::Pen) {
        painter.restore();
        return;
    }
    // The end of a run or a shot needs only where its line ends and which way it goes there,
    // not the whole line laid out again.
    const bool endAlone = !line && !toReceiver && a.kind != ActionKind::Handoff;
    QPolygonF path = endAlone ? lastStretch(actionLine(play, step, action)) : flattened(actionLine(play, step, action));
    if (path.size() < 2) {
        painter.restore();
        return;
    }
    if (toReceiver) {
        // To the edge of the receiver's jersey and name plate, where they stand as the ball
        // comes; both upright about the receiver however the court is turned.
        const QPointF receiver = path.last();
        const QTransform upright = QTransform::fromTranslate(-receiver.x(), -receiver.y()) * shownTurn(courtOf(play));
        const QRectF jersey = jerseyRect({}).adjusted(-kReceiverGap, -kReceiverGap, kReceiverGap, kReceiverGap);
        QRectF plate = namePlate(play, a.receiver, {});
        if (!plate.isEmpty())
            plate.adjust(-kReceiverGap, -kReceiverGap, kReceiverGap, kReceiverGap);
        path = trimmedToEdge(path, [&](QPointF p) {
            const QPointF local = upright.map(p);
            return jersey.contains(local) || plate.contains(local);
        });
    }
    const QPointF tip = path.last();
    const QPointF direction = endDirection(path);
    // Lines with an arrowhead stop under its base, so that the head keeps its point.
    const QPolygonF shaft = trimmedEnd(path, kArrowLength * 0.8);

    // Solid lines square-capped, so that their segments meet without notches at bends.
    QPen solid = pen;
    solid.setCapStyle(Qt::SquareCap);
    switch (a.kind) {
    case ActionKind::Cut:
        if (line) {
            painter.setPen(solid);
            painter.drawLines(segments(shaft));
        }
        if (ends)
            drawArrowhead(painter, tip, direction, colour);
        break;
    case ActionKind::Pass:
        if (line) {
            painter.setPen(pen);
            painter.drawLines(segments(shaft, 3 * kLineWidth, 2 * kLineWidth));
        }
        if (ends)
            drawArrowhead(painter, tip, direction, colour);
        break;
    case ActionKind::Dribble:
        if (line) {
            painter.setPen(solid);
            painter.drawLines(segments(zigzag(path)));
        }
        if (ends)
            drawArrowhead(painter, tip, direction, colour);
        break;
    case ActionKind::Screen:
        painter.setPen(solid);
        if (line)
            painter.drawLines(segments(path));
        if (ends)
            drawBar(painter, tip, direction, kScreenBarHalfLength, solid);
        break;
    case ActionKind::Handoff: {
        if (line) {
            painter.setPen(solid);
            painter.drawLines(segments(shaft));
        }
        if (ends) {
            const auto [middle, along] = pointAlong(path, polylineLength(path) / 2);
            drawBar(painter, middle - along * kHandoffBarGap / 2, along, kHandoffBarHalfLength, pen);
            drawBar(painter, middle + along * kHandoffBarGap / 2, along, kHandoffBarHalfLength, pen);
            drawArrowhead(painter, tip, direction, colour);
        }
        break;
    }
    case ActionKind::Shot:
        if (line) {
            painter.setPen(pen);
            painter.drawLines(segments(trimmedEnd(path, kArrowLength * 1.5), 1.5 * kLineWidth, 1.5 * kLineWidth));
        }
        if (ends) {
            drawArrowhead(painter, tip, direction, colour);
            drawArrowhead(painter, tip - direction * kArrowLength * 0.7, direction, colour);
        }
        break;
    case ActionKind::Slide: {
        // Round dots, each a dash of almost no length under a round cap, clear of a pass's
        // dashes at any size.
        if (line) {
            painter.setPen(QPen(colour, kSlideDotDiameter, Qt::SolidLine, Qt::RoundCap));
            painter.drawLines(segments(shaft, 1, kSlideDotSpacing - 1));
        }
        if (ends)
            drawArrowhead(painter, tip, direction, colour);
        break;
    }
    default: // the pen: a freehand stroke
        if (line) {
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            painter.drawPolyline(path);
        }
        break;
    }
    painter.restore();
}

void drawActions(QPainter &painter, const Play &play, int step, const MarkParts &partOf)
{
    if (heavyStep(painter, play, step)) {
        inkActions(painter, play, step, partOf);
        return;
    }
    for (int action = 0; action < play.steps.at(step).actions.size(); ++action) {
        if (const std::optional<MarkPart> part = partOf(action))
            drawAction(painter, play, step, action, *part);
    }
}

void inkActions(QPainter &painter, const Play &play, int step, const MarkParts &partOf)
{
    const QList<Action> &actions = play.steps.at(step).actions;
    std::vector<std::optional<MarkPart>> parts(actions.size());
    bool lines = false;
    for (int action = 0; action < actions.size(); ++action) {
        parts[action] = partOf(action);
        lines = lines || (parts[action] && *parts[action] != MarkPart::End);
    }
    if (lines)
        inkLines(painter, play, step, parts);
    for (int action = 0; action < actions.size(); ++action) {
        if (parts[action] && *parts[action] != MarkPart::Line)
            drawHeavyEnds(painter, play, step, action);
    }
}

void drawMarkEnds(QPainter &painter, const Play &play, int step)
{
    drawActions(painter, play, step, [](int) { return MarkPart::End; });
}

void drawMarkEnds(QPainter &painter, const Play &play, int step, const Timeline &timeline, double seconds)
{
    drawActions(painter, play, step, [&](int action) -> std::optional<MarkPart> {
        if (action >= timeline.actions.size() || timeline.actions[action].end > seconds)
            return MarkPart::End;
        return std::nullopt;
    });
}

void drawPlacedMoves(QPainter &painter, const Play &play, int step)
{
    const QColor faint(0, 0, 0, 80);
    constexpr double kHeadScale = 0.6; // of an action's arrowhead
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(faint);
    for (const PlacedMove &move : placedMoves(play, step)) {
        const QPolygonF line = trimmedEnd(QPolygonF { move.from, move.to }, kArrowLength * kHeadScale * 0.8);
        const QPointF direction = endDirection(QPolygonF { move.from, move.to });
        painter.setPen(QPen(faint, kLineWidth * 0.75, Qt::SolidLine, Qt::FlatCap));
        painter.drawLines(segments(line, kLineWidth, 2 * kLineWidth));
        const QPointF normal(-direction.y(), direction.x());
        const QPointF base = move.to - direction * kArrowLength * kHeadScale;
        const double half = kArrowHalfWidth * kHeadScale;
        painter.setPen(Qt::NoPen);
        painter.drawPolygon(QPolygonF { move.to, base + normal * half, base - normal * half });
    }
    painter.restore();
}

void drawStepMarks(QPainter &painter, const Play &play, int step, Medium medium, MarkPart part)
{
    drawCourt(painter, play, medium);
    drawActions(painter, play, step, [part](int) { return part; });
}

void drawPieces(QPainter &painter, const Play &play, const Placement &placement, Medium medium)
{
    for (int player = 0; player < kPlayerCount; ++player)
        drawPlayer(painter, play, player, placement.positions[player], medium);
    drawBall(painter, ballPosition(play, placement.positions, placement.ballHolder));
}

void drawStep(QPainter &painter, const Play &play, int step, Medium medium)
{
    drawStepMarks(painter, play, step, medium);
    drawPieces(painter, play, startOf(play.steps.at(step)), medium);
    drawMarkEnds(painter, play, step);
}

void drawFrame(QPainter &painter, const Play &play, int step, double seconds)
{
    drawStepMarks(painter, play, step, Medium::Screen, MarkPart::Whole);
    drawPieces(painter, play, placementAt(play, step, seconds));
    drawMarkEnds(painter, play, step, timeline(play, step), seconds);
}

QTransform fitCourt(const Play &play, const QRectF &target)
{
    return courtToTarget(courtOf(play), target);
}

QSizeF shownCourtSize(const Play &play)
{
    return shownSize(courtOf(play));
}

} // namespace play
