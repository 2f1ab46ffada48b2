#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>

class QIODevice;

// An H.264 video in an MP4 file (ISO base media format), one video track, its index (the
// movie box) ahead of its media data, so that a phone or a chat program starts playing while
// the file is still arriving. The frames are gathered in memory, then the file is written in
// one go: the index's offsets are known only once every frame's size is.
namespace play {

class Mp4Writer {
public:
    // A track of a picture size, its times counted in ticks of timescale a second.
    Mp4Writer(QSize size, int timescale);

    // The decoder's configuration: the stream's sequence and picture parameter sets, each one
    // NAL unit without its start code.
    void setParameterSets(const QByteArray &sequence, const QByteArray &picture);

    // A frame of the video: its NAL units, each preceded by its length in four bytes; shown for
    // duration ticks. A key frame can be decoded alone (a player seeks to it).
    void addFrame(const QByteArray &units, bool keyFrame, int duration);

    // Makes the frame added last stay on for more ticks (the pause at the end of a video).
    void extendLastFrame(int ticks);

    int frameCount() const { return int(sizes_.size()); }

    // The whole file: false when the device refused the bytes, or no frame was added.
    bool write(QIODevice &device) const;

    // The whole file as bytes, for tests and for writers that need it whole.
    QByteArray bytes() const;

private:
    QByteArray header() const; // everything before the frames
    QByteArray movieBox(quint32 mediaOffset) const;

    QSize size_;
    int timescale_;
    QByteArray sequence_;
    QByteArray picture_;
    QByteArray media_;
    QList<quint32> sizes_;
    QList<quint32> durations_;
    QList<quint32> keyFrames_; // numbered from 1
};

} // namespace play
