// What the play designer's undo history keeps: the heap's growth over 200 piece drags on a
// play of 1,000 steps, each step with a run of every player, as the document's verbs make
// them (one undo command a drag).
#include "play/motion.h"
#include "play/play.h"
#include "playbook/playdocument.h"

#include <QCoreApplication>
#include <cstdio>
#include <malloc.h>

namespace {

constexpr int kSteps = 1000;
constexpr int kDrags = 200;

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// Every player runs in every step, between two rows across the court.
play::Play longPlay()
{
    play::Play result = play::newPlay(play::Court::Half);
    const QRectF court = play::courtExtent(result);
    for (int step = 0; step < kSteps; ++step) {
        if (step > 0) {
            play::Step next = result.steps.last();
            next.actions.clear();
            result.steps.append(next);
        }
        play::Step &current = result.steps.last();
        for (int player = 0; player < play::kPlayerCount; ++player) {
            const QPointF to(court.left() + court.width() * (step % 2 ? 0.3 : 0.7),
                court.top() + court.height() * (player + 1) / (play::kPlayerCount + 1));
            current.actions.append(
                play::Action { play::ActionKind::Cut, player, play::kNoPlayer, { current.positions[player], to } });
        }
        current.note = QStringLiteral("Step %1: every player crosses the court").arg(step + 1);
        play::settle(result, int(result.steps.size()) - 2);
    }
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    PlayDocument document(longPlay());
    document.setCurrentStep(kSteps / 2);
    const QRectF court = play::courtExtent(document.play());
    malloc_trim(0);
    const size_t before = heapInUse();
    for (int drag = 0; drag < kDrags; ++drag) {
        const int piece = drag % play::kPlayerCount;
        const QPointF to(court.left() + court.width() * (0.2 + 0.6 * (drag % 7) / 7.0),
            court.top() + court.height() * (0.2 + 0.6 * (drag % 5) / 5.0));
        document.movePiece(piece, to);
    }
    malloc_trim(0);
    const double growth = double(heapInUse() - before) / (1024 * 1024);
    if (document.undoStack()->count() != kDrags) {
        std::fprintf(stderr, "undo_bench: %d drags made %d undo steps\n", kDrags, document.undoStack()->count());
        return 1;
    }
    std::printf("| undo history: heap growth over %d drags on a play of %d steps | %.2f MB | | under 2 MB | %s |\n",
        kDrags, kSteps, growth, growth < 2 ? "yes" : "no");
    return 0;
}
