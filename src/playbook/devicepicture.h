#pragma once

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTransform>
#include <QtMath>

#include <cmath>
#include <optional>
#include <type_traits>
#include <utility>

// Items of the court view that draw themselves once for each transform to device pixels and
// then copy the picture: drawn anew only when the view's size, the screen's scale or what
// they show changes. Qt's own item cache keeps its pictures in the shared pixmap cache, whose
// 10 MiB a court at 3840 x 2160 passes, and would then draw them anew at every repaint.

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

// The painter's transform from the item's units to device pixels without its translation,
// or nothing when it does more than scale and turn by quarters, as the court view never
// does.
inline std::optional<QTransform> toDevice(const QPainter &painter)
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
inline double scaleOf(const QTransform &transform)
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

// What an item draws over its rectangle, kept as a picture of the device's pixels for the
// transform it was drawn through until it is forgotten.
class DevicePicture {
public:
    template <typename Draw> void paint(QPainter &painter, const QRectF &rect, Draw draw)
    {
        const std::optional<QTransform> transform = toDevice(painter);
        if (!transform) {
            draw(painter);
            return;
        }
        if (picture_.isNull() || *transform != transform_) {
            QImage picture = drawThrough(rect, *transform, draw);
            picture.setDevicePixelRatio(painter.device()->devicePixelRatio());
            picture_ = QPixmap::fromImage(std::move(picture));
            transform_ = *transform;
        }
        copyToDevice(painter, rect, picture_);
    }
    void forget() { picture_ = QPixmap(); }

private:
    QPixmap picture_;
    QTransform transform_;
};
