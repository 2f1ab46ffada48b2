/*
 * Tests the full-screen presentation that the editor opens on its play: that it fills the editor's
 * screen, which inputs step through the play, how Enter plays one step, where the key hint sits,
 * and how drawn ink fades without touching the play. A fixture opens an editor on a three-step
 * play, opens the presentation with F5 and hands it a clock read from a member that the tests move
 * forward by hand. The tests read the result from grabbed images, counting pixels of the ally disc
 * colour or the ink colour at points mapped from court coordinates.
 */
#include "play/motion.h"
#include "play/play.h"
#include "playbook/courtview.h"
#include "playbook/playbookwindow.h"
#include "playbook/playdocument.h"
#include "playbook/presentationwindow.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Three steps: ally 3 cuts to the basket in the first, ally 1 passes to ally 3 in the
// second, nothing happens in the third.
play::Play threeSteps()
{
    play::Play p = play::newPlay(play::Court::Half);
    p.steps.first().actions.append(play::Action {
        play::ActionKind::Cut, 2, play::kNoPlayer, { p.steps.first().positions[2], QPointF(-1100, -100) } });
    // The third step starts as a copy of the first, so all three share the same starting positions
    // before settle runs.
    p.steps.append(p.steps.first());
    // Replacing the copied actions keeps the cut from playing again in the second step.
    p.steps[1].actions = { play::Action { play::ActionKind::Pass, 0, 2 } };
    p.steps.append(p.steps.first());
    p.steps[2].actions.clear();
    p.steps[2].note = QStringLiteral("Ally 3 shoots.");
    play::settle(p);
    return p;
}

// Counts as a disc pixel only when strongly red with little green and blue.
bool isAllyDisc(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 70;
}

// Counts as ink only when strongly green with little red.
bool isInk(QRgb c)
{
    return qGreen(c) > 120 && qRed(c) < 60 && qBlue(c) < 130;
}

// The editor's window with a presentation of its play opened from the View menu's key, on
// a clock the test moves.
class PresentationTest : public ::testing::Test {
protected:
    PresentationTest()
    {
        QStandardPaths::setTestModeEnabled(true);
        window = new PlaybookWindow(threeSteps());
        window->show();
        QApplication::setActiveWindow(window);
        // The presentation is looked up as a child of the editor; if F5 opened none, the pointer
        // stays null and each test's first assertion stops it.
        QTest::keyClick(window, Qt::Key_F5);
        presentation = window->findChild<PresentationWindow *>();
        if (presentation) {
            // The lambda captures the fixture, so each later change to now is what the
            // presentation reads.
            presentation->setClock([this] { return now; });
            QApplication::setActiveWindow(presentation);
            // The hint of the keys shown on opening, gone.
            presentation->showHint();
            // Moving the clock well past the moment showHint was called lets the hint's time run
            // out before the tests grab any image.
            now += 10'000;
        }
    }

    ~PresentationTest() override
    {
        // Marks the undo stack clean just before closing.
        window->document().undoStack()->setClean();
        window->close();
        // Deleting the editor also deletes its child presentation, and the QPointer then reads
        // null.
        delete window;
    }

    int step() { return window->document().currentStep(); }
    const play::Play &play() { return window->document().play(); }

    // Where a player's number disc shows in the presentation, for a player standing at a
    // point of the court: the disc sits a little under the jersey's centre, upright on the
    // court however it is turned.
    QPoint discAt(QPointF position)
    {
        // The offset is added after mapping, in window pixels scaled by courtScale, so it always
        // points straight down on screen whatever way the court is turned.
        return (presentation->courtTransform().map(position)
            + QPointF(0, play::kJerseyHeight / 12 * presentation->courtScale()))
            .toPoint();
    }

    bool allyDiscAt(const QImage &shot, QPointF position)
    {
        const QPoint centre = discAt(position);
        int count = 0;
        // Checks the 9 by 9 block of pixels around the disc centre, 81 in all.
        for (int y = centre.y() - 4; y <= centre.y() + 4; ++y) {
            for (int x = centre.x() - 4; x <= centre.x() + 4; ++x)
                count += isAllyDisc(shot.pixel(x, y));
        }
        // More than 20 matching pixels counts as a disc, so a disc that only partly covers the
        // block still passes.
        return count > 20;
    }

    qint64 now = 1'000'000;
    PlaybookWindow *window = nullptr;
    // A QPointer, so that a test can see when the presentation has been destroyed.
    QPointer<PresentationWindow> presentation;
};

TEST_F(PresentationTest, FillsTheWindowsScreenAndEscapeLeavesTheEditorOnTheStepShown)
{
    ASSERT_TRUE(presentation);
    EXPECT_TRUE(presentation->isFullScreen());
    EXPECT_EQ(presentation->geometry(), window->screen()->geometry());

    QTest::keyClick(presentation, Qt::Key_PageDown);
    // Two steps on, from step 0 to step 2.
    QTest::keyClick(presentation, Qt::Key_PageDown);
    QTest::keyClick(presentation, Qt::Key_Escape);
    // The presentation is only destroyed once deferred deletions run, so the pointer is checked
    // after they are flushed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(presentation);
    EXPECT_EQ(step(), 2);
    CourtView *court = window->courtView();
    // Back in the editor, piece 2 stands where it starts in step 2.
    EXPECT_EQ(court->pieceCentre(2), court->fromScene(play().steps[2].positions[2]));
}

TEST_F(PresentationTest, RemoteKeysClicksAndTheWheelGoFromStepToStepWithinThePlay)
{
    ASSERT_TRUE(presentation);
    const QPoint middle = presentation->rect().center();
    const auto key = [this](Qt::Key key) { return [this, key] { QTest::keyClick(presentation, key); }; };
    const auto click = [&](Qt::MouseButton button) {
        return [this, middle, button] { QTest::mouseClick(presentation, button, {}, middle); };
    };
    // 120 is one wheel notch in Qt's eighths of a degree, so -120 is one notch down and 120 one
    // notch up.
    const auto wheel = [&](int angle) {
        return [this, middle, angle] {
            QWheelEvent event(middle, presentation->mapToGlobal(middle), {}, QPoint(0, angle), Qt::NoButton, {},
                Qt::NoScrollPhase, false);
            QApplication::sendEvent(presentation, &event);
        };
    };
    struct Case {
        const char *input;
        std::function<void()> send;
        int from;
        int to;
    };
    const Case cases[] = {
        { "Page Down", key(Qt::Key_PageDown), 0, 1 },
        { "Right", key(Qt::Key_Right), 0, 1 },
        { "Down", key(Qt::Key_Down), 0, 1 },
        { "Space", key(Qt::Key_Space), 0, 1 },
        { "click", click(Qt::LeftButton), 0, 1 },
        { "wheel down", wheel(-120), 0, 1 },
        { "Page Up", key(Qt::Key_PageUp), 2, 1 },
        { "Left", key(Qt::Key_Left), 2, 1 },
        { "Up", key(Qt::Key_Up), 2, 1 },
        { "Backspace", key(Qt::Key_Backspace), 2, 1 },
        { "right-click", click(Qt::RightButton), 2, 1 },
        { "wheel up", wheel(120), 2, 1 },
        { "Home", key(Qt::Key_Home), 2, 0 },
        { "End", key(Qt::Key_End), 0, 2 },
        // The ends of the play hold.
        { "Page Down on the last step", key(Qt::Key_PageDown), 2, 2 },
        { "click on the last step", click(Qt::LeftButton), 2, 2 },
        { "Page Up on the first step", key(Qt::Key_PageUp), 0, 0 },
        { "right-click on the first step", click(Qt::RightButton), 0, 0 },
    };
    for (const Case &c : cases) {
        // Each case sets its own starting step on the document, so no case depends on the one
        // before it.
        window->document().setCurrentStep(c.from);
        c.send();
        EXPECT_EQ(step(), c.to) << c.input;
    }
    // None of these inputs closes the presentation.
    EXPECT_TRUE(presentation->isVisible());
}

TEST_F(PresentationTest, EnterPlaysTheStepToItsEndAndTheNextStepShowsItsStart)
{
    ASSERT_TRUE(presentation);
    const play::Play &p = play();
    const QPointF cutStart = p.steps[0].positions[2];
    const QPointF cutEnd(-1100, -100);
    EXPECT_TRUE(allyDiscAt(presentation->grab().toImage(), cutStart));

    QTest::keyClick(presentation, Qt::Key_Return);
    // Only step 0's own length is used, because Enter plays just the step on show.
    const double duration = play::timeline(p, 0).duration;
    // Half of the step in milliseconds, where the cut is half done.
    now += qint64(duration * 500);
    presentation->playback().tick();
    const QPointF halfWay = play::placementAt(p, 0, duration / 2).positions[2];
    QImage shot = presentation->grab().toImage();
    EXPECT_TRUE(allyDiscAt(shot, halfWay));
    EXPECT_FALSE(allyDiscAt(shot, cutStart));

    // It stops at the end of its own step, the step still on show.
    now += qint64(duration * 1000);
    presentation->playback().tick();
    EXPECT_FALSE(presentation->playback().isPlaying());
    EXPECT_EQ(step(), 0);
    EXPECT_TRUE(allyDiscAt(presentation->grab().toImage(), cutEnd));

    // Enter again plays it from its start; Enter while it plays pauses it.
    QTest::keyClick(presentation, Qt::Key_Return);
    // The disc is back at the cut's start at once, before any tick.
    EXPECT_TRUE(allyDiscAt(presentation->grab().toImage(), cutStart));
    QTest::keyClick(presentation, Qt::Key_Return);
    EXPECT_FALSE(presentation->playback().isPlaying());

    QTest::keyClick(presentation, Qt::Key_PageDown);
    // Moving to another step stops playback altogether, and the court shows that step's starting
    // positions.
    EXPECT_FALSE(presentation->playback().isActive());
    EXPECT_TRUE(allyDiscAt(presentation->grab().toImage(), p.steps[1].positions[2]));
    QTest::keyClick(presentation, Qt::Key_PageUp);
    shot = presentation->grab().toImage();
    EXPECT_TRUE(allyDiscAt(shot, cutStart));
    // Going back shows step 0 at its start, not where the cut ended.
    EXPECT_FALSE(allyDiscAt(shot, cutEnd));
}

// The hint of the keys goes along the top of the court, beside the half court's basket:
// never over a basket.
TEST_F(PresentationTest, TheKeyHintLeavesTheBasketsClear)
{
    ASSERT_TRUE(presentation);
    for (const play::Court court : { play::Court::Half, play::Court::Whole }) {
        // The whole court is only loaded on the second pass, so the half court is checked first
        // and the hint is placed again after the play changes.
        if (court == play::Court::Whole)
            window->document().replacePlay(play::newPlay(court));
        const QRectF hint = presentation->hintBox();
        const QRectF area = presentation->courtTransform().mapRect(play::courtExtent(play()));
        EXPECT_TRUE(area.contains(hint.center()));
        for (const QPointF end : { QPointF(-1, 0), QPointF(1, 0) }) {
            const QPointF basket = play::basketPosition(play(), end);
            const QRectF rim
                = presentation->courtTransform().mapRect(QRectF(basket - QPointF(75, 75), QSizeF(150, 150)));
            EXPECT_FALSE(hint.intersects(rim)) << int(court);
        }
    }
}

TEST_F(PresentationTest, InkShowsWhereDrawnFadesAwayAndNeverReachesThePlay)
{
    ASSERT_TRUE(presentation);
    const play::Play before = play();
    const QRect court = presentation->courtTransform().mapRect(play::courtExtent(before)).toRect();
    const QPoint from = court.center() + QPoint(-court.width() / 4, -court.height() / 3);
    const QPoint to = from + QPoint(court.width() / 2, 0);
    const QPoint middle = (from + to) / 2;
    // The colour at the middle of the stroke before any ink is drawn, to compare against later.
    const QRgb floor = presentation->grab().toImage().pixel(middle);

    QTest::mousePress(presentation, Qt::LeftButton, {}, from);
    // Ten moves along a straight line, so the stroke passes through the middle point.
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(presentation, from + (to - from) * i / 10);
    QTest::mouseRelease(presentation, Qt::LeftButton, {}, to);
    EXPECT_EQ(step(), 0) << "a drag draws; it does not move on";
    EXPECT_TRUE(isInk(presentation->grab().toImage().pixel(middle)));

    now += 2500;
    EXPECT_TRUE(isInk(presentation->grab().toImage().pixel(middle))) << "still there a moment later";
    now += 2500;
    // After 2.5 seconds the ink still shows; after 5 seconds the pixel has its old colour again.
    EXPECT_EQ(presentation->grab().toImage().pixel(middle), floor) << "gone after a few seconds";

    // Ink drawn and left on a step goes with it.
    QTest::mousePress(presentation, Qt::LeftButton, {}, from);
    QTest::mouseMove(presentation, middle);
    QTest::mouseMove(presentation, to);
    QTest::mouseRelease(presentation, Qt::LeftButton, {}, to);
    QTest::keyClick(presentation, Qt::Key_PageDown);
    QTest::keyClick(presentation, Qt::Key_PageUp);
    // Leaving the step and coming back clears the ink at once, without waiting for it to fade.
    EXPECT_EQ(presentation->grab().toImage().pixel(middle), floor);

    EXPECT_EQ(play(), before);
    // Drawing ink adds nothing to the undo stack and does not mark the editor as modified.
    EXPECT_EQ(window->document().undoStack()->count(), 0);
    EXPECT_FALSE(window->isWindowModified());
}

} // namespace
