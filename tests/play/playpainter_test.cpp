#include "play/curve.h"
#include "play/motion.h"
#include "play/playexport.h"
#include "play/playfile.h"
#include "play/playpainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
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

// The step's first action, drawn by the painter's own stroking or, with `ink`, through the
// ink layer that draws steps too heavy for it.
QImage drawn(const Play &play, bool ink = false)
{
    QImage image = pictureOf(play);
    QPainter painter(&image);
    toPicture(painter);
    if (ink)
        inkActions(painter, play, 0, [](int) { return MarkPart::Whole; });
    else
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
    for (const bool ink : { false, true }) {
        SCOPED_TRACE(ink ? "through the ink layer" : "by the painter");
        const QImage image = drawn(marksPlay(c.action), ink);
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

        const auto bothSides = [&](QPointF at, double offset) {
            return darkAt(image, at + n * offset) && darkAt(image, at - n * offset);
        };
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
}

namespace {

const QList<QPointF> kAcross { { -700, 0 }, { 500, 0 } };
constexpr QPointF kBeforeAlly2(500 - kJerseyWidth / 2 - 5, 0); // the edge of its jersey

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
    for (const bool ink : { false, true }) {
        const QImage image = drawn(play, ink);
        int dark = 0;
        for (double x = box.left(); x < box.right(); x += kSample)
            dark += darkAt(image, { x, -300 }) ? 1 : 0;
        EXPECT_GT(dark, 5) << (ink ? "through the ink layer" : "by the painter");
        EXPECT_FALSE(darkAt(image, { box.right() + 10, -300 }));
    }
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

namespace {

const QColor kMarkColour(0, 200, 0);

bool markColoured(QRgb pixel)
{
    return qGreen(pixel) > 140 && qRed(pixel) < 90 && qBlue(pixel) < 90;
}

// A point of FIBA's half court given as it is shown, turned with its basket at the top: this
// far right of and below the middle of its extent, in centimetres.
QPointF shown(double right, double down)
{
    return QPointF(-700 + down, -right);
}

// How many pixels of a picture of the play's court within a reach of a point of the court
// show the mark's colour.
int markPixelsNear(const QImage &picture, const Play &play, QPointF at, double reach)
{
    const QTransform toPicture = fitCourt(play, QRectF(picture.rect()));
    const QTransform toCourt = toPicture.inverted();
    const QRect area
        = toPicture.mapRect(QRectF(at - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach))).toAlignedRect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QPointF p = toCourt.map(QPointF(x + 0.5, y + 0.5));
            if (picture.rect().contains(x, y) && std::hypot(p.x() - at.x(), p.y() - at.y()) <= reach)
                count += markColoured(picture.pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// Ally 1 with the ball below the middle; Ally 2 "Jordan" above it; Ally 3 "Sam" up on the
// left; Ally 4 beside Ally 1; Ally 5 on the right; as the half court is shown.
const QPointF kAlly1 = shown(0, 240);
const QPointF kJordan = shown(0, -250);
const QPointF kSam = shown(-245, -370);
const QPointF kAlly4 = shown(110, 240);
const QPointF kAlly5 = shown(370, -120);

// How far below Jordan's centre, as shown, the bottom of the plate with the name is.
double underJordansPlate()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(29);
    return kJerseyHeight / 2 + 2.5 + QFontMetricsF(font).height() + 2.5;
}

QPointF towards(QPointF from, QPointF to, double back)
{
    const QPointF d = to - from;
    return to - d / std::hypot(d.x(), d.y()) * back;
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

// Each mark ends on a jersey or a name plate, on the half court turned as it is shown, and
// the step is drawn as a PNG is.
TEST_P(MarkEnds, ShowOverTheJerseysAndNamePlates)
{
    Play play = newPlay(Court::Half);
    play.roster[1].name = QStringLiteral("Jordan");
    play.roster[2].name = QStringLiteral("Sam");
    Step &step = play.steps.front();
    step.positions[0] = kAlly1;
    step.positions[1] = kJordan;
    step.positions[2] = kSam;
    step.positions[3] = kAlly4;
    step.positions[4] = kAlly5;
    step.ballHolder = 0;
    Action action = GetParam().action;
    action.colour = kMarkColour;
    step.actions = { action };

    const QImage picture = stepPicture(play, 0, 1600); // about a pixel for 1.2 cm
    EXPECT_GE(markPixelsNear(picture, play, GetParam().end, 18), GetParam().least);
}

INSTANTIATE_TEST_SUITE_P(EveryKindEndingOnAJersey, MarkEnds,
    ::testing::Values(EndCase { "PassFromBelowToANamedPlayer", { ActionKind::Pass, 0, 1 },
                          kJordan + QPointF(underJordansPlate() + 5 + 18, 0), 150 },
        EndCase {
            "HandoffBesideAJersey", { ActionKind::Handoff, 0, 3 }, kAlly4 + QPointF(0, kJerseyWidth / 2 + 23), 150 },
        EndCase { "ShortDownScreenUnderItsOwnName",
            { ActionKind::Screen, 2, kNoPlayer, { kSam, kSam + QPointF(86, 0) } }, kSam + QPointF(86, 0), 80 },
        EndCase {
            "CutToAJersey", { ActionKind::Cut, 1, kNoPlayer, { kJordan, kAlly5 } }, towards(kJordan, kAlly5, 18), 150 },
        EndCase { "DribbleToAJersey", { ActionKind::Dribble, 0, kNoPlayer, { kAlly1, kAlly5 } },
            towards(kAlly1, kAlly5, 18), 150 }),
    [](const auto &info) { return info.param.name; });

TEST(MarkEnds, APassStopsAtTheEdgeOfItsReceiversJerseyAndName)
{
    Play play = newPlay(Court::Half);
    play.roster[1].name = QStringLiteral("Jordan");
    Step &step = play.steps.front();
    step.positions[0] = kAlly1;
    step.positions[1] = kJordan;
    step.ballHolder = 0;
    step.actions = { Action { ActionKind::Pass, 0, 1, {}, kMarkColour } };
    for (const bool ink : { false, true }) {
        SCOPED_TRACE(ink ? "through the ink layer" : "by the painter");
        QImage marks(pictureSize(play, 1600), QImage::Format_RGB32);
        marks.fill(Qt::white);
        QPainter painter(&marks);
        const QTransform toPicture = fitCourt(play, QRectF(marks.rect()));
        painter.setTransform(toPicture);
        if (ink)
            inkActions(painter, play, 0, [](int) { return MarkPart::Whole; });
        else
            drawAction(painter, play, 0, 0);
        painter.end();
        // Nothing of the line under the jersey or the plate, below Jordan as the court is
        // shown; the head just below them.
        for (double down = -49; down < underJordansPlate(); down += 2.5)
            EXPECT_FALSE(markColoured(marks.pixel(toPicture.map(kJordan + QPointF(down, 0)).toPoint()))) << down;
        EXPECT_TRUE(markColoured(marks.pixel(toPicture.map(kJordan + QPointF(underJordansPlate() + 12, 0)).toPoint())));
    }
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

// The heaviest step the format takes: the most actions a step holds, each a pen stroke
// through the most points at random over most of the court's extent, in shades of red to
// green; the top stroke blue and within a band at the top, and at the bottom a black stroke
// in a corner the others leave alone. Drawn as the court view and the exports draw it, each
// stroke shows where none above it passes.
TEST(HeaviestStep, ShowsEachStrokeWhereNoneAboveCoversIt)
{
    Play play = newPlay(Court::Whole);
    const QRectF extent = courtExtent(play);
    QList<Action> &actions = play.steps.front().actions;
    QRandomGenerator random(8);
    const auto scattered = [&](QColor colour, double top, double bottom) {
        Action stroke { ActionKind::Pen };
        stroke.colour = colour;
        for (int p = 0; p < kMaxPoints; ++p) {
            stroke.points.append(extent.topLeft()
                + QPointF(extent.width() * (0.4 + 0.6 * random.generateDouble()),
                    extent.height() * (top + (bottom - top) * random.generateDouble())));
        }
        return stroke;
    };
    Action corner { ActionKind::Pen };
    corner.colour = Qt::black;
    for (int p = 0; p < kMaxPoints; ++p)
        corner.points.append(
            extent.topLeft() + QPointF(extent.width() * (0.03 + 0.15 * p / kMaxPoints), extent.height() * 0.9));
    actions.append(corner);
    for (int i = 1; i < kMaxActions - 1; ++i)
        actions.append(scattered(QColor::fromHsv(i % 120, 255, 255), 0, 1));
    actions.append(scattered(Qt::blue, 0.05, 0.25));
    ASSERT_EQ(checkPlay(play), QString());

    constexpr double kSmallScale = 0.4; // the line 2 pixels wide
    QImage image((extent.size() * kSmallScale).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kSmallScale, kSmallScale);
        painter.translate(-extent.topLeft());
        drawStepMarks(painter, play, 0, Medium::Picture, MarkPart::Line);
    }
    // The share of places every 200 cm along a stroke's line, below a height, that show its
    // colour in the pixel they fall in.
    const auto shown = [&](int index, double below) {
        const Curve line(actions.at(index).points);
        int places = 0;
        int right = 0;
        for (double along = 0; along < line.length(); along += 200) {
            const QPointF at = line.at(along).point - extent.topLeft();
            if (at.y() < extent.height() * below)
                continue;
            const QColor colour = image.pixelColor(int(at.x() * kSmallScale), int(at.y() * kSmallScale));
            const QColor wanted = actions.at(index).colour;
            ++places;
            right += std::abs(colour.red() - wanted.red()) + std::abs(colour.green() - wanted.green())
                    + std::abs(colour.blue() - wanted.blue())
                < 30;
        }
        return places > 100 || index == 0 ? double(right) / std::max(places, 1) : 0.0;
    };
    EXPECT_GT(shown(kMaxActions - 1, 0), 0.98) << "the top stroke";
    EXPECT_GT(shown(kMaxActions - 2, 0.35), 0.98) << "the stroke under it, below the top one's band";
    EXPECT_GT(shown(0, 0), 0.98) << "the bottom stroke, alone in its corner";

    // Where the strokes cross again and again, no pixel shows the court under them.
    const QRgb court = image.pixel(int(image.width() * 0.2), int(image.height() * 0.3));
    int bare = 0;
    int count = 0;
    for (int y = int(image.height() * 0.3); y < image.height() * 0.9; ++y) {
        for (int x = int(image.width() * 0.5); x < image.width() * 0.95; ++x, ++count)
            bare += image.pixel(x, y) == court ? 1 : 0;
    }
    EXPECT_LT(bare, count / 1000);
}
