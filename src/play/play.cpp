#include "play/play.h"

#include "resources/layouts.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace play {

namespace {

// The court pictures' sizes in logical pixels, 15 twips each.
constexpr QSizeF kHalfCourt(1057 * kTwipsPerPixel, 638 * kTwipsPerPixel);
constexpr QSizeF kWholeCourt(1059 * kTwipsPerPixel, 615 * kTwipsPerPixel);

// The board's starting row of a jersey, "ally1" to "enemy5", as its centre.
QPointF startingPosition(const layouts::BoardLayout &board, int piece)
{
    const bool ally = sideOf(piece) == Side::Ally;
    const int index = ally ? piece : piece - kPlayersPerSide;
    const QByteArray name = QByteArray(ally ? "ally" : "enemy") + QByteArray::number(index + 1);
    for (const layouts::ControlSpec &row : board.controls) {
        if (name == row.name)
            return QPointF(row.left + row.width / 2.0, row.top + row.height / 2.0);
    }
    return {};
}

} // namespace

QSizeF courtSize(Court court)
{
    return court == Court::Half ? kHalfCourt : kWholeCourt;
}

Play newPlay(Court court)
{
    const layouts::BoardLayout &board = court == Court::Half ? layouts::halfCourt : layouts::wholeCourt;
    Play play;
    play.court = court;
    for (int i = 0; i < kPlayerCount; ++i)
        play.roster[i].number = i % kPlayersPerSide + 1;
    Step step;
    for (int piece = 0; piece < kPlayerCount; ++piece)
        step.positions[piece] = startingPosition(board, piece);
    step.ballHolder = 0;
    step.positions[kBall] = heldBallPosition(step.positions[0]);
    play.steps.append(step);
    return play;
}

QPointF clampToCourt(Court court, QPointF position)
{
    // A jersey stays wholly on the court, the ball too.
    const QSizeF size = courtSize(court);
    const double marginX = kJerseyWidth / 2;
    const double marginY = kJerseyHeight / 2;
    return QPointF(std::clamp(position.x(), marginX, size.width() - marginX),
        std::clamp(position.y(), marginY, size.height() - marginY));
}

bool isOnCourt(Court court, QPointF point)
{
    const QSizeF size = courtSize(court);
    // Written so that NaN, which compares false, is outside too.
    return point.x() >= 0 && point.x() <= size.width() && point.y() >= 0 && point.y() <= size.height();
}

QPointF toCourtEdge(Court court, QPointF point)
{
    const QSizeF size = courtSize(court);
    const auto within
        = [](double value, double extent) { return std::isnan(value) ? 0 : std::clamp(value, 0.0, extent); };
    return QPointF(within(point.x(), size.width()), within(point.y(), size.height()));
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

QPointF heldBallPosition(QPointF holderPosition)
{
    // On the holder's right shoulder, clear of the number and of a neighbour in a row.
    return holderPosition + QPointF(kJerseyWidth / 4, -kJerseyHeight / 2);
}

QPointF ballPosition(const std::array<QPointF, kPieceCount> &positions, int ballHolder)
{
    if (ballHolder >= 0 && ballHolder < kPlayerCount)
        return heldBallPosition(positions[ballHolder]);
    return positions[kBall];
}

QPointF ballPosition(const Step &step)
{
    return ballPosition(step.positions, step.ballHolder);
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
