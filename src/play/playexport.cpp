/*
 * Draws a play's steps onto a picture, an SVG device or a PDF writer, each through drawFitted,
 * which sets a transform from fitCourt so that the court fills the target size before drawStep
 * paints. The PDF and PNG writers first ask writeTargetFault about the path, and then build the
 * whole file in a memory buffer. All three writers hand their finished bytes to writeFileWhole,
 * which returns the empty string on success or the reason for a person.
 */
#include "play/playexport.h"

#include "play/filewrite.h"
#include "play/playpainter.h"
#include "play/svgpaintdevice.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace play {

namespace {

void drawFitted(QPainter &painter, const Play &play, int step, QSize size, Medium medium)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The transform maps the play's court onto the rectangle from the origin to size, so drawStep
    // draws in the play's own coordinates whatever the target's pixels.
    painter.setTransform(fitCourt(play, QRectF(QPointF(0, 0), QSizeF(size))));
    drawStep(painter, play, step, medium);
}

} // namespace

QSize pictureSize(const Play &play, int width)
{
    // The width is held to 64..8192 first, and the height follows the court's proportions: for a
    // shown court of 1900 by 1800 and width 1600, the height is qRound(1600 * 1800 / 1900) = 1516.
    width = std::clamp(width, kMinPictureWidth, kMaxPictureWidth);
    const QSizeF size = shownCourtSize(play);
    return QSize(width, qRound(width * size.height() / size.width()));
}

QImage stepPicture(const Play &play, int step, int width, Medium medium)
{
    // RGB32 has no alpha, so the white fill is the picture's background under the court.
    QImage image(pictureSize(play, width), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawFitted(painter, play, step, image.size(), medium);
    return image;
}

QByteArray stepSvg(const Play &play, int step, Medium medium)
{
    // The design size is the shown court divided by 2 centimetres a pixel: a court of 1900 by 1800
    // gives an SVG of 950 by 900.
    const QSizeF design = shownCourtSize(play) / kSvgCentimetresPerPixel;
    SvgPaintDevice device(design.toSize());
    QPainter painter(&device);
    drawFitted(painter, play, step, design.toSize(), medium);
    // The painter is ended before data() is read, so all painting has reached the device.
    painter.end();
    return device.data();
}

QString writePlaybookPdf(
    const QString &path, const QList<TitledPlay> &plays, QPageSize::PageSizeId paper, const PlaybookOptions &options)
{
    if (const QString fault = writeTargetFault(path); !fault.isEmpty())
        return fault;
    // Made whole in memory first: the file is then written and checked in one piece, and a
    // write that fails half-way is told by the file, not by the PDF's writer.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Hoopwright Playbook"));
        // One play titles the PDF with its name, and any other count uses the translated
        // "Playbook".
        writer.setTitle(plays.size() == 1 ? plays.front().name : QCoreApplication::translate("play", "Playbook"));
        writer.setPageLayout(playbookPageLayout(paper));
        if (!drawPlaybook(writer, plays, options))
            return QCoreApplication::translate("play", "the PDF could not be made");
    }
    return writeFileWhole(path, pdf);
}

QString writeStepPng(const QString &path, const Play &play, int step, int width, Medium medium)
{
    if (const QString fault = writeTargetFault(path); !fault.isEmpty())
        return fault;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!stepPicture(play, step, width, medium).save(&buffer, "PNG"))
        return QCoreApplication::translate("play", "the picture could not be made");
    return writeFileWhole(path, png);
}

QString writeStepSvg(const QString &path, const Play &play, int step, Medium medium)
{
    return writeFileWhole(path, stepSvg(play, step, medium));
}

} // namespace play
