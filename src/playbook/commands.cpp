#include "playbook/commands.h"

#include "play/courtchange.h"
#include "play/motion.h"
#include "playbook/playdocument.h"

#include <QLineF>

namespace {

// How near a jersey's centre a dropped ball must land to be that player's, in centimetres.
constexpr double kReach = 86;

enum CommandId { EditNoteId = 1 };

} // namespace

StepChanges StepChanges::between(const QList<play::Step> &before, const QList<play::Step> &after)
{
    Q_ASSERT(before.size() == after.size());
    StepChanges changes;
    for (int step = 0; step < after.size(); ++step) {
        if (before.at(step) != after.at(step)) {
            changes.indices.append(step);
            changes.before.append(before.at(step));
            changes.after.append(after.at(step));
        }
    }
    return changes;
}

void StepChanges::apply(PlayDocument &document, bool forward) const
{
    const QList<play::Step> &values = forward ? after : before;
    for (qsizetype i = 0; i < indices.size(); ++i)
        document.setStep(indices.at(i), values.at(i));
}

play::Step droppedPiece(const play::Play &play, int step, int piece, QPointF to)
{
    play::Step result = play.steps.at(step);
    const QPointF place = play::clampToCourt(play, to);
    if (piece != play::kBall) {
        result.positions[piece] = place;
        play::startFirstRun(result, piece);
        return result;
    }
    int nearest = play::kNoHolder;
    double nearestDistance = kReach;
    for (int player = 0; player < play::kPlayerCount; ++player) {
        const double distance = QLineF(to, result.positions[player]).length();
        if (distance < nearestDistance) {
            nearest = player;
            nearestDistance = distance;
        }
    }
    result.ballHolder = nearest;
    if (nearest == play::kNoHolder)
        result.positions[play::kBall] = place;
    return result;
}

EditRoster::EditRoster(PlayDocument &document, const play::Roster &roster, const play::JerseyLabels &labels)
    : document_(document)
    , rosterBefore_(document.play().roster)
    , rosterAfter_(roster)
    , labelsBefore_(document.play().labels)
    , labelsAfter_(labels)
{
    // Named for what changed: one player, the labels alone, or the roster.
    QList<int> changed;
    for (int player = 0; player < play::kPlayerCount; ++player) {
        if (rosterBefore_[player] != rosterAfter_[player])
            changed.append(player);
    }
    if (changed.size() == 1)
        setText(QObject::tr("Edit %1").arg(play::pieceLabel(changed.first())));
    else if (changed.isEmpty())
        setText(QObject::tr("Change Jersey Labels"));
    else
        setText(QObject::tr("Edit Roster"));
}

void EditRoster::undo()
{
    document_.setRosterValue(rosterBefore_, labelsBefore_);
}

void EditRoster::redo()
{
    document_.setRosterValue(rosterAfter_, labelsAfter_);
}

EditTags::EditTags(PlayDocument &document, const QStringList &tags)
    : document_(document)
    , before_(document.play().tags)
    , after_(tags)
{
    setText(QObject::tr("Edit Tags"));
}

void EditTags::undo()
{
    document_.setTagsValue(before_);
}

void EditTags::redo()
{
    document_.setTagsValue(after_);
}

EditNote::EditNote(PlayDocument &document, int step, const QString &note)
    : document_(document)
    , step_(step)
    , before_(document.play().steps.at(step).note)
    , after_(note)
{
    setText(QObject::tr("Edit Note of Step %1").arg(step + 1));
}

void EditNote::undo()
{
    document_.setCurrentStep(step_);
    document_.setNoteValue(step_, before_);
}

void EditNote::redo()
{
    document_.setCurrentStep(step_);
    document_.setNoteValue(step_, after_);
}

int EditNote::id() const
{
    return EditNoteId;
}

bool EditNote::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const EditNote *>(other);
    if (next->step_ != step_)
        return false;
    after_ = next->after_;
    // Typed back to what it was: no change is left to undo.
    setObsolete(after_ == before_);
    return true;
}

InsertStep::InsertStep(PlayDocument &document, int index, const play::Step &value, const QString &text)
    : document_(document)
    , index_(index)
    , step_(value)
{
    setText(text);
}

void InsertStep::undo()
{
    document_.removeStepValue(index_);
    document_.setCurrentStep(index_ - 1);
}

void InsertStep::redo()
{
    document_.insertStepValue(index_, step_);
}

namespace {

QList<play::Step> withoutStep(QList<play::Step> steps, int index)
{
    steps.removeAt(index);
    return steps;
}

QList<play::Step> withStepMoved(QList<play::Step> steps, int from, int to)
{
    steps.move(from, to);
    return steps;
}

} // namespace

ReorderSteps::ReorderSteps(PlayDocument &document, QList<play::Step> reordered, int from)
    : document_(document)
{
    play::Play settled = document.play();
    settled.steps = reordered;
    play::settle(settled, std::max(0, from - 1));
    settling_ = StepChanges::between(reordered, settled.steps);
}

void ReorderSteps::undo()
{
    settling_.apply(document_, false);
    restoreOrder();
}

void ReorderSteps::redo()
{
    reorder();
    settling_.apply(document_, true);
}

DeleteStep::DeleteStep(PlayDocument &document, int index)
    : ReorderSteps(document, withoutStep(document.play().steps, index), index)
    , index_(index)
    , step_(document.play().steps.at(index))
{
    setText(QObject::tr("Delete Step %1").arg(index + 1));
}

void DeleteStep::restoreOrder()
{
    document_.insertStepValue(index_, step_);
}

void DeleteStep::reorder()
{
    document_.removeStepValue(index_);
}

MoveStep::MoveStep(PlayDocument &document, int from, int to)
    : ReorderSteps(document, withStepMoved(document.play().steps, from, to), std::min(from, to))
    , from_(from)
    , to_(to)
{
    setText(QObject::tr("Move Step %1").arg(from + 1));
}

void MoveStep::restoreOrder()
{
    document_.moveStepValue(to_, from_);
}

void MoveStep::reorder()
{
    document_.moveStepValue(from_, to_);
}

ChangeActions::ChangeActions(
    PlayDocument &document, int step, const std::function<void(play::Play &)> &change, int selectedAfter)
    : document_(document)
    , step_(step)
    , selectedBefore_(document.currentStep() == step ? document.selectedAction() : -1)
    , selectedAfter_(selectedAfter)
{
    play::Play after = document.play();
    change(after);
    play::settleChange(after, document.play(), step);
    changes_ = StepChanges::between(document.play().steps, after.steps);
}

void ChangeActions::undo()
{
    document_.setCurrentStep(step_);
    changes_.apply(document_, false);
    document_.selectAction(selectedBefore_);
}

void ChangeActions::redo()
{
    document_.setCurrentStep(step_);
    changes_.apply(document_, true);
    document_.selectAction(selectedAfter_);
}

MovePiece::MovePiece(PlayDocument &document, int step, int piece, QPointF to)
    : ChangeActions(document, step, [&](play::Play &p) { p.steps[step] = droppedPiece(p, step, piece, to); })
{
    setText(QObject::tr("Move %1").arg(play::pieceLabel(piece)));
}

AddAction::AddAction(PlayDocument &document, int step, const play::Action &action)
    : ChangeActions(document, step, [&](play::Play &p) { p.steps[step].actions.append(action); })
{
    setText(QObject::tr("Add %1").arg(play::actionLabel(action.kind)));
}

EditAction::EditAction(PlayDocument &document, int step, int index, const play::Action &action, const QString &text)
    : ChangeActions(
        document, step, [&](play::Play &p) { p.steps[step].actions[index] = action; }, index)
{
    setText(text);
}

DeleteAction::DeleteAction(PlayDocument &document, int step, int index)
    : ChangeActions(document, step, [&](play::Play &p) { p.steps[step].actions.removeAt(index); })
{
    setText(QObject::tr("Delete %1").arg(play::actionLabel(document.play().steps.at(step).actions.at(index).kind)));
}

ChangeCourt::ChangeCourt(PlayDocument &document, play::RuleSet rules, play::Court court)
    : document_(document)
    , step_(document.currentStep())
    , rulesBefore_(document.play().rules)
    , courtBefore_(document.play().court)
{
    const play::Play after = play::onCourt(document.play(), rules, court);
    rulesAfter_ = after.rules;
    courtAfter_ = after.court;
    changes_ = StepChanges::between(document.play().steps, after.steps);
    setText(courtAfter_ == play::Court::Half
            ? QObject::tr("Change Court to %1 Half Court").arg(play::ruleSetName(rulesAfter_))
            : QObject::tr("Change Court to %1 Whole Court").arg(play::ruleSetName(rulesAfter_)));
}

void ChangeCourt::undo()
{
    document_.selectAction(-1);
    document_.setCourtValue(rulesBefore_, courtBefore_);
    changes_.apply(document_, false);
    document_.setCurrentStep(step_);
}

void ChangeCourt::redo()
{
    document_.selectAction(-1);
    document_.setCourtValue(rulesAfter_, courtAfter_);
    changes_.apply(document_, true);
    document_.setCurrentStep(step_);
}

MirrorPlay::MirrorPlay(PlayDocument &document, bool endToEnd)
    : ChangeActions(document, document.currentStep(), [&](play::Play &p) {
        p = play::mirrored(p, endToEnd && p.court == play::Court::Whole);
        play::settle(p, 0);
    })
{
    setText(endToEnd ? QObject::tr("Mirror Play End to End") : QObject::tr("Mirror Play"));
}
