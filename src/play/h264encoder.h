#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

class ISVCEncoder;

// Pictures made into H.264 video with OpenH264: the constrained baseline profile in 4:2:0
// (what every phone and chat program plays), at a constant quality, one key frame every
// keyInterval frames. Frames are turned from RGB into BT.709 YUV of limited range, as the
// MP4 file's colour box says.
namespace play {

struct EncodedFrame {
    QByteArray units; // the frame's NAL units, each after its length in four bytes
    bool keyFrame = false;
};

class H264Encoder {
public:
    // A size of even width and height.
    H264Encoder(QSize size, double frameRate, int keyInterval);
    ~H264Encoder();
    H264Encoder(const H264Encoder &) = delete;
    H264Encoder &operator=(const H264Encoder &) = delete;

    // Why the encoder cannot be used, or an empty string.
    QString error() const { return error_; }

    // Encodes the next frame, a picture of the encoder's size; false on failure (error()).
    bool encode(const QImage &picture, EncodedFrame &encoded);

    // The stream's parameter sets, each one NAL unit without its start code, known once the
    // first frame is encoded.
    QByteArray sequenceParameters() const { return sequence_; }
    QByteArray pictureParameters() const { return picture_; }

private:
    void toYuv(const QImage &picture);

    QSize size_;
    ISVCEncoder *encoder_ = nullptr;
    std::vector<unsigned char> planes_; // Y, then U, then V
    QImage converted_; // the picture in the planes
    long long frames_ = 0;
    double frameRate_;
    QByteArray sequence_;
    QByteArray picture_;
    QString error_;
};

} // namespace play
