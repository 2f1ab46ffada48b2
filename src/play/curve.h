#pragma once

#include <QList>
#include <QPointF>
#include <QPolygonF>

#include <array>

// The smooth curve through an action's points (the one pathThrough makes), walked piece by
// piece without a QPainterPath: its length, a point a distance along it and how near it
// passes a point each cost a few evaluations of one piece, so that a line through
// thousands of points is measured once and then followed, drawn and hit in time that does
// not grow with the square of its points.
namespace play {

class Curve {
public:
    using Piece = std::array<QPointF, 4>; // a cubic Bézier's start, two controls and end

    Curve() = default;
    explicit Curve(const QList<QPointF> &points);

    // A piece of the curve through points, without measuring the rest.
    static Piece pieceOf(const QList<QPointF> &points, qsizetype index);

    bool isEmpty() const { return points_.isEmpty(); }
    qsizetype pieceCount() const { return points_.size() > 1 ? points_.size() - 1 : 0; }
    Piece piece(qsizetype index) const;
    // The length of a piece, and of the whole line.
    double pieceLength(qsizetype index) const;
    double length() const { return ends_.isEmpty() ? 0 : ends_.last(); }
    // How far along the line a piece starts.
    double pieceStart(qsizetype index) const { return index > 0 ? ends_.at(index - 1) : 0; }
    QPointF start() const { return points_.value(0); }
    QPointF end() const { return points_.isEmpty() ? QPointF() : points_.last(); }

    // The point a distance along the line (clamped to its ends), and the unit direction the
    // line runs in there (none where it has no length).
    struct Place {
        QPointF point;
        QPointF direction;
    };
    Place at(double distance) const;

    // Whether the line passes within a distance of a point.
    bool passesWithin(QPointF point, double distance) const;

    // A piece as a polyline that strays at most a tolerance from it (in at most 64 straight
    // pieces), its start included.
    static QPolygonF flattened(const Piece &piece, double tolerance);
    // A piece's length, by Gauss-Legendre quadrature over each half.
    static double lengthOf(const Piece &piece);
    // The point of a piece at a parameter from 0 (its start) to 1 (its end), and the way it
    // runs there (not of unit length).
    static QPointF pointOn(const Piece &piece, double t);
    static QPointF slopeOn(const Piece &piece, double t);

private:
    QList<QPointF> points_;
    QList<double> ends_; // how far along the line each piece ends
};

} // namespace play
