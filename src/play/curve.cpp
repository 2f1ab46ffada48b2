#include "play/curve.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace play {

namespace {

// The library's hypot guards against overflow, which centimetres of a court never come near, at several
// times the cost; lines are measured at ten points of each piece.
double norm(QPointF v)
{
    return std::sqrt(v.x() * v.x() + v.y() * v.y());
}

QPointF pointOf(const Curve::Piece &p, double t)
{
    const double u = 1 - t;
    return u * u * u * p[0] + 3 * u * u * t * p[1] + 3 * u * t * t * p[2] + t * t * t * p[3];
}

QPointF slopeOf(const Curve::Piece &p, double t)
{
    const double u = 1 - t;
    return 3 * u * u * (p[1] - p[0]) + 6 * u * t * (p[2] - p[1]) + 3 * t * t * (p[3] - p[2]);
}

double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double lengthSquared = QPointF::dotProduct(ab, ab);
    const double t = lengthSquared > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / lengthSquared, 0.0, 1.0) : 0.0;
    return norm(p - (a + t * ab));
}

} // namespace

Curve::Curve(const QList<QPointF> &points)
    : points_(points)
{
    ends_.reserve(pieceCount());
    double total = 0;
    for (qsizetype i = 0; i < pieceCount(); ++i) {
        total += lengthOf(piece(i));
        ends_.append(total);
    }
}

Curve::Piece Curve::piece(qsizetype index) const
{
    return pieceOf(points_, index);
}

Curve::Piece Curve::pieceOf(const QList<QPointF> &points, qsizetype index)
{
    // A Catmull-Rom spline through the points, as pathThrough draws it: each piece's
    // tangents point from the point before to the point after, the ends repeating
    // themselves; a line through two points is straight.
    const qsizetype last = points.size() - 1;
    const QPointF from = points.at(index);
    const QPointF to = points.at(index + 1);
    if (last == 1)
        return { from, from + (to - from) / 3, from + (to - from) * 2 / 3, to };
    const QPointF before = points.at(std::max<qsizetype>(index - 1, 0));
    const QPointF after = points.at(std::min(index + 2, last));
    return { from, from + (to - before) / 6, to - (after - from) / 6, to };
}

double Curve::pieceLength(qsizetype index) const
{
    return ends_.at(index) - pieceStart(index);
}

double Curve::lengthOf(const Piece &piece)
{
    // Five Gauss-Legendre nodes on each half of the piece: exact for a straight piece,
    // within a small fraction of a percent for the bends a coach draws.
    static constexpr double kNodes[]
        = { 0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640, 0.9061798459386640 };
    static constexpr double kWeights[]
        = { 0.5688888888888889, 0.4786286704993665, 0.4786286704993665, 0.2369268850561891, 0.2369268850561891 };
    double total = 0;
    for (const double half : { 0.0, 0.5 }) {
        for (int i = 0; i < 5; ++i)
            total += kWeights[i] * norm(slopeOf(piece, half + 0.25 * (kNodes[i] + 1))) * 0.25;
    }
    return total;
}

QPolygonF Curve::flattened(const Piece &piece, double tolerance)
{
    // As many straight pieces as keep within the tolerance of the curve (Wang's bound, from
    // how far the controls bend away from a straight line).
    const double bend = std::max(norm(piece[0] - 2 * piece[1] + piece[2]), norm(piece[1] - 2 * piece[2] + piece[3]));
    const int pieces = std::clamp(int(std::ceil(std::sqrt(0.75 * bend / std::max(tolerance, 1e-9)))), 1, 64);
    QPolygonF line;
    line.reserve(pieces + 1);
    line << piece[0];
    for (int k = 1; k < pieces; ++k)
        line << pointOf(piece, double(k) / pieces);
    line << piece[3];
    return line;
}

QPointF Curve::pointOn(const Piece &piece, double t)
{
    return pointOf(piece, t);
}

QPointF Curve::slopeOn(const Piece &piece, double t)
{
    return slopeOf(piece, t);
}

Curve::Place Curve::at(double distance) const
{
    if (pieceCount() == 0)
        return { start(), {} };
    distance = std::clamp(std::isnan(distance) ? 0.0 : distance, 0.0, length());
    const qsizetype index
        = std::min<qsizetype>(std::lower_bound(ends_.begin(), ends_.end(), distance) - ends_.begin(), pieceCount() - 1);
    const Piece p = piece(index);
    const double pieceLength = this->pieceLength(index);
    // Within the piece, along 32 chords, each taken at its share of the piece's length.
    constexpr int kChords = 32;
    std::array<QPointF, kChords + 1> points;
    std::array<double, kChords + 1> along {};
    for (int k = 0; k <= kChords; ++k) {
        points[k] = pointOf(p, double(k) / kChords);
        if (k > 0)
            along[k] = along[k - 1] + norm(points[k] - points[k - 1]);
    }
    const double wanted = pieceLength > 0 ? (distance - pieceStart(index)) / pieceLength * along[kChords] : 0;
    int k = 1;
    while (k < kChords && along[k] < wanted)
        ++k;
    const double chord = along[k] - along[k - 1];
    const double fraction = chord > 0 ? std::clamp((wanted - along[k - 1]) / chord, 0.0, 1.0) : 1.0;
    const QPointF point = points[k - 1] + (points[k] - points[k - 1]) * fraction;
    QPointF slope = slopeOf(p, (k - 1 + fraction) / kChords);
    if (norm(slope) < 1e-9)
        slope = p[3] - p[0];
    const double l = norm(slope);
    return { point, l > 1e-9 ? slope / l : QPointF() };
}

bool Curve::passesWithin(QPointF point, double distance) const
{
    if (points_.size() == 1)
        return norm(point - points_.first()) <= distance;
    for (qsizetype i = 0; i < pieceCount(); ++i) {
        const Piece p = piece(i);
        // A piece lies within the box of its four points.
        const double left = std::min({ p[0].x(), p[1].x(), p[2].x(), p[3].x() }) - distance;
        const double right = std::max({ p[0].x(), p[1].x(), p[2].x(), p[3].x() }) + distance;
        const double top = std::min({ p[0].y(), p[1].y(), p[2].y(), p[3].y() }) - distance;
        const double bottom = std::max({ p[0].y(), p[1].y(), p[2].y(), p[3].y() }) + distance;
        if (point.x() < left || point.x() > right || point.y() < top || point.y() > bottom)
            continue;
        const QPolygonF line = flattened(p, std::max(distance / 8, 0.5));
        for (qsizetype k = 1; k < line.size(); ++k) {
            if (distanceToSegment(point, line[k - 1], line[k]) <= distance)
                return true;
        }
    }
    return false;
}

} // namespace play
