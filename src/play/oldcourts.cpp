#include "play/oldcourts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>
#include <vector>

namespace play {

namespace {

// A place on an old picture, in its pixels, and the same place on the FIBA court, in
// centimetres of its geometry.
struct Anchor {
    QPointF picture;
    QPointF court;
};

// The FIBA court's measures the anchors use, in its geometry's coordinates: the left-hand end
// line's outer edge and the sidelines' outer edges (the old pictures' edges are their
// lines' outer edges), the basket, the lane (its lines' outer edges), the free-throw line's far
// edge and circle, the three-point line's outer edge, where its straight parts meet its arc,
// and the centre line's far edge and the centre circle.
constexpr double kEndLine = -1405;
constexpr double kSideline = 755;
constexpr double kBasket = -1242.5;
constexpr double kLaneSide = 245;
constexpr double kBlock = -1115; // level with the middle of the block
constexpr double kFreeThrowLine = -820;
constexpr double kFreeThrowCircleTop = -642.5;
constexpr double kThreePointRadius = 675;
constexpr double kCornerThree = 660;
constexpr double kCentreLine = 2.5;
constexpr double kCentreCircle = 180;

double degrees(double d)
{
    return d * std::numbers::pi / 180;
}

// The old half court, 1057 x 638 pixels: its basket at (528.5, 62) near the top, the lane's
// outer edges at x 401 and 656 down to the free-throw line's far edge at y 252.5, its
// free-throw circle 97.5 about (528.5, 250); the three-point line's outer edge straight from
// the end line at x 106 and 951 to the basket's height, then an arc of 422.5 about it; the
// centre line along the bottom edge, its circle 102.5 about (528.5, 638). The picture's x runs
// across the court (the FIBA court's y, the other way), its y along it (the FIBA court's x).
std::vector<Anchor> halfCourtAnchors()
{
    std::vector<Anchor> left; // the picture's left half and its middle, mirrored below
    auto add = [&left](double x, double y, double courtX, double courtY) {
        left.push_back({ QPointF(x, y), QPointF(courtX, courtY) });
    };
    // The end line, the left sideline, the centre line.
    add(0, 0, kEndLine, kSideline);
    add(106, 0, kEndLine, kCornerThree);
    add(401, 0, kEndLine, kLaneSide);
    add(528.5, 0, kEndLine, 0);
    add(0, 62, kBasket, kSideline);
    add(0, 252.5, kFreeThrowLine, kSideline);
    add(0, 484.5, kBasket + kThreePointRadius, kSideline);
    add(0, 638, kCentreLine, kSideline);
    add(426, 638, kCentreLine, kCentreCircle);
    add(528.5, 638, kCentreLine, 0);
    // The basket, the lane, the free-throw line and circle.
    add(528.5, 62, kBasket, 0);
    add(401, 135, kBlock, kLaneSide);
    add(401, 252.5, kFreeThrowLine, kLaneSide);
    add(528.5, 252.5, kFreeThrowLine, 0);
    add(528.5, 347.5, kFreeThrowCircleTop, 0);
    // The three-point line: where the straight part meets the arc, two places along the arc
    // a third and two thirds of the way from there to its top, and the top.
    const double meet = std::asin(kCornerThree / kThreePointRadius);
    add(106, 62, kBasket + kThreePointRadius * std::cos(meet), kCornerThree);
    for (double share : { 1.0 / 3, 2.0 / 3 }) {
        const double picture = degrees(90) * (1 - share);
        const double court = meet * (1 - share);
        add(528.5 - 422.5 * std::sin(picture), 62 + 422.5 * std::cos(picture),
            kBasket + kThreePointRadius * std::cos(court), kThreePointRadius * std::sin(court));
    }
    add(528.5, 484.5, kBasket + kThreePointRadius, 0);

    std::vector<Anchor> all = left;
    for (const Anchor &anchor : left) {
        if (anchor.picture.x() < 528.5) {
            all.push_back({ QPointF(1057 - anchor.picture.x(), anchor.picture.y()),
                QPointF(anchor.court.x(), -anchor.court.y()) });
        }
    }
    return all;
}

// The old whole court, 1059 x 615 pixels: its left-hand basket at (60, 300), the lane's outer
// edges at y 202.5 and 397.5 out to the free-throw line's far edge at x 202.5, its circle 62.5
// about (200, 300); the three-point line's outer edge straight from the end line at y 79.5 and
// 520.5 to the basket's x, then an arc of 220.5 about it; the centre line at x 529.5 and its
// circle, a disc of 80. The right-hand end is the left-hand one mirrored. Both axes run as
// the FIBA court's.
std::vector<Anchor> wholeCourtAnchors()
{
    std::vector<Anchor> left;
    auto add = [&left](double x, double y, double courtX, double courtY) {
        left.push_back({ QPointF(x, y), QPointF(courtX, courtY) });
    };
    const double meet = std::asin(kCornerThree / kThreePointRadius);
    const double meetX = kBasket + kThreePointRadius * std::cos(meet);
    // The end line, and the sidelines as far as the places inside.
    add(0, 0, kEndLine, -kSideline);
    add(0, 79.5, kEndLine, -kCornerThree);
    add(0, 202.5, kEndLine, -kLaneSide);
    add(0, 300, kEndLine, 0);
    add(0, 397.5, kEndLine, kLaneSide);
    add(0, 520.5, kEndLine, kCornerThree);
    add(0, 615, kEndLine, kSideline);
    for (const auto [x, courtX] :
        { std::pair(60.0, meetX), std::pair(202.5, kFreeThrowLine), std::pair(280.5, kBasket + kThreePointRadius) }) {
        add(x, 0, courtX, -kSideline);
        add(x, 615, courtX, kSideline);
    }
    // The basket, the lane, the free-throw line and circle.
    add(60, 300, kBasket, 0);
    add(100, 202.5, kBlock, -kLaneSide);
    add(100, 397.5, kBlock, kLaneSide);
    add(202.5, 202.5, kFreeThrowLine, -kLaneSide);
    add(202.5, 397.5, kFreeThrowLine, kLaneSide);
    add(202.5, 300, kFreeThrowLine, 0);
    add(262.5, 300, kFreeThrowCircleTop, 0);
    // The three-point line, as on the half court.
    for (double side : { -1.0, 1.0 }) {
        add(60, 300 + side * 220.5, meetX, side * kCornerThree);
        for (double share : { 1.0 / 3, 2.0 / 3 }) {
            const double picture = degrees(90) * (1 - share);
            const double court = meet * (1 - share);
            add(60 + 220.5 * std::cos(picture), 300 + side * 220.5 * std::sin(picture),
                kBasket + kThreePointRadius * std::cos(court), side * kThreePointRadius * std::sin(court));
        }
    }
    add(280.5, 300, kBasket + kThreePointRadius, 0);

    std::vector<Anchor> all = left;
    for (const Anchor &anchor : left) {
        all.push_back(
            { QPointF(1059 - anchor.picture.x(), anchor.picture.y()), QPointF(-anchor.court.x(), anchor.court.y()) });
    }
    // The centre line and circle.
    const std::array<Anchor, 7> middle { {
        { QPointF(529.5, 0), QPointF(0, -kSideline) },
        { QPointF(529.5, 615), QPointF(0, kSideline) },
        { QPointF(529.5, 300), QPointF(0, 0) },
        { QPointF(449.5, 300), QPointF(-kCentreCircle, 0) },
        { QPointF(609.5, 300), QPointF(kCentreCircle, 0) },
        { QPointF(529.5, 220), QPointF(0, -kCentreCircle) },
        { QPointF(529.5, 380), QPointF(0, kCentreCircle) },
    } };
    all.insert(all.end(), middle.begin(), middle.end());
    return all;
}

struct Triangle {
    std::array<int, 3> corners;
};

double cross(QPointF a, QPointF b, QPointF c)
{
    return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}

// Whether a point lies inside the circle through a triangle's corners (given in either turn).
bool inCircumcircle(QPointF a, QPointF b, QPointF c, QPointF p)
{
    const double ax = a.x() - p.x(), ay = a.y() - p.y();
    const double bx = b.x() - p.x(), by = b.y() - p.y();
    const double cx = c.x() - p.x(), cy = c.y() - p.y();
    const double det = (ax * ax + ay * ay) * (bx * cy - cx * by) - (bx * bx + by * by) * (ax * cy - cx * ay)
        + (cx * cx + cy * cy) * (ax * by - bx * ay);
    const double scale = std::max({ ax * ax + ay * ay, bx * bx + by * by, cx * cx + cy * cy });
    return (cross(a, b, c) > 0 ? det : -det) > 1e-9 * scale * scale;
}

// The Delaunay triangulation of the places (Bowyer and Watson's way), each triangle turned
// the same way; made once, so that the same file always opens the same.
std::vector<Triangle> triangulate(const std::vector<QPointF> &points)
{
    std::vector<QPointF> all = points;
    // A triangle far larger than the picture around everything, taken away at the end.
    const int first = int(all.size());
    all.push_back(QPointF(-1e5, -1e5));
    all.push_back(QPointF(1e5, -1e5));
    all.push_back(QPointF(0, 1e5));
    std::vector<Triangle> triangles { { { first, first + 1, first + 2 } } };
    for (int p = 0; p < first; ++p) {
        std::vector<std::array<int, 2>> edges;
        std::vector<Triangle> kept;
        for (const Triangle &t : triangles) {
            if (inCircumcircle(all[t.corners[0]], all[t.corners[1]], all[t.corners[2]], all[p])) {
                for (int e = 0; e < 3; ++e)
                    edges.push_back({ t.corners[e], t.corners[(e + 1) % 3] });
            } else {
                kept.push_back(t);
            }
        }
        // The hole's rim: the edges of one removed triangle alone.
        for (const auto &edge : edges) {
            const auto shared = std::count_if(edges.begin(), edges.end(), [&](const auto &other) {
                return (other[0] == edge[0] && other[1] == edge[1]) || (other[0] == edge[1] && other[1] == edge[0]);
            });
            if (shared == 1)
                kept.push_back({ { edge[0], edge[1], p } });
        }
        triangles = std::move(kept);
    }
    std::vector<Triangle> result;
    for (Triangle t : triangles) {
        if (std::any_of(t.corners.begin(), t.corners.end(), [first](int c) { return c >= first; }))
            continue;
        const double area = cross(all[t.corners[0]], all[t.corners[1]], all[t.corners[2]]);
        if (std::abs(area) < 1e-6)
            continue;
        if (area < 0)
            std::swap(t.corners[1], t.corners[2]);
        result.push_back(t);
    }
    return result;
}

struct Mapping {
    std::vector<Anchor> anchors;
    std::vector<Triangle> triangles;
};

Mapping makeMapping(std::vector<Anchor> anchors)
{
    std::vector<QPointF> places;
    for (const Anchor &anchor : anchors)
        places.push_back(anchor.picture);
    return { std::move(anchors), triangulate(places) };
}

const Mapping &mappingOf(Court court)
{
    static const Mapping half = makeMapping(halfCourtAnchors());
    static const Mapping whole = makeMapping(wholeCourtAnchors());
    return court == Court::Half ? half : whole;
}

} // namespace

QSizeF oldPictureSize(Court court)
{
    return court == Court::Half ? QSizeF(1057 * kTwipsPerPicturePixel, 638 * kTwipsPerPicturePixel)
                                : QSizeF(1059 * kTwipsPerPicturePixel, 615 * kTwipsPerPicturePixel);
}

bool isOnOldPicture(Court court, QPointF twips)
{
    const QSizeF size = oldPictureSize(court);
    return twips.x() >= 0 && twips.x() <= size.width() && twips.y() >= 0 && twips.y() <= size.height();
}

QPointF fromOldPicture(Court court, QPointF twips)
{
    const Mapping &mapping = mappingOf(court);
    const QPointF p = twips / kTwipsPerPicturePixel;
    // The triangle the point lies in: the one where its least barycentric weight is greatest
    // (on an edge both neighbours agree; off the picture, the nearest carries it on).
    std::array<double, 3> best {};
    const Triangle *found = nullptr;
    double bestLeast = -std::numeric_limits<double>::infinity();
    for (const Triangle &t : mapping.triangles) {
        const QPointF a = mapping.anchors[t.corners[0]].picture;
        const QPointF b = mapping.anchors[t.corners[1]].picture;
        const QPointF c = mapping.anchors[t.corners[2]].picture;
        const double area = cross(a, b, c);
        const std::array<double, 3> weights { cross(p, b, c) / area, cross(a, p, c) / area, cross(a, b, p) / area };
        const double least = *std::min_element(weights.begin(), weights.end());
        if (least > bestLeast) {
            bestLeast = least;
            best = weights;
            found = &t;
        }
    }
    if (!found)
        return {};
    QPointF result;
    for (int i = 0; i < 3; ++i)
        result += best[i] * mapping.anchors[found->corners[i]].court;
    return result;
}

QList<OldPictureTriangle> oldPictureTriangles(Court court)
{
    const Mapping &mapping = mappingOf(court);
    QList<OldPictureTriangle> result;
    for (const Triangle &t : mapping.triangles) {
        OldPictureTriangle triangle;
        for (int i = 0; i < 3; ++i) {
            triangle.picture[i] = mapping.anchors[t.corners[i]].picture;
            triangle.court[i] = mapping.anchors[t.corners[i]].court;
        }
        result.append(triangle);
    }
    return result;
}

} // namespace play
