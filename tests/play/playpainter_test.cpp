#include "play/motion.h"
#include "play/playpainter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

using namespace play;

namespace {

constexpr double kScale = 0.8; // pixels a centimetre
constexpr double kSample = 1.25; // centimetres between samples along a line

// The whole court, as it lies: from its extent's top-left corner, x to the right and y down.
const QPointF kOrigin = courtExtent(newPlay(Court::Whole)).topLeft();

// A whole court with Ally 1 (the holder) at (-700, 0) and Ally 2 at (500, 0).
Play marksPlay(const Action &action)
{
    Play play = newPlay(Court::Whole);
    Step &step = play.steps.front();
    step.positions[0] = QPointF(-700, 0);
    step.positions[1] = QPointF(500, 0);
    step.ballHolder = 0;
    if (action.kind == ActionKind::Shot)
        step.positions[0] = QPointF(-380, 0); // in front of the left-hand basket
    step.actions = { action };
    return play;
}

QImage pictureOf(const Play &play)
{
    QImage image((courtExtent(play).size() * kScale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void toPicture(QPainter &painter)
{
    painter.scale(kScale, kScale);
    painter.translate(-kOrigin);
}

QImage drawn(const Play &play)
{
    QImage image = pictureOf(play);
    QPainter painter(&image);
    toPicture(painter);
    drawAction(painter, play, 0, 0);
    return image;
}

QPoint pixelAt(QPointF at)
{
    return ((at - kOrigin) * kScale).toPoint();
}

bool darkAt(const QImage &image, QPointF at)
{
    const QPoint p = pixelAt(at);
    return image.rect().contains(p) && qGray(image.pixel(p)) < 128;
}

// The share of dark samples, every kSample, of a stretch of a line shifted sideways.
double darkShare(const QImage &image, QPointF from, QPointF to, double offset)
{
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    const QPointF normal = QPointF(-d.y(), d.x()) / length;
    int dark = 0;
    int count = 0;
    for (double at = 0; at <= length; at += kSample, ++count)
        dark += darkAt(image, from + d * (at / length) + normal * offset) ? 1 : 0;
    return double(dark) / count;
}

// The longest unbroken dark stretch along a line: a dash's length, or a dot's.
double longestDarkRun(const QImage &image, QPointF from, QPointF to)
{
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    double longest = 0;
    double run = 0;
    for (double at = 0; at <= length; at += kSample) {
        run = darkAt(image, from + d * (at / length)) ? run + kSample : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

} // namespace

struct MarkCase {
    const char *name;
    Action action;
    QPointF from; // where the line starts
    QPointF tip; // where its mark ends
    enum Body { Solid, Dashed, Dotted, Zigzag } body;
    bool arrowhead;
    bool bar;
    bool doubleBar;
    bool doubleArrowhead;
};

void PrintTo(const MarkCase &c, std::ostream *os)
{
    *os << c.name;
}

class ActionMarks : public ::testing::TestWithParam<MarkCase> { };

TEST_P(ActionMarks, AreDrawnWhereTheirLinesRun)
{
    const MarkCase &c = GetParam();
    const QImage image = drawn(marksPlay(c.action));
    const QPointF d = c.tip - c.from;
    const QPointF u = d / std::hypot(d.x(), d.y());
    const QPointF n(-u.y(), u.x());

    // The body, on a stretch clear of the ends and of a handoff's bars.
    const QPointF a = c.from + d * 0.2;
    const QPointF b = c.from + d * 0.4;
    const double onLine = darkShare(image, a, b, 0);
    const double beside = std::max(darkShare(image, a, b, 12), darkShare(image, a, b, -12));
    switch (c.body) {
    case MarkCase::Solid:
        EXPECT_GT(onLine, 0.95);
        EXPECT_EQ(beside, 0);
        break;
    case MarkCase::Dashed:
        EXPECT_GT(onLine, 0.25);
        EXPECT_LT(onLine, 0.85);
        EXPECT_EQ(beside, 0);
        break;
    case MarkCase::Dotted:
        EXPECT_GT(onLine, 0.2);
        EXPECT_LT(onLine, 0.7);
        EXPECT_EQ(beside, 0);
        EXPECT_LT(longestDarkRun(image, a, b), 11) << "dots, not a pass's dashes";
        break;
    case MarkCase::Zigzag:
        EXPECT_LT(onLine, 0.5);
        EXPECT_GT(beside, 0.05);
        break;
    }

    const auto bothSides
        = [&](QPointF at, double offset) { return darkAt(image, at + n * offset) && darkAt(image, at - n * offset); };
    EXPECT_EQ(bothSides(c.tip - u * 18, 7), c.arrowhead) << "arrowhead";
    EXPECT_EQ(bothSides(c.tip, 24), c.bar) << "bar across the end";
    const QPointF middle = (c.from + c.tip) / 2;
    EXPECT_EQ(bothSides(middle - u * 5.5, 18) && bothSides(middle + u * 5.5, 18) && !darkAt(image, middle + n * 18),
        c.doubleBar)
        << "two bars across the middle";
    EXPECT_EQ(bothSides(c.tip - u * 44, 7), c.doubleArrowhead) << "second arrowhead";
    // Nothing drawn beyond the tip.
    EXPECT_FALSE(darkAt(image, c.tip + u * 7));
}

namespace {

const QList<QPointF> kAcross { { -700, 0 }, { 500, 0 } };
constexpr QPointF kBeforeAlly2(500 - kJerseyHeight / 2, 0);

} // namespace

INSTANTIATE_TEST_SUITE_P(EveryKind, ActionMarks,
    ::testing::Values(MarkCase { "Cut", { ActionKind::Cut, 2, kNoPlayer, kAcross }, kAcross[0], kAcross[1],
                          MarkCase::Solid, true, false, false, false },
        MarkCase {
            "Pass", { ActionKind::Pass, 0, 1 }, kAcross[0], kBeforeAlly2, MarkCase::Dashed, true, false, false, false },
        MarkCase { "Dribble", { ActionKind::Dribble, 0, kNoPlayer, kAcross }, kAcross[0], kAcross[1], MarkCase::Zigzag,
            true, false, false, false },
        MarkCase { "Screen", { ActionKind::Screen, 2, kNoPlayer, kAcross }, kAcross[0], kAcross[1], MarkCase::Solid,
            false, true, false, false },
        MarkCase { "Handoff", { ActionKind::Handoff, 0, 1 }, kAcross[0], kBeforeAlly2, MarkCase::Solid, true, false,
            true, false },
        MarkCase {
            "Shot", { ActionKind::Shot, 0 }, { -380, 0 }, { -1242.5, 0 }, MarkCase::Dashed, true, false, false, true },
        MarkCase { "Pen", { ActionKind::Pen, kNoPlayer, kNoPlayer, kAcross }, kAcross[0], kAcross[1], MarkCase::Solid,
            false, false, false, false },
        MarkCase { "Slide", { ActionKind::Slide, 7, kNoPlayer, kAcross }, kAcross[0], kAcross[1], MarkCase::Dotted,
            true, false, false, false }),
    [](const auto &info) { return info.param.name; });

TEST(ActionMarks, AreInTheActionsColourAndBlackByDefault)
{
    Action cut { ActionKind::Cut, 2, kNoPlayer, kAcross };
    EXPECT_EQ(drawn(marksPlay(cut)).pixel(pixelAt({ -100, 0 })), qRgb(0, 0, 0));
    cut.colour = QColor(200, 30, 40);
    EXPECT_EQ(drawn(marksPlay(cut)).pixel(pixelAt({ -100, 0 })), qRgb(200, 30, 40));
}

TEST(ActionMarks, TextIsWrittenAroundItsPoint)
{
    const Play play = marksPlay({ ActionKind::Text, kNoPlayer, kNoPlayer, { { -500, -300 } }, {}, "Swing it" });
    const QRectF box = actionLine(play, 0, 0).boundingRect();
    EXPECT_TRUE(box.contains(QPointF(-500, -300)));
    EXPECT_GT(box.width(), box.height());
    const QImage image = drawn(play);
    int dark = 0;
    for (double x = box.left(); x < box.right(); x += kSample)
        dark += darkAt(image, { x, -300 }) ? 1 : 0;
    EXPECT_GT(dark, 5);
    // On the half court, shown turned, the text is written across the court as it is shown.
    Play half = play;
    half.court = Court::Half;
    const QRectF turned = actionLine(half, 0, 0).boundingRect();
    EXPECT_EQ(turned.size(), box.size().transposed());
    EXPECT_EQ(turned.center(), box.center());
}

// However the court is turned, jerseys and texts are drawn upright: the picture of a turned
// court's jersey is the unturned one's.
TEST(Upright, PiecesAndTextsStandUprightOnATurnedCourt)
{
    Play play = marksPlay({ ActionKind::Text, kNoPlayer, kNoPlayer, { { 0, 0 } }, {}, "Go" });
    play.roster[0].name = QStringLiteral("Sam");
    const auto picture = [&](double degrees, bool text) {
        QImage image(300, 300, QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        QPainter painter(&image);
        painter.translate(150, 150);
        painter.rotate(degrees);
        painter.scale(1.6, 1.6);
        if (text)
            drawAction(painter, play, 0, 0);
        else
            drawPlayer(painter, play, 0, QPointF(0, 0));
        return image;
    };
    EXPECT_EQ(picture(90, false), picture(0, false));
    EXPECT_EQ(picture(90, true), picture(0, true));
    EXPECT_NE(picture(0, false), picture(0, true));
}

TEST(ActionLine, RunsBetweenThePlayersWhereTheyAreWhenTheBallGoes)
{
    Play play = marksPlay({ ActionKind::Cut, 1, kNoPlayer, { { 500, 0 }, { 100, -300 } } });
    play.steps.front().actions << Action { ActionKind::Pass, 0, 1, { { -200, -250 } } }
                               << Action { ActionKind::Shot, 1 };
    const QPainterPath pass = actionLine(play, 0, 1);
    EXPECT_EQ(pass.pointAtPercent(0), QPointF(-700, 0));
    EXPECT_EQ(pass.currentPosition(), QPointF(100, -300)); // where the cut it feeds ends
    EXPECT_EQ(pass.elementAt(3), QPointF(-200, -250)); // bending through its point
    const QPainterPath shot = actionLine(play, 0, 2);
    EXPECT_EQ(shot.pointAtPercent(0), QPointF(100, -300));
    EXPECT_EQ(shot.currentPosition(), QPointF(1242.5, 0)); // the basket of the shooter's half
    // While a pass is drawn, before it reaches a teammate, it ends at its last point.
    play.steps.front().actions[1].receiver = kNoPlayer;
    EXPECT_EQ(actionLine(play, 0, 1).currentPosition(), QPointF(-200, -250));
}

TEST(DrawFrame, DrawsThePiecesWhereTheyStandAtThatTime)
{
    // Ally 2 cuts 600 cm, a second; half-way its jersey covers the middle of the line.
    Play play = marksPlay({ ActionKind::Cut, 1, kNoPlayer, { { 500, 0 }, { -100, 0 } } });
    const auto frame = [&](double seconds) {
        QImage image = pictureOf(play);
        QPainter painter(&image);
        toPicture(painter);
        drawFrame(painter, play, 0, seconds);
        return image;
    };
    const QImage start = frame(0);
    const QImage half = frame(0.5);
    const QPoint middle = pixelAt({ 200, 0 });
    const QPoint begin = pixelAt({ 500, 0 });
    EXPECT_NE(start.pixel(middle), half.pixel(middle)); // the jersey arrived there
    EXPECT_NE(start.pixel(begin), half.pixel(begin)); // and left here
}

// A defender's slide on a whole step, court and jerseys under it: its colour runs along its
// line and its arrowhead is there, as on every picture the painter makes.
TEST(ActionMarks, ASlideIsDrawnInItsColourOnTheCourt)
{
    const QColor green(20, 170, 60);
    Action slide { ActionKind::Slide, 7, kNoPlayer, { { -500, -300 }, { -10, -300 } }, green };
    Play play = marksPlay(slide);
    play.steps.front().positions[7] = QPointF(-500, -300);
    QImage image = pictureOf(play);
    QPainter painter(&image);
    toPicture(painter);
    drawStep(painter, play, 0);
    painter.end();
    const auto isGreen = [&](QPointF at) {
        const QColor c = image.pixelColor(pixelAt(at));
        return std::abs(c.red() - green.red()) < 30 && std::abs(c.green() - green.green()) < 30
            && std::abs(c.blue() - green.blue()) < 30;
    };
    int dots = 0;
    for (double x = -380; x <= -130; x += kSample)
        dots += isGreen({ x, -300 }) ? 1 : 0;
    EXPECT_GT(dots, 40) << "dots along the line";
    EXPECT_LT(dots, 180) << "gaps between the dots";
    EXPECT_TRUE(isGreen({ -10 - 18, -300 - 6 }) && isGreen({ -10 - 18, -300 + 6 })) << "arrowhead";
}

struct LabelCase {
    const char *name;
    JerseyLabel label;
    bool plate; // the name under the jersey
};

class JerseyLabelPictures : public ::testing::TestWithParam<LabelCase> { };

// Each choice draws another label in the disc; the name goes under the jersey unless the
// jersey shows it.
TEST_P(JerseyLabelPictures, ShowTheirLabelAndTheNameOnce)
{
    const auto jersey = [](JerseyLabel label) {
        Play play = newPlay(Court::Half);
        play.roster[0] = { 23, QStringLiteral("Sam"), Position::Centre };
        play.labels.allies = label;
        QImage image(300, 300, QImage::Format_RGB32);
        image.fill(Qt::darkGray);
        QPainter painter(&image);
        painter.scale(kScale * 2, kScale * 2);
        drawPlayer(painter, play, 0, QPointF(92, 73.5));
        return image;
    };
    const QImage shown = jersey(GetParam().label);
    // Inside the plate, left of the name's letters.
    const QPoint plate = (QPointF(92 - 36.7, 73.5 + kJerseyHeight / 2 + 20.8) * kScale * 2).toPoint();
    EXPECT_EQ(qGray(shown.pixel(plate)) > 200, GetParam().plate);
    if (GetParam().label != JerseyLabel::Number)
        EXPECT_NE(shown.copy(0, 0, 300, 150), jersey(JerseyLabel::Number).copy(0, 0, 300, 150)) << "another label";
}

INSTANTIATE_TEST_SUITE_P(Choices, JerseyLabelPictures,
    ::testing::Values(LabelCase { "Number", JerseyLabel::Number, true }, LabelCase { "Name", JerseyLabel::Name, false },
        LabelCase { "Position", JerseyLabel::Position, true }),
    [](const auto &info) { return info.param.name; });
