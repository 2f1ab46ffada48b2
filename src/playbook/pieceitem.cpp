#include "playbook/pieceitem.h"

#include "play/playpainter.h"
#include "playbook/playdocument.h"

#include <QPainter>
#include <QtMath>

#include <cmath>

#include <optional>
#include <type_traits>
#include <utility>

namespace {

// A rectangle of the court drawn through a transform to device pixels (with no translation),
// on a transparent ground the size of the rectangle's image.
template <typename Draw> QImage drawThrough(QRectF extent, const QTransform &toDevice, Draw draw)
{
    const QRectF device = toDevice.mapRect(extent);
    QImage picture(qCeil(device.width()), qCeil(device.height()), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter artist(&picture);
    artist.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    artist.translate(-device.topLeft());
    artist.setTransform(toDevice, true);
    draw(artist);
    return picture;
}

QImage courtPicture(const play::Play &play, const QTransform &toDevice)
{
    return drawThrough(play::courtExtent(play), toDevice, [&play](QPainter &artist) { play::drawCourt(artist, play); });
}

QImage piecePicture(const play::Play &play, int piece, double scale)
{
    return drawThrough(play::pieceExtent(piece), QTransform::fromScale(scale, scale),
        [&](QPainter &artist) { play::drawPiece(artist, play, piece, QPointF(0, 0)); });
}

// The painter's transform from the item's units to device pixels without its translation,
// or nothing when it does more than scale and turn by quarters, as the court view never
// does.
std::optional<QTransform> toDevice(const QPainter &painter)
{
    const QTransform world = painter.worldTransform();
    const bool quarters = (qFuzzyIsNull(world.m12()) && qFuzzyIsNull(world.m21()))
        || (qFuzzyIsNull(world.m11()) && qFuzzyIsNull(world.m22()));
    if (world.type() > QTransform::TxRotate || !quarters)
        return std::nullopt;
    const qreal ratio = painter.device()->devicePixelRatio();
    return QTransform(world.m11() * ratio, world.m12() * ratio, world.m21() * ratio, world.m22() * ratio, 0, 0);
}

// The scale of a transform that turns by quarters at most.
double scaleOf(const QTransform &transform)
{
    return std::sqrt(std::abs(transform.determinant()));
}

// Copies a picture of an item's rectangle drawn at the painter's transform to the device
// pixel by pixel, where the rectangle falls, on whole device pixels so that it is not
// resampled. The picture's device pixel ratio is the device's.
template <typename Picture> void copyToDevice(QPainter &painter, const QRectF &rect, const Picture &picture)
{
    const qreal ratio = painter.device()->devicePixelRatio();
    const QPointF origin = painter.worldTransform().mapRect(rect).topLeft() * ratio;
    const QPointF at = QPointF(qRound(origin.x()), qRound(origin.y())) / ratio;
    painter.save();
    painter.setWorldTransform(QTransform());
    if constexpr (std::is_same_v<Picture, QPixmap>)
        painter.drawPixmap(at, picture);
    else
        painter.drawImage(at, picture);
    painter.restore();
}

} // namespace

void FirstPictures::begin(const play::Play &play, const QTransform &toDevice)
{
    if (begun_)
        return;
    begun_ = true;
    court_ = play.court;
    rules_ = play.rules;
    roster_ = play.roster;
    labels_ = play.labels;
    toDevice_ = toDevice;
    play::Play pieces;
    pieces.court = play.court;
    pieces.rules = play.rules;
    pieces.roster = play.roster;
    pieces.labels = play.labels;
    pending_ = std::async(std::launch::async, [pieces, toDevice] {
        Pictures pictures;
        pictures.court = courtPicture(pieces, toDevice);
        for (int piece = 0; piece < play::kPieceCount; ++piece)
            pictures.pieces[piece] = piecePicture(pieces, piece, scaleOf(toDevice));
        return pictures;
    });
}

FirstPictures::Pictures &FirstPictures::drawn()
{
    if (pending_.valid())
        pictures_ = pending_.get();
    return pictures_;
}

QImage FirstPictures::takeCourt(const play::Play &play, const QTransform &toDevice)
{
    if (!begun_ || play.court != court_ || play.rules != rules_ || toDevice != toDevice_)
        return QImage();
    return std::exchange(drawn().court, QImage());
}

QImage FirstPictures::takePiece(int piece, const play::Play &play, double scale)
{
    if (!begun_ || scale != scaleOf(toDevice_)
        || (piece != play::kBall && (play.roster[piece] != roster_[piece] || play.labels != labels_)))
        return QImage();
    return std::exchange(drawn().pieces[piece], QImage());
}

PieceItem::PieceItem(const PlayDocument &document, int piece, FirstPictures &firstPictures)
    : document_(document)
    , piece_(piece)
    , firstPictures_(firstPictures)
{
    // Drawn once per zoom and then moved as a picture: a drag repaints no artwork.
    setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    setZValue(piece == play::kBall ? 2 : 1);
}

QRectF PieceItem::boundingRect() const
{
    return play::pieceExtent(piece_);
}

QPainterPath PieceItem::shape() const
{
    // Picked by its jersey or ball only, not by the room around them.
    QPainterPath path;
    if (piece_ == play::kBall) {
        path.addEllipse(QPointF(0, 0), play::kBallDiameter / 2, play::kBallDiameter / 2);
    } else {
        path.addRect(
            QRectF(-play::kJerseyWidth / 2, -play::kJerseyHeight / 2, play::kJerseyWidth, play::kJerseyHeight));
    }
    return path;
}

void PieceItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const play::Play &play = document_.play();
    if (const std::optional<QTransform> transform = toDevice(*painter);
        transform && transform->type() <= QTransform::TxScale) {
        QImage picture = firstPictures_.takePiece(piece_, play, scaleOf(*transform));
        if (!picture.isNull()) {
            picture.setDevicePixelRatio(painter->device()->devicePixelRatio());
            copyToDevice(*painter, boundingRect(), picture);
            return;
        }
    }
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    play::drawPiece(*painter, play, piece_, QPointF(0, 0));
}

CourtItem::CourtItem(const PlayDocument &document, FirstPictures &firstPictures)
    : document_(document)
    , firstPictures_(firstPictures)
{
    // Cached by paint() itself: Qt's item cache keeps its pictures in the shared pixmap
    // cache, whose 10 MiB a court at 3840 x 2160 passes, and would then draw the court
    // anew at every repaint of a drag.
    setCacheMode(QGraphicsItem::NoCache);
    setZValue(0);
}

void CourtItem::followCourt()
{
    prepareGeometryChange();
    update();
}

QRectF CourtItem::boundingRect() const
{
    return play::courtExtent(document_.play());
}

void CourtItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const play::Play &play = document_.play();
    const std::optional<QTransform> transform = toDevice(*painter);
    if (!transform) {
        painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        play::drawCourt(*painter, play);
        return;
    }

    // Drawn once for each transform, then copied: the court is drawn again only when the
    // view's size, the screen's scale or the court changes.
    if (picture_.isNull() || play.court != pictureCourt_ || play.rules != pictureRules_
        || *transform != pictureTransform_) {
        QImage picture = firstPictures_.takeCourt(play, *transform);
        if (picture.isNull())
            picture = courtPicture(play, *transform);
        picture.setDevicePixelRatio(painter->device()->devicePixelRatio());
        picture_ = QPixmap::fromImage(std::move(picture));
        pictureCourt_ = play.court;
        pictureRules_ = play.rules;
        pictureTransform_ = *transform;
    }
    copyToDevice(*painter, boundingRect(), picture_);
}
