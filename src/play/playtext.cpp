#include "play/playtext.h"

#include "play/courtgeometry.h"
#include "play/motion.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>
#include <limits>
#include <numbers>

namespace play {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("play", text);
}

// A spot of one end of the court, with a second name for when it lies in the backcourt: the
// offence attacking the other basket faces away from this one, so its left and right are
// the other way round.
struct Spot {
    const char *name;
    const char *backcourt;
    QPointF at; // in the frame of one end (spotsOf)
};

// Where a player would stand at each spot coaches name, read off a rule set's own lines, in
// the frame of the left-hand end: u from the end line's inner edge into the court, v across
// it towards the offence's left as it faces that basket (the court's y).
QList<Spot> spotsOf(const CourtRules &rules)
{
    const double basket = rules.basketFromEndLine;
    const double halfWidth = rules.width / 2;
    const double laneSide = rules.laneWidth / 2;
    // The block: the widest lane mark's middle, or where FIBA's would be about the basket.
    double block = basket + metres(1.275);
    double widest = 0;
    for (const LaneMark &mark : rules.laneMarks) {
        if (mark.along > widest) {
            widest = mark.along;
            block = mark.fromEndLine + mark.along / 2;
        }
    }
    // Where the corner three is taken from, and how far out the wings and the top are; a
    // court with no three-point line has them where FIBA's would be.
    const double cornerLine
        = rules.threePointRadius > 0 ? halfWidth - rules.threePointFromSideline : halfWidth - metres(0.9);
    const double arc = (rules.threePointRadius > 0 ? rules.threePointRadius : metres(6.75)) + metres(0.6);
    const double wing = arc * std::numbers::sqrt2 / 2;
    QList<Spot> spots {
        { QT_TRANSLATE_NOOP("play", "the basket"), QT_TRANSLATE_NOOP("play", "the basket in the backcourt"),
            { basket + metres(0.2), 0 } },
        { QT_TRANSLATE_NOOP("play", "the lane"), QT_TRANSLATE_NOOP("play", "the lane in the backcourt"),
            { (basket + rules.freeThrowLine) / 2, 0 } },
        { QT_TRANSLATE_NOOP("play", "the left block"), QT_TRANSLATE_NOOP("play", "the right block in the backcourt"),
            { block, laneSide + metres(0.3) } },
        { QT_TRANSLATE_NOOP("play", "the right block"), QT_TRANSLATE_NOOP("play", "the left block in the backcourt"),
            { block, -laneSide - metres(0.3) } },
        { QT_TRANSLATE_NOOP("play", "the left elbow"), QT_TRANSLATE_NOOP("play", "the right elbow in the backcourt"),
            { rules.freeThrowLine, laneSide } },
        { QT_TRANSLATE_NOOP("play", "the right elbow"), QT_TRANSLATE_NOOP("play", "the left elbow in the backcourt"),
            { rules.freeThrowLine, -laneSide } },
        { QT_TRANSLATE_NOOP("play", "the free-throw line"),
            QT_TRANSLATE_NOOP("play", "the free-throw line in the backcourt"), { rules.freeThrowLine, 0 } },
        { QT_TRANSLATE_NOOP("play", "the left short corner"),
            QT_TRANSLATE_NOOP("play", "the right short corner in the backcourt"),
            { basket, (laneSide + cornerLine) / 2 } },
        { QT_TRANSLATE_NOOP("play", "the right short corner"),
            QT_TRANSLATE_NOOP("play", "the left short corner in the backcourt"),
            { basket, -(laneSide + cornerLine) / 2 } },
        { QT_TRANSLATE_NOOP("play", "the left corner"), QT_TRANSLATE_NOOP("play", "the right corner in the backcourt"),
            { metres(1.25), (cornerLine + halfWidth) / 2 } },
        { QT_TRANSLATE_NOOP("play", "the right corner"), QT_TRANSLATE_NOOP("play", "the left corner in the backcourt"),
            { metres(1.25), -(cornerLine + halfWidth) / 2 } },
        { QT_TRANSLATE_NOOP("play", "the left wing"), QT_TRANSLATE_NOOP("play", "the right wing in the backcourt"),
            { basket + wing, std::min(wing, cornerLine) } },
        { QT_TRANSLATE_NOOP("play", "the right wing"), QT_TRANSLATE_NOOP("play", "the left wing in the backcourt"),
            { basket + wing, -std::min(wing, cornerLine) } },
        { QT_TRANSLATE_NOOP("play", "the top of the key"),
            QT_TRANSLATE_NOOP("play", "the top of the key in the backcourt"), { basket + arc, 0 } },
    };
    // Half court along the centre line, in its middle and towards either sideline; a
    // half-court game's far line is no half court.
    if (!rules.halfCourtOnly) {
        for (double v : { 0.0, halfWidth - metres(1.5), -(halfWidth - metres(1.5)) }) {
            spots.append({ QT_TRANSLATE_NOOP("play", "half court"), QT_TRANSLATE_NOOP("play", "half court"),
                { rules.length / 2, v } });
        }
    }
    return spots;
}

// A screen is set for the teammate nearest its end within this reach.
constexpr double kScreenReach = 3 * kJerseyHeight;

bool isPlayer(int piece)
{
    return piece >= 0 && piece < kPlayerCount;
}

} // namespace

QString spotName(RuleSet ruleSet, Court court, QPointF position, CourtEnd attacked)
{
    const CourtRules &rules = courtRules(ruleSet);
    const CourtGeometry &geometry = sharedCourtGeometry(ruleSet, court);
    // The end the position belongs to, and the position in that end's frame: the right-hand
    // end is the left-hand one turned half round. Its names are the backcourt's when the
    // offence attacks the other end.
    const bool rightEnd = geometry.court == Court::Whole && position.x() > 0;
    const bool backcourt = geometry.court == Court::Whole && rightEnd != (attacked == CourtEnd::Right);
    const double u
        = rightEnd ? geometry.playingCourt.right() - position.x() : position.x() - geometry.playingCourt.left();
    const double v = rightEnd ? -position.y() : position.y();
    if (u < 0)
        return backcourt ? tr("out of bounds on the baseline in the backcourt") : tr("out of bounds on the baseline");
    if (v > rules.width / 2) {
        return backcourt ? tr("out of bounds on the right sideline in the backcourt")
                         : tr("out of bounds on the left sideline");
    }
    if (v < -rules.width / 2) {
        return backcourt ? tr("out of bounds on the left sideline in the backcourt")
                         : tr("out of bounds on the right sideline");
    }
    const QList<Spot> spots = spotsOf(rules);
    const Spot *nearest = &spots.front();
    double best = std::numeric_limits<double>::max();
    for (const Spot &spot : spots) {
        if (const double d = std::hypot(spot.at.x() - u, spot.at.y() - v); d < best) {
            best = d;
            nearest = &spot;
        }
    }
    return tr(backcourt ? nearest->backcourt : nearest->name);
}

QString playerText(const Play &play, int player)
{
    if (!isPlayer(player))
        return tr("a player");
    const Player &entry = play.roster[player];
    QString text = QString::number(entry.number);
    if (sideOf(player) == Side::Opponent)
        text.prepend(QLatin1Char('X'));
    if (!entry.name.isEmpty())
        text += QStringLiteral(" (%1)").arg(entry.name);
    return text;
}

QString actionText(const Play &play, int step, int index)
{
    const Action &action = play.steps.at(step).actions.at(index);
    const QString who = playerText(play, action.player);
    const CourtEnd attacked = play.court == Court::Whole ? attackedEnd(play) : CourtEnd::Left;
    const QString end
        = action.points.isEmpty() ? QString() : spotName(play.rules, play.court, action.points.last(), attacked);
    switch (action.kind) {
    case ActionKind::Cut:
        return tr("%1 cuts to %2.").arg(who, end);
    case ActionKind::Dribble:
        return tr("%1 dribbles to %2.").arg(who, end);
    case ActionKind::Slide:
        return tr("%1 slides to %2.").arg(who, end);
    case ActionKind::Pass:
        if (!isPlayer(action.receiver))
            return tr("%1 passes.").arg(who);
        return tr("%1 passes to %2.").arg(who, playerText(play, action.receiver));
    case ActionKind::Handoff:
        if (!isPlayer(action.receiver))
            return tr("%1 hands off.").arg(who);
        return tr("%1 hands off to %2.").arg(who, playerText(play, action.receiver));
    case ActionKind::Shot: {
        const QPointF from = isPlayer(action.player) ? positionBefore(play, step, index, action.player) : QPointF();
        return tr("%1 shoots from %2.").arg(who, spotName(play.rules, play.court, from, attacked));
    }
    case ActionKind::Screen: {
        // Whom the screen is for: the teammate standing nearest where it is set.
        int screened = kNoPlayer;
        double nearest = kScreenReach;
        for (int mate = 0; isPlayer(action.player) && !action.points.isEmpty() && mate < kPlayerCount; ++mate) {
            if (mate == action.player || sideOf(mate) != sideOf(action.player))
                continue;
            const QPointF d = positionBefore(play, step, index, mate) - action.points.last();
            if (const double distance = std::hypot(d.x(), d.y()); distance < nearest) {
                nearest = distance;
                screened = mate;
            }
        }
        if (screened != kNoPlayer)
            return tr("%1 screens for %2.").arg(who, playerText(play, screened));
        return tr("%1 sets a screen at %2.").arg(who, end);
    }
    case ActionKind::Text:
        return tr("Written on the court: \"%1\".").arg(action.text.simplified());
    case ActionKind::Pen:
        break;
    }
    return QString();
}

QString stepText(const Play &play, int step)
{
    QStringList parts { tr("Step %1.").arg(step + 1) };
    for (int action = 0; action < play.steps.at(step).actions.size(); ++action) {
        if (const QString text = actionText(play, step, action); !text.isEmpty())
            parts.append(text);
    }
    if (const QString note = play.steps.at(step).note.simplified(); !note.isEmpty())
        parts.append(note);
    return parts.join(QLatin1Char(' '));
}

QString playText(const Play &play, const QString &name)
{
    QStringList lines { name };
    if (!play.tags.isEmpty())
        lines.append(tr("Tags: %1").arg(play.tags.join(QStringLiteral(", "))));
    for (int step = 0; step < play.steps.size(); ++step)
        lines.append(stepText(play, step));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace play
