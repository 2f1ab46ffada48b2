#include "play/framerenderer.h"

#include "play/playpainter.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace play {

FrameRenderer::FrameRenderer(const Play &play, QSize size, Medium medium, int captionHeight, Pieces pieces)
    : play_(play)
    , motion_(play)
    , medium_(medium)
    , size_(size)
    , captionHeight_(captionHeight)
    , pieces_(pieces)
    , fit_(fitCourt(play, QRectF(0, 0, size.width(), size.height() - captionHeight)))
{
}

QImage FrameRenderer::render(PlayTime at, const Placement &placement)
{
    if (at.step != step_) {
        marks_ = QImage(size_, QImage::Format_RGB32);
        marks_.fill(Qt::white);
        QPainter painter(&marks_);
        prepare(painter);
        drawStepMarks(painter, play_, at.step, medium_, MarkPart::Whole);
        if (captionHeight_ > 0)
            drawCaption(painter, at.step);
        step_ = at.step;
        timeline_ = motion_.timeline(at.step);
    }
    QImage frame = marks_.copy();
    if (pieces_ == Pieces::Stamped)
        stampPieces(frame, placement);
    QPainter painter(&frame);
    prepare(painter);
    if (pieces_ == Pieces::Drawn)
        drawPieces(painter, play_, placement, medium_);
    drawMarkEnds(painter, play_, at.step, timeline_, at.seconds);
    return frame;
}

// As drawPieces draws them, in the same order: the players, then the ball where it is drawn.
void FrameRenderer::stampPieces(QImage &frame, const Placement &placement)
{
    if (stamps_.empty())
        stamps_.resize(size_t(kPieceCount) * kPhases * kPhases);
    QPainter painter(&frame);
    for (int piece = 0; piece < kPieceCount; ++piece) {
        const QPointF centre = fit_.map(piece == kBall ? ballPosition(play_, placement.positions, placement.ballHolder)
                                                       : placement.positions[piece]);
        const QPoint pixel(int(std::floor(centre.x())), int(std::floor(centre.y())));
        const int across = std::clamp(int((centre.x() - pixel.x()) * kPhases), 0, kPhases - 1);
        const int down = std::clamp(int((centre.y() - pixel.y()) * kPhases), 0, kPhases - 1);
        Stamp &stamp = stamps_[(size_t(piece) * kPhases + across) * kPhases + down];
        if (stamp.image.isNull()) {
            // The piece drawn with its centre at the phase's place within a pixel, upright at
            // the court's scale however the court is turned.
            const QPointF within((across + 0.5) / kPhases, (down + 0.5) / kPhases);
            const double scale = std::sqrt(std::abs(fit_.determinant()));
            const QRectF extent = QTransform::fromScale(scale, scale).mapRect(pieceExtent(piece));
            stamp.offset = QPoint(int(std::floor(extent.left())) - 1, int(std::floor(extent.top())) - 1);
            stamp.image = QImage(int(std::ceil(extent.width())) + 3, int(std::ceil(extent.height())) + 3,
                QImage::Format_ARGB32_Premultiplied);
            stamp.image.fill(Qt::transparent);
            QPainter drawing(&stamp.image);
            drawing.setRenderHints(
                QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
            drawing.translate(within - QPointF(stamp.offset));
            drawing.scale(scale, scale);
            drawPiece(drawing, play_, piece, QPointF(0, 0));
        }
        painter.drawImage(pixel + stamp.offset, stamp.image);
    }
}

// As the editor's court view draws.
void FrameRenderer::prepare(QPainter &painter) const
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setTransform(fit_);
}

// The band under the court: "Step 2 of 5" in bold, then the note, as many of its lines as
// fit, the last one ending in an ellipsis where the note goes on.
void FrameRenderer::drawCaption(QPainter &painter, int step) const
{
    painter.resetTransform();
    const QRectF band(0, size_.height() - captionHeight_, size_.width(), captionHeight_);
    painter.fillRect(band, QColor(0x20, 0x20, 0x20));
    const double margin = std::max(4.0, size_.width() / 60.0);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(8, qRound(captionHeight_ / 4.2)));
    QFont bold = font;
    bold.setBold(true);
    const QRectF text = band.adjusted(margin, margin / 2, -margin, -margin / 2);
    const QString heading = QCoreApplication::translate("play", "Step %1 of %2").arg(step + 1).arg(play_.steps.size());
    painter.setPen(Qt::white);
    painter.setFont(bold);
    const QFontMetricsF boldMetrics(bold);
    painter.drawText(QPointF(text.left(), text.top() + boldMetrics.ascent()), heading);

    const QString note = play_.steps[step].note.trimmed();
    if (note.isEmpty())
        return;
    const QFontMetricsF metrics(font);
    const double top = text.top() + boldMetrics.height();
    const int maxLines = std::max(1, int((text.bottom() - top) / metrics.lineSpacing()));
    QString shown = note;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, font);
    layout.beginLayout();
    QList<QString> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(text.width());
        lines.append(shown.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    const bool cut = lines.size() > maxLines;
    lines = lines.mid(0, maxLines);
    if (cut)
        lines.last() = metrics.elidedText(lines.last() + QStringLiteral(" …"), Qt::ElideRight, text.width());
    painter.setFont(font);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QPointF(text.left(), top + i * metrics.lineSpacing() + metrics.ascent()), lines[i]);
}

} // namespace play
