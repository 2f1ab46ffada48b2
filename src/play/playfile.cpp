/*
 * Reads and writes play files and team rosters as JSON. Reading goes from parseDocument through
 * formatVersion and readPlay, with its readers of roster, labels, steps, actions and tags, to
 * checkPlay. Every reader calls fail, which throws a Fault that is caught only in fromJson or
 * teamRosterFromJson, so a bad file yields a message and never a partial play. Older versions lack
 * later members: actions come from version 2, tags from 3, positions, labels and slides from 4,
 * and rules from 5; before 5, every point is carried from the old pictures onto the FIBA court.
 * Writing checks the play first, then lays the compact JSON out for a reader with laidOut when
 * that still fits the size limit.
 */
#include "play/playfile.h"

#include "play/filewrite.h"
#include "play/motion.h"
#include "play/oldcourts.h"
#include "play/systemfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace play {

namespace {

// Every message here is translated in the "play" context.
QString tr(const char *text)
{
    return QCoreApplication::translate("play", text);
}

// A fault found while reading. The readers throw it to fromJson, the one place that turns
// it into a result, so that a play is read whole or not at all.
struct Fault {
    QString message;
};

// Because fail never returns, a reader such as courtOf may end on it with no return after.
[[noreturn]] void fail(const QString &message)
{
    throw Fault { message };
}

// The key of a piece in the file: "ally1" to "ally5", "opponent1" to "opponent5", "ball".
QString pieceKey(int piece)
{
    // Allies are numbered from piece 0 and opponents from kPlayersPerSide, so the first ally is
    // ally1 and the first opponent is opponent1.
    if (piece == kBall)
        return QStringLiteral("ball");
    if (sideOf(piece) == Side::Ally)
        return QStringLiteral("ally%1").arg(piece + 1);
    return QStringLiteral("opponent%1").arg(piece - kPlayersPerSide + 1);
}

// A piece as messages name it: "Ally 3", "the ball".
QString pieceName(int piece)
{
    return piece == kBall ? tr("the ball") : pieceLabel(piece);
}

// The word of an action's kind in the file: "cut", "pass", ... Version 4 adds "slide".
constexpr std::array<const char *, 9> kKindWords { "cut", "pass", "dribble", "screen", "handoff", "shot", "pen", "text",
    "slide" };
// slide is the last word of kKindWords, so a reader of an earlier version searches every word but
// the last.
constexpr int kFirstVersionWithSlide = 4;

// The words of a position in the file (version 4 on), by Position; "" for none.
constexpr std::array<const char *, kPositionCount> kPositionWords { "", "PG", "SG", "SF", "PF", "C" };

// The words of what jerseys show (version 4 on), by JerseyLabel; "x" for the opponents alone.
constexpr std::array<const char *, 4> kLabelWords { "number", "name", "position", "x" };

QString kindWord(ActionKind kind)
{
    // The kind's value indexes kKindWords, and readAction turns an index back into ActionKind, so
    // the array must keep ActionKind's order.
    return QLatin1StringView(kKindWords[size_t(kind)]);
}

// A linear search over every piece's key, giving -1 for any unknown key. Since "ball" yields
// kBall, callers that want a player still check the range against kPlayerCount.
int pieceOfKey(const QString &key)
{
    for (int piece = 0; piece < kPieceCount; ++piece) {
        if (pieceKey(piece) == key)
            return piece;
    }
    return -1;
}

// A value from the file quoted in a message: short, and on one line, whatever it holds.
QString quoted(const QString &text)
{
    // Keeps at most 40 characters, turns control characters and line or paragraph separators into
    // U+FFFD so the message stays on one line, and ends with an ellipsis when text was cut.
    constexpr qsizetype kLongest = 40;
    QString shown = text.left(kLongest);
    for (QChar &c : shown) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QChar::ReplacementCharacter;
    }
    return QLatin1Char('"') + shown + (text.size() > kLongest ? QStringLiteral("…\"") : QStringLiteral("\""));
}

// Line and column, from 1, of a byte offset into UTF-8 text.
QString lineAndColumn(const QByteArray &data, qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, data.size());
    const qsizetype lineStart = data.lastIndexOf('\n', offset - 1) + 1;
    const int line = int(data.first(lineStart).count('\n')) + 1;
    const qsizetype column = characterCount(QString::fromUtf8(data.sliced(lineStart, offset - lineStart))) + 1;
    return tr("line %1, column %2").arg(line).arg(column);
}

QJsonObject parseDocument(const QByteArray &data)
{
    // Blank data is reported as empty, and a NUL byte as binary, before the JSON parser sees
    // anything.
    if (data.trimmed().isEmpty())
        fail(tr("the file is empty"));
    if (data.contains('\0'))
        fail(tr("not a play file: it holds binary data, not text"));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError) {
        // A file cut short ends where the parser was still expecting more.
        qsizetype contentEnd = data.size();
        // contentEnd stops before trailing whitespace, so a file ending in a line break still
        // counts as cut short when the parser failed at its end.
        while (contentEnd > 0 && std::isspace(static_cast<unsigned char>(data[contentEnd - 1])))
            --contentEnd;
        // An error at or past the last non-blank byte means the parser ran out of input. Anything
        // earlier is reported as not JSON, with the parser's reason.
        if (error.offset >= contentEnd)
            fail(tr("the file ends too soon, as if cut short (%1)").arg(lineAndColumn(data, error.offset)));
        fail(
            tr("not a play file: it is not JSON (%1: %2)").arg(lineAndColumn(data, error.offset), error.errorString()));
    }
    if (!document.isObject())
        fail(tr("not a play file: it holds JSON, but not a play"));
    return document.object();
}

// Only an absent key fails. A present null is returned as it is, which lets playerOf and readStep
// read null as no player or no holder.
QJsonValue member(const QJsonObject &object, const char *key, const QString &what)
{
    const QJsonValue value = object.value(QLatin1StringView(key));
    if (value.isUndefined())
        fail(tr("%1 is missing").arg(what));
    return value;
}

QJsonObject objectOf(const QJsonValue &value, const QString &what)
{
    if (!value.isObject())
        fail(tr("%1 is not a JSON object").arg(what));
    return value.toObject();
}

QString textOf(const QJsonValue &value, const QString &what)
{
    if (!value.isString())
        fail(tr("%1 is not text").arg(what));
    return value.toString();
}

double numberOf(const QJsonValue &value, const QString &what)
{
    // isDouble holds for every JSON number, whole ones included.
    if (!value.isDouble())
        fail(tr("%1 is not a number").arg(what));
    return value.toDouble();
}

// A whole number, held within [low, high] so that a value out of range stays out of range
// for checkPlay to report, rather than overflowing an int.
int wholeNumberOf(const QJsonValue &value, const QString &what, int low, int high)
{
    const double number = numberOf(value, what);
    // A fraction such as 7.5 fails here. A whole number is clamped, so 1e12 read within
    // -1..kMaxNumber + 1 becomes kMaxNumber + 1, and checkRoster then reports it as out of range.
    if (number != std::trunc(number))
        fail(tr("%1 is not a whole number").arg(what));
    return int(std::clamp(number, double(low), double(high)));
}

// The format's version: 1 up to the one this program writes.
int formatVersion(const QJsonObject &root)
{
    const QJsonValue format = root.value(QLatin1StringView("format"));
    // A missing format and a wrong format get different messages, so that JSON naming no format is
    // told apart from another program's file.
    if (format.isUndefined())
        fail(tr("not a play file: it is JSON, but names no format"));
    if (format.toString() != QLatin1StringView(kFormatName))
        fail(tr("not a play file: its format is not %1").arg(QLatin1StringView(kFormatName)));
    const QString what = tr("the format version");
    const double version = numberOf(member(root, "version", what), what);
    // The version must be whole and at least 1. One above kFormatVersion means a newer program
    // wrote the file, so the int conversion below only ever sees 1..kFormatVersion.
    if (version != std::trunc(version) || version < 1)
        fail(tr("the format version is %1; versions are whole numbers from 1").arg(version));
    if (version > kFormatVersion) {
        fail(tr("it was written by a newer version of Hoopwright Playbook (format %1); this one reads up to format %2")
                 .arg(version)
                 .arg(kFormatVersion));
    }
    return int(version);
}

Court courtOf(const QJsonObject &root)
{
    const QString what = tr("the court");
    const QString court = textOf(member(root, "court", what), what);
    if (court == QLatin1StringView("half"))
        return Court::Half;
    if (court == QLatin1StringView("whole"))
        return Court::Whole;
    // Any court word but "half" or "whole" is refused, with the value quoted.
    fail(tr("the court is %1; it must be \"half\" or \"whole\"").arg(quoted(court)));
}

// Version 5 on: the court's rule set, and positions in its measure.
constexpr int kFirstVersionWithRules = 5;

RuleSet rulesOf(const QJsonObject &root, Court court)
{
    const QString what = tr("the court's rule set");
    const QString key = textOf(member(root, "rules", what), what);
    const std::optional<RuleSet> rules = ruleSetOfKey(key);
    // An unknown key is refused with the key of every row of allCourtRules listed. A known rule
    // set must also offer the play's court, which is why courtOf runs first.
    if (!rules) {
        QStringList keys;
        for (const CourtRules &row : allCourtRules())
            keys.append(QLatin1StringView(row.key));
        fail(tr("%1 is %2; it must be one of %3").arg(what, quoted(key), keys.join(QStringLiteral(", "))));
    }
    if (!offersCourt(*rules, court))
        fail(tr("the court is whole, but %1 is played on a half court").arg(ruleSetName(*rules)));
    return *rules;
}

// Positions of versions 1 to 4 lay on the old court pictures, in twips: each comes to the
// same place of the FIBA court. One off its picture lies nowhere, so that checkPlay refuses
// it as it refused it before.
void fromOldPictures(Play &play)
{
    // Points off the old picture become NaN, and every position and every action point of every
    // step goes through this.
    const auto carried = [court = play.court](QPointF &p) {
        p = isOnOldPicture(court, p) ? fromOldPicture(court, p) : QPointF(qQNaN(), qQNaN());
    };
    for (Step &step : play.steps) {
        for (QPointF &p : step.positions)
            carried(p);
        for (Action &action : step.actions) {
            for (QPointF &p : action.points)
                carried(p);
        }
    }
}

// Version 4 on: each player's position, and what the jerseys show.
constexpr int kFirstVersionWithPositions = 4;

void readRoster(const QJsonObject &root, Roster &players, int version)
{
    const QString where = tr("the roster: ");
    const QJsonObject roster = objectOf(member(root, "roster", tr("the roster")), tr("the roster"));
    // Every one of kPlayerCount players needs an entry under its pieceKey, with a number within
    // -1..kMaxNumber + 1 and a name. Before version 4, the Roster's own default position is kept.
    for (int player = 0; player < kPlayerCount; ++player) {
        const QString label = pieceLabel(player);
        const QJsonObject entry = objectOf(member(roster, pieceKey(player).toLatin1(), where + label), where + label);
        const QString number = where + tr("the number of %1").arg(label);
        const QString name = where + tr("the name of %1").arg(label);
        players[player].number = wholeNumberOf(member(entry, "number", number), number, -1, kMaxNumber + 1);
        players[player].name = textOf(member(entry, "name", name), name);
        if (version < kFirstVersionWithPositions)
            continue;
        const QString positionWhat = where + tr("the position of %1").arg(label);
        const QString position = textOf(member(entry, "position", positionWhat), positionWhat);
        // QString compares equal to a C string by text, so "" finds index 0, which is no position,
        // and the index becomes Position.
        const auto found = std::find(kPositionWords.begin(), kPositionWords.end(), position);
        if (found == kPositionWords.end()) {
            fail(tr("%1 is %2; it must be one of PG, SG, SF, PF, C, or empty for none")
                     .arg(positionWhat, quoted(position)));
        }
        players[player].position = Position(found - kPositionWords.begin());
    }
}

JerseyLabel labelOf(const QJsonObject &labels, const char *key, const QString &what, bool opponents)
{
    const QString word = textOf(member(labels, key, what), what);
    // For allies, the search stops before "x", so "x" reaches the not-found branch and its message
    // offers number, name or position only.
    const auto last = opponents ? kLabelWords.end() : kLabelWords.end() - 1;
    const auto found = std::find(kLabelWords.begin(), last, word);
    if (found == last) {
        fail(opponents ? tr("%1 is %2; it must be number, name, position or x").arg(what, quoted(word))
                       : tr("%1 is %2; it must be number, name or position").arg(what, quoted(word)));
    }
    return JerseyLabel(found - kLabelWords.begin());
}

JerseyLabels readLabels(const QJsonObject &root)
{
    const QString what = tr("what the jerseys show");
    const QJsonObject labels = objectOf(member(root, "labels", what), what);
    return { labelOf(labels, "allies", tr("what the allies' jerseys show"), false),
        labelOf(labels, "opponents", tr("what the opponents' jerseys show"), true) };
}

// Each step must give a pair of numbers for all kPieceCount pieces, ball included. A null
// ballHolder means no holder, and a key must name one of the first kPlayerCount pieces.
Step readStep(const QJsonValue &value, int index)
{
    const QString where = tr("step %1: ").arg(index + 1);
    const QJsonObject object = objectOf(value, tr("step %1").arg(index + 1));
    Step step;
    const QJsonObject positions = objectOf(
        member(object, "positions", where + tr("the table of positions")), where + tr("the table of positions"));
    for (int piece = 0; piece < kPieceCount; ++piece) {
        const QString what = where + tr("the position of %1").arg(pieceName(piece));
        const QJsonValue position = member(positions, pieceKey(piece).toLatin1(), what);
        // toArray of a non-array gives an empty array, so reading pair before the isArray check is
        // harmless.
        const QJsonArray pair = position.toArray();
        if (!position.isArray() || pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble())
            fail(tr("%1 is not a pair of numbers [x, y]").arg(what));
        step.positions[piece] = QPointF(pair[0].toDouble(), pair[1].toDouble());
    }
    const QString holderWhat = where + tr("the ball's holder");
    const QJsonValue holder = member(object, "ballHolder", holderWhat);
    if (holder.isNull()) {
        step.ballHolder = kNoHolder;
    } else {
        const QString key = textOf(holder, holderWhat);
        step.ballHolder = pieceOfKey(key);
        if (step.ballHolder < 0 || step.ballHolder >= kPlayerCount)
            fail(tr("%1 is %2, which is no player").arg(holderWhat, quoted(key)));
    }
    const QString noteWhat = where + tr("the note");
    step.note = textOf(member(object, "note", noteWhat), noteWhat);
    return step;
}

// A player key or null: kNoPlayer for null.
int playerOf(const QJsonValue &value, const QString &what)
{
    if (value.isNull())
        return kNoPlayer;
    const QString key = textOf(value, what);
    const int player = pieceOfKey(key);
    if (player < 0 || player >= kPlayerCount)
        fail(tr("%1 is %2, which is no player").arg(what, quoted(key)));
    return player;
}

Action readAction(const QJsonValue &value, const QString &where, int version)
{
    // where ends in ": ", so chopping 2 leaves e.g. "step 1: action 2" to name the value that is
    // not an object.
    const QJsonObject object = objectOf(value, where.chopped(2));
    Action action;
    const QString kindWhat = where + tr("the kind");
    const QString kind = textOf(member(object, "kind", kindWhat), kindWhat);
    // Before version 4, "slide" is outside the searched range, so it is refused like any unknown
    // word.
    const auto known = version >= kFirstVersionWithSlide ? kKindWords.end() : kKindWords.end() - 1;
    const auto found = std::find(kKindWords.begin(), known, kind);
    if (found == known) {
        fail(version >= kFirstVersionWithSlide
                ? tr("%1 is %2; it must be one of cut, pass, dribble, screen, handoff, shot, pen, text, slide")
                      .arg(kindWhat, quoted(kind))
                : tr("%1 is %2; it must be one of cut, pass, dribble, screen, handoff, shot, pen, text")
                      .arg(kindWhat, quoted(kind)));
    }
    action.kind = ActionKind(found - kKindWords.begin());
    const QString playerWhat = where + tr("the player");
    action.player = playerOf(member(object, "player", playerWhat), playerWhat);
    const QString receiverWhat = where + tr("the receiver");
    action.receiver = playerOf(member(object, "receiver", receiverWhat), receiverWhat);
    const QString pointsWhat = where + tr("the points");
    const QJsonValue points = member(object, "points", pointsWhat);
    if (!points.isArray())
        fail(tr("%1 are not a JSON array").arg(pointsWhat));
    const QJsonArray list = points.toArray();
    // The count is checked before reserve, so a huge array never reserves more than kMaxPoints.
    if (list.size() > kMaxPoints)
        fail(tr("%1 number %2; an action has at most %3").arg(pointsWhat).arg(list.size()).arg(kMaxPoints));
    action.points.reserve(list.size());
    for (const QJsonValue &point : list) {
        const QJsonArray pair = point.toArray();
        if (!point.isArray() || pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble())
            fail(tr("%1: a point is not a pair of numbers [x, y]").arg(pointsWhat));
        action.points.append(QPointF(pair[0].toDouble(), pair[1].toDouble()));
    }
    // colour and text are optional members. A colour must be exactly # and six hex digits before
    // QColor reads it, so an invalid colour can only mean none.
    if (const QJsonValue colour = object.value(QLatin1StringView("colour")); !colour.isUndefined()) {
        const QString colourWhat = where + tr("the colour");
        const QString name = textOf(colour, colourWhat);
        // Anchored at the very end: "$" alone would let a final line break through.
        static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("#[0-9a-fA-F]{6}")));
        if (!pattern.match(name).hasMatch())
            fail(tr("%1 is %2; it must be written #rrggbb").arg(colourWhat, quoted(name)));
        action.colour = QColor::fromString(name);
    }
    if (const QJsonValue text = object.value(QLatin1StringView("text")); !text.isUndefined())
        action.text = textOf(text, where + tr("the text"));
    return action;
}

void readActions(const QJsonValue &value, Step &step, int index, int version)
{
    const QString where = tr("step %1: ").arg(index + 1);
    // readStep has already proved the step is an object, so toObject here cannot lose data.
    const QJsonValue actions = member(value.toObject(), "actions", where + tr("the list of actions"));
    if (!actions.isArray())
        fail(where + tr("the list of actions is not a JSON array"));
    const QJsonArray list = actions.toArray();
    if (list.size() > kMaxActions)
        fail(where + tr("the step has %1 actions; a step has at most %2").arg(list.size()).arg(kMaxActions));
    step.actions.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        step.actions.append(readAction(list[i], where + tr("action %1: ").arg(i + 1), version));
}

void readTags(const QJsonObject &root, Play &play)
{
    const QJsonValue tags = member(root, "tags", tr("the list of tags"));
    if (!tags.isArray())
        fail(tr("the list of tags is not a JSON array"));
    const QJsonArray list = tags.toArray();
    // Only the count and the text type are checked here. Emptiness, length, line breaks and
    // duplicates wait for checkTags, through checkPlay.
    if (list.size() > kMaxTags)
        fail(tr("the play has %1 tags; a play has at most %2").arg(list.size()).arg(kMaxTags));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString what = tr("tag %1").arg(i + 1);
        play.tags.append(textOf(list[i], what));
    }
}

Play readPlay(const QJsonObject &root, int version)
{
    Play play;
    // The court is read before the rules, because rulesOf refuses a rule set that does not offer
    // it.
    play.court = courtOf(root);
    if (version >= kFirstVersionWithRules)
        play.rules = rulesOf(root, play.court);
    readRoster(root, play.roster, version);
    // Earlier versions show numbers, as the defaults do.
    if (version >= kFirstVersionWithPositions)
        play.labels = readLabels(root);
    const QJsonValue steps = member(root, "steps", tr("the list of steps"));
    if (!steps.isArray())
        fail(tr("the list of steps is not a JSON array"));
    const QJsonArray list = steps.toArray();
    if (list.size() > kMaxSteps)
        fail(tr("the play has %1 steps; a play has at most %2").arg(list.size()).arg(kMaxSteps));
    play.steps.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Actions are read from the same step value just after readStep, so a fault in step 2 is
        // reported before any member of step 3 is read.
        play.steps.append(readStep(list[i], int(i)));
        // Version 1 has no actions.
        if (version >= 2)
            readActions(list[i], play.steps.back(), int(i), version);
    }
    // Versions 1 and 2 have no tags.
    if (version >= 3)
        readTags(root, play);
    // Carrying runs last, once every position and action point has been read, and before checkPlay
    // judges them against the court.
    if (version < kFirstVersionWithRules)
        fromOldPictures(play);
    return play;
}

QJsonValue playerValue(int player)
{
    // Mirrors playerOf: kNoPlayer is written as null and read back as kNoPlayer.
    return player == kNoPlayer ? QJsonValue(QJsonValue::Null) : QJsonValue(pieceKey(player));
}

QJsonObject actionObject(const Action &action)
{
    QJsonArray points;
    for (const QPointF &p : action.points)
        points.append(QJsonArray { p.x(), p.y() });
    QJsonObject object { { "kind", kindWord(action.kind) }, { "player", playerValue(action.player) },
        { "receiver", playerValue(action.receiver) }, { "points", points } };
    // The colour is written only when valid, in #rrggbb form as the reader demands. Text is
    // written for every Text action, even an empty one, and for other kinds only when present.
    if (action.colour.isValid())
        object.insert("colour", action.colour.name(QColor::HexRgb));
    if (action.kind == ActionKind::Text || !action.text.isEmpty())
        object.insert("text", action.text);
    return object;
}

QJsonObject rosterObject(const Roster &players)
{
    QJsonObject roster;
    for (int player = 0; player < kPlayerCount; ++player) {
        const Player &entry = players[player];
        roster.insert(pieceKey(player),
            QJsonObject { { "number", entry.number }, { "name", entry.name },
                { "position", QLatin1StringView(kPositionWords[size_t(entry.position)]) } });
    }
    return roster;
}

QJsonObject labelsObject(const JerseyLabels &labels)
{
    return QJsonObject { { "allies", QLatin1StringView(kLabelWords[size_t(labels.allies)]) },
        { "opponents", QLatin1StringView(kLabelWords[size_t(labels.opponents)]) } };
}

QJsonObject toObject(const Play &play)
{
    QJsonArray steps;
    for (const Step &step : play.steps) {
        QJsonObject positions;
        for (int piece = 0; piece < kPieceCount; ++piece)
            positions.insert(pieceKey(piece), QJsonArray { step.positions[piece].x(), step.positions[piece].y() });
        const QJsonValue holder
            = step.ballHolder == kNoHolder ? QJsonValue(QJsonValue::Null) : QJsonValue(pieceKey(step.ballHolder));
        QJsonArray actions;
        for (const Action &action : step.actions)
            actions.append(actionObject(action));
        steps.append(QJsonObject {
            { "positions", positions }, { "ballHolder", holder }, { "note", step.note }, { "actions", actions } });
    }
    // A play is always written as the current kFormatVersion with every member, so a saved file is
    // read through the newest branches of readPlay.
    return QJsonObject {
        { "format", QLatin1StringView(kFormatName) },
        { "version", kFormatVersion },
        { "court", play.court == Court::Half ? "half" : "whole" },
        { "rules", QLatin1StringView(courtRules(play.rules).key) },
        { "roster", rosterObject(play.roster) },
        { "labels", labelsObject(play.labels) },
        { "steps", steps },
        { "tags", QJsonArray::fromStringList(play.tags) },
    };
}

// Whether the array or object opening at a byte of compact JSON holds only numbers, text,
// true, false and null.
bool holdsOnlyValues(const QByteArray &compact, qsizetype open)
{
    // Text is skipped with its escapes, so a bracket inside a string does not count. The first
    // nested opener means false, and the first closer means true: [1,2] holds only values, and
    // {"a":[1]} does not.
    bool inString = false;
    for (qsizetype i = open + 1; i < compact.size(); ++i) {
        const char c = compact[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            return false;
        } else if (c == '}' || c == ']') {
            return true;
        }
    }
    return true;
}

// Compact JSON laid out for a person: each member of an object on a line of its own,
// indented four spaces a level, but an array or object of plain values on one line, so
// that a position reads "[7927.5, 2400]" and a roster entry fits a line.
QByteArray laidOut(const QByteArray &compact)
{
    QByteArray out;
    // Half again the compact size is reserved as room for the added spaces and line breaks.
    out.reserve(compact.size() + compact.size() / 2);
    int depth = 0;
    // inlineDepth above zero keeps every bracket and comma on the current line until the matching
    // close.
    int inlineDepth = 0; // containers open within one line
    bool inString = false;
    const auto newLine = [&] {
        out += '\n';
        out.append(depth * 4, ' ');
    };
    // Compact {"a":[1,2],"b":{"c":3}} comes out as a brace, then "a": [1, 2], and "b": {"c": 3}
    // each on its own line indented four spaces, then the closing brace. Strings are copied as
    // they are, with an escaped character copied whole so that \" does not end them.
    for (qsizetype i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        if (inString) {
            out += c;
            if (c == '\\')
                out += compact[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            out += c;
            break;
        case '{':
        case '[':
            out += c;
            // A container whose contents hold no nested container stays on its line. Any other
            // opens a level and a new line.
            if (inlineDepth > 0 || holdsOnlyValues(compact, i)) {
                ++inlineDepth;
            } else {
                ++depth;
                newLine();
            }
            break;
        case '}':
        case ']':
            if (inlineDepth > 0) {
                --inlineDepth;
            } else {
                --depth;
                newLine();
            }
            out += c;
            break;
        case ',':
            out += ',';
            if (inlineDepth > 0)
                out += ' ';
            else
                newLine();
            break;
        case ':':
            out += ": ";
            break;
        default:
            out += c;
        }
    }
    // The output always ends in a line break.
    out += '\n';
    return out;
}

QString sizeText(qint64 bytes)
{
    // A size in powers of 1024 with one decimal, in the user's locale, for messages about file
    // limits.
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

// Returns the first fault in order: count, then per tag blank, length in characters, line break
// and duplicate. indexOf finds the first equal tag, so in ["zone", "press", "zone"] tag 3 is
// reported; the comparison is case-sensitive.
QString checkTags(const QStringList &tags)
{
    if (tags.size() > kMaxTags)
        return tr("the play has %1 tags; a play has at most %2").arg(tags.size()).arg(kMaxTags);
    for (qsizetype i = 0; i < tags.size(); ++i) {
        const QString &tag = tags[i];
        const QString where = tr("tag %1: ").arg(i + 1);
        if (tag.trimmed().isEmpty())
            return where + tr("it is empty");
        if (characterCount(tag) > kMaxTagLength)
            return where + tr("it is longer than %1 characters").arg(kMaxTagLength);
        if (tag.contains(QLatin1Char('\n')) || tag.contains(QLatin1Char('\r')))
            return where + tr("it holds a line break");
        if (tags.indexOf(tag) < i)
            return where + tr("%1 is there twice").arg(quoted(tag));
    }
    return {};
}

QString checkRoster(const Roster &roster, const JerseyLabels &labels)
{
    for (int player = 0; player < kPlayerCount; ++player) {
        const Player &entry = roster[player];
        // This is where the -1 and kMaxNumber + 1 that wholeNumberOf clamped to are refused.
        if (entry.number < 0 || entry.number > kMaxNumber) {
            return tr("the roster: the number of %1 lies outside 0 to %2").arg(pieceLabel(player)).arg(kMaxNumber);
        }
        if (characterCount(entry.name) > kMaxNameLength) {
            return tr("the roster: the name of %1 is longer than %2 characters")
                .arg(pieceLabel(player))
                .arg(kMaxNameLength);
        }
        // Position and labels are checked as ints, so that a value cast from an out-of-range int
        // in a play built in memory is also refused before it indexes a word table.
        if (int(entry.position) < 0 || int(entry.position) >= kPositionCount)
            return tr("the roster: the position of %1 is none of PG, SG, SF, PF, C").arg(pieceLabel(player));
    }
    // Allies may show number, name or position, while opponents may also show x.
    const auto knownLabel = [](JerseyLabel label, bool opponents) {
        return int(label) >= 0 && int(label) <= (opponents ? int(JerseyLabel::X) : int(JerseyLabel::Position));
    };
    if (!knownLabel(labels.allies, false))
        return tr("what the allies' jerseys show must be number, name or position");
    if (!knownLabel(labels.opponents, true))
        return tr("what the opponents' jerseys show must be number, name, position or x");
    return {};
}

QString checkPlay(const Play &play)
{
    // The first fault found is returned, in the order steps, rules, roster, tags, and then each
    // step in turn.
    if (play.steps.isEmpty())
        return tr("the play has no steps");
    if (play.steps.size() > kMaxSteps)
        return tr("the play has %1 steps; a play has at most %2").arg(play.steps.size()).arg(kMaxSteps);
    if (int(play.rules) < 0 || int(play.rules) >= int(allCourtRules().size()))
        return tr("the court's rule set is none this program knows");
    if (!offersCourt(play.rules, play.court))
        return tr("the court is whole, but %1 is played on a half court").arg(ruleSetName(play.rules));
    if (const QString fault = checkRoster(play.roster, play.labels); !fault.isEmpty())
        return fault;
    if (const QString fault = checkTags(play.tags); !fault.isEmpty())
        return fault;
    for (qsizetype i = 0; i < play.steps.size(); ++i) {
        const Step &step = play.steps[i];
        const QString where = tr("step %1: ").arg(i + 1);
        for (int piece = 0; piece < kPieceCount; ++piece) {
            // Every piece, ball included, must lie on the court, which is where a NaN point from
            // fromOldPictures is refused.
            if (!isOnCourt(play, step.positions[piece]))
                return where + tr("the position of %1 lies outside the court").arg(pieceName(piece));
        }
        if (step.ballHolder != kNoHolder && (step.ballHolder < 0 || step.ballHolder >= kPlayerCount))
            return where + tr("the ball's holder is no player");
        if (characterCount(step.note) > kMaxNoteLength)
            return where + tr("the note is longer than %1 characters").arg(kMaxNoteLength);
        if (const QString fault = checkActionValues(play, int(i)); !fault.isEmpty())
            return fault;
    }
    return {};
}

QByteArray toJson(const Play &play)
{
    // Always laid out, whatever the size, unlike writePlayFile, which falls back to compact text
    // at the limit.
    return laidOut(QJsonDocument(toObject(play)).toJson(QJsonDocument::Compact));
}

ReadResult fromJson(const QByteArray &data)
{
    // Only a Fault is caught, so any other exception leaves this function.
    try {
        const QJsonObject root = parseDocument(data);
        Play play = readPlay(root, formatVersion(root));
        if (const QString fault = checkPlay(play); !fault.isEmpty())
            fail(fault);
        return { std::move(play), {} };
    } catch (const Fault &fault) {
        return { {}, fault.message };
    }
}

namespace {

// The bytes of a file of at most maxSize bytes, or why they cannot be had. Looked at before
// it is opened, so that a huge file is refused without reading it; opened without waiting,
// should a pipe have taken its place meanwhile.
QString readWholeFile(const QString &path, qint64 maxSize, const QString &tooLarge, QByteArray &data)
{
    const QFileInfo info(path);
    // Missing files, folders and devices, pipes or sockets each get their own message before the
    // file is opened.
    if (!info.exists())
        return tr("there is no such file");
    if (info.isDir())
        return tr("it is a folder, not a play file");
    if (!info.isFile())
        return tr("it is not an ordinary file (a device, a pipe or a socket)");
    // The size on disk is checked first, so a huge file is refused unread.
    if (info.size() > maxSize)
        return tooLarge.arg(sizeText(info.size()), sizeText(maxSize));
    QFile file;
    if (QString error; !openOrdinaryFile(file, path, error))
        return error;
    // At most one byte past the limit, should the file have grown since it was looked at.
    data = file.read(maxSize + 1);
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    if (data.size() > maxSize)
        return tooLarge.arg(sizeText(data.size()), sizeText(maxSize));
    return {};
}

} // namespace

ReadResult readPlayFile(const QString &path)
{
    QByteArray data;
    const QString tooLarge = tr("the file is too large for a play (%1; a play file holds at most %2)");
    if (const QString error = readWholeFile(path, kMaxFileSize, tooLarge, data); !error.isEmpty())
        return { {}, error };
    return fromJson(data);
}

QString writePlayFile(const Play &play, const QString &path)
{
    // Never a file this program could not read back.
    if (const QString fault = checkPlay(play); !fault.isEmpty())
        return fault;
    QByteArray bytes = QJsonDocument(toObject(play)).toJson(QJsonDocument::Compact);
    // The laid-out text is kept only while it fits kMaxFileSize. Otherwise the compact text is
    // saved, and only when even that is too large does saving fail.
    if (const QByteArray readable = laidOut(bytes); readable.size() <= kMaxFileSize)
        bytes = readable;
    if (bytes.size() > kMaxFileSize) {
        return tr("the play is too large to save (%1; a play file holds at most %2): shorten its notes")
            .arg(sizeText(bytes.size()), sizeText(kMaxFileSize));
    }
    return writeFileWhole(path, bytes);
}

} // namespace play

namespace play {

QString teamRosterPath(const QString &folder)
{
    return QDir(folder).filePath(QLatin1StringView(kTeamRosterFileName));
}

QByteArray teamRosterToJson(const TeamRoster &team)
{
    const QJsonObject root {
        { "format", QLatin1StringView(kTeamRosterFormatName) },
        { "version", kTeamRosterVersion },
        { "roster", rosterObject(team.players) },
        { "labels", labelsObject(team.labels) },
    };
    return laidOut(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

TeamRosterRead teamRosterFromJson(const QByteArray &data)
{
    try {
        const QJsonObject root = parseDocument(data);
        const QJsonValue format = root.value(QLatin1StringView("format"));
        // Unlike a play file, a roster's format has a single message whether it is missing or
        // wrong.
        if (format.toString() != QLatin1StringView(kTeamRosterFormatName))
            fail(tr("not a team roster: its format is not %1").arg(QLatin1StringView(kTeamRosterFormatName)));
        const QString what = tr("the format version");
        const double version = numberOf(member(root, "version", what), what);
        if (version != std::trunc(version) || version < 1)
            fail(tr("the format version is %1; versions are whole numbers from 1").arg(version));
        if (version > kTeamRosterVersion) {
            fail(tr("it was written by a newer version of Hoopwright Playbook (roster format %1); this one reads up to "
                    "roster format %2")
                     .arg(version)
                     .arg(kTeamRosterVersion));
        }
        TeamRoster team;
        // The roster is read as version 4 whatever its own version, so every entry must give a
        // position and the labels are always required.
        readRoster(root, team.players, kFirstVersionWithPositions);
        team.labels = readLabels(root);
        if (const QString fault = checkRoster(team.players, team.labels); !fault.isEmpty())
            fail(fault);
        return { team, {} };
    } catch (const Fault &fault) {
        return { {}, fault.message };
    }
}

TeamRosterRead readTeamRoster(const QString &path)
{
    QByteArray data;
    const QString tooLarge = tr("the file is too large for a team roster (%1; a roster holds at most %2)");
    if (const QString error = readWholeFile(path, kMaxTeamRosterSize, tooLarge, data); !error.isEmpty())
        return { {}, error };
    return teamRosterFromJson(data);
}

QString writeTeamRoster(const TeamRoster &team, const QString &path)
{
    // A roster is checked before it is written, so a file that checkRoster would refuse on reading
    // is never written.
    if (const QString fault = checkRoster(team.players, team.labels); !fault.isEmpty())
        return fault;
    return writeFileWhole(path, teamRosterToJson(team));
}

} // namespace play
