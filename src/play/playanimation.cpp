#include "play/playanimation.h"

#include "play/filewrite.h"
#include "play/framerenderer.h"
#include "play/playpainter.h"
#include "play/systemfiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace play {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("play", text);
}

QString cannotWrite(const QString &path, const QString &reason)
{
    return tr("cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

bool wantsStop(const AnimationProgress &progress, int done, int total)
{
    return progress && !progress(done, total);
}

// The frames' colours: at most 255 of them, made by median cut (giflib's quantizer) from the
// start of some of the play's steps, which show the court, every jersey, the ball and the
// marks' colours; index 255 stays free to mean "as before". Every frame maps its pixels
// through this one palette (each colour to its nearest entry), so what does not move keeps
// its index from frame to frame.
class Palette {
public:
    static constexpr int kTransparent = 255;

    Palette(const Play &play, Medium medium)
        : nearest_(1 << 24, 0)
    {
        // Some steps spread over the play, drawn small to keep this quick: the colours are
        // the same at any size.
        constexpr int kSampleSteps = 8;
        const int steps = int(play.steps.size());
        const int count = std::min(steps, kSampleSteps);
        const QSize size = animationSize(play, 480);
        const qsizetype pixels = qsizetype(size.width()) * size.height();
        std::vector<GifByteType> red, green, blue;
        red.reserve(pixels * count);
        green.reserve(pixels * count);
        blue.reserve(pixels * count);
        for (int i = 0; i < count; ++i) {
            const int step = count > 1 ? int(qint64(i) * (steps - 1) / (count - 1)) : 0;
            const QImage image = renderFrame(play, PlayTime { step, 0 }, size, medium);
            for (int y = 0; y < image.height(); ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    red.push_back(GifByteType(qRed(line[x])));
                    green.push_back(GifByteType(qGreen(line[x])));
                    blue.push_back(GifByteType(qBlue(line[x])));
                }
            }
        }
        std::vector<GifByteType> indices(red.size());
        std::array<GifColorType, 256> boxes {};
        int entries = kTransparent;
        if (GifQuantizeBuffer(
                unsigned(red.size()), 1, &entries, red.data(), green.data(), blue.data(), indices.data(), boxes.data())
            == GIF_ERROR)
            entries = 0;
        // The quantizer keeps five bits of each channel; each entry becomes the mean of the
        // exact colours it stands for, so that white stays white.
        std::array<std::array<qint64, 4>, 256> sums {};
        for (size_t i = 0; i < indices.size(); ++i) {
            auto &sum = sums[indices[i]];
            sum[0] += red[i];
            sum[1] += green[i];
            sum[2] += blue[i];
            ++sum[3];
        }
        for (int i = 0; i < entries; ++i) {
            const auto &sum = sums[i];
            if (sum[3] > 0)
                colours_.append(qRgb(int(sum[0] / sum[3]), int(sum[1] / sum[3]), int(sum[2] / sum[3])));
        }
        if (colours_.isEmpty())
            colours_ = { qRgb(0, 0, 0), qRgb(255, 255, 255) };
    }

    const QList<QRgb> &colours() const { return colours_; }

    // The entry nearest to a colour, worked out once for each colour met.
    GifPixelType indexOf(QRgb colour)
    {
        GifByteType &found = nearest_[colour & 0xffffff];
        if (found == 0) {
            int best = 0;
            int bestDistance = INT_MAX;
            for (int i = 0; i < colours_.size(); ++i) {
                const int dr = qRed(colour) - qRed(colours_[i]);
                const int dg = qGreen(colour) - qGreen(colours_[i]);
                const int db = qBlue(colour) - qBlue(colours_[i]);
                const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = i;
                }
            }
            found = GifByteType(best + 1);
        }
        return GifPixelType(found - 1);
    }

private:
    QList<QRgb> colours_;
    std::vector<GifByteType> nearest_; // by 24-bit colour: the entry plus one, 0 while unknown
};

// A GIF written frame by frame into a device: after the first, each frame only the
// rectangle that changed, its unchanged pixels transparent over the frame before.
class GifEncoder {
public:
    GifEncoder(QIODevice &device, QSize size, Palette &palette)
        : device_(device)
        , size_(size)
        , palette_(palette)
        , shown_(size_t(size.width()) * size.height(), GifPixelType(Palette::kTransparent))
    {
        int error = 0;
        gif_ = EGifOpen(this, &GifEncoder::output, &error);
        if (!gif_) {
            fail(error);
            return;
        }
        std::array<GifColorType, 256> map {};
        const QList<QRgb> &colours = palette.colours();
        for (int i = 0; i < colours.size() && i < Palette::kTransparent; ++i)
            map[i] = GifColorType { GifByteType(qRed(colours[i])), GifByteType(qGreen(colours[i])),
                GifByteType(qBlue(colours[i])) };
        std::unique_ptr<ColorMapObject, void (*)(ColorMapObject *)> colourMap(
            GifMakeMapObject(256, map.data()), GifFreeMapObject);
        EGifSetGifVersion(gif_, true);
        if (!colourMap || EGifPutScreenDesc(gif_, size.width(), size.height(), 8, 0, colourMap.get()) == GIF_ERROR) {
            fail(gif_->Error);
            return;
        }
        // Loop for ever: the application extension that browsers and chat programs know.
        static const unsigned char loop[3] = { 1, 0, 0 };
        if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR
            || EGifPutExtensionBlock(gif_, 11, "NETSCAPE2.0") == GIF_ERROR
            || EGifPutExtensionBlock(gif_, 3, loop) == GIF_ERROR || EGifPutExtensionTrailer(gif_) == GIF_ERROR)
            fail(gif_->Error);
    }

    ~GifEncoder()
    {
        if (gif_)
            EGifCloseFile(gif_, nullptr);
    }

    bool ok() const { return error_.isEmpty(); }
    // What went wrong: the device's own reason when it refused the bytes.
    QString error() const { return error_; }

    // Adds a frame of the GIF's size, shown for delay hundredths of a second.
    bool addFrame(const QImage &frame, int delay)
    {
        if (!ok())
            return false;
        const bool first = previous_.isNull();
        const QRect changed = first ? frame.rect() : changedRect(previous_, frame);
        previous_ = frame;
        // A frame that changed nothing is one pixel left as it was.
        const QRect area = changed.isEmpty() ? QRect(0, 0, 1, 1) : changed;
        GraphicsControlBlock control {};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.DelayTime = delay;
        control.TransparentColor = first ? NO_TRANSPARENT_COLOR : Palette::kTransparent;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR
            || EGifPutImageDesc(gif_, area.x(), area.y(), area.width(), area.height(), false, nullptr) == GIF_ERROR)
            return fail(gif_->Error);
        std::vector<GifPixelType> line(size_t(area.width()));
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto *pixels = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
            GifPixelType *shown = shown_.data() + size_t(y) * size_.width();
            for (int x = area.left(); x <= area.right(); ++x) {
                const GifPixelType index = changed.isEmpty() ? shown[x] : palette_.indexOf(pixels[x]);
                GifPixelType out = index;
                if (!first && index == shown[x]) {
                    const GifPixelType before = x > area.left() ? line[x - area.left() - 1] : Palette::kTransparent;
                    out = before == index ? index : GifPixelType(Palette::kTransparent);
                }
                line[x - area.left()] = out;
                shown[x] = index;
            }
            if (EGifPutLine(gif_, line.data(), int(line.size())) == GIF_ERROR)
                return fail(gif_->Error);
        }
        return true;
    }

    // Ends the file; false when it could not be written whole.
    bool finish()
    {
        int error = 0;
        GifFileType *gif = std::exchange(gif_, nullptr);
        if (gif && EGifCloseFile(gif, &error) == GIF_ERROR)
            return fail(error);
        return ok();
    }

private:
    // The bounding rectangle of the pixels that differ between two images of one size.
    static QRect changedRect(const QImage &before, const QImage &after)
    {
        int left = after.width(), right = -1, top = -1, bottom = -1;
        for (int y = 0; y < after.height(); ++y) {
            const auto *a = reinterpret_cast<const QRgb *>(before.constScanLine(y));
            const auto *b = reinterpret_cast<const QRgb *>(after.constScanLine(y));
            if (std::equal(a, a + after.width(), b))
                continue;
            int x = 0;
            while (a[x] == b[x])
                ++x;
            int last = after.width() - 1;
            while (a[last] == b[last])
                --last;
            left = std::min(left, x);
            right = std::max(right, last);
            if (top < 0)
                top = y;
            bottom = y;
        }
        return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }

    static int output(GifFileType *gif, const GifByteType *bytes, int length)
    {
        auto *self = static_cast<GifEncoder *>(gif->UserData);
        return int(self->device_.write(reinterpret_cast<const char *>(bytes), length));
    }

    bool fail(int error)
    {
        if (error_.isEmpty()) {
            const bool deviceFailed
                = error == E_GIF_ERR_WRITE_FAILED || error == E_GIF_ERR_CLOSE_FAILED || error == E_GIF_ERR_DISK_IS_FULL;
            error_ = deviceFailed && !device_.errorString().isEmpty() ? device_.errorString()
                                                                      : QString::fromUtf8(GifErrorString(error));
        }
        return false;
    }

    QIODevice &device_;
    QSize size_;
    Palette &palette_;
    GifFileType *gif_ = nullptr;
    QImage previous_;
    std::vector<GifPixelType> shown_; // the palette indices a viewer shows after the frames so far
    QString error_;
};

// A speed the frames can be counted at: within the range, 1 for no number.
double animationSpeed(double speed)
{
    return std::isnan(speed) ? 1 : std::clamp(speed, kMinAnimationSpeed, kMaxAnimationSpeed);
}

// The steps' lengths, for walking through the play frame by frame.
QList<double> stepDurations(const Play &play)
{
    QList<double> durations;
    for (int step = 0; step < play.steps.size(); ++step)
        durations.append(timeline(play, step).duration);
    return durations;
}

} // namespace

QSize animationSize(const Play &play, int width)
{
    width = std::clamp(width, kMinAnimationWidth, kMaxAnimationWidth);
    const QSizeF size = shownCourtSize(play);
    return QSize(width, std::max(1, int(std::lround(width * size.height() / size.width()))));
}

QList<PlayTime> frameTimes(const Play &play, double speed, int rate)
{
    speed = animationSpeed(speed);
    const QList<double> durations = stepDurations(play);
    double total = 0;
    for (double d : durations)
        total += d;
    const qint64 count = std::max<qint64>(1, qint64(std::ceil(total / speed * rate - 1e-9)));
    QList<PlayTime> times;
    times.reserve(count);
    int step = 0;
    double stepStart = 0;
    for (qint64 frame = 0; frame < count; ++frame) {
        const double seconds = frame * speed / rate;
        while (step + 1 < durations.size() && seconds - stepStart >= durations[step]) {
            stepStart += durations[step];
            ++step;
        }
        times.append(PlayTime { step, std::clamp(seconds - stepStart, 0.0, durations.value(step)) });
    }
    return times;
}

namespace {

// A GIF's frames one by one, each told once the next moment shows something else, so that
// a long play's first frames are written before its last are worked out; told how many
// moments were passed, of how many, and stopped when told false.
bool forEachGifFrame(const Play &play, const PlayMotion &motion, double speed,
    const std::function<bool(const GifFrame &, qsizetype passed, qsizetype count)> &take)
{
    speed = animationSpeed(speed);
    const QList<PlayTime> times = frameTimes(play, speed);
    const double total = motion.duration() / speed;
    // Each frame's start in hundredths, rounded from the rate's exact times, so that the
    // delays add up to the play's length without drift.
    const auto startOf = [](qsizetype frame) { return int(std::lround(frame * 100.0 / kAnimationFrameRate)); };
    std::optional<GifFrame> frame;
    for (qsizetype i = 0; i < times.size(); ++i) {
        const Placement placement = motion.placementAt(times[i].step, times[i].seconds);
        if (frame && frame->at.step == times[i].step && frame->placement == placement) {
            frame->delay += startOf(i + 1) - startOf(i);
            continue;
        }
        if (frame && !take(*frame, i, times.size()))
            return false;
        frame = GifFrame { times[i], placement, startOf(i + 1) - startOf(i) };
    }
    // The last frame lasts until the play's end, then rests.
    const int end = int(std::lround(total * 100)) + int(std::lround(kAnimationEndHold * 100));
    frame->delay += end - startOf(times.size());
    return take(*frame, times.size(), times.size());
}

} // namespace

QList<GifFrame> gifFrames(const Play &play, double speed)
{
    QList<GifFrame> frames;
    forEachGifFrame(play, PlayMotion(play), speed, [&](const GifFrame &frame, qsizetype, qsizetype) {
        frames.append(frame);
        return true;
    });
    return frames;
}

QImage renderFrame(const Play &play, PlayTime at, QSize size, Medium medium)
{
    return FrameRenderer(play, size, medium).render(at);
}

QString animationCancelled()
{
    return tr("cancelled");
}

QString writeGif(
    const Play &play, const QString &path, const AnimationOptions &options, const AnimationProgress &progress)
{
    const QSize size = animationSize(play, options.width);
    Palette palette(play, options.medium);
    bool cancelled = false;
    qsizetype moments = 0;
    const QString error = writeFileWhole(path, [&](QIODevice &file) {
        GifEncoder gif(file, size, palette);
        FrameRenderer renderer(play, size, options.medium);
        const bool whole = forEachGifFrame(
            play, renderer.motion(), options.speed, [&](const GifFrame &frame, qsizetype passed, qsizetype count) {
                moments = count;
                if (wantsStop(progress, int(passed), int(count))) {
                    cancelled = true;
                    return false;
                }
                gif.addFrame(renderer.render(frame.at, frame.placement), frame.delay);
                return gif.ok();
            });
        if (cancelled)
            return animationCancelled();
        if (whole)
            gif.finish();
        return gif.ok() ? QString() : gif.error();
    });
    if (cancelled)
        return animationCancelled();
    if (!error.isEmpty())
        return cannotWrite(path, error);
    if (progress)
        progress(int(moments), int(moments));
    return {};
}

QString sequenceFileName(const QString &name, int frame, int frameCount)
{
    const int digits = std::max(4, int(QString::number(frameCount).size()));
    return QStringLiteral("%1-%2.png").arg(name).arg(frame, digits, 10, QLatin1Char('0'));
}

QString writePngSequence(const Play &play, const QString &folder, const QString &name, const AnimationOptions &options,
    const AnimationProgress &progress)
{
    const QDir target(folder);
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return tr("%1 is not a name for pictures").arg(name);
    // The frames are written into a hidden folder beside their place, removed with whatever
    // it holds unless every frame was written.
    QTemporaryDir temporary(target.filePath(QStringLiteral(".%1-XXXXXX").arg(name)));
    if (!temporary.isValid()) {
        const bool full = lastWriteFoundDiskFull();
        const QString first = target.filePath(sequenceFileName(name, 1, 1));
        return cannotWrite(first, writeFailure(first, temporary.errorString(), 0, full));
    }
    const QList<PlayTime> times = frameTimes(play, options.speed);
    const int count = int(times.size());
    const QSize size = animationSize(play, options.width);
    FrameRenderer renderer(play, size, options.medium);
    QByteArray png;
    std::optional<Placement> encoded;
    int encodedStep = -1;
    for (int i = 0; i < count; ++i) {
        if (wantsStop(progress, i, count))
            return animationCancelled();
        // A frame that shows what the one before showed (the pause at a step's end) is the
        // same picture; it is encoded once.
        const Placement placement = renderer.placementAt(times[i]);
        if (!encoded || *encoded != placement || encodedStep != times[i].step) {
            png.clear();
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QImageWriter writer(&buffer, "png");
            if (!writer.write(renderer.render(times[i])))
                return cannotWrite(target.filePath(sequenceFileName(name, i + 1, count)), writer.errorString());
            encoded = placement;
            encodedStep = times[i].step;
        }
        if (const QString error = writeFileWhole(temporary.filePath(sequenceFileName(name, i + 1, count)), png);
            !error.isEmpty())
            return cannotWrite(target.filePath(sequenceFileName(name, i + 1, count)), error);
    }
    // Into place: an earlier sequence of the same name goes, frame by frame, surplus frames
    // too, so that the folder holds this animation alone.
    const QRegularExpression numbered(QRegularExpression::anchoredPattern(
        QStringLiteral("%1-(\\d{4,})\\.png").arg(QRegularExpression::escape(name))));
    for (const QString &entry : target.entryList({ name + QStringLiteral("-*.png") }, QDir::Files)) {
        if (numbered.match(entry).hasMatch() && !QFile::remove(target.filePath(entry)))
            return cannotWrite(target.filePath(entry), tr("an earlier picture of that name cannot be replaced"));
    }
    for (int i = 0; i < count; ++i) {
        const QString file = sequenceFileName(name, i + 1, count);
        QFile moved(temporary.filePath(file));
        if (!moved.rename(target.filePath(file))) {
            // Not half a sequence: the frames already moved go too.
            for (int j = 0; j < i; ++j)
                QFile::remove(target.filePath(sequenceFileName(name, j + 1, count)));
            return cannotWrite(target.filePath(file), moved.errorString());
        }
    }
    if (progress)
        progress(count, count);
    return {};
}

} // namespace play
