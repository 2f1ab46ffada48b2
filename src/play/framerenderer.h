#pragma once

#include "play/motion.h"

#include <QImage>
#include <QPainter>
#include <QSize>
#include <QTransform>

// Draws the frames of a play's playback at a size, as the editor's court view draws them:
// the court and the marks of a step once for all its frames, the pieces over them. The GIF,
// the PNG sequence and the video are made of its frames.
namespace play {

class FrameRenderer {
public:
    // Frames of a size, the court filling them, or, with a caption's height, the court above
    // a band that shows the step's number and the start of its note.
    FrameRenderer(const Play &play, QSize size, int captionHeight = 0);

    Placement placementAt(PlayTime at) const { return motion_.placementAt(at.step, at.seconds); }
    QImage render(PlayTime at) { return render(at.step, placementAt(at)); }
    QImage render(int step, const Placement &placement);

private:
    void prepare(QPainter &painter) const;
    void drawCaption(QPainter &painter, int step) const;

    const Play &play_;
    const PlayMotion motion_;
    QSize size_;
    int captionHeight_;
    QTransform fit_;
    int step_ = -1;
    QImage marks_;
};

} // namespace play
