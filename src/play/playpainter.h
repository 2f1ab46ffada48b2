#pragma once

#include "play/motion.h"

#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include <functional>
#include <optional>

class QColor;
class QPainter;

namespace play {
struct CourtGeometry;
}

// The one painter of plays: the editor's court, thumbnails, and every picture made of a
// play go through it, so a play looks the same everywhere. It draws in the court's own
// measure (centimetres of its geometry, courtgeometry.h); the caller's transform maps them
// on to the device (fitCourt), so the court, the jerseys and their numbers stay sharp at any
// size. However that transform turns the court, jerseys, the ball and texts are drawn
// upright on the device.
namespace play {

// Where a drawing goes. On paper (a PDF, a printer) the jerseys are drawn flat, without the
// sheen the screen shows, and the court without the maker's mark: a transparent gradient
// costs a PDF a shading and a soft mask at every jersey, nine tenths of its size, and the
// mark's lettering goes into it as outlines, most of a court's size; neither shows much in
// print, and a playbook holds hundreds of courts. A picture (PNG, SVG, GIF, the clipboard)
// looks as the screen does, but for the maker's mark, which it leaves off unless the user
// asks for it (then it is drawn for the Screen).
enum class Medium { Screen, Picture, Paper };

// The play's court to scale (drawCourtToScale), over its whole extent; for the Screen with
// the maker's mark on the floor out of bounds.
void drawCourt(QPainter &painter, const Play &play, Medium medium = Medium::Screen);

// A player's jersey centred on a position, with its label (jerseyText) and, under it, its
// name where the jersey does not show it.
void drawPlayer(QPainter &painter, const Play &play, int player, QPointF centre, Medium medium = Medium::Screen);

// The ball centred on a position.
void drawBall(QPainter &painter, QPointF centre);

// A piece centred on a position: a player's jersey, or the ball.
void drawPiece(QPainter &painter, const Play &play, int piece, QPointF centre);

// What the drawing of a piece centred on the origin may cover, upright: the ball, or a
// jersey with room under it for the player's name.
QRectF pieceExtent(int piece);

// Registers the faces the painter draws with, built into the library.
void registerFonts();

// The two layers of a mark: its line, drawn under the pieces, and its ends (arrowheads, a
// screen's bar, a handoff's bars), drawn over them, so that no jersey or name plate hides
// where a mark goes.
enum class MarkPart { Line, End, Whole };

// An action's mark in its colour, as basketball play diagrams draw it: a cut solid with an
// arrowhead, a pass dashed with an arrowhead, a dribble zigzag with an arrowhead, a screen
// solid ending in a bar across it, a handoff, a shot to the basket, a pen stroke, a text, a
// defender's slide dotted with an arrowhead.
// A pass or handoff ends at the edge of its receiver's jersey and name plate.
void drawAction(QPainter &painter, const Play &play, int step, int action, MarkPart part = MarkPart::Whole);

// The ends of the actions of a step, over the pieces: all of them, or, a time into the step's
// playback (as timeline gives it), those of the actions still under way. A player who has
// run to the end of a line stands over its arrowhead, which lies under the pieces by then.
void drawMarkEnds(QPainter &painter, const Play &play, int step);
void drawMarkEnds(QPainter &painter, const Play &play, int step, const Timeline &timeline, double seconds);

// The moves of a step that no mark shows (placedMoves: pieces the next step places
// elsewhere, which playback glides there), each a faint dotted line with a small head, for
// the editor.
void drawPlacedMoves(QPainter &painter, const Play &play, int step);

// The line an action's mark follows, from end to end, for hit tests and selection.
QPainterPath actionLine(const Play &play, int step, int action);

// Whether an action's line (a text's centre) passes within a distance of a point, in time
// proportional to its points.
bool actionPassesWithin(const Play &play, int step, int action, QPointF point, double distance);

// The line of an action stroked a width wide in a colour: a selection's glow.
void drawHighlight(QPainter &painter, const Play &play, int step, int action, const QColor &colour, double width);

// The marks of a step's actions in their order, the last on top, each in the part that
// partOf gives it (none: left out). A step whose lines would cost the painter's own stroking
// far too much (thousands of points, lines across the court again and again) has its lines
// drawn through an ink layer (play/inklayer.h), and the ends of its marks over them all.
using MarkParts = std::function<std::optional<MarkPart>(int action)>;
void drawActions(QPainter &painter, const Play &play, int step, const MarkParts &partOf);
// The same through the ink layer whatever the lines cost.
void inkActions(QPainter &painter, const Play &play, int step, const MarkParts &partOf);

// A whole step: the court, its actions' lines, the pieces where the step starts in their
// stacking order, then the actions' ends.
void drawStep(QPainter &painter, const Play &play, int step, Medium medium = Medium::Screen);

// A step as it looks a time into its playback: as drawStep, with the pieces where they
// stand at that time (placementAt).
void drawFrame(QPainter &painter, const Play &play, int step, double seconds);

// The layers of a frame, for drawing many frames of one step: what stays under the pieces
// (the court and the step's marks: their lines for a still step, whose ends all go over the
// pieces; whole for a playing one) and what moves (the pieces where a placement puts them,
// in their stacking order); drawFrame is these, then drawMarkEnds over them.
void drawStepMarks(
    QPainter &painter, const Play &play, int step, Medium medium = Medium::Screen, MarkPart part = MarkPart::Line);
void drawPieces(QPainter &painter, const Play &play, const Placement &placement, Medium medium = Medium::Screen);

// The transform that shows a play's court centred in a target rectangle at the largest
// scale that fits, keeping its proportions, turned as it is shown (courtToTarget).
QTransform fitCourt(const Play &play, const QRectF &target);
// The size of the play's court as it is shown, in centimetres (shownSize): for the
// proportions of a picture of it.
QSizeF shownCourtSize(const Play &play);

// A court to scale from its rule set's measures, in court coordinates (centimetres, see
// courtgeometry.h; courtToTarget maps them on to a target): the floor out of bounds over the
// extent, the court inside its boundary lines, then its lines as wide as the rules say, never
// thinner than a device pixel so that a small picture still shows them. On the screen a light
// wood with tinted lanes and an orange ring (a Picture too); on paper black lines on white.
void drawCourtToScale(QPainter &painter, const CourtGeometry &court, Medium medium = Medium::Screen);

} // namespace play
