// The web page export as a user runs it: the real program without a display, its page opened
// from the file in headless Chromium at a phone's size with touch (tests/browser/pagedriver.py
// drives it over the DevTools protocol), looked at in screenshots at chosen moments.
#include "commands/commandrun.h"
#include "play/playfile.h"
#include "play/playpainter.h"
#include "support/sampleplays.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

Finished run(const QString &program, const QStringList &arguments)
{
    return runWithoutDisplay(program, arguments, Channels::Separate, 120000);
}

// Two steps. In the first, Ally 1 cuts on a curve from the left sideline to the right and
// Ally 2 passes to where the cut ends; in the second Ally 1 dribbles back.
constexpr QPointF kBend(-1150, 0);

play::Play cutAndPass()
{
    play::Play play = crossingPlay();
    play::Step &first = play.steps.front();
    first.actions.front().points = { kCrossingFrom, kBend, kCrossingTo };
    first.actions.append(play::Action { play::ActionKind::Pass, 1, 0, {} });
    first.note = QStringLiteral("1 curls over the top; 2 hits him on the right wing.");
    play::Step second = first;
    second.actions.clear();
    second.note = QStringLiteral("1 drives back to the middle.");
    play.steps.append(second);
    play::settle(play);
    play::Step &last = play.steps.back();
    last.actions
        = { play::Action { play::ActionKind::Dribble, 0, play::kNoPlayer, { last.positions[0], QPointF(-900, 0) } } };
    return play;
}

bool allyRed(QRgb c)
{
    return qRed(c) > 170 && qGreen(c) < 100 && qBlue(c) < 100;
}

bool ballOrange(QRgb c)
{
    return qRed(c) > 180 && qGreen(c) > 70 && qGreen(c) < 175 && qBlue(c) < 90;
}

// A screenshot with the court's place on it, mapping the court's centimetres to its pixels.
struct Shot {
    QImage image;
    QTransform fit;

    double scale() const { return std::sqrt(std::abs(fit.determinant())); }

    // Pixels that pass a test about a point of the court, or about a point that far from it
    // as the court is shown (the pieces stand upright however it is turned).
    int count(QPointF at, double reach, bool (*test)(QRgb), QPointF shownOffset = {}) const
    {
        const QPoint centre = (fit.map(at) + shownOffset * scale()).toPoint();
        const int radius = std::max(2, int(reach * scale()));
        int found = 0;
        for (int y = centre.y() - radius; y <= centre.y() + radius; ++y) {
            for (int x = centre.x() - radius; x <= centre.x() + radius; ++x) {
                if (image.rect().contains(x, y) && test(image.pixel(x, y)))
                    ++found;
            }
        }
        return found;
    }
    // An ally's jersey standing at a point: the red of its number disc.
    int allyAt(QPointF at) const
    {
        return count(at, play::kJerseyWidth / 3, allyRed, QPointF(0, play::kJerseyHeight * (112.0 / 192 - 0.5)));
    }
};

class WebPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (chromium.isEmpty())
            GTEST_SKIP() << "no chromium (scripts/bootstrap --test installs it)";
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // Opens the page at a size, takes the shots asked for and swipes if asked; the driver's report.
    QJsonObject browse(const QString &page, QSize size, const QStringList &shots, bool swipe)
    {
        QStringList arguments { QStringLiteral(HOOPWRIGHT_PAGE_DRIVER), chromium, page, dir.path(),
            QStringLiteral("--size"), QStringLiteral("%1x%2").arg(size.width()).arg(size.height()) };
        for (const QString &shot : shots)
            arguments << QStringLiteral("--shot") << shot;
        if (swipe)
            arguments << QStringLiteral("--swipe");
        const Finished driven = run(QStringLiteral("python3"), arguments);
        EXPECT_EQ(driven.code, 0) << driven.err.toStdString();
        return QJsonDocument::fromJson(driven.out.toUtf8()).object();
    }

    Shot shot(const QJsonObject &report, const QString &name, const play::Play &play) const
    {
        const QJsonObject box = report[QStringLiteral("court")].toObject();
        const double ratio = report[QStringLiteral("devicePixelRatio")].toDouble();
        const QRectF area(box[QStringLiteral("x")].toDouble() * ratio, box[QStringLiteral("y")].toDouble() * ratio,
            box[QStringLiteral("width")].toDouble() * ratio, box[QStringLiteral("height")].toDouble() * ratio);
        return { QImage(path(name + QStringLiteral(".png"))).convertToFormat(QImage::Format_RGB32),
            play::fitCourt(play, area) };
    }

    QString chromium;
    QTemporaryDir dir;
};

// On a phone held upright: half way through the cut the cutter is on its curve, at the step's
// end the ball is with him; a swipe to the left brings the next step; nothing is fetched and
// nothing is refused by the page's policy.
TEST_F(WebPage, PlaysThePlayOnAPhoneWithoutTheNetwork)
{
    const play::Play play = cutAndPass();
    ASSERT_EQ(play::writePlayFile(play, path(QStringLiteral("Curl.hwplay"))), QString());
    const QString page = path(QStringLiteral("curl.html"));
    const Finished exported = run(QStringLiteral(HOOPWRIGHT_PLAYBOOK_EXECUTABLE),
        { QStringLiteral("--export-html"), page, path(QStringLiteral("Curl.hwplay")) });
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();

    const play::Span cut = play::timeline(play, 0).actions.front();
    const double half = (cut.start + cut.end) / 2;
    const QJsonObject report = browse(page, QSize(390, 844),
        { QStringLiteral("half=step=1&t=%1").arg(half), QStringLiteral("end=step=1&t=end") }, true);
    ASSERT_FALSE(report.isEmpty());

    const Shot halfway = shot(report, QStringLiteral("half"), play);
    const QPointF cutter = play::placementAt(play, 0, half).positions[0];
    ASSERT_GT(QLineF(cutter, (kCrossingFrom + kCrossingTo) / 2).length(), 120) << "on the bend";
    EXPECT_GT(halfway.allyAt(cutter), 6) << "the cutter half way on the curve";
    EXPECT_EQ(halfway.allyAt(kCrossingFrom), 0) << "not where the cut starts";
    EXPECT_EQ(halfway.allyAt(kCrossingTo), 0) << "nor where it ends";

    const Shot end = shot(report, QStringLiteral("end"), play);
    EXPECT_GT(end.allyAt(kCrossingTo), 6) << "the cutter at the cut's end";
    EXPECT_GT(end.count(play::heldBallPosition(play, kCrossingTo), play::kBallDiameter / 2, ballOrange), 6)
        << "the ball with the receiver";
    EXPECT_EQ(
        end.count(play::heldBallPosition(play, play.steps[0].positions[1]), play::kBallDiameter / 2, ballOrange),
        0)
        << "the ball gone from the passer";

    EXPECT_TRUE(report[QStringLiteral("shots")][QStringLiteral("end")].toString().startsWith(QLatin1String("1 1 ")));
    EXPECT_TRUE(report[QStringLiteral("afterSwipe")].toString().startsWith(QLatin1String("1 2 0.00")))
        << report[QStringLiteral("afterSwipe")].toString().toStdString();
    EXPECT_EQ(report[QStringLiteral("requests")].toArray().size(), 0)
        << QJsonDocument(report[QStringLiteral("requests")].toArray()).toJson().toStdString();
    EXPECT_EQ(report[QStringLiteral("console")].toArray().size(), 0)
        << QJsonDocument(report[QStringLiteral("console")].toArray()).toJson().toStdString();
}

// A playbook of two plays in one page, held sideways: the list to pick from, the second play
// shown whole from its fragment.
TEST_F(WebPage, APlaybookListsItsPlaysAndFitsAPhoneHeldSideways)
{
    ASSERT_EQ(play::writePlayFile(cutAndPass(), path(QStringLiteral("Curl.hwplay"))), QString());
    const play::Play second = movingPlay(3);
    ASSERT_EQ(play::writePlayFile(second, path(QStringLiteral("Motion.hwplay"))), QString());
    const QString page = path(QStringLiteral("book.html"));
    const Finished exported = run(QStringLiteral(HOOPWRIGHT_PLAYBOOK_EXECUTABLE),
        { QStringLiteral("--export-html"), page, path(QStringLiteral("Curl.hwplay")),
            path(QStringLiteral("Motion.hwplay")) });
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray html = file.readAll();
    EXPECT_TRUE(html.contains("Content-Security-Policy\" content=\"default-src 'none'"));
    EXPECT_FALSE(html.contains("http://") && html.indexOf("http://") != html.indexOf("http://www.w3.org"))
        << "an address to fetch";

    const QJsonObject report = browse(page, QSize(844, 390), { QStringLiteral("second=play=2&step=3&t=end") }, false);
    ASSERT_FALSE(report.isEmpty());
    EXPECT_EQ(report[QStringLiteral("shots")][QStringLiteral("second")].toString().left(4), QStringLiteral("2 3 "));
    const QJsonObject court = report[QStringLiteral("court")].toObject();
    EXPECT_LE(court[QStringLiteral("y")].toDouble() + court[QStringLiteral("height")].toDouble(), 390.5)
        << "the court within the screen's height";
    EXPECT_GT(court[QStringLiteral("height")].toDouble(), 390 * 0.6) << "and filling most of it";
    const Shot shown = shot(report, QStringLiteral("second"), second);
    const play::Placement end = play::endOf(second, 2);
    for (int ally = 0; ally < play::kPlayersPerSide; ++ally)
        EXPECT_GT(shown.allyAt(end.positions[ally]), 4) << "ally " << ally + 1 << " where the play ends";
    EXPECT_EQ(report[QStringLiteral("requests")].toArray().size(), 0);
}

} // namespace
