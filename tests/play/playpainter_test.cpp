#include "play/motion.h"
#include "play/playexport.h"
#include "play/playpainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

using namespace play;

namespace {

constexpr double kScale = 0.1; // a pixel for 10 twips

// A half court with Ally 1 (the holder) at (3000, 5000) and Ally 2 at (13000, 5000).
Play marksPlay(const Action &action)
{
    Play play = newPlay(Court::Half);
    Step &step = play.steps.front();
    step.positions[0] = QPointF(3000, 5000);
    step.positions[1] = QPointF(13000, 5000);
    step.ballHolder = 0;
    if (action.kind == ActionKind::Shot)
        step.positions[0] = QPointF(7927.5, 8000); // below the basket
    step.actions = { action };
    return play;
}

QImage drawn(const Play &play)
{
    const QSizeF size = courtSize(play.court) * kScale;
    QImage image(size.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(kScale, kScale);
    drawAction(painter, play, 0, 0);
    return image;
}

bool darkAt(const QImage &image, QPointF twips)
{
    const QPoint p = (twips * kScale).toPoint();
    return image.rect().contains(p) && qGray(image.pixel(p)) < 128;
}

// The share of dark samples, every 10 twips, of a stretch of a line shifted sideways.
double darkShare(const QImage &image, QPointF from, QPointF to, double offset)
{
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    const QPointF normal = QPointF(-d.y(), d.x()) / length;
    int dark = 0;
    int count = 0;
    for (double at = 0; at <= length; at += 10, ++count)
        dark += darkAt(image, from + d * (at / length) + normal * offset) ? 1 : 0;
    return double(dark) / count;
}

// The longest unbroken dark stretch along a line, in twips: a dash's length, or a dot's.
double longestDarkRun(const QImage &image, QPointF from, QPointF to)
{
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    double longest = 0;
    double run = 0;
    for (double at = 0; at <= length; at += 10) {
        run = darkAt(image, from + d * (at / length)) ? run + 10 : 0;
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
    const double beside = std::max(darkShare(image, a, b, 100), darkShare(image, a, b, -100));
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
        EXPECT_LT(longestDarkRun(image, a, b), 90) << "dots, not a pass's dashes";
        break;
    case MarkCase::Zigzag:
        EXPECT_LT(onLine, 0.5);
        EXPECT_GT(beside, 0.05);
        break;
    }

    const auto bothSides
        = [&](QPointF at, double offset) { return darkAt(image, at + n * offset) && darkAt(image, at - n * offset); };
    EXPECT_EQ(bothSides(c.tip - u * 150, 60), c.arrowhead) << "arrowhead";
    EXPECT_EQ(bothSides(c.tip, 200), c.bar) << "bar across the end";
    const QPointF middle = (c.from + c.tip) / 2;
    EXPECT_EQ(bothSides(middle - u * 45, 150) && bothSides(middle + u * 45, 150) && !darkAt(image, middle + n * 150),
        c.doubleBar)
        << "two bars across the middle";
    EXPECT_EQ(bothSides(c.tip - u * 360, 60), c.doubleArrowhead) << "second arrowhead";
    // Nothing drawn beyond the tip.
    EXPECT_FALSE(darkAt(image, c.tip + u * 60));
}

namespace {

const QList<QPointF> kAcross { { 3000, 5000 }, { 13000, 5000 } };
constexpr QPointF kBeforeAlly2(13000 - kJerseyWidth / 2 - 40, 5000); // the edge of its jersey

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
        MarkCase { "Shot", { ActionKind::Shot, 0 }, { 7927.5, 8000 }, basketPosition(Court::Half, {}), MarkCase::Dashed,
            true, false, false, true },
        MarkCase { "Pen", { ActionKind::Pen, kNoPlayer, kNoPlayer, kAcross }, kAcross[0], kAcross[1], MarkCase::Solid,
            false, false, false, false },
        MarkCase { "Slide", { ActionKind::Slide, 7, kNoPlayer, kAcross }, kAcross[0], kAcross[1], MarkCase::Dotted,
            true, false, false, false }),
    [](const auto &info) { return info.param.name; });

TEST(ActionMarks, AreInTheActionsColourAndBlackByDefault)
{
    Action cut { ActionKind::Cut, 2, kNoPlayer, kAcross };
    EXPECT_EQ(drawn(marksPlay(cut)).pixel((QPointF(8000, 5000) * kScale).toPoint()), qRgb(0, 0, 0));
    cut.colour = QColor(200, 30, 40);
    EXPECT_EQ(drawn(marksPlay(cut)).pixel((QPointF(8000, 5000) * kScale).toPoint()), qRgb(200, 30, 40));
}

TEST(ActionMarks, TextIsWrittenAroundItsPoint)
{
    const Play play = marksPlay({ ActionKind::Text, kNoPlayer, kNoPlayer, { { 5000, 3000 } }, {}, "Swing it" });
    const QRectF box = actionLine(play, 0, 0).boundingRect();
    EXPECT_TRUE(box.contains(QPointF(5000, 3000)));
    EXPECT_GT(box.width(), box.height());
    const QImage image = drawn(play);
    int dark = 0;
    for (double x = box.left(); x < box.right(); x += 10)
        dark += darkAt(image, { x, 3000 }) ? 1 : 0;
    EXPECT_GT(dark, 5);
}

TEST(ActionLine, RunsBetweenThePlayersWhereTheyAreWhenTheBallGoes)
{
    Play play = marksPlay({ ActionKind::Cut, 1, kNoPlayer, { { 13000, 5000 }, { 9000, 2000 } } });
    play.steps.front().actions << Action { ActionKind::Pass, 0, 1, { { 6000, 2500 } } }
                               << Action { ActionKind::Shot, 1 };
    const QPainterPath pass = actionLine(play, 0, 1);
    EXPECT_EQ(pass.pointAtPercent(0), QPointF(3000, 5000));
    EXPECT_EQ(pass.currentPosition(), QPointF(9000, 2000)); // where the cut it feeds ends
    EXPECT_EQ(pass.elementAt(3), QPointF(6000, 2500)); // bending through its point
    const QPainterPath shot = actionLine(play, 0, 2);
    EXPECT_EQ(shot.pointAtPercent(0), QPointF(9000, 2000));
    EXPECT_EQ(shot.currentPosition(), basketPosition(Court::Half, {}));
    // While a pass is drawn, before it reaches a teammate, it ends at its last point.
    play.steps.front().actions[1].receiver = kNoPlayer;
    EXPECT_EQ(actionLine(play, 0, 1).currentPosition(), QPointF(6000, 2500));
}

TEST(DrawFrame, DrawsThePiecesWhereTheyStandAtThatTime)
{
    // Ally 2 cuts 6000 twips, a second; half-way its jersey covers the middle of the line.
    Play play = marksPlay({ ActionKind::Cut, 1, kNoPlayer, { { 13000, 5000 }, { 13000, 1000 } } });
    play.steps.front().actions.first().points.last() = QPointF(7000, 5000);
    const auto frame = [&](double seconds) {
        QImage image((courtSize(play.court) * kScale).toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(kScale, kScale);
        drawFrame(painter, play, 0, seconds);
        return image;
    };
    const QImage start = frame(0);
    const QImage half = frame(0.5);
    const QPoint middle = (QPointF(10000, 5000) * kScale).toPoint();
    const QPoint begin = (QPointF(13000, 5000) * kScale).toPoint();
    EXPECT_NE(start.pixel(middle), half.pixel(middle)); // the jersey arrived there
    EXPECT_NE(start.pixel(begin), half.pixel(begin)); // and left here
}

namespace {

const QColor kMarkColour(0, 200, 0);

bool markColoured(QRgb pixel)
{
    return qGreen(pixel) > 140 && qRed(pixel) < 90 && qBlue(pixel) < 90;
}

// How many pixels of a picture of the court, a width wide, within a reach of a point of the
// court show the mark's colour.
int markPixelsNear(const QImage &picture, Court court, QPointF at, double reach)
{
    const double scale = picture.width() / courtSize(court).width();
    int count = 0;
    for (int y = int((at.y() - reach) * scale); y <= int((at.y() + reach) * scale); ++y) {
        for (int x = int((at.x() - reach) * scale); x <= int((at.x() + reach) * scale); ++x) {
            if (picture.rect().contains(x, y) && std::hypot(x / scale - at.x(), y / scale - at.y()) <= reach)
                count += markColoured(picture.pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

} // namespace

struct EndCase {
    const char *name;
    Action action;
    QPointF end; // where the mark's head or bar is, on a jersey or its name plate
    int least; // pixels of its colour there: an arrowhead has some 300, a bar some 120
};

void PrintTo(const EndCase &c, std::ostream *os)
{
    *os << c.name;
}

class MarkEnds : public ::testing::TestWithParam<EndCase> { };

// Ally 1 with the ball at (8000, 8000); Ally 2 "Jordan" at (8000, 4000), above it; Ally 3
// "Sam" at (6000, 3000); Ally 4 beside Ally 1, at (8900, 8000); Ally 5 at (11000, 5000). Each
// mark ends on a jersey or a name plate, and the step is drawn as a PNG is.
TEST_P(MarkEnds, ShowOverTheJerseysAndNamePlates)
{
    Play play = newPlay(Court::Half);
    play.roster[1].name = QStringLiteral("Jordan");
    play.roster[2].name = QStringLiteral("Sam");
    Step &step = play.steps.front();
    step.positions[0] = QPointF(8000, 8000);
    step.positions[1] = QPointF(8000, 4000);
    step.positions[2] = QPointF(6000, 3000);
    step.positions[3] = QPointF(8900, 8000);
    step.positions[4] = QPointF(11000, 5000);
    step.ballHolder = 0;
    Action action = GetParam().action;
    action.colour = kMarkColour;
    step.actions = { action };

    const QImage picture = stepPicture(play, 0, 1600); // a pixel for 10 twips
    EXPECT_GE(markPixelsNear(picture, play.court, GetParam().end, 150), GetParam().least);
}

namespace {

// Under Jordan's name plate, which the pass from below ends at.
double underJordansPlate()
{
    return 4000 + kJerseyHeight / 2 + 20
        + QFontMetricsF([] {
              QFont font(QStringLiteral("DejaVu Sans"));
              font.setPixelSize(240);
              return font;
          }())
              .height()
        + 20;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(EveryKindEndingOnAJersey, MarkEnds,
    ::testing::Values(EndCase { "PassFromBelowToANamedPlayer", { ActionKind::Pass, 0, 1 },
                          QPointF(8000, underJordansPlate() + 40 + 150), 150 },
        EndCase {
            "HandoffBesideAJersey", { ActionKind::Handoff, 0, 3 }, QPointF(8900 - kJerseyWidth / 2 - 190, 8000), 150 },
        EndCase { "ShortDownScreenUnderItsOwnName",
            { ActionKind::Screen, 2, kNoPlayer, { { 6000, 3000 }, { 6000, 3700 } } }, QPointF(6000, 3700), 80 },
        EndCase { "CutToAJersey", { ActionKind::Cut, 1, kNoPlayer, { { 8000, 4000 }, { 11000, 5000 } } },
            QPointF(11000, 5000) - QPointF(3000, 1000) / std::hypot(3000, 1000) * 150, 150 },
        EndCase { "DribbleToAJersey", { ActionKind::Dribble, 0, kNoPlayer, { { 8000, 8000 }, { 11000, 5000 } } },
            QPointF(11000, 5000) - QPointF(3000, -3000) / std::hypot(3000, 3000) * 150, 150 }),
    [](const auto &info) { return info.param.name; });

TEST(MarkEnds, APassStopsAtTheEdgeOfItsReceiversJerseyAndName)
{
    Play play = newPlay(Court::Half);
    play.roster[1].name = QStringLiteral("Jordan");
    Step &step = play.steps.front();
    step.positions[0] = QPointF(8000, 8000);
    step.positions[1] = QPointF(8000, 4000);
    step.ballHolder = 0;
    step.actions = { Action { ActionKind::Pass, 0, 1, {}, kMarkColour } };
    QImage marks(pictureSize(play.court, 1600), QImage::Format_RGB32);
    marks.fill(Qt::white);
    QPainter painter(&marks);
    painter.scale(0.1, 0.1);
    drawAction(painter, play, 0, 0);
    painter.end();
    // Nothing of the line under the jersey or the plate; the head just below them.
    for (double y = 3600; y < underJordansPlate(); y += 20)
        EXPECT_FALSE(markColoured(marks.pixel((QPointF(8000, y) * 0.1).toPoint()))) << y;
    EXPECT_TRUE(markColoured(marks.pixel((QPointF(8000, underJordansPlate() + 100) * 0.1).toPoint())));
}

// A defender's slide on a whole step, court and jerseys under it: its colour runs along its
// line and its arrowhead is there, as on every picture the painter makes.
TEST(ActionMarks, ASlideIsDrawnInItsColourOnTheCourt)
{
    const QColor green(20, 170, 60);
    Action slide { ActionKind::Slide, 7, kNoPlayer, { { 5000, 3000 }, { 9000, 3000 } }, green };
    Play play = marksPlay(slide);
    play.steps.front().positions[7] = QPointF(5000, 3000);
    QImage image((courtSize(play.court) * kScale).toSize(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.scale(kScale, kScale);
    drawStep(painter, play, 0);
    painter.end();
    const auto isGreen = [&](QPointF twips) {
        const QColor c = image.pixelColor((twips * kScale).toPoint());
        return std::abs(c.red() - green.red()) < 30 && std::abs(c.green() - green.green()) < 30
            && std::abs(c.blue() - green.blue()) < 30;
    };
    int dots = 0;
    for (double x = 6000; x <= 8000; x += 10)
        dots += isGreen({ x, 3000 }) ? 1 : 0;
    EXPECT_GT(dots, 40) << "dots along the line";
    EXPECT_LT(dots, 180) << "gaps between the dots";
    EXPECT_TRUE(isGreen({ 9000 - 150, 3000 - 60 }) && isGreen({ 9000 - 150, 3000 + 60 })) << "arrowhead";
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
        drawPlayer(painter, play, 0, QPointF(750, 600));
        return image;
    };
    const QImage shown = jersey(GetParam().label);
    // Inside the plate, left of the name's letters.
    const QPoint plate = (QPointF(750 - 300, 600 + kJerseyHeight / 2 + 170) * kScale * 2).toPoint();
    EXPECT_EQ(qGray(shown.pixel(plate)) > 200, GetParam().plate);
    if (GetParam().label != JerseyLabel::Number)
        EXPECT_NE(shown.copy(0, 0, 300, 150), jersey(JerseyLabel::Number).copy(0, 0, 300, 150)) << "another label";
}

INSTANTIATE_TEST_SUITE_P(Choices, JerseyLabelPictures,
    ::testing::Values(LabelCase { "Number", JerseyLabel::Number, true }, LabelCase { "Name", JerseyLabel::Name, false },
        LabelCase { "Position", JerseyLabel::Position, true }),
    [](const auto &info) { return info.param.name; });
