#include "play/play.h"
#include "play/playfile.h"

#include <QRectF>
#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace play;

namespace {

bool withinExtent(Court court, QPointF p)
{
    const QSizeF size = courtSize(court);
    return p.x() >= 0 && p.y() >= 0 && p.x() <= size.width() && p.y() <= size.height();
}

} // namespace

class NewPlay : public ::testing::TestWithParam<Court> { };

TEST_P(NewPlay, StartsWithTheStartingRowsAndTheBallWithAllyOne)
{
    const Play play = newPlay(GetParam());
    ASSERT_EQ(play.steps.size(), 1);
    const Step &step = play.steps.front();
    std::set<std::pair<double, double>> places;
    for (int piece = 0; piece < kPlayerCount; ++piece) {
        const QPointF p = step.positions[piece];
        EXPECT_EQ(clampToCourt(play.court, p), p) << piece; // wholly on the court
        places.insert({ p.x(), p.y() });
        EXPECT_EQ(play.roster[piece].number, piece % kPlayersPerSide + 1);
        EXPECT_TRUE(play.roster[piece].name.isEmpty());
    }
    EXPECT_EQ(places.size(), size_t(kPlayerCount)) << "two jerseys start on the same spot";
    EXPECT_EQ(step.ballHolder, 0);
    EXPECT_EQ(ballPosition(step), heldBallPosition(step.positions[0]));
    EXPECT_EQ(checkPlay(play), QString());
}

INSTANTIATE_TEST_SUITE_P(BothCourts, NewPlay, ::testing::Values(Court::Half, Court::Whole));

struct ClampCase {
    Court court;
    QPointF position;
    QPointF expected;
};

class ClampToCourt : public ::testing::TestWithParam<ClampCase> { };

TEST_P(ClampToCourt, KeepsTheJerseyWhollyOnTheCourt)
{
    EXPECT_EQ(clampToCourt(GetParam().court, GetParam().position), GetParam().expected);
}

// The half court is 15855 x 9570 twips, the whole court 15885 x 9225; a jersey 735 x 960.
INSTANTIATE_TEST_SUITE_P(Edges, ClampToCourt,
    ::testing::Values(ClampCase { Court::Half, { 5000, 4000 }, { 5000, 4000 } },
        ClampCase { Court::Half, { -900, 4000 }, { 367.5, 4000 } },
        ClampCase { Court::Half, { 5000, 1e9 }, { 5000, 9090 } },
        ClampCase { Court::Half, { 20000, -20000 }, { 15487.5, 480 } },
        ClampCase { Court::Whole, { 1e9, 1e9 }, { 15517.5, 8745 } },
        ClampCase { Court::Whole, { 367.5, 480 }, { 367.5, 480 } }));

// The editor keeps a held ball beside its holder; a jersey in any corner of the court
// still leaves that ball within the court's extent, where a play file may hold it.
TEST(BallPosition, AHeldBallBesideAJerseyInAnyCornerStaysOnTheCourt)
{
    for (const Court court : { Court::Half, Court::Whole }) {
        const QSizeF size = courtSize(court);
        for (const QPointF corner : { QPointF(0, 0), QPointF(size.width(), 0), QPointF(0, size.height()),
                 QPointF(size.width(), size.height()) }) {
            EXPECT_TRUE(withinExtent(court, heldBallPosition(clampToCourt(court, corner)))) << corner.x();
        }
    }
}

TEST(BallPosition, FollowsItsHolderAndLiesWhereItIsWhenFree)
{
    Step step = newPlay(Court::Half).steps.front();
    step.positions[kBall] = QPointF(100, 200);
    step.ballHolder = 7;
    EXPECT_EQ(ballPosition(step), heldBallPosition(step.positions[7]));
    step.positions[7] += QPointF(1000, 500);
    EXPECT_EQ(ballPosition(step), heldBallPosition(step.positions[7]));
    step.ballHolder = kNoHolder;
    EXPECT_EQ(ballPosition(step), QPointF(100, 200));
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
