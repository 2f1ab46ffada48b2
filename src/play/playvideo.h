#pragma once

#include "play/playanimation.h"

// A play's playback as a video that phones and chat programs play inline: H.264 (constrained
// baseline, 4:2:0) in an MP4 file whose index comes first, from the same frames as the GIF.
// The frames come at kVideoFrameRate a second; the last one stays on for kVideoEndHold.
namespace play {

inline constexpr int kVideoFrameRate = 30;
inline constexpr double kVideoEndHold = 1.0;
// Frames within 1920 x 1080, which every phone's decoder plays; the narrowest is still
// readable.
inline constexpr int kMinVideoWidth = 160;
inline constexpr int kMaxVideoWidth = 1920;
inline constexpr int kMaxVideoHeight = 1080;
inline constexpr int kDefaultVideoWidth = 1280;

// Widths and speeds beyond their ranges count as the nearest end.
struct VideoOptions {
    int width = kDefaultVideoWidth; // pixels; the height follows the court's proportions
    double speed = 1;
    bool captions = false; // the step's number and note in a band under the court
};

// The size of the frames: even in both directions, as the video's 4:2:0 colours need, and no
// higher than kMaxVideoHeight: a width that would make them higher is made smaller.
QSize videoSize(const Play &play, const VideoOptions &options);

// Writes the play as an MP4 video, whole or not at all. Returns as writeGif does: empty on
// success, a message that names the file and the reason, or animationCancelled().
QString writeMp4(
    const Play &play, const QString &path, const VideoOptions &options, const AnimationProgress &progress = {});

} // namespace play
