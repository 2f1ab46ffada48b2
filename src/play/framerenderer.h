#pragma once

#include "play/motion.h"
#include "play/playpainter.h"

#include <QImage>
#include <QPainter>
#include <QSize>
#include <QTransform>

#include <vector>

// Draws the frames of a play's playback at a size, as the editor's court view draws them:
// the court and the marks of a step once for all its frames, the pieces over them. The GIF,
// the PNG sequence and the video are made of its frames.
namespace play {

class FrameRenderer {
public:
    // How the pieces go on to a frame: drawn by the painter each time, or stamped from
    // pictures of them the painter drew once, at a quarter pixel's precision, which is many
    // times quicker for the hundreds of frames of a video.
    enum class Pieces { Drawn, Stamped };

    // Frames of a size, the court filling them, or, with a caption's height, the court above
    // a band that shows the step's number and the start of its note.
    FrameRenderer(const Play &play, QSize size, Medium medium = Medium::Picture, int captionHeight = 0,
        Pieces pieces = Pieces::Drawn);

    const PlayMotion &motion() const { return motion_; }
    Placement placementAt(PlayTime at) const { return motion_.placementAt(at.step, at.seconds); }
    QImage render(PlayTime at) { return render(at, placementAt(at)); }
    // The pieces placed as given; the ends of the marks still under way at that time over them.
    QImage render(PlayTime at, const Placement &placement);

private:
    void prepare(QPainter &painter) const;
    void drawCaption(QPainter &painter, int step) const;
    void stampPieces(QImage &frame, const Placement &placement);

    struct Stamp {
        QImage image;
        QPoint offset; // of its top-left corner from the pixel the piece's centre falls in
    };
    static constexpr int kPhases = 4; // stamps a pixel, in each direction

    const Play &play_;
    const PlayMotion motion_;
    Medium medium_;
    QSize size_;
    int captionHeight_;
    Pieces pieces_;
    std::vector<Stamp> stamps_; // by piece, then phase across, then phase down; made when first used
    QTransform fit_;
    int step_ = -1;
    QImage marks_; // the court and the step's marks, whole
    Timeline timeline_;
};

} // namespace play
