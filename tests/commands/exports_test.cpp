// The exports of the command line, run as a user runs them: the real program, without a
// display, its files read back with poppler's tools and Qt's image reader.
#include "commands/commandrun.h"
#include "e2e/shapes.h"
#include "play/playexport.h"
#include "play/playfile.h"
#include "play/playpainter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <functional>

namespace {

// Both channels are merged so that a message the program writes to either stream shows up in
// output. A run still going after 60 s is killed and comes back with code -1 and empty text.
Finished run(const QString &program, const QStringList &arguments)
{
    return runWithoutDisplay(program, arguments, Channels::Merged, 60000);
}

Finished playbook(const QStringList &arguments)
{
    // The program under test, at the path the build gives as HOOPWRIGHT_PLAYBOOK_EXECUTABLE.
    return run(QStringLiteral(HOOPWRIGHT_PLAYBOOK_EXECUTABLE), arguments);
}

// Where ally 1 stands in each step on FIBA's half court, in centimetres: alone near the
// baseline where no other piece stands, on the right as the court is shown, then on the left.
constexpr QPointF kAllyOneAt[] = { { -1200, -600 }, { -1200, 600 } };

// Where a point of FIBA's half court falls on a picture of it, given where its lines are
// drawn (the outer edges of its sidelines, 15.10 m apart, and of its end line at the top).
QPoint onLines(QRect lines, QPointF at)
{
    const double scale = lines.width() / 1510.0;
    // toPoint rounds each coordinate to the nearest pixel.
    return lines.topLeft() + QPointF((755 - at.y()) * scale, (at.x() + 1405) * scale).toPoint();
}

play::Play markedPlay(const QString &note, const QStringList &tags)
{
    // The play starts as newPlay's half court. Its first step serves only as a template for the
    // steps built below.
    play::Play play = play::newPlay(play::Court::Half);
    play.tags = tags;
    play::Step &first = play.steps.front();
    // No one holds the ball. It lies loose at (-700, 0), 500 cm or more from either spot ally 1
    // takes.
    first.ballHolder = play::kNoHolder;
    first.positions[play::kBall] = QPointF(-700, 0);
    for (const QPointF &at : kAllyOneAt) {
        // Each new step is a copy of the template, so every piece but ally 1 stands in the same
        // place in both steps.
        play::Step step = first;
        step.positions[0] = at;
        // The step number is the count of steps before this append. It matches each step's place
        // once the template is removed, provided newPlay starts with a single step, which the PDF
        // test's expected notes ("step 1.", "step 2.") rely on. The line break inside the note is
        // checked later in the PDF's text.
        step.note = QStringLiteral("%1, step %2.\nThen reset.").arg(note).arg(play.steps.size());
        play.steps.append(step);
    }
    // This drops the template, leaving exactly the two marked steps.
    play.steps.removeFirst();
    return play;
}

bool allyRed(QRgb c)
{
    // A pixel counts as ally red when it is strongly red with little green or blue. Anything dark
    // on all three channels counts as a court line instead.
    return qRed(c) > 170 && qGreen(c) < 100 && qBlue(c) < 100;
}

bool courtLine(QRgb c)
{
    return qRed(c) < 60 && qGreen(c) < 60 && qBlue(c) < 60;
}

// Whether an ally's jersey lies within a few pixels of a point.
bool allyNear(const QImage &image, QPoint at, int reach)
{
    // Only blobs inside the square of side 2 × reach + 1 around the point are looked at. A blob
    // counts only if its centre is within reach in Manhattan distance: with reach 8, a centre 5 px
    // right and 3 px down counts, but 5 and 4 does not.
    for (const QRect &blob : shapes::blobs(image, QRect(at, at).adjusted(-reach, -reach, reach, reach), allyRed, 4)) {
        if ((blob.center() - at).manhattanLength() <= reach)
            return true;
    }
    return false;
}

// Each test gets a fresh temporary folder for its plays and outputs, removed when the fixture is
// destroyed.
class ExportCommands : public ::testing::Test {
protected:
    QString writePlay(const QString &name, const play::Play &play)
    {
        const QString path = dir.filePath(name + QStringLiteral(".hwplay"));
        // An empty string means the write succeeded. EXPECT rather than ASSERT lets the test go on
        // and report the later failures too.
        EXPECT_EQ(play::writePlayFile(play, path), QString());
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(ExportCommands, APdfPlaybookHoldsTheNamesTagsAndNotesAndEachPieceWhereItStands)
{
    // Two plays, the second with no tags, so the PDF should have one page per play.
    const QString horns = writePlay(QStringLiteral("Horns Flare"),
        markedPlay(QStringLiteral("Four feeds the post"), { QStringLiteral("Half court"), QStringLiteral("Horns") }));
    const QString press = writePlay(QStringLiteral("Press Break"), markedPlay(QStringLiteral("Inbound fast"), {}));
    const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
    // The output path comes first, then the play files in the order they should appear.
    const Finished exported = playbook({ QStringLiteral("--export-pdf"), pdf, horns, press });
    ASSERT_EQ(exported.code, 0) << exported.output.toStdString();

    // "-" sends pdftotext's text to standard output, which run captures.
    const Finished text = run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    ASSERT_EQ(text.code, 0);
    // NFKC folds compatibility characters, and simplified collapses the layout's spacing and line
    // breaks into single spaces. This is why "step 1." followed by "Then reset." can be matched,
    // and why ".Then" would mean the note's line break was dropped.
    const QString words = text.output.normalized(QString::NormalizationForm_KC).simplified();
    // The two tags are expected joined by a middle dot in their given order.
    for (const char *expected : { "Horns Flare", "Half court · Horns", "Four feeds the post, step 1.", "Then reset.",
             "Four feeds the post, step 2.", "Press Break", "Inbound fast, step 2.", "Step 1", "Step 2" })
        EXPECT_TRUE(words.contains(QString::fromUtf8(expected))) << expected << "\n" << words.toStdString();
    EXPECT_FALSE(words.contains(QStringLiteral(".Then"))) << "a note's line break lost";
    const Finished info = run(QStringLiteral("pdfinfo"), { pdf });
    // The spacing matches how pdfinfo pads its "Pages:" field. Two pages means one per play.
    EXPECT_TRUE(info.output.contains(QStringLiteral("Pages:           2"))) << info.output.toStdString();

    // The first page's two courts, side by side: ally 1 where each step puts it.
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // Only page 1 is rendered, at 100 dpi. pdftoppm names its file after the prefix and the page
    // number.
    ASSERT_EQ(run(QStringLiteral("pdftoppm"),
                  { QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"), QStringLiteral("-f"),
                      QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, prefix })
                  .code,
        0);
    const QImage page(prefix + QStringLiteral("-1.png"));
    ASSERT_FALSE(page.isNull());
    // Every dark blob large enough to be a court outline is collected across the whole page.
    const std::vector<QRect> courts = shapes::blobs(page, page.rect(), courtLine, 2000);
    ASSERT_GE(courts.size(), 2u);
    // The first two blobs found are sorted by their left edge, so index 0 is step 1's court and
    // index 1 is step 2's.
    std::vector<QRect> sideBySide { courts[0], courts[1] };
    std::sort(sideBySide.begin(), sideBySide.end(), [](QRect a, QRect b) { return a.left() < b.left(); });
    for (int step = 0; step < 2; ++step) {
        // The court's lines, in a column of the page with the room out of bounds round them.
        const QRect lines = sideBySide[size_t(step)];
        // Each court's lines should span about a third of the page width, within ±4% of it.
        EXPECT_NEAR(lines.width(), page.width() * 0.33, page.width() * 0.04) << "not a court: step " << step + 1;
        const QPoint at = onLines(lines, kAllyOneAt[step]);
        // Ally 1 must appear within 8 px of where onLines puts that step's spot.
        EXPECT_TRUE(allyNear(page, at, 8)) << "no ally 1 at " << at.x() << "," << at.y() << " in step " << step + 1;
    }

    // The court and the jerseys are vectors: the document holds no picture at all.
    const Finished images = run(QStringLiteral("pdfimages"), { QStringLiteral("-list"), pdf });
    // pdfimages -list always prints a header line and a dashed rule. Exactly two lines therefore
    // means no embedded image at all.
    EXPECT_EQ(images.output.trimmed().split(QLatin1Char('\n')).size(), 2) << images.output.toStdString();
}

TEST_F(ExportCommands, APngIsAsWideAsAskedWithThePieceWhereItStands)
{
    const QString file = writePlay(QStringLiteral("Marked"), markedPlay(QStringLiteral("Note"), {}));
    const QString png = dir.filePath(QStringLiteral("step.png"));
    // The export asks for the second step only, at 900 px wide.
    const Finished exported = playbook({ QStringLiteral("--export-png"), png, file, QStringLiteral("--step"),
        QStringLiteral("2"), QStringLiteral("--width"), QStringLiteral("900") });
    ASSERT_EQ(exported.code, 0) << exported.output.toStdString();
    const QImage image(png);
    ASSERT_EQ(image.width(), 900);
    // FIBA's half court with its room out of bounds, 19 m across and 18 m deep as it is shown.
    EXPECT_EQ(image.height(), qRound(900 * 1800.0 / 1900));
    const play::Play shown = play::newPlay(play::Court::Half);
    // fitCourt maps court centimetres to the image's pixels. A fresh half-court play gives the
    // same mapping the export uses for the marked play.
    const QTransform fit = play::fitCourt(shown, QRectF(image.rect()));
    EXPECT_TRUE(allyNear(image, fit.map(kAllyOneAt[1]).toPoint(), 6));
    // Step 2 puts ally 1 at kAllyOneAt[1]. A jersey still at kAllyOneAt[0] would mean step 1 was
    // drawn instead of, or as well as, step 2.
    EXPECT_FALSE(allyNear(image, fit.map(kAllyOneAt[0]).toPoint(), 6)) << "step 1 shown";
}

// The coach's text as a QR code beside each play, read back from the printed page by a phone's
// reader (zbarimg, from zbar-tools); without a text, no code.
TEST_F(ExportCommands, APdfPlaybookCarriesTheCoachsQrCodeBesideEachPlay)
{
    const QString horns = writePlay(QStringLiteral("Horns"), markedPlay(QStringLiteral("Four"), {}));
    const QString press = writePlay(QStringLiteral("Press"), markedPlay(QStringLiteral("Inbound"), {}));
    // The text mixes a non-ASCII letter and a space, so it round-trips through UTF-8 encoding and
    // the reader's decoding.
    const QString text = QString::fromUtf8("https://team.example/plays?f=Übung 2");
    // The same two plays are exported twice, once with the text and once without, each to its own
    // PDF and page images.
    for (const bool withCode : { true, false }) {
        const QString pdf = dir.filePath(withCode ? QStringLiteral("qr.pdf") : QStringLiteral("plain.pdf"));
        QStringList arguments { QStringLiteral("--export-pdf"), pdf, horns, press };
        if (withCode)
            arguments << QStringLiteral("--qr-text") << text;
        const Finished exported = playbook(arguments);
        ASSERT_EQ(exported.code, 0) << exported.output.toStdString();
        const QString prefix = dir.filePath(withCode ? QStringLiteral("qr") : QStringLiteral("plain"));
        // All pages are rendered in grey at 150 dpi, named prefix-1.png and prefix-2.png.
        ASSERT_EQ(run(QStringLiteral("pdftoppm"),
                      { QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), QStringLiteral("-gray"),
                          pdf, prefix })
                      .code,
            0);
        // Each page holds one play, so each page must carry its own code.
        for (int page = 1; page <= 2; ++page) {
            // --raw prints only the decoded text, and -q drops the scan summary.
            const Finished read = run(QStringLiteral("zbarimg"),
                { QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("%1-%2.png").arg(prefix).arg(page) });
            // zbarimg says on the standard error that it has no D-Bus here: the text is a line.
            if (withCode)
                EXPECT_TRUE(read.output.split(QLatin1Char('\n')).contains(text))
                    << "page " << page << ": " << read.output.toStdString();
            else
                EXPECT_EQ(read.code, 4) << "a code without a text, page " << page; // no code found
        }
    }
}

// Every rule set's half and whole court (FIBA 3x3's half alone), with an inbounder behind the
// end line: --check finds nothing wrong, and each export is written at the court's own
// proportions.
TEST_F(ExportCommands, EveryCourtChecksAndExports)
{
    QStringList files;
    QList<play::Play> plays;
    // Every rule set is tried with both court kinds, skipping the ones a rule set does not offer.
    for (const play::CourtRules &rules : play::allCourtRules()) {
        for (const play::Court court : { play::Court::Half, play::Court::Whole }) {
            if (!play::offersCourt(rules.ruleSet, court))
                continue;
            play::Play play = play::newPlay(court, rules.ruleSet);
            play::Step &step = play.steps.front();
            // Clamping a point 10^9 cm out along -x brings ally 1 to the farthest place the court
            // allows in that direction.
            step.positions[0] = play::clampToCourt(play, QPointF(-1e9, 0));
            // The ball is put where ally 1 holds it, so the step starts with a pass from a held
            // ball.
            step.positions[play::kBall] = play::heldBallPosition(play, step.positions[0]);
            step.actions = { play::Action { play::ActionKind::Pass, 0, 1 } };
            plays.append(play);
            // Files are named by the rule set's key and the court's number, so no two plays share
            // a file.
            files.append(writePlay(QStringLiteral("%1-%2").arg(QLatin1StringView(rules.key)).arg(int(court)), play));
        }
    }
    // Thirteen courts in all. A rule set or court kind going missing fails here, before any export
    // runs.
    ASSERT_EQ(plays.size(), 13);
    // --check takes every file at once and must exit 0.
    const Finished checked = playbook(QStringList { QStringLiteral("--check") } + files);
    EXPECT_EQ(checked.code, 0) << checked.output.toStdString();

    const QString pdf = dir.filePath(QStringLiteral("courts.pdf"));
    const Finished book = playbook(QStringList { QStringLiteral("--export-pdf"), pdf } + files);
    ASSERT_EQ(book.code, 0) << book.output.toStdString();
    // One page per play.
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), { pdf }).output.contains(QStringLiteral("Pages:           13")));
    const Finished page = playbook(
        QStringList { QStringLiteral("--export-html"), dir.filePath(QStringLiteral("courts.html")) } + files);
    EXPECT_EQ(page.code, 0) << page.output.toStdString();

    for (int i = 0; i < files.size(); ++i) {
        const QString png = dir.filePath(QStringLiteral("court%1.png").arg(i));
        const Finished picture = playbook(
            { QStringLiteral("--export-png"), png, files[i], QStringLiteral("--width"), QStringLiteral("300") });
        ASSERT_EQ(picture.code, 0) << files[i].toStdString() << ": " << picture.output.toStdString();
        // Each PNG at width 300 must have exactly the size pictureSize computes for that play's
        // court.
        EXPECT_EQ(QImage(png).size(), play::pictureSize(plays[i], 300)) << files[i].toStdString();
    }
    // The tall court and the wide one as an animation and a video.
    for (const QString &file : { files.first(), files.last() }) {
        EXPECT_EQ(playbook({ QStringLiteral("--export-gif"), file + QStringLiteral(".gif"), file,
                               QStringLiteral("--width"), QStringLiteral("200") })
                      .code,
            0);
        EXPECT_EQ(playbook({ QStringLiteral("--export-mp4"), file + QStringLiteral(".mp4"), file,
                               QStringLiteral("--width"), QStringLiteral("320") })
                      .code,
            0);
    }
}

// A bad invocation: a name for failure messages, its arguments built from a good play's path and
// the output path, and the text expected somewhere in the output.
struct Failure {
    const char *name;
    std::function<QStringList(const QString &play, const QString &out)> arguments;
    const char *message;
};

TEST_F(ExportCommands, BadInputsAreNamedAndWriteNothing)
{
    const QString good = writePlay(QStringLiteral("Good"), markedPlay(QStringLiteral("Note"), {}));
    // The bad file is valid JSON, but its "format" is not a play file's.
    const QString bad = dir.filePath(QStringLiteral("bad.hwplay"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"format\": \"something-else\"}");
    file.close();
    const Failure failures[] = {
        { "an unreadable play",
            [&](const QString &, const QString &out) {
                // The good play comes first, so nothing may be written even though one input is
                // fine.
                return QStringList { QStringLiteral("--export-pdf"), out, good, bad };
            },
            "bad.hwplay: " },
        { "a step the play lacks",
            [&](const QString &play, const QString &out) {
                // The marked play has two steps, so step 3 is one past the end.
                return QStringList { QStringLiteral("--export-png"), out, play, QStringLiteral("--step"),
                    QStringLiteral("3") };
            },
            "the play's steps are 1 to 2; there is no step 3" },
        { "a width out of range",
            [&](const QString &play, const QString &out) {
                // Only the start of the width message is matched here. The video case below checks
                // the full wording with its range.
                return QStringList { QStringLiteral("--export-png"), out, play, QStringLiteral("--width"),
                    QStringLiteral("9") };
            },
            "--width takes a whole number" },
        { "no play",
            [&](const QString &, const QString &out) {
                return QStringList { QStringLiteral("--export-pdf"), out };
            },
            "--export-pdf needs at least one play file" },
        { "a video of two plays",
            [&](const QString &play, const QString &out) {
                return QStringList { QStringLiteral("--export-mp4"), out, play, play };
            },
            "--export-mp4 needs one play file" },
        { "a video wider than phones play",
            [&](const QString &play, const QString &out) {
                return QStringList { QStringLiteral("--export-mp4"), out, play, QStringLiteral("--width"),
                    QStringLiteral("2560") };
            },
            "--width takes a whole number of pixels from 160 to 1920 here, not 2560" },
        { "a web page of no play",
            [&](const QString &, const QString &out) {
                return QStringList { QStringLiteral("--export-html"), out };
            },
            "--export-html needs at least one play file" },
        { "a QR code's text too long to scan",
            [&](const QString &play, const QString &out) {
                return QStringList { QStringLiteral("--export-pdf"), out, play, QStringLiteral("--qr-text"),
                    QString(201, QLatin1Char('x')) };
            },
            "--qr-text takes at most 200 characters, not 201" },
        { "a page size of no paper",
            [&](const QString &play, const QString &out) {
                return QStringList { QStringLiteral("--export-pdf"), out, play, QStringLiteral("--page-size"),
                    QStringLiteral("A9") };
            },
            "--page-size is A4 or Letter" },
    };
    // Every case reuses the same output path. Since each must leave nothing there, a file from an
    // earlier case would make every later case fail too.
    for (const Failure &failure : failures) {
        const QString out = dir.filePath(QStringLiteral("out.file"));
        const Finished result = playbook(failure.arguments(good, out));
        // Code 1 is required, distinct from -1 for a killed or timed-out run.
        EXPECT_EQ(result.code, 1) << failure.name;
        EXPECT_TRUE(result.output.contains(QString::fromUtf8(failure.message)))
            << failure.name << ": " << result.output.toStdString();
        EXPECT_FALSE(QFile::exists(out)) << failure.name;
    }
}

// A folder no one may write into, root included: a read-only mount where the tests run as
// root, a folder without write permission otherwise. A full disk: a small tmpfs, filled.
TEST_F(ExportCommands, AReadOnlyFolderOrAFullDiskFailsWithTheReasonAndLeavesNoFile)
{
    const QString play = writePlay(QStringLiteral("Marked"), markedPlay(QStringLiteral("Note"), {}));
    for (const bool full : { false, true }) {
        QTemporaryDir folder;
        const QByteArray mountPoint = QFile::encodeName(folder.path());
        bool mounted = false;
        // As root, a 16 KiB tmpfs is mounted over the temporary folder: read-only for the first
        // pass, writable but small for the second.
        if (geteuid() == 0) {
            mounted = ::mount("tmpfs", mountPoint.constData(), "tmpfs", full ? 0 : MS_RDONLY, "size=16k") == 0;
            ASSERT_TRUE(mounted);
        } else if (full) {
            // Without root there is no small filesystem to fill, so the full-disk pass is skipped.
            continue; // a small tmpfs needs root
        } else {
            // Only read and search stay for the owner, so a non-root program cannot create files
            // in the folder.
            ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        if (full) {
            QFile filler(folder.filePath(QStringLiteral("filler")));
            // Unbuffered writes report failure as soon as the disk is full, rather than holding
            // data in a buffer.
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(1024, 'x');
            // First whole 1 KiB blocks until one fails, then single bytes until not even one fits.
            while (filler.write(block) > 0) { }
            while (filler.write("x", 1) > 0) { }
        }
        // This snapshot includes the filler. Any new file, hidden ones included, shows up as a
        // difference.
        const QStringList before = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString &option : { QStringLiteral("--export-pdf"), QStringLiteral("--export-png"),
                 QStringLiteral("--export-mp4"), QStringLiteral("--export-html") }) {
            // mid(9) drops "--export-", giving out.pdf, out.png, out.mp4 and out.html.
            const QString out = folder.filePath(QStringLiteral("out.") + option.mid(9));
            const Finished result = playbook({ option, out, play });
            EXPECT_EQ(result.code, 1) << option.toStdString() << (full ? " on a full disk" : " in a read-only folder");
            // The error must name the output path followed by a colon and the reason.
            EXPECT_TRUE(result.output.contains(out + QStringLiteral(": "))) << result.output.toStdString();
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), before) << "a partial file left";
        }
        // The mount is detached, or write permission restored, so QTemporaryDir can remove the
        // folder when it goes out of scope.
        if (mounted)
            ::umount2(mountPoint.constData(), MNT_DETACH);
        else
            QFile::setPermissions(
                folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

} // namespace
