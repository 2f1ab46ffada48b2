#include "play/courtchange.h"
#include "play/courtgeometry.h"
#include "play/playfile.h"
#include "play/playtext.h"

#include <gtest/gtest.h>

using namespace play;

namespace {

// The basket a place belongs to on a court: its half's, or the half court's one.
QPointF basketOf(const Play &play, QPointF at)
{
    return basketPosition(play, at);
}

} // namespace

struct ChangeCase {
    const char *name;
    RuleSet fromRules;
    Court fromCourt;
    QPointF at; // Ally 2, and the end of Ally 3's cut
    RuleSet toRules;
    Court toCourt;
    bool turned; // the whole court's right-hand end turned on to a half court
};

class CourtChange : public ::testing::TestWithParam<ChangeCase> { };

// A player and a cut's end keep their places relative to the basket they belong to, and so
// the spot Copy as Text names; changing back brings them back.
TEST_P(CourtChange, KeepsEveryPlaceByItsBasket)
{
    const ChangeCase &c = GetParam();
    Play play = newPlay(c.fromCourt, c.fromRules);
    Step &step = play.steps.front();
    step.positions[1] = c.at;
    step.actions = { Action { ActionKind::Cut, 2, kNoPlayer, { step.positions[2], c.at } } };
    // The ball with Ally 2: the whole court's offence attacks the end it stands in.
    step.ballHolder = 1;

    const Play changed = onCourt(play, c.toRules, c.toCourt);
    EXPECT_EQ(changed.rules, c.toRules);
    EXPECT_EQ(changed.court, c.toCourt);
    EXPECT_EQ(checkPlay(changed), QString());
    const QPointF before = c.at - basketOf(play, c.at);
    const QPointF moved = changed.steps.front().positions[1];
    const QPointF after = moved - basketOf(changed, moved);
    EXPECT_NEAR(after.x(), c.turned ? -before.x() : before.x(), 1e-9);
    EXPECT_NEAR(after.y(), c.turned ? -before.y() : before.y(), 1e-9);
    EXPECT_EQ(changed.steps.front().actions.front().points.last(), moved);
    EXPECT_EQ(spotName(changed.rules, changed.court, moved, attackedEnd(changed)),
        spotName(play.rules, play.court, c.at, attackedEnd(play)));
    // Back on the court it came from (a whole court's end turned on to a half court comes back
    // to the left-hand end).
    if (!c.turned)
        EXPECT_EQ(onCourt(changed, play.rules, play.court).steps.front().positions[1], c.at);
}

// FIBA's rings are 1.575 m inside a 28 m court's end lines, the NBA's and the high school's
// 63 in inside 94 ft and 84 ft, FIBA 3x3's 1.575 m inside its end line 11 m from its far
// line.
INSTANTIATE_TEST_SUITE_P(Courts, CourtChange,
    ::testing::Values(ChangeCase { "BlockToTheNbaHalfCourt", RuleSet::Fiba, Court::Half, { -1115, 275 }, RuleSet::Nba,
                          Court::Half, false },
        ChangeCase { "InbounderBehindTheBaseline", RuleSet::Fiba, Court::Half, { -1500, 300 }, RuleSet::Nba,
            Court::Whole, false },
        ChangeCase { "RightEndCornerToHighSchool", RuleSet::Nba, Court::Whole, { 1330, -720 }, RuleSet::HighSchool,
            Court::Whole, false },
        ChangeCase { "RightEndBlockOnToAHalfCourt", RuleSet::Fiba, Court::Whole, { 1115, -275 }, RuleSet::Fiba,
            Court::Half, true },
        ChangeCase { "TopOfTheKeyOnThreeOnThree", RuleSet::Fiba, Court::Half, { -507.5, 0 }, RuleSet::Fiba3x3,
            Court::Half, false }),
    [](const auto &info) { return info.param.name; });

// What lies beyond the new court's room out of bounds comes to its edge, and the play still
// saves; a half-court game gets its half court whatever is asked.
TEST(CourtChange, BringsWhatLiesBeyondTheNewCourtToItsEdge)
{
    Play play = newPlay(Court::Whole);
    play.steps.front().positions[1] = QPointF(0, 0); // the centre circle
    const Play changed = onCourt(play, RuleSet::Fiba3x3, Court::Whole);
    EXPECT_EQ(changed.court, Court::Half);
    // 12.425 m from the ring, where a 3x3 court's room ends 11.425 m from it.
    EXPECT_EQ(changed.steps.front().positions[1], QPointF(200, 0));
    EXPECT_EQ(checkPlay(changed), QString());
}
