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

// A picture in the encoder's terms: 4:2:0 planes (Y, then U, then V) of an even size.
class YuvPicture {
public:
    YuvPicture() = default;

    // An RGB picture's planes. Given the picture before and its planes, only the rows that
    // differ from it are converted: frames of a play change where its pieces move.
    explicit YuvPicture(const QImage &picture, const QImage &before = {}, const YuvPicture &beforePlanes = {});

    QSize size() const { return size_; }
    const unsigned char *planes() const { return planes_.data(); }

private:
    QSize size_;
    std::vector<unsigned char> planes_;
};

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
    bool encode(const YuvPicture &picture, EncodedFrame &encoded);

    // The stream's parameter sets, each one NAL unit without its start code, known once the
    // first frame is encoded.
    QByteArray sequenceParameters() const { return sequence_; }
    QByteArray pictureParameters() const { return picture_; }

private:
    QSize size_;
    ISVCEncoder *encoder_ = nullptr;
    long long frames_ = 0;
    double frameRate_;
    QByteArray sequence_;
    QByteArray picture_;
    QString error_;
};

} // namespace play
