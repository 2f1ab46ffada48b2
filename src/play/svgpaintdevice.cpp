/*
 * Turns a QPainter's drawing into SVG text. SvgPaintDevice owns an SvgPaintEngine, hands it to the
 * painter and reports its size at 96 dpi. Between begin() and end(), the engine appends one
 * element per drawing call to a text body, using the pen, brush, transform, opacity and clip that
 * updateState() last recorded. end() wraps the body in an svg root for data() and keeps it bare
 * for fragment(). Gradients and clip paths are written as definitions just ahead of their first
 * user, with ids made of the prefix, a letter and one counter that both kinds share.
 */
#include "play/svgpaintdevice.h"

#include <QBuffer>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <climits>

namespace {

// Seven significant digits in the shortest form: 0.5 stays "0.5", and 1234567.8 becomes "1234568".
QString number(double value)
{
    return QString::number(value, 'g', 7);
}

// "#rrggbb" with no alpha: the callers write alpha as separate opacity attributes.
QString colourText(const QColor &colour)
{
    return colour.name(QColor::HexRgb);
}

// SVG's matrix(a b c d e f) maps x,y to a·x + c·y + e and b·x + d·y + f, which is Qt's m11, m12,
// m21, m22, dx, dy in that order. The perspective terms are dropped, and the engine claims no
// perspective feature.
QString matrixText(const QTransform &t)
{
    return QStringLiteral("matrix(%1 %2 %3 %4 %5 %6)")
        .arg(number(t.m11()), number(t.m12()), number(t.m21()), number(t.m22()), number(t.dx()), number(t.dy()));
}

// Each element becomes a command letter and its point. A Qt cubic curve is a CurveToElement
// followed by two CurveToDataElements, so moveTo(0,0) then cubicTo((10,0),(20,10),(20,20)) gives
// "M0 0C10 0 20 10 20 20". A closed subpath ends with the line back to its start that Qt stores,
// not with a Z.
QString pathData(const QPainterPath &path)
{
    QString d;
    d.reserve(path.elementCount() * 16);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            d += QLatin1Char('M');
            break;
        case QPainterPath::LineToElement:
            d += QLatin1Char('L');
            break;
        case QPainterPath::CurveToElement:
            d += QLatin1Char('C');
            break;
        case QPainterPath::CurveToDataElement:
            d += QLatin1Char(' ');
            break;
        }
        d += number(e.x) + QLatin1Char(' ') + number(e.y);
    }
    return d;
}

} // namespace

// The engine keeps the painter's state and writes one element a drawing call. Elements carry
// the painter's transform as their own, so that their coordinates, pen widths and gradients
// stay as the painter gave them; clipping, kept in the document's coordinates, wraps them in
// a group.
class SvgPaintEngine : public QPaintEngine {
public:
    // Claims every feature except pattern brushes, perspective, conical gradients and composition
    // modes, none of which the engine writes out. paint() still writes a pattern or conical brush
    // that reaches it as its plain colour.
    explicit SvgPaintEngine(QSize size)
        : QPaintEngine(PaintEngineFeatures(AllFeatures)
            & ~PaintEngineFeatures(PatternBrush | PerspectiveTransform | ConicalGradientFill | PorterDuff | BlendModes))
        , size_(size)
    {
    }

    // Empty from begin() until end().
    QByteArray document() const { return document_; }
    QByteArray fragment() const { return fragment_; }
    // Prefixes ids written from then on. begin() leaves the prefix as it is, so it carries over to
    // later paintings on the device.
    void setIdPrefix(const QString &prefix) { idPrefix_ = prefix; }

    // Ids count from 0 again, so two paintings on one device repeat their ids unless the prefix
    // changes between them.
    bool begin(QPaintDevice *) override
    {
        body_.clear();
        document_.clear();
        nextId_ = 0;
        clipEnabled_ = false;
        groupOpen_ = false;
        clip_ = QPainterPath();
        return true;
    }

    // Closes an open clip group so that the body's tags balance. width, height and viewBox are all
    // the device size, so one unit of the drawing is one pixel.
    bool end() override
    {
        closeGroup();
        const QString head = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                            "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" "
                                            "width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">\n")
                                 .arg(size_.width())
                                 .arg(size_.height());
        document_ = (head + body_ + QStringLiteral("</svg>\n")).toUtf8();
        fragment_ = body_.toUtf8();
        body_.clear();
        return true;
    }

    // A value beyond User, the range Qt leaves to engines of its own kind.
    Type type() const override { return Type(User + 17); }

    // Takes only what the painter marks as changed.
    void updateState(const QPaintEngineState &state) override
    {
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            pen_ = state.pen();
        if (flags & DirtyBrush)
            brush_ = state.brush();
        if (flags & DirtyTransform)
            transform_ = state.transform();
        if (flags & DirtyOpacity)
            opacity_ = state.opacity();
        // A clip arrives in the painter's coordinates and is mapped through the painter's current
        // transform. Later elements carry their own transform, but the clip group around them has
        // none, so the clip must already be in document coordinates.
        if (flags & (DirtyClipPath | DirtyClipRegion)) {
            QPainterPath path;
            if (flags & DirtyClipPath)
                path = state.clipPath();
            else
                path.addRegion(state.clipRegion());
            setClip(state.clipOperation(), state.transform().map(path));
        }
        // Closing the group makes the next element open a new one with the current clip, or none
        // if clipping is now off.
        if (flags & DirtyClipEnabled) {
            closeGroup();
            clipEnabled_ = state.isClipEnabled();
        }
    }

    // Filled with the brush and stroked with the pen, under the current transform and clip.
    void drawPath(const QPainterPath &path) override { writePath(path, brush_, pen_); }

    // Fewer than two points draw nothing. A polyline stays open and unfilled. Other modes are
    // closed and filled: odd-even mode with the even-odd rule, and the rest, convex mode included,
    // with winding.
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        if (count < 2)
            return;
        QPainterPath path;
        path.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        if (mode == PolylineMode) {
            writePath(path, Qt::NoBrush, pen_);
            return;
        }
        path.closeSubpath();
        path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
        writePath(path, brush_, pen_);
    }

    // Lines go out as one path: a dashed line of many pieces is one element.
    void drawLines(const QLineF *lines, int count) override
    {
        QPainterPath path;
        for (int i = 0; i < count; ++i) {
            path.moveTo(lines[i].p1());
            path.lineTo(lines[i].p2());
        }
        writePath(path, Qt::NoBrush, pen_);
    }

    // The glyph outlines in the item's font stand in for the text, so the document needs no font.
    // They are filled with the pen's brush and get no outline, as Qt paints text with the pen.
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        QPainterPath glyphs;
        glyphs.addText(p, item.font(), item.text());
        writePath(glyphs, pen_.brush(), Qt::NoPen);
    }

    // Drawn through drawImage().
    void drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &source) override
    {
        drawImage(r, pixmap.toImage(), source, Qt::AutoColor);
    }

    // The source rectangle is rounded outward to whole pixels, cut out and embedded as a base64
    // PNG stretched over r. The image takes the current transform, opacity and clip like a path
    // does.
    void drawImage(const QRectF &r, const QImage &image, const QRectF &source, Qt::ImageConversionFlags) override
    {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.copy(source.toAlignedRect()).save(&buffer, "PNG");
        openGroup();
        body_ += QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" preserveAspectRatio=\"none\"%5%6 "
                                "xlink:href=\"data:image/png;base64,%7\"/>\n")
                     .arg(number(r.x()), number(r.y()), number(r.width()), number(r.height()), transformAttribute(),
                         opacityAttribute(), QString::fromLatin1(png.toBase64()));
    }

private:
    // The group is closed first so that no later element sits inside a group clipped by the old
    // path.
    void setClip(Qt::ClipOperation operation, const QPainterPath &path)
    {
        closeGroup();
        // NoClip turns clipping off. IntersectClip narrows the clip only when one is already on.
        // Any other case, including an intersection with no clip on, replaces the clip and turns
        // clipping on.
        if (operation == Qt::NoClip) {
            clipEnabled_ = false;
            clip_ = QPainterPath();
        } else if (operation == Qt::IntersectClip && clipEnabled_) {
            clip_ = clip_.intersected(path);
        } else {
            clip_ = path;
            clipEnabled_ = true;
        }
    }

    // Opens lazily, at the first element drawn under a clip, so a clip that is set and changed
    // with nothing drawn writes nothing. Each group gets its own clipPath definition.
    void openGroup()
    {
        if (groupOpen_ || !clipEnabled_)
            return;
        const QString id = QStringLiteral("%1c%2").arg(idPrefix_).arg(nextId_++);
        body_ += QStringLiteral("<clipPath id=\"%1\"><path d=\"%2\"%3/></clipPath>\n<g clip-path=\"url(#%1)\">\n")
                     .arg(id, pathData(clip_),
                         clip_.fillRule() == Qt::OddEvenFill ? QStringLiteral(" clip-rule=\"evenodd\"") : QString());
        groupOpen_ = true;
    }

    // Safe to call with no group open: it then writes nothing.
    void closeGroup()
    {
        if (groupOpen_)
            body_ += QStringLiteral("</g>\n");
        groupOpen_ = false;
    }

    // Omitted for the identity, so an untransformed element carries no transform attribute.
    QString transformAttribute() const
    {
        return transform_.isIdentity() ? QString() : QStringLiteral(" transform=\"%1\"").arg(matrixText(transform_));
    }

    // Written only below 1, since 1 is SVG's default.
    QString opacityAttribute() const
    {
        return opacity_ < 1 ? QStringLiteral(" opacity=\"%1\"").arg(number(opacity_)) : QString();
    }

    // A gradient's definition, written before the element that uses it; its id.
    QString writeGradient(const QGradient &gradient, const QTransform &brushTransform)
    {
        // Any coordinate mode other than LogicalMode is written as fractions of the element's
        // bounding box.
        const QString id = QStringLiteral("%1g%2").arg(idPrefix_).arg(nextId_++);
        const bool boxUnits = gradient.coordinateMode() != QGradient::LogicalMode;
        QString spread;
        // Pad spread is SVG's default, so it writes nothing.
        if (gradient.spread() == QGradient::ReflectSpread)
            spread = QStringLiteral(" spreadMethod=\"reflect\"");
        else if (gradient.spread() == QGradient::RepeatSpread)
            spread = QStringLiteral(" spreadMethod=\"repeat\"");
        QString common
            = QStringLiteral(" id=\"%1\" gradientUnits=\"%2\"%3")
                  .arg(id, boxUnits ? QStringLiteral("objectBoundingBox") : QStringLiteral("userSpaceOnUse"), spread);
        // The brush's transform applies inside the element's own transform attribute.
        if (!brushTransform.isIdentity())
            common += QStringLiteral(" gradientTransform=\"%1\"").arg(matrixText(brushTransform));
        QString element;
        // Only linear and radial brushes reach this point, since paint() sends conical ones down
        // its colour branch.
        if (gradient.type() == QGradient::RadialGradient) {
            const auto &radial = static_cast<const QRadialGradient &>(gradient);
            element = QStringLiteral("radialGradient");
            body_ += QStringLiteral("<radialGradient%1 cx=\"%2\" cy=\"%3\" r=\"%4\" fx=\"%5\" fy=\"%6\">")
                         .arg(common, number(radial.center().x()), number(radial.center().y()), number(radial.radius()),
                             number(radial.focalPoint().x()), number(radial.focalPoint().y()));
        } else {
            const auto &linear = static_cast<const QLinearGradient &>(gradient);
            element = QStringLiteral("linearGradient");
            body_ += QStringLiteral("<linearGradient%1 x1=\"%2\" y1=\"%3\" x2=\"%4\" y2=\"%5\">")
                         .arg(common, number(linear.start().x()), number(linear.start().y()),
                             number(linear.finalStop().x()), number(linear.finalStop().y()));
        }
        // A stop's alpha goes into stop-opacity: a stop at half alpha writes
        // stop-opacity="0.5019608" next to its colour.
        for (const QGradientStop &stop : gradient.stops()) {
            body_ += QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\"%3/>")
                         .arg(number(stop.first), colourText(stop.second),
                             stop.second.alpha() < 255
                                 ? QStringLiteral(" stop-opacity=\"%1\"").arg(number(stop.second.alphaF()))
                                 : QString());
        }
        body_ += QStringLiteral("</%1>\n").arg(element);
        return id;
    }

    // The value of a fill or stroke attribute for a brush, and its opacity attribute.
    QString paint(const QBrush &brush, const char *what)
    {
        switch (brush.style()) {
        case Qt::NoBrush:
            return QStringLiteral(" %1=\"none\"").arg(QLatin1String(what));
        case Qt::LinearGradientPattern:
        case Qt::RadialGradientPattern:
            // Writes the gradient's definition into the body now, which is why writePath() builds
            // its attributes before it appends its own element.
            return QStringLiteral(" %1=\"url(#%2)\"")
                .arg(QLatin1String(what), writeGradient(*brush.gradient(), brush.transform()));
        default: {
            // Solid, and what SVG has no pattern for: its colour.
            QString text = QStringLiteral(" %1=\"%2\"").arg(QLatin1String(what), colourText(brush.color()));
            // SVG colours have no alpha, so a translucent colour adds fill-opacity or
            // stroke-opacity.
            if (brush.color().alpha() < 255)
                text += QStringLiteral(" %1-opacity=\"%2\"").arg(QLatin1String(what), number(brush.color().alphaF()));
            return text;
        }
        }
    }

    // A width of 0, Qt's one-pixel cosmetic pen, is written as 1. A cosmetic pen keeps its width
    // through the transform by means of non-scaling-stroke.
    QString strokeAttributes(const QPen &pen)
    {
        if (pen.style() == Qt::NoPen || pen.brush().style() == Qt::NoBrush)
            return QStringLiteral(" stroke=\"none\"");
        QString text = paint(pen.brush(), "stroke");
        const double width = pen.widthF() > 0 ? pen.widthF() : 1;
        text += QStringLiteral(" stroke-width=\"%1\"").arg(number(width));
        if (pen.isCosmetic())
            text += QStringLiteral(" vector-effect=\"non-scaling-stroke\"");
        // A flat cap is SVG's default butt, so it writes nothing.
        switch (pen.capStyle()) {
        case Qt::SquareCap:
            text += QStringLiteral(" stroke-linecap=\"square\"");
            break;
        case Qt::RoundCap:
            text += QStringLiteral(" stroke-linecap=\"round\"");
            break;
        default:
            break;
        }
        switch (pen.joinStyle()) {
        case Qt::BevelJoin:
            text += QStringLiteral(" stroke-linejoin=\"bevel\"");
            break;
        case Qt::RoundJoin:
            text += QStringLiteral(" stroke-linejoin=\"round\"");
            break;
        // A miter join writes its limit, at least 1, which is the smallest value SVG accepts.
        default:
            text += QStringLiteral(" stroke-miterlimit=\"%1\"").arg(number(std::max(1.0, pen.miterLimit())));
            break;
        }
        // Qt measures dashes in pen widths and SVG in user units, so a DashLine pen of width 2,
        // pattern 4 2, writes "8 4". The offset is scaled the same way.
        if (pen.style() != Qt::SolidLine) {
            QStringList dashes;
            for (double dash : pen.dashPattern())
                dashes.append(number(dash * width));
            if (!dashes.isEmpty())
                text += QStringLiteral(" stroke-dasharray=\"%1\"").arg(dashes.join(QLatin1Char(' ')));
            if (pen.dashOffset() != 0)
                text += QStringLiteral(" stroke-dashoffset=\"%1\"").arg(number(pen.dashOffset() * width));
        }
        return text;
    }

    // An empty path writes nothing and opens no clip group.
    void writePath(const QPainterPath &path, const QBrush &brush, const QPen &pen)
    {
        if (path.isEmpty())
            return;
        openGroup();
        // Definitions first: a gradient is written before the path that names it.
        QString attributes = paint(brush, "fill");
        // Even-odd is written only for a filled path: winding is SVG's default nonzero rule.
        if (brush.style() != Qt::NoBrush && path.fillRule() == Qt::OddEvenFill)
            attributes += QStringLiteral(" fill-rule=\"evenodd\"");
        attributes += strokeAttributes(pen);
        body_ += QStringLiteral("<path d=\"%1\"%2%3%4/>\n")
                     .arg(pathData(path), attributes, transformAttribute(), opacityAttribute());
    }

    QSize size_;
    // The elements written since begin(), moved into document_ and fragment_ by end().
    QString body_;
    QByteArray document_;
    QByteArray fragment_;
    QString idPrefix_;
    // One counter for clips and gradients, so that their ids never meet within one painting.
    int nextId_ = 0;
    QPen pen_;
    QBrush brush_;
    QTransform transform_;
    double opacity_ = 1;
    QPainterPath clip_; // in the document's coordinates
    bool clipEnabled_ = false;
    // Whether a clip group is open and waits for its closing tag.
    bool groupOpen_ = false;
};

namespace play {

SvgPaintDevice::SvgPaintDevice(QSize size)
    : size_(size)
    , engine_(std::make_unique<SvgPaintEngine>(size))
{
}

SvgPaintDevice::~SvgPaintDevice() = default;

QByteArray SvgPaintDevice::data() const
{
    return engine_->document();
}

QByteArray SvgPaintDevice::fragment() const
{
    return engine_->fragment();
}

void SvgPaintDevice::setIdPrefix(const QString &prefix)
{
    engine_->setIdPrefix(prefix);
}

// One engine for the device's whole life, so each painting on it reuses the same state.
QPaintEngine *SvgPaintDevice::paintEngine() const
{
    return engine_.get();
}

// A pixel counts as 1/96 inch: 960 pixels wide gives 960 × 25.4 / 96 = 254 mm.
int SvgPaintDevice::metric(PaintDeviceMetric metric) const
{
    constexpr int kDpi = 96;
    switch (metric) {
    case PdmWidth:
        return size_.width();
    case PdmHeight:
        return size_.height();
    case PdmWidthMM:
        return qRound(size_.width() * 25.4 / kDpi);
    case PdmHeightMM:
        return qRound(size_.height() * 25.4 / kDpi);
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return kDpi;
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

} // namespace play
