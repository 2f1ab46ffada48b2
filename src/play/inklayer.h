#pragma once

#include "play/curve.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;

// Marks drawn as a picture of the device's pixels, from the topmost down, for steps whose
// lines would take the painter's own stroking far too long: thousands of points, lines
// that cross the court again and again. Each mark is rasterized into a coverage mask by
// its own code (straight pieces as rounded strokes, in time proportional to the pixels
// they cover), then laid under what is drawn already. A stretch of a line, or a whole
// mark, over pixels that the marks above it cover entirely, or that lie under many layers
// of ink, is passed over unmeasured: a step of any number of marks costs at most a few
// times its picture's pixels, and what shows is what the painter would have drawn.
namespace play {

class InkLayer {
public:
    // How a line is drawn, in centimetres of the court: solid, dashed (dash and gap), dotted
    // (round dots as wide as the line, a dash's length apart from the start of one to the
    // next's), or a zigzag about it (wavelength and amplitude) up to a distance along it, then
    // straight.
    struct Style {
        double width = 0;
        double dash = 0;
        double gap = 0;
        bool dots = false;
        double wavelength = 0;
        double amplitude = 0;
        double wavedTo = 0;
    };

    // A layer over a part of what a painter draws on, in its current coordinates (the
    // court's centimetres); on a device that is not made of pixels (a PDF, a printer, an SVG
    // document) it is a picture of bounded resolution. Or one of a number of bands of its
    // rows, top to bottom, which may be inked at the same time on threads of their own.
    InkLayer(QPainter &painter, const QRectF &extent, int band = 0, int bands = 1);

    // Whether nothing added from now on can show.
    bool isCovered() const { return open_ == 0; }

    // A mark in a colour, made of lines and small shapes; marks are added from the
    // topmost down, each between beginMark and endMark.
    void beginMark(const QColor &colour);
    // The stretch of a line from one distance along it to another.
    void addLine(const Curve &curve, double from, double to, const Style &style);
    // A small shape (an arrowhead, a bar, a text) within bounds, drawn in the mark's
    // colour by a painter in the court's centimetres.
    void addShape(const QRectF &bounds, const std::function<void(QPainter &)> &draw);
    void endMark();

    // Draws the layer on the painter it was made for.
    void paint();

private:
    struct Vertex {
        QPointF at; // in the layer's pixels
        double along; // centimetres along the line
    };
    bool hidden(const QRectF &pixels) const;
    void stroke(const Vertex &a, const Vertex &b, double radius, const Style &style);
    void markTile(int tile)
    {
        if (!touched_[tile]) {
            touched_[tile] = 1;
            touchedList_.push_back(tile);
        }
    }
    void rebuildOpenCounts();

    QPainter &painter_;
    QTransform toLayer_; // the court's centimetres to the layer's pixels
    QRectF target_; // where the layer goes, in the painter's device coordinates
    double scale_ = 1; // layer pixels a centimetre
    QImage picture_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> mask_;
    QColor colour_;
    // Tiles of 16 x 16 pixels: whether each is closed (nothing under it can show), the
    // ink laid on it, which the current mark touched, and sums of the open ones.
    int tilesX_ = 0;
    int tilesY_ = 0;
    std::vector<std::uint8_t> closed_;
    std::vector<std::uint32_t> ink_;
    std::vector<std::uint8_t> touched_;
    std::vector<int> touchedList_;
    std::vector<int> openSums_;
    int open_ = 0;
};

} // namespace play
