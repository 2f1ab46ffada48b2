// The copies of unsaved plays kept against a crash: a restored play is kept again at once,
// the copy it came from only goes once the new one is on disk, a copy this program cannot
// read is kept and named, and a copy that cannot be written is told once.
#include "play/filewrite.h"
#include "play/playfile.h"
#include "playbook/autosave.h"
#include "playbook/commands.h"
#include "playbook/playdocument.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

play::Play notedPlay(const QString &note)
{
    play::Play play = play::newPlay(play::Court::Half);
    play.steps.front().note = note;
    return play;
}

class AutosaveCopies : public ::testing::Test {
protected:
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        QDir(Autosave::folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Autosave::folder()));
    }
    void TearDown() override
    {
        play::setWriteFaultForTests({});
        QDir(Autosave::folder()).removeRecursively();
    }

    static QString inFolder(const QString &name) { return QDir(Autosave::folder()).filePath(name); }

    // A copy left by a window that crashed, with the bytes of its play file and of its lock
    // (none: the lock went with the crash).
    static QString leaveCopy(const QByteArray &play, const QString &filePath, const QByteArray &lock = {})
    {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const auto write = [](const QString &path, const QByteArray &bytes) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        EXPECT_TRUE(write(inFolder(id + QStringLiteral(".hwplay")), play));
        EXPECT_TRUE(write(inFolder(id + QStringLiteral(".path")), filePath.toUtf8()));
        if (!lock.isEmpty())
            EXPECT_TRUE(write(inFolder(id + QStringLiteral(".lock")), lock));
        return id;
    }

    static QStringList copies()
    {
        return QDir(Autosave::folder()).entryList({ QStringLiteral("*.hwplay") }, QDir::Files);
    }

    // Every write into the copies' folder fails, as on a full disk.
    static void failCopies()
    {
        play::setWriteFaultForTests([](const QString &path) {
            return path.startsWith(Autosave::folder()) ? QStringLiteral("the disk is full") : QString();
        });
    }
};

TEST_F(AutosaveCopies, ARestoredPlayIsKeptAgainAtOnceAndItsOldCopyGoesOnlyOnceTheNewOneIsOnDisk)
{
    const QString old
        = leaveCopy(play::toJson(notedPlay(QStringLiteral("Horns"))), QStringLiteral("/plays/horns.hwplay"));
    const Autosave::LeftOver found = Autosave::takeOrphans();
    ASSERT_EQ(found.orphans.size(), 1);
    EXPECT_EQ(found.orphans.front().filePath, QStringLiteral("/plays/horns.hwplay"));
    EXPECT_EQ(found.orphans.front().play.steps.front().note, QStringLiteral("Horns"));

    PlayDocument document(found.orphans.front().play);
    document.setFilePath(found.orphans.front().filePath);
    document.undoStack()->resetClean();
    Autosave autosave(document);
    // The new copy cannot be written: the old one stays, for the next start after a crash.
    failCopies();
    autosave.adoptOrphan(old);
    EXPECT_EQ(copies(), QStringList { old + QStringLiteral(".hwplay") });

    play::setWriteFaultForTests({});
    ASSERT_TRUE(autosave.saveNow());
    const QStringList now = copies();
    ASSERT_EQ(now.size(), 1);
    EXPECT_NE(now.front(), old + QStringLiteral(".hwplay")) << "the old copy outlived the new one";
    EXPECT_EQ(play::readPlayFile(inFolder(now.front())).play.steps.front().note, QStringLiteral("Horns"));
}

TEST_F(AutosaveCopies, ACopyThisVersionCannotReadIsKeptAsideAndNamedOnce)
{
    QFile newer(QStringLiteral(HOOPWRIGHT_DESIGNER_CASES "/newer_autosave_copy.hwplay"));
    ASSERT_TRUE(newer.open(QIODevice::ReadOnly));
    const QByteArray bytes = newer.readAll();
    const QString id = leaveCopy(bytes, QString());

    const Autosave::LeftOver found = Autosave::takeOrphans();
    EXPECT_TRUE(found.orphans.isEmpty());
    ASSERT_EQ(found.unreadable.size(), 1);
    EXPECT_TRUE(found.unreadable.front().error.contains(QStringLiteral("newer version")))
        << found.unreadable.front().error.toStdString();
    QFile kept(found.unreadable.front().path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "deleted";
    EXPECT_EQ(kept.readAll(), bytes);
    EXPECT_TRUE(
        found.unreadable.front().path.endsWith(QStringLiteral("/unreadable/") + id + QStringLiteral(".hwplay")));

    const Autosave::LeftOver again = Autosave::takeOrphans();
    EXPECT_TRUE(again.unreadable.isEmpty()) << "named at every start";
    EXPECT_TRUE(QFile::exists(found.unreadable.front().path));
}

TEST_F(AutosaveCopies, ACopyThatCannotBeWrittenIsToldOnceAndAgainWhenItCanBe)
{
    PlayDocument document(notedPlay(QString()));
    Autosave autosave(document);
    QSignalSpy failed(&autosave, &Autosave::failed);
    QSignalSpy recovered(&autosave, &Autosave::recovered);
    document.undoStack()->push(new EditNote(document, 0, QStringLiteral("Pick")));

    failCopies();
    EXPECT_FALSE(autosave.saveNow());
    EXPECT_FALSE(autosave.saveNow());
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.front().front().toString(), QStringLiteral("the disk is full"));
    EXPECT_EQ(recovered.size(), 0);

    play::setWriteFaultForTests({});
    EXPECT_TRUE(autosave.saveNow());
    EXPECT_TRUE(autosave.saveNow());
    EXPECT_EQ(recovered.size(), 1);
    EXPECT_EQ(failed.size(), 1);
    EXPECT_EQ(autosave.failure(), QString());
    EXPECT_EQ(copies().size(), 1);
}

// Windows soon gives a new process the id of one that is gone: a lock naming this very
// process, of this very program, was left by the one before.
TEST_F(AutosaveCopies, ALockNamingThisProcessIsLeftOver)
{
    QTemporaryDir elsewhere;
    QByteArray lockText;
    {
        QLockFile ours(elsewhere.filePath(QStringLiteral("ours.lock")));
        ASSERT_TRUE(ours.tryLock(0));
        QFile text(elsewhere.filePath(QStringLiteral("ours.lock")));
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        lockText = text.readAll();
    }
    ASSERT_TRUE(lockText.startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
    leaveCopy(play::toJson(notedPlay(QStringLiteral("Flex"))), QString(), lockText);

    const Autosave::LeftOver found = Autosave::takeOrphans();
    ASSERT_EQ(found.orphans.size(), 1);
    EXPECT_EQ(found.orphans.front().play.steps.front().note, QStringLiteral("Flex"));
    Autosave::discardOrphan(found.orphans.front().id);
    EXPECT_TRUE(QDir(Autosave::folder()).entryList(QDir::Files).isEmpty());
}

} // namespace
