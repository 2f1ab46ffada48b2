#include "play/courtgeometry.h"
#include "play/play.h"
#include "play/playfile.h"

#include <QRectF>
#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace play;

struct CourtCase {
    RuleSet rules;
    Court court;
};

class NewPlay : public ::testing::TestWithParam<CourtCase> { };

TEST_P(NewPlay, StartsWithTheStartingRowsOnTheCourtAndTheBallWithAllyOne)
{
    const Play play = newPlay(GetParam().court, GetParam().rules);
    EXPECT_EQ(play.rules, GetParam().rules);
    ASSERT_EQ(play.steps.size(), 1);
    const Step &step = play.steps.front();
    const QRectF lines = courtOf(play).playingCourt;
    std::set<std::pair<double, double>> places;
    for (int piece = 0; piece < kPlayerCount; ++piece) {
        const QPointF p = step.positions[piece];
        EXPECT_TRUE(lines.contains(jerseyFootprint(play, p))) << piece; // wholly inside the lines
        places.insert({ p.x(), p.y() });
        EXPECT_EQ(play.roster[piece].number, piece % kPlayersPerSide + 1);
        EXPECT_TRUE(play.roster[piece].name.isEmpty());
    }
    EXPECT_EQ(places.size(), size_t(kPlayerCount)) << "two jerseys start on the same spot";
    EXPECT_EQ(step.ballHolder, 0);
    EXPECT_EQ(ballPosition(play, step), heldBallPosition(play, step.positions[0]));
    EXPECT_EQ(checkPlay(play), QString());
}

INSTANTIATE_TEST_SUITE_P(Courts, NewPlay,
    ::testing::Values(CourtCase { RuleSet::Fiba, Court::Half }, CourtCase { RuleSet::Fiba, Court::Whole },
        CourtCase { RuleSet::Nba, Court::Whole }, CourtCase { RuleSet::HighSchool, Court::Half },
        CourtCase { RuleSet::Fiba3x3, Court::Half }, CourtCase { RuleSet::Mini, Court::Whole }));

TEST(NewPlay, OfAHalfCourtGameIsOnItsHalfCourt)
{
    EXPECT_EQ(newPlay(Court::Whole, RuleSet::Fiba3x3).court, Court::Half);
}

struct ClampCase {
    RuleSet rules;
    Court court;
    QPointF position;
    QPointF expected;
};

class ClampToCourt : public ::testing::TestWithParam<ClampCase> { };

TEST_P(ClampToCourt, KeepsTheJerseyWhollyWithinTheRoomOutOfBounds)
{
    const ClampCase &c = GetParam();
    EXPECT_EQ(clampToCourt(newPlay(c.court, c.rules), c.position), c.expected);
}

// A FIBA half court's extent runs from 16 m before the centre line (its end line at 14 m and
// 2 m of room) to 2 m beyond it, and 9.5 m either side of the middle; a jersey stays
// 58.75 cm, half its height, inside it. An NBA court is 94 x 50 ft (2865.12 x 1524 cm), a
// FIBA 3x3 court 11 m deep.
INSTANTIATE_TEST_SUITE_P(Edges, ClampToCourt,
    ::testing::Values(ClampCase { RuleSet::Fiba, Court::Half, { -1000, 300 }, { -1000, 300 } },
        ClampCase { RuleSet::Fiba, Court::Half, { -1500, 300 }, { -1500, 300 } }, // behind the baseline
        ClampCase { RuleSet::Fiba, Court::Half, { -2000, 300 }, { -1541.25, 300 } },
        ClampCase { RuleSet::Fiba, Court::Half, { 1e9, -1e9 }, { 141.25, -891.25 } },
        ClampCase { RuleSet::Nba, Court::Whole, { 1e9, 1e9 }, { 1573.81, 903.25 } },
        ClampCase { RuleSet::Fiba3x3, Court::Half, { -2000, 0 }, { -1241.25, 0 } }));

// The editor keeps a held ball beside its holder; a jersey in any corner of the room out of
// bounds (an inbounder's place) still has the whole ball within the court's extent, where a
// play file may hold it and every picture shows it.
TEST(BallPosition, AHeldBallBesideAJerseyInAnyCornerStaysWhollyOnThePicture)
{
    for (const RuleSet rules : { RuleSet::Fiba, RuleSet::HighSchool, RuleSet::Fiba3x3 }) {
        for (const Court court : { Court::Half, Court::Whole }) {
            if (!offersCourt(rules, court))
                continue;
            const Play play = newPlay(court, rules);
            const double radius = kBallDiameter / 2;
            const QRectF extent = courtExtent(play);
            const QRectF ballWithin = extent.adjusted(radius, radius, -radius, -radius);
            for (const QPointF corner :
                { extent.topLeft(), extent.topRight(), extent.bottomLeft(), extent.bottomRight() }) {
                const QPointF holder = clampToCourt(play, corner);
                const QPointF ball = heldBallPosition(play, holder);
                EXPECT_TRUE(ballWithin.contains(ball)) << corner.x() << ", " << corner.y();
                // Still beside its holder, over the jersey's shoulder.
                EXPECT_LT(std::hypot(ball.x() - holder.x(), ball.y() - holder.y()), kJerseyHeight);
            }
        }
    }
}

TEST(BallPosition, FollowsItsHolderAndLiesWhereItIsWhenFree)
{
    Step step = newPlay(Court::Half).steps.front();
    step.positions[kBall] = QPointF(100, 200);
    step.ballHolder = 7;
    const Play play = newPlay(Court::Half);
    EXPECT_EQ(ballPosition(play, step), heldBallPosition(play, step.positions[7]));
    step.positions[7] += QPointF(100, 50);
    EXPECT_EQ(ballPosition(play, step), heldBallPosition(play, step.positions[7]));
    step.ballHolder = kNoHolder;
    EXPECT_EQ(ballPosition(play, step), QPointF(100, 200));
}

struct JerseyTextCase {
    const char *name;
    int player;
    JerseyLabel label;
    Player entry;
    const char *text;
    bool plate;
};

class JerseyText : public ::testing::TestWithParam<JerseyTextCase> { };

TEST_P(JerseyText, ShowsWhatTheLabelsChooseAndTheNumberWhereThereIsNothingElse)
{
    const JerseyTextCase &c = GetParam();
    Play play = newPlay(Court::Half);
    play.roster[c.player] = c.entry;
    play.labels = { c.label, c.label };
    EXPECT_EQ(jerseyText(play, c.player), QString::fromUtf8(c.text));
    EXPECT_EQ(showsNamePlate(play, c.player), c.plate);
}

INSTANTIATE_TEST_SUITE_P(Labels, JerseyText,
    ::testing::Values(
        JerseyTextCase { "Number", 0, JerseyLabel::Number, { 23, "Sam", Position::PointGuard }, "23", true },
        JerseyTextCase { "Name", 0, JerseyLabel::Name, { 23, "Sam", Position::PointGuard }, "Sam", false },
        JerseyTextCase { "NoNameShowsTheNumber", 1, JerseyLabel::Name, { 7, "", Position::Centre }, "7", false },
        JerseyTextCase { "Position", 2, JerseyLabel::Position, { 4, "Kim", Position::PowerForward }, "PF", true },
        JerseyTextCase { "NoPositionShowsTheNumber", 3, JerseyLabel::Position, { 4, "", Position::None }, "4", false },
        JerseyTextCase { "OpponentAsX", 6, JerseyLabel::X, { 12, "Lee", Position::SmallForward }, "X2", true },
        JerseyTextCase { "CentreOfTheOpponents", 9, JerseyLabel::Position, { 50, "", Position::Centre }, "C", false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SharedNumbers, AreTheNumbersTwoTeammatesWear)
{
    Roster roster = newPlay(Court::Half).roster; // 1 to 5 on each side: no side wears one twice
    EXPECT_TRUE(sharedNumbers(roster).isEmpty());
    roster[3].number = 1; // Ally 4 wears Ally 1's number
    roster[9].number = 9; // an opponent's number no ally shares with a teammate
    roster[7].number = 9;
    EXPECT_EQ(sharedNumbers(roster), (QList<int> { 0, 3, 7, 9 }));
}
