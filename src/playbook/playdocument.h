#pragma once

#include "play/motion.h"
#include "play/play.h"

#include <QColor>
#include <QObject>
#include <QUndoStack>

#include <optional>

// The open play: its value, its file, what is selected in it and the undo history.
//
// Its verbs are the one way to change the play: each builds the undo command and keeps the
// play one its file accepts (input that crosses the court's edge is brought to it; what the
// file would refuse is never made, and why is announced by refused()). Views and dialogs
// call the verbs and read the play and the selection here; only the undo commands call the
// setters below the verbs.
//
// The selection (the step on show, the selected action, the point of it being dragged) is
// the document's too, and every change, undo and redo keeps it pointing at what is there:
// a change to the step under a dragged point ends the drag.
class PlayDocument : public QObject {
    Q_OBJECT

public:
    explicit PlayDocument(play::Play play, QObject *parent = nullptr);
    ~PlayDocument() override;

    // The open document of a file, by the file's canonical path; none when no window holds
    // it.
    static PlayDocument *openAt(const QString &path);

    const play::Play &play() const { return play_; }
    // How the play moves when it plays, worked out again only once the play has changed.
    const play::PlayMotion &motion() const;
    QUndoStack *undoStack() { return &undoStack_; }

    QString filePath() const { return filePath_; }
    void setFilePath(const QString &path);
    // The title's name: the file's base name, or "Untitled".
    QString displayName() const;
    // Its file was taken away (deleted from the library): what is open is now unsaved work.
    void markUnsaved();
    // Asks the window that holds the document to save it (the library changed a play that
    // had no unsaved changes, and its file follows).
    void requestSave() { emit saveRequested(); }

    // Selection.
    int currentStep() const { return currentStep_; }
    void setCurrentStep(int step);
    int selectedAction() const { return selectedAction_; }
    void selectAction(int index);
    // Dragging a point of the selected action: begun on a point (never a run's first, which
    // is its player's place), moved to where the pointer is (brought to the court's edge),
    // ended as one undoable edit. A change to the step meanwhile ends it unapplied.
    bool beginPointDrag(int point);
    void dragPoint(QPointF to);
    void endPointDrag();
    void cancelPointDrag();
    // The selected action as dragged so far, while a point drag lasts.
    std::optional<play::Action> draggedAction() const;

    // Verbs; each returns whether it changed the play.
    bool movePiece(int piece, QPointF to);
    bool addAction(play::Action action);
    bool addText(QPointF position, const QString &text);
    bool movePoint(int index, int point, QPointF to);
    bool recolourAction(int index, const QColor &colour);
    bool eraseAction(int index);
    bool addStep();
    bool duplicateStep();
    bool deleteStep();
    bool moveStep(int from, int to);
    // A step from elsewhere (another play's strip) inserted at an index, brought onto this
    // play's court.
    bool insertStep(int index, play::Step step);
    bool setNote(const QString &note);
    // The roster and what the jerseys show, all ten players at once (the roster table, the
    // team's roster): one change to undo.
    bool setRoster(play::Roster roster, play::JerseyLabels labels);
    bool setTags(const QStringList &tags);
    bool mirror(bool endToEnd);
    // The play on another court (a rule set's half or whole court), every place kept by the
    // basket it belongs to: one change to undo.
    bool changeCourt(play::RuleSet rules, play::Court court);

    // Setters, for the undo commands alone.
    void replacePlay(const play::Play &play);
    void setCourtValue(play::RuleSet rules, play::Court court);
    void setStep(int step, const play::Step &value);
    void setRosterValue(const play::Roster &roster, const play::JerseyLabels &labels);
    void setNoteValue(int step, const QString &note);
    void setTagsValue(const QStringList &tags);
    void insertStepValue(int index, const play::Step &value);
    void removeStepValue(int index);
    void moveStepValue(int from, int to);

signals:
    void stepChanged(int step); // where the pieces of a step stand
    void noteChanged(int step);
    void actionsChanged(int step);
    void rosterChanged();
    void tagsChanged();
    void stepsChanged(); // steps inserted, removed, reordered, or a new play
    void courtChanged(); // another court: its rule set, or half and whole
    void currentStepChanged(int step);
    void selectedActionChanged(int index);
    void pointDragChanged(); // begun, moved or ended
    void filePathChanged();
    void saveRequested();
    // Why an edit made nothing or less than was asked, for the status bar.
    void refused(const QString &message);
    // An edit broke the play's flow where it was whole (a pass that can no longer run, the
    // ball changing hands between steps with nothing drawn): what is wrong, for the status
    // bar. Playback still carries every piece across.
    void continuityBroken(const QString &message);

private:
    bool editAction(int index, play::Action action, const QString &text);
    // An action as the file takes it: its points on the court, its text within its length;
    // an empty message when it may be added or put in place of another.
    QString normalised(play::Action &action) const;
    void keepSelectionValid();
    // Whether the play has room for one more step; if not, says so.
    bool roomForAStep();
    // Pushes a change of the pieces, actions or steps, and tells what it broke.
    void pushChange(QUndoCommand *command);

    struct PointDrag {
        int step;
        int action;
        int point;
        play::Action edited;
    };

    play::Play play_;
    mutable std::optional<play::PlayMotion> motion_;
    QUndoStack undoStack_;
    QString filePath_;
    QString registeredPath_;
    int currentStep_ = 0;
    int selectedAction_ = -1;
    std::optional<PointDrag> pointDrag_;
};
