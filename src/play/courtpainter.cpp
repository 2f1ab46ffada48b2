#include "play/courtgeometry.h"
#include "play/playpainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

// The play painter's courts to scale, drawn from a rule set's geometry.
namespace play {

namespace {

struct CourtColours {
    QColor outOfBounds;
    QColor court;
    QColor lane;
    QColor line;
    QColor backboard;
    QColor ring;
};

// On the screen the court is a light maple inside its lines and a darker stain around them,
// the lanes a shade deeper; the lines a dark brown, apart from the default black of the
// marks drawn over them. On paper, black on white: no tint to print or to hide a mark.
const CourtColours &coloursFor(Medium medium)
{
    static const CourtColours screen {
        QColor(0xc4, 0x8e, 0x5a),
        QColor(0xf0, 0xd8, 0xb0),
        QColor(0xe3, 0xbf, 0x8c),
        QColor(0x5a, 0x3e, 0x26),
        QColor(0x5a, 0x3e, 0x26),
        QColor(0xe0, 0x5a, 0x1c),
    };
    static const CourtColours paper {
        Qt::white,
        Qt::white,
        Qt::white,
        Qt::black,
        Qt::black,
        Qt::black,
    };
    return medium == Medium::Paper ? paper : screen;
}

} // namespace

void drawCourtToScale(QPainter &painter, const CourtGeometry &court, Medium medium)
{
    const CourtColours &colours = coloursFor(medium);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(court.extent, colours.outOfBounds);
    if (colours.court != colours.outOfBounds)
        painter.fillRect(court.playingCourt & court.extent, colours.court);
    if (colours.lane != colours.court) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours.lane);
        for (const QPolygonF &lane : court.lanes)
            painter.drawPolygon(lane);
    }

    // A line thinner than a device pixel would fade to nothing on a thumbnail.
    const double pixelsPerUnit = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    const double thinnest = pixelsPerUnit > 0 ? 1 / pixelsPerUnit : 0;
    for (const CourtLine &line : court.lines) {
        const QColor colour = line.kind == CourtLineKind::Ring ? colours.ring
            : line.kind == CourtLineKind::Backboard            ? colours.backboard
                                                               : colours.line;
        if (line.width <= 0) {
            painter.fillPath(line.path, colour);
            continue;
        }
        painter.setPen(QPen(colour, std::max(line.width, thinnest), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(line.path);
    }
    painter.restore();
}

} // namespace play
