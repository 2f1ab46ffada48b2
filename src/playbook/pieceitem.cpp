#include "playbook/pieceitem.h"

#include "play/playpainter.h"
#include "playbook/devicepicture.h"
#include "playbook/playdocument.h"

#include <QPainter>

#include <optional>
#include <utility>

namespace {

QImage courtPicture(const play::Play &play, const QTransform &toDevice)
{
    return drawThrough(play::courtExtent(play), toDevice, [&play](QPainter &artist) { play::drawCourt(artist, play); });
}

QImage piecePicture(const play::Play &play, int piece, double scale)
{
    return drawThrough(play::pieceExtent(piece), QTransform::fromScale(scale, scale),
        [&](QPainter &artist) { play::drawPiece(artist, play, piece, QPointF(0, 0)); });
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
