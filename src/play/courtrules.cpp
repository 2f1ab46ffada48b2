#include "play/courtrules.h"

#include <QCoreApplication>

#include <iterator>

namespace play {

namespace {

// FIBA's rebound places beside the lane: the first line 1.75 m from the end line, then a
// place of 0.85 m, the block (neutral zone) 0.40 m wide, and two more places of 0.85 m each
// closed by a line; the lines 5 cm wide, the lines and the block reaching 10 cm out.
constexpr LaneMark kFibaLaneMarks[] = {
    { metres(1.75), metres(0.05), metres(0.10) },
    { metres(2.65), metres(0.40), metres(0.10) },
    { metres(3.90), metres(0.05), metres(0.10) },
    { metres(4.80), metres(0.05), metres(0.10) },
};

// The lane spaces of the American courts: the block (neutral zone) 7 ft from the end line and
// 12 in wide, then two spaces of 3 ft, each closed by a mark 2 in wide; marks and block reach
// 8 in out (NCAA, high school) or 6 in (NBA).
constexpr LaneMark kCollegeLaneMarks[] = {
    { feet(7), inches(12), inches(8) },
    { feet(11), inches(2), inches(8) },
    { feet(14, 2), inches(2), inches(8) },
};
constexpr LaneMark kNbaLaneMarks[] = {
    { feet(7), inches(12), inches(6) },
    { feet(11), inches(2), inches(6) },
    { feet(14, 2), inches(2), inches(6) },
};

// FIBA's throw-in line: 15 cm long, outside the court on the sideline opposite the scorer's
// table, its far edge 8.325 m from the end line.
constexpr SidelineMark kFibaSidelineMarks[] = {
    { metres(8.325), metres(0.15), true, false },
};
// The NBA's marks on both sidelines 28 ft from each baseline, 3 ft long into the court.
constexpr SidelineMark kNbaSidelineMarks[] = {
    { feet(28), feet(3), false, true },
};
// NCAA women's marks on both sidelines 28 ft from each end line, 12 in long into the court.
constexpr SidelineMark kNcaaWomenSidelineMarks[] = {
    { feet(28), inches(12), false, true },
};

constexpr CourtRules kNcaaMen {
    // NCAA men: a 94 x 50 ft court; lines 2 in wide. The three-point line 22 ft 1 3/4 in
    // (6.75 m) from the basket's centre, its straight parts 40 1/8 in from the sidelines
    // (21 ft 7 7/8 in from the basket's centre). The lane 12 ft wide; the free-throw line
    // 15 ft from the backboard's face, 19 ft from the end line; the free-throw circle
    // 6 ft, none inside the lane. The restricted area 4 ft to its inner edge. The centre
    // circle 6 ft.
    .ruleSet = RuleSet::NcaaMen,
    .key = "ncaa-men",
    .name = QT_TRANSLATE_NOOP("play", "NCAA men"),
    .length = feet(94),
    .width = feet(50),
    .lineWidth = inches(2),
    .backboardFromEndLine = feet(4),
    .backboardWidth = feet(6),
    .ringDiameter = inches(18),
    .basketFromEndLine = inches(63),
    .threePointRadius = feet(22, 1.75),
    .threePointFromSideline = inches(40.125),
    .laneWidth = feet(12),
    .freeThrowLine = feet(19),
    .freeThrowCircleRadius = feet(6),
    .restrictedRadius = feet(4),
    .centreCircleRadius = feet(6),
    .laneMarks = kCollegeLaneMarks,
};

// NCAA women: the men's court and lines (the three-point line at the same 22 ft 1 3/4 in),
// with the marks 28 ft from each end line on the sidelines.
constexpr CourtRules kNcaaWomen = [] {
    CourtRules rules = kNcaaMen;
    rules.ruleSet = RuleSet::NcaaWomen;
    rules.key = "ncaa-women";
    rules.name = QT_TRANSLATE_NOOP("play", "NCAA women");
    rules.sidelineMarks = kNcaaWomenSidelineMarks;
    return rules;
}();

// The American baskets alike: the backboard 6 ft wide, its face 4 ft in from the end line, an
// 18 in ring whose centre is 63 in from the end line (6 in off the face).
constexpr CourtRules kRules[] = {
    {
        // FIBA: a 28 x 15 m court; lines 5 cm wide. The backboard 1.80 m wide, its face 1.20 m
        // from the end line; a 45 cm ring centred 1.575 m from the end line. The three-point
        // line 6.75 m from the basket's centre, its straight parts 0.90 m from the sidelines
        // (6.60 m from the basket's centre). The lane 4.90 m wide; the free-throw line's far
        // edge 5.80 m from the end line; the free-throw semicircle 1.80 m, none inside the
        // lane. The no-charge semicircle 1.25 m to its inner edge. The centre circle 1.80 m;
        // the centre line 15 cm beyond each sideline.
        .ruleSet = RuleSet::Fiba,
        .key = "fiba",
        .name = QT_TRANSLATE_NOOP("play", "FIBA"),
        .length = metres(28),
        .width = metres(15),
        .lineWidth = metres(0.05),
        .backboardFromEndLine = metres(1.20),
        .backboardWidth = metres(1.80),
        .ringDiameter = metres(0.45),
        .basketFromEndLine = metres(1.575),
        .threePointRadius = metres(6.75),
        .threePointFromSideline = metres(0.90),
        .laneWidth = metres(4.90),
        .freeThrowLine = metres(5.80),
        .freeThrowCircleRadius = metres(1.80),
        .restrictedRadius = metres(1.25),
        .centreCircleRadius = metres(1.80),
        .centreLineOverhang = metres(0.15),
        .laneMarks = kFibaLaneMarks,
        .sidelineMarks = kFibaSidelineMarks,
    },
    {
        // NBA: a 94 x 50 ft court; lines 2 in wide. The three-point arc 23 ft 9 in from the
        // basket's centre, its straight parts 3 ft from the sidelines (22 ft from the basket's
        // centre). The lane 16 ft wide; the free-throw line 15 ft from the backboard's face,
        // 19 ft from the baseline; the free-throw circle 6 ft, its half in the lane dashed
        // (eight dashes of 16 in). The restricted area 4 ft to its inner edge. The centre
        // circle 6 ft, the inner circle 2 ft.
        .ruleSet = RuleSet::Nba,
        .key = "nba",
        .name = QT_TRANSLATE_NOOP("play", "NBA"),
        .length = feet(94),
        .width = feet(50),
        .lineWidth = inches(2),
        .backboardFromEndLine = feet(4),
        .backboardWidth = feet(6),
        .ringDiameter = inches(18),
        .basketFromEndLine = inches(63),
        .threePointRadius = feet(23, 9),
        .threePointFromSideline = feet(3),
        .laneWidth = feet(16),
        .freeThrowLine = feet(19),
        .freeThrowCircleRadius = feet(6),
        .freeThrowDashes = 8,
        .freeThrowDashLength = inches(16),
        .restrictedRadius = feet(4),
        .centreCircleRadius = feet(6),
        .innerCircleRadius = feet(2),
        .laneMarks = kNbaLaneMarks,
        .sidelineMarks = kNbaSidelineMarks,
    },
    kNcaaMen,
    kNcaaWomen,
    {
        // US high school: an 84 x 50 ft court; lines 2 in wide. The three-point line 19 ft
        // 9 in from the basket's centre, its straight parts 5 ft 3 in from the sidelines and
        // 63 in long, reaching the arc level with the basket. The lane 12 ft wide; the
        // free-throw line 15 ft from the backboard's face; the free-throw circle 6 ft, its half
        // in the lane dashed (eight dashes of 16 in). No restricted area. The centre circle
        // 6 ft.
        .ruleSet = RuleSet::HighSchool,
        .key = "high-school",
        .name = QT_TRANSLATE_NOOP("play", "High school (US)"),
        .length = feet(84),
        .width = feet(50),
        .lineWidth = inches(2),
        .backboardFromEndLine = feet(4),
        .backboardWidth = feet(6),
        .ringDiameter = inches(18),
        .basketFromEndLine = inches(63),
        .threePointRadius = feet(19, 9),
        .threePointFromSideline = feet(5, 3),
        .laneWidth = feet(12),
        .freeThrowLine = feet(19),
        .freeThrowCircleRadius = feet(6),
        .freeThrowDashes = 8,
        .freeThrowDashLength = inches(16),
        .centreCircleRadius = feet(6),
        .laneMarks = kCollegeLaneMarks,
    },
    {
        // FIBA 3x3: a half court 15 m wide and 11 m from the end line to the far boundary
        // line, with FIBA's basket and zones: the two-point line at 6.75 m (0.90 m from the
        // sidelines), the lane 4.90 m, the free-throw line at 5.80 m, the no-charge
        // semicircle at 1.25 m. No rebound places: the free throws are taken without them.
        .ruleSet = RuleSet::Fiba3x3,
        .key = "fiba-3x3",
        .name = QT_TRANSLATE_NOOP("play", "FIBA 3x3"),
        .halfCourtOnly = true,
        .length = metres(11),
        .width = metres(15),
        .lineWidth = metres(0.05),
        .backboardFromEndLine = metres(1.20),
        .backboardWidth = metres(1.80),
        .ringDiameter = metres(0.45),
        .basketFromEndLine = metres(1.575),
        .threePointRadius = metres(6.75),
        .threePointFromSideline = metres(0.90),
        .laneWidth = metres(4.90),
        .freeThrowLine = metres(5.80),
        .freeThrowCircleRadius = metres(1.80),
        .restrictedRadius = metres(1.25),
    },
    {
        // Mini-basketball: FIBA's 28 x 15 m court and lines, with the free-throw line 4 m from
        // the backboard's face (5.20 m from the end line), the lane ending there, no
        // three-point line, and the smaller backboard, 1.20 m wide.
        .ruleSet = RuleSet::Mini,
        .key = "mini",
        .name = QT_TRANSLATE_NOOP("play", "Mini-basketball"),
        .length = metres(28),
        .width = metres(15),
        .lineWidth = metres(0.05),
        .backboardFromEndLine = metres(1.20),
        .backboardWidth = metres(1.20),
        .ringDiameter = metres(0.45),
        .basketFromEndLine = metres(1.575),
        .laneWidth = metres(4.90),
        .freeThrowLine = metres(5.20),
        .freeThrowCircleRadius = metres(1.80),
        .restrictedRadius = metres(1.25),
        .centreCircleRadius = metres(1.80),
        .centreLineOverhang = metres(0.15),
        .laneMarks = kFibaLaneMarks,
    },
};

// courtRules looks a row up by its rule set's number.
constexpr bool rowsInOrder()
{
    for (std::size_t i = 0; i < std::size(kRules); ++i) {
        if (static_cast<std::size_t>(kRules[i].ruleSet) != i)
            return false;
    }
    return true;
}
static_assert(rowsInOrder());

} // namespace

std::span<const CourtRules> allCourtRules()
{
    return kRules;
}

const CourtRules &courtRules(RuleSet ruleSet)
{
    return kRules[static_cast<int>(ruleSet)];
}

QString ruleSetName(RuleSet ruleSet)
{
    return QCoreApplication::translate("play", courtRules(ruleSet).name);
}

std::optional<RuleSet> ruleSetOfKey(const QString &key)
{
    for (const CourtRules &rules : kRules) {
        if (key == QLatin1StringView(rules.key))
            return rules.ruleSet;
    }
    return std::nullopt;
}

RuleSet usualRuleSet(const QLocale &locale)
{
    return locale.territory() == QLocale::UnitedStates ? RuleSet::HighSchool : RuleSet::Fiba;
}

bool offersCourt(RuleSet ruleSet, Court court)
{
    return court == Court::Half || !courtRules(ruleSet).halfCourtOnly;
}

} // namespace play
