#include "play/oldcourts.h"
#include "play/playtext.h"

#include <gtest/gtest.h>

using namespace play;

namespace {

// A point of the old half court picture, in its pixels, where the FIBA court has it: the
// sentences' places read off the picture's lines.
QPointF px(double x, double y)
{
    return fromOldPicture(Court::Half, QPointF(x, y) * kTwipsPerPicturePixel);
}

} // namespace

struct SpotCase {
    RuleSet rules;
    Court court;
    QPointF at;
    const char *name;
    CourtEnd attacked = CourtEnd::Left; // the whole court's
};

class SpotName : public ::testing::TestWithParam<SpotCase> { };

TEST_P(SpotName, NamesTheSpotACoachWouldCallIt)
{
    const SpotCase &c = GetParam();
    EXPECT_EQ(spotName(c.rules, c.court, c.at, c.attacked), QString::fromUtf8(c.name));
}

// In centimetres from the middle of the centre line. On the FIBA court the end line is 14 m
// away, the ring 1.575 m in from it, the lane 4.90 m wide to 5.80 m, the three-point arc
// 6.75 m from the ring; the half court's left (the offence's, facing the basket) is the
// court's +y. On the whole court the offence faces the basket it attacks: attacking the
// right-hand end, its left is the court's -y, in both halves. The NBA's court is 94 ft long
// and 50 ft wide, its corner three 3 ft from the sidelines; the high school's 84 ft long, its
// free-throw line 19 ft from the end line; FIBA 3x3's 11 m deep with no half court;
// mini-basketball's free-throw line 5.20 m from the end line.
INSTANTIATE_TEST_SUITE_P(Courts, SpotName,
    ::testing::Values(SpotCase { RuleSet::Fiba, Court::Half, { -1230, 0 }, "the basket" },
        SpotCase { RuleSet::Fiba, Court::Half, { -1110, 290 }, "the left block" },
        SpotCase { RuleSet::Fiba, Court::Half, { -1120, -280 }, "the right block" },
        SpotCase { RuleSet::Fiba, Court::Half, { -820, 240 }, "the left elbow" },
        SpotCase { RuleSet::Fiba, Court::Half, { -820, 10 }, "the free-throw line" },
        SpotCase { RuleSet::Fiba, Court::Half, { -1320, 720 }, "the left corner" },
        SpotCase { RuleSet::Fiba, Court::Half, { -1300, -700 }, "the right corner" },
        SpotCase { RuleSet::Fiba, Court::Half, { -1240, 460 }, "the left short corner" },
        SpotCase { RuleSet::Fiba, Court::Half, { -700, 520 }, "the left wing" },
        SpotCase { RuleSet::Fiba, Court::Half, { -500, 0 }, "the top of the key" },
        SpotCase { RuleSet::Fiba, Court::Half, { -40, 50 }, "half court" },
        SpotCase { RuleSet::Fiba, Court::Half, { -1450, 300 }, "out of bounds on the baseline" },
        SpotCase { RuleSet::Fiba, Court::Half, { -800, 800 }, "out of bounds on the left sideline" },
        SpotCase { RuleSet::Fiba, Court::Half, { -800, -800 }, "out of bounds on the right sideline" },
        // The whole court, attacking the left basket.
        SpotCase { RuleSet::Fiba, Court::Whole, { -1110, 290 }, "the left block" },
        SpotCase { RuleSet::Fiba, Court::Whole, { 1230, 0 }, "the basket in the backcourt" },
        SpotCase { RuleSet::Fiba, Court::Whole, { 1110, -290 }, "the right block in the backcourt" },
        SpotCase { RuleSet::Fiba, Court::Whole, { 723, 520 }, "the left wing in the backcourt" },
        SpotCase { RuleSet::Fiba, Court::Whole, { 1275, 705 }, "the left corner in the backcourt" },
        SpotCase { RuleSet::Fiba, Court::Whole, { 0, -600 }, "half court" },
        SpotCase { RuleSet::Fiba, Court::Whole, { 1450, 0 }, "out of bounds on the baseline in the backcourt" },
        // Attacking the right basket.
        SpotCase { RuleSet::Fiba, Court::Whole, { 1230, 0 }, "the basket", CourtEnd::Right },
        SpotCase { RuleSet::Fiba, Court::Whole, { 1110, -290 }, "the left block", CourtEnd::Right },
        SpotCase { RuleSet::Fiba, Court::Whole, { 1275, 705 }, "the right corner", CourtEnd::Right },
        SpotCase { RuleSet::Fiba, Court::Whole, { 723, -520 }, "the left wing", CourtEnd::Right },
        SpotCase { RuleSet::Fiba, Court::Whole, { 900, 800 }, "out of bounds on the right sideline", CourtEnd::Right },
        SpotCase { RuleSet::Fiba, Court::Whole, { -723, 520 }, "the right wing in the backcourt", CourtEnd::Right },
        SpotCase { RuleSet::Fiba, Court::Whole, { -1275, -705 }, "the left corner in the backcourt", CourtEnd::Right },
        SpotCase { RuleSet::Fiba, Court::Whole, { -507, 0 }, "the top of the key in the backcourt", CourtEnd::Right },
        SpotCase { RuleSet::Fiba, Court::Whole, { -800, 800 }, "out of bounds on the right sideline in the backcourt",
            CourtEnd::Right },
        SpotCase { RuleSet::Fiba, Court::Whole, { 0, 600 }, "half court", CourtEnd::Right },
        // Other rule sets, read off their own lines.
        SpotCase { RuleSet::Nba, Court::Whole, { -1340, 720 }, "the left corner" },
        SpotCase { RuleSet::Nba, Court::Whole, { -1204, 275 }, "the left block" },
        SpotCase { RuleSet::Nba, Court::Whole, { -490, 0 }, "the top of the key" },
        SpotCase { RuleSet::HighSchool, Court::Half, { -700, 185 }, "the left elbow" },
        SpotCase { RuleSet::Fiba3x3, Court::Half, { -100, 0 }, "the top of the key" },
        SpotCase { RuleSet::Mini, Court::Half, { -880, 245 }, "the left elbow" }));

// A press break on the whole court: the ball comes in under the left basket and goes up the
// court; the offence attacks where the ball ends, or where a shot goes.
TEST(AttackedEnd, IsWhereTheFirstShotGoesOrWhereTheBallEnds)
{
    Play play = newPlay(Court::Whole);
    Step &step = play.steps.front();
    step.positions[0] = QPointF(-1350, 0);
    step.positions[1] = QPointF(-723, 520);
    step.ballHolder = 0;
    step.actions = { { ActionKind::Pass, 0, 1 },
        { ActionKind::Dribble, 1, kNoPlayer, { QPointF(-723, 520), QPointF(600, 400) } } };
    EXPECT_EQ(attackedEnd(play), CourtEnd::Right);
    EXPECT_EQ(actionText(play, 0, 1), "2 dribbles to the right wing.");
    step.actions.removeLast();
    EXPECT_EQ(attackedEnd(play), CourtEnd::Left);
    step.actions.append({ ActionKind::Shot, 1 });
    step.positions[1] = QPointF(600, 400);
    EXPECT_EQ(attackedEnd(play), CourtEnd::Right);
    EXPECT_EQ(actionText(play, 0, 1), "2 shoots from the right wing.");
}

namespace {

// Ally 1 "Sam" holds the ball at the top of the key; ally 2 is on the left wing, ally 3 on
// the right wing, ally 5 at the right elbow.
Play sentencePlay(const Action &action)
{
    Play play = newPlay(Court::Half);
    play.roster[0].name = QStringLiteral("Sam");
    Step &step = play.steps.front();
    step.positions[0] = px(528.5, 500);
    step.positions[1] = px(200, 390);
    step.positions[2] = px(857, 390);
    step.positions[4] = px(653.5, 250);
    step.ballHolder = 0;
    step.actions = { action };
    return play;
}

} // namespace

struct SentenceCase {
    const char *name;
    Action action;
    const char *text;
};

void PrintTo(const SentenceCase &c, std::ostream *os)
{
    *os << c.name;
}

class ActionSentence : public ::testing::TestWithParam<SentenceCase> { };

TEST_P(ActionSentence, SaysWhoDoesWhatAndWhere)
{
    EXPECT_EQ(actionText(sentencePlay(GetParam().action), 0, 0), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ActionSentence,
    ::testing::Values(SentenceCase { "cut", { ActionKind::Cut, 1, kNoPlayer, { px(200, 390), px(390, 140) } },
                          "2 cuts to the left block." },
        SentenceCase { "pass", { ActionKind::Pass, 0, 2 }, "1 (Sam) passes to 3." },
        SentenceCase { "dribble", { ActionKind::Dribble, 0, kNoPlayer, { px(528.5, 500), px(850, 400) } },
            "1 (Sam) dribbles to the right wing." },
        SentenceCase { "handoff", { ActionKind::Handoff, 0, 1 }, "1 (Sam) hands off to 2." },
        SentenceCase { "shot", { ActionKind::Shot, 0 }, "1 (Sam) shoots from the top of the key." },
        SentenceCase { "screen beside a teammate",
            { ActionKind::Screen, 4, kNoPlayer, { px(653.5, 250), px(240, 370) } }, "5 screens for 2." },
        SentenceCase { "screen with no one near",
            { ActionKind::Screen, 4, kNoPlayer, { px(653.5, 250), px(528.5, 160) } }, "5 sets a screen at the lane." },
        SentenceCase { "an opponent", { ActionKind::Cut, 6, kNoPlayer, { px(100, 100), px(528.5, 80) } },
            "X2 cuts to the basket." },
        SentenceCase { "a defender's slide", { ActionKind::Slide, 6, kNoPlayer, { px(100, 100), px(390, 140) } },
            "X2 slides to the left block." },
        SentenceCase { "text",
            { ActionKind::Text, kNoPlayer, kNoPlayer, { px(500, 500) }, {}, QStringLiteral("Watch\n3") },
            "Written on the court: \"Watch 3\"." },
        SentenceCase { "pen", { ActionKind::Pen, kNoPlayer, kNoPlayer, { px(10, 10), px(50, 50) } }, "" }));

TEST(PlayText, NamesThePlayItsTagsAndEachStepWithItsActionsThenItsNote)
{
    Play play = sentencePlay({ ActionKind::Pass, 0, 2 });
    play.tags = QStringList { QStringLiteral("Horns"), QStringLiteral("Zone offence") };
    Step &first = play.steps.front();
    first.actions.append({ ActionKind::Cut, 1, kNoPlayer, { px(200, 390), px(390, 140) } });
    first.note = QStringLiteral("Read the\n  defence.");
    Step second = first;
    second.actions.clear();
    second.note.clear();
    play.steps.append(second);

    EXPECT_EQ(playText(play, QStringLiteral("Horns Flare")),
        QStringLiteral("Horns Flare\n"
                       "Tags: Horns, Zone offence\n"
                       "Step 1. 1 (Sam) passes to 3. 2 cuts to the left block. Read the defence.\n"
                       "Step 2.\n"));
}
