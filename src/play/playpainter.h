#pragma once

#include "play/motion.h"

#include <QPainterPath>
#include <QRectF>
#include <QTransform>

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
// print, and a playbook holds hundreds of courts.
enum class Medium { Screen, Paper };

// The play's court to scale (drawCourtToScale), over its whole extent.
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

// An action's mark in its colour, as basketball play diagrams draw it: a cut solid with an
// arrowhead, a pass dashed with an arrowhead, a dribble zigzag with an arrowhead, a screen
// solid ending in a bar across it, a handoff, a shot to the basket, a pen stroke, a text, a
// defender's slide dotted with an arrowhead.
void drawAction(QPainter &painter, const Play &play, int step, int action);

// The line an action's mark follows, from end to end, for hit tests and selection.
QPainterPath actionLine(const Play &play, int step, int action);

// A whole step: the court, its actions, then the pieces where the step starts, in their
// stacking order.
void drawStep(QPainter &painter, const Play &play, int step, Medium medium = Medium::Screen);

// A step as it looks a time into its playback: the court, its actions, and the pieces where
// they stand at that time (placementAt).
void drawFrame(QPainter &painter, const Play &play, int step, double seconds);

// The two layers of a frame, for drawing many frames of one step: what stays (the court and
// the step's actions) and what moves (the pieces where a placement puts them, in their
// stacking order). drawFrame is the one over the other.
void drawStepMarks(QPainter &painter, const Play &play, int step, Medium medium = Medium::Screen);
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
// wood with tinted lanes and an orange ring; on paper black lines on white.
void drawCourtToScale(QPainter &painter, const CourtGeometry &court, Medium medium = Medium::Screen);

} // namespace play
