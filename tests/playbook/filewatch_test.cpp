// What other programs do to an open play's file, as the window learns it: every change,
// however it is made, is told once; the window's own saves are not.
#include "playbook/filewatch.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

struct OutsideCase {
    const char *name;
    std::function<void(const QString &path)> act;
    int changed;
    int removed;
};

TEST(FileWatch, TellsEachOutsideChangeOnceAndNotTheWindowsOwn)
{
    const OutsideCase cases[] = {
        { "written in place", [](const QString &path) { writeFile(path, "{\"other\": 1}"); }, 1, 0 },
        { "replaced whole",
            [](const QString &path) {
                writeFile(path + QStringLiteral(".new"), "{\"other\": 2}");
                QFile::remove(path);
                QFile::rename(path + QStringLiteral(".new"), path);
            },
            1, 0 },
        { "deleted", [](const QString &path) { QFile::remove(path); }, 0, 1 },
        { "renamed away", [](const QString &path) { QFile::rename(path, path + QStringLiteral(".moved")); }, 0, 1 },
        { "touched, the same bytes", [](const QString &path) { writeFile(path, "{\"mine\": 1}"); }, 0, 0 },
    };
    for (const OutsideCase &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Horns.hwplay"));
        ASSERT_TRUE(writeFile(path, "{\"mine\": 1}"));
        FileWatch watch;
        watch.setFile(path);
        QSignalSpy changed(&watch, &FileWatch::changed);
        QSignalSpy removed(&watch, &FileWatch::removed);
        c.act(path);
        watch.check();
        watch.check();
        EXPECT_EQ(changed.size(), c.changed) << c.name;
        EXPECT_EQ(removed.size(), c.removed) << c.name;
        EXPECT_EQ(watch.changedOutside(), c.changed + c.removed > 0) << c.name;

        // Kept as the window has it (or saved again): nothing to ask before the next save.
        watch.acknowledge();
        EXPECT_FALSE(watch.changedOutside()) << c.name;
    }
}

TEST(FileWatch, AFileRenamedHereIsFollowedAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Horns.hwplay"));
    ASSERT_TRUE(writeFile(path, "{\"mine\": 1}"));
    FileWatch watch;
    watch.setFile(path);
    const QString renamed = dir.filePath(QStringLiteral("Horns Flare.hwplay"));
    ASSERT_TRUE(QFile::rename(path, renamed));
    watch.follow(renamed);
    EXPECT_FALSE(watch.changedOutside());
    ASSERT_TRUE(writeFile(renamed, "{\"other\": 1}"));
    EXPECT_TRUE(watch.changedOutside());
}

} // namespace
