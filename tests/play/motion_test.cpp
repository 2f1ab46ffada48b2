#include "play/motion.h"
#include "play/playfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace play;

namespace {

// A half court with the allies in a row 300 cm apart along it, the opponents in a row beside
// them, and the ball with Ally 1.
Play rowPlay()
{
    Play play = newPlay(Court::Half);
    Step &step = play.steps.front();
    for (int player = 0; player < kPlayerCount; ++player)
        step.positions[player] = QPointF(-1400 + 300 * (player % kPlayersPerSide), player < 5 ? 0 : 300);
    step.ballHolder = 0;
    return play;
}

Action cut(int player, QPointF from, QPointF to, ActionKind kind = ActionKind::Cut)
{
    return Action { kind, player, kNoPlayer, { from, to } };
}

Action pass(int player, int receiver, ActionKind kind = ActionKind::Pass)
{
    return Action { kind, player, receiver };
}

Action shot(int player)
{
    return Action { ActionKind::Shot, player };
}

bool near(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y()) < 1;
}

} // namespace

struct PossessionCase {
    const char *name;
    QList<Action> actions;
    int holder; // at the step's end
    QString fault; // checkActions'
};

void PrintTo(const PossessionCase &c, std::ostream *os)
{
    *os << c.name;
}

class Possession : public ::testing::TestWithParam<PossessionCase> { };

TEST_P(Possession, FollowsTheBallActionsInOrder)
{
    Play play = rowPlay();
    play.steps.front().actions = GetParam().actions;
    const Placement end = endOf(play, 0);
    EXPECT_EQ(end.ballHolder, GetParam().holder);
    EXPECT_EQ(checkActions(play, 0), GetParam().fault);
    if (end.ballHolder == kNoHolder)
        EXPECT_EQ(end.positions[kBall], basketPosition(play, end.positions[0]));
}

INSTANTIATE_TEST_SUITE_P(Actions, Possession,
    ::testing::Values(PossessionCase { "PassFromTheHolder", { pass(0, 1) }, 1, {} },
        PossessionCase { "HandoffFromTheHolder", { pass(0, 1, ActionKind::Handoff) }, 1, {} },
        PossessionCase {
            "PassFromANonHolder", { pass(2, 1) }, 0, "step 1: Ally 3 passes without the ball; Ally 1 has it" },
        PossessionCase {
            "PassToAnOpponent", { pass(0, 6) }, 0, "step 1: Ally 1 passes to Opponent 2, who is not a teammate" },
        PossessionCase { "PassToNobody", { pass(0, kNoPlayer) }, 0, "step 1: the pass of Ally 1 goes to nobody" },
        PossessionCase { "PassToThemselves", { pass(0, 0) }, 0, "step 1: Ally 1 passes to themselves" },
        PossessionCase { "Shot", { shot(0) }, kNoHolder, {} },
        PossessionCase { "ShotThenPassOfTheFreeBall", { shot(0), pass(0, 1) }, kNoHolder,
            "step 1: Ally 1 passes without the ball; it lies free" },
        PossessionCase {
            "DribbleThenPass", { cut(0, { -1400, 0 }, { -1200, -200 }, ActionKind::Dribble), pass(0, 1) }, 1, {} },
        PossessionCase { "DribbleOfANonHolder", { cut(1, { -1100, 0 }, { -1200, -200 }, ActionKind::Dribble) }, 0,
            "step 1: Ally 2 dribbles without the ball; Ally 1 has it" },
        PossessionCase { "PassesAlongTheList", { pass(0, 1), pass(1, 2), pass(2, 3) }, 3, {} },
        PossessionCase { "SecondPassOfTheFirstPasser", { pass(0, 1), pass(0, 2) }, 1,
            "step 1: Ally 1 passes without the ball; Ally 2 has it" },
        PossessionCase { "CutOfNoPlayer", { cut(kNoPlayer, { -1600, -500 }, { -1599, -499 }) }, 0,
            "step 1: action 1, a cut, is by no player on the court" },
        PossessionCase { "CutOfOnePoint", { Action { ActionKind::Cut, 3, kNoPlayer, { { -1599.9, -499.9 } } } }, 0,
            "step 1: the cut of Ally 4 has fewer than two points" },
        PossessionCase { "PointOffTheCourt", { cut(3, { -1000, 0 }, { -1600.5, 0 }) }, 0, // beyond the room
            "step 1: action 1, a cut, has a point outside the court" },
        PossessionCase {
            "OpponentsPass", { pass(5, 6) }, 0, "step 1: Opponent 1 passes without the ball; Ally 1 has it" }),
    [](const auto &info) { return info.param.name; });

TEST(EndOf, MovesTheCuttersDribblersAndScreenersToTheirLinesEnds)
{
    Play play = rowPlay();
    play.steps.front().actions = {
        cut(1, { -1100, 0 }, { -1000, -300 }),
        cut(0, { -1400, 0 }, { -1300, -100 }, ActionKind::Dribble),
        cut(7, { -800, 300 }, { -750, 200 }, ActionKind::Screen),
        Action { ActionKind::Pen, kNoPlayer, kNoPlayer, { { -1590, -490 }, { -1510, -410 } } },
    };
    const Placement end = endOf(play, 0);
    EXPECT_EQ(end.positions[1], QPointF(-1000, -300));
    EXPECT_EQ(end.positions[0], QPointF(-1300, -100));
    EXPECT_EQ(end.positions[7], QPointF(-750, 200));
    EXPECT_EQ(end.positions[2], play.steps.front().positions[2]);
    EXPECT_EQ(end.ballHolder, 0);
}

TEST(Settle, TheNextStepStartsWhereTheActionsLeftThePiecesItMoved)
{
    Play play = rowPlay();
    Step second = play.steps.front();
    second.positions[4] = QPointF(-200, -300); // placed by hand: no action moves Ally 5
    play.steps << second << second;
    play.steps[0].actions = { cut(1, { -1100, 0 }, { -1000, -300 }), pass(0, 1) };
    play.steps[1].actions = { cut(1, { -1000, -300 }, { -800, -400 }, ActionKind::Dribble), shot(1) };

    EXPECT_TRUE(settle(play));
    EXPECT_EQ(play.steps[1].positions[1], QPointF(-1000, -300));
    EXPECT_EQ(play.steps[1].ballHolder, 1);
    EXPECT_EQ(play.steps[1].positions[4], QPointF(-200, -300));
    EXPECT_EQ(play.steps[2].ballHolder, kNoHolder);
    EXPECT_EQ(play.steps[2].positions[kBall], basketPosition(play, {}));
    EXPECT_EQ(play.steps[2].positions[1], QPointF(-800, -400));
    EXPECT_EQ(play.steps[2].positions[0], QPointF(-1400, 0)); // Ally 1 passed but did not move
    EXPECT_FALSE(settle(play));

    // Changing the first step's cut carries through the later steps.
    play.steps[0].actions[0].points.last() = QPointF(-900, -200);
    EXPECT_TRUE(settle(play));
    EXPECT_EQ(play.steps[1].positions[1], QPointF(-900, -200));
    EXPECT_EQ(play.steps[1].actions[0].points.first(), QPointF(-900, -200)); // the dribble follows
    EXPECT_EQ(play.steps[2].positions[1], QPointF(-800, -400));
    EXPECT_EQ(checkPlay(play), QString());
}

TEST(BasketPosition, IsTheRingOfTheBasketOfTheShootersHalf)
{
    // FIBA's rings are 1.575 m from the end lines of a 28 m court.
    EXPECT_EQ(basketPosition(newPlay(Court::Half), { -200, 700 }), QPointF(-1242.5, 0));
    EXPECT_EQ(basketPosition(newPlay(Court::Whole), { -10, 700 }), QPointF(-1242.5, 0));
    EXPECT_EQ(basketPosition(newPlay(Court::Whole), { 10, -700 }), QPointF(1242.5, 0));
    // An NBA ring is 63 in from its end line, of a 94 ft court.
    EXPECT_EQ(basketPosition(newPlay(Court::Whole, RuleSet::Nba), { 500, 0 }), QPointF(feet(47) - inches(63), 0));
}

TEST(Mirrored, TwiceGivesThePlayBackAndKeepsTheBaskets)
{
    for (const Court court : { Court::Half, Court::Whole }) {
        for (const bool endToEnd : { false, true }) {
            Play play = rowPlay();
            if (court == Court::Whole)
                play = newPlay(Court::Whole);
            play.steps.front().actions = { cut(1, { -1100, 0 }, { -1000, -300 }), pass(0, 1),
                Action { ActionKind::Text, kNoPlayer, kNoPlayer, { { -1530, -470 } }, Qt::red, "Go" } };
            const Play once = mirrored(play, endToEnd);
            EXPECT_NE(once, play);
            EXPECT_EQ(mirrored(once, endToEnd), play);
            EXPECT_EQ(once.steps.front().actions[2].text, "Go");
            EXPECT_EQ(checkPlay(once), QString());
        }
    }
    // About the court's real middle: left to right keeps each basket where it is; end to end
    // swaps the whole court's two.
    const auto mirrorPoint = [](Court court, QPointF p, bool endToEnd) {
        Play play = newPlay(court);
        play.steps.front().positions[kBall] = p;
        return mirrored(play, endToEnd).steps.front().positions[kBall];
    };
    const QPointF half = basketPosition(newPlay(Court::Half), {});
    EXPECT_EQ(mirrorPoint(Court::Half, half, false), half);
    EXPECT_EQ(mirrorPoint(Court::Half, half + QPointF(300, 400), false), half + QPointF(300, -400));
    const QPointF left(-1242.5, 0);
    const QPointF right(1242.5, 0);
    EXPECT_EQ(mirrorPoint(Court::Whole, left, true), right);
    EXPECT_EQ(mirrorPoint(Court::Whole, left, false), left);
    // Left to right on the whole court: a spot beside a basket swaps sides of it, the centre
    // circle stays put, and the room out of bounds on one side comes to the other.
    EXPECT_EQ(mirrorPoint(Court::Whole, left + QPointF(0, 90), false), left - QPointF(0, 90));
    EXPECT_EQ(mirrorPoint(Court::Whole, { 0, 0 }, false), QPointF(0, 0));
    EXPECT_EQ(mirrorPoint(Court::Whole, { 10, 950 }, false), QPointF(10, -950));
    EXPECT_EQ(mirrorPoint(Court::Whole, { -1600, 950 }, true), QPointF(1600, 950));
}

// Ally 2 cuts 600 cm (one second) while Ally 4 cuts 300 (half a second); the pass to
// Ally 2 waits for the cut it feeds, then flies straight between the held-ball spots.
class PlaybackTimes : public ::testing::Test {
protected:
    void SetUp() override
    {
        play = rowPlay();
        play.steps.front().actions = {
            cut(1, { -1100, 0 }, { -1100 + 600, 0 }),
            cut(3, { -500, 0 }, { -500, -300 }),
            pass(0, 1),
        };
        from = heldBallPosition(play, { -1400, 0 });
        to = heldBallPosition(play, { -500, 0 });
        flight = std::hypot(to.x() - from.x(), to.y() - from.y()) / kPassSpeed;
    }

    Play play;
    QPointF from;
    QPointF to;
    double flight = 0;
};

TEST_F(PlaybackTimes, RunsActionsTogetherUnlessOneFeedsAnother)
{
    const Timeline line = timeline(play, 0);
    ASSERT_EQ(line.actions.size(), 3);
    EXPECT_DOUBLE_EQ(line.actions[0].start, 0);
    EXPECT_DOUBLE_EQ(line.actions[0].end, 1);
    EXPECT_DOUBLE_EQ(line.actions[1].start, 0);
    EXPECT_DOUBLE_EQ(line.actions[1].end, 0.5);
    EXPECT_DOUBLE_EQ(line.actions[2].start, 1);
    EXPECT_DOUBLE_EQ(line.actions[2].end, 1 + flight);
    EXPECT_DOUBLE_EQ(line.duration, 1 + flight + kStepPause);

    Play still = rowPlay();
    EXPECT_DOUBLE_EQ(timeline(still, 0).duration, kStepPause);
}

TEST_F(PlaybackTimes, PlacesThePiecesAtChosenTimes)
{
    struct Case {
        double seconds;
        QPointF ally2;
        QPointF ally4;
        int holder;
        QPointF ball; // checked when free
    };
    const QPointF mid = (from + to) / 2;
    for (const Case &c : { Case { -1, { -1100, 0 }, { -500, 0 }, 0, {} },
             Case { 0.25, { -950, 0 }, { -500, -150 }, 0, {} }, Case { 0.75, { -650, 0 }, { -500, -300 }, 0, {} },
             Case { 1 + flight / 2, { -500, 0 }, { -500, -300 }, kNoHolder, mid },
             Case { 100, { -500, 0 }, { -500, -300 }, 1, {} } }) {
        const Placement at = placementAt(play, 0, c.seconds);
        EXPECT_TRUE(near(at.positions[1], c.ally2)) << c.seconds;
        EXPECT_TRUE(near(at.positions[3], c.ally4)) << c.seconds;
        EXPECT_EQ(at.ballHolder, c.holder) << c.seconds;
        if (c.holder == kNoHolder)
            EXPECT_TRUE(near(at.positions[kBall], c.ball)) << c.seconds;
    }
    EXPECT_EQ(placementAt(play, 0, 100), endOf(play, 0));
}

TEST_F(PlaybackTimes, LocatesTimesOfTheWholePlay)
{
    play.steps << play.steps.front();
    play.steps.back().actions.clear();
    const double first = timeline(play, 0).duration;
    EXPECT_DOUBLE_EQ(stepStartTime(play, 1), first);
    EXPECT_DOUBLE_EQ(playDuration(play), first + kStepPause);
    const PlayTime inSecond = locate(play, first + 0.25);
    EXPECT_EQ(inSecond.step, 1);
    EXPECT_NEAR(inSecond.seconds, 0.25, 1e-9);
    EXPECT_EQ(locate(play, 0.5).step, 0);
    EXPECT_EQ(locate(play, -3).seconds, 0);
    EXPECT_EQ(locate(play, std::nan("")).seconds, 0); // a slider's bad value starts the play
    EXPECT_EQ(placementAt(play, 0, std::nan("")), startOf(play.steps.front()));
    const PlayTime after = locate(play, 1e6);
    EXPECT_EQ(after.step, 1);
    EXPECT_DOUBLE_EQ(after.seconds, kStepPause);
}

TEST(Timeline, ABallActionWaitsForTheOneBeforeItAndAPasserCutsOnceTheBallIsGone)
{
    Play play = rowPlay();
    // Ally 1 dribbles a second, passes to Ally 2 beside, then cuts (a give and go); Ally 3
    // cuts from the start; the annotation takes no time.
    play.steps.front().actions = {
        cut(0, { -1400, 0 }, { -800, 0 }, ActionKind::Dribble),
        pass(0, 1),
        cut(0, { -800, 0 }, { -800, -300 }),
        cut(2, { -800, 0 }, { -800, 300 }),
        Action { ActionKind::Pen, kNoPlayer, kNoPlayer, { { -1599, -499 }, { -1598, -498 } } },
    };
    const double flight = std::hypot(300, 0) / kPassSpeed; // from (-800, 0) to (-1100, 0)
    const Timeline line = timeline(play, 0);
    EXPECT_DOUBLE_EQ(line.actions[1].start, 1);
    EXPECT_DOUBLE_EQ(line.actions[1].end, 1 + flight);
    EXPECT_DOUBLE_EQ(line.actions[2].start, 1 + flight);
    EXPECT_DOUBLE_EQ(line.actions[2].end, 1.5 + flight);
    EXPECT_DOUBLE_EQ(line.actions[3].start, 0);
    EXPECT_DOUBLE_EQ(line.actions[4].end, 0);
    // Mid-dribble the ball goes with its dribbler.
    const Placement dribbling = placementAt(play, 0, 0.5);
    EXPECT_EQ(dribbling.ballHolder, 0);
    EXPECT_TRUE(near(dribbling.positions[0], { -1100, 0 }));
}

namespace {

// The farthest any piece moves between two moments of the play a time apart, as playback
// shows them: at most a pass's flight in that time where nothing jumps.
double largestJump(const Play &play, double interval)
{
    const PlayMotion motion(play);
    double largest = 0;
    Placement before = motion.placementAt(0, 0);
    for (double t = interval; t <= motion.duration() + interval; t += interval) {
        const PlayTime at = motion.locate(t);
        const Placement now = motion.placementAt(at.step, at.seconds);
        for (int piece = 0; piece < kPieceCount; ++piece) {
            const QPointF a
                = piece == kBall ? ballPosition(play, before.positions, before.ballHolder) : before.positions[piece];
            const QPointF b = piece == kBall ? ballPosition(play, now.positions, now.ballHolder) : now.positions[piece];
            largest = std::max(largest, std::hypot(a.x() - b.x(), a.y() - b.y()));
        }
        before = now;
    }
    return largest;
}

} // namespace

// Ally 2 cuts 600 cm in the first step; the second step has Opponent 1 dragged 300 cm (half a
// second) and the ball dropped on Ally 3: no mark shows either move.
TEST(PlacedMoves, GlideAfterTheStepsActionsAndNothingJumps)
{
    Play play = rowPlay();
    play.steps.front().actions = { cut(1, { -1100, 0 }, { -500, 0 }) };
    play.steps << play.steps.front();
    play.steps[1].actions.clear();
    settle(play);
    play.steps[1].positions[5] += QPointF(0, -300);
    play.steps[1].ballHolder = 2;

    const QPointF ballFrom = heldBallPosition(play, { -1400, 0 });
    const QPointF ballTo = heldBallPosition(play, { -800, 0 });
    EXPECT_EQ(
        placedMoves(play, 0), (QList<PlacedMove> { { 5, { -1400, 300 }, { -1400, 0 } }, { kBall, ballFrom, ballTo } }));
    EXPECT_TRUE(placedMoves(play, 1).isEmpty());

    // The defender glides from the start, beside the cut, for half a second; the ball flies
    // once its holder and receiver stand still, here at once.
    const double flight = 600 / kPassSpeed;
    struct Case {
        double seconds;
        QPointF opponent1;
        int holder;
        QPointF ball; // checked when free
    };
    for (const Case &c : { Case { 0, { -1400, 300 }, kNoHolder, ballFrom },
             Case { flight / 2, { -1400, 300 - 600 * flight / 2 }, kNoHolder, (ballFrom + ballTo) / 2 },
             Case { 0.45, { -1400, 300 - 600 * 0.45 }, 2, {} }, Case { 0.5, { -1400, 0 }, 2, {} },
             Case { 1, { -1400, 0 }, 2, {} } }) {
        const Placement at = placementAt(play, 0, c.seconds);
        EXPECT_TRUE(near(at.positions[5], c.opponent1)) << c.seconds;
        EXPECT_EQ(at.ballHolder, c.holder) << c.seconds;
        if (c.holder == kNoHolder)
            EXPECT_TRUE(near(at.positions[kBall], c.ball)) << c.seconds;
    }
    EXPECT_DOUBLE_EQ(timeline(play, 0).duration, 1 + kStepPause); // the cut is the longest
    EXPECT_EQ(placementAt(play, 0, timeline(play, 0).duration), startOf(play.steps[1]));
    EXPECT_LE(largestJump(play, 0.01), kPassSpeed * 0.01 + 1);
    EXPECT_EQ(checkContinuity(play, 0),
        "step 1: Ally 1 ends the step with the ball, but step 2 gives it to Ally 3 with no pass");
    play.steps.swapItemsAt(0, 1);
    EXPECT_LE(largestJump(play, 0.01), kPassSpeed * 0.01 + 1);
    EXPECT_EQ(checkContinuity(play, 0),
        "step 1: Ally 3 ends the step with the ball, but step 2 gives it to Ally 1 with no pass");
}

struct ContinuityCase {
    const char *name;
    std::function<void(Play &)> change; // to a play of two steps, settled
    QString fault;
};

void PrintTo(const ContinuityCase &c, std::ostream *os)
{
    *os << c.name;
}

class Continuity : public ::testing::TestWithParam<ContinuityCase> { };

TEST_P(Continuity, NamesWhatNoMarkShows)
{
    Play play = rowPlay();
    play.steps.front().actions = { cut(1, { -1100, 0 }, { -1000, -300 }), pass(0, 1) };
    play.steps << play.steps.front();
    play.steps[1].actions.clear();
    settle(play);
    GetParam().change(play);
    EXPECT_EQ(checkContinuity(play, 0), GetParam().fault);
    EXPECT_EQ(checkContinuity(play, 1), QString()); // the last step goes on to nothing
}

INSTANTIATE_TEST_SUITE_P(Steps, Continuity,
    ::testing::Values(ContinuityCase { "Settled", [](Play &) {}, {} },
        ContinuityCase { "DefenderDragged", [](Play &p) { p.steps[1].positions[6] += QPointF(50, 50); }, {} },
        ContinuityCase { "BallGivenWithNoPass", [](Play &p) { p.steps[1].ballHolder = 3; },
            "step 1: Ally 2 ends the step with the ball, but step 2 gives it to Ally 4 with no pass" },
        ContinuityCase { "BallDroppedFree",
            [](Play &p) {
                p.steps[1].ballHolder = kNoHolder;
                p.steps[1].positions[kBall] = QPointF(-1510, -410);
            },
            "step 1: Ally 2 ends the step with the ball, but in step 2 it lies free with no pass or shot" },
        ContinuityCase { "ReboundAfterAShot",
            [](Play &p) {
                p.steps[0].actions.append(shot(1));
                p.steps[1].ballHolder = 4;
            },
            {} },
        ContinuityCase { "CutEndingElsewhere", [](Play &p) { p.steps[1].positions[1] = QPointF(-900, -300); },
            "step 1: the cut of Ally 2 ends away from where step 2 places them" }),
    [](const auto &info) { return info.param.name; });
