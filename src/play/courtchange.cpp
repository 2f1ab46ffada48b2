#include "play/courtchange.h"

#include "play/courtgeometry.h"
#include "play/motion.h"

#include <QTransform>

namespace play {

namespace {

// What keeps a point where it is relative to a basket of one court, at a basket of another:
// moved with it, or turned half round about it.
QTransform basketToBasket(QPointF from, QPointF to, bool turned)
{
    QTransform transform = QTransform::fromTranslate(-from.x(), -from.y());
    if (turned)
        transform *= QTransform::fromScale(-1, -1);
    return transform * QTransform::fromTranslate(to.x(), to.y());
}

} // namespace

Play onCourt(const Play &play, RuleSet rules, Court court)
{
    Play result = play;
    result.rules = rules;
    result.court = offersCourt(rules, court) ? court : Court::Half;
    const CourtGeometry &from = courtOf(play);
    const CourtGeometry &to = courtOf(result);
    // For the points of the left-hand half (or of all, to or from a half court) and of the
    // right-hand half.
    QTransform left = basketToBasket(from.baskets.value(0), to.baskets.value(0), false);
    QTransform right = left;
    if (from.court == Court::Whole && to.court == Court::Whole)
        right = basketToBasket(from.baskets.value(1), to.baskets.value(1), false);
    else if (from.court == Court::Whole && attackedEnd(play) == CourtEnd::Right)
        left = right = basketToBasket(from.baskets.value(1), to.baskets.value(0), true);
    const auto carried = [&](QPointF p) { return toCourtEdge(result, (p.x() < 0 ? left : right).map(p)); };
    for (Step &step : result.steps) {
        for (QPointF &p : step.positions)
            p = carried(p);
        for (Action &action : step.actions) {
            for (QPointF &p : action.points)
                p = carried(p);
        }
    }
    settle(result);
    return result;
}

} // namespace play
