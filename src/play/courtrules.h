#pragma once

#include <QLocale>
#include <QString>

#include <optional>
#include <span>

// The courts of the rule sets a coach may play by, as a table of their measures: one row a
// rule set, every measure in centimetres as the rulebook sets it (feet and inches converted
// exactly), so that the lines can be drawn where the rules put them and as wide as they say.
// courtgeometry.h makes the lines from a row.
namespace play {

// Half a court, with one basket, or the whole court with both.
enum class Court { Half, Whole };

enum class RuleSet { Fiba, Nba, NcaaMen, NcaaWomen, HighSchool, Fiba3x3, Mini };

inline constexpr double metres(double m)
{
    return m * 100;
}

inline constexpr double inches(double in)
{
    return in * 2.54;
}

inline constexpr double feet(double ft, double in = 0)
{
    return inches(ft * 12 + in);
}

// A mark beside each lane line, outside the lane, that places the players along it for a free
// throw: a short line, or the wider block, each drawn as a filled rectangle.
struct LaneMark {
    double fromEndLine; // from the end line's inner edge to the mark's side nearer to it
    double along; // its size along the lane line
    double depth; // how far it reaches out from the lane line's outer edge
};

// A short mark across a sideline, on the court or beyond it.
struct SidelineMark {
    double fromEndLine; // from the end line's inner edge to the mark's side farther from it
    double length; // across the sideline
    bool outside; // beyond the sideline's outer edge rather than on the court
    bool bothSidelines; // else on the top sideline only (opposite the scorer's table)
};

struct CourtRules {
    RuleSet ruleSet = RuleSet::Fiba;
    const char *key = ""; // stable, for files and settings
    const char *name = ""; // as a coach knows it (English; see ruleSetName)
    bool halfCourtOnly = false; // the game is played on one basket's court alone

    // The court inside the boundary lines (which are out of bounds): end line to end line,
    // or, for a half-court game, end line to the far boundary line; and sideline to sideline.
    double length = 0;
    double width = 0;
    double lineWidth = 0; // every line; the marks give their own sizes

    // The basket: the backboard's front face from the end line's inner edge and its width,
    // the ring's inner diameter and the ring's centre from the end line's inner edge.
    double backboardFromEndLine = 0;
    double backboardWidth = 0;
    double ringDiameter = 0;
    double basketFromEndLine = 0;

    // The three-point line (FIBA 3x3: the two-point line), 0 where there is none: the arc's
    // outer edge from the basket's centre, and its straight parts' outer edge from the
    // sideline's inner edge (they run from the end line to where they meet the arc). The line
    // itself lies inside the distance, on the nearer side.
    double threePointRadius = 0;
    double threePointFromSideline = 0;

    // The lane, a rectangle in every rule set: its width to the lane lines' outer edges, and
    // the free-throw line's far edge from the end line's inner edge. The free-throw circle's
    // outer edge from the free-throw line's middle; its half inside the lane is drawn as
    // freeThrowDashes dashes of freeThrowDashLength, or not at all where the count is 0.
    double laneWidth = 0;
    double freeThrowLine = 0;
    double freeThrowCircleRadius = 0;
    int freeThrowDashes = 0;
    double freeThrowDashLength = 0;

    // The restricted area's (no-charge semicircle's) arc, its inner edge from the basket's
    // centre, 0 where there is none; straight lines join it to the backboard's face.
    double restrictedRadius = 0;

    // The centre circle's outer edge from the court's centre (0: none), the inner circle's
    // likewise, and how far the centre line reaches beyond the sidelines' outer edges.
    double centreCircleRadius = 0;
    double innerCircleRadius = 0;
    double centreLineOverhang = 0;

    std::span<const LaneMark> laneMarks; // along each lane line
    std::span<const SidelineMark> sidelineMarks; // at each end
};

// Every rule set's row, in the order of RuleSet.
std::span<const CourtRules> allCourtRules();
const CourtRules &courtRules(RuleSet ruleSet);

// The rule set's name for a person, translated.
QString ruleSetName(RuleSet ruleSet);

// The rule set of a key (CourtRules::key), or nothing for a key no rule set has.
std::optional<RuleSet> ruleSetOfKey(const QString &key);

// The rule set a coach in the locale's country most likely plays by: high school in the
// United States, FIBA elsewhere.
RuleSet usualRuleSet(const QLocale &locale);

// Whether a rule set's game is played on that court: a half court for every one, a whole
// court for all but the half-court games.
bool offersCourt(RuleSet ruleSet, Court court);

} // namespace play
