#include "play/courtgeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace play {

namespace {

// What the rules leave to the drawing: the backboard's thickness and the ring's.
constexpr double kBackboardThickness = 5;
constexpr double kRingThickness = 2;

constexpr double degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

// An arc of a circle as QPainterPath draws it: angles in degrees, counter-clockwise on the
// screen (y down) from the positive x axis.
void arc(QPainterPath &path, QPointF centre, double radius, double startDegrees, double sweepDegrees)
{
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    path.arcMoveTo(box, startDegrees);
    path.arcTo(box, startDegrees, sweepDegrees);
}

// The lines of one end, made in that end's own frame: u from the end line's inner edge into
// the court, v across it (as y); `place` maps them where the end lies.
void addEnd(CourtGeometry &geometry, const CourtRules &rules, const QTransform &place)
{
    const double w = rules.lineWidth;
    const double halfWidth = rules.width / 2;
    const QPointF basket(rules.basketFromEndLine, 0);
    auto add = [&](CourtLineKind kind, const QPainterPath &path, double width) {
        geometry.lines.append({ kind, place.map(path), width });
    };
    auto fill = [&](CourtLineKind kind, const QRectF &rect) {
        QPainterPath path;
        path.addRect(rect);
        add(kind, path, 0);
    };
    geometry.baskets.append(place.map(basket));

    // The lane: its lines lie inside its width, the free-throw line inside its distance.
    const double laneSide = rules.laneWidth / 2 - w / 2;
    const double freeThrowU = rules.freeThrowLine - w / 2;
    QPainterPath lane;
    lane.moveTo(0, -laneSide);
    lane.lineTo(freeThrowU, -laneSide);
    lane.lineTo(freeThrowU, laneSide);
    lane.lineTo(0, laneSide);
    add(CourtLineKind::Lane, lane, w);
    geometry.lanes.append(place.map(QPolygonF(QRectF(0, -rules.laneWidth / 2, rules.freeThrowLine, rules.laneWidth))));

    for (const LaneMark &mark : rules.laneMarks) {
        for (double side : { -1.0, 1.0 }) {
            const double from = rules.laneWidth / 2;
            fill(CourtLineKind::Mark,
                QRectF(QPointF(mark.fromEndLine, side * from),
                    QPointF(mark.fromEndLine + mark.along, side * (from + mark.depth)))
                    .normalized());
        }
    }

    // The free-throw circle about the free-throw line's middle: the half beyond the lane
    // solid, the half inside it dashed where the rules draw it, each dash an arc of its own.
    const QPointF freeThrowCentre(freeThrowU, 0);
    const double circle = rules.freeThrowCircleRadius - w / 2;
    QPainterPath outerHalf;
    arc(outerHalf, freeThrowCentre, circle, 90, -180);
    add(CourtLineKind::FreeThrowCircle, outerHalf, w);
    if (rules.freeThrowDashes > 0) {
        const double halfLength = std::numbers::pi * circle;
        const int dashes = rules.freeThrowDashes;
        const double gap = dashes > 1 ? (halfLength - dashes * rules.freeThrowDashLength) / (dashes - 1) : 0;
        QPainterPath dashed;
        for (int i = 0; i < dashes; ++i) {
            const double start = 90 + degrees(i * (rules.freeThrowDashLength + gap) / circle);
            arc(dashed, freeThrowCentre, circle, start, degrees(rules.freeThrowDashLength / circle));
        }
        add(CourtLineKind::FreeThrowDashes, dashed, w);
    }

    // The three-point line: straight parts from the end line, then the arc about the basket.
    if (rules.threePointRadius > 0) {
        const double radius = rules.threePointRadius - w / 2;
        const double side = std::min(halfWidth - rules.threePointFromSideline - w / 2, radius);
        const double meet = std::asin(side / radius);
        const double meetU = basket.x() + radius * std::cos(meet);
        QPainterPath line;
        line.moveTo(0, -side);
        line.lineTo(meetU, -side);
        line.arcTo(QRectF(basket.x() - radius, -radius, 2 * radius, 2 * radius), degrees(meet), -2 * degrees(meet));
        line.lineTo(0, side);
        add(CourtLineKind::ThreePoint, line, w);
    }

    // The restricted area: an arc about the basket (its inner edge at the radius) joined by
    // straight lines to the backboard's face.
    if (rules.restrictedRadius > 0) {
        const double radius = rules.restrictedRadius + w / 2;
        QPainterPath line;
        line.moveTo(rules.backboardFromEndLine, -radius);
        line.lineTo(basket.x(), -radius);
        line.arcTo(QRectF(basket.x() - radius, -radius, 2 * radius, 2 * radius), 90, -180);
        line.lineTo(rules.backboardFromEndLine, radius);
        add(CourtLineKind::RestrictedArc, line, w);
    }

    // The backboard seen from above, its face where the rules put it; the ring about the
    // basket's centre, its inner edge at the ring's diameter, on a bracket from the board.
    QPainterPath board;
    board.moveTo(rules.backboardFromEndLine - kBackboardThickness / 2, -rules.backboardWidth / 2);
    board.lineTo(rules.backboardFromEndLine - kBackboardThickness / 2, rules.backboardWidth / 2);
    add(CourtLineKind::Backboard, board, kBackboardThickness);
    const double ringRadius = rules.ringDiameter / 2 + kRingThickness / 2;
    QPainterPath ring;
    ring.addEllipse(basket, ringRadius, ringRadius);
    ring.moveTo(rules.backboardFromEndLine, 0);
    ring.lineTo(basket.x() - ringRadius, 0);
    add(CourtLineKind::Ring, ring, kRingThickness);

    for (const SidelineMark &mark : rules.sidelineMarks) {
        for (double side : { -1.0, 1.0 }) {
            if (side > 0 && !mark.bothSidelines)
                continue;
            const double from = mark.outside ? halfWidth + w : halfWidth;
            const double to = mark.outside ? from + mark.length : from - mark.length;
            fill(CourtLineKind::Mark,
                QRectF(QPointF(mark.fromEndLine - w, side * from), QPointF(mark.fromEndLine, side * to)).normalized());
        }
    }
}

} // namespace

CourtGeometry courtGeometry(RuleSet ruleSet, Court court)
{
    const CourtRules &rules = courtRules(ruleSet);
    CourtGeometry geometry;
    geometry.ruleSet = ruleSet;
    geometry.court = rules.halfCourtOnly ? Court::Half : court;
    const double w = rules.lineWidth;
    const double halfWidth = rules.width / 2;
    // Where the left-hand end line's inner edge lies, and where the court ends on the right.
    const double left = rules.halfCourtOnly ? -rules.length : -rules.length / 2;
    const double right = rules.halfCourtOnly ? 0 : rules.length / 2;
    geometry.playingCourt = QRectF(QPointF(left, -halfWidth), QPointF(right, halfWidth));
    const double room = kRoomOutOfBounds;
    geometry.extent = QRectF(QPointF(left - room, -halfWidth - room),
        QPointF(geometry.court == Court::Half && !rules.halfCourtOnly ? room : right + room, halfWidth + room));

    // The boundary lines lie outside the court, their inner edges on its edge. A half court
    // of a whole-court game shows its sidelines as far as its extent.
    const QRectF boundaryLine = geometry.playingCourt.adjusted(-w / 2, -w / 2, w / 2, w / 2);
    QPainterPath boundary;
    if (geometry.court == Court::Half && !rules.halfCourtOnly) {
        boundary.moveTo(geometry.extent.right(), boundaryLine.top());
        boundary.lineTo(boundaryLine.topLeft());
        boundary.lineTo(boundaryLine.bottomLeft());
        boundary.lineTo(geometry.extent.right(), boundaryLine.bottom());
    } else {
        boundary.addRect(boundaryLine);
    }
    geometry.lines.append({ CourtLineKind::Boundary, boundary, w });

    if (!rules.halfCourtOnly) {
        QPainterPath centreLine;
        const double reach = halfWidth + w + rules.centreLineOverhang;
        centreLine.moveTo(0, -reach);
        centreLine.lineTo(0, reach);
        geometry.lines.append({ CourtLineKind::CentreLine, centreLine, w });
        QPainterPath circles;
        for (double radius : { rules.centreCircleRadius, rules.innerCircleRadius }) {
            if (radius > 0)
                circles.addEllipse(QPointF(0, 0), radius - w / 2, radius - w / 2);
        }
        if (!circles.isEmpty())
            geometry.lines.append({ CourtLineKind::CentreCircle, circles, w });
    }

    addEnd(geometry, rules, QTransform::fromTranslate(left, 0));
    if (geometry.court == Court::Whole)
        addEnd(geometry, rules, QTransform::fromTranslate(right, 0).scale(-1, 1));
    return geometry;
}

const CourtGeometry &sharedCourtGeometry(RuleSet ruleSet, Court court)
{
    constexpr int kCourts = 2;
    static const auto all = [] {
        std::vector<CourtGeometry> geometries;
        for (const CourtRules &rules : allCourtRules()) {
            geometries.push_back(courtGeometry(rules.ruleSet, Court::Half));
            geometries.push_back(courtGeometry(rules.ruleSet, Court::Whole));
        }
        return geometries;
    }();
    return all.at(std::size_t(ruleSet) * kCourts + (court == Court::Whole ? 1 : 0));
}

QSizeF shownSize(const CourtGeometry &court)
{
    const QSizeF size = court.extent.size();
    return court.court == Court::Half ? size.transposed() : size;
}

QTransform shownTurn(const CourtGeometry &court)
{
    if (court.court == Court::Half)
        return QTransform(0, 1, -1, 0, 0, 0); // a quarter turn clockwise: x down, y left
    return QTransform();
}

QTransform courtToTarget(const CourtGeometry &court, const QRectF &target)
{
    const QSizeF shown = shownSize(court);
    const double scale = std::min(target.width() / shown.width(), target.height() / shown.height());
    // Court coordinates about the extent's centre, turned, scaled, then put at the target's.
    QTransform transform = QTransform::fromTranslate(-court.extent.center().x(), -court.extent.center().y());
    transform *= shownTurn(court);
    transform *= QTransform::fromScale(scale, scale);
    transform *= QTransform::fromTranslate(target.center().x(), target.center().y());
    return transform;
}

} // namespace play
