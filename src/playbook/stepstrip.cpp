#include "playbook/stepstrip.h"

#include "play/courtchange.h"
#include "play/playfile.h"
#include "play/playpainter.h"
#include "playbook/playdocument.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

namespace {

const QString kStepMimeType = QStringLiteral("application/x-hoopwright-step");
// Which document a dragged step comes from (the process and the document), and the step
// itself as a one-step play file, so that another window, or another copy of the
// program, takes a copy of it.
const QString kStepSourceMimeType = QStringLiteral("application/x-hoopwright-step-source");
const QString kStepPlayMimeType = QStringLiteral("application/x-hoopwright-step-play");

QByteArray sourceOf(const PlayDocument &document)
{
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' + QByteArray::number(quintptr(&document), 16);
}

} // namespace

StepListModel::StepListModel(PlayDocument &document, QObject *parent)
    : QAbstractListModel(parent)
    , document_(document)
{
    connect(&document_, &PlayDocument::stepsChanged, this, [this] {
        beginResetModel();
        thumbnails_.clear();
        endResetModel();
    });
    connect(&document_, &PlayDocument::stepChanged, this, [this](int step) {
        thumbnails_.remove(step);
        emit dataChanged(index(step), index(step));
    });
    connect(&document_, &PlayDocument::courtChanged, this, [this] {
        thumbnails_.clear();
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1));
    });
    connect(&document_, &PlayDocument::rosterChanged, this, [this] {
        thumbnails_.clear();
        if (rowCount() > 0)
            emit dataChanged(index(0), index(rowCount() - 1));
    });
    connect(&document_, &PlayDocument::noteChanged, this,
        [this](int step) { emit dataChanged(index(step), index(step), { Qt::ToolTipRole }); });
}

int StepListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(document_.play().steps.size());
}

QVariant StepListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int step = index.row();
    switch (role) {
    case Qt::DecorationRole: {
        // The current step's thumbnail is shown as drawn, the row's highlight round it: a
        // style would tint a plain pixmap's selected picture with the highlight.
        const QPixmap pixmap = thumbnailsShown_ ? thumbnail(step) : blank();
        QIcon icon(pixmap);
        icon.addPixmap(pixmap, QIcon::Selected);
        return icon;
    }
    case Qt::ToolTipRole: {
        const QString note = document_.play().steps.at(step).note;
        return note.isEmpty() ? tr("Step %1").arg(step + 1) : tr("Step %1: %2").arg(step + 1).arg(note);
    }
    case Qt::AccessibleTextRole:
        return tr("Step %1").arg(step + 1);
    default:
        return {};
    }
}

QPixmap StepListModel::thumbnail(int step) const
{
    if (const QPixmap *cached = thumbnails_.object(step))
        return *cached;
    QPixmap pixmap(thumbnailSize_ * devicePixelRatio_);
    pixmap.setDevicePixelRatio(devicePixelRatio_);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const QRectF target(QPointF(0, 0), QSizeF(thumbnailSize_));
    painter.save();
    painter.setTransform(play::fitCourt(document_.play(), target), true);
    play::drawStep(painter, document_.play(), step);
    painter.restore();
    // The step's number in a corner badge.
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(13);
    painter.setFont(font);
    const QRectF badge(3, 3, 24, 18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 30, 30, 200));
    painter.drawRoundedRect(badge, 4, 4);
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, QString::number(step + 1));
    painter.end();
    thumbnails_.insert(step, new QPixmap(pixmap));
    return pixmap;
}

QPixmap StepListModel::blank() const
{
    QPixmap pixmap(thumbnailSize_ * devicePixelRatio_);
    pixmap.setDevicePixelRatio(devicePixelRatio_);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void StepListModel::showThumbnails()
{
    if (thumbnailsShown_)
        return;
    thumbnailsShown_ = true;
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), { Qt::DecorationRole });
}

void StepListModel::setThumbnailSize(QSize size, qreal devicePixelRatio)
{
    if (size == thumbnailSize_ && devicePixelRatio == devicePixelRatio_)
        return;
    thumbnailSize_ = size;
    devicePixelRatio_ = devicePixelRatio;
    thumbnails_.clear();
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}

Qt::ItemFlags StepListModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags base = QAbstractListModel::flags(index);
    return index.isValid() ? base | Qt::ItemIsDragEnabled : base | Qt::ItemIsDropEnabled;
}

Qt::DropActions StepListModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

QStringList StepListModel::mimeTypes() const
{
    return { kStepMimeType };
}

QMimeData *StepListModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    const int step = indexes.first().row();
    play::Play single;
    single.court = document_.play().court;
    single.rules = document_.play().rules;
    single.roster = document_.play().roster;
    single.steps = { document_.play().steps.at(step) };
    auto *data = new QMimeData;
    data->setData(kStepMimeType, QByteArray::number(step));
    data->setData(kStepSourceMimeType, sourceOf(document_));
    data->setData(kStepPlayMimeType, play::toJson(single));
    return data;
}

bool StepListModel::dropMimeData(const QMimeData *data, Qt::DropAction, int row, int, const QModelIndex &parent)
{
    if (!data->hasFormat(kStepMimeType))
        return false;
    // Dropped on a thumbnail: in its place; between thumbnails: there; past the end: last.
    const int before = row >= 0 ? row : (parent.isValid() ? parent.row() : rowCount());
    // The steps change by the document's verbs once the drop is over, not in the view's
    // hands meanwhile.
    PlayDocument *document = &document_;
    if (data->data(kStepSourceMimeType) != sourceOf(document_)) {
        // Another play's step: a copy of it comes here, and its own play stays as it is.
        const play::ReadResult read = play::fromJson(data->data(kStepPlayMimeType));
        if (!read.ok() || read.play.steps.size() != 1)
            return false;
        // Brought from its court to this play's, each place kept by its basket.
        const play::Play &here = document_.play();
        const play::Step step = play::onCourt(read.play, here.rules, here.court).steps.first();
        QMetaObject::invokeMethod(
            document, [document, before, step] { document->insertStep(before, step); }, Qt::QueuedConnection);
        return false;
    }
    bool ok = false;
    const int from = data->data(kStepMimeType).toInt(&ok);
    if (!ok || from < 0 || from >= rowCount())
        return false;
    const int to = std::clamp(before > from ? before - 1 : before, 0, rowCount() - 1);
    if (to != from)
        QMetaObject::invokeMethod(
            document, [document, from, to] { document->moveStep(from, to); }, Qt::QueuedConnection);
    return false;
}

StepStrip::StepStrip(PlayDocument &document, QWidget *parent)
    : QListView(parent)
    , document_(document)
    , model_(document)
{
    setModel(&model_);
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setUniformItemSizes(true);
    setIconSize(QSize(160, 97));
    setSpacing(4);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setAccessibleName(tr("Steps"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid())
            document_.setCurrentStep(current.row());
    });
    connect(&document_, &PlayDocument::currentStepChanged, this, &StepStrip::selectCurrentStep);
    connect(&model_, &QAbstractItemModel::modelReset, this, &StepStrip::selectCurrentStep);
    selectCurrentStep();
}

QSize StepStrip::sizeHint() const
{
    return QSize(480, iconSize().height() + 2 * spacing() + horizontalScrollBar()->sizeHint().height() + 8);
}

void StepStrip::showEvent(QShowEvent *event)
{
    QListView::showEvent(event);
    model_.setThumbnailSize(iconSize(), devicePixelRatioF());
}

void StepStrip::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    // The thumbnails are drawn once this first frame, blanks in their places, is on screen.
    if (!model_.thumbnailsShown())
        QTimer::singleShot(0, &model_, &StepListModel::showThumbnails);
}

void StepStrip::selectCurrentStep()
{
    const QModelIndex current = model_.index(document_.currentStep());
    if (currentIndex() != current)
        setCurrentIndex(current);
    scrollTo(current);
}
