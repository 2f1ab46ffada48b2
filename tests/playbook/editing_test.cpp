#include "play/courtchange.h"
#include "play/motion.h"
#include "play/play.h"
#include "play/playfile.h"
#include "playbook/playdocument.h"
#include "playbook/rosterdialog.h"
#include "playbook/stepstrip.h"
#include "playbook/tagsdialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

// A play to edit: ally 3 cuts and ally 1 passes to ally 2 in the first step; the second
// starts where they end and holds a pen stroke.
play::Play startingPlay()
{
    play::Play p = play::newPlay(play::Court::Half);
    play::Step &first = p.steps.first();
    first.actions.append(
        play::Action { play::ActionKind::Cut, 2, play::kNoPlayer, { first.positions[2], QPointF(-1200, -300) } });
    first.actions.append(play::Action { play::ActionKind::Pass, 0, 1 });
    play::Step second = first;
    second.actions = { play::Action {
        play::ActionKind::Pen, play::kNoPlayer, play::kNoPlayer, { QPointF(-1500, -700), QPointF(-1300, -500) } } };
    p.steps.append(second);
    play::settle(p);
    return p;
}

// Random input for every verb: points on the court and well off it, names, notes, tags and
// texts of emoji and line breaks, indices in range and out of it.
class Input {
public:
    explicit Input(unsigned seed)
        : random_(seed)
    {
    }

    int below(int n) { return std::uniform_int_distribution<int>(0, std::max(0, n - 1))(random_); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(int percent) { return below(100) < percent; }

    QPointF point(const play::Play &play)
    {
        const QRectF extent = play::courtExtent(play);
        std::uniform_real_distribution<double> x(extent.left() - 300, extent.right() + 300),
            y(extent.top() - 300, extent.bottom() + 300);
        return QPointF(x(random_), y(random_));
    }

    QString text(int longest)
    {
        static const QString pieces[] = { QStringLiteral("a"), QStringLiteral(" "), QStringLiteral("\n"),
            QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("\xC3\xA9"), QStringLiteral(",") };
        QString result;
        const int length = below(longest + 1);
        for (int i = 0; i < length; ++i)
            result += pieces[below(int(std::size(pieces)))];
        return result;
    }

    play::Action action(const play::Play &play, int step)
    {
        play::Action action;
        action.kind = play::ActionKind(below(9));
        const play::Placement end = play::endOf(play, step);
        if (!play::isAnnotation(action.kind))
            action.player = below(play::kPlayerCount);
        if (action.kind == play::ActionKind::Pass || action.kind == play::ActionKind::Handoff)
            action.receiver = below(play::kPlayerCount);
        if (play::movesPlayer(action.kind))
            action.points = { end.positions[action.player] };
        const int points = action.kind == play::ActionKind::Text ? 1 : below(5) + 2;
        while (action.points.size() < points)
            action.points.append(point(play));
        if (action.kind == play::ActionKind::Pass || action.kind == play::ActionKind::Shot
            || action.kind == play::ActionKind::Handoff) {
            if (chance(50))
                action.points.clear();
        }
        if (action.kind == play::ActionKind::Text)
            action.text = text(260);
        return action;
    }

private:
    std::mt19937 random_;
};

// Whether the play is one its file takes: it passes the file's check, and what it saves
// reads back the same.
::testing::AssertionResult saveable(const play::Play &play)
{
    if (const QString fault = play::checkPlay(play); !fault.isEmpty())
        return ::testing::AssertionFailure() << fault.toStdString();
    const play::ReadResult read = play::fromJson(play::toJson(play));
    if (!read.ok())
        return ::testing::AssertionFailure() << read.error.toStdString();
    if (read.play != play)
        return ::testing::AssertionFailure() << "the play read back differs from the play saved";
    return ::testing::AssertionSuccess();
}

class EditingCore : public ::testing::TestWithParam<unsigned> { };

// Seeded random sequences of every verb, with undo, redo, Delete and step changes in the
// middle of a point's drag: after every operation the play saves and the selection points
// at what is there; undoing everything gives the starting play back.
TEST_P(EditingCore, EveryEditKeepsThePlaySaveableAndUndoesToTheStart)
{
    Input input(GetParam());
    PlayDocument document(startingPlay());
    const play::Play start = document.play();
    const play::Play wholeCourt = play::newPlay(play::Court::Whole);
    const auto actionCount = [&] { return int(document.play().steps.at(document.currentStep()).actions.size()); };
    std::string done;
    QString refusal;
    QObject::connect(&document, &PlayDocument::refused, [&](const QString &message) { refusal = message; });
    for (int operation = 0; operation < 250; ++operation) {
        const int verb = input.below(18);
        done += std::to_string(verb) + " ";
        switch (verb) {
        case 0:
            document.movePiece(input.below(play::kPieceCount), input.point(document.play()));
            break;
        case 1:
        case 2:
            // Off the court or not, a drawn action is kept, brought to the court's edge.
            ASSERT_TRUE(document.addAction(input.action(document.play(), document.currentStep())))
                << refusal.toStdString();
            break;
        case 3: { // a point dragged, and something else done before it is let go
            document.selectAction(input.below(actionCount() + 1) - 1);
            document.beginPointDrag(input.below(4));
            for (int i = input.below(4); i > 0; --i)
                document.dragPoint(input.point(document.play()));
            switch (input.below(6)) {
            case 0:
                document.undoStack()->undo();
                break;
            case 1:
                document.eraseAction(document.selectedAction());
                break;
            case 2:
                document.setCurrentStep(input.below(int(document.play().steps.size())));
                break;
            case 3:
                document.deleteStep();
                break;
            case 4:
                document.undoStack()->redo();
                break;
            default:
                break;
            }
            document.dragPoint(input.point(document.play()));
            document.endPointDrag();
            break;
        }
        case 4:
            document.recolourAction(input.below(actionCount() + 1) - 1, QColor::fromRgb(input.below(1 << 24)));
            break;
        case 5:
            document.eraseAction(input.below(actionCount() + 2) - 1);
            break;
        case 6:
            if (document.play().steps.size() < 12)
                input.chance(50) ? document.addStep() : document.duplicateStep();
            break;
        case 7:
            document.deleteStep();
            break;
        case 8:
            document.moveStep(input.below(int(document.play().steps.size()) + 1) - 1,
                input.below(int(document.play().steps.size()) + 1));
            break;
        case 9: {
            const QString kept = document.play().steps.at(document.currentStep()).note;
            document.setNote(
                input.chance(10) ? QString(play::kMaxNoteLength + 5, QLatin1Char('n')) : kept + input.text(3));
            break;
        }
        case 10: {
            // The whole roster at once, with numbers, names and labels out of range.
            play::Roster roster = document.play().roster;
            for (int i = input.below(4); i > 0; --i) {
                roster[input.below(play::kPlayerCount)] = play::Player { input.between(-5, 120), input.text(30),
                    play::Position(input.below(play::kPositionCount)) };
            }
            document.setRoster(
                roster, play::JerseyLabels { play::JerseyLabel(input.below(4)), play::JerseyLabel(input.below(4)) });
            break;
        }
        case 11: {
            QStringList tags;
            for (int i = input.below(4); i > 0; --i)
                tags.append(input.text(36));
            document.setTags(tags);
            break;
        }
        case 12:
            document.mirror(input.chance(50));
            break;
        case 13:
            document.undoStack()->undo();
            break;
        case 14:
            document.undoStack()->redo();
            break;
        case 15:
            document.setCurrentStep(input.below(int(document.play().steps.size())));
            break;
        case 16: { // a step dragged in from a whole court play
            play::Play other = wholeCourt;
            other.steps.first().actions.append(input.action(other, 0));
            document.insertStep(input.below(int(document.play().steps.size()) + 2) - 1, other.steps.first());
            break;
        }
        case 17: // another court, now and then
            if (input.chance(30)) {
                document.changeCourt(play::RuleSet(input.below(int(play::allCourtRules().size()))),
                    input.chance(50) ? play::Court::Half : play::Court::Whole);
            }
            break;
        }
        ASSERT_TRUE(saveable(document.play())) << "seed " << GetParam() << " after verbs " << done;
        ASSERT_LT(document.currentStep(), document.play().steps.size());
        ASSERT_LT(document.selectedAction(), actionCount());
    }
    document.cancelPointDrag();
    while (document.undoStack()->canUndo())
        document.undoStack()->undo();
    EXPECT_EQ(document.play(), start) << "seed " << GetParam() << " after verbs " << done;
}

INSTANTIATE_TEST_SUITE_P(Seeds, EditingCore, ::testing::Range(1u, 41u));

// Another court for the open play: one step to undo, named for the court, every place
// carried by its basket as the play library carries it; undone, the play is as it was.
TEST(EditingCore, ChangingTheCourtIsOneUndoableChange)
{
    PlayDocument document(startingPlay());
    const play::Play start = document.play();
    QSignalSpy courts(&document, &PlayDocument::courtChanged);
    ASSERT_TRUE(document.changeCourt(play::RuleSet::Nba, play::Court::Whole));
    EXPECT_EQ(document.undoStack()->count(), 1);
    EXPECT_EQ(document.undoStack()->undoText(), QStringLiteral("Change Court to NBA Whole Court"));
    EXPECT_EQ(document.play(), play::onCourt(start, play::RuleSet::Nba, play::Court::Whole));
    EXPECT_EQ(courts.size(), 1);
    EXPECT_FALSE(document.changeCourt(play::RuleSet::Nba, play::Court::Whole)); // the court it is on
    document.undoStack()->undo();
    EXPECT_EQ(document.play(), start);
    EXPECT_EQ(courts.size(), 2);

    // FIBA 3x3 has no whole court: its half court, and the status bar says why.
    QString refusal;
    QObject::connect(&document, &PlayDocument::refused, [&](const QString &message) { refusal = message; });
    ASSERT_TRUE(document.changeCourt(play::RuleSet::Fiba3x3, play::Court::Whole));
    EXPECT_EQ(document.play().court, play::Court::Half);
    EXPECT_EQ(refusal, QStringLiteral("FIBA 3x3 is played on a half court alone."));
    EXPECT_TRUE(saveable(document.play()));
}

TEST(EditingCore, ACutDraggedPastTheSidelineEndsOnItAndSaves)
{
    PlayDocument document(startingPlay());
    // FIBA's half court: 14 m from its end line to the centre line and 15 m wide, with 2 m of
    // room out of bounds all round.
    ASSERT_TRUE(document.movePoint(0, 1, QPointF(-1000, -950 - 900)));
    EXPECT_EQ(document.play().steps[0].actions[0].points.last(), QPointF(-1000, -950));
    // Drawn past the baseline: the line's points come to the edge too, and may end in the room.
    play::Action cut { play::ActionKind::Cut, 3, play::kNoPlayer,
        { document.play().steps[0].positions[3], QPointF(-1480, 100), QPointF(-1670, -300), QPointF(210, 960) } };
    ASSERT_TRUE(document.addAction(cut));
    EXPECT_EQ(document.play().steps[0].actions.last().points.mid(1),
        (QList<QPointF> { QPointF(-1480, 100), QPointF(-1600, -300), QPointF(200, 950) }));
    EXPECT_TRUE(saveable(document.play()));
}

TEST(EditingCore, ADeleteOrAStepChangeDuringAPointDragEndsTheDragUnapplied)
{
    PlayDocument document(startingPlay());
    document.selectAction(0);
    ASSERT_TRUE(document.beginPointDrag(1));
    document.dragPoint(QPointF(-1000, -200));
    ASSERT_TRUE(document.eraseAction(0));
    EXPECT_FALSE(document.draggedAction());
    EXPECT_EQ(document.selectedAction(), -1);
    const play::Play afterDelete = document.play();
    document.endPointDrag(); // the release: nothing is left to apply
    EXPECT_EQ(document.play(), afterDelete);

    // Undone, the cut comes back selected; a step change in a drag ends it too.
    document.undoStack()->undo();
    EXPECT_EQ(document.selectedAction(), 0);
    ASSERT_TRUE(document.beginPointDrag(1));
    document.setCurrentStep(1);
    document.endPointDrag();
    EXPECT_EQ(document.play(), startingPlay());
    // A run's first point is its player's place, never dragged apart from the player.
    document.setCurrentStep(0);
    document.selectAction(0);
    EXPECT_FALSE(document.beginPointDrag(0));
}

TEST(EditingCore, UndoKeepsTheStepsAChangeAltersNotTheWholePlay)
{
    play::Play play = startingPlay();
    for (int i = 0; i < 200; ++i)
        play.steps.append(play.steps.last());
    play::settle(play);
    PlayDocument document(play);
    document.setCurrentStep(100);
    ASSERT_TRUE(document.movePiece(7, QPointF(-1100, -100)));
    const play::Play moved = document.play();
    document.undoStack()->undo();
    EXPECT_EQ(document.play(), play);
    document.undoStack()->redo();
    EXPECT_EQ(document.play(), moved);
}

TEST(EditingCore, ANoteTypedBackToWhatItWasLeavesNoUndoStepAndNoChange)
{
    PlayDocument document(startingPlay());
    document.undoStack()->setClean();
    document.setNote(QStringLiteral("H"));
    document.setNote(QStringLiteral("Ho"));
    EXPECT_FALSE(document.undoStack()->isClean());
    document.setNote(QStringLiteral("H"));
    document.setNote(QString());
    EXPECT_EQ(document.undoStack()->count(), 0);
    EXPECT_TRUE(document.undoStack()->isClean());
}

TEST(EditingCore, OneOwnerPerFileFollowsItsRenames)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Horns.hwplay"));
    ASSERT_EQ(play::writePlayFile(startingPlay(), path), QString());
    {
        PlayDocument document(startingPlay());
        document.setFilePath(path);
        // Another spelling of the same file finds the same document.
        EXPECT_EQ(PlayDocument::openAt(folder.path() + QStringLiteral("/./Horns.hwplay")), &document);
        const QString link = folder.filePath(QStringLiteral("Link.hwplay"));
        ASSERT_TRUE(QFile::link(path, link));
        EXPECT_EQ(PlayDocument::openAt(link), &document);
        QFile::remove(link);
        const QString renamed = folder.filePath(QStringLiteral("Horns low.hwplay"));
        ASSERT_TRUE(QFile::rename(path, renamed));
        EXPECT_EQ(PlayDocument::openAt(path), &document); // found by its old name until told
        document.setFilePath(renamed);
        EXPECT_EQ(PlayDocument::openAt(renamed), &document);
        EXPECT_EQ(PlayDocument::openAt(path), nullptr);
    }
    EXPECT_EQ(PlayDocument::openAt(folder.filePath(QStringLiteral("Horns low.hwplay"))), nullptr);
}

TEST(StepStrip, AStepDraggedToAnotherPlayIsCopiedThereAndReordersOnlyItsOwnPlay)
{
    play::Play whole = play::newPlay(play::Court::Whole);
    whole.steps.append(whole.steps.first());
    PlayDocument source(startingPlay()), target(whole);
    StepListModel sourceStrip(source), targetStrip(target);
    const std::unique_ptr<QMimeData> dragged(sourceStrip.mimeData({ sourceStrip.index(1) }));

    // Onto the other play's strip, before its first step: a copy comes there.
    targetStrip.dropMimeData(dragged.get(), Qt::MoveAction, 0, 0, {});
    QCoreApplication::processEvents();
    ASSERT_EQ(target.play().steps.size(), 3);
    EXPECT_EQ(target.play().steps[0].actions, source.play().steps[1].actions);
    EXPECT_EQ(target.play().steps[2], whole.steps[1]);
    EXPECT_EQ(source.play(), startingPlay());
    EXPECT_TRUE(saveable(target.play()));

    // Onto its own strip, before the first step: moved there.
    sourceStrip.dropMimeData(dragged.get(), Qt::MoveAction, 0, 0, {});
    QCoreApplication::processEvents();
    EXPECT_EQ(source.undoStack()->undoText(), QStringLiteral("Move Step 2"));
    EXPECT_EQ(target.play().steps.size(), 3);
}

// The files with which names, notes and tags were cut or changed in silence: each is
// opened, edited through its editor as a user would, and kept.
struct DesignerCase {
    const char *file;
    std::function<void(PlayDocument &)> edit;
    std::function<void(const play::Play &before, const play::Play &after)> expect;
};

class DesignerCases : public ::testing::TestWithParam<DesignerCase> { };

TEST_P(DesignerCases, AreKeptWhole)
{
    const play::ReadResult read
        = play::readPlayFile(QDir(QStringLiteral(HOOPWRIGHT_DESIGNER_CASES)).filePath(QLatin1String(GetParam().file)));
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    PlayDocument document(read.play);
    QSignalSpy refusals(&document, &PlayDocument::refused);
    GetParam().edit(document);
    EXPECT_EQ(refusals.count(), 0);
    GetParam().expect(read.play, document.play());
    EXPECT_TRUE(saveable(document.play()));
}

// The tags dialog as OK leaves it, given a play's tags.
QStringList tagsThroughDialog(const QStringList &tags)
{
    TagsDialog dialog(QStringLiteral("Play"), tags);
    EXPECT_EQ(TagsDialog::check(dialog.tags()), QString());
    return dialog.tags();
}

INSTANTIATE_TEST_SUITE_P(Files, DesignerCases,
    ::testing::Values(DesignerCase { "emoji_name.hwplay",
                          [](PlayDocument &d) {
                              RosterDialog dialog(d.play(), QString(), 0);
                              d.setRoster(dialog.roster(), dialog.labels());
                          },
                          [](const play::Play &before, const play::Play &after) {
                              EXPECT_EQ(play::characterCount(before.roster[0].name), 24);
                              EXPECT_EQ(after.roster[0].name, before.roster[0].name);
                          } },
        DesignerCase { "emoji_note.hwplay",
            [](PlayDocument &d) { d.setNote(d.play().steps[0].note + QStringLiteral("!")); },
            [](const play::Play &before, const play::Play &after) {
                EXPECT_EQ(play::characterCount(before.steps[0].note), 3000);
                EXPECT_EQ(after.steps[0].note, before.steps[0].note + QStringLiteral("!"));
            } },
        DesignerCase { "tag_emoji.hwplay", [](PlayDocument &d) { d.setTags(tagsThroughDialog(d.play().tags)); },
            [](const play::Play &before, const play::Play &after) {
                EXPECT_EQ(play::characterCount(before.tags.value(0)), 20);
                EXPECT_EQ(after.tags, before.tags);
            } },
        DesignerCase { "tags_comma.hwplay", [](PlayDocument &d) { d.setTags(tagsThroughDialog(d.play().tags)); },
            [](const play::Play &before, const play::Play &after) {
                EXPECT_TRUE(before.tags.join(QString()).contains(QLatin1Char(',')));
                EXPECT_EQ(after.tags, before.tags);
            } }),
    [](const auto &info) {
        return QString::fromLatin1(info.param.file).section(QLatin1Char('.'), 0, 0).toStdString();
    });

TEST(Characters, AreCountedAndCutAsAPersonCountsThem)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    EXPECT_EQ(play::characterCount(emoji.repeated(3) + QStringLiteral("ab")), 5);
    EXPECT_EQ(play::leftCharacters(emoji.repeated(3), 2), emoji.repeated(2));
    EXPECT_EQ(play::leftCharacters(QStringLiteral("abc"), 5), QStringLiteral("abc"));
    // A lone surrogate counts as one and is never split further.
    EXPECT_EQ(play::leftCharacters(QString(QChar(0xD83D)) + QStringLiteral("x"), 1), QString(QChar(0xD83D)));
}

} // namespace
