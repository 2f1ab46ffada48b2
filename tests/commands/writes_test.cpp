// What the command line writes, and what it refuses to: the real program, without a display.
// An export either writes its whole file or exits with a reason and leaves the old file; the
// files it is given, devices and folders are never replaced; options that cannot all be
// done are refused with the usage; --check gives one line for each bad file whatever its name.
#include "commands/commandrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

Finished playbook(const QStringList &arguments)
{
    return runWithoutDisplay(QStringLiteral(HOOPWRIGHT_PLAYBOOK_EXECUTABLE), arguments, Channels::Separate, 60000);
}

QString designerCase(const char *name)
{
    return QStringLiteral(HOOPWRIGHT_DESIGNER_CASES "/%1").arg(QLatin1String(name));
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CommandWrites : public ::testing::Test {
protected:
    void SetUp() override
    {
        good = dir.filePath(QStringLiteral("good.hwplay"));
        ASSERT_TRUE(QFile::copy(designerCase("good.hwplay"), good));
        original = contents(good);
    }

    QTemporaryDir dir;
    QString good;
    QByteArray original;
};

// The red team's files, checked as a user checks them.
struct CheckCase {
    const char *file;
    int code;
    const char *says; // in the one line of output, or nothing for a good file
};

TEST_F(CommandWrites, TheDesignerCasesCheckAsTheFormatSays)
{
    const CheckCase cases[] = {
        { "good.hwplay", 0, nullptr },
        // "$" once let a final line break through.
        { "colour_newline.hwplay", 1, "the colour is \"#ff0000\uFFFD\"; it must be written #rrggbb" },
        { "newer_autosave_copy.hwplay", 1, "it was written by a newer version of Hoopwright Playbook (format 6)" },
    };
    for (const CheckCase &c : cases) {
        const Finished result = playbook({ QStringLiteral("--check"), designerCase(c.file) });
        EXPECT_EQ(result.code, c.code) << c.file;
        if (!c.says) {
            EXPECT_EQ(result.out, QString()) << c.file;
            continue;
        }
        EXPECT_EQ(result.out.count(QLatin1Char('\n')), 1) << result.out.toStdString();
        EXPECT_TRUE(result.out.startsWith(designerCase(c.file) + QStringLiteral(": ")));
        EXPECT_TRUE(result.out.contains(QString::fromUtf8(c.says))) << result.out.toStdString();
    }
}

// An output the command line must not write: each is refused before anything is drawn,
// with its reason, and whatever is at its place stays as it was.
struct RefusedCase {
    const char *name;
    std::function<QStringList(const QString &good, const QString &dir)> arguments;
    int code;
    const char *says;
};

TEST_F(CommandWrites, OutputsThatAreNotFilesToWriteAreRefused)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(good, dir.filePath(QStringLiteral("link.png"))));
    const QString png = dir.filePath(QStringLiteral("x.png"));
    const QString pdf = dir.filePath(QStringLiteral("x.pdf"));
    const RefusedCase cases[] = {
        { "the play itself",
            [](const QString &g, const QString &) {
                return QStringList { QStringLiteral("--export-png"), g, g };
            },
            1, "is one of the play files given" },
        { "the play by another spelling",
            [](const QString &g, const QString &d) {
                return QStringList { QStringLiteral("--export-pdf"), d + QStringLiteral("/sub/../good.hwplay"), g };
            },
            1, "is one of the play files given" },
        { "the play through a link",
            [](const QString &g, const QString &d) {
                return QStringList { QStringLiteral("--export-png"), d + QStringLiteral("/link.png"), g };
            },
            1, "is one of the play files given" },
        { "a folder",
            [](const QString &g, const QString &d) {
                return QStringList { QStringLiteral("--export-gif"), d + QStringLiteral("/sub"), g };
            },
            1, "it is a folder" },
        { "a device",
            [](const QString &g, const QString &) {
                return QStringList { QStringLiteral("--export-png"), QStringLiteral("/dev/full"), g };
            },
            1, "it is not an ordinary file" },
        { "an empty name",
            [](const QString &g, const QString &) {
                return QStringList { QStringLiteral("--export-png"), QString(), g };
            },
            1, "--export-png needs the name of the file to write" },
        { "a check with an export",
            [&](const QString &g, const QString &) {
                return QStringList { QStringLiteral("--check"), QStringLiteral("--export-png"), png, g };
            },
            2, "--check, --export-png: one call does one of these" },
        { "two exports",
            [&](const QString &g, const QString &) {
                return QStringList { QStringLiteral("--export-png"), png, QStringLiteral("--export-pdf"), pdf, g };
            },
            2, "one call does one of these" },
        { "one export twice",
            [&](const QString &g, const QString &) {
                return QStringList { QStringLiteral("--export-png"), png, QStringLiteral("--export-png"), pdf, g };
            },
            2, "one call does one of these" },
        { "a video's captions on a picture",
            [&](const QString &g, const QString &) {
                return QStringList { QStringLiteral("--export-png"), png, g, QStringLiteral("--captions") };
            },
            2, "--captions goes with --export-mp4" },
        { "a QR code on a web page",
            [&](const QString &g, const QString &) {
                return QStringList { QStringLiteral("--export-html"), pdf, g, QStringLiteral("--qr-text"),
                    QStringLiteral("x") };
            },
            2, "--qr-text goes with --export-pdf" },
    };
    struct stat device = {};
    ASSERT_EQ(::stat("/dev/full", &device), 0);
    for (const RefusedCase &c : cases) {
        const Finished result = playbook(c.arguments(good, dir.path()));
        EXPECT_EQ(result.code, c.code) << c.name << ": " << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.says))) << c.name << ": " << result.err.toStdString();
        if (c.code == 2)
            EXPECT_TRUE(result.err.contains(QStringLiteral("Usage:"))) << c.name;
        EXPECT_EQ(contents(good), original) << c.name;
        EXPECT_FALSE(QFile::exists(png)) << c.name;
        EXPECT_FALSE(QFile::exists(pdf)) << c.name;
    }
    struct stat after = {};
    ASSERT_EQ(::stat("/dev/full", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, device.st_rdev);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("sub"))).isDir());
}

// A disk with a little room left, less than the export needs: the export fails with the
// reason, and the file it would have replaced stays whole.
TEST_F(CommandWrites, AnExportToAFullDiskFailsAndLeavesTheOldFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a small tmpfs needs root";
    QTemporaryDir mountPoint;
    const QByteArray point = QFile::encodeName(mountPoint.path());
    ASSERT_EQ(::mount("tmpfs", point.constData(), "tmpfs", 0, "size=256k"), 0);
    const QByteArray old(20 * 1024, 'o');
    for (const char *name : { "old.png", "old.pdf", "old.gif" }) {
        QFile file(mountPoint.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    {
        // Filled to all but 24 KiB: more than the writes need to begin, less than any export here.
        QFile filler(mountPoint.filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(1024, 'x');
        while (filler.write(block) > 0) { }
        filler.resize(filler.size() - 24 * 1024);
    }
    const struct {
        const char *option;
        const char *file;
        QStringList extra;
    } exports[] = {
        { "--export-png", "old.png", { QStringLiteral("--width"), QStringLiteral("4000") } },
        // A playbook of the play six times over, some 40 KiB.
        { "--export-pdf", "old.pdf", QStringList(5, good) },
        { "--export-gif", "old.gif", { QStringLiteral("--width"), QStringLiteral("3840") } },
    };
    for (const auto &e : exports) {
        const QString out = mountPoint.filePath(QLatin1String(e.file));
        const Finished result = playbook(QStringList { QLatin1String(e.option), out, good } + e.extra);
        EXPECT_EQ(result.code, 1) << e.option << ": " << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("the disk is full")))
            << e.option << ": " << result.err.toStdString();
        EXPECT_FALSE(result.err.contains(QStringLiteral(".."))) << result.err.toStdString();
        EXPECT_EQ(contents(out), old) << e.option;
    }
    EXPECT_EQ(QDir(mountPoint.path()).entryList(QDir::Files | QDir::Hidden).size(), 4) << "a temporary file left";
    ::umount2(point.constData(), MNT_DETACH);
}

// Names the check must not garble: one that is not UTF-8 is named for what it is, one with a
// line break stays on one line, quoted; a pipe is refused at once, never waited on.
TEST_F(CommandWrites, CheckNamesEveryFileOnOneLineAndNeverWaitsOnAPipe)
{
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray latin1 = folder + "/caf\xe9.hwplay";
    const QByteArray twoLines = folder + "/two\nlines.hwplay";
    const QByteArray pipe = folder + "/pipe.hwplay";
    for (const QByteArray &name : { latin1, twoLines }) {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "{}", 2), 2);
        ::close(fd);
    }
    ASSERT_EQ(::mkfifo(pipe.constData(), 0644), 0);

    // The names go to the program as bytes: QProcess passes arguments as the locale's bytes.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), QStringLiteral("exec \"$0\" --check \"$1\"* \"$2\" \"$3\""),
            QStringLiteral(HOOPWRIGHT_PLAYBOOK_EXECUTABLE), dir.filePath(QStringLiteral("caf")),
            QFile::decodeName(twoLines), QFile::decodeName(pipe) });
    ASSERT_TRUE(process.waitForFinished(20000)) << "the check waited";
    EXPECT_EQ(process.exitCode(), 1);
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString(); // and the last line's end
    EXPECT_EQ(lines[0],
        QStringLiteral("\"%1/caf\\xe9.hwplay\": its name is not valid UTF-8").arg(dir.path())
            + QStringLiteral(", and this program opens only names that are; rename the file"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"%1/two\\nlines.hwplay\": ").arg(dir.path())))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2],
        QFile::decodeName(pipe) + QStringLiteral(": it is not an ordinary file (a device, a pipe or a socket)"));
}

} // namespace
