#pragma once

#include "play/play.h"
#include "play/playpainter.h"
#include "playbook/devicepicture.h"

#include <QGraphicsItem>

#include <optional>

class PlayDocument;

// The marks drawn on the step on show in two layers, as the play painter draws a step: under
// the pieces, the actions' lines, the one being drawn or edited, the moves no mark shows
// (faint) and the selected action's glow; over the pieces, the actions' ends (arrowheads and
// bars) and the selected action's handles, one on each of its points. This item is the
// lower layer; endsItem() is the upper one, which the view adds to its scene too. Each layer
// keeps the step's marks as a picture of the device's pixels (devicepicture.h), drawn again
// when what they show changes: the view repaints them under every piece that moves, and a
// line being drawn is drawn over them at every move of the pointer.
class ActionsItem : public QGraphicsItem {
public:
    explicit ActionsItem(const PlayDocument &document);

    // The upper layer, for the view's scene, which owns both.
    QGraphicsItem *endsItem() const;

    // The play's court may have changed: laid out for its extent.
    void followCourt();
    // The step or its actions changed: both layers' pictures are drawn again.
    void refresh();

    // An action shown in place of the step's action at index, or after its actions when
    // index is their count; pointer is where a pass or shot being drawn reaches.
    void setPreview(int index, const play::Action &action, QPointF pointer);
    void clearPreview();

    int selectedAction() const { return selected_; }
    void setSelectedAction(int index);

    // While the step plays, a time into it: the ends of the actions done by then go under the
    // pieces with their lines, as every frame of a playback has them; none when it is still.
    void setPlaybackTime(std::optional<double> seconds);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    class EndsItem;

    // The step on show alone, with the action being drawn or edited in it.
    play::Play shownStep() const;
    // Whether the preview is drawn as an action of the step (a pass or shot being drawn is
    // a plain line to the pointer until it reaches its end).
    bool previewLine() const;
    // Whether the preview is a new action, after the step's own, drawn over their pictures.
    bool appending() const;
    void drawLines(QPainter &painter) const;
    void drawEnds(QPainter &painter) const;
    void drawNewAction(QPainter &painter, play::MarkPart part) const;
    void paintEnds(QPainter *painter);

    const PlayDocument &document_;
    DevicePicture lines_;
    DevicePicture endsPicture_;
    EndsItem *ends_;
    int selected_ = -1;
    // The actions whose ends lie under the pieces, their runs done, while the step plays;
    // none while it is still.
    std::optional<QList<bool>> done_;
    int previewIndex_ = -1;
    play::Action preview_;
    QPointF pointer_;
};
