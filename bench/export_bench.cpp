// A PDF playbook of 100 plays of six steps, each step with a few actions and a note, written
// as the editor and --export-pdf write it.
#include "play/playexport.h"
#include "play/playpainter.h"
#include "timing.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Builds play number index, with every fourth play (index 3, 7, ...) on the whole court and the
// rest on the half, and six steps, each copied from the one before with its actions replaced.
play::Play benchPlay(int index)
{
    play::Play play = play::newPlay(index % 4 == 3 ? play::Court::Whole : play::Court::Half);
    play.tags = QStringList { QStringLiteral("Set %1").arg(index % 7), QStringLiteral("Half court") };
    play.roster[0].name = QStringLiteral("Sam");
    for (int i = 0; i < 6; ++i) {
        // The copy is taken before the append, so each new step starts from the pieces where the
        // previous step left them; with i == 0 it is the step the new play already has.
        play::Step step = play.steps.back();
        if (i > 0)
            play.steps.append(step);
        play::Step &s = play.steps.back();
        s.actions.clear();
        const QPointF from = s.positions[2];
        // The target moves 37 units per step: step 0 goes to from + (-370, 300), step 5 to from +
        // (-370, 115), clamped so it stays on the court.
        const QPointF to = play::clampToCourt(play, from + QPointF(-370, 300 - 37 * i));
        s.actions.append(
            { play::ActionKind::Cut, 2, play::kNoPlayer, { from, (from + to) / 2 + QPointF(0, -50), to } });
        s.actions.append(
            { play::ActionKind::Screen, 4, play::kNoPlayer, { s.positions[4], s.positions[4] + QPointF(-75, 110) } });
        // A pass is added only when ballHolder is an ally's index; the receiver is the next ally,
        // wrapping to 0 after the last.
        if (s.ballHolder >= 0 && s.ballHolder < play::kPlayersPerSide)
            s.actions.append({ play::ActionKind::Pass, s.ballHolder, (s.ballHolder + 1) % play::kPlayersPerSide });
        s.note = QStringLiteral("Step %1: 3 cuts off the screen of 5 to the left block; 1 reads the defence and "
                                "passes when 3 is open.")
                     .arg(i + 1);
    }
    return play;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    play::registerFonts();
    constexpr int kPlays = 100;
    constexpr double kGoalSeconds = 5;
    constexpr double kGoalMB = 5;
    QList<play::TitledPlay> plays;
    for (int i = 0; i < kPlays; ++i)
        plays.append({ QStringLiteral("Play %1").arg(i + 1), benchPlay(i) });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("playbook.pdf"));
    QString error;
    // The same path is written three times, and error keeps only the last run's result.
    const double ms = medianMs(3, [&] { error = play::writePlaybookPdf(path, plays, QPageSize::A4); });
    if (!error.isEmpty()) {
        std::fprintf(stderr, "export_bench: %s\n", qPrintable(error));
        return 1;
    }
    // Megabytes as 10^6 bytes, of the file the last run left.
    const double mb = QFileInfo(path).size() / 1e6;
    // Both goals must hold: a median under 5,000 ms and a file under 5 MB.
    const bool met = ms < kGoalSeconds * 1000 && mb < kGoalMB;
    std::printf("| PDF playbook: 100 plays of 6 steps, 600 courts with their actions and notes (median of 3) | "
                "%.2f s, %.2f MB | | under %.0f s and %.0f MB | %s |\n",
        ms / 1000, mb, kGoalSeconds, kGoalMB, met ? "yes" : "no");
    return 0;
}
