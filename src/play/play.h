#pragma once

#include "play/action.h"
#include "play/courtrules.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <array>

// A play as plain values: the court, the roster and the steps. Positions are in the court's
// own measure, centimetres in its geometry's coordinates (courtgeometry.h: from the middle of
// the centre line, x along the court, y across it), so a play never depends on the screen
// and a player on the block stands on the block of whichever court draws it.
namespace play {

struct CourtGeometry;

enum class Side { Ally, Opponent };

// Pieces are numbered 0 to 10: allies 0 to 4, opponents 5 to 9, then the ball.
inline constexpr int kPlayersPerSide = 5;
inline constexpr int kPlayerCount = 2 * kPlayersPerSide;
inline constexpr int kBall = kPlayerCount;
inline constexpr int kPieceCount = kPlayerCount + 1;
// No one holds the ball: it lies where its own position says.
inline constexpr int kNoHolder = -1;

inline constexpr int kMaxNumber = 99;
inline constexpr int kMaxNameLength = 24;
inline constexpr int kMaxNoteLength = 4000;
inline constexpr int kMaxSteps = 10000;
inline constexpr int kMaxTags = 16;
inline constexpr int kMaxTagLength = 32;

inline Side sideOf(int piece)
{
    return piece < kPlayersPerSide ? Side::Ally : Side::Opponent;
}

// Where a player plays, as coaches write it on a jersey: PG, SG, SF, PF, C.
enum class Position { None, PointGuard, ShootingGuard, SmallForward, PowerForward, Centre };
inline constexpr int kPositionCount = 6;

struct Player {
    int number = 0; // 0 to kMaxNumber, shown on the jersey
    QString name; // short, at most kMaxNameLength characters, may be empty
    Position position = Position::None;

    bool operator==(const Player &) const = default;
};

// What a side's jerseys show: the number, the name or the position; for the opponents also
// X1 to X5 by their place in the roster, as coaches write defenders. A player without the
// name or the position asked for shows the number.
enum class JerseyLabel { Number, Name, Position, X };

struct JerseyLabels {
    JerseyLabel allies = JerseyLabel::Number;
    JerseyLabel opponents = JerseyLabel::Number;

    bool operator==(const JerseyLabels &) const = default;
};

using Roster = std::array<Player, kPlayerCount>;

struct Step {
    std::array<QPointF, kPieceCount> positions; // centres; the ball's counts only while it is free
    int ballHolder = 0; // a player, or kNoHolder
    QString note;
    QList<Action> actions; // drawn on the step, run in this order where they depend on each other

    bool operator==(const Step &) const = default;
};

struct Play {
    Court court = Court::Half; // always Half for a half-court game (offersCourt)
    RuleSet rules = RuleSet::Fiba;
    Roster roster;
    JerseyLabels labels;
    QList<Step> steps; // never empty in a valid play
    // Category tags for the library ("Inbounds", "Zone offence"): at most kMaxTags, each one
    // line of 1 to kMaxTagLength characters, no two alike.
    QStringList tags;

    bool operator==(const Play &) const = default;
};

// The play's court, its rule set's half or whole: its lines, its baskets and its extent.
const CourtGeometry &courtOf(const Play &play);
// Where positions may lie: the court and the room out of bounds around it.
QRectF courtExtent(const Play &play);

// A new play on a rule set's half or whole court: one step with the ten jerseys in their
// starting rows, and the ball with ally 1; the roster numbered 1 to 5 on each side, no names.
Play newPlay(Court court, RuleSet rules = RuleSet::Fiba);

// The nearest point of the court's extent to a piece's position where the piece's jersey
// lies wholly within it, so that nothing is lost off the board: an inbounder may stand out
// of bounds, never beyond the room drawn there.
QPointF clampToCourt(const Play &play, QPointF position);

// Whether a point lies within the court's extent (its edges included): where an action's
// points, a text and every position must lie. NaN lies nowhere.
bool isOnCourt(const Play &play, QPointF point);

// The nearest point of the court's extent to a point: a line drawn or dragged past it ends
// on its edge. NaN comes to the extent's corner.
QPointF toCourtEdge(const Play &play, QPointF point);

// The rectangle a jersey covers about its centre, in the court's coordinates: upright as
// the court is shown, so turned with the half court.
QRectF jerseyFootprint(const Play &play, QPointF centre);

// A player's first run of a step (cut, dribble, screen) starts where the step places the
// player: after the player or the step before it moved, that run starts from there.
void startFirstRun(Step &step, int player);

// The centre of a held ball: beside its holder's jersey, on its right shoulder as the court
// is shown, and within the court's extent.
QPointF heldBallPosition(const Play &play, QPointF holderPosition);

// Where the ball is drawn: beside its holder, or, held by no one, where it lies.
QPointF ballPosition(const Play &play, const std::array<QPointF, kPieceCount> &positions, int ballHolder);
// Where the ball of a step is drawn where the step starts.
QPointF ballPosition(const Play &play, const Step &step);

// Characters as a person counts them (code points): a character beyond the Basic
// Multilingual Plane is one, not two UTF-16 units. Every limit of names, notes, tags and
// texts is counted so.
qsizetype characterCount(const QString &text);

// The text cut to at most a number of characters, never inside a character.
QString leftCharacters(const QString &text, qsizetype count);

// "Ally 3", "Opponent 2", "Ball": the piece's name in messages and undo texts.
QString pieceLabel(int piece);

// "PG", "SG", "SF", "PF", "C"; empty for Position::None. The same in every language: it is
// what coaches write.
QString positionText(Position position);

// What a player's jersey shows, as the play's labels choose: "4", "Sam", "PG" or "X2".
QString jerseyText(const Play &play, int player);
// Whether a player's name goes on a plate under the jersey: the player has one and the
// jersey does not show it already.
bool showsNamePlate(const Play &play, int player);

// The players whose number a teammate wears too, in roster order.
QList<int> sharedNumbers(const Roster &roster);

// Size of a jersey and of the ball on every court, in centimetres: larger than life, as
// play diagrams draw them, so that a number reads on a thumbnail of the whole court.
inline constexpr double kJerseyWidth = 90;
inline constexpr double kJerseyHeight = 117.5;
inline constexpr double kBallDiameter = 51;

} // namespace play
