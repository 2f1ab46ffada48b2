// Writing a play of 10 steps with actions as an MP4 video 1280 pixels wide, as the editor's
// File > Export and --export-mp4 do.
#include "play/playfile.h"
#include "play/playpainter.h"
#include "play/playvideo.h"
#include "support/sampleplays.h"
#include "timing.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    play::registerFonts();
    constexpr int kSteps = 10;
    constexpr double kGoalSeconds = 3;
    constexpr qint64 kGoalBytes = 2 * 1000 * 1000;
    const play::Play play = movingPlay(kSteps);
    QTemporaryDir folder;
    // A path given keeps the video there, to look at, and a second one the play.
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : folder.filePath(QStringLiteral("play.mp4"));
    if (argc > 2)
        play::writePlayFile(play, QString::fromLocal8Bit(argv[2]));
    const play::VideoOptions options { 1280, 1 };
    QString error;
    const double ms = medianMs(3, [&] { error = play::writeMp4(play, path, options); });
    if (!error.isEmpty()) {
        std::fprintf(stderr, "video_bench: %s\n", qUtf8Printable(error));
        return 1;
    }
    const qint64 bytes = QFileInfo(path).size();
    const QSize size = play::videoSize(play, options);
    std::printf("| video: an MP4 of a play of %d steps with actions, %d x %d at %d frames a second (%.1f s of play; "
                "median of 3) | %.2f s, %lld kB | | under %.0f s and 2 MB | %s |\n",
        kSteps, size.width(), size.height(), play::kVideoFrameRate, play::playDuration(play), ms / 1000, bytes / 1000,
        kGoalSeconds, ms < kGoalSeconds * 1000 && bytes < kGoalBytes ? "yes" : "no");
    return 0;
}
