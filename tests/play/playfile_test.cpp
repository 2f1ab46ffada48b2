/*
 * Tests the play file format from end to end: saving and reading back whole plays, reading the
 * kept files of every earlier format version, and refusing bad files with exact, readable
 * messages. Helper functions build sample plays and valid JSON with one value swapped out, and
 * parameterised suites feed these through writePlayFile, readPlayFile, toJson and fromJson.
 * Further tests cover the team roster file, files on disk that are not ordinary text (pipes,
 * folders, oversized or absent files), and the checkPlayFiles report. Save failures on a vanished,
 * read-only or full folder must leave the folder exactly as it was. Each disk test runs in its own
 * fresh QTemporaryDir, so no test sees another's files.
 */
#include "play/motion.h"
#include "play/oldcourts.h"
#include "play/playcheck.h"
#include "play/playfile.h"
#include "support/systemfixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sys/mount.h>
#include <sys/stat.h>

using namespace play;

namespace {

// Builds a whole-court play of three steps whose text and coordinates test the edges of the
// format: non-ASCII names, names, tags and notes at their longest, characters that JSON must
// escape, a ball no one holds, and pieces in opposite corners.
Play namedPlay()
{
    // The first step of the new play is copied as the base for the two steps added below.
    Play play = newPlay(Court::Whole);
    // Jersey numbers 0 and 99 are the two ends of the range the reader accepts; NumberNegative and
    // NumberTooHigh further down show the values just outside them being refused.
    play.roster[0] = { 0, QStringLiteral("Ünal") };
    play.roster[4] = { 99, QStringLiteral("李小龙") };
    // A name and a note at their longest, of characters that are two UTF-16 units each.
    play.roster[9] = { 23, QStringLiteral("🏀").repeated(kMaxNameLength) };
    // The tag list mixes plain text, an em dash and a tag at the maximum length, so none of them
    // may be altered or refused on the way through.
    play.tags = { QStringLiteral("Sideline out of bounds"), QStringLiteral("Zone — 2-3"),
        QStringLiteral("🏀").repeated(kMaxTagLength) };
    Step second = play.steps.front();
    // A line break, a double quote, a backslash and a tab must all be escaped in JSON and then
    // restored exactly on reading.
    second.note = QStringLiteral("Line one\nline two — \"quoted\", a back\\slash,\ta tab; 🏀 end");
    // The fractional and negative values check that doubles come back bit for bit, and not merely
    // close.
    second.positions[3] = QPointF(123.45, -678.25);
    second.positions[kBall] = QPointF(1600, 950); // a free ball in the far corner of the room
    // With no holder, the ball's own stored position is the one that counts, so it must survive
    // the round trip.
    second.ballHolder = kNoHolder;
    // The third step copies the second and gives the ball to piece 6, placed at (-1600, -950), so
    // both far corners of the whole court appear in the file.
    Step third = second;
    third.ballHolder = 6;
    third.positions[6] = QPointF(-1600, -950);
    // Each repeat is two characters but three UTF-16 units. The note therefore holds exactly
    // kMaxNoteLength characters yet half as many units again, and this play only saves and reads
    // back if the limit counts characters.
    third.note = QStringLiteral("é𝄞").repeated(kMaxNoteLength / 2);
    play.steps << second << third;
    return play;
}

// Every kind of action, in colours and without, over two steps settled together.
Play drawnPlay()
{
    // Builds a half-court play of three steps whose actions cover every kind except slide, which
    // rosterPlay covers.
    Play play = newPlay(Court::Half);
    // The paths of the cut, the dribble and the screen start from these starting spots, so each
    // path begins where its player stands.
    const QPointF ally1 = play.steps.front().positions[0];
    const QPointF ally2 = play.steps.front().positions[1];
    const QPointF opponent3 = play.steps.front().positions[7];
    // The first step has seven actions. Only the dribble and the pen carry a colour; the pass has
    // a single point; the screen is by piece 7, an opponent; one text has content and one has
    // none.
    play.steps.front().actions = {
        Action { ActionKind::Cut, 1, kNoPlayer, { ally2, { -800.25, 100 }, { -1000, -200 } } },
        Action { ActionKind::Dribble, 0, kNoPlayer, { ally1, { -900, 500 } }, QColor(0x12, 0xab, 0xef) },
        Action { ActionKind::Pass, 0, 1, { { -1100, 300 } } },
        Action { ActionKind::Screen, 7, kNoPlayer, { opponent3, { -700, 0 } } },
        Action { ActionKind::Pen, kNoPlayer, kNoPlayer, { { -1600, -950 }, { 200, 950 } }, Qt::red },
        Action { ActionKind::Text, kNoPlayer, kNoPlayer, { { -1500, 800 } }, {}, QStringLiteral("Go \"now\" 🏀") },
        Action { ActionKind::Text, kNoPlayer, kNoPlayer, { { -1500, 800 } } },
    };
    // The second step copies the first, positions included, and then its actions are replaced with
    // a handoff from piece 1 to piece 2 and a shot by piece 2.
    play.steps << play.steps.front();
    play.steps.back().actions
        = { Action { ActionKind::Handoff, 1, 2 }, Action { ActionKind::Shot, 2, kNoPlayer, { { -1000, 0 } } } };
    // The third step is copied once more with its actions cleared, so the file also holds a step
    // with an empty action list.
    play.steps << play.steps.front();
    play.steps.back().actions.clear();
    // The round trip compares against the play as settle leaves it, so this settled form is what
    // must be written and read back unchanged.
    settle(play);
    return play;
}

// A roster with positions, names on the allies' jerseys, X1 to X5 on the opponents', and a
// defender's slide, on a play as it starts.
Play rosterPlay(Play play)
{
    // Index 0 gets a name and a position. Index 4 gets a position and an empty name, so an empty
    // name is written and read next to a position.
    play.roster[0] = { 4, QStringLiteral("Sam"), Position::PointGuard };
    play.roster[4] = { 33, QString(), Position::Centre };
    play.roster[6] = { 12, QStringLiteral("Lee"), Position::ShootingGuard };
    // The allies show names and the opponents show X. The TeamRosterFile test shows that X is
    // accepted only for the opponents.
    play.labels = { JerseyLabel::Name, JerseyLabel::X };
    const QPointF opponent2 = play.steps.front().positions[6];
    // The slide starts at piece 6's own position and is its step's only action.
    play.steps.front().actions = { Action { ActionKind::Slide, 6, kNoPlayer, { opponent2, { -1000, 200 } } } };
    return play;
}

// This is exactly the play the kept version 5 file must read as, on a half court with RuleSet::Nba
// rules.
Play rosterPlay()
{
    return rosterPlay(newPlay(Court::Half, RuleSet::Nba));
}

// A new half court play as it was before positions were in centimetres: in twips of the old
// court picture, the board's starting rows, the ball with Ally 1.
Play oldNewPlay()
{
    // Positions are set in twips of the old court picture, a space whose width the
    // OldPositionOffItsPicture case gives as 15855. The result is passed through carried before it
    // is compared with what is read.
    Play play = newPlay(Court::Half);
    Step &step = play.steps.front();
    for (int i = 0; i < kPlayersPerSide; ++i) {
        // Allies stand 840 twips apart in one row: Ally 1 at x 10807.5 and Ally 5 at 10807.5 + 4 ×
        // 840 = 14167.5. Opponents run from 1207.5 to 4567.5 on the same row, y 8640.
        step.positions[i] = QPointF(10807.5 + 840 * i, 8640);
        step.positions[kPlayersPerSide + i] = QPointF(1207.5 + 840 * i, 8640);
    }
    // The ball is drawn slightly up and to the right of Ally 1 at (10807.5, 8640), and Ally 1
    // holds it.
    step.positions[kBall] = QPointF(10991.25, 8160);
    return play;
}

// An old file's play as this program reads it: every position and point carried from the
// old picture to the FIBA court.
Play carried(Play play)
{
    // Passes every piece position and every action point through fromOldPicture for the play's
    // court. This is the conversion the reader is expected to apply to files from before positions
    // were in centimetres.
    for (Step &step : play.steps) {
        for (QPointF &p : step.positions)
            p = fromOldPicture(play.court, p);
        for (Action &action : step.actions) {
            for (QPointF &p : action.points)
                p = fromOldPicture(play.court, p);
        }
    }
    return play;
}

// Builds a half-court play of count steps, each a nudged copy of the one before, so long plays
// with many distinct doubles can be tested.
Play manySteps(int count)
{
    // The new play's single step is the first of the count, which is why the loop below starts at
    // 1.
    Play play = newPlay(Court::Half);
    for (int i = 1; i < count; ++i) {
        Step step = play.steps.back();
        for (int piece = 0; piece < kPieceCount; ++piece)
            step.positions[piece] = clampToCourt(play, step.positions[piece] + QPointF(i % 7 - 3, (i % 5 - 2) / 3.0));
        // When i % 11 is 10 (i = 10, 21, 32 and so on) no one holds the ball; otherwise the holder
        // is i % 10, so holders 0 to 9 all appear.
        step.ballHolder = i % 11 == 10 ? kNoHolder : i % 10;
        // The note numbers the steps from 1, matching the position of the step in the list.
        step.note = QStringLiteral("Step %1").arg(i + 1);
        play.steps.append(step);
    }
    return play;
}

} // namespace

// The name becomes the test's name suffix. The play is a factory, so each test builds its own
// fresh play.
struct RoundTripCase {
    const char *name;
    std::function<Play()> play;
};

// An empty fixture; each test makes its own temporary folder.
class PlayFileRoundTrip : public ::testing::TestWithParam<RoundTripCase> { };

// Saves the play to disk, reads it back and expects the same play. Afterwards the folder must hold
// only the saved file.
TEST_P(PlayFileRoundTrip, ReadsBackTheSamePlay)
{
    const Play play = GetParam().play();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("play.hwplay"));
    // Both writePlayFile and readPlayFile report success as an empty error string.
    ASSERT_EQ(writePlayFile(play, path), QString());
    const ReadResult read = readPlayFile(path);
    ASSERT_EQ(read.error, QString());
    EXPECT_TRUE(read.play == play);
    // Exactly, not only within QPointF's fuzzy comparison: the same bytes again.
    EXPECT_EQ(toJson(read.play), toJson(play));
    // Hidden entries are listed too, so any temporary or backup file left beside the play would
    // make the test fail.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
        QStringList { QStringLiteral("play.hwplay") });
}

// The lambda turns each case's name into the test's name, so a failure names its case.
INSTANTIATE_TEST_SUITE_P(Plays, PlayFileRoundTrip,
    ::testing::Values(RoundTripCase { "NewHalfCourt", [] { return newPlay(Court::Half); } },
        RoundTripCase { "HighSchoolWholeCourt", [] { return newPlay(Court::Whole, RuleSet::HighSchool); } },
        RoundTripCase { "ThreeOnThree", [] { return newPlay(Court::Half, RuleSet::Fiba3x3); } },
        RoundTripCase { "NamesNotesAndAFreeBall", namedPlay },
        RoundTripCase { "TwoThousandSteps", [] { return manySteps(2000); } },
        RoundTripCase { "EveryAction", drawnPlay },
        RoundTripCase { "RosterLabelsAndSlide", [] { return rosterPlay(); } }),
    [](const auto &info) { return std::string(info.param.name); });

// The files of each version, kept as they were written: every later program reads them.
TEST(PlayFileVersions, VersionOneReads)
{
    // The path is a string literal macro joined with the file name. The kept files are read as
    // they are and never rewritten.
    QFile file(QStringLiteral(HOOPWRIGHT_PLAY_FORMATS "/version1.hwplay"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // fromJson reads the bytes directly, so only parsing is tested here and not file handling.
    const ReadResult read = fromJson(file.readAll());
    ASSERT_EQ(read.error, QString());
    // The expected play is built in old twips and converted once at the end by carried, as the
    // file itself stores twips.
    Play expected = oldNewPlay();
    expected.roster[0].name = QStringLiteral("Point");
    // The file gives the piece at index 5 jersey number 0, which differs from the new play's
    // default.
    expected.roster[5].number = 0;
    Step second = expected.steps.front();
    second.positions[0] = QPointF(7927.5, 2400);
    second.positions[kBall] = QPointF(7927.5, 1500.5);
    // In the second step the ball is loose, high above Ally 1's new spot at (7927.5, 2400).
    second.ballHolder = kNoHolder;
    second.note = QStringLiteral("1 lobs the ball\nto the high post.");
    expected.steps.front().note = QStringLiteral("Start.");
    // Where the held ball was drawn when the file was written; kept, though unused while held.
    expected.steps.front().positions[kBall] = QPointF(11175, 8520);
    expected.steps.append(second);
    // On the FIBA court, where the old picture had each piece.
    EXPECT_TRUE(read.play == carried(expected));
    // A version 1 file names no rule set, and it reads as RuleSet::Fiba.
    EXPECT_EQ(read.play.rules, RuleSet::Fiba);
}

// Version 2 adds the actions; a version 1 file is saved as the newest version.
TEST(PlayFileVersions, VersionTwoReadsAndVersionOneIsSavedAsTwo)
{
    QFile file(QStringLiteral(HOOPWRIGHT_PLAY_FORMATS "/version2.hwplay"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const ReadResult read = fromJson(file.readAll());
    ASSERT_EQ(read.error, QString());
    const QList<Action> &actions = read.play.steps.front().actions;
    ASSERT_EQ(actions.size(), 3);
    // Converts a point in old half-court twips, the form the version 2 file stores its action
    // points in.
    const auto old = [](double x, double y) { return fromOldPicture(Court::Half, QPointF(x, y)); };
    EXPECT_EQ(actions[0],
        (Action { ActionKind::Cut, 1, kNoPlayer, { old(11647.5, 8640), old(9000, 5000), old(7500, 3000) } }));
    // A pass stored without points, with its colour given in the file.
    EXPECT_EQ(actions[1], (Action { ActionKind::Pass, 0, 1, {}, QColor(0x1f, 0x4e, 0x9a) }));
    EXPECT_EQ(actions[2], (Action { ActionKind::Text, kNoPlayer, kNoPlayer, { old(2000, 1000) }, {}, "Swing it" }));
    // In step 2 the ball is held by piece 1.
    EXPECT_EQ(read.play.steps[1].ballHolder, 1);
    // checkActions reports an empty string when step 1's actions can run as drawn.
    EXPECT_EQ(checkActions(read.play, 0), QString());

    QFile one(QStringLiteral(HOOPWRIGHT_PLAY_FORMATS "/version1.hwplay"));
    ASSERT_TRUE(one.open(QIODevice::ReadOnly));
    // Saving a play read from a version 1 file must write the current kFormatVersion and name the
    // rule set explicitly, and the saved bytes must read back to the same play.
    const Play first = fromJson(one.readAll()).play;
    const QJsonObject saved = QJsonDocument::fromJson(toJson(first)).object();
    EXPECT_EQ(saved.value("version"), kFormatVersion);
    EXPECT_EQ(saved.value("rules"), "fiba");
    EXPECT_TRUE(fromJson(toJson(first)).play == first);
}

// Version 3 adds the play's tags; the files of earlier versions read with none.
TEST(PlayFileVersions, VersionThreeReadsItsTags)
{
    QFile file(QStringLiteral(HOOPWRIGHT_PLAY_FORMATS "/version3.hwplay"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const ReadResult read = fromJson(file.readAll());
    ASSERT_EQ(read.error, QString());
    // Version 3 is the first format with tags, and the reader must return them in file order.
    EXPECT_EQ(read.play.tags, (QStringList { "Half court", "Zone offence" }));
    EXPECT_EQ(read.play.steps.front().actions.size(), 3);
    // Before version 4 no one has a position, and every jersey shows its number.
    EXPECT_EQ(read.play.roster[0], (Player { 1, QStringLiteral("Point"), Position::None }));
    // The default JerseyLabels, meaning every jersey shows its number.
    EXPECT_EQ(read.play.labels, JerseyLabels {});
}

// Version 4 adds the players' positions, what the jerseys show and the defender's slide.
TEST(PlayFileVersions, VersionFourReadsPositionsLabelsAndSlides)
{
    QFile file(QStringLiteral(HOOPWRIGHT_PLAY_FORMATS "/version4.hwplay"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const ReadResult read = fromJson(file.readAll());
    ASSERT_EQ(read.error, QString());
    // The kept version 4 file ends the slide at (7000, 3000) in twips. rosterPlay's own end point
    // is already in centimetres, so it is overwritten before the whole play is carried.
    Play expected = rosterPlay(oldNewPlay());
    expected.steps.front().actions.front().points.last() = QPointF(7000, 3000);
    // The slide's start point came from oldNewPlay in twips, so carried converts it together with
    // everything else.
    EXPECT_EQ(read.play, carried(expected));
    EXPECT_EQ(checkActions(read.play, 0), QString());
}

// Version 5 names the court's rules and gives positions in centimetres of that court.
TEST(PlayFileVersions, VersionFiveReadsItsRulesAndCentimetres)
{
    QFile file(QStringLiteral(HOOPWRIGHT_PLAY_FORMATS "/version5.hwplay"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const ReadResult read = fromJson(file.readAll());
    ASSERT_EQ(read.error, QString());
    // Version 5 positions are already in centimetres, so the file must equal rosterPlay with no
    // conversion at all.
    EXPECT_EQ(read.play, rosterPlay());
}

// The team's roster file: read back as written, refused whole as a play is.
TEST(TeamRosterFile, ReadsBackAndRefusesWhatIsWrong)
{
    // The roster and labels are taken from a play, but they are written to a file of their own,
    // with its own format name and version.
    const Play play = rosterPlay();
    const TeamRoster team { play.roster, play.labels };
    QTemporaryDir dir;
    const QString path = teamRosterPath(dir.path());
    // teamRosterPath places the roster at a fixed file name inside the given folder.
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Team.hwroster"));
    ASSERT_EQ(writeTeamRoster(team, path), QString());
    const TeamRosterRead read = readTeamRoster(path);
    ASSERT_EQ(read.error, QString());
    EXPECT_EQ(read.roster, team);

    // Serialises the team, lets the case change the root object, and returns the parse error as
    // std::string, so a mismatch prints as readable text.
    const auto edited = [&](const std::function<void(QJsonObject &)> &edit) {
        QJsonObject root = QJsonDocument::fromJson(teamRosterToJson(team)).object();
        edit(root);
        return teamRosterFromJson(QJsonDocument(root).toJson()).error.toStdString();
    };
    // The roster format has its own version, and 2 is one beyond what this reader accepts.
    EXPECT_EQ(edited([](QJsonObject &root) { root.insert("version", 2); }),
        "it was written by a newer version of Hoopwright Playbook (roster format 2); this one reads up to roster "
        "format 1");
    EXPECT_EQ(edited([](QJsonObject &root) { root.insert("format", "hoopwright-play"); }),
        "not a team roster: its format is not hoopwright-roster");
    // X is valid for the opponents but not for the allies, so this label must be refused.
    EXPECT_EQ(edited([](QJsonObject &root) {
        root.insert("labels", QJsonObject { { "allies", "x" }, { "opponents", "x" } });
    }),
        "what the allies' jerseys show is \"x\"; it must be number, name or position");
    EXPECT_EQ(
        readTeamRoster(dir.filePath(QStringLiteral("none.hwroster"))).error.toStdString(), "there is no such file");
    // A play file is no roster.
    ASSERT_EQ(writePlayFile(play, dir.filePath(QStringLiteral("play.hwplay"))), QString());
    EXPECT_EQ(readTeamRoster(dir.filePath(QStringLiteral("play.hwplay"))).error.toStdString(),
        "not a team roster: its format is not hoopwright-roster");
    // Nothing out of range is written.
    TeamRoster bad = team;
    // writeTeamRoster checks the roster before writing. The refused save must leave the file saved
    // earlier unchanged, as the read that follows confirms.
    bad.labels.allies = JerseyLabel::X;
    EXPECT_EQ(
        writeTeamRoster(bad, path).toStdString(), "what the allies' jerseys show must be number, name or position");
    EXPECT_EQ(readTeamRoster(path).roster, team);
}

namespace {

// A valid play file of four steps with one value replaced (an undefined value removes it).
QByteArray edited(const QStringList &path, const QJsonValue &value)
{
    // Builds the same four-step half-court play every time, so a path such as {"steps", "3"}
    // always names an existing step.
    Play play = newPlay(Court::Half);
    play.steps << play.steps.front() << play.steps.front() << play.steps.front();
    // Walks the path one key at a time, rebuilding each container on the way back up. For example,
    // {"steps", "1", "actions"} goes root → "steps" → element 1 → "actions". The std::function
    // lets the lambda call itself.
    const std::function<QJsonValue(const QJsonValue &, qsizetype)> replace = [&](const QJsonValue &node, qsizetype at) {
        // Once the whole path has been used, the node there is replaced by the given value.
        if (at == path.size())
            return value;
        if (node.isArray()) {
            QJsonArray array = node.toArray();
            // Inside an array the path segment is read as an index, so "1" means the second
            // element.
            const int index = path[at].toInt();
            array[index] = replace(array[index], at + 1);
            return QJsonValue(array);
        }
        QJsonObject object = node.toObject();
        const QJsonValue inner = replace(object.value(path[at]), at + 1);
        // An undefined result removes the key instead of storing it, which is how kMissing deletes
        // a field.
        if (inner.isUndefined())
            object.remove(path[at]);
        else
            object.insert(path[at], inner);
        return QJsonValue(object);
    };
    // The edited root is written as indented JSON, so line and column numbers in parse errors
    // refer to that layout.
    return QJsonDocument(replace(QJsonDocument::fromJson(toJson(play)).object(), 0).toObject()).toJson();
}

// Returns count copies of a new play's single step, so the step count can be set past kMaxSteps
// without building a play.
QJsonArray stepsOf(int count)
{
    const QJsonArray one = QJsonDocument::fromJson(toJson(newPlay(Court::Half))).object().value("steps").toArray();
    QJsonArray steps;
    for (int i = 0; i < count; ++i)
        steps.append(one[0]);
    return steps;
}

// Passed as the value to edited or withAction, it removes the named key instead of replacing it.
const QJsonValue kMissing = QJsonValue(QJsonValue::Undefined);

// The file with a cut of Ally 2 in step 2, one key of it replaced.
QByteArray withAction(const char *key, const QJsonValue &value)
{
    // A valid cut by Ally 2 with two points and a null receiver. It becomes the only action of
    // step 2 after the given key is replaced or removed.
    QJsonObject action { { "kind", "cut" }, { "player", "ally2" }, { "receiver", QJsonValue::Null },
        { "points", QJsonArray { QJsonArray { -1000, 100 }, QJsonArray { -900, 200 } } } };
    if (value.isUndefined())
        action.remove(QLatin1StringView(key));
    else
        action.insert(QLatin1StringView(key), value);
    return edited({ "steps", "1", "actions" }, QJsonArray { action });
}

// Returns count points on the diagonal; for example, count 3 gives [0,0], [1,1], [2,2]. The lowest
// and highest counts test the point limits.
QJsonArray manyPoints(int count)
{
    QJsonArray points;
    for (int i = 0; i < count; ++i)
        points.append(QJsonArray { i, i });
    return points;
}

} // namespace

// bytes produces the file's content when the test runs; message is the exact error the reader must
// give.
struct BadFileCase {
    const char *name;
    std::function<QByteArray()> bytes;
    const char *message;
};

class BadPlayFile : public ::testing::TestWithParam<BadFileCase> { };

// Every bad file must produce its exact message and a play with no steps, so no half-read play
// ever reaches the caller.
TEST_P(BadPlayFile, IsRefusedWithWhatIsWrong)
{
    const ReadResult read = fromJson(GetParam().bytes());
    EXPECT_EQ(read.error.toStdString(), GetParam().message);
    EXPECT_TRUE(read.play.steps.isEmpty()) << "half-read";
}

// These cases fail before any play field is read. The binary case passes its length explicitly
// because of its embedded zero bytes. The Latin1Note case holds a lone byte that is not valid
// UTF-8. The truncated cases cut the indented JSON of a new play after 40 bytes and before its
// last 3, so the message must give where the text ended instead of a parse error.
INSTANTIATE_TEST_SUITE_P(Text, BadPlayFile,
    ::testing::Values(BadFileCase { "Empty", [] { return QByteArray(); }, "the file is empty" },
        BadFileCase { "OnlySpaces", [] { return QByteArray(" \r\n\t\n"); }, "the file is empty" },
        BadFileCase { "Binary", [] { return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16); },
            "not a play file: it holds binary data, not text" },
        BadFileCase { "NotJson", [] { return QByteArray("format = hoopwright-play\n"); },
            "not a play file: it is not JSON (line 1, column 2: illegal value)" },
        BadFileCase { "NotJsonOnLineThree",
            [] { return QByteArray("{\n  \"format\": \"hoopwright-play\",\n  \"é\": 1,,\n}"); },
            "not a play file: it is not JSON (line 3, column 11: unterminated object)" },
        BadFileCase { "Latin1Note", [] { return QByteArray("{\"note\": \"caf\xe9\"}"); },
            "not a play file: it is not JSON (line 1, column 14: invalid UTF8 string)" },
        BadFileCase { "Truncated", [] { return toJson(newPlay(Court::Half)).first(40); },
            "the file ends too soon, as if cut short (line 3, column 18)" },
        BadFileCase { "TruncatedAfterALine", [] { return toJson(newPlay(Court::Half)).chopped(3); },
            "the file ends too soon, as if cut short (line 39, column 17)" },
        BadFileCase {
            "JsonList", [] { return QByteArray("[1, 2]"); }, "not a play file: it holds JSON, but not a play" }),
    [](const auto &info) { return std::string(info.param.name); });

// Format and version are checked before anything else. A version written as the text "1" is
// refused even though it looks like a number. Version 0 is refused because versions start at 1,
// and 6 is one past the newest version read here.
INSTANTIATE_TEST_SUITE_P(Format, BadPlayFile,
    ::testing::Values(BadFileCase { "NoFormat", [] { return QByteArray("{\"name\": \"a drill\"}"); },
                          "not a play file: it is JSON, but names no format" },
        BadFileCase { "AnotherFormat", [] { return edited({ "format" }, "hoopwright-board"); },
            "not a play file: its format is not hoopwright-play" },
        BadFileCase { "NewerVersion", [] { return edited({ "version" }, 6); },
            "it was written by a newer version of Hoopwright Playbook (format 6); this one reads up to format 5" },
        BadFileCase { "VersionZero", [] { return edited({ "version" }, 0); },
            "the format version is 0; versions are whole numbers from 1" },
        BadFileCase {
            "VersionAsText", [] { return edited({ "version" }, "1"); }, "the format version is not a number" },
        BadFileCase { "NoVersion", [] { return edited({ "version" }, kMissing); }, "the format version is missing" }),
    [](const auto &info) { return std::string(info.param.name); });

// The court with a line break tests how the message prints it: the break is shown as U+FFFD, so
// every error stays on one line, as checkPlayFiles needs.
INSTANTIATE_TEST_SUITE_P(Values, BadPlayFile,
    ::testing::Values(BadFileCase { "UnknownCourt", [] { return edited({ "court" }, "quarter"); },
                          "the court is \"quarter\"; it must be \"half\" or \"whole\"" },
        BadFileCase { "CourtOnTwoLines", [] { return edited({ "court" }, "half\ncourt"); },
            "the court is \"half\uFFFDcourt\"; it must be \"half\" or \"whole\"" },
        BadFileCase { "NoCourt", [] { return edited({ "court" }, kMissing); }, "the court is missing" },
        BadFileCase { "UnknownRules", [] { return edited({ "rules" }, "street"); },
            "the court's rule set is \"street\"; it must be one of fiba, nba, ncaa-men, ncaa-women, high-school, "
            "fiba-3x3, mini" },
        BadFileCase { "NoRules", [] { return edited({ "rules" }, kMissing); }, "the court's rule set is missing" },
        BadFileCase { "WholeCourtOfThreeOnThree",
            [] {
                // edited writes the whole file, so the court is changed on the parsed result as a
                // second step. This gives a 3x3 rule set together with a whole court.
                QJsonObject root = QJsonDocument::fromJson(edited({ "rules" }, "fiba-3x3")).object();
                root.insert("court", "whole");
                return QJsonDocument(root).toJson();
            },
            "the court is whole, but FIBA 3x3 is played on a half court" },
        BadFileCase { "NoRoster", [] { return edited({ "roster" }, kMissing); }, "the roster is missing" },
        BadFileCase { "PlayerNotInRoster",
            [] {
                // Removing one player's key must be reported with that player's readable name, not
                // the JSON key.
                return edited({ "roster", "opponent2" }, kMissing);
            },
            "the roster: Opponent 2 is missing" },
        BadFileCase { "NumberTooHigh",
            [] {
                // 100 is one past the highest jersey number, which namedPlay shows 99 to be.
                return edited({ "roster", "ally3", "number" }, 100);
            },
            "the roster: the number of Ally 3 lies outside 0 to 99" },
        BadFileCase { "NumberHuge",
            [] {
                // Too large for any integer type, yet it must still be reported as out of range,
                // like 100.
                return edited({ "roster", "ally3", "number" }, 1e300);
            },
            "the roster: the number of Ally 3 lies outside 0 to 99" },
        BadFileCase { "NumberNegative",
            [] {
                return edited({ "roster", "opponent5", "number" }, -1);
            },
            "the roster: the number of Opponent 5 lies outside 0 to 99" },
        BadFileCase { "NumberFraction",
            [] {
                // In range, but a jersey number must be a whole number.
                return edited({ "roster", "ally3", "number" }, 2.5);
            },
            "the roster: the number of Ally 3 is not a whole number" },
        BadFileCase { "NumberAsText",
            [] {
                return edited({ "roster", "ally3", "number" }, "7");
            },
            "the roster: the number of Ally 3 is not a number" },
        BadFileCase { "NameTooLong",
            [] {
                // 25 characters, one past the 24 the message gives as the limit.
                return edited({ "roster", "ally1", "name" }, QString(25, 'x'));
            },
            "the roster: the name of Ally 1 is longer than 24 characters" },
        BadFileCase { "NameNotText",
            [] {
                return edited({ "roster", "ally1", "name" }, QJsonArray {});
            },
            "the roster: the name of Ally 1 is not text" },
        BadFileCase { "UnknownPosition",
            [] {
                return edited({ "roster", "ally2", "position" }, "G");
            },
            "the roster: the position of Ally 2 is \"G\"; it must be one of PG, SG, SF, PF, C, or empty for none" },
        BadFileCase { "NoPlayerPosition",
            [] {
                return edited({ "roster", "opponent1", "position" }, kMissing);
            },
            "the roster: the position of Opponent 1 is missing" },
        BadFileCase { "NoLabels", [] { return edited({ "labels" }, kMissing); }, "what the jerseys show is missing" },
        BadFileCase { "AlliesAsX",
            [] {
                return edited({ "labels", "allies" }, "x");
            },
            "what the allies' jerseys show is \"x\"; it must be number, name or position" },
        BadFileCase { "OpponentsUnknown",
            [] {
                return edited({ "labels", "opponents" }, "initials");
            },
            "what the opponents' jerseys show is \"initials\"; it must be number, name, position or x" },
        BadFileCase { "NoSteps", [] { return edited({ "steps" }, kMissing); }, "the list of steps is missing" },
        BadFileCase { "StepsNotAList", [] { return edited({ "steps" }, QJsonObject {}); },
            "the list of steps is not a JSON array" },
        BadFileCase { "EmptySteps", [] { return edited({ "steps" }, QJsonArray {}); }, "the play has no steps" },
        BadFileCase { "TooManySteps", [] { return edited({ "steps" }, stepsOf(kMaxSteps + 1)); },
            "the play has 10001 steps; a play has at most 10000" },
        BadFileCase { "StepNotAnObject",
            [] {
                // A number where step 2's object should be; step indexes in messages count from 1.
                return edited({ "steps", "1" }, 5);
            },
            "step 2 is not a JSON object" },
        BadFileCase { "NoPositions",
            [] {
                return edited({ "steps", "0", "positions" }, kMissing);
            },
            "step 1: the table of positions is missing" },
        BadFileCase { "PositionOutside",
            [] {
                // A half court reaches to x = 200, as drawnPlay's pen point (200, 950) reads back.
                // 200.5 is half a centimetre past that edge.
                return edited({ "steps", "3", "positions", "opponent2" }, QJsonArray { 200.5, 10 });
            },
            "step 4: the position of Opponent 2 lies outside the court" },
        BadFileCase { "PositionBeyondTheRoom",
            [] {
                // Half a centimetre past x = -1600, the far edge reached by the pen in drawnPlay.
                return edited({ "steps", "2", "positions", "ally1" }, QJsonArray { -1600.5, 10 });
            },
            "step 3: the position of Ally 1 lies outside the court" },
        BadFileCase { "OldPositionOffItsPicture",
            [] {
                // A version 4 file's twips lie on the old picture, 15855 wide, or nowhere.
                QFile file(QStringLiteral(HOOPWRIGHT_PLAY_FORMATS "/version4.hwplay"));
                // The kept version 4 file is edited directly, as edited would write the current
                // format in centimetres.
                file.open(QIODevice::ReadOnly);
                QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
                QJsonArray steps = root.value("steps").toArray();
                QJsonObject step = steps[0].toObject();
                QJsonObject positions = step.value("positions").toObject();
                // 15856 is one twip past the old picture's width of 15855.
                positions.insert("opponent2", QJsonArray { 15856, 10 });
                step.insert("positions", positions);
                steps[0] = step;
                root.insert("steps", steps);
                return QJsonDocument(root).toJson();
            },
            "step 1: the position of Opponent 2 lies outside the court" },
        BadFileCase { "BallOutside",
            [] {
                // Far outside any court; it must be refused by the range check, like the other
                // positions.
                return edited({ "steps", "0", "positions", "ball" }, QJsonArray { 1e300, 10 });
            },
            "step 1: the position of the ball lies outside the court" },
        BadFileCase { "PositionOneNumber",
            [] {
                return edited({ "steps", "0", "positions", "ally2" }, QJsonArray { 10 });
            },
            "step 1: the position of Ally 2 is not a pair of numbers [x, y]" },
        BadFileCase { "PositionText",
            [] {
                return edited({ "steps", "0", "positions", "ally2" }, "10, 10");
            },
            "step 1: the position of Ally 2 is not a pair of numbers [x, y]" },
        BadFileCase { "NoPosition",
            [] {
                return edited({ "steps", "1", "positions", "ball" }, kMissing);
            },
            "step 2: the position of the ball is missing" },
        BadFileCase { "HolderNobody",
            [] {
                // The holder key must name a player; "ball" names a piece, but not a player.
                return edited({ "steps", "0", "ballHolder" }, "ball");
            },
            "step 1: the ball's holder is \"ball\", which is no player" },
        BadFileCase { "HolderNumber",
            [] {
                // The holder is stored as a player key such as "ally1", so a number is refused as
                // not text.
                return edited({ "steps", "0", "ballHolder" }, 3);
            },
            "step 1: the ball's holder is not text" },
        BadFileCase { "NoHolder",
            [] {
                return edited({ "steps", "0", "ballHolder" }, kMissing);
            },
            "step 1: the ball's holder is missing" },
        BadFileCase { "NoteTooLong",
            [] {
                // One character past kMaxNoteLength.
                return edited({ "steps", "1", "note" }, QString(kMaxNoteLength + 1, 'n'));
            },
            "step 2: the note is longer than 4000 characters" },
        BadFileCase { "NoNote",
            [] {
                return edited({ "steps", "1", "note" }, kMissing);
            },
            "step 2: the note is missing" }),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Tags, BadPlayFile,
    ::testing::Values(
        BadFileCase { "NoTags", [] { return edited({ "tags" }, kMissing); }, "the list of tags is missing" },
        BadFileCase {
            "TagsNotAList", [] { return edited({ "tags" }, "Zone"); }, "the list of tags is not a JSON array" },
        BadFileCase { "TagNotText", [] { return edited({ "tags" }, QJsonArray { 3 }); }, "tag 1 is not text" },
        BadFileCase { "EmptyTag",
            [] {
                // A tag holding only a space counts as empty; tags are numbered from 1 in
                // messages.
                return edited({ "tags" }, QJsonArray { "Zone", " " });
            },
            "tag 2: it is empty" },
        BadFileCase { "TagTooLong", [] { return edited({ "tags" }, QJsonArray { QString(33, 'x') }); },
            "tag 1: it is longer than 32 characters" },
        BadFileCase { "TagOnTwoLines", [] { return edited({ "tags" }, QJsonArray { "Zone\noffence" }); },
            "tag 1: it holds a line break" },
        BadFileCase { "TagTwice",
            [] {
                // A repeated tag is reported at its second appearance, tag 3, with the repeated
                // text quoted.
                return edited({ "tags" }, QJsonArray { "Zone", "Press", "Zone" });
            },
            "tag 3: \"Zone\" is there twice" },
        BadFileCase { "TooManyTags",
            [] {
                QJsonArray tags;
                // The loop runs from 0 to kMaxTags inclusive, making kMaxTags + 1 tags, 17
                // according to the message.
                for (int i = 0; i <= kMaxTags; ++i)
                    tags.append(QString::number(i));
                return edited({ "tags" }, tags);
            },
            "the play has 17 tags; a play has at most 16" }),
    [](const auto &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Actions, BadPlayFile,
    ::testing::Values(BadFileCase { "NoActions",
                          [] {
                              // The actions key is required even for a step that has no actions.
                              return edited({ "steps", "2", "actions" }, kMissing);
                          },
                          "step 3: the list of actions is missing" },
        BadFileCase { "ActionsNotAList",
            [] {
                return edited({ "steps", "2", "actions" }, 4);
            },
            "step 3: the list of actions is not a JSON array" },
        BadFileCase { "TooManyActions",
            [] {
                // A list of kMaxActions + 1 default variants becomes 501 JSON nulls. The message
                // gives the count and not "not a JSON object", so the count is checked before any
                // element.
                return edited({ "steps", "0", "actions" }, QJsonArray::fromVariantList(QVariantList(kMaxActions + 1)));
            },
            "step 1: the step has 501 actions; a step has at most 500" },
        BadFileCase { "ActionNotAnObject",
            [] {
                // The one action in the list is a number.
                return edited({ "steps", "1", "actions" }, QJsonArray { 1 });
            },
            "step 2: action 1 is not a JSON object" },
        BadFileCase { "UnknownKind", [] { return withAction("kind", "lob"); },
            "step 2: action 1: the kind is \"lob\"; it must be one of cut, pass, dribble, screen, handoff, shot, pen, "
            "text, slide" },
        BadFileCase { "SlideInVersionThree",
            [] {
                // Version 3 had no slide kind, so the same action is refused, and the allowed
                // kinds listed leave slide out.
                QJsonObject root = QJsonDocument::fromJson(withAction("kind", "slide")).object();
                root.insert("version", 3);
                return QJsonDocument(root).toJson();
            },
            "step 2: action 1: the kind is \"slide\"; it must be one of cut, pass, dribble, screen, handoff, shot, "
            "pen, text" },
        BadFileCase { "SlideOfNobody",
            [] {
                // A slide must be by a player; a null player is refused with the action's kind
                // named.
                return edited({ "steps", "1", "actions" },
                    QJsonArray { QJsonObject { { "kind", "slide" }, { "player", QJsonValue::Null },
                        { "receiver", QJsonValue::Null },
                        { "points", QJsonArray { QJsonArray { 1, 1 }, QJsonArray { 2, 2 } } } } });
            },
            "step 2: action 1, a slide, is by no player on the court" },
        BadFileCase { "NoKind", [] { return withAction("kind", kMissing); }, "step 2: action 1: the kind is missing" },
        BadFileCase { "PlayerTheBall", [] { return withAction("player", "ball"); },
            "step 2: action 1: the player is \"ball\", which is no player" },
        BadFileCase { "CutOfNobody", [] { return withAction("player", QJsonValue::Null); },
            "step 2: action 1, a cut, is by no player on the court" },
        BadFileCase { "NoReceiver", [] { return withAction("receiver", kMissing); },
            "step 2: action 1: the receiver is missing" },
        BadFileCase { "CutWithAReceiver", [] { return withAction("receiver", "ally3"); },
            "step 2: the cut of Ally 2 has a receiver; only a pass or a handoff has one" },
        BadFileCase { "PointsNotAList", [] { return withAction("points", "1,2"); },
            "step 2: action 1: the points are not a JSON array" },
        BadFileCase { "PointOneNumber", [] { return withAction("points", QJsonArray { QJsonArray { 1 } }); },
            "step 2: action 1: the points: a point is not a pair of numbers [x, y]" },
        BadFileCase { "OnePoint", [] { return withAction("points", manyPoints(1)); },
            "step 2: the cut of Ally 2 has fewer than two points" },
        BadFileCase { "TooManyPoints", [] { return withAction("points", manyPoints(kMaxPoints + 1)); },
            "step 2: action 1: the points number 2001; an action has at most 2000" },
        BadFileCase { "PointOutside",
            [] {
                // 951 is one past y = 950, the edge that namedPlay and drawnPlay both use and read
                // back.
                return withAction("points", QJsonArray { QJsonArray { 1, 1 }, QJsonArray { 1, 951 } });
            },
            "step 2: action 1, a cut, has a point outside the court" },
        BadFileCase { "ColourByName", [] { return withAction("colour", "red"); },
            "step 2: action 1: the colour is \"red\"; it must be written #rrggbb" },
        BadFileCase { "ColourWithAlpha", [] { return withAction("colour", "#ff000080"); },
            "step 2: action 1: the colour is \"#ff000080\"; it must be written #rrggbb" },
        BadFileCase { "CutWithText", [] { return withAction("text", "x"); },
            "step 2: the cut of Ally 2 has a text; only a text has one" },
        BadFileCase { "TextTooLong",
            [] {
                // Its text is one character past kMaxTextLength; the text has a single point,
                // which is valid for a text.
                return edited({ "steps", "0", "actions" },
                    QJsonArray { QJsonObject { { "kind", "text" }, { "player", QJsonValue::Null },
                        { "receiver", QJsonValue::Null }, { "points", QJsonArray { QJsonArray { 5, 5 } } },
                        { "text", QString(kMaxTextLength + 1, 't') } } });
            },
            "step 1: action 1, a text, is longer than 200 characters" }),
    [](const auto &info) { return std::string(info.param.name); });

// Keys this version does not know are passed over: files may carry more than it reads.
TEST(PlayFileExtras, UnknownKeysAreIgnored)
{
    // Adds an unknown key inside a step's table of positions; the top level gets another one just
    // below.
    const QByteArray bytes = edited({ "steps", "0", "positions", "referee" }, QJsonArray { 1, 2 });
    QJsonObject root = QJsonDocument::fromJson(bytes).object();
    root.insert("comment", "drawn on the bus");
    EXPECT_EQ(fromJson(QJsonDocument(root).toJson()).error, QString());
}

TEST(PlayFileExtras, AByteOrderMarkIsAllowed)
{
    // The UTF-8 byte order mark before the JSON must be accepted.
    EXPECT_EQ(fromJson("\xef\xbb\xbf" + toJson(newPlay(Court::Half))).error, QString());
}

// Each test gets a new temporary folder, which is removed when the fixture ends.
class PlayFileOnDisk : public ::testing::Test {
protected:
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    QStringList entries(const QString &folder) const
    {
        // Hidden entries are listed too, so leftover temporary files are caught.
        return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    }

    QTemporaryDir dir;
};

TEST_F(PlayFileOnDisk, WhatIsNoPlayFileIsRefusedWithoutBlockingOrReading)
{
    // A named pipe: opening it to read would block until a writer appears, so the reader must
    // refuse it by its file type without opening it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.hwplay")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.hwplay")));
    QFile huge(path("huge.hwplay")); // sparse: refused by its size, never read
    // Resizing an empty file gives a 100 MiB sparse file at almost no cost; it must be refused by
    // its size alone.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(100 * 1024 * 1024));
    huge.close();
    QFile empty(path("empty.hwplay"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    EXPECT_EQ(readPlayFile(path("pipe.hwplay")).error,
        QStringLiteral("it is not an ordinary file (a device, a pipe or a socket)"));
    EXPECT_EQ(readPlayFile(path("folder.hwplay")).error, QStringLiteral("it is a folder, not a play file"));
    // The sizes in the user's locale: "100.0 MB" and "16.0 MB" in English.
    const auto size
        = [](qint64 bytes) { return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat); };
    EXPECT_EQ(readPlayFile(path("huge.hwplay")).error,
        QStringLiteral("the file is too large for a play (%1; a play file holds at most %2)")
            .arg(size(100 * 1024 * 1024), size(kMaxFileSize)));
    EXPECT_EQ(readPlayFile(path("empty.hwplay")).error, QStringLiteral("the file is empty"));
    EXPECT_EQ(readPlayFile(path("absent.hwplay")).error, QStringLiteral("there is no such file"));
}

TEST_F(PlayFileOnDisk, CheckNamesEachBadFileOnItsOwnLine)
{
    ASSERT_EQ(writePlayFile(newPlay(Court::Half), path("good.hwplay")), QString());
    QFile bad(path("bad.hwplay"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Version 6 makes this file one the reader refuses.
    bad.write(edited({ "version" }, 6));
    bad.close();
    // It reads, but its pass cannot run as drawn.
    Play passless = newPlay(Court::Half);
    // Ally 1 holds the ball at the start, so a pass by piece 2, Ally 3, is valid JSON but an
    // impossible play.
    passless.steps.front().actions = { Action { ActionKind::Pass, 2, 1 } };
    ASSERT_EQ(writePlayFile(passless, path("passless.hwplay")), QString());

    QString text;
    QTextStream out(&text);
    // A run where every file is valid returns 0 and prints nothing.
    EXPECT_EQ(checkPlayFiles({ path("good.hwplay") }, out), 0);
    EXPECT_EQ(text, QString());
    // Any failing file makes the return value 1. Only failing files are printed, as "path: error",
    // in the order given. The valid file between them adds no line.
    EXPECT_EQ(checkPlayFiles(
                  { path("bad.hwplay"), path("good.hwplay"), path("absent.hwplay"), path("passless.hwplay") }, out),
        1);
    EXPECT_EQ(text,
        path("bad.hwplay")
            + ": it was written by a newer version of Hoopwright Playbook (format 6); this one reads up to format 5\n"
            + path("absent.hwplay") + ": there is no such file\n" + path("passless.hwplay")
            + ": step 1: Ally 3 passes without the ball; Ally 1 has it\n");
}

TEST_F(PlayFileOnDisk, SavingReplacesTheFileWhole)
{
    // Saves over an existing file with a larger play. Afterwards the play must read back whole and
    // the folder must hold one entry.
    ASSERT_EQ(writePlayFile(newPlay(Court::Half), path("play.hwplay")), QString());
    ASSERT_EQ(writePlayFile(namedPlay(), path("play.hwplay")), QString());
    EXPECT_TRUE(readPlayFile(path("play.hwplay")).play == namedPlay());
    EXPECT_EQ(entries(dir.path()), QStringList { QStringLiteral("play.hwplay") });
}

TEST_F(PlayFileOnDisk, APlayThatWouldNotReadBackIsNotSaved)
{
    Play play = newPlay(Court::Half);
    // x = -1601 is one past the -1600 edge. The writer refuses with the same message the reader
    // would give.
    play.steps.front().positions[2] = QPointF(-1601, 5); // beyond the room behind the end line
    EXPECT_EQ(writePlayFile(play, path("play.hwplay")),
        QStringLiteral("step 1: the position of Ally 3 lies outside the court"));
    // JSON has no NaN: it would be written as null.
    play.steps.front().positions[2] = QPointF(std::nan(""), 5);
    EXPECT_EQ(writePlayFile(play, path("play.hwplay")),
        QStringLiteral("step 1: the position of Ally 3 lies outside the court"));
    // A default Play has no steps and is refused.
    EXPECT_EQ(writePlayFile(Play {}, path("play.hwplay")), QStringLiteral("the play has no steps"));
    // None of the refused saves may leave any file behind.
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

struct WriteFailureCase {
    const char *name;
    // Any %1 in the reason is replaced by the target path before it is compared.
    const char *reason; // %1 stands for the file's path
};

class PlayFileWriteFailure : public PlayFileOnDisk, public ::testing::WithParamInterface<WriteFailureCase> { };

// Each failure gives its reason in a person's words and leaves the folder as it was: the earlier
// file intact, no temporary file beside it.
TEST_P(PlayFileWriteFailure, GivesTheReasonAndLeavesNothingBehind)
{
    // The case name chooses the setup. Only the read-only and full-disk cases need the small tmpfs
    // mount.
    const std::string name = GetParam().name;
    QString folder = path("plays");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString earlier = folder + QStringLiteral("/play.hwplay");
    std::unique_ptr<TmpfsMount> mount;
    if (name == "VanishedFolder") {
        // The folder is removed, so the save's target has no parent folder.
        ASSERT_TRUE(QDir(folder).removeRecursively());
    } else if (name == "UnderAFile") {
        ASSERT_EQ(writePlayFile(newPlay(Court::Half), earlier), QString());
        // The saved file becomes the folder, so the target path goes through a file.
        folder = earlier;
    } else {
        // A 64k tmpfs on the folder; if it cannot be mounted the test is skipped with the
        // fixture's reason instead of failing.
        mount = std::make_unique<TmpfsMount>(folder, "64k");
        if (!mount->mounted())
            GTEST_SKIP() << mount->skipReason();
        // An earlier save that must still be there, byte for byte, after the failed save.
        ASSERT_EQ(writePlayFile(newPlay(Court::Half), earlier), QString());
        if (name == "ReadOnlyFolder") {
            ASSERT_EQ(
                ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
        } else {
            mount->fill();
        }
    }
    // The folder's entries before the failed save; the failure must add or remove nothing.
    const QStringList before = entries(folder);
    // The earlier save wrote a new half-court play, so its expected bytes are rebuilt the same
    // way.
    const QByteArray earlierBytes = toJson(newPlay(Court::Half));

    const QString target = folder + QStringLiteral("/play.hwplay");
    // A 200-step play, far larger than a new play, is the save that must fail with the case's
    // exact reason.
    EXPECT_EQ(writePlayFile(manySteps(200), target), QString::fromUtf8(GetParam().reason).replace("%1", target));
    EXPECT_EQ(entries(folder), before);
    // Only the mounted cases have an earlier file in the folder: a vanished folder lists nothing,
    // and the file used as a folder is not listed as one.
    if (!before.isEmpty() && name != "UnderAFile") {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), earlierBytes);
    }
}

// Each name matches a branch of the setup in the test above, and the reason is the message that
// save must give.
INSTANTIATE_TEST_SUITE_P(Folders, PlayFileWriteFailure,
    ::testing::Values(WriteFailureCase { "VanishedFolder", "there is no such folder" },
        WriteFailureCase { "UnderAFile", "its folder is a file, not a folder" },
        WriteFailureCase { "ReadOnlyFolder", "the disk is read-only" },
        WriteFailureCase { "FullDisk", "the disk is full" }),
    [](const auto &info) { return std::string(info.param.name); });
