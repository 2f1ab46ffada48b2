#include "play/h264encoder.h"

#include <QCoreApplication>
#include <QImage>

#include <wels/codec_api.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace play {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("play", text);
}

// The quality the frames are encoded at: lines and numbers stay crisp, and the frames in
// which only a few jerseys move cost little.
constexpr int kQuantizer = 28;

// NAL unit types of the parameter sets, which go into the file's index, not into frames.
constexpr int kSequenceParameterSet = 7;
constexpr int kPictureParameterSet = 8;
constexpr int kIdrSlice = 5;

// The units of a layer's bytes, given their lengths: each starts with a start code of three
// or four bytes, which goes.
template <typename Visit> void forEachUnit(const SLayerBSInfo &layer, Visit visit)
{
    const unsigned char *at = layer.pBsBuf;
    for (int i = 0; i < layer.iNalCount; ++i) {
        const int length = layer.pNalLengthInByte[i];
        int start = 0;
        while (start < length && start < 4 && at[start] == 0)
            ++start;
        if (start < length && at[start] == 1)
            ++start;
        if (start < length)
            visit(QByteArray(reinterpret_cast<const char *>(at + start), length - start));
        at += length;
    }
}

void appendLength(QByteArray &bytes, qsizetype length)
{
    for (int shift : { 24, 16, 8, 0 })
        bytes.append(char(length >> shift));
}

} // namespace

H264Encoder::H264Encoder(QSize size, double frameRate, int keyInterval)
    : size_(size)
    , frameRate_(frameRate)
{
    if (size.width() % 2 || size.height() % 2 || size.isEmpty()) {
        error_ = tr("a video's width and height must be even");
        return;
    }
    if (WelsCreateSVCEncoder(&encoder_) != 0 || !encoder_) {
        encoder_ = nullptr;
        error_ = tr("the video encoder could not be started");
        return;
    }
    // Failures are told by the return values, in the program's words.
    int quiet = WELS_LOG_QUIET;
    encoder_->SetOption(ENCODER_OPTION_TRACE_LEVEL, &quiet);
    SEncParamExt parameters;
    encoder_->GetDefaultParams(&parameters);
    parameters.iUsageType = CAMERA_VIDEO_REAL_TIME;
    parameters.iPicWidth = size.width();
    parameters.iPicHeight = size.height();
    parameters.fMaxFrameRate = float(frameRate);
    parameters.iRCMode = RC_OFF_MODE;
    parameters.iTargetBitrate = 0;
    parameters.iMaxBitrate = UNSPECIFIED_BIT_RATE;
    parameters.iMinQp = kQuantizer;
    parameters.iMaxQp = kQuantizer;
    // Every frame is kept: a skipped one would put the video out of time with the play.
    parameters.bEnableFrameSkip = false;
    parameters.uiIntraPeriod = unsigned(keyInterval);
    parameters.iTemporalLayerNum = 1;
    parameters.iSpatialLayerNum = 1;
    parameters.iNumRefFrame = 1;
    parameters.iEntropyCodingModeFlag = 0; // CAVLC: baseline
    parameters.bEnableLongTermReference = false;
    parameters.bEnableDenoise = false;
    parameters.bEnableBackgroundDetection = true;
    parameters.bEnableSceneChangeDetect = false;
    parameters.iMultipleThreadIdc = 1;
    parameters.iComplexityMode = LOW_COMPLEXITY;
    // The same parameter sets at every key frame: the file's index holds them once.
    parameters.eSpsPpsIdStrategy = CONSTANT_ID;
    SSpatialLayerConfig &layer = parameters.sSpatialLayers[0];
    layer.iVideoWidth = size.width();
    layer.iVideoHeight = size.height();
    layer.fFrameRate = float(frameRate);
    layer.iSpatialBitrate = 0;
    layer.iMaxSpatialBitrate = UNSPECIFIED_BIT_RATE;
    layer.uiProfileIdc = PRO_BASELINE;
    layer.uiLevelIdc = LEVEL_UNKNOWN;
    layer.iDLayerQp = kQuantizer;
    layer.sSliceArgument.uiSliceMode = SM_SINGLE_SLICE;
    layer.bVideoSignalTypePresent = true;
    layer.uiVideoFormat = 5; // unspecified
    layer.bFullRange = false;
    layer.bColorDescriptionPresent = true;
    layer.uiColorPrimaries = 1; // BT.709
    layer.uiTransferCharacteristics = 1;
    layer.uiColorMatrix = 1;
    int format = videoFormatI420;
    if (encoder_->InitializeExt(&parameters) != 0 || encoder_->SetOption(ENCODER_OPTION_DATAFORMAT, &format) != 0)
        error_ = tr("the video encoder refused its settings for %1 x %2 pixels").arg(size.width()).arg(size.height());
}

H264Encoder::~H264Encoder()
{
    if (encoder_) {
        encoder_->Uninitialize();
        WelsDestroySVCEncoder(encoder_);
    }
}

YuvPicture::YuvPicture(const QImage &given, const QImage &before, const YuvPicture &beforePlanes)
    : size_(given.width() & ~1, given.height() & ~1)
{
    const QImage picture = given.format() == QImage::Format_RGB32 || given.format() == QImage::Format_ARGB32
        ? given
        : given.convertToFormat(QImage::Format_RGB32);
    const bool following = before.size() == picture.size() && beforePlanes.size() == size_
        && (before.format() == QImage::Format_RGB32 || before.format() == QImage::Format_ARGB32);
    if (following)
        planes_ = beforePlanes.planes_;
    else
        planes_.resize(size_t(size_.width()) * size_.height() * 3 / 2);
    // BT.709 in limited range, in fixed point (eight fractional bits); each chroma sample the
    // mean of the four pixels it covers. Plain loops over rows, which the compiler vectorizes.
    const int width = size_.width();
    const int height = size_.height();
    unsigned char *luma = planes_.data();
    unsigned char *blue = luma + size_t(width) * height;
    unsigned char *red = blue + size_t(width / 2) * (height / 2);
    // Rows as they were in the picture before are in the planes already.
    const qsizetype rowBytes = qsizetype(width) * 4;
    const auto unchanged = [&](int y) {
        return following && std::memcmp(before.constScanLine(y), picture.constScanLine(y), size_t(rowBytes)) == 0;
    };
    std::vector<bool> same(size_t(height / 2));
    for (int y = 0; y < height; y += 2)
        same[size_t(y / 2)] = unchanged(y) && unchanged(y + 1);
    for (int y = 0; y < height; ++y) {
        if (same[size_t(y / 2)])
            continue;
        const auto *line = reinterpret_cast<const quint32 *>(picture.constScanLine(y));
        unsigned char *out = luma + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            const quint32 p = line[x];
            const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            out[x] = (unsigned char)(((47 * r + 157 * g + 16 * b + 128) >> 8) + 16);
        }
    }
    for (int y = 0; y < height; y += 2) {
        if (same[size_t(y / 2)])
            continue;
        const auto *top = reinterpret_cast<const quint32 *>(picture.constScanLine(y));
        const auto *bottom = reinterpret_cast<const quint32 *>(picture.constScanLine(y + 1));
        unsigned char *blueLine = blue + size_t(y / 2) * (width / 2);
        unsigned char *redLine = red + size_t(y / 2) * (width / 2);
        for (int x = 0; x < width / 2; ++x) {
            const quint32 a = top[2 * x], b = top[2 * x + 1], c = bottom[2 * x], d = bottom[2 * x + 1];
            const int r = int(((a >> 16) & 0xff) + ((b >> 16) & 0xff) + ((c >> 16) & 0xff) + ((d >> 16) & 0xff));
            const int g = int(((a >> 8) & 0xff) + ((b >> 8) & 0xff) + ((c >> 8) & 0xff) + ((d >> 8) & 0xff));
            const int bl = int((a & 0xff) + (b & 0xff) + (c & 0xff) + (d & 0xff));
            // The sums are four pixels': a quarter of them, in the same fixed point.
            blueLine[x] = (unsigned char)std::clamp((-26 * r - 87 * g + 112 * bl + 512 + (128 << 10)) >> 10, 16, 240);
            redLine[x] = (unsigned char)std::clamp((112 * r - 102 * g - 10 * bl + 512 + (128 << 10)) >> 10, 16, 240);
        }
    }
}

bool H264Encoder::encode(const YuvPicture &picture, EncodedFrame &encoded)
{
    if (!error_.isEmpty())
        return false;
    if (picture.size() != size_) {
        error_ = tr("a frame of the wrong size was given to the video encoder");
        return false;
    }
    SSourcePicture source {};
    source.iColorFormat = videoFormatI420;
    source.iPicWidth = size_.width();
    source.iPicHeight = size_.height();
    source.iStride[0] = size_.width();
    source.iStride[1] = source.iStride[2] = size_.width() / 2;
    // OpenH264 only reads the planes.
    source.pData[0] = const_cast<unsigned char *>(picture.planes());
    source.pData[1] = source.pData[0] + size_t(size_.width()) * size_.height();
    source.pData[2] = source.pData[1] + size_t(size_.width() / 2) * (size_.height() / 2);
    source.uiTimeStamp = std::llround(frames_ * 1000 / frameRate_);
    ++frames_;
    SFrameBSInfo info {};
    if (encoder_->EncodeFrame(&source, &info) != cmResultSuccess) {
        error_ = tr("the video encoder failed");
        return false;
    }
    encoded = EncodedFrame {};
    for (int i = 0; i < info.iLayerNum; ++i) {
        forEachUnit(info.sLayerInfo[i], [&](const QByteArray &unit) {
            const int type = unit.front() & 0x1f;
            if (type == kSequenceParameterSet) {
                if (sequence_.isEmpty())
                    sequence_ = unit;
            } else if (type == kPictureParameterSet) {
                if (picture_.isEmpty())
                    picture_ = unit;
            } else {
                encoded.keyFrame = encoded.keyFrame || type == kIdrSlice;
                appendLength(encoded.units, unit.size());
                encoded.units.append(unit);
            }
        });
    }
    if (encoded.units.isEmpty()) {
        error_ = tr("the video encoder left out a frame");
        return false;
    }
    return true;
}

} // namespace play
