#include "play/framerenderer.h"

#include "play/playpainter.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace play {

FrameRenderer::FrameRenderer(const Play &play, QSize size, int captionHeight)
    : play_(play)
    , motion_(play)
    , size_(size)
    , captionHeight_(captionHeight)
    , fit_(fitCourt(play.court, QRectF(0, 0, size.width(), size.height() - captionHeight)))
{
}

QImage FrameRenderer::render(int step, const Placement &placement)
{
    if (step != step_) {
        marks_ = QImage(size_, QImage::Format_RGB32);
        marks_.fill(Qt::white);
        QPainter painter(&marks_);
        prepare(painter);
        drawStepMarks(painter, play_, step);
        if (captionHeight_ > 0)
            drawCaption(painter, step);
        step_ = step;
    }
    QImage frame = marks_.copy();
    QPainter painter(&frame);
    prepare(painter);
    drawPieces(painter, play_, placement);
    return frame;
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
