#include "play/inklayer.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace play {

namespace {

constexpr int kTileShift = 4; // tiles of 16 x 16 pixels
constexpr int kTile = 1 << kTileShift;
// A tile under this many layers of ink is taken as covered: a stretch of one pixel's
// width between lines that lie on it so thickly cannot show much of what is under it.
constexpr std::uint32_t kLayersThatCover = 8;
// A pixel this opaque shows at most a fiftieth of what lies under it, less than a step of
// its colour's 255: what would be drawn under a tile of such pixels cannot be seen.
constexpr unsigned kOpaque = 250;
// On a device not made of pixels the layer is a picture at most this wide; nowhere has it
// more pixels than a picture 8192 pixels wide of the whole court.
constexpr double kVectorWidth = 2048;
constexpr double kMostPixels = 48e6;
// Lines are drawn as straight pieces that stray at most this far from them, in pixels.
constexpr double kFlatness = 0.2;
// A dotted line's first dot lies this far along it, as the painter's dots (dashes of a
// centimetre under round caps) lie.
constexpr double kDotCentre = 0.5;

// Floor and ceiling without the library's calls, which a stroke would make at every row of
// pixels; values are first brought within a range that an int holds, far past any layer.
constexpr double kFarOff = 1 << 24;

int floorOf(double value)
{
    value = std::clamp(value, -kFarOff, kFarOff);
    const int truncated = int(value);
    return truncated - (value < truncated ? 1 : 0);
}

int ceilingOf(double value)
{
    value = std::clamp(value, -kFarOff, kFarOff);
    const int truncated = int(value);
    return truncated + (value > truncated ? 1 : 0);
}

QPointF lerp(QPointF a, QPointF b, double t)
{
    return a + (b - a) * t;
}

} // namespace

InkLayer::InkLayer(QPainter &painter, const QRectF &extent, int band, int bands)
    : painter_(painter)
{
    const QTransform device = painter.deviceTransform();
    QRectF area = device.mapRect(extent);
    if (painter.hasClipping())
        area &= device.mapRect(painter.clipBoundingRect());
    const bool pixels = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    double factor = pixels ? 1.0 : std::min(1.0, kVectorWidth / std::max(1.0, device.mapRect(extent).width()));
    if (area.isEmpty() || !std::isfinite(area.width()) || !std::isfinite(area.height()))
        return;
    if (const double count = area.width() * area.height() * factor * factor; count > kMostPixels)
        factor *= std::sqrt(kMostPixels / count);
    // On pixels, the layer's pixels are the device's, so that it is laid on them unscaled.
    const double left = pixels ? std::floor(area.left()) : area.left();
    const double top = pixels ? std::floor(area.top()) : area.top();
    width_ = int(std::ceil((area.right() - left) * factor));
    // A band of the rows, the bands dividing them whole.
    const int rows = int(std::ceil((area.bottom() - top) * factor));
    bands = std::max(bands, 1);
    const int firstRow = int(qint64(rows) * band / bands);
    height_ = int(qint64(rows) * (band + 1) / bands) - firstRow;
    if (width_ <= 0 || height_ <= 0) {
        width_ = height_ = 0;
        return;
    }
    toLayer_ = device * QTransform::fromTranslate(-left, -top) * QTransform::fromScale(factor, factor)
        * QTransform::fromTranslate(0, -firstRow);
    target_ = QRectF(left, top + firstRow / factor, width_ / factor, height_ / factor);
    scale_ = std::sqrt(std::abs(toLayer_.determinant()));
    picture_ = QImage(width_, height_, QImage::Format_ARGB32_Premultiplied);
    picture_.fill(Qt::transparent);
    mask_.assign(size_t(width_) * height_, 0);
    tilesX_ = (width_ + kTile - 1) / kTile;
    tilesY_ = (height_ + kTile - 1) / kTile;
    closed_.assign(size_t(tilesX_) * tilesY_, 0);
    ink_.assign(closed_.size(), 0);
    touched_.assign(closed_.size(), 0);
    open_ = int(closed_.size());
    rebuildOpenCounts();
}

void InkLayer::rebuildOpenCounts()
{
    const int stride = tilesX_ + 1;
    openSums_.assign(size_t(stride) * (tilesY_ + 1), 0);
    for (int y = 0; y < tilesY_; ++y) {
        for (int x = 0; x < tilesX_; ++x) {
            openSums_[(y + 1) * stride + x + 1] = (closed_[y * tilesX_ + x] ? 0 : 1) + openSums_[y * stride + x + 1]
                + openSums_[(y + 1) * stride + x] - openSums_[y * stride + x];
        }
    }
}

bool InkLayer::hidden(const QRectF &pixels) const
{
    if (open_ == 0
        || !(pixels.right() >= 0 && pixels.bottom() >= 0 && pixels.left() < width_ && pixels.top() < height_))
        return true;
    const int x0 = std::max(0, floorOf(pixels.left())) >> kTileShift;
    const int y0 = std::max(0, floorOf(pixels.top())) >> kTileShift;
    const int x1 = std::min(width_ - 1, floorOf(pixels.right())) >> kTileShift;
    const int y1 = std::min(height_ - 1, floorOf(pixels.bottom())) >> kTileShift;
    const int stride = tilesX_ + 1;
    const int open = openSums_[(y1 + 1) * stride + x1 + 1] - openSums_[y0 * stride + x1 + 1]
        - openSums_[(y1 + 1) * stride + x0] + openSums_[y0 * stride + x0];
    return open == 0;
}

void InkLayer::beginMark(const QColor &colour)
{
    colour_ = colour;
}

void InkLayer::addLine(const Curve &curve, double from, double to, const Style &style)
{
    if (open_ == 0 || curve.pieceCount() == 0 || !(to > from))
        return;
    const double radius = style.width / 2 * scale_;
    const bool zigzag = style.wavelength > 0;
    const double amplitude = zigzag ? style.amplitude * scale_ : 0;
    const double margin = radius + amplitude + 2;
    // A zigzag's corners lie every half wavelength from a quarter wavelength on, either
    // side in turn, up to wavedTo; from a quarter wavelength past that the line runs on.
    const double straightFrom = zigzag && style.wavedTo > 0 ? style.wavedTo + style.wavelength / 4 : from;

    bool joined = false; // whether `last` is the vertex drawn before
    Vertex last;
    const auto draw = [&](const Vertex &v) {
        if (joined)
            stroke(last, v, radius, style);
        last = v;
        joined = true;
    };
    bool baseJoined = false; // whether `lastBase` is the line's vertex before
    Vertex lastBase;
    const auto follow = [&](const Vertex &v) {
        if (baseJoined && v.along == lastBase.along && v.at == lastBase.at)
            return; // where one piece ends and the next begins
        if (zigzag && baseJoined && v.along > lastBase.along) {
            const double length = v.along - lastBase.along;
            const QPointF d = v.at - lastBase.at;
            const double l = std::sqrt(d.x() * d.x() + d.y() * d.y());
            const QPointF normal = l > 0 ? QPointF(-d.y(), d.x()) / l : QPointF();
            const double half = style.wavelength / 2;
            const double first = style.wavelength / 4;
            for (auto k = qint64(std::max(0.0, std::floor((lastBase.along - first) / half)));; ++k) {
                const double at = first + double(k) * half;
                if (at > v.along || at >= style.wavedTo)
                    break;
                if (at > lastBase.along)
                    draw({ lerp(lastBase.at, v.at, (at - lastBase.along) / length)
                            + normal * (k % 2 ? -amplitude : amplitude),
                        at });
            }
            if (straightFrom > from && lastBase.along < straightFrom && straightFrom <= v.along)
                draw({ lerp(lastBase.at, v.at, (straightFrom - lastBase.along) / length), straightFrom });
        }
        if (v.along <= from || v.along > straightFrom)
            draw(v);
        lastBase = v;
        baseJoined = true;
    };

    bool done = false;
    for (qsizetype i = 0; i < curve.pieceCount() && !done; ++i) {
        const double start = curve.pieceStart(i);
        const double length = curve.pieceLength(i);
        if (start + length < from)
            continue;
        if (start > to)
            break;
        Curve::Piece piece = curve.piece(i);
        for (QPointF &p : piece)
            p = toLayer_.map(p);
        const double left = std::min({ piece[0].x(), piece[1].x(), piece[2].x(), piece[3].x() }) - margin;
        const double right = std::max({ piece[0].x(), piece[1].x(), piece[2].x(), piece[3].x() }) + margin;
        const double top = std::min({ piece[0].y(), piece[1].y(), piece[2].y(), piece[3].y() }) - margin;
        const double bottom = std::max({ piece[0].y(), piece[1].y(), piece[2].y(), piece[3].y() }) + margin;
        if (hidden(QRectF(QPointF(left, top), QPointF(right, bottom)))) {
            // Nothing of it shows: the line goes on afresh after it.
            joined = baseJoined = false;
            continue;
        }
        const QPolygonF line = Curve::flattened(piece, kFlatness);
        // Each vertex's distance along the line, at its share of the piece's length.
        std::vector<double> share(line.size(), 0);
        for (qsizetype k = 1; k < line.size(); ++k) {
            const QPointF d = line[k] - line[k - 1];
            share[k] = share[k - 1] + std::sqrt(d.x() * d.x() + d.y() * d.y());
        }
        const double total = share.back();
        double before = start;
        for (qsizetype k = 0; k < line.size(); ++k) {
            const double along = start + (total > 0 ? share[k] / total : double(k > 0)) * length;
            if (k > 0 && before < from && along > from)
                follow({ lerp(line[k - 1], line[k], (from - before) / (along - before)), from });
            if (k > 0 && before < to && along > to) {
                follow({ lerp(line[k - 1], line[k], (to - before) / (along - before)), to });
                done = true;
                break;
            }
            if (along >= from && along <= to)
                follow({ line[k], along });
            before = along;
        }
    }
}

void InkLayer::stroke(const Vertex &a, const Vertex &b, double radius, const Style &style)
{
    // Coverage by distance from the piece: full within its half width, fading over the
    // half pixel past it, so that pieces meeting at a bend round it as a round join would.
    const double reach = radius + 0.5;
    // The pixels whose centres lie within reach of the piece's box.
    const int x0 = std::max(0, ceilingOf(std::min(a.at.x(), b.at.x()) - reach - 0.5));
    const int x1 = std::min(width_ - 1, floorOf(std::max(a.at.x(), b.at.x()) + reach - 0.5));
    const int y0 = std::max(0, ceilingOf(std::min(a.at.y(), b.at.y()) - reach - 0.5));
    const int y1 = std::min(height_ - 1, floorOf(std::max(a.at.y(), b.at.y()) + reach - 0.5));
    if (x0 > x1 || y0 > y1 || hidden(QRectF(QPointF(x0, y0), QPointF(x1, y1))))
        return;
    const double dx = b.at.x() - a.at.x();
    const double dy = b.at.y() - a.at.y();
    const double lengthSquared = dx * dx + dy * dy;
    const bool point = lengthSquared < 1e-12;
    const double length = std::sqrt(lengthSquared);
    // Across: the signed distance from the piece's line; t: how far along the piece a
    // pixel's centre falls, 0 at its start and 1 at its end. Both change by a step a pixel.
    const double nx = point ? 0 : -dy / length;
    const double ny = point ? 0 : dx / length;
    const double tStep = point ? 0 : dx / lengthSquared;
    const double tRowStep = point ? 0 : dy / lengthSquared;
    const bool steep = std::abs(nx) > 1e-6;
    const double inverseNx = steep ? 1 / nx : 0;
    const double inverseTStep = tStep != 0 ? 1 / tStep : 0;
    const bool dotted = style.dots && style.dash > 0;
    const bool dashed = !dotted && style.dash > 0;
    const double period = dotted ? style.dash : style.dash + style.gap;
    const auto r = float(reach);
    std::array<float, kTile> cover;
    for (int y = y0; y <= y1; ++y) {
        const double py = y + 0.5 - a.at.y();
        int from = x0;
        int to = x1;
        if (steep) {
            // Where the row crosses the band within reach of the piece's line.
            const double lo = (-reach - ny * py) * inverseNx + a.at.x();
            const double hi = (reach - ny * py) * inverseNx + a.at.x();
            from = std::max(from, ceilingOf(std::min(lo, hi) - 0.5));
            to = std::min(to, floorOf(std::max(lo, hi) - 0.5));
        }
        if (from > to)
            continue;
        const double px = from + 0.5 - a.at.x();
        const double t0 = px * tStep + py * tRowStep;
        const double across0 = px * nx + py * ny;
        // The row's pixels within the piece's length, from `from`: bodyFrom to bodyTo.
        int bodyFrom = to - from + 1;
        int bodyTo = -1;
        if (point) {
        } else if (tStep != 0) {
            const double enter = (tStep > 0 ? -t0 : 1 - t0) * inverseTStep;
            const double leave = (tStep > 0 ? 1 - t0 : -t0) * inverseTStep;
            bodyFrom = std::max(0, ceilingOf(std::max(enter, -1.0)));
            bodyTo = std::min(to - from, floorOf(std::min(leave, double(to - from + 1))));
        } else if (t0 >= 0 && t0 <= 1) {
            bodyFrom = 0;
            bodyTo = to - from;
        }
        const int tileRow = (y >> kTileShift) * tilesX_;
        std::uint8_t *row = mask_.data() + size_t(y) * width_;
        // Along the row tile by tile, past those closed.
        for (int start = from; start <= to;) {
            const int tile = tileRow + (start >> kTileShift);
            const int end = std::min(to, start | (kTile - 1));
            if (closed_[tile]) {
                start = end + 1;
                continue;
            }
            const int first = start - from;
            const int count = end - start + 1;
            const auto beyond = [&](int i) {
                const double t = point ? 0.0 : std::clamp(t0 + i * tStep, 0.0, 1.0);
                const auto ex = float(px + i - t * dx);
                const auto ey = float(py - t * dy);
                return r - std::sqrt(ex * ex + ey * ey);
            };
            const int bodyStart = std::clamp(bodyFrom - first, 0, count);
            const int bodyEnd = std::clamp(bodyTo - first + 1, bodyStart, count);
            for (int i = 0; i < bodyStart; ++i)
                cover[i] = beyond(first + i);
            const auto across = float(across0 + first * nx);
            const auto acrossStep = float(nx);
            for (int i = bodyStart; i < bodyEnd; ++i)
                cover[i] = r - std::abs(across + float(i) * acrossStep);
            for (int i = bodyEnd; i < count; ++i)
                cover[i] = beyond(first + i);
            if (dashed) {
                // Within a dash, fading over half a pixel at its ends; nothing in a gap.
                for (int i = 0; i < count; ++i) {
                    const double t = point ? 0.0 : std::clamp(t0 + (first + i) * tStep, 0.0, 1.0);
                    const double along = a.along + t * (b.along - a.along);
                    const double phase = along - period * floorOf(along / period);
                    const double inside = phase < style.dash
                        ? std::min(phase, style.dash - phase) * scale_ + 0.5
                        : 0.5 - std::min(phase - style.dash, period - phase) * scale_;
                    cover[i] = std::min(cover[i], float(inside));
                }
            } else if (dotted) {
                // Round dots: the distance from a pixel's centre to the nearest dot's, its part
                // along the line from the dot's place and its part across from the line.
                for (int i = 0; i < count; ++i) {
                    const double t = point ? 0.0 : std::clamp(t0 + (first + i) * tStep, 0.0, 1.0);
                    const double along = a.along + t * (b.along - a.along) - kDotCentre;
                    const double off = (along - period * std::round(along / period)) * scale_;
                    const double across = r - cover[i];
                    cover[i] = float(r - std::sqrt(off * off + across * across));
                }
            }
            unsigned inked = 0;
            std::uint8_t *pixels = row + start;
            for (int i = 0; i < count; ++i) {
                const auto value = std::uint8_t(std::clamp(cover[i], 0.0f, 1.0f) * 255 + 0.5f);
                pixels[i] = std::max(pixels[i], value);
                inked |= value;
            }
            if (inked)
                markTile(tile);
            start = end + 1;
        }
    }
}

void InkLayer::addShape(const QRectF &bounds, const std::function<void(QPainter &)> &draw)
{
    const QRectF pixels = toLayer_.mapRect(bounds).adjusted(-2, -2, 2, 2);
    if (hidden(pixels))
        return;
    QImage mask(mask_.data(), width_, height_, width_, QImage::Format_Alpha8);
    {
        QPainter painter(&mask);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.setTransform(toLayer_);
        draw(painter);
    }
    const int x0 = std::max(0, floorOf(pixels.left())) >> kTileShift;
    const int y0 = std::max(0, floorOf(pixels.top())) >> kTileShift;
    const int x1 = std::min(width_ - 1, floorOf(pixels.right())) >> kTileShift;
    const int y1 = std::min(height_ - 1, floorOf(pixels.bottom())) >> kTileShift;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x)
            markTile(y * tilesX_ + x);
    }
}

void InkLayer::endMark()
{
    // The mark goes under what is drawn already: each pixel takes of its colour what the
    // marks above leave uncovered.
    const QRgb colour = qPremultiply(colour_.rgba());
    const unsigned sa = qAlpha(colour);
    const unsigned sr = qRed(colour);
    const unsigned sg = qGreen(colour);
    const unsigned sb = qBlue(colour);
    bool closedAny = false;
    for (const int tile : touchedList_) {
        touched_[tile] = 0;
        const int tx = (tile % tilesX_) << kTileShift;
        const int ty = (tile / tilesX_) << kTileShift;
        const int right = std::min(width_, tx + kTile);
        const int bottom = std::min(height_, ty + kTile);
        std::uint32_t ink = 0;
        bool opaque = true;
        for (int y = ty; y < bottom; ++y) {
            std::uint8_t *mask = mask_.data() + size_t(y) * width_;
            auto *line = reinterpret_cast<QRgb *>(picture_.scanLine(y));
            for (int x = tx; x < right; ++x) {
                const unsigned m = mask[x];
                QRgb &pixel = line[x];
                if (m) {
                    mask[x] = 0;
                    ink += m;
                    const unsigned da = qAlpha(pixel);
                    const unsigned f = (m * (255 - da) + 127) / 255; // of 255
                    if (f) {
                        const auto add
                            = [f](unsigned d, unsigned s) { return std::min(255u, d + (s * f + 127) / 255); };
                        pixel = qRgba(add(qRed(pixel), sr), add(qGreen(pixel), sg), add(qBlue(pixel), sb), add(da, sa));
                    }
                }
                opaque = opaque && qAlpha(pixel) >= kOpaque;
            }
        }
        ink_[tile] += ink;
        if (!closed_[tile] && (opaque || ink_[tile] >= kLayersThatCover * kTile * kTile * 255)) {
            closed_[tile] = 1;
            --open_;
            closedAny = true;
        }
    }
    touchedList_.clear();
    if (closedAny)
        rebuildOpenCounts();
}

void InkLayer::paint()
{
    if (width_ == 0)
        return;
    painter_.save();
    // Laid on the device's own coordinates, where the layer was measured.
    painter_.setWorldTransform(painter_.deviceTransform().inverted() * painter_.worldTransform());
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    painter_.drawImage(target_, picture_);
    painter_.restore();
}

} // namespace play
