#include "play/courtgeometry.h"
#include "play/playpainter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <gtest/gtest.h>

#include <cmath>

using namespace play;

namespace {

// The painted area of a line.
QPainterPath painted(const CourtLine &line)
{
    if (line.width <= 0)
        return line.path;
    QPainterPathStroker stroker;
    stroker.setWidth(line.width);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    return stroker.createStroke(line.path);
}

// The first line of a kind, the left-hand end's where each end has one.
const CourtLine *lineOf(const CourtGeometry &court, CourtLineKind kind)
{
    for (const CourtLine &line : court.lines) {
        if (line.kind == kind)
            return &line;
    }
    return nullptr;
}

// Where a ray from a point first enters a line's paint, and where it last leaves it, as
// distances along the ray: found every centimetre, then to a tenth of a millimetre.
struct Crossing {
    double first = NAN;
    double last = NAN;
};

Crossing crossing(const CourtLine &line, QPointF from, QPointF direction, double reach = 3000)
{
    const QPainterPath area = painted(line);
    auto inside = [&](double at) { return area.contains(from + direction * at); };
    auto edge = [&](double out, double in) {
        for (int i = 0; i < 20; ++i) {
            const double middle = (out + in) / 2;
            (inside(middle) ? in : out) = middle;
        }
        return (out + in) / 2;
    };
    Crossing result;
    bool was = inside(0);
    for (double at = 1; at <= reach; at += 1) {
        const bool is = inside(at);
        if (is && !was && std::isnan(result.first))
            result.first = edge(at - 1, at);
        if (!is && was)
            result.last = edge(at, at - 1);
        was = is;
    }
    return result;
}

} // namespace

// Each rule set's measures as its rulebook gives them, in centimetres (converted from feet and
// inches where the rulebook uses them); 0 where the court has no such line.
struct RulebookCase {
    RuleSet ruleSet;
    double threePointTop; // the arc's outer edge from the basket's centre
    double threePointCorner; // the straight part's outer edge from the basket's centre
    double laneWidth; // to the lane lines' outer edges
    double freeThrowLine; // its far edge from the end line's inner edge
    double centreCircle; // to its outer edge
    double length; // inside the end lines (a half-court game: end line to far line)
    double width; // inside the sidelines
};

void PrintTo(const RulebookCase &c, std::ostream *os)
{
    *os << courtRules(c.ruleSet).key;
}

class CourtMeasures : public ::testing::TestWithParam<RulebookCase> { };

TEST_P(CourtMeasures, LinesLieWhereTheRulebookPutsThem)
{
    const RulebookCase &c = GetParam();
    const CourtGeometry court
        = courtGeometry(c.ruleSet, offersCourt(c.ruleSet, Court::Whole) ? Court::Whole : Court::Half);
    constexpr double kTolerance = 0.5; // 5 mm, well under any two rule sets' difference
    ASSERT_FALSE(court.baskets.isEmpty());
    const QPointF basket = court.baskets.front();
    const double endLine = court.playingCourt.left();

    const CourtLine *threePoint = lineOf(court, CourtLineKind::ThreePoint);
    if (c.threePointTop > 0) {
        ASSERT_NE(threePoint, nullptr);
        EXPECT_NEAR(crossing(*threePoint, basket, QPointF(1, 0)).last, c.threePointTop, kTolerance);
        // In the corner, a metre from the end line, straight out to the top sideline.
        EXPECT_NEAR(
            crossing(*threePoint, QPointF(endLine + 100, 0), QPointF(0, -1)).last, c.threePointCorner, kTolerance);
        EXPECT_NEAR(
            crossing(*threePoint, QPointF(endLine + 100, 0), QPointF(0, 1)).last, c.threePointCorner, kTolerance);
    } else {
        EXPECT_EQ(threePoint, nullptr);
    }

    const CourtLine *lane = lineOf(court, CourtLineKind::Lane);
    ASSERT_NE(lane, nullptr);
    const QPointF inLane(endLine + 300, 0);
    EXPECT_NEAR(crossing(*lane, inLane, QPointF(0, -1)).last + crossing(*lane, inLane, QPointF(0, 1)).last, c.laneWidth,
        kTolerance);
    EXPECT_NEAR(crossing(*lane, QPointF(endLine, 0), QPointF(1, 0)).last, c.freeThrowLine, kTolerance);

    const CourtLine *centre = lineOf(court, CourtLineKind::CentreCircle);
    if (c.centreCircle > 0) {
        ASSERT_NE(centre, nullptr);
        EXPECT_NEAR(crossing(*centre, QPointF(0, 0), QPointF(0, 1)).last, c.centreCircle, kTolerance);
    } else {
        EXPECT_EQ(centre, nullptr);
    }

    // The court inside the boundary lines, found from a point on the court between the basket
    // and the sideline, clear of the other lines.
    const CourtLine *boundary = lineOf(court, CourtLineKind::Boundary);
    ASSERT_NE(boundary, nullptr);
    const QPointF onCourt(endLine + c.length / 2, 0);
    EXPECT_NEAR(crossing(*boundary, onCourt, QPointF(-1, 0)).first + crossing(*boundary, onCourt, QPointF(1, 0)).first,
        c.length, kTolerance);
    EXPECT_NEAR(crossing(*boundary, onCourt, QPointF(0, -1)).first + crossing(*boundary, onCourt, QPointF(0, 1)).first,
        c.width, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(RuleSets, CourtMeasures,
    ::testing::Values(
        // FIBA: three-point line 6.75 m, 6.60 m in the corners (0.90 m from the sidelines);
        // lane 4.90 m; free-throw line 5.80 m from the end line; centre circle 1.80 m;
        // court 28 x 15 m.
        RulebookCase { RuleSet::Fiba, 675, 660, 490, 580, 180, 2800, 1500 },
        // NBA: three-point line 23 ft 9 in, 22 ft in the corners; lane 16 ft; free-throw line
        // 19 ft from the baseline; centre circle 6 ft; court 94 x 50 ft.
        RulebookCase { RuleSet::Nba, 723.9, 670.56, 487.68, 579.12, 182.88, 2865.12, 1524 },
        // NCAA men and women: three-point line 22 ft 1 3/4 in, 21 ft 7 7/8 in in the corners;
        // lane 12 ft; free-throw line 19 ft; centre circle 6 ft; court 94 x 50 ft.
        RulebookCase { RuleSet::NcaaMen, 675.005, 660.0825, 365.76, 579.12, 182.88, 2865.12, 1524 },
        RulebookCase { RuleSet::NcaaWomen, 675.005, 660.0825, 365.76, 579.12, 182.88, 2865.12, 1524 },
        // US high school: three-point line 19 ft 9 in, the same in the corners; lane 12 ft;
        // free-throw line 19 ft; centre circle 6 ft; court 84 x 50 ft.
        RulebookCase { RuleSet::HighSchool, 601.98, 601.98, 365.76, 579.12, 182.88, 2560.32, 1524 },
        // FIBA 3x3: two-point line 6.75 m, 6.60 m in the corners; lane 4.90 m; free-throw
        // line 5.80 m; no centre circle; court 15 m wide, 11 m deep.
        RulebookCase { RuleSet::Fiba3x3, 675, 660, 490, 580, 0, 1100, 1500 },
        // Mini-basketball: no three-point line; lane 4.90 m; free-throw line 4 m from the
        // backboard's face (1.20 m from the end line); centre circle 1.80 m; court 28 x 15 m.
        RulebookCase { RuleSet::Mini, 0, 0, 490, 520, 180, 2800, 1500 }));

// The half court is the whole court's left-hand half: the same lines at the same places, the
// other basket's left out, and the room out of bounds on every side.
TEST(CourtGeometry, HalfCourtIsTheWholeCourtsLeftHalf)
{
    const CourtGeometry whole = courtGeometry(RuleSet::Fiba, Court::Whole);
    const CourtGeometry half = courtGeometry(RuleSet::Fiba, Court::Half);
    EXPECT_EQ(whole.baskets.size(), 2);
    ASSERT_EQ(half.baskets.size(), 1);
    EXPECT_EQ(half.baskets.front(), whole.baskets.front());
    EXPECT_EQ(half.baskets.front(), QPointF(-1400 + 157.5, 0));
    EXPECT_EQ(whole.extent, QRectF(QPointF(-1600, -950), QPointF(1600, 950)));
    EXPECT_EQ(half.extent, QRectF(QPointF(-1600, -950), QPointF(200, 950)));
    // A half-court game's court ends at its far line, with room out of bounds beyond it.
    const CourtGeometry threeByThree = courtGeometry(RuleSet::Fiba3x3, Court::Whole);
    EXPECT_EQ(threeByThree.court, Court::Half);
    EXPECT_EQ(threeByThree.extent, QRectF(QPointF(-1300, -950), QPointF(200, 950)));
    EXPECT_FALSE(offersCourt(RuleSet::Fiba3x3, Court::Whole));
}

// The half court turns a quarter, its end line at the top and its bottom sideline on the left,
// and both fill a target keeping their proportions.
TEST(CourtGeometry, MapsOnToATargetKeepingItsProportions)
{
    const CourtGeometry whole = courtGeometry(RuleSet::Fiba, Court::Whole);
    const QTransform toWhole = courtToTarget(whole, QRectF(0, 0, 640, 640));
    EXPECT_EQ(toWhole.mapRect(whole.extent), QRectF(0, 130, 640, 380)); // 32 x 19 m at 0.2 px/cm
    const CourtGeometry half = courtGeometry(RuleSet::Fiba, Court::Half);
    const QTransform toHalf = courtToTarget(half, QRectF(100, 0, 1000, 360));
    EXPECT_EQ(toHalf.mapRect(half.extent), QRectF(410, 0, 380, 360)); // 19 x 18 m at 0.2 px/cm
    EXPECT_EQ(toHalf.map(QPointF(-1600, 0)), QPointF(600, 0)); // the end line's middle at the top
    EXPECT_EQ(toHalf.map(QPointF(-700, 950)), QPointF(410, 180)); // the bottom sideline on the left
}

struct RenderCase {
    RuleSet ruleSet;
    Medium medium;
    double pixelsPerCentimetre;
};

void PrintTo(const RenderCase &c, std::ostream *os)
{
    *os << courtRules(c.ruleSet).key << (c.medium == Medium::Paper ? " on paper" : " on screen") << " at "
        << c.pixelsPerCentimetre;
}

class RenderedCourt : public ::testing::TestWithParam<RenderCase> { };

// Drawn at a known scale, each line's pixels lie where the geometry puts its centre, and the
// floor shows a little way either side of the lines where nothing else is drawn.
TEST_P(RenderedCourt, LinePixelsWhereTheGeometryPutsThem)
{
    const RenderCase &c = GetParam();
    const CourtGeometry court
        = courtGeometry(c.ruleSet, offersCourt(c.ruleSet, Court::Whole) ? Court::Whole : Court::Half);
    const QSize size = (shownSize(court) * c.pixelsPerCentimetre).toSize();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    const QTransform transform = courtToTarget(court, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.setTransform(transform);
    drawCourtToScale(painter, court, c.medium);
    painter.end();

    auto pixel = [&](QPointF at) {
        const QPointF p = transform.map(at);
        return image.pixel(int(std::floor(p.x())), int(std::floor(p.y())));
    };
    auto isLine = [&](QPointF at) { return qGray(pixel(at)) < 100; };
    // The court's floor in its corner, between the sideline and the three-point line.
    const QRgb floor = pixel(court.playingCourt.topLeft() + QPointF(100, 50));

    for (CourtLineKind kind : { CourtLineKind::Boundary, CourtLineKind::ThreePoint, CourtLineKind::Lane,
             CourtLineKind::FreeThrowCircle, CourtLineKind::RestrictedArc, CourtLineKind::CentreLine }) {
        for (const CourtLine &line : court.lines) {
            if (line.kind != kind)
                continue;
            for (double t = 0.01; t < 1; t += 0.049) {
                const QPointF at = line.path.pointAtPercent(t);
                if (court.extent.contains(at))
                    EXPECT_TRUE(isLine(at)) << "line " << int(kind) << " at " << at.x() << ", " << at.y();
            }
        }
    }

    // Clear floor a little way either side of the free-throw line's middle and of the
    // three-point arc's top.
    const CourtRules &rules = courtRules(c.ruleSet);
    const double clear = rules.lineWidth / 2 + 10;
    QList<QPointF> across = { QPointF(court.playingCourt.left() + rules.freeThrowLine - rules.lineWidth / 2, 0) };
    if (rules.threePointRadius > 0)
        across.append(court.baskets.front() + QPointF(rules.threePointRadius - rules.lineWidth / 2, 0));
    for (QPointF at : across) {
        EXPECT_TRUE(isLine(at));
        EXPECT_FALSE(isLine(at - QPointF(clear, 0)));
        EXPECT_EQ(pixel(at + QPointF(clear, 0)), floor);
    }

    // The room out of bounds is drawn, the same on paper, another floor on the screen.
    const QRgb outside = pixel(court.playingCourt.topLeft() + QPointF(100, -100));
    EXPECT_NE(outside, qRgb(255, 0, 255));
    EXPECT_EQ(outside == floor, c.medium == Medium::Paper);
}

INSTANTIATE_TEST_SUITE_P(RuleSets, RenderedCourt,
    ::testing::Values(RenderCase { RuleSet::Fiba, Medium::Paper, 0.5 }, RenderCase { RuleSet::Nba, Medium::Paper, 0.5 },
        RenderCase { RuleSet::NcaaMen, Medium::Paper, 0.5 }, RenderCase { RuleSet::NcaaWomen, Medium::Paper, 0.5 },
        RenderCase { RuleSet::HighSchool, Medium::Paper, 0.5 }, RenderCase { RuleSet::Fiba3x3, Medium::Paper, 0.5 },
        RenderCase { RuleSet::Mini, Medium::Paper, 0.5 }, RenderCase { RuleSet::Fiba, Medium::Screen, 0.5 }));

// At a thumbnail's scale a line is a tenth of a pixel wide: it is still drawn a pixel wide.
TEST(RenderedCourt, LinesStayVisibleOnAThumbnail)
{
    const CourtGeometry court = courtGeometry(RuleSet::Fiba, Court::Whole);
    QImage image((shownSize(court) * 0.02).toSize(), QImage::Format_RGB32);
    QPainter painter(&image);
    const QTransform transform = courtToTarget(court, QRectF(image.rect()));
    painter.setTransform(transform);
    drawCourtToScale(painter, court, Medium::Paper);
    painter.end();
    // Down the centre line, clear of the centre circle.
    for (double y : { -700.0, -400.0, 400.0, 700.0 }) {
        const QPointF p = transform.map(QPointF(0, y));
        EXPECT_LT(qGray(image.pixel(int(std::floor(p.x())), int(std::floor(p.y())))), 160) << y;
    }
}
