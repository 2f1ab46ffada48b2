#include "play/playvideo.h"

#include "play/filewrite.h"
#include "play/framerenderer.h"
#include "play/h264encoder.h"
#include "play/mp4writer.h"

#include <QCoreApplication>
#include <QDir>
#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace play {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("play", text);
}

// Ticks of the video's clock a second: many to a frame, as players like it.
constexpr int kTicksPerFrame = 512;
constexpr int kTimescale = kVideoFrameRate * kTicksPerFrame;
// A key frame every two seconds, where a player can start or seek.
constexpr int kKeyInterval = 2 * kVideoFrameRate;

int even(int value)
{
    return std::max(2, value & ~1);
}

int captionHeight(bool captions, int width)
{
    return captions ? even(int(std::lround(width * 0.14))) : 0;
}

// The frames' width: as asked within the range, less where the height would pass the limit.
int frameWidth(const Play &play, const VideoOptions &options)
{
    int width = std::clamp(options.width, kMinVideoWidth, kMaxVideoWidth);
    while (width > kMinVideoWidth
        && even(animationSize(play, width).height()) + captionHeight(options.captions, width) > kMaxVideoHeight)
        width -= 2;
    return width;
}

// Frames encoded on a thread of their own while the next ones are drawn and converted to the
// encoder's colours: the two take about as long each, and a computer has two cores or more.
class FrameEncoding {
public:
    FrameEncoding(QSize size, Mp4Writer &video)
        : encoder_(size, kVideoFrameRate, kKeyInterval)
        , video_(video)
        , thread_([this] { run(); })
    {
    }

    ~FrameEncoding() { finish(); }

    // Queues a frame; false once the encoder failed.
    bool add(const std::shared_ptr<const YuvPicture> &frame)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return queue_.size() < kQueued || !error_.isEmpty(); });
        if (!error_.isEmpty())
            return false;
        queue_.push_back(frame);
        changed_.notify_all();
        return true;
    }

    // Waits for the frames queued to be encoded; why the encoder failed, or an empty string.
    QString finish()
    {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
            changed_.notify_all();
        }
        if (thread_.joinable())
            thread_.join();
        return error_;
    }

private:
    static constexpr size_t kQueued = 4;

    void run()
    {
        bool first = true;
        while (true) {
            std::shared_ptr<const YuvPicture> frame;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return !queue_.empty() || done_; });
                if (queue_.empty())
                    return;
                frame = queue_.front();
                queue_.pop_front();
                changed_.notify_all();
            }
            EncodedFrame encoded;
            if (!encoder_.encode(*frame, encoded)) {
                const std::lock_guard lock(mutex_);
                error_ = encoder_.error();
                queue_.clear();
                changed_.notify_all();
                return;
            }
            if (first)
                video_.setParameterSets(encoder_.sequenceParameters(), encoder_.pictureParameters());
            first = false;
            video_.addFrame(encoded.units, encoded.keyFrame, kTicksPerFrame);
        }
    }

    H264Encoder encoder_;
    Mp4Writer &video_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<const YuvPicture>> queue_;
    bool done_ = false;
    QString error_;
    std::thread thread_; // last: it starts once everything it uses is there
};

} // namespace

QSize videoSize(const Play &play, const VideoOptions &options)
{
    const int width = frameWidth(play, options);
    const QSize picture = animationSize(play, width);
    return QSize(even(picture.width()), even(picture.height()) + captionHeight(options.captions, width));
}

QString writeMp4(const Play &play, const QString &path, const VideoOptions &options, const AnimationProgress &progress)
{
    const auto cannotWrite
        = [&](const QString &reason) { return tr("cannot write %1: %2").arg(QDir::toNativeSeparators(path), reason); };
    if (const QString fault = writeTargetFault(path); !fault.isEmpty())
        return cannotWrite(fault);
    const QSize size = videoSize(play, options);
    const QList<PlayTime> times = frameTimes(play, options.speed, kVideoFrameRate);
    const int count = int(times.size());
    Mp4Writer video(size, kTimescale);
    FrameEncoding encoding(size, video);
    FrameRenderer renderer(play, size, Medium::Picture, captionHeight(options.captions, frameWidth(play, options)),
        FrameRenderer::Pieces::Stamped);
    QImage frame;
    std::shared_ptr<const YuvPicture> planes;
    Placement shown;
    int shownStep = -1;
    for (int i = 0; i < count; ++i) {
        if (progress && !progress(i, count)) {
            encoding.finish();
            return animationCancelled();
        }
        // A frame that shows what the one before showed (the pause at a step's end) is drawn
        // once; the encoder makes little of it.
        const Placement placement = renderer.placementAt(times[i]);
        if (frame.isNull() || placement != shown || times[i].step != shownStep) {
            const QImage next = renderer.render(times[i], placement);
            planes = std::make_shared<const YuvPicture>(next, frame, planes ? *planes : YuvPicture());
            frame = next;
            shown = placement;
            shownStep = times[i].step;
        }
        if (!encoding.add(planes))
            break;
    }
    if (const QString error = encoding.finish(); !error.isEmpty())
        return cannotWrite(error);
    video.extendLastFrame(int(std::lround(kVideoEndHold * kTimescale)));
    const QString error = writeFileWhole(path, [&](QIODevice &file) {
        if (video.write(file))
            return QString();
        return file.errorString().isEmpty() ? tr("the video could not be written") : file.errorString();
    });
    if (!error.isEmpty())
        return cannotWrite(error);
    if (progress)
        progress(count, count);
    return {};
}

} // namespace play
