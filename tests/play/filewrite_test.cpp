// The one checked way files are written: whole or not at all, never over what is not an
// ordinary file, and a full disk told as such with the old file left whole.
#include "play/filewrite.h"
#include "play/library.h"
#include "play/systemfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FileWrite, WhatIsNotAnOrdinaryFileIsNeitherWaitedOnNorReplaced)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));

    EXPECT_EQ(play::writeFileWhole(pipe, QByteArray("x")),
        QStringLiteral("it is not an ordinary file (a device, a pipe or a socket)"));
    EXPECT_EQ(play::writeFileWhole(folder, QByteArray("x")), QStringLiteral("it is a folder"));
    EXPECT_EQ(play::writeFileWhole(QString(), QByteArray("x")), QStringLiteral("no file name was given"));
    struct stat seen = {};
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &seen), 0);
    EXPECT_TRUE(S_ISFIFO(seen.st_mode));
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // Read: refused at once, without a writer on the other end.
    QFile file;
    QString error;
    EXPECT_FALSE(play::openOrdinaryFile(file, pipe, error));
    EXPECT_EQ(error, QStringLiteral("it is not an ordinary file (a device, a pipe or a socket)"));
}

TEST(FileWrite, OneFileIsKnownByAnyOfItsNames)
{
    QTemporaryDir dir;
    const QString play = dir.filePath(QStringLiteral("Horns.hwplay"));
    QFile file(play);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir().mkdir(dir.filePath(QStringLiteral("sub"))));
    ASSERT_TRUE(QFile::link(play, dir.filePath(QStringLiteral("link"))));
    ASSERT_EQ(::link(QFile::encodeName(play).constData(),
                  QFile::encodeName(dir.filePath(QStringLiteral("hard"))).constData()),
        0);
    for (const char *other : { "sub/../Horns.hwplay", "link", "hard", "./Horns.hwplay" })
        EXPECT_TRUE(play::sameFile(play, dir.filePath(QLatin1String(other)))) << other;
    EXPECT_FALSE(play::sameFile(play, dir.filePath(QStringLiteral("sub"))));
    EXPECT_FALSE(play::sameFile(play, dir.filePath(QStringLiteral("absent.hwplay"))));
}

// A disk with a little room left, less than the write needs: the reason is the disk, the
// old file stays whole, nothing is left beside it, and a play taken back from the trash
// stays in the trash.
TEST(FileWrite, AFullDiskIsToldAndLeavesTheOldFileWhole)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a small tmpfs needs root";
    QTemporaryDir mountPoint;
    const QByteArray point = QFile::encodeName(mountPoint.path());
    ASSERT_EQ(::mount("tmpfs", point.constData(), "tmpfs", 0, "size=128k"), 0);
    const QString old = mountPoint.filePath(QStringLiteral("Horns.hwplay"));
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old play");
        QFile filler(mountPoint.filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(1024, 'x');
        while (filler.write(block) > 0) { }
        filler.resize(filler.size() - 20 * 1024);
    }
    const QByteArray large(200 * 1024, 'p');
    EXPECT_EQ(play::writeFileWhole(old, large), QStringLiteral("the disk is full"));
    EXPECT_EQ(contents(old), QByteArray("old play"));

    // The library's undo of a delete: from kept bytes, and from a trash on another disk.
    const QString restored = mountPoint.filePath(QStringLiteral("Flex.hwplay"));
    play::TrashedPlay kept;
    kept.bytes = large;
    EXPECT_EQ(play::restorePlayFile(kept, restored), QStringLiteral("the disk is full"));
    QTemporaryDir trash;
    play::TrashedPlay trashed;
    trashed.trashPath = trash.filePath(QStringLiteral("Flex.hwplay"));
    {
        QFile file(trashed.trashPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(large);
    }
    EXPECT_EQ(play::restorePlayFile(trashed, restored), QStringLiteral("the disk is full"));
    EXPECT_EQ(contents(trashed.trashPath), large) << "the trash lost the play";
    EXPECT_EQ(
        QDir(mountPoint.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name).join(QLatin1Char(' ')).toStdString(),
        "Horns.hwplay filler");
    ::umount2(point.constData(), MNT_DETACH);
}

} // namespace
