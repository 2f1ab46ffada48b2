// The video export as a user runs it: the real program without a display, its MP4 read back
// with FFmpeg's tools (ffprobe, ffmpeg), which the tests use and the program never links.
#include "commands/commandrun.h"
#include "play/playanimation.h"
#include "play/playfile.h"
#include "play/playpainter.h"
#include "play/playvideo.h"
#include "support/sampleplays.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

Finished run(const QString &program, const QStringList &arguments)
{
    return runWithoutDisplay(program, arguments, Channels::Merged, 120000);
}

// Ally 1 cuts on a curve from the left sideline to the right, bowing towards the basket; the
// others stand in a row along the bottom.
play::Play curvedCut()
{
    play::Play play = crossingPlay();
    play.steps.front().actions.front().points = { kCrossingFrom, QPointF(-1150, 0), kCrossingTo };
    return play;
}

bool allyRed(QRgb c)
{
    return qRed(c) > 170 && qGreen(c) < 100 && qBlue(c) < 100;
}

// The red pixels of an ally's number disc around where a jersey stands on a frame.
int allyRedAround(const QImage &frame, const play::Play &play, QPointF position)
{
    const QTransform fit = play::fitCourt(play, QRectF(frame.rect()));
    const double scale = std::sqrt(std::abs(fit.determinant()));
    // The disc below the jersey's middle, upright however the court is turned.
    const QPoint centre = (fit.map(position) + QPointF(0, play::kJerseyHeight * (112.0 / 192 - 0.5)) * scale).toPoint();
    const int radius = qMax(3, int(play::kJerseyWidth * scale / 3));
    int count = 0;
    for (int y = centre.y() - radius; y <= centre.y() + radius; ++y) {
        for (int x = centre.x() - radius; x <= centre.x() + radius; ++x) {
            if (frame.rect().contains(x, y) && allyRed(frame.pixel(x, y)))
                ++count;
        }
    }
    return count;
}

// The file's top-level boxes in their order.
QStringList topLevelBoxes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QStringList boxes;
    for (qsizetype at = 0; at + 8 <= bytes.size();) {
        const quint32 size = (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16)
            | (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]));
        boxes.append(QString::fromLatin1(bytes.mid(at + 4, 4)));
        if (size < 8)
            break;
        at += size;
    }
    return boxes;
}

class VideoExport : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

// What phones and chat programs need: H.264 in its constrained baseline profile, 4:2:0, even
// dimensions, the index first; every frame there at the rate, the cutter in the middle
// frame on its drawn curve where the playback puts it.
TEST_F(VideoExport, IsAnH264VideoIndexedFirstThatShowsThePlayback)
{
    const play::Play play = curvedCut();
    ASSERT_EQ(play::writePlayFile(play, path(QStringLiteral("cut.hwplay"))), QString());
    const Finished exported = run(QStringLiteral(HOOPWRIGHT_PLAYBOOK_EXECUTABLE),
        { QStringLiteral("--export-mp4"), path(QStringLiteral("cut.mp4")), path(QStringLiteral("cut.hwplay")),
            QStringLiteral("--width"), QStringLiteral("641"), QStringLiteral("--speed"), QStringLiteral("2") });
    ASSERT_EQ(exported.code, 0) << exported.output.toStdString();

    const QString video = path(QStringLiteral("cut.mp4"));
    EXPECT_EQ(topLevelBoxes(video), QStringList({ "ftyp", "moov", "mdat" }));
    const Finished probe = run(QStringLiteral("ffprobe"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
            QStringLiteral("-show_entries"),
            QStringLiteral("stream=codec_name,profile,pix_fmt,width,height,nb_read_frames"), QStringLiteral("-of"),
            QStringLiteral("default=noprint_wrappers=1"), video });
    ASSERT_EQ(probe.code, 0) << probe.output.toStdString();
    const QSize size = play::videoSize(play, play::VideoOptions { 641, 2 });
    EXPECT_EQ(size.width(), 640);
    EXPECT_EQ(size.height() % 2, 0);
    const QList<play::PlayTime> times = play::frameTimes(play, 2, play::kVideoFrameRate);
    const QStringList expected { QStringLiteral("codec_name=h264"), QStringLiteral("profile=Constrained Baseline"),
        QStringLiteral("width=%1").arg(size.width()), QStringLiteral("height=%1").arg(size.height()),
        QStringLiteral("pix_fmt=yuv420p"), QStringLiteral("nb_read_frames=%1").arg(times.size()) };
    for (const QString &line : expected)
        EXPECT_TRUE(probe.output.split(QLatin1Char('\n')).contains(line)) << line.toStdString() << " in\n"
                                                                          << probe.output.toStdString();

    // The frame halfway through the cut, decoded.
    const double cutEnd = play::timeline(play, 0).actions.front().end;
    int middle = 0;
    while (times[middle + 1].seconds < cutEnd / 2)
        ++middle;
    const QString png = path(QStringLiteral("middle.png"));
    ASSERT_EQ(run(QStringLiteral("ffmpeg"),
                  { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), video, QStringLiteral("-vf"),
                      QStringLiteral("select=eq(n\\,%1)").arg(middle), QStringLiteral("-frames:v"), QStringLiteral("1"),
                      png })
                  .code,
        0);
    const QImage frame = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(frame.size(), size);
    const QPointF cutter = play::placementAt(play, 0, times[middle].seconds).positions[0];
    const QPainterPath curve = play::actionLine(play, 0, 0);
    double nearest = 1e9;
    for (int i = 0; i <= 200; ++i)
        nearest = std::min(nearest, QLineF(curve.pointAtPercent(i / 200.0), cutter).length());
    ASSERT_LT(nearest, 7) << "the cutter on the curve";
    ASSERT_GT(QLineF(cutter, kCrossingFrom).length(), 300) << "well into the cut";
    ASSERT_GT(QLineF(cutter, (kCrossingFrom + kCrossingTo) / 2).length(), 120) << "off the straight line";
    EXPECT_GT(allyRedAround(frame, play, cutter), 10) << "the cutter where the playback puts it";
    EXPECT_EQ(allyRedAround(frame, play, kCrossingFrom), 0) << "not where it started";
    frame.save(path(QStringLiteral("looked.png")));
}

} // namespace
