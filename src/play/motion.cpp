#include "play/motion.h"

#include "play/courtgeometry.h"
#include "play/curve.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <optional>

namespace play {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("play", text);
}

bool isPlayer(int piece)
{
    return piece >= 0 && piece < kPlayerCount;
}

// How one action of a step runs: whether it can, when, and the line it follows (the
// player's run, or the ball's flight).
struct Run {
    bool runs = false;
    double start = 0;
    double end = 0;
    Curve path;
    double length = 0;
};

// A piece's move from where a step's actions leave it to where the next step places it
// (the coach dragged it there): a straight line, run after the piece's own actions. The
// ball's leaves its holder, or the spot where it lies, once both players have arrived.
struct Glide {
    bool moves = false;
    double start = 0;
    double end = 0;
    QPointF from;
    QPointF to;
};

struct StepRun {
    QList<Run> runs;
    Placement end; // once the actions have run
    std::array<Glide, kPieceCount> glides;
    // The next step's start, where the step's playback leaves every piece; none for the last.
    std::optional<Placement> next;
    double motionEnd = 0; // when the last action or glide ends
};

// Whether an action's ball part can run from a placement: its player holds the ball and,
// for a pass or handoff, gives it to a teammate.
bool ballActionRuns(const Action &action, const Placement &at)
{
    if (at.ballHolder != action.player)
        return false;
    if (action.kind == ActionKind::Pass || action.kind == ActionKind::Handoff) {
        return isPlayer(action.receiver) && action.receiver != action.player
            && sideOf(action.receiver) == sideOf(action.player);
    }
    return true;
}

// The players an action involves: its player, and its receiver.
bool involves(const Action &action, int player)
{
    return action.player == player || action.receiver == player;
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

// Adds to a step's run the glides that take every piece from where its actions leave it to
// where the next step starts it, so that playback never makes a piece jump between steps.
void glideToNext(StepRun &run, const Play &play, const Placement &next, std::array<double, kPlayerCount> &playerFree,
    double ballFree)
{
    const Placement &at = run.end;
    for (int player = 0; player < kPlayerCount; ++player) {
        const QPointF from = at.positions[player];
        const QPointF to = next.positions[player];
        if (from == to)
            continue;
        const double start = playerFree[player];
        playerFree[player] = start + distance(from, to) / kRunSpeed;
        run.glides[player] = Glide { true, start, playerFree[player], from, to };
    }
    const int holder = at.ballHolder;
    const int receiver = next.ballHolder;
    if (!(isPlayer(holder) && holder == receiver)) {
        // The ball leaves from beside its holder once the holder has arrived, or from where
        // it lies, and comes to where the next step has it.
        const QPointF from = isPlayer(holder) ? heldBallPosition(play, next.positions[holder]) : at.positions[kBall];
        const QPointF to = ballPosition(play, next.positions, receiver);
        if (holder != receiver || from != to) {
            double start = ballFree;
            if (isPlayer(holder))
                start = std::max(start, playerFree[holder]);
            if (isPlayer(receiver))
                start = std::max(start, playerFree[receiver]);
            run.glides[kBall] = Glide { true, start, start + distance(from, to) / kPassSpeed, from, to };
        }
    }
    for (const Glide &glide : run.glides)
        run.motionEnd = std::max(run.motionEnd, glide.end);
    run.next = next;
}

// Runs a step's actions in the order of its list. Each action waits for the earlier ones
// that involve one of its players (so a player's actions follow each other, and a pass
// waits for the cut it feeds) and, for a ball action, for the previous ball action; all
// else runs at the same time. Since everything an action waits for comes earlier in the
// list, walking the list keeps the placement at each action's start. Untimed, the lines are
// not measured: where the step ends, which actions run and the glides' ends need only their
// points.
StepRun runStep(const Play &play, int stepIndex, bool timed = true)
{
    const Step &step = play.steps.at(stepIndex);
    StepRun result;
    result.end = startOf(step);
    Placement &at = result.end;
    result.runs.reserve(step.actions.size());
    std::array<double, kPlayerCount> playerFree {}; // when each player's last action ends
    double ballFree = 0; // when the last ball action ends
    for (const Action &action : step.actions) {
        Run run;
        if (isAnnotation(action.kind) || !isPlayer(action.player)) {
            result.runs.append(run);
            continue;
        }
        const bool ball = needsBall(action.kind);
        if (movesPlayer(action.kind)) {
            run.runs = action.points.size() >= 2 && (!ball || ballActionRuns(action, at));
            if (run.runs && timed)
                run.path = Curve(action.points);
        } else if (ball && ballActionRuns(action, at)) {
            run.runs = true;
            const QPointF from = heldBallPosition(play, at.positions[action.player]);
            const QPointF to = action.kind == ActionKind::Shot ? basketPosition(play, at.positions[action.player])
                                                               : heldBallPosition(play, at.positions[action.receiver]);
            if (timed)
                run.path = Curve(QList<QPointF> { from } + action.points + QList<QPointF> { to });
            else if (action.kind == ActionKind::Shot)
                run.path = Curve({ to });
        }
        if (!run.runs) {
            result.runs.append(run);
            continue;
        }
        run.start = playerFree[action.player];
        if (isPlayer(action.receiver))
            run.start = std::max(run.start, playerFree[action.receiver]);
        if (ball)
            run.start = std::max(run.start, ballFree);
        run.length = run.path.length();
        const double speed = movesPlayer(action.kind) ? kRunSpeed : kPassSpeed;
        run.end = run.start + run.length / speed;

        playerFree[action.player] = run.end;
        if (isPlayer(action.receiver))
            playerFree[action.receiver] = run.end;
        if (ball)
            ballFree = run.end;

        if (movesPlayer(action.kind))
            at.positions[action.player] = action.points.last();
        if (action.kind == ActionKind::Pass || action.kind == ActionKind::Handoff) {
            at.ballHolder = action.receiver;
        } else if (action.kind == ActionKind::Shot) {
            at.ballHolder = kNoHolder;
            at.positions[kBall] = run.path.end();
        }
        result.runs.append(run);
    }
    for (const Run &r : result.runs)
        result.motionEnd = std::max(result.motionEnd, r.end);
    if (stepIndex + 1 < play.steps.size())
        glideToNext(result, play, startOf(play.steps.at(stepIndex + 1)), playerFree, ballFree);
    return result;
}

// A step's length: its last action's or glide's end, and the pause after it.
double durationOf(const StepRun &run)
{
    return run.motionEnd + kStepPause;
}

QPointF pointAt(const Run &run, double seconds)
{
    if (run.length <= 0 || run.end <= run.start)
        return run.path.end();
    const double fraction = std::clamp((seconds - run.start) / (run.end - run.start), 0.0, 1.0);
    return run.path.at(run.length * fraction).point;
}

QString kindName(ActionKind kind)
{
    return actionLabel(kind).toLower();
}

// "passes", "hands off", ...: what the player of a ball action does, in messages.
QString ballVerb(ActionKind kind)
{
    switch (kind) {
    case ActionKind::Pass:
        return tr("passes");
    case ActionKind::Handoff:
        return tr("hands off");
    case ActionKind::Dribble:
        return tr("dribbles");
    default:
        return tr("shoots");
    }
}

} // namespace

Placement startOf(const Step &step)
{
    return Placement { step.positions, step.ballHolder };
}

Placement endOf(const Play &play, int step)
{
    return runStep(play, step, false).end;
}

namespace {

// The checks of checkActions; without the rules of possession (who may pass, to whom), only
// whether each action's values are whole.
QString checkStep(const Play &play, int stepIndex, bool possession)
{
    const Step &step = play.steps.at(stepIndex);
    const QString where = tr("step %1: ").arg(stepIndex + 1);
    if (step.actions.size() > kMaxActions)
        return where + tr("the step has %1 actions; a step has at most %2").arg(step.actions.size()).arg(kMaxActions);
    Placement at = startOf(step);
    for (qsizetype i = 0; i < step.actions.size(); ++i) {
        const Action &action = step.actions[i];
        const QString kind = kindName(action.kind);
        if (action.points.size() > kMaxPoints)
            return where + tr("action %1, a %2, has more than %3 points").arg(i + 1).arg(kind).arg(kMaxPoints);
        for (const QPointF &p : action.points) {
            if (!isOnCourt(play, p))
                return where + tr("action %1, a %2, has a point outside the court").arg(i + 1).arg(kind);
        }
        if (isAnnotation(action.kind)) {
            if (action.player != kNoPlayer || action.receiver != kNoPlayer)
                return where
                    + tr("action %1, a %2, belongs to a player; annotations belong to none").arg(i + 1).arg(kind);
            if (action.kind == ActionKind::Pen && !action.text.isEmpty())
                return where + tr("action %1, a pen stroke, has a text; only a text has one").arg(i + 1);
            if (action.kind == ActionKind::Pen && action.points.size() < 2)
                return where + tr("action %1, a pen stroke, has fewer than two points").arg(i + 1);
            if (action.kind == ActionKind::Text && action.points.size() != 1)
                return where + tr("action %1, a text, must have exactly one point, its centre").arg(i + 1);
            if (action.kind == ActionKind::Text && characterCount(action.text) > kMaxTextLength)
                return where + tr("action %1, a text, is longer than %2 characters").arg(i + 1).arg(kMaxTextLength);
            continue;
        }
        if (!isPlayer(action.player))
            return where + tr("action %1, a %2, is by no player on the court").arg(i + 1).arg(kind);
        const QString player = pieceLabel(action.player);
        if (!action.text.isEmpty())
            return where + tr("the %1 of %2 has a text; only a text has one").arg(kind, player);
        if (movesPlayer(action.kind) && action.points.size() < 2)
            return where + tr("the %1 of %2 has fewer than two points").arg(kind, player);
        const bool gives = action.kind == ActionKind::Pass || action.kind == ActionKind::Handoff;
        if (gives && !possession) {
            if (action.receiver != kNoPlayer && !isPlayer(action.receiver))
                return where + tr("the %1 of %2 goes to no player").arg(kind, player);
        } else if (gives) {
            if (!isPlayer(action.receiver))
                return where + tr("the %1 of %2 goes to nobody").arg(kind, player);
            if (action.receiver == action.player)
                return where + tr("%1 %2 to themselves").arg(player, ballVerb(action.kind));
            if (sideOf(action.receiver) != sideOf(action.player)) {
                return where
                    + tr("%1 %2 to %3, who is not a teammate")
                          .arg(player, ballVerb(action.kind), pieceLabel(action.receiver));
            }
        } else if (action.receiver != kNoPlayer) {
            return where + tr("the %1 of %2 has a receiver; only a pass or a handoff has one").arg(kind, player);
        }
        if (possession && needsBall(action.kind) && at.ballHolder != action.player) {
            if (at.ballHolder == kNoHolder)
                return where + tr("%1 %2 without the ball; it lies free").arg(player, ballVerb(action.kind));
            return where
                + tr("%1 %2 without the ball; %3 has it").arg(player, ballVerb(action.kind), pieceLabel(at.ballHolder));
        }
        // The action runs: the next ones see its effect.
        if (movesPlayer(action.kind))
            at.positions[action.player] = action.points.last();
        if (gives)
            at.ballHolder = action.receiver;
        else if (action.kind == ActionKind::Shot)
            at.ballHolder = kNoHolder;
    }
    return {};
}

} // namespace

QPointF positionBefore(const Play &play, int step, int action, int player)
{
    const Step &s = play.steps.at(step);
    QPointF position = isPlayer(player) ? s.positions[player] : QPointF();
    for (qsizetype i = 0; i < action && i < s.actions.size(); ++i) {
        const Action &earlier = s.actions[i];
        if (movesPlayer(earlier.kind) && earlier.player == player && !earlier.points.isEmpty())
            position = earlier.points.last();
    }
    return position;
}

QList<PlacedMove> placedMoves(const Play &play, int step)
{
    const StepRun run = runStep(play, step, false);
    QList<PlacedMove> moves;
    for (int piece = 0; piece < kPieceCount; ++piece) {
        if (const Glide &glide = run.glides[piece]; glide.moves)
            moves.append(PlacedMove { piece, glide.from, glide.to });
    }
    return moves;
}

QString checkContinuity(const Play &play, int step)
{
    if (step < 0 || step + 1 >= play.steps.size())
        return {};
    const StepRun run = runStep(play, step, false);
    const Step &next = play.steps.at(step + 1);
    const QList<Action> &actions = play.steps.at(step).actions;
    const QString where = tr("step %1: ").arg(step + 1);
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const Action &action = actions[i];
        // The player's last run of the step is the one that leaves them somewhere.
        if (!run.runs[i].runs || !movesPlayer(action.kind) || run.end.positions[action.player] != action.points.last())
            continue;
        if (next.positions[action.player] != action.points.last()) {
            return where
                + tr("the %1 of %2 ends away from where step %3 places them")
                      .arg(kindName(action.kind), pieceLabel(action.player))
                      .arg(step + 2);
        }
    }
    const int holder = run.end.ballHolder;
    if (!isPlayer(holder) || next.ballHolder == holder)
        return {};
    if (isPlayer(next.ballHolder)) {
        return where
            + tr("%1 ends the step with the ball, but step %2 gives it to %3 with no pass")
                  .arg(pieceLabel(holder))
                  .arg(step + 2)
                  .arg(pieceLabel(next.ballHolder));
    }
    return where
        + tr("%1 ends the step with the ball, but in step %2 it lies free with no pass or shot")
              .arg(pieceLabel(holder))
              .arg(step + 2);
}

QString checkActions(const Play &play, int step)
{
    return checkStep(play, step, true);
}

QString checkActionValues(const Play &play, int step)
{
    return checkStep(play, step, false);
}

bool settle(Play &play, int fromStep)
{
    bool changed = false;
    for (int step = std::max(fromStep, 0); step + 1 < play.steps.size(); ++step) {
        const StepRun run = runStep(play, step, false);
        const QList<Action> &actions = play.steps[step].actions;
        Step &next = play.steps[step + 1];
        bool ballMoved = false;
        for (qsizetype i = 0; i < actions.size(); ++i) {
            if (!run.runs[i].runs)
                continue;
            const int player = actions[i].player;
            if (movesPlayer(actions[i].kind) && next.positions[player] != run.end.positions[player]) {
                next.positions[player] = run.end.positions[player];
                changed = true;
                startFirstRun(next, player);
            }
            ballMoved = ballMoved || needsBall(actions[i].kind);
        }
        if (!ballMoved)
            continue;
        if (next.ballHolder != run.end.ballHolder) {
            next.ballHolder = run.end.ballHolder;
            changed = true;
        }
        if (run.end.ballHolder == kNoHolder && next.positions[kBall] != run.end.positions[kBall]) {
            next.positions[kBall] = run.end.positions[kBall];
            changed = true;
        }
    }
    return changed;
}

bool settleChange(Play &play, const Play &before, int fromStep)
{
    bool changed = false;
    if (play.steps.size() == before.steps.size()) {
        for (int step = std::max(fromStep, 0); step + 1 < play.steps.size(); ++step) {
            const Placement oldEnd = endOf(before, step);
            const Placement newEnd = endOf(play, step);
            const Step &was = before.steps[step + 1];
            Step &next = play.steps[step + 1];
            for (int piece = 0; piece < kPieceCount; ++piece) {
                // A piece that started the next step where this one ended it, and that the
                // change did not place itself, goes on from the new end.
                if (was.positions[piece] != oldEnd.positions[piece] || next.positions[piece] != was.positions[piece]
                    || newEnd.positions[piece] == oldEnd.positions[piece])
                    continue;
                next.positions[piece] = newEnd.positions[piece];
                changed = true;
                if (piece != kBall)
                    startFirstRun(next, piece);
            }
            if (was.ballHolder == oldEnd.ballHolder && next.ballHolder == was.ballHolder
                && newEnd.ballHolder != oldEnd.ballHolder) {
                next.ballHolder = newEnd.ballHolder;
                changed = true;
            }
        }
    }
    return settle(play, fromStep) || changed;
}

QPointF basketPosition(const Play &play, QPointF shooter)
{
    const QList<QPointF> &baskets = courtOf(play).baskets;
    if (baskets.size() < 2)
        return baskets.value(0);
    return shooter.x() < 0 ? baskets[0] : baskets[1];
}

CourtEnd attackedEnd(const Play &play)
{
    if (play.court == Court::Half || play.steps.isEmpty())
        return CourtEnd::Left;
    const auto endOfHalf = [](QPointF at) { return at.x() < 0 ? CourtEnd::Left : CourtEnd::Right; };
    for (int step = 0; step < play.steps.size(); ++step) {
        const QList<Action> &actions = play.steps.at(step).actions;
        for (int i = 0; i < actions.size(); ++i) {
            const Action &action = actions.at(i);
            if (action.kind == ActionKind::Shot && action.player >= 0 && action.player < kPlayerCount)
                return endOfHalf(basketPosition(play, positionBefore(play, step, i, action.player)));
        }
    }
    const Placement end = endOf(play, int(play.steps.size()) - 1);
    return endOfHalf(ballPosition(play, end.positions, end.ballHolder));
}

Play mirrored(const Play &play, bool endToEnd)
{
    // About the court's real middle: left to right (sideline to sideline) is across the line
    // through the baskets, y = 0; end to end across the centre line, x = 0. Neither leaves the
    // extent, which is even about both.
    const bool flipX = play.court == Court::Whole && endToEnd;
    const bool flipY = !flipX;
    const auto flip = [&](QPointF p) { return QPointF(flipX ? -p.x() : p.x(), flipY ? -p.y() : p.y()); };
    Play result = play;
    for (Step &step : result.steps) {
        for (QPointF &p : step.positions)
            p = flip(p);
        for (Action &action : step.actions) {
            for (QPointF &p : action.points)
                p = flip(p);
        }
    }
    return result;
}

namespace {

Timeline timelineOf(const StepRun &run)
{
    Timeline result;
    for (const Run &r : run.runs)
        result.actions.append(Span { r.start, r.end });
    result.duration = durationOf(run);
    return result;
}

} // namespace

Timeline timeline(const Play &play, int step)
{
    return timelineOf(runStep(play, step));
}

namespace {

// Where every piece stands at a time into a step whose run is worked out.
Placement placementIn(const Play &play, int step, const StepRun &run, double seconds)
{
    if (std::isnan(seconds))
        seconds = 0;
    const QList<Action> &actions = play.steps.at(step).actions;
    Placement at = startOf(play.steps.at(step));
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const Run &r = run.runs[i];
        const Action &action = actions[i];
        if (!r.runs || seconds < r.start)
            continue;
        const bool done = seconds >= r.end;
        if (movesPlayer(action.kind)) {
            at.positions[action.player] = done ? action.points.last() : pointAt(r, seconds);
        } else if (!done) { // the ball in flight
            at.ballHolder = kNoHolder;
            at.positions[kBall] = pointAt(r, seconds);
        } else if (action.kind == ActionKind::Shot) {
            at.ballHolder = kNoHolder;
            at.positions[kBall] = r.path.end();
        } else {
            at.ballHolder = action.receiver;
        }
    }
    if (!run.next)
        return at;
    // Once everything has moved the pieces stand as the next step starts them.
    if (seconds >= run.motionEnd)
        return *run.next;
    const auto along = [seconds](const Glide &glide) {
        const double fraction = glide.end > glide.start ? (seconds - glide.start) / (glide.end - glide.start) : 1;
        return glide.from + (glide.to - glide.from) * std::clamp(fraction, 0.0, 1.0);
    };
    for (int player = 0; player < kPlayerCount; ++player) {
        if (const Glide &glide = run.glides[player]; glide.moves && seconds >= glide.start)
            at.positions[player] = along(glide);
    }
    if (const Glide &ball = run.glides[kBall]; ball.moves && seconds >= ball.start) {
        if (seconds < ball.end) {
            at.ballHolder = kNoHolder;
            at.positions[kBall] = along(ball);
        } else {
            at.ballHolder = run.next->ballHolder;
            at.positions[kBall] = run.next->positions[kBall];
        }
    }
    return at;
}

} // namespace

Placement placementAt(const Play &play, int step, double seconds)
{
    return placementIn(play, step, runStep(play, step), seconds);
}

double playDuration(const Play &play)
{
    return PlayMotion(play).duration();
}

double stepStartTime(const Play &play, int step)
{
    return PlayMotion(play).stepStartTime(step);
}

PlayTime locate(const Play &play, double seconds)
{
    return PlayMotion(play).locate(seconds);
}

struct PlayMotion::Data {
    Play play;
    QList<StepRun> runs;
    QList<double> durations;
    QList<double> starts; // each step's start in the play's time
    double duration = 0;
};

PlayMotion::PlayMotion(const Play &play)
{
    auto data = std::make_shared<Data>();
    data->play = play;
    for (int step = 0; step < play.steps.size(); ++step) {
        data->runs.append(runStep(play, step));
        data->starts.append(data->duration);
        data->durations.append(durationOf(data->runs.last()));
        data->duration += data->durations.last();
    }
    d_ = std::move(data);
}

double PlayMotion::duration() const
{
    return d_->duration;
}

double PlayMotion::stepStartTime(int step) const
{
    if (step <= 0)
        return 0;
    return step < d_->starts.size() ? d_->starts[step] : d_->duration;
}

PlayTime PlayMotion::locate(double seconds) const
{
    const QList<double> &durations = d_->durations;
    seconds = std::isnan(seconds) ? 0 : std::max(seconds, 0.0);
    for (int step = 0; step < durations.size(); ++step) {
        if (seconds < durations[step] || step + 1 == durations.size())
            return PlayTime { step, std::min(seconds, durations[step]) };
        seconds -= durations[step];
    }
    return {};
}

Placement PlayMotion::placementAt(int step, double seconds) const
{
    return placementIn(d_->play, step, d_->runs.at(step), seconds);
}

Timeline PlayMotion::timeline(int step) const
{
    return timelineOf(d_->runs.at(step));
}

} // namespace play
