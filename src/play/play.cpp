#include "play/play.h"

#include "play/courtgeometry.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace play {

namespace {

// The starting rows, as on the board: on a half court a row of each side across the court
// near its far line, the opponents on the left as it is shown and the allies on the right;
// on a whole court the opponents' row in the left half and the allies' in the right, along
// the bottom sideline. Each row's jerseys this far apart, the nearest this far from the
// middle, and the rows this far inside the line they run along.
constexpr double kRowSpacing = 110;
constexpr double kRowFromMiddle = 250;
constexpr double kRowInsideLine = 150;

QPointF startingPosition(const CourtGeometry &court, int piece)
{
    const bool ally = sideOf(piece) == Side::Ally;
    const int index = ally ? piece : piece - kPlayersPerSide;
    // Ally 1 nearest the middle and Ally 5 farthest, Opponent 1 farthest and Opponent 5
    // nearest, each row reading 1 to 5 from left to right.
    const double along
        = ally ? kRowFromMiddle + kRowSpacing * index : kRowFromMiddle + kRowSpacing * (kPlayersPerSide - 1 - index);
    if (court.court == Court::Half) {
        // Shown turned: the court's y runs from right to left.
        const double farLine = std::min(court.playingCourt.right(), 0.0);
        return QPointF(farLine - kRowInsideLine, ally ? -along : along);
    }
    return QPointF(ally ? along : -along, court.playingCourt.bottom() - kRowInsideLine);
}

// A point brought within the court's extent, a margin inside its edges; a coordinate that is
// not a number comes to the low edge.
QPointF withinExtent(const Play &play, QPointF point, double margin)
{
    const QRectF extent = courtExtent(play).adjusted(margin, margin, -margin, -margin);
    const auto within
        = [](double value, double low, double high) { return std::isnan(value) ? low : std::clamp(value, low, high); };
    return QPointF(within(point.x(), extent.left(), extent.right()), within(point.y(), extent.top(), extent.bottom()));
}

} // namespace

const CourtGeometry &courtOf(const Play &play)
{
    return sharedCourtGeometry(play.rules, play.court);
}

QRectF courtExtent(const Play &play)
{
    return courtOf(play).extent;
}

Play newPlay(Court court, RuleSet rules)
{
    Play play;
    play.rules = rules;
    play.court = offersCourt(rules, court) ? court : Court::Half;
    for (int i = 0; i < kPlayerCount; ++i)
        play.roster[i].number = i % kPlayersPerSide + 1;
    const CourtGeometry &geometry = courtOf(play);
    Step step;
    for (int piece = 0; piece < kPlayerCount; ++piece)
        step.positions[piece] = startingPosition(geometry, piece);
    step.ballHolder = 0;
    step.positions[kBall] = heldBallPosition(play, step.positions[0]);
    play.steps.append(step);
    return play;
}

QPointF clampToCourt(const Play &play, QPointF position)
{
    // A jersey stays wholly within the extent, the ball too, however the court is turned.
    return withinExtent(play, position, std::max(kJerseyWidth, kJerseyHeight) / 2);
}

bool isOnCourt(const Play &play, QPointF point)
{
    const QRectF extent = courtExtent(play);
    // Written so that NaN, which compares false, is outside too.
    return point.x() >= extent.left() && point.x() <= extent.right() && point.y() >= extent.top()
        && point.y() <= extent.bottom();
}

QPointF toCourtEdge(const Play &play, QPointF point)
{
    return withinExtent(play, point, 0);
}

QRectF jerseyFootprint(const Play &play, QPointF centre)
{
    // The half court is shown turned a quarter: a jersey's width runs along its x.
    const QSizeF size
        = play.court == Court::Half ? QSizeF(kJerseyHeight, kJerseyWidth) : QSizeF(kJerseyWidth, kJerseyHeight);
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

void startFirstRun(Step &step, int player)
{
    for (Action &action : step.actions) {
        if (action.player == player && movesPlayer(action.kind) && !action.points.isEmpty()) {
            action.points.first() = step.positions[player];
            return;
        }
    }
}

qsizetype characterCount(const QString &text)
{
    return text.size() - std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLowSurrogate(); });
}

QString leftCharacters(const QString &text, qsizetype count)
{
    qsizetype units = 0;
    for (qsizetype characters = 0; units < text.size() && characters < count; ++characters)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() && text.at(units + 1).isLowSurrogate() ? 2
                                                                                                                    : 1;
    return text.left(units);
}

QPointF heldBallPosition(const Play &play, QPointF holderPosition)
{
    // On the holder's right shoulder, clear of the number and of a neighbour in a row: up and
    // to the right as the court is shown, which on the turned half court is towards its end
    // line and its y's negative side.
    const QPointF shown(kJerseyWidth / 4, -kJerseyHeight / 2);
    const QPointF beside = holderPosition + (play.court == Court::Half ? QPointF(shown.y(), -shown.x()) : shown);
    // A holder at the edge of the room out of bounds keeps the ball on the picture: it comes
    // in over the shoulder rather than past the edge.
    return withinExtent(play, beside, kBallDiameter / 2);
}

QPointF ballPosition(const Play &play, const std::array<QPointF, kPieceCount> &positions, int ballHolder)
{
    if (ballHolder >= 0 && ballHolder < kPlayerCount)
        return heldBallPosition(play, positions[ballHolder]);
    return positions[kBall];
}

QPointF ballPosition(const Play &play, const Step &step)
{
    return ballPosition(play, step.positions, step.ballHolder);
}

QString positionText(Position position)
{
    static const char *const texts[kPositionCount] = { "", "PG", "SG", "SF", "PF", "C" };
    return QLatin1StringView(texts[std::clamp(int(position), 0, kPositionCount - 1)]);
}

namespace {

JerseyLabel labelOf(const Play &play, int player)
{
    return sideOf(player) == Side::Ally ? play.labels.allies : play.labels.opponents;
}

} // namespace

QString jerseyText(const Play &play, int player)
{
    const Player &entry = play.roster[player];
    switch (labelOf(play, player)) {
    case JerseyLabel::Name:
        if (!entry.name.isEmpty())
            return entry.name;
        break;
    case JerseyLabel::Position:
        if (entry.position != Position::None)
            return positionText(entry.position);
        break;
    case JerseyLabel::X:
        if (sideOf(player) == Side::Opponent)
            return QStringLiteral("X%1").arg(player - kPlayersPerSide + 1);
        break;
    case JerseyLabel::Number:
        break;
    }
    return QString::number(entry.number);
}

bool showsNamePlate(const Play &play, int player)
{
    const Player &entry = play.roster[player];
    return !entry.name.isEmpty() && labelOf(play, player) != JerseyLabel::Name;
}

QList<int> sharedNumbers(const Roster &roster)
{
    QList<int> shared;
    for (int player = 0; player < kPlayerCount; ++player) {
        for (int mate = 0; mate < kPlayerCount; ++mate) {
            if (mate != player && sideOf(mate) == sideOf(player) && roster[mate].number == roster[player].number) {
                shared.append(player);
                break;
            }
        }
    }
    return shared;
}

QString pieceLabel(int piece)
{
    if (piece == kBall)
        return QCoreApplication::translate("play", "Ball");
    if (sideOf(piece) == Side::Ally)
        return QCoreApplication::translate("play", "Ally %1").arg(piece + 1);
    return QCoreApplication::translate("play", "Opponent %1").arg(piece - kPlayersPerSide + 1);
}

} // namespace play
