#include "playbook/actionsitem.h"

#include "play/motion.h"
#include "play/playpainter.h"
#include "playbook/playdocument.h"

#include <QPainter>

namespace {

constexpr double kHandleSize = 20; // centimetres of the court

} // namespace

class ActionsItem::EndsItem : public QGraphicsItem {
public:
    explicit EndsItem(ActionsItem &lines)
        : lines_(lines)
    {
        // Over the pieces and the ball, under a piece being dragged.
        setZValue(2.5);
    }

    void followCourt() { prepareGeometryChange(); }
    QRectF boundingRect() const override { return lines_.boundingRect(); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override { lines_.paintEnds(painter); }

private:
    ActionsItem &lines_;
};

ActionsItem::ActionsItem(const PlayDocument &document)
    : document_(document)
    , ends_(new EndsItem(*this))
{
    setZValue(0.5);
}

QGraphicsItem *ActionsItem::endsItem() const
{
    return ends_;
}

void ActionsItem::followCourt()
{
    prepareGeometryChange();
    ends_->followCourt();
    refresh();
}

void ActionsItem::refresh()
{
    lines_.forget();
    endsPicture_.forget();
    update();
    ends_->update();
}

void ActionsItem::setPreview(int index, const play::Action &action, QPointF pointer)
{
    const bool wasAppending = appending();
    const bool lineChanged = index != previewIndex_ || action != preview_;
    previewIndex_ = index;
    preview_ = action;
    pointer_ = pointer;
    // A new action lies on top of the others, whose pictures stay as they were drawn.
    if (lineChanged && !(wasAppending && appending())) {
        refresh();
    } else {
        update();
        ends_->update();
    }
}

void ActionsItem::clearPreview()
{
    if (previewIndex_ < 0)
        return;
    const bool wasAppending = appending();
    previewIndex_ = -1;
    if (wasAppending) {
        update();
        ends_->update();
    } else {
        refresh();
    }
}

void ActionsItem::setSelectedAction(int index)
{
    if (index == selected_)
        return;
    selected_ = index;
    refresh();
}

void ActionsItem::setPlaybackTime(std::optional<double> seconds)
{
    std::optional<QList<bool>> done;
    if (seconds) {
        const play::Timeline timeline = document_.motion().timeline(document_.currentStep());
        done.emplace();
        for (const play::Span &span : timeline.actions)
            done->append(span.end <= *seconds);
    }
    // Drawn again only when an action comes to its end: the pieces alone move meanwhile.
    if (done != done_) {
        done_ = std::move(done);
        refresh();
    }
}

QRectF ActionsItem::boundingRect() const
{
    // Marks may reach into the room out of bounds, never past its edge.
    return play::courtExtent(document_.play());
}

play::Play ActionsItem::shownStep() const
{
    // A step's marks depend on that step only, and a long play is not copied at every
    // repaint.
    play::Play shown;
    shown.court = document_.play().court;
    shown.rules = document_.play().rules;
    shown.roster = document_.play().roster;
    shown.steps = { document_.play().steps.at(document_.currentStep()) };
    QList<play::Action> &actions = shown.steps.front().actions;
    if (previewLine()) {
        if (previewIndex_ < actions.size())
            actions[previewIndex_] = preview_;
        else
            actions.append(preview_);
    }
    return shown;
}

bool ActionsItem::previewLine() const
{
    // A pass or shot being drawn has no line of its own until it reaches its end.
    const qsizetype count = document_.play().steps.at(document_.currentStep()).actions.size();
    return previewIndex_ >= 0 && previewIndex_ < count + 1
        && (play::movesPlayer(preview_.kind) || play::isAnnotation(preview_.kind) || previewIndex_ < count);
}

bool ActionsItem::appending() const
{
    return previewLine() && previewIndex_ == document_.play().steps.at(document_.currentStep()).actions.size();
}

void ActionsItem::drawLines(QPainter &painter) const
{
    play::Play shown = shownStep();
    if (appending())
        shown.steps.front().actions.removeLast(); // drawn over the picture, as it changes
    // Where the next step has pieces dragged to, which playback glides them to.
    play::drawPlacedMoves(painter, document_.play(), document_.currentStep());
    if (selected_ >= 0 && selected_ < shown.steps.front().actions.size())
        play::drawHighlight(painter, shown, 0, selected_, QColor(0x3d, 0xae, 0xe9, 110), 24);
    play::drawActions(painter, shown, 0,
        [this](int action) { return done_ && done_->value(action) ? play::MarkPart::Whole : play::MarkPart::Line; });
}

void ActionsItem::drawEnds(QPainter &painter) const
{
    play::Play shown = shownStep();
    if (appending())
        shown.steps.front().actions.removeLast();
    play::drawActions(painter, shown, 0, [this](int action) -> std::optional<play::MarkPart> {
        if (done_ && done_->value(action))
            return std::nullopt;
        return play::MarkPart::End;
    });
}

void ActionsItem::drawNewAction(QPainter &painter, play::MarkPart part) const
{
    if (!appending())
        return;
    const play::Play shown = shownStep();
    play::drawAction(painter, shown, 0, int(shown.steps.front().actions.size()) - 1, part);
}

void ActionsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    lines_.paint(*painter, boundingRect(), [this](QPainter &artist) { drawLines(artist); });
    drawNewAction(*painter, play::MarkPart::Line);

    if (previewIndex_ >= 0 && !previewLine() && preview_.player != play::kNoPlayer) {
        // A pass or shot being drawn: from the player to the pointer until it is made.
        const QPointF from = play::endOf(document_.play(), document_.currentStep()).positions[preview_.player];
        painter->setPen(QPen(preview_.colour.isValid() ? preview_.colour : QColor(Qt::black), 5, Qt::DashLine));
        painter->drawLine(from, pointer_);
    }
}

void ActionsItem::paintEnds(QPainter *painter)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    endsPicture_.paint(*painter, boundingRect(), [this](QPainter &artist) { drawEnds(artist); });
    drawNewAction(*painter, play::MarkPart::End);

    const QList<play::Action> &actions = document_.play().steps.at(document_.currentStep()).actions;
    if (selected_ >= 0 && selected_ < actions.size()) {
        const play::Action &action = previewLine() && previewIndex_ == selected_ ? preview_ : actions.at(selected_);
        painter->setPen(QPen(Qt::white, 2.5));
        painter->setBrush(QColor(0x3d, 0xae, 0xe9));
        for (int i = play::movesPlayer(action.kind) ? 1 : 0; i < action.points.size(); ++i) {
            const QPointF &point = action.points.at(i);
            painter->drawRect(
                QRectF(point.x() - kHandleSize / 2, point.y() - kHandleSize / 2, kHandleSize, kHandleSize));
        }
    }
}
