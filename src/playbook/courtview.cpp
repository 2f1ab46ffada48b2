#include "playbook/courtview.h"

#include "play/courtgeometry.h"
#include "play/motion.h"
#include "play/playpainter.h"
#include "playbook/actionsitem.h"
#include "playbook/pieceitem.h"
#include "playbook/playdocument.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>

namespace {

constexpr int kMousePointer = -1;
// How near an action's line a click must be to pick it, and a point's handle to drag it, in
// centimetres of the court.
constexpr double kLineReach = 15;
constexpr double kHandleReach = 18;

} // namespace

CourtView::CourtView(PlayDocument &document, QWidget *parent)
    : QGraphicsView(parent)
    , document_(document)
{
    setScene(&scene_);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    setBackgroundBrush(QColor(0x5a, 0x5f, 0x66));
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    // Small enough that the window fits a 1280 x 720 screen at scale 2.
    setMinimumSize(160, 100);

    court_ = new CourtItem(document_, firstPictures_);
    scene_.addItem(court_);
    actions_ = new ActionsItem(document_);
    scene_.addItem(actions_);
    scene_.addItem(actions_->endsItem());
    for (int piece = 0; piece < play::kPieceCount; ++piece) {
        auto *item = new PieceItem(document_, piece, firstPictures_);
        item->setCursor(Qt::OpenHandCursor);
        scene_.addItem(item);
        pieces_.append(item);
    }

    connect(&document_, &PlayDocument::currentStepChanged, this, [this] {
        // A line being drawn and the pieces being dragged belong to the step they were
        // started on.
        if (drawing_) {
            drawing_.reset();
            actions_->clearPreview();
        }
        drags_.clear();
        viewport()->unsetCursor();
        showStep();
    });
    connect(&document_, &PlayDocument::selectedActionChanged, this, [this](int index) {
        actions_->setSelectedAction(index);
        emit selectedActionChanged(index);
    });
    connect(&document_, &PlayDocument::pointDragChanged, this, &CourtView::showPointDrag);
    connect(&document_, &PlayDocument::stepsChanged, this, &CourtView::showStep);
    connect(&document_, &PlayDocument::courtChanged, this, &CourtView::showStep);
    connect(&document_, &PlayDocument::stepChanged, this, [this](int step) {
        if (step == document_.currentStep())
            showStep();
    });
    connect(&document_, &PlayDocument::rosterChanged, this, [this] {
        // A pass or handoff ends at the edge of its receiver's name plate.
        actions_->refresh();
        for (PieceItem *item : std::as_const(pieces_))
            item->update();
    });
    showStep();
}

QPoint CourtView::pieceCentre(int piece) const
{
    return mapFromScene(pieces_.at(piece)->pos());
}

QPoint CourtView::fromScene(QPointF scenePosition) const
{
    return mapFromScene(scenePosition);
}

void CourtView::setTool(Tool tool)
{
    tool_ = tool;
    drawing_.reset();
    actions_->clearPreview();
    if (tool != Tool::Select)
        document_.selectAction(-1);
    viewport()->setCursor(tool == Tool::Select ? Qt::ArrowCursor : Qt::CrossCursor);
}

void CourtView::setPlaybackTime(std::optional<double> seconds)
{
    playbackSeconds_ = seconds;
    actions_->setPlaybackTime(seconds);
    if (seconds) {
        drawing_.reset();
        document_.cancelPointDrag();
        actions_->clearPreview();
        drags_.clear();
        viewport()->unsetCursor();
        // Only the pieces move while the step plays; of its marks only an end goes under them
        // once its action is done.
        placePieces();
        return;
    }
    showStep();
}

int CourtView::selectedAction() const
{
    return document_.selectedAction();
}

void CourtView::showPointDrag()
{
    if (const std::optional<play::Action> dragged = document_.draggedAction())
        actions_->setPreview(selectedAction(), *dragged, pointer_);
    else
        actions_->clearPreview();
}

void CourtView::showStep()
{
    // A new play may bring the other court; only then is the view fitted again.
    const play::Play &play = document_.play();
    const bool newCourt = shownCourt_ != std::pair(play.rules, play.court);
    if (newCourt) {
        shownCourt_ = std::pair(play.rules, play.court);
        scene_.setSceneRect(court_->boundingRect());
        court_->followCourt();
        actions_->followCourt();
        // The pieces stand upright on the court however it is turned.
        const QTransform upright = play::shownTurn(play::courtOf(play)).inverted();
        for (PieceItem *item : std::as_const(pieces_))
            item->setTransform(upright);
    }
    actions_->refresh();
    placePieces();
    if (newCourt)
        fitCourt();
}

void CourtView::placePieces()
{
    const play::Placement placement = playbackSeconds_
        ? document_.motion().placementAt(document_.currentStep(), *playbackSeconds_)
        : play::startOf(document_.play().steps.at(document_.currentStep()));
    for (int piece = 0; piece < play::kPlayerCount; ++piece) {
        if (!dragging(piece))
            pieces_[piece]->setPos(placement.positions[piece]);
    }
    if (!dragging(play::kBall)) {
        pieces_[play::kBall]->setPos(play::ballPosition(document_.play(), placement.positions, placement.ballHolder));
    }
}

void CourtView::fitCourt()
{
    setTransform(QTransform());
    const QTransform fit = play::fitCourt(document_.play(), QRectF(viewport()->rect()));
    // The view's own translation centres the scene; only the scale and the court's turn are
    // set here.
    const QTransform turnAndScale(fit.m11(), fit.m12(), fit.m21(), fit.m22(), 0, 0);
    setTransform(turnAndScale);
    centerOn(scene_.sceneRect().center());
    // The window is coming on the screen at this size: the court's and the pieces' first
    // pictures are drawn meanwhile, off this thread.
    if (window()->isVisible())
        firstPictures_.begin(document_.play(), turnAndScale * viewport()->devicePixelRatioF());
}

void CourtView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    fitCourt();
}

QPointF CourtView::toScene(QPointF viewPosition) const
{
    // Sub-pixel positions from touch screens and scaled screens stay as they are.
    return viewportTransform().inverted().map(viewPosition);
}

int CourtView::pieceAt(QPointF scenePosition) const
{
    for (QGraphicsItem *item : scene_.items(scenePosition)) {
        if (auto *piece = dynamic_cast<PieceItem *>(item))
            return piece->piece();
    }
    return -1;
}

bool CourtView::dragging(int piece) const
{
    for (const Drag &d : drags_) {
        if (d.piece == piece)
            return true;
    }
    return false;
}

void CourtView::grab(int pointer, QPointF scenePosition)
{
    const int piece = pieceAt(scenePosition);
    if (piece < 0 || dragging(piece))
        return;
    drags_.insert(pointer, Drag { piece, pieces_[piece]->pos() - scenePosition });
    pieces_[piece]->setZValue(3);
    viewport()->setCursor(Qt::ClosedHandCursor);
}

void CourtView::drag(int pointer, QPointF scenePosition)
{
    const auto found = drags_.constFind(pointer);
    if (found == drags_.constEnd())
        return;
    pieces_[found->piece]->setPos(scenePosition + found->offset);
    placeBallWithHolder();
}

void CourtView::placeBallWithHolder()
{
    // The ball goes with the player who holds it, also while that player is dragged.
    const int holder = document_.play().steps.at(document_.currentStep()).ballHolder;
    if (holder != play::kNoHolder && !dragging(play::kBall))
        pieces_[play::kBall]->setPos(play::heldBallPosition(document_.play(), pieces_[holder]->pos()));
}

void CourtView::drop(int pointer, QPointF scenePosition)
{
    const auto found = drags_.constFind(pointer);
    if (found == drags_.constEnd())
        return;
    const Drag d = *found;
    drags_.erase(found);
    pieces_[d.piece]->setZValue(d.piece == play::kBall ? 2 : 1);
    if (drags_.isEmpty())
        viewport()->unsetCursor();
    // A drop where the piece stood changes nothing; any other is the play's to decide.
    document_.movePiece(d.piece, scenePosition + d.offset);
    showStep();
}

void CourtView::cancelDrags()
{
    drags_.clear();
    viewport()->unsetCursor();
    showStep();
}

bool CourtView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto *touch = static_cast<QTouchEvent *>(event);
        for (const QEventPoint &point : touch->points()) {
            const QPointF scenePosition = toScene(point.position());
            switch (point.state()) {
            case QEventPoint::Pressed:
                press(point.id(), scenePosition);
                break;
            case QEventPoint::Updated:
                move(point.id(), scenePosition);
                break;
            case QEventPoint::Released:
                release(point.id(), scenePosition);
                break;
            default:
                break;
            }
        }
        event->accept();
        return true;
    }
    case QEvent::TouchCancel:
        drawing_.reset();
        actions_->clearPreview();
        cancelDrags();
        event->accept();
        return true;
    default:
        return QGraphicsView::viewportEvent(event);
    }
}

void CourtView::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        press(kMousePointer, toScene(event->position()));
    event->accept();
}

void CourtView::mouseMoveEvent(QMouseEvent *event)
{
    move(kMousePointer, toScene(event->position()));
    event->accept();
}

void CourtView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        release(kMousePointer, toScene(event->position()));
    event->accept();
}

void CourtView::press(int pointer, QPointF scenePosition)
{
    if (playbackSeconds_)
        emit pressedDuringPlayback();
    if (playbackSeconds_)
        return;
    if (tool_ != Tool::Select) {
        startDrawing(pointer, scenePosition);
        return;
    }
    if (pointer == kMousePointer) {
        pointer_ = scenePosition;
        if (document_.beginPointDrag(handleAt(scenePosition)))
            return;
    }
    grab(pointer, scenePosition);
    if (!drags_.contains(pointer) && drags_.isEmpty())
        document_.selectAction(actionAt(scenePosition));
}

void CourtView::move(int pointer, QPointF scenePosition)
{
    if (drawing_ && pointer == drawingPointer_) {
        drawing_->move(scenePosition);
        actions_->setPreview(
            int(document_.play().steps.at(document_.currentStep()).actions.size()), drawing_->action(), scenePosition);
        return;
    }
    if (document_.draggedAction() && pointer == kMousePointer) {
        pointer_ = scenePosition;
        document_.dragPoint(scenePosition);
        return;
    }
    drag(pointer, scenePosition);
}

void CourtView::release(int pointer, QPointF scenePosition)
{
    if (drawing_ && pointer == drawingPointer_) {
        const std::optional<play::Action> action = drawing_->release(scenePosition);
        const QString message = drawing_->message();
        drawing_.reset();
        actions_->clearPreview();
        if (action)
            document_.addAction(*action);
        else
            emit refused(message);
        return;
    }
    if (document_.draggedAction() && pointer == kMousePointer) {
        move(pointer, scenePosition);
        document_.endPointDrag();
        return;
    }
    drop(pointer, scenePosition);
}

void CourtView::startDrawing(int pointer, QPointF scenePosition)
{
    if (drawing_)
        return; // one finger draws at a time
    switch (tool_) {
    case Tool::Text:
        emit textRequested(scenePosition);
        return;
    case Tool::Eraser: {
        document_.eraseAction(actionAt(scenePosition));
        return;
    }
    default:
        break;
    }
    const std::optional<play::ActionKind> kind = drawnKind(tool_);
    if (!kind)
        return;
    drawing_.emplace(document_.play(), document_.currentStep(), *kind);
    if (!drawing_->press(scenePosition)) {
        emit refused(drawing_->message());
        drawing_.reset();
        return;
    }
    drawingPointer_ = pointer;
    actions_->setPreview(
        int(document_.play().steps.at(document_.currentStep()).actions.size()), drawing_->action(), scenePosition);
}

int CourtView::actionAt(QPointF scenePosition) const
{
    const play::Play &play = document_.play();
    const int step = document_.currentStep();
    // The last drawn lies on top.
    for (int index = int(play.steps.at(step).actions.size()) - 1; index >= 0; --index) {
        const bool text = play.steps.at(step).actions.at(index).kind == play::ActionKind::Text;
        if (play::actionPassesWithin(play, step, index, scenePosition, text ? 2 * kLineReach : kLineReach))
            return index;
    }
    return -1;
}

int CourtView::handleAt(QPointF scenePosition) const
{
    const int selected = selectedAction();
    if (selected < 0)
        return -1;
    const play::Action &action = document_.play().steps.at(document_.currentStep()).actions.at(selected);
    // The document says which points may be dragged: where it refuses, the press grabs the
    // piece under it.
    for (int point = int(action.points.size()) - 1; point >= 0; --point) {
        if (QLineF(action.points.at(point), scenePosition).length() < kHandleReach)
            return point;
    }
    return -1;
}

bool CourtView::event(QEvent *event)
{
    // Delete removes the selected action, not the step, while the court has the focus.
    if (event->type() == QEvent::ShortcutOverride && selectedAction() >= 0) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Delete) || key->key() == Qt::Key_Backspace) {
            event->accept();
            return true;
        }
    }
    return QGraphicsView::event(event);
}

void CourtView::keyPressEvent(QKeyEvent *event)
{
    if (selectedAction() >= 0 && (event->matches(QKeySequence::Delete) || event->key() == Qt::Key_Backspace)) {
        document_.eraseAction(selectedAction());
        return;
    }
    if (event->key() == Qt::Key_Escape && (selectedAction() >= 0 || drawing_)) {
        drawing_.reset();
        actions_->clearPreview();
        document_.selectAction(-1);
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

void CourtView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int piece = pieceAt(toScene(event->position()));
    if (piece >= 0 && piece < play::kPlayerCount)
        emit playerEditRequested(piece);
    event->accept();
}
