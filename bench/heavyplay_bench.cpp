// The heaviest play the file format takes: one step of 500 actions (the most a step has)
// of 2,000 points each (the most an action has), whole centimetres at random over the court's
// extent, about 10 MB on disk. What opening it in the play designer and showing it costs, a PNG of it
// 1920 pixels wide, a frame of its playback in the window and in the presentation, and the
// first frames of a GIF of it. A second play of 500 pen strokes alone is the PNG's worst
// case: every stroke crosses the whole court 2,000 times. Given a folder, it writes the two
// plays there and measures nothing.
#include "designerbench.h"
#include "play/motion.h"
#include "play/play.h"
#include "play/playanimation.h"
#include "play/playexport.h"
#include "play/playfile.h"
#include "play/playpainter.h"
#include "playbook/courtview.h"
#include "playbook/playbookwindow.h"
#include "playbook/playdocument.h"
#include "playbook/presentationwindow.h"
#include "timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

namespace {

// Every kind of action in turn, each through 2,000 random points; the ball goes round the
// allies by passes, dribbles and handoffs, so that every action can run.
play::Play heaviestPlay(bool pensOnly)
{
    play::Play play = play::newPlay(play::Court::Half);
    play::Step &step = play.steps.front();
    step.ballHolder = 0;
    const QRectF extent = play::courtExtent(play);
    QRandomGenerator random(27);
    const play::ActionKind kinds[]
        = { play::ActionKind::Cut, play::ActionKind::Pen, play::ActionKind::Pass, play::ActionKind::Dribble,
              play::ActionKind::Screen, play::ActionKind::Handoff, play::ActionKind::Text, play::ActionKind::Slide };
    int holder = 0;
    for (int i = 0; i < play::kMaxActions; ++i) {
        play::Action action;
        action.kind = pensOnly ? play::ActionKind::Pen : kinds[i % std::size(kinds)];
        action.colour = QColor::fromHsv(i * 47 % 360, 200, 60 + i * 31 % 160);
        const int points = action.kind == play::ActionKind::Text ? 1 : play::kMaxPoints;
        for (int p = 0; p < points; ++p)
            action.points.append(QPointF(std::ceil(extent.left()) + random.bounded(int(extent.width())),
                std::ceil(extent.top()) + random.bounded(int(extent.height()))));
        switch (action.kind) {
        case play::ActionKind::Cut:
        case play::ActionKind::Screen:
        case play::ActionKind::Slide:
            action.player = 2 + i % 8; // neither of the two allies who pass
            break;
        case play::ActionKind::Dribble:
            action.player = holder;
            break;
        case play::ActionKind::Pass:
        case play::ActionKind::Handoff:
            action.player = holder;
            holder = 1 - holder;
            action.receiver = holder;
            break;
        case play::ActionKind::Text:
            action.text = QString(play::kMaxTextLength, QLatin1Char('W'));
            break;
        default:
            break;
        }
        step.actions.append(action);
    }
    play::settle(play);
    return play;
}

QString written(const play::Play &play, const QString &path)
{
    const QString error = play::writePlayFile(play, path);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "heavyplay_bench: %s\n", qPrintable(error));
        std::exit(1);
    }
    return path;
}

void row(const char *figure, double ms, double goalMs)
{
    std::printf("| %s | %.0f ms | | under %.0f ms | %s |\n", figure, ms, goalMs, ms < goalMs ? "yes" : "no");
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folders;
    keepDesignerDataIn(folders);
    QApplication app(argc, argv);
    nameTheDesigner();
    constexpr double kOpenGoalMs = 1000;
    constexpr double kPngGoalMs = 2000;
    constexpr double kFrameGoalMs = 1000.0 / 60;
    constexpr double kGifGoalMs = 1000;

    // Given a folder, the two plays are left there, for the program's exports to be timed on.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : folders.path();
    const QString mixed = written(heaviestPlay(false), folder + QStringLiteral("/heaviest.hwplay"));
    const QString pens = written(heaviestPlay(true), folder + QStringLiteral("/pens.hwplay"));
    std::fprintf(
        stderr, "heavyplay_bench: %.1f MB and %.1f MB\n", QFileInfo(mixed).size() / 1e6, QFileInfo(pens).size() / 1e6);
    if (argc > 1)
        return 0;

    // Opened as a file given on the command line is: a new window, the file read into it,
    // shown and painted.
    const double open = medianMs(3, [&] {
        PlaybookWindow window(play::newPlay(play::Court::Half));
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.setGeometry(0, 0, 1920, 1080);
        if (!window.openFile(mixed))
            std::exit(1);
        window.show();
        window.repaint();
        QApplication::processEvents();
    });

    const play::Play heaviest = play::readPlayFile(mixed).play;
    const play::Play strokes = play::readPlayFile(pens).play;
    const QString png = folders.filePath(QStringLiteral("step.png"));
    const double pngMixed = medianMs(3, [&] { play::writeStepPng(png, heaviest, 0, 1920); });
    const double pngPens = medianMs(3, [&] { play::writeStepPng(png, strokes, 0, 1920); });

    // A frame of playback in the window: the pieces where they stand a moment later, the
    // court view repainted.
    PlaybookWindow window(heaviest);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.setGeometry(0, 0, 1920, 1080);
    window.show();
    window.repaint();
    QApplication::processEvents();
    CourtView *court = window.courtView();
    double seconds = 0;
    const double frame = medianMs(61, [&] {
        seconds += 1.0 / 60;
        court->setPlaybackTime(seconds);
        court->viewport()->repaint();
    });
    court->setPlaybackTime(std::nullopt);

    // A frame of the step playing in the presentation at 1920 x 1080.
    PresentationWindow presentation(window.document());
    presentation.resize(1920, 1080);
    qint64 now = 0;
    presentation.setClock([&] { return now; });
    QImage screen(presentation.size(), QImage::Format_ARGB32_Premultiplied);
    presentation.render(&screen);
    presentation.playStep();
    const double slide = medianMs(61, [&] {
        now += 16;
        presentation.playback().tick();
        presentation.render(&screen);
    });
    presentation.playback().stop();

    // The first ten frames of a GIF 800 pixels wide, the step's marks drawn once for all.
    constexpr int kGifFrames = 10;
    const QString gif = folders.filePath(QStringLiteral("play.gif"));
    const double gifFrames
        = medianMs(3, [&] { play::writeGif(heaviest, gif, {}, [](int done, int) { return done < kGifFrames; }); });

    row("heaviest play (500 actions of 2,000 points): opened and shown in a 1920 x 1080 window (median of 3)", open,
        kOpenGoalMs);
    row("heaviest play: a PNG 1920 pixels wide (median of 3)", pngMixed, kPngGoalMs);
    row("500 pen strokes of 2,000 points: a PNG 1920 pixels wide (median of 3)", pngPens, kPngGoalMs);
    row("heaviest play: a frame of playback in a 1920 x 1080 window (median of 61)", frame, kFrameGoalMs);
    row("heaviest play: a frame of the presentation playing at 1920 x 1080 (median of 61)", slide, kFrameGoalMs);
    row("heaviest play: the first 10 frames of a GIF 800 pixels wide (median of 3)", gifFrames, kGifGoalMs);
    return 0;
}
