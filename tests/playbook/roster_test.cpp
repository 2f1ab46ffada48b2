#include "play/playfile.h"
#include "playbook/librarypane.h"
#include "playbook/playdocument.h"
#include "playbook/rosterdialog.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Types into a field as a person does: it takes the keyboard, then the keys.
void typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    QTest::keyClicks(field, text);
}

void typeNumber(QSpinBox *box, int number)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(number));
}

} // namespace

// The whole table filled row after row, in any order, comes to the play as one change: one
// undo takes it all back, one redo brings it all, labels included.
TEST(RosterTable, IsAppliedAsOneUndoStepWithNothingTypedLost)
{
    PlayDocument document(play::newPlay(play::Court::Half));
    const play::Play before = document.play();
    RosterDialog dialog(document.play(), QString(), 6);
    dialog.show();
    EXPECT_EQ(dialog.focusWidget(), dialog.numberBox(6)) << "the row asked for has the keyboard";

    typeInto(dialog.nameEdit(0), QStringLiteral("Sam"));
    typeNumber(dialog.numberBox(0), 23);
    typeInto(dialog.nameEdit(7), QStringLiteral("Lee"));
    dialog.positionBox(0)->setCurrentIndex(int(play::Position::PointGuard));
    // Back to the first row, then on to another: what was typed stays in each.
    typeInto(dialog.nameEdit(0), QStringLiteral(" Ray"));
    typeInto(dialog.nameEdit(4), QStringLiteral("Big"));
    dialog.positionBox(4)->setCurrentIndex(int(play::Position::Centre));
    dialog.alliesLabelBox()->setCurrentIndex(dialog.alliesLabelBox()->findData(int(play::JerseyLabel::Position)));
    dialog.opponentsLabelBox()->setCurrentIndex(dialog.opponentsLabelBox()->findData(int(play::JerseyLabel::X)));

    play::Roster expected = before.roster;
    expected[0] = { 23, QStringLiteral("Sam Ray"), play::Position::PointGuard };
    expected[4].name = QStringLiteral("Big");
    expected[4].position = play::Position::Centre;
    expected[7].name = QStringLiteral("Lee");
    EXPECT_EQ(dialog.roster(), expected);
    const play::JerseyLabels labels { play::JerseyLabel::Position, play::JerseyLabel::X };
    EXPECT_EQ(dialog.labels(), labels);

    ASSERT_TRUE(document.setRoster(dialog.roster(), dialog.labels()));
    EXPECT_EQ(document.undoStack()->count(), 1);
    EXPECT_EQ(document.undoStack()->undoText(), QStringLiteral("Edit Roster"));
    EXPECT_EQ(document.play().roster, expected);
    EXPECT_EQ(play::jerseyText(document.play(), 0), QStringLiteral("PG"));
    EXPECT_EQ(play::jerseyText(document.play(), 7), QStringLiteral("X3"));
    EXPECT_EQ(play::checkPlay(document.play()), QString());
    document.undoStack()->undo();
    EXPECT_EQ(document.play(), before);
    document.undoStack()->redo();
    EXPECT_EQ(document.play().roster, expected);
    EXPECT_EQ(document.play().labels, labels);
    // The same table again changes nothing and adds no step.
    EXPECT_FALSE(document.setRoster(dialog.roster(), dialog.labels()));
    EXPECT_EQ(document.undoStack()->count(), 1);
}

// A number two players of one side wear is flagged at once, and the flag goes when one of
// them changes; the same number on both sides is no fault.
TEST(RosterTable, FlagsANumberWornTwiceOnOneSide)
{
    RosterDialog dialog(play::newPlay(play::Court::Half), QString());
    EXPECT_EQ(dialog.message(), QString());
    typeNumber(dialog.numberBox(2), 1);
    EXPECT_EQ(dialog.message(), QStringLiteral("Two allies wear number 1."));
    typeNumber(dialog.numberBox(8), 2);
    EXPECT_EQ(dialog.message(), QStringLiteral("Two allies wear number 1. Two opponents wear number 2."));
    typeNumber(dialog.numberBox(2), 3);
    typeNumber(dialog.numberBox(8), 4);
    EXPECT_EQ(dialog.message(), QString());
}

// The verb keeps what the file takes: numbers within 0 to 99, names within their length,
// X1 to X5 for the opponents alone.
TEST(RosterTable, TheVerbBringsTheRosterWithinWhatAPlayHolds)
{
    PlayDocument document(play::newPlay(play::Court::Half));
    play::Roster roster = document.play().roster;
    roster[1] = { 120, QString(40, QLatin1Char('n')), play::Position::SmallForward };
    roster[6].number = -3;
    ASSERT_TRUE(document.setRoster(roster, { play::JerseyLabel::X, play::JerseyLabel::X }));
    EXPECT_EQ(document.play().roster[1].number, 99);
    EXPECT_EQ(document.play().roster[1].name, QString(play::kMaxNameLength, QLatin1Char('n')));
    EXPECT_EQ(document.play().roster[6].number, 0);
    EXPECT_EQ(document.play().labels.allies, play::JerseyLabel::Number);
    EXPECT_EQ(document.play().labels.opponents, play::JerseyLabel::X);
    EXPECT_EQ(play::checkPlay(document.play()), QString());
}

// The team's roster in the library's folder: saved from the table, given to every new play,
// and put into the table of another play, which takes it as one change.
TEST(TeamRoster, IsSavedFromTheTableAndGivenToNewPlays)
{
    QTemporaryDir folder;
    QSettings settings;
    const QVariant kept = settings.value(QStringLiteral("library/folder"));
    settings.setValue(QStringLiteral("library/folder"), folder.filePath(QStringLiteral("Plays")));
    const auto restore = qScopeGuard([&] {
        if (kept.isValid())
            settings.setValue(QStringLiteral("library/folder"), kept);
        else
            settings.remove(QStringLiteral("library/folder"));
    });
    ASSERT_EQ(LibraryPane::teamRosterPath(), play::teamRosterPath(folder.filePath(QStringLiteral("Plays"))));
    EXPECT_EQ(LibraryPane::withTeamRoster(play::newPlay(play::Court::Half)), play::newPlay(play::Court::Half))
        << "no team roster yet";

    {
        RosterDialog dialog(play::newPlay(play::Court::Half), LibraryPane::teamRosterPath());
        typeInto(dialog.nameEdit(0), QStringLiteral("Sam"));
        dialog.alliesLabelBox()->setCurrentIndex(dialog.alliesLabelBox()->findData(int(play::JerseyLabel::Name)));
        dialog.saveAsTeamRoster(); // the library's folder is made for it
        EXPECT_EQ(dialog.message(), QStringLiteral("Saved as the team roster: new plays start with it."));
    }

    const play::Play fresh = LibraryPane::withTeamRoster(play::newPlay(play::Court::Whole));
    EXPECT_EQ(fresh.court, play::Court::Whole);
    EXPECT_EQ(fresh.roster[0].name, QStringLiteral("Sam"));
    EXPECT_EQ(fresh.labels.allies, play::JerseyLabel::Name);

    PlayDocument other(play::newPlay(play::Court::Half));
    RosterDialog dialog(other.play(), LibraryPane::teamRosterPath());
    dialog.useTeamRoster();
    ASSERT_TRUE(other.setRoster(dialog.roster(), dialog.labels()));
    EXPECT_EQ(other.play().roster, fresh.roster);
    EXPECT_EQ(other.undoStack()->count(), 1);

    // A roster that cannot be read leaves new plays their own, and says why.
    QFile broken(LibraryPane::teamRosterPath());
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("{");
    broken.close();
    QString problem;
    EXPECT_EQ(
        LibraryPane::withTeamRoster(play::newPlay(play::Court::Half), &problem), play::newPlay(play::Court::Half));
    EXPECT_TRUE(problem.contains(QStringLiteral("cannot be read"))) << problem.toStdString();
}
