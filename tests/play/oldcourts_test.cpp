#include "play/oldcourts.h"
#include "play/playfile.h"
#include "play/playpainter.h"
#include "play/playtext.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

using namespace play;

namespace {

// A spot of an old court picture, in its pixels, as that version's Copy as Text named it, and
// the same spot of the FIBA court read off its lines, in centimetres.
struct OldSpot {
    QPointF picture;
    const char *name;
    QPointF fiba;
};

// On the old half court (1057 x 638, its basket at the top) and at the old whole court's
// left-hand end (1059 x 615, its basket at (60, 300)). On FIBA's court the block lies just
// outside the lane (2.45 m from the middle) level with the neutral zone (2.85 m from the end
// line, 14 m from the middle), the elbow at the lane's corner by the free-throw line (5.80 m),
// the corner between the three-point line (0.90 m from the sideline) and the sideline, the top
// of the key beyond the arc (6.75 m from the ring, 1.575 m from the end line).
const OldSpot kHalfCourtSpots[] = {
    { { 390, 135 }, "the left block", { -1115, 275 } },
    { { 403.5, 250 }, "the left elbow", { -820, 245 } },
    { { 55, 50 }, "the left corner", { -1275, 705 } },
    { { 857, 390 }, "the right wing", { -723, -520 } },
    { { 528.5, 510 }, "the top of the key", { -507.5, 0 } },
    { { 528.5, 615 }, "half court", { -60, 0 } },
};
const OldSpot kWholeCourtSpots[] = {
    { { 100, 410 }, "the left block", { -1115, 275 } }, { { 200, 395 }, "the left elbow", { -820, 245 } },
    { { 30, 565 }, "the left corner", { -1275, 705 } }, { { 300, 300 }, "the top of the key", { -507.5, 0 } },
    { { 529.5, 300 }, "half court", { 0, 0 } },
    { { 959, 190 }, "the left block", { 1115, -275 } }, // at the right-hand end, turned half round
};

QJsonArray pair(QPointF p)
{
    return QJsonArray { p.x(), p.y() };
}

// A file of an old version with allies 1 to 5 on the spots (the ones left over in the
// picture's corner), the opponents in a row along the picture's bottom, and from version 2 on
// a cut of Ally 1 from its spot to the next spot.
QByteArray oldFile(int version, Court court, const QList<QPointF> &twips)
{
    QJsonObject roster;
    QJsonObject positions;
    for (int i = 0; i < kPlayersPerSide; ++i) {
        QJsonObject ally { { "number", i + 1 }, { "name", "" } };
        QJsonObject opponent { { "number", i + 1 }, { "name", "" } };
        if (version >= 4) {
            ally.insert("position", "");
            opponent.insert("position", "");
        }
        roster.insert(QStringLiteral("ally%1").arg(i + 1), ally);
        roster.insert(QStringLiteral("opponent%1").arg(i + 1), opponent);
        positions.insert(QStringLiteral("ally%1").arg(i + 1), pair(twips.value(i)));
        positions.insert(QStringLiteral("opponent%1").arg(i + 1), pair(QPointF(1000 + 800 * i, 9000)));
    }
    positions.insert("ball", pair(twips.first() + QPointF(180, -480)));
    QJsonObject step { { "positions", positions }, { "ballHolder", "ally1" }, { "note", "" } };
    if (version >= 2) {
        QJsonArray actions;
        if (twips.size() > 1) {
            actions.append(QJsonObject { { "kind", "cut" }, { "player", "ally1" }, { "receiver", QJsonValue::Null },
                { "points", QJsonArray { pair(twips.value(0)), pair(twips.value(1)) } } });
        }
        step.insert("actions", actions);
    }
    QJsonObject root { { "format", "hoopwright-play" }, { "version", version },
        { "court", court == Court::Half ? "half" : "whole" }, { "roster", roster }, { "steps", QJsonArray { step } } };
    if (version >= 3)
        root.insert("tags", QJsonArray {});
    if (version >= 4)
        root.insert("labels", QJsonObject { { "allies", "number" }, { "opponents", "number" } });
    return QJsonDocument(root).toJson();
}

bool isAllyRed(QRgb c)
{
    return qRed(c) > 180 && qGreen(c) < 90 && qBlue(c) < 90;
}

// Where the red of a jersey is drawn within a reach of a place of the court, in the court's
// centimetres: the middle of its red pixels.
QPointF redAround(const Play &play, QPointF place, double reach)
{
    QImage image(950, 900, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QTransform toImage = fitCourt(play, QRectF(image.rect()));
    painter.setTransform(toImage);
    drawStep(painter, play, 0);
    painter.end();
    const QTransform toCourt = toImage.inverted();
    QPointF sum;
    int count = 0;
    const QRect area = toImage.mapRect(QRectF(place - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach))).toRect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.rect().contains(x, y) && isAllyRed(image.pixel(x, y))) {
                sum += toCourt.map(QPointF(x + 0.5, y + 0.5));
                ++count;
            }
        }
    }
    return count > 0 ? sum / count : QPointF(qQNaN(), qQNaN());
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

struct OldFileCase {
    int version;
    Court court;
};

class OldFiles : public ::testing::TestWithParam<OldFileCase> {
protected:
    static void SetUpTestSuite() { registerFonts(); }
};

// A player standing on a spot of an old file's court picture opens on the same spot of the
// FIBA court: Copy as Text names it as the old version did, and the jersey is drawn there,
// where the FIBA court's own lines put that spot.
TEST_P(OldFiles, OpenWithThePlayersOnTheSameSpotsOfTheFibaCourt)
{
    const OldFileCase &c = GetParam();
    const auto &spots = c.court == Court::Half ? kHalfCourtSpots : kWholeCourtSpots;
    for (int first = 0; first < int(std::size(spots)); first += kPlayersPerSide) {
        QList<QPointF> twips;
        for (int i = first; i < int(std::size(spots)) && twips.size() < kPlayersPerSide; ++i)
            twips.append(spots[i].picture * kTwipsPerPicturePixel);
        const ReadResult read = fromJson(oldFile(c.version, c.court, twips));
        ASSERT_EQ(read.error, QString());
        const Play &play = read.play;
        EXPECT_EQ(play.rules, RuleSet::Fiba);
        EXPECT_EQ(play.court, c.court);
        for (int player = 0; player < twips.size(); ++player) {
            const OldSpot &spot = spots[first + player];
            const QPointF at = play.steps[0].positions[player];
            EXPECT_EQ(spotName(play.rules, play.court, at, attackedEnd(play)), QString::fromUtf8(spot.name))
                << spot.name;
            // On the spot: within a jersey's width of it, and drawn there.
            EXPECT_LT(distance(at, spot.fiba), kJerseyWidth) << spot.name << " at " << at.x() << "," << at.y();
            const QPointF red = redAround(play, spot.fiba, 120);
            EXPECT_LT(distance(red, spot.fiba), kJerseyWidth) << spot.name << " drawn at " << red.x() << "," << red.y();
        }
        if (c.version >= 2 && first + 1 < int(std::size(spots))) {
            // The cut from the first spot to the second, named as before.
            EXPECT_EQ(
                actionText(play, 0, 0), QStringLiteral("1 cuts to %1.").arg(QString::fromUtf8(spots[first + 1].name)));
        }
        // Saved, it is a play of the newest version on the FIBA court, and reads back the same.
        EXPECT_EQ(fromJson(toJson(play)).play, play);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, OldFiles,
    ::testing::Values(OldFileCase { 1, Court::Half }, OldFileCase { 2, Court::Half }, OldFileCase { 3, Court::Whole },
        OldFileCase { 4, Court::Half }, OldFileCase { 4, Court::Whole }),
    [](const auto &info) {
        return "Version" + std::to_string(info.param.version)
            + (info.param.court == Court::Half ? "HalfCourt" : "WholeCourt");
    });

// The mapping of each old picture is one to one: none of its triangles turns over on the
// FIBA court, and together they cover the whole picture.
TEST(OldPictures, AreCarriedOverWithoutFolding)
{
    for (const Court court : { Court::Half, Court::Whole }) {
        const QList<OldPictureTriangle> triangles = oldPictureTriangles(court);
        ASSERT_FALSE(triangles.isEmpty());
        const auto cross = [](const QPointF *p) {
            return (p[1].x() - p[0].x()) * (p[2].y() - p[0].y()) - (p[1].y() - p[0].y()) * (p[2].x() - p[0].x());
        };
        double area = 0;
        for (const OldPictureTriangle &t : triangles) {
            EXPECT_GT(cross(t.picture), 0);
            EXPECT_GT(cross(t.court), 0) << "a triangle turned over at " << t.picture[0].x() << "," << t.picture[0].y();
            area += cross(t.picture) / 2;
        }
        const QSizeF picture = oldPictureSize(court) / kTwipsPerPicturePixel;
        EXPECT_NEAR(area, picture.width() * picture.height(), 1e-6 * area);
        // The picture's corners come to the corners of the FIBA court's lines.
        EXPECT_EQ(
            fromOldPicture(court, QPointF(0, 0)), court == Court::Half ? QPointF(-1405, 755) : QPointF(-1405, -755));
    }
}
