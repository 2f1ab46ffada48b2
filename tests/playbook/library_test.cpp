#include "play/library.h"
#include "play/playfile.h"
#include "playbook/librarydelegate.h"
#include "playbook/librarymodel.h"
#include "playbook/librarypane.h"
#include "playbook/tagsdialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

play::Play taggedPlay(const QStringList &tags, const QString &note)
{
    play::Play result = play::newPlay(play::Court::Half);
    result.tags = tags;
    result.steps.first().note = note;
    return result;
}

// A folder of three plays and a file that is not one, listed by a model and shown in a pane.
class Library : public ::testing::Test {
protected:
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        ASSERT_TRUE(folder.isValid());
        write(QStringLiteral("Horns"), { QStringLiteral("Man offence") }, QStringLiteral("Lob to the post"));
        write(QStringLiteral("Box"), { QStringLiteral("Inbounds") }, QStringLiteral("Screen the screener"));
        write(QStringLiteral("Zone 23"), { QStringLiteral("Zone offence") }, QStringLiteral("Skip pass"));
        QFile notes(folder.filePath(QStringLiteral("notes.txt")));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        model.setSettleInterval(10);
        model.setFolder(folder.path());
        model.waitForIdle();
    }

    void write(const QString &name, const QStringList &tags, const QString &note)
    {
        ASSERT_EQ(play::writePlayFile(taggedPlay(tags, note), path(name)), QString());
    }

    QString path(const QString &name) const { return play::playPath(folder.path(), name); }

    QStringList names() const
    {
        QStringList result;
        for (int row = 0; row < model.rowCount(); ++row)
            result.append(model.index(row).data().toString());
        result.sort();
        return result;
    }

    QStringList shown() const
    {
        QStringList result;
        QAbstractItemModel *list = pane.view()->model();
        for (int row = 0; row < list->rowCount(); ++row)
            result.append(list->index(row, 0).data().toString());
        return result;
    }

    QStringList filesOnDisk() const
    {
        return QDir(folder.path()).entryList({ QStringLiteral("*.hwplay") }, QDir::Files, QDir::Name);
    }

    QTemporaryDir folder;
    LibraryModel model;
    LibraryPane pane { model };
};

TEST_F(Library, ListsThePlayFilesWithTheirTagsAndLastChange)
{
    EXPECT_EQ(names(), (QStringList { QStringLiteral("Box"), QStringLiteral("Horns"), QStringLiteral("Zone 23") }));
    const QModelIndex horns = model.indexOf(path(QStringLiteral("Horns")));
    ASSERT_TRUE(horns.isValid());
    EXPECT_TRUE(horns.data(LibraryModel::ReadRole).toBool());
    EXPECT_EQ(horns.data(LibraryModel::TagsRole).toStringList(), QStringList { QStringLiteral("Man offence") });
    EXPECT_EQ(
        horns.data(LibraryModel::ModifiedRole).toDateTime(), QFileInfo(path(QStringLiteral("Horns"))).lastModified());
    EXPECT_TRUE(horns.data(LibraryModel::ErrorRole).toString().isEmpty());
    // Sorted as a person sorts: by name, numbers by their value.
    write(QStringLiteral("Zone 4"), {}, {});
    model.rescan();
    model.waitForIdle();
    EXPECT_EQ(shown(),
        (QStringList {
            QStringLiteral("Box"), QStringLiteral("Horns"), QStringLiteral("Zone 4"), QStringLiteral("Zone 23") }));
}

TEST_F(Library, ABrokenPlayShowsWhyAndTheOthersStillList)
{
    QFile broken(path(QStringLiteral("Torn")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{ \"format\": \"hoopwright-play\", ");
    broken.close();
    model.rescan();
    model.waitForIdle();
    const QModelIndex torn = model.indexOf(broken.fileName());
    ASSERT_TRUE(torn.isValid());
    const QString reason = play::readPlayFile(broken.fileName()).error;
    EXPECT_EQ(torn.data(LibraryModel::ErrorRole).toString(), reason);
    EXPECT_TRUE(torn.data(Qt::ToolTipRole).toString().contains(reason));
    // No thumbnail is asked for, now or later, and the other plays still draw theirs.
    EXPECT_TRUE(torn.data(LibraryModel::ThumbnailRole).value<QImage>().isNull());
    model.index(0).data(LibraryModel::ThumbnailRole);
    model.waitForIdle();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_TRUE(torn.data(LibraryModel::ThumbnailRole).value<QImage>().isNull());
}

struct SearchCase {
    const char *text;
    QStringList found;
};

TEST_F(Library, SearchFindsNamesTagsAndNotes)
{
    const SearchCase cases[] = {
        { "horns", { QStringLiteral("Horns") } }, // a name, whatever the case
        { "inbounds", { QStringLiteral("Box") } }, // a tag
        { "skip", { QStringLiteral("Zone 23") } }, // a note
        { "offence", { QStringLiteral("Horns"), QStringLiteral("Zone 23") } },
        { "offence lob", { QStringLiteral("Horns") } }, // every word
        { "press", {} },
        { "", { QStringLiteral("Box"), QStringLiteral("Horns"), QStringLiteral("Zone 23") } },
    };
    for (const SearchCase &c : cases) {
        pane.searchField()->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(shown(), c.found) << c.text;
    }
    pane.searchField()->setText(QStringLiteral("press"));
    EXPECT_EQ(pane.message(), QStringLiteral("No play matches the search."));
}

TEST_F(Library, RenamesTheFileOrSaysWhyNot)
{
    const QModelIndex horns = model.indexOf(path(QStringLiteral("Horns")));
    QSignalSpy renamed(&model, &LibraryModel::renamed);
    EXPECT_EQ(model.rename(horns, QStringLiteral("Horns Twist")), QString());
    EXPECT_EQ(filesOnDisk(),
        (QStringList {
            QStringLiteral("Box.hwplay"), QStringLiteral("Horns Twist.hwplay"), QStringLiteral("Zone 23.hwplay") }));
    EXPECT_EQ(horns.data().toString(), QStringLiteral("Horns Twist"));
    ASSERT_EQ(renamed.size(), 1);
    EXPECT_EQ(renamed.at(0).at(1).toString(), path(QStringLiteral("Horns Twist")));

    struct Refusal {
        QString name;
        const char *reason;
    };
    const Refusal refusals[] = {
        { QStringLiteral("Box"), "already has a play of that name" },
        { QStringLiteral("Half/court"), "cannot hold the character /" },
        { QStringLiteral("Half:court"), "cannot hold the character :" },
        { QStringLiteral("What?"), "cannot hold the character ?" },
        { QStringLiteral("  "), "needs a name" },
        { QStringLiteral(" Horns"), "begin or end with a space" },
        { QStringLiteral("con"), "Windows keeps for a device" },
        { QStringLiteral("CON .notes"), "Windows keeps for a device" },
        { QStringLiteral("COM\u00b9"), "Windows keeps for a device" },
        // Within the name's limit in characters, past the system's in bytes: its own words.
        { QString(120, QChar(0x6f22)), "too long" },
    };
    QSignalSpy failed(&model, &LibraryModel::failed);
    for (const Refusal &refusal : refusals) {
        // Through the view's editor, as typing in place does.
        EXPECT_FALSE(model.setData(horns, refusal.name)) << refusal.name.toStdString();
        ASSERT_FALSE(failed.isEmpty());
        const QString message = failed.takeLast().at(0).toString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(refusal.reason), Qt::CaseInsensitive)) << message.toStdString();
    }
    EXPECT_EQ(filesOnDisk().size(), 3);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("Horns Twist"))));
}

TEST_F(Library, DuplicatesUnderAFreshName)
{
    pane.selectPlay(path(QStringLiteral("Box")));
    pane.duplicatePlay();
    pane.selectPlay(path(QStringLiteral("Box")));
    pane.duplicatePlay();
    EXPECT_EQ(filesOnDisk(),
        (QStringList { QStringLiteral("Box copy 2.hwplay"), QStringLiteral("Box copy.hwplay"),
            QStringLiteral("Box.hwplay"), QStringLiteral("Horns.hwplay"), QStringLiteral("Zone 23.hwplay") }));
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(
        play::readPlayFile(path(QStringLiteral("Box copy 2"))).play.tags, QStringList { QStringLiteral("Inbounds") });
    // The copy is the one selected, ready to be renamed.
    EXPECT_EQ(pane.view()->currentIndex().data().toString(), QStringLiteral("Box copy 2"));
}

TEST_F(Library, DeletesToTheTrashAndUndoBringsThePlayBack)
{
    const QByteArray bytes = [&] {
        QFile file(path(QStringLiteral("Horns")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    pane.selectPlay(path(QStringLiteral("Horns")));
    pane.deletePlay();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Horns"))));
    EXPECT_EQ(names(), (QStringList { QStringLiteral("Box"), QStringLiteral("Zone 23") }));
    EXPECT_EQ(pane.message(), QStringLiteral("Deleted Horns. Undo brings it back."));

    pane.undoStack()->undo();
    EXPECT_EQ(pane.message(), QString()); // it holds no longer
    ASSERT_TRUE(QFile::exists(path(QStringLiteral("Horns"))));
    QFile back(path(QStringLiteral("Horns")));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), bytes);
    EXPECT_EQ(model.rowCount(), 3);

    pane.undoStack()->redo();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Horns"))));
    EXPECT_EQ(model.rowCount(), 2);
}

// The keys that move through the list are the list's, not the window's shortcuts for the
// open play's steps.
TEST_F(Library, TheListKeepsItsOwnKeys)
{
    QWidget window;
    QAction stepKeys(QStringLiteral("Steps"), &window);
    stepKeys.setShortcuts({ QKeySequence(Qt::Key_End), QKeySequence(Qt::Key_Home), QKeySequence(Qt::Key_PageDown),
        QKeySequence(Qt::Key_Right) });
    window.addAction(&stepKeys);
    QSignalSpy triggered(&stepKeys, &QAction::triggered);
    pane.setParent(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    pane.view()->setFocus();
    pane.view()->setCurrentIndex(pane.view()->model()->index(0, 0));

    QTest::keyClick(pane.view(), Qt::Key_End);
    EXPECT_EQ(pane.view()->currentIndex().row(), 2);
    QTest::keyClick(pane.view(), Qt::Key_Home);
    EXPECT_EQ(pane.view()->currentIndex().row(), 0);
    QTest::keyClick(pane.view(), Qt::Key_PageDown);
    EXPECT_GT(pane.view()->currentIndex().row(), 0);
    EXPECT_EQ(triggered.size(), 0);
    // Elsewhere in the window the shortcut works.
    window.setFocus();
    QTest::keyClick(&window, Qt::Key_End);
    EXPECT_EQ(triggered.size(), 1);
    pane.setParent(nullptr);
}

TEST_F(Library, UndoingADeleteLeavesAFileThatTookTheNameAlone)
{
    pane.selectPlay(path(QStringLiteral("Horns")));
    pane.deletePlay();
    write(QStringLiteral("Horns"), { QStringLiteral("Newer") }, {});
    pane.undoStack()->undo();
    EXPECT_TRUE(pane.message().contains(QStringLiteral("another file has taken its name")))
        << pane.message().toStdString();
    pane.undoStack()->redo();
    EXPECT_EQ(play::readPlayFile(path(QStringLiteral("Horns"))).play.tags, QStringList { QStringLiteral("Newer") });
}

TEST_F(Library, TagsAreWrittenToThePlayFile)
{
    const QModelIndex box = model.indexOf(path(QStringLiteral("Box")));
    const QStringList tags { QStringLiteral("Inbounds"), QStringLiteral("Late game") };
    EXPECT_EQ(model.setTags(box, tags), QString());
    EXPECT_EQ(play::readPlayFile(path(QStringLiteral("Box"))).play.tags, tags);
    model.waitForIdle();
    EXPECT_EQ(model.indexOf(path(QStringLiteral("Box"))).data(LibraryModel::TagsRole).toStringList(), tags);
    // A tag the format refuses leaves the file as it was.
    EXPECT_FALSE(model.setTags(box, { QString(40, QLatin1Char('x')) }).isEmpty());
    EXPECT_EQ(play::readPlayFile(path(QStringLiteral("Box"))).play.tags, tags);
}

TEST_F(Library, ANewPlayFromATemplateIsSavedInTheFolderAndOpened)
{
    QSignalSpy opened(&pane, &LibraryPane::openRequested);
    pane.createFromTemplate(1, QStringLiteral("Press break"));
    pane.createFromTemplate(1, QStringLiteral("Press break"));
    ASSERT_EQ(opened.size(), 2);
    const QString second = opened.at(1).at(0).toString();
    EXPECT_EQ(second, path(QStringLiteral("Press break 2")));
    EXPECT_EQ(play::readPlayFile(second).play.court, play::Court::Whole);
    EXPECT_EQ(model.rowCount(), 5);
    pane.createFromTemplate(2, QStringLiteral("1-4 high"));
    const play::ReadResult row = play::readPlayFile(path(QStringLiteral("1-4 high")));
    ASSERT_TRUE(row.ok()) << row.error.toStdString();
}

// The template's play is named before it is made: a name the folder has, or one no file
// may take, is asked again with the reason.
TEST_F(Library, ANewPlayFromATemplateAsksForItsName)
{
    QSignalSpy opened(&pane, &LibraryPane::openRequested);
    const QStringList answers { QStringLiteral("Horns"), QStringLiteral("Box/Slice"), QStringLiteral("Horns Flare") };
    QStringList prompts;
    QString suggested;
    qsizetype answered = 0;
    std::function<void()> reply = [&] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(5, reply);
            return;
        }
        if (answered == 0)
            suggested = dialog->textValue();
        prompts.append(dialog->labelText());
        dialog->setTextValue(answers.at(answered++));
        if (answered < answers.size())
            QTimer::singleShot(5, reply);
        dialog->accept();
    };
    QTimer::singleShot(0, reply);
    pane.newFromTemplate(0);
    EXPECT_EQ(suggested, QStringLiteral("Half court play"));
    ASSERT_EQ(prompts.size(), 3);
    EXPECT_TRUE(prompts[1].startsWith(QStringLiteral("The library already has a play named Horns.")))
        << prompts[1].toStdString();
    EXPECT_TRUE(prompts[2].startsWith(QStringLiteral("That name will not do: a name cannot hold the character /")))
        << prompts[2].toStdString();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), path(QStringLiteral("Horns Flare")));
    EXPECT_EQ(
        play::readPlayFile(path(QStringLiteral("Horns"))).play.steps.first().note, QStringLiteral("Lob to the post"))
        << "the play of that name is left alone";
}

TEST_F(Library, FollowsFilesAddedChangedAndRemovedByAnotherProgram)
{
    write(QStringLiteral("Flex"), { QStringLiteral("Motion") }, {});
    QTRY_VERIFY_WITH_TIMEOUT(model.indexOf(path(QStringLiteral("Flex"))).isValid(), 10000);
    model.waitForIdle();

    write(QStringLiteral("Flex"), { QStringLiteral("Motion"), QStringLiteral("Continuity") }, {});
    QTRY_COMPARE_WITH_TIMEOUT(
        model.indexOf(path(QStringLiteral("Flex"))).data(LibraryModel::TagsRole).toStringList().size(), 2, 10000);

    // Written in place, as some programs write: no entry of the folder changes.
    QFile inPlace(path(QStringLiteral("Flex")));
    ASSERT_TRUE(inPlace.open(QIODevice::WriteOnly | QIODevice::Truncate));
    inPlace.write(play::toJson(taggedPlay({ QStringLiteral("Zipper") }, {})));
    inPlace.close();
    QTRY_COMPARE_WITH_TIMEOUT(model.indexOf(path(QStringLiteral("Flex"))).data(LibraryModel::TagsRole).toStringList(),
        QStringList { QStringLiteral("Zipper") }, 10000);

    QFile::remove(path(QStringLiteral("Box")));
    QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 3, 10000);
    EXPECT_FALSE(model.indexOf(path(QStringLiteral("Box"))).isValid());
}

TEST_F(Library, AFolderThatVanishesEmptiesThePaneWithAMessage)
{
    ASSERT_TRUE(QDir(folder.path()).removeRecursively());
    model.rescan();
    model.waitForIdle();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(model.problem().contains(QStringLiteral("is not there")));
    EXPECT_TRUE(pane.message().contains(QStringLiteral("Make the folder"))) << pane.message().toStdString();
    // Back again (a drive plugged in, a sync), it lists again by itself.
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    write(QStringLiteral("Horns"), {}, {});
    QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 1, 10000);
    EXPECT_TRUE(model.problem().isEmpty());
    EXPECT_TRUE(pane.message().isEmpty()) << pane.message().toStdString();
}

TEST_F(Library, ThumbnailsAreDrawnOffTheInterfaceThreadAndCached)
{
    QTemporaryDir cache;
    LibraryModel cached;
    cached.setCacheFolder(cache.path());
    cached.setFolder(folder.path());
    cached.waitForIdle();
    cached.setThumbnailSize(QSize(96, 60), 2);
    const QModelIndex horns = cached.indexOf(path(QStringLiteral("Horns")));
    // Asked for, it is not there yet: a job of the pool draws it.
    EXPECT_TRUE(horns.data(LibraryModel::ThumbnailRole).value<QImage>().isNull());
    cached.waitForIdle();
    const QImage thumbnail = horns.data(LibraryModel::ThumbnailRole).value<QImage>();
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_EQ(thumbnail.size(), QSize(192, 120));
    EXPECT_EQ(thumbnail.devicePixelRatio(), 2);
    const QImage expected = play::drawThumbnail(
        play::readPlayFile(path(QStringLiteral("Horns"))).play, play::ThumbnailStep::First, QSize(192, 120));
    EXPECT_EQ(thumbnail.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(QDir(cache.path()).entryList(QDir::Files).size(), 1);

    // Another run finds it in the cache folder under the same name.
    LibraryModel again;
    again.setCacheFolder(cache.path());
    again.setFolder(folder.path());
    again.waitForIdle();
    again.setThumbnailSize(QSize(96, 60), 2);
    again.indexOf(path(QStringLiteral("Horns"))).data(LibraryModel::ThumbnailRole);
    again.waitForIdle();
    EXPECT_EQ(again.indexOf(path(QStringLiteral("Horns")))
                  .data(LibraryModel::ThumbnailRole)
                  .value<QImage>()
                  .convertToFormat(QImage::Format_ARGB32),
        expected.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(QDir(cache.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(Library, AFolderMovedAwayAndAnotherMadeInItsPlaceIsListedAfresh)
{
    QTemporaryDir elsewhere;
    const QString moved = elsewhere.filePath(QStringLiteral("old plays"));
    ASSERT_TRUE(QDir().rename(folder.path(), moved));
    ASSERT_TRUE(QDir().mkpath(folder.path()));
    write(QStringLiteral("Flex"), {}, {});
    QTRY_COMPARE_WITH_TIMEOUT(names(), QStringList { QStringLiteral("Flex") }, 10000);
    EXPECT_TRUE(model.problem().isEmpty());
    // The new folder is the one watched, not the old one where it went.
    write(QStringLiteral("Box"), {}, {});
    QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 2, 10000);
    ASSERT_EQ(play::writePlayFile(taggedPlay({}, {}), QDir(moved).filePath(QStringLiteral("Stray.hwplay"))), QString());
    model.rescan();
    model.waitForIdle();
    EXPECT_EQ(names(), (QStringList { QStringLiteral("Box"), QStringLiteral("Flex") }));
}

struct ConflictCase {
    const char *name;
    const char *play; // the play it is a conflicted copy of, or empty
};

TEST(ConflictedCopies, AreKnownByTheSyncToolsNamings)
{
    const ConflictCase cases[] = {
        { "Horns (conflicted copy 2026-12-11)", "Horns" },
        { "Horns (Ann's conflicted copy 2026-12-11 101010)", "Horns" },
        { "Box 2 (Conflicted Copy)", "Box 2" },
        { "Horns (Case Conflict)", "Horns" },
        { "Horns (case conflict 1)", "Horns" },
        { "Horns-conflict-20261211-101010", "Horns" },
        { "Horns_conflict-20261211", "Horns" },
        { "Horns.sync-conflict-20261211-101010-ABCDEFG", "Horns" },
        // Numbered duplicates and ordinary names are plays of their own.
        { "Horns (1)", "" },
        { "Horns 2", "" },
        { "Horns copy", "" },
        { "Conflict defence", "" },
        { "Horns (conflict)", "" },
        { "Horns-conflict-late", "" },
        { "(conflicted copy 2026-12-11)", "" },
    };
    for (const ConflictCase &c : cases)
        EXPECT_EQ(play::conflictedCopyOf(QString::fromUtf8(c.name)), QString::fromUtf8(c.play)) << c.name;
}

TEST_F(Library, AConflictedCopyComesRightAfterItsPlayMarkedAsSuch)
{
    write(QStringLiteral("Horns (conflicted copy 2026-12-11)"), {}, {});
    write(QStringLiteral("Horns (1)"), {}, {});
    write(QStringLiteral("Box (Case Conflict)"), {}, {});
    model.rescan();
    model.waitForIdle();
    const QStringList byName { QStringLiteral("Box"), QStringLiteral("Box (Case Conflict)"), QStringLiteral("Horns"),
        QStringLiteral("Horns (conflicted copy 2026-12-11)"), QStringLiteral("Horns (1)"), QStringLiteral("Zone 23") };
    EXPECT_EQ(shown(), byName);
    const QModelIndex copy = model.indexOf(path(QStringLiteral("Horns (conflicted copy 2026-12-11)")));
    EXPECT_EQ(copy.data(LibraryModel::ConflictOfRole).toString(), QStringLiteral("Horns"));
    EXPECT_TRUE(copy.data(Qt::AccessibleTextRole).toString().contains(QStringLiteral("a conflicted copy of Horns")));
    EXPECT_TRUE(
        model.indexOf(path(QStringLiteral("Horns (1)"))).data(LibraryModel::ConflictOfRole).toString().isEmpty());

    // Latest change first: the copy still follows its play, however new it is.
    LibraryFilter byChange;
    byChange.setSourceModel(&model);
    byChange.sortByChange(true);
    const auto order = [&] {
        QStringList result;
        for (int row = 0; row < byChange.rowCount(); ++row)
            result.append(byChange.index(row, 0).data().toString());
        return result;
    };
    const QDateTime base = QDateTime::currentDateTime().addDays(-1);
    const QStringList oldestFirst { QStringLiteral("Horns"), QStringLiteral("Box"), QStringLiteral("Zone 23"),
        QStringLiteral("Horns (1)"), QStringLiteral("Box (Case Conflict)"),
        QStringLiteral("Horns (conflicted copy 2026-12-11)") };
    for (int i = 0; i < oldestFirst.size(); ++i) {
        QFile file(path(oldestFirst.at(i)));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(base.addSecs(60 * i), QFileDevice::FileModificationTime));
    }
    model.rescan();
    model.waitForIdle();
    EXPECT_EQ(order(),
        (QStringList { QStringLiteral("Horns (1)"), QStringLiteral("Zone 23"), QStringLiteral("Box"),
            QStringLiteral("Box (Case Conflict)"), QStringLiteral("Horns"),
            QStringLiteral("Horns (conflicted copy 2026-12-11)") }));
    // Its play changed again goes to the top, the copy with it.
    QFile horns(path(QStringLiteral("Horns")));
    ASSERT_TRUE(horns.open(QIODevice::ReadWrite));
    ASSERT_TRUE(horns.setFileTime(base.addSecs(3600), QFileDevice::FileModificationTime));
    horns.close();
    model.refreshFile(horns.fileName());
    EXPECT_EQ(order().mid(0, 2),
        (QStringList { QStringLiteral("Horns"), QStringLiteral("Horns (conflicted copy 2026-12-11)") }));
}

// A folder of many plays, listed by a model that has only just been given it.
class LargeLibrary : public ::testing::Test {
protected:
    static constexpr int kPlays = 450;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        const play::Play one = taggedPlay({ QStringLiteral("Set") }, QStringLiteral("Screen away"));
        // Written plainly, without the checked write's flush to the disk of each file.
        const QByteArray bytes = play::toJson(one);
        for (int i = 0; i < kPlays; ++i) {
            QFile file(play::playPath(folder.path(), QStringLiteral("Play %1").arg(i)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
    }

    QTemporaryDir folder;
};

TEST_F(LargeLibrary, IsListedOffTheWindowsThreadAndComesInBatchesBetweenItsEvents)
{
    LibraryModel model;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy done(&model, &LibraryModel::listingDone);
    model.setFolder(folder.path());
    // Nothing was listed on this thread.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.listed());

    // An event posted as the first batch comes in is handled before the next batch.
    int rowsWhenHandled = -1;
    QObject receiver;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &receiver, [&] {
        if (inserted.size() == 1)
            QTimer::singleShot(0, &receiver, [&] { rowsWhenHandled = model.rowCount(); });
    });
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(model.rowCount(), kPlays);
    EXPECT_TRUE(model.listed());
    EXPECT_GT(inserted.size(), 1);
    EXPECT_GT(rowsWhenHandled, 0);
    EXPECT_LT(rowsWhenHandled, kPlays);
    // What the files say comes after, read on the pool.
    model.waitForIdle();
    EXPECT_EQ(
        model.index(kPlays - 1).data(LibraryModel::TagsRole).toStringList(), QStringList { QStringLiteral("Set") });
}

TEST_F(LargeLibrary, DrawsThumbnailsForTheRowsOnTheScreenAlone)
{
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir cache;
    LibraryModel model;
    model.setCacheFolder(cache.path());
    LibraryPane pane(model);
    pane.resize(320, 400);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    model.setFolder(folder.path());
    model.waitForIdle();
    pane.view()->doItemsLayout();
    pane.view()->viewport()->repaint();
    model.waitForIdle();
    const int drawn = int(QDir(cache.path()).entryList(QDir::Files).size());
    const int onScreen = pane.view()->viewport()->height() / pane.view()->sizeHintForRow(0) + 1;
    EXPECT_GT(drawn, 0);
    EXPECT_LE(drawn, onScreen);
}

TEST(LibraryRow, ASelectedRowIsHighlightedTextOnTheHighlight)
{
    // A style that paints its own pale selection, as Windows' does.
    class PaleSelection : public QProxyStyle {
    public:
        void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
            const QWidget *widget) const override
        {
            if (element == PE_PanelItemViewItem && (option->state & State_Selected)) {
                painter->fillRect(option->rect, QColor(0xcc, 0xe8, 0xff));
                return;
            }
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    };
    QTemporaryDir folder;
    ASSERT_EQ(
        play::writePlayFile(taggedPlay({}, {}), play::playPath(folder.path(), QStringLiteral("Horns"))), QString());
    LibraryModel model;
    model.setFolder(folder.path());
    model.waitForIdle();
    PaleSelection style;
    QListView view;
    view.setStyle(&style);
    view.setModel(&model);
    view.setItemDelegate(new LibraryDelegate(&view));
    view.resize(320, 200);
    view.show();
    view.setCurrentIndex(model.index(0));
    view.doItemsLayout();
    const QImage picture = view.viewport()->grab().toImage();
    const QRect row = view.visualRect(model.index(0));
    const QPalette::ColorGroup group = view.isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    EXPECT_EQ(picture.pixelColor(row.right() - 2, row.bottom() - 2), view.palette().color(group, QPalette::Highlight));
}

TEST(LibraryRow, ADateOfARightToLeftFormatReadsRightToLeftInALeftToRightWindow)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const QDateTime when(QDate(2026, 12, 11), QTime(22, 30));
    const QString date = QLocale().toString(when, QLocale::ShortFormat);
    const QString shown = LibraryDelegate::dateText(when);
    QLocale::setDefault(before);
    ASSERT_TRUE(shown.contains(date));
    // As a left-to-right window lays the line out: the date's first character (the day) is
    // the rightmost, its last (the time of day's word) the leftmost, as in an Arabic line.
    QTextLayout layout(shown);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const int first = int(shown.indexOf(date));
    const int last = first + int(date.size()) - 1;
    EXPECT_GT(line.cursorToX(first), line.cursorToX(last)) << shown.toStdString();
}

TEST(TagsDialog, KeepsEachLineAsTypedAndRefusesWhatAPlayCannotHold)
{
    // Commas and double spaces belong to a tag; a blank line is none.
    EXPECT_EQ(TagsDialog::parse(QStringLiteral("Zone, 2-3\n\n  \nLate  game")),
        (QStringList { QStringLiteral("Zone, 2-3"), QStringLiteral("Late  game") }));
    EXPECT_EQ(TagsDialog::check({ QStringLiteral("Inbounds") }), QString());
    QStringList many;
    for (int i = 0; i <= play::kMaxTags; ++i)
        many.append(QStringLiteral("Set %1").arg(i));
    EXPECT_FALSE(TagsDialog::check(many).isEmpty());
    EXPECT_FALSE(TagsDialog::check({ QString(play::kMaxTagLength + 1, QLatin1Char('x')) }).isEmpty());
    // A repeat is said, not dropped in silence.
    EXPECT_EQ(TagsDialog::check({ QStringLiteral("Inbounds"), QStringLiteral("Inbounds") }),
        QStringLiteral("Tag 2: \"Inbounds\" is there twice."));
}

} // namespace
