#include "playbook/playdocument.h"

#include "play/playfile.h"
#include "playbook/commands.h"

#include <QFileInfo>
#include <QHash>

namespace {

// The open documents by their files' canonical paths.
QHash<QString, PlayDocument *> &openDocuments()
{
    static QHash<QString, PlayDocument *> documents;
    return documents;
}

QString fileKey(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    QString key = info.canonicalFilePath();
    if (key.isEmpty())
        key = info.absoluteFilePath();
#ifdef Q_OS_WIN
    key = key.toLower();
#endif
    return key;
}

// A step that starts where a step ends, with nothing drawn on it and no note.
play::Step continuing(const play::Play &play, int step)
{
    play::Step next = play.steps.at(step);
    const play::Placement end = play::endOf(play, step);
    next.positions = end.positions;
    next.ballHolder = end.ballHolder;
    next.actions.clear();
    next.note.clear();
    return next;
}

// What keeps a step from running as drawn, or from flowing into the next one, for a person.
QStringList flowFaults(const play::Play &play, int step)
{
    QStringList faults;
    if (step < 0 || step >= play.steps.size())
        return faults;
    for (const QString &fault : { play::checkActions(play, step), play::checkContinuity(play, step) }) {
        if (!fault.isEmpty())
            faults.append(fault);
    }
    return faults;
}

} // namespace

PlayDocument::PlayDocument(play::Play play, QObject *parent)
    : QObject(parent)
    , play_(std::move(play))
{
}

PlayDocument::~PlayDocument()
{
    if (!registeredPath_.isEmpty() && openDocuments().value(registeredPath_) == this)
        openDocuments().remove(registeredPath_);
}

PlayDocument *PlayDocument::openAt(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    if (PlayDocument *document = openDocuments().value(fileKey(path)))
        return document;
    // A file gone (renamed, deleted) has no canonical path: its last one is looked for.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (PlayDocument *document : std::as_const(openDocuments())) {
        if (QFileInfo(document->filePath()).absoluteFilePath() == absolute)
            return document;
    }
    return nullptr;
}

void PlayDocument::setFilePath(const QString &path)
{
    if (!registeredPath_.isEmpty() && openDocuments().value(registeredPath_) == this)
        openDocuments().remove(registeredPath_);
    filePath_ = path;
    registeredPath_ = fileKey(path);
    if (!registeredPath_.isEmpty())
        openDocuments().insert(registeredPath_, this);
    emit filePathChanged();
}

QString PlayDocument::displayName() const
{
    return filePath_.isEmpty() ? tr("Untitled") : QFileInfo(filePath_).completeBaseName();
}

void PlayDocument::markUnsaved()
{
    undoStack_.resetClean();
}

const play::PlayMotion &PlayDocument::motion() const
{
    if (!motion_)
        motion_.emplace(play_);
    return *motion_;
}

// Selection.

void PlayDocument::setCurrentStep(int step)
{
    step = std::clamp(step, 0, int(play_.steps.size()) - 1);
    if (step == currentStep_)
        return;
    cancelPointDrag();
    selectAction(-1);
    currentStep_ = step;
    emit currentStepChanged(step);
}

void PlayDocument::selectAction(int index)
{
    if (index < 0 || currentStep_ < 0 || index >= play_.steps.at(currentStep_).actions.size())
        index = -1;
    if (index == selectedAction_)
        return;
    cancelPointDrag();
    selectedAction_ = index;
    emit selectedActionChanged(index);
}

void PlayDocument::keepSelectionValid()
{
    currentStep_ = std::clamp(currentStep_, 0, int(play_.steps.size()) - 1);
    if (selectedAction_ >= play_.steps.at(currentStep_).actions.size())
        selectAction(-1);
}

bool PlayDocument::beginPointDrag(int point)
{
    cancelPointDrag();
    if (selectedAction_ < 0)
        return false;
    const play::Action &action = play_.steps.at(currentStep_).actions.at(selectedAction_);
    // A run's first point is its player's place: the player is dragged, not the point.
    const int first = play::movesPlayer(action.kind) ? 1 : 0;
    if (point < first || point >= action.points.size())
        return false;
    pointDrag_ = PointDrag { currentStep_, selectedAction_, point, action };
    emit pointDragChanged();
    return true;
}

void PlayDocument::dragPoint(QPointF to)
{
    if (!pointDrag_)
        return;
    pointDrag_->edited.points[pointDrag_->point] = play::toCourtEdge(play_, to);
    emit pointDragChanged();
}

void PlayDocument::endPointDrag()
{
    if (!pointDrag_)
        return;
    const PointDrag drag = *pointDrag_;
    pointDrag_.reset();
    emit pointDragChanged();
    editAction(drag.action, drag.edited, tr("Move Point of %1").arg(play::actionLabel(drag.edited.kind)));
}

void PlayDocument::cancelPointDrag()
{
    if (!pointDrag_)
        return;
    pointDrag_.reset();
    emit pointDragChanged();
}

std::optional<play::Action> PlayDocument::draggedAction() const
{
    if (!pointDrag_)
        return std::nullopt;
    return pointDrag_->edited;
}

// Verbs.

bool PlayDocument::movePiece(int piece, QPointF to)
{
    if (piece < 0 || piece >= play::kPieceCount)
        return false;
    if (droppedPiece(play_, currentStep_, piece, to) == play_.steps.at(currentStep_))
        return false;
    pushChange(new MovePiece(*this, currentStep_, piece, to));
    return true;
}

QString PlayDocument::normalised(play::Action &action) const
{
    for (QPointF &point : action.points)
        point = play::toCourtEdge(play_, point);
    if (action.points.size() > play::kMaxPoints)
        action.points.resize(play::kMaxPoints);
    QString message;
    if (play::characterCount(action.text) > play::kMaxTextLength) {
        action.text = play::leftCharacters(action.text, play::kMaxTextLength);
        message = tr("A text holds at most %1 characters.").arg(play::kMaxTextLength);
    }
    return message;
}

bool PlayDocument::addAction(play::Action action)
{
    if (play_.steps.at(currentStep_).actions.size() >= play::kMaxActions) {
        emit refused(tr("A step holds at most %1 actions.").arg(play::kMaxActions));
        return false;
    }
    const QString message = normalised(action);
    play::Play candidate;
    candidate.court = play_.court;
    candidate.rules = play_.rules;
    candidate.steps = { play_.steps.at(currentStep_) };
    candidate.steps.first().actions.append(action);
    if (const QString fault = play::checkActionValues(candidate, 0); !fault.isEmpty()) {
        emit refused(tr("The %1 cannot be added: %2.").arg(play::actionLabel(action.kind), fault));
        return false;
    }
    pushChange(new AddAction(*this, currentStep_, action));
    if (!message.isEmpty())
        emit refused(message);
    return true;
}

bool PlayDocument::addText(QPointF position, const QString &text)
{
    play::Action action;
    action.kind = play::ActionKind::Text;
    action.points = { position };
    action.text = text.simplified();
    if (action.text.isEmpty())
        return false;
    return addAction(action);
}

bool PlayDocument::editAction(int index, play::Action action, const QString &text)
{
    const QList<play::Action> &actions = play_.steps.at(currentStep_).actions;
    if (index < 0 || index >= actions.size())
        return false;
    const QString message = normalised(action);
    if (action == actions.at(index))
        return false;
    play::Play candidate;
    candidate.court = play_.court;
    candidate.rules = play_.rules;
    candidate.steps = { play_.steps.at(currentStep_) };
    candidate.steps.first().actions[index] = action;
    if (!play::checkActionValues(candidate, 0).isEmpty())
        return false;
    pushChange(new EditAction(*this, currentStep_, index, action, text));
    if (!message.isEmpty())
        emit refused(message);
    return true;
}

bool PlayDocument::movePoint(int index, int point, QPointF to)
{
    selectAction(index);
    if (!beginPointDrag(point))
        return false;
    dragPoint(to);
    const int before = undoStack_.index();
    endPointDrag();
    return undoStack_.index() != before;
}

bool PlayDocument::recolourAction(int index, const QColor &colour)
{
    const QList<play::Action> &actions = play_.steps.at(currentStep_).actions;
    if (index < 0 || index >= actions.size() || !colour.isValid())
        return false;
    play::Action action = actions.at(index);
    action.colour = colour;
    return editAction(index, action, tr("Recolour %1").arg(play::actionLabel(action.kind)));
}

bool PlayDocument::eraseAction(int index)
{
    if (index < 0 || index >= play_.steps.at(currentStep_).actions.size())
        return false;
    pushChange(new DeleteAction(*this, currentStep_, index));
    return true;
}

void PlayDocument::pushChange(QUndoCommand *command)
{
    const play::Play before = play_;
    undoStack_.push(command);
    // Only the steps the change altered, and each one before them, which flows into them,
    // can hold a new fault: a drag on a long play does not check every step again.
    for (int step = 0; step < play_.steps.size(); ++step) {
        const bool altered = step >= before.steps.size() || play_.steps[step] != before.steps[step];
        const bool nextAltered = step + 1 < play_.steps.size()
            && (step + 1 >= before.steps.size() || play_.steps[step + 1] != before.steps[step + 1]);
        if (!altered && !nextAltered)
            continue;
        const QStringList was = flowFaults(before, step);
        for (const QString &fault : flowFaults(play_, step)) {
            if (!was.contains(fault)) {
                emit continuityBroken(fault.left(1).toUpper() + fault.mid(1) + QLatin1Char('.'));
                return;
            }
        }
    }
}

bool PlayDocument::roomForAStep()
{
    if (play_.steps.size() < play::kMaxSteps)
        return true;
    emit refused(tr("A play holds at most %1 steps.").arg(play::kMaxSteps));
    return false;
}

bool PlayDocument::addStep()
{
    if (!roomForAStep())
        return false;
    const int step = currentStep_;
    pushChange(new InsertStep(*this, step + 1, continuing(play_, step), tr("Add Step %1").arg(step + 2)));
    return true;
}

bool PlayDocument::duplicateStep()
{
    if (!roomForAStep())
        return false;
    const int step = currentStep_;
    // A step follows on from the one before it, so the copy starts where this step ends: its
    // note and annotations come along, while its runs and passes, which have run, do not.
    // A step with nothing but annotations is copied as it is.
    play::Step copy = continuing(play_, step);
    copy.note = play_.steps.at(step).note;
    for (const play::Action &action : play_.steps.at(step).actions) {
        if (play::isAnnotation(action.kind))
            copy.actions.append(action);
    }
    pushChange(new InsertStep(*this, step + 1, copy, tr("Duplicate Step %1").arg(step + 1)));
    return true;
}

bool PlayDocument::deleteStep()
{
    if (play_.steps.size() <= 1)
        return false;
    pushChange(new DeleteStep(*this, currentStep_));
    return true;
}

bool PlayDocument::moveStep(int from, int to)
{
    const int count = int(play_.steps.size());
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return false;
    pushChange(new MoveStep(*this, from, to));
    return true;
}

bool PlayDocument::insertStep(int index, play::Step step)
{
    if (!roomForAStep())
        return false;
    index = std::clamp(index, 0, int(play_.steps.size()));
    // From the other court: the pieces and marks come onto this one.
    for (QPointF &position : step.positions)
        position = play::clampToCourt(play_, position);
    if (step.ballHolder != play::kNoHolder && (step.ballHolder < 0 || step.ballHolder >= play::kPlayerCount))
        step.ballHolder = play::kNoHolder;
    step.note = play::leftCharacters(step.note, play::kMaxNoteLength);
    if (step.actions.size() > play::kMaxActions)
        step.actions.resize(play::kMaxActions);
    for (play::Action &action : step.actions)
        normalised(action);
    for (int player = 0; player < play::kPlayerCount; ++player)
        play::startFirstRun(step, player);
    play::Play candidate;
    candidate.court = play_.court;
    candidate.rules = play_.rules;
    candidate.steps = { step };
    if (const QString fault = play::checkActionValues(candidate, 0); !fault.isEmpty()) {
        emit refused(tr("The step cannot be copied here: %1.").arg(fault));
        return false;
    }
    pushChange(new InsertStep(*this, index, step, tr("Copy Step to %1").arg(index + 1)));
    return true;
}

bool PlayDocument::setNote(const QString &note)
{
    QString value = note;
    if (play::characterCount(value) > play::kMaxNoteLength) {
        value = play::leftCharacters(value, play::kMaxNoteLength);
        emit refused(tr("A note holds at most %1 characters.").arg(play::kMaxNoteLength));
    }
    if (value == play_.steps.at(currentStep_).note) {
        // The editor may show more than was kept: it shows the note again.
        if (value != note)
            emit noteChanged(currentStep_);
        return false;
    }
    undoStack_.push(new EditNote(*this, currentStep_, value));
    if (value != note)
        emit noteChanged(currentStep_);
    return true;
}

bool PlayDocument::setRoster(play::Roster roster, play::JerseyLabels labels)
{
    bool cut = false;
    for (play::Player &player : roster) {
        player.number = std::clamp(player.number, 0, play::kMaxNumber);
        if (play::characterCount(player.name) > play::kMaxNameLength) {
            player.name = play::leftCharacters(player.name, play::kMaxNameLength);
            cut = true;
        }
        if (int(player.position) < 0 || int(player.position) >= play::kPositionCount)
            player.position = play::Position::None;
    }
    // X1 to X5 are the opponents' alone.
    if (labels.allies == play::JerseyLabel::X || int(labels.allies) < 0
        || int(labels.allies) > int(play::JerseyLabel::X))
        labels.allies = play::JerseyLabel::Number;
    if (int(labels.opponents) < 0 || int(labels.opponents) > int(play::JerseyLabel::X))
        labels.opponents = play::JerseyLabel::Number;
    Q_ASSERT(play::checkRoster(roster, labels).isEmpty());
    if (cut)
        emit refused(tr("A name holds at most %1 characters.").arg(play::kMaxNameLength));
    if (roster == play_.roster && labels == play_.labels)
        return false;
    undoStack_.push(new EditRoster(*this, roster, labels));
    return true;
}

bool PlayDocument::setTags(const QStringList &tags)
{
    if (const QString fault = play::checkTags(tags); !fault.isEmpty()) {
        emit refused(tr("The tags cannot be kept: %1.").arg(fault));
        return false;
    }
    if (tags == play_.tags)
        return false;
    undoStack_.push(new EditTags(*this, tags));
    return true;
}

bool PlayDocument::mirror(bool endToEnd)
{
    auto *command = new MirrorPlay(*this, endToEnd);
    if (command->changesNothing()) {
        delete command;
        return false;
    }
    undoStack_.push(command);
    return true;
}

bool PlayDocument::changeCourt(play::RuleSet rules, play::Court court)
{
    if (!play::offersCourt(rules, court)) {
        emit refused(tr("%1 is played on a half court alone.").arg(play::ruleSetName(rules)));
        court = play::Court::Half;
    }
    if (rules == play_.rules && court == play_.court)
        return false;
    undoStack_.push(new ChangeCourt(*this, rules, court));
    return true;
}

// Setters.

void PlayDocument::replacePlay(const play::Play &play)
{
    cancelPointDrag();
    selectAction(-1);
    play_ = play;
    motion_.reset();
    currentStep_ = 0;
    emit stepsChanged();
    emit rosterChanged();
    emit tagsChanged();
    emit currentStepChanged(0);
}

void PlayDocument::setCourtValue(play::RuleSet rules, play::Court court)
{
    if (rules == play_.rules && court == play_.court)
        return;
    cancelPointDrag();
    play_.rules = rules;
    play_.court = court;
    motion_.reset();
    emit courtChanged();
}

void PlayDocument::setStep(int step, const play::Step &value)
{
    play::Step &target = play_.steps[step];
    const bool noteDiffers = target.note != value.note;
    const bool actionsDiffer = target.actions != value.actions;
    if (pointDrag_ && pointDrag_->step == step && (actionsDiffer || target.positions != value.positions))
        cancelPointDrag();
    target = value;
    motion_.reset();
    if (step == currentStep_)
        keepSelectionValid();
    emit stepChanged(step);
    if (noteDiffers)
        emit noteChanged(step);
    if (actionsDiffer)
        emit actionsChanged(step);
}

void PlayDocument::setRosterValue(const play::Roster &roster, const play::JerseyLabels &labels)
{
    play_.roster = roster;
    play_.labels = labels;
    motion_.reset();
    emit rosterChanged();
}

void PlayDocument::setNoteValue(int step, const QString &note)
{
    play_.steps[step].note = note;
    motion_.reset();
    emit noteChanged(step);
}

void PlayDocument::setTagsValue(const QStringList &tags)
{
    play_.tags = tags;
    emit tagsChanged();
}

void PlayDocument::insertStepValue(int index, const play::Step &value)
{
    cancelPointDrag();
    selectAction(-1);
    play_.steps.insert(index, value);
    motion_.reset();
    emit stepsChanged();
    currentStep_ = -1;
    setCurrentStep(index);
}

void PlayDocument::removeStepValue(int index)
{
    cancelPointDrag();
    selectAction(-1);
    play_.steps.removeAt(index);
    motion_.reset();
    const int step = std::min(index, int(play_.steps.size()) - 1);
    currentStep_ = -1;
    setCurrentStep(step);
    emit stepsChanged();
}

void PlayDocument::moveStepValue(int from, int to)
{
    cancelPointDrag();
    selectAction(-1);
    play_.steps.move(from, to);
    motion_.reset();
    emit stepsChanged();
    currentStep_ = -1;
    setCurrentStep(to);
}
