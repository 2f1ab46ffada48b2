#include "play/action.h"
#include "play/curve.h"

#include <QLineF>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <gtest/gtest.h>

using namespace play;

namespace {

// Straight, a bend, a loop and a zigzag of long pieces, in centimetres of a whole court:
// lines as coaches draw them, and one through points far apart that doubles back on itself.
const QList<QList<QPointF>> kLines {
    { { -1400, -700 }, { -1000, 300 } },
    { { -1400, 800 }, { -1000, 600 }, { -600, 0 }, { -500, -600 } },
    { { -1000, -600 }, { 0, -600 }, { 0, 400 }, { -1000, 400 }, { -1000, -550 } },
    { { -1550, -900 }, { 1500, 900 }, { -1500, 900 }, { 1400, -880 }, { 0, 0 } },
};

} // namespace

// The curve is the line pathThrough draws: as long, through the same places at the same
// distances along it, passing the same points.
TEST(Curve, FollowsTheLinePathThroughDraws)
{
    for (const QList<QPointF> &points : kLines) {
        const QPainterPath path = pathThrough(points);
        const Curve curve(points);
        ASSERT_EQ(curve.pieceCount(), points.size() - 1);
        EXPECT_NEAR(curve.length(), path.length(), path.length() * 0.002);
        EXPECT_EQ(curve.at(0).point, points.first());
        EXPECT_EQ(curve.at(curve.length()).point, points.last());
        EXPECT_EQ(curve.at(curve.length() * 2).point, points.last()) << "clamped to the end";
        for (double share = 0.1; share < 1; share += 0.1) {
            const QPointF expected = path.pointAtPercent(path.percentAtLength(path.length() * share));
            EXPECT_LT(QLineF(curve.at(curve.length() * share).point, expected).length(), 5)
                << share << " of the way along";
        }
        const Curve::Place middle = curve.at(curve.length() / 2);
        const QPointF ahead = curve.at(curve.length() / 2 + 2).point;
        EXPECT_LT(QLineF(middle.point + middle.direction * 2, ahead).length(), 0.2) << "the direction it runs in";

        // Within reach of the line as the stroker outlines it, away from the reach's edge.
        QPainterPathStroker stroker;
        stroker.setWidth(2 * 15);
        stroker.setCapStyle(Qt::RoundCap);
        const QPainterPath reach = stroker.createStroke(path);
        int wrong = 0;
        for (double x = -1600; x < 1600; x += 40) {
            for (double y = -950; y < 950; y += 40) {
                const QPointF p(x, y);
                if (curve.passesWithin(p, 13) == curve.passesWithin(p, 17))
                    wrong += curve.passesWithin(p, 15) != reach.contains(p) ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}
