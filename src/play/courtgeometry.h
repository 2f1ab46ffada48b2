#pragma once

#include "play/courtrules.h"

#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

// A court's lines made from its rule set's row, in court coordinates: centimetres from the
// middle of the line that halves the court (of a half-court game's court, the middle of its
// far boundary line), x along the court's length towards the right-hand end, y across it
// towards the bottom sideline. A whole court runs from -length/2 to length/2; a half court is
// the left-hand half, its end line at -length/2 (a half-court game's at -length), its basket
// near that end line. The same place keeps its coordinates on the half and the whole court.
namespace play {

// Room out of bounds beyond the court on every side, where pieces may stand: an inbounder
// behind the end line or a sideline.
inline constexpr double kRoomOutOfBounds = metres(2);

enum class CourtLineKind {
    Boundary, // the end lines and sidelines, and a half-court game's far line
    CentreLine,
    CentreCircle, // and the inner circle
    ThreePoint,
    Lane, // the lane lines and the free-throw line
    FreeThrowCircle, // the half outside the lane
    FreeThrowDashes, // the half inside it, where the rule set draws it
    RestrictedArc,
    Mark, // lane marks and sideline marks, filled
    Backboard,
    Ring,
};

// One line: its centre line stroked with its width (flat ends, mitred corners), or, where the
// width is 0, an area filled.
struct CourtLine {
    CourtLineKind kind;
    QPainterPath path;
    double width = 0;
};

struct CourtGeometry {
    RuleSet ruleSet = RuleSet::Fiba;
    Court court = Court::Whole;
    QRectF playingCourt; // inside the boundary lines
    QRectF extent; // the playing court with the room out of bounds (for a half court of a
                   // whole-court game, that much of the other half beyond the centre line)
    QList<QPointF> baskets; // the rings' centres, the left-hand one first
    QList<QPolygonF> lanes; // the lanes' areas, lines included, for their tint
    QList<CourtLine> lines;
};

// The lines of a rule set's half or whole court. A whole court of a half-court game is its
// half court.
CourtGeometry courtGeometry(RuleSet ruleSet, Court court);

// The same lines, made once for the program's life, for what asks for them at every frame
// or every check of a position.
const CourtGeometry &sharedCourtGeometry(RuleSet ruleSet, Court court);

// The court's extent as it is shown: a whole court lengthwise; a half court turned a quarter
// clockwise, its end line at the top and its basket below it, as play diagrams show it.
QSizeF shownSize(const CourtGeometry &court);

// The turn of the court as it is shown: a quarter clockwise for a half court, none for a
// whole court.
QTransform shownTurn(const CourtGeometry &court);

// The transform from court coordinates to a target rectangle that shows the court's extent
// turned as shownSize says, centred, at the largest scale that fits, keeping its proportions.
QTransform courtToTarget(const CourtGeometry &court, const QRectF &target);

} // namespace play
