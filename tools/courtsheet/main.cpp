// Draws each rule set's courts to scale, half and whole, for the screen and for paper, each
// filling a picture of the given size (1280 x 720 unless told): FOLDER/KEY-COURT-MEDIUM.png;
// and every court for paper on a landscape A4 page of its own, FOLDER/courts.pdf.
#include "play/courtgeometry.h"
#include "play/filewrite.h"
#include "play/playpainter.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <functional>
#include <utility>

using namespace play;

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2 && arguments.size() != 4) {
        std::fprintf(stderr, "usage: courtsheet FOLDER [WIDTH HEIGHT]\n");
        return 2;
    }
    const QSize size = arguments.size() == 4 ? QSize(arguments[2].toInt(), arguments[3].toInt()) : QSize(1280, 720);
    if (size.isEmpty()) {
        std::fprintf(stderr, "courtsheet: the size must be positive\n");
        return 2;
    }
    int status = 0;
    auto save = [&status](const QString &path, const std::function<QString(QIODevice &)> &write) {
        if (const QString fault = writeFileWhole(path, write); !fault.isEmpty()) {
            std::fprintf(stderr, "courtsheet: %s: %s\n", qPrintable(path), qPrintable(fault));
            status = 1;
        }
    };
    for (const CourtRules &rules : allCourtRules()) {
        for (Court court : { Court::Half, Court::Whole }) {
            if (!offersCourt(rules.ruleSet, court))
                continue;
            const CourtGeometry geometry = courtGeometry(rules.ruleSet, court);
            for (Medium medium : { Medium::Screen, Medium::Paper }) {
                QImage image(size, QImage::Format_RGB32);
                image.fill(Qt::gray);
                QPainter painter(&image);
                painter.setTransform(courtToTarget(geometry, QRectF(QPointF(0, 0), QSizeF(size))));
                drawCourtToScale(painter, geometry, medium);
                painter.end();
                const QString path
                    = QStringLiteral("%1/%2-%3-%4.png")
                          .arg(arguments[1], QLatin1String(rules.key),
                              court == Court::Half ? QStringLiteral("half") : QStringLiteral("whole"),
                              medium == Medium::Paper ? QStringLiteral("paper") : QStringLiteral("screen"));
                save(path, [&](QIODevice &device) {
                    return image.save(&device, "PNG") ? QString() : QStringLiteral("the PNG could not be made");
                });
            }
        }
    }
    save(arguments[1] + QStringLiteral("/courts.pdf"), [](QIODevice &device) {
        QPdfWriter writer(&device);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Landscape);
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        QPainter painter(&writer);
        bool first = true;
        for (const CourtRules &rules : allCourtRules()) {
            for (Court court : { Court::Half, Court::Whole }) {
                if (!offersCourt(rules.ruleSet, court))
                    continue;
                if (!std::exchange(first, false))
                    writer.newPage();
                const CourtGeometry geometry = courtGeometry(rules.ruleSet, court);
                painter.setTransform(
                    courtToTarget(geometry, QRectF(QPointF(0, 0), QSizeF(writer.width(), writer.height()))));
                drawCourtToScale(painter, geometry, Medium::Paper);
            }
        }
        return painter.end() ? QString() : QStringLiteral("the PDF could not be made");
    });
    return status;
}
