#include "play/mp4writer.h"

#include <QIODevice>

#include <initializer_list>
#include <limits>

namespace play {

namespace {

// A box being built: its type and its bytes, big-endian as the format wants; its size is
// written in front when it is closed into its parent.
class Box {
public:
    explicit Box(const char (&type)[5]) { bytes_.append(type, 4); }

    Box &u8(quint8 value)
    {
        bytes_.append(char(value));
        return *this;
    }
    Box &u16(quint16 value) { return u8(quint8(value >> 8)).u8(quint8(value)); }
    Box &u32(quint32 value) { return u16(quint16(value >> 16)).u16(quint16(value)); }
    Box &zeros(int count)
    {
        bytes_.append(count, '\0');
        return *this;
    }
    Box &raw(const QByteArray &bytes)
    {
        bytes_.append(bytes);
        return *this;
    }
    Box &text(const char *fourCharacters)
    {
        bytes_.append(fourCharacters, 4);
        return *this;
    }
    // A full box's version (always 0 here) and flags.
    Box &versionAndFlags(quint32 flags) { return u32(flags & 0xffffff); }
    // The identity transform of a movie or a track header.
    Box &identity()
    {
        for (quint32 value : { 0x00010000u, 0u, 0u, 0u, 0x00010000u, 0u, 0u, 0u, 0x40000000u })
            u32(value);
        return *this;
    }
    Box &add(const Box &child) { return raw(child.bytes()); }

    // The box whole, its size first.
    QByteArray bytes() const
    {
        QByteArray whole;
        const quint32 size = quint32(bytes_.size() + 4);
        for (int shift : { 24, 16, 8, 0 })
            whole.append(char(size >> shift));
        return whole + bytes_;
    }

private:
    QByteArray bytes_;
};

// The language of a track that says nothing: "und", packed in five bits a letter.
constexpr quint16 kUndetermined = ((('u' - 0x60) << 10) | (('n' - 0x60) << 5) | ('d' - 0x60));

} // namespace

Mp4Writer::Mp4Writer(QSize size, int timescale)
    : size_(size)
    , timescale_(timescale)
{
}

void Mp4Writer::setParameterSets(const QByteArray &sequence, const QByteArray &picture)
{
    sequence_ = sequence;
    picture_ = picture;
}

void Mp4Writer::addFrame(const QByteArray &units, bool keyFrame, int duration)
{
    media_.append(units);
    sizes_.append(quint32(units.size()));
    durations_.append(quint32(duration));
    if (keyFrame)
        keyFrames_.append(quint32(sizes_.size()));
}

void Mp4Writer::extendLastFrame(int ticks)
{
    if (!durations_.isEmpty())
        durations_.last() += quint32(ticks);
}

QByteArray Mp4Writer::movieBox(quint32 mediaOffset) const
{
    quint32 duration = 0;
    for (quint32 d : durations_)
        duration += d;

    Box movieHeader("mvhd");
    movieHeader.versionAndFlags(0).u32(0).u32(0).u32(quint32(timescale_)).u32(duration);
    movieHeader.u32(0x00010000).u16(0x0100).zeros(2 + 8).identity().zeros(24).u32(2); // the next track's number

    Box trackHeader("tkhd");
    trackHeader.versionAndFlags(0x3).u32(0).u32(0).u32(1).zeros(4).u32(duration); // enabled, in the movie
    trackHeader.zeros(8).u16(0).u16(0).u16(0).zeros(2).identity();
    trackHeader.u32(quint32(size_.width()) << 16).u32(quint32(size_.height()) << 16);

    Box mediaHeader("mdhd");
    mediaHeader.versionAndFlags(0).u32(0).u32(0).u32(quint32(timescale_)).u32(duration).u16(kUndetermined).u16(0);

    Box handler("hdlr");
    handler.versionAndFlags(0).u32(0).text("vide").zeros(12).raw(QByteArrayLiteral("VideoHandler")).u8(0);

    Box videoHeader("vmhd");
    videoHeader.versionAndFlags(1).zeros(8);
    Box location("url ");
    location.versionAndFlags(1); // the data is in this file
    Box references("dref");
    references.versionAndFlags(0).u32(1).add(location);
    Box dataInformation("dinf");
    dataInformation.add(references);

    // The decoder's configuration: profile, compatibility and level as the sequence's
    // parameters say, lengths of four bytes, one set of each kind.
    Box configuration("avcC");
    const auto sequenceByte = [&](int i) { return i < sequence_.size() ? quint8(sequence_[i]) : quint8(0); };
    configuration.u8(1).u8(sequenceByte(1)).u8(sequenceByte(2)).u8(sequenceByte(3));
    configuration.u8(0xff).u8(0xe1).u16(quint16(sequence_.size())).raw(sequence_);
    configuration.u8(1).u16(quint16(picture_.size())).raw(picture_);
    // The colours as the frames are converted: BT.709, limited range; without this box
    // players guess, and some guess BT.601.
    Box colour("colr");
    colour.text("nclx").u16(1).u16(1).u16(1).u8(0);
    Box pixelAspect("pasp");
    pixelAspect.u32(1).u32(1);
    Box entry("avc1");
    entry.zeros(6).u16(1).zeros(16).u16(quint16(size_.width())).u16(quint16(size_.height()));
    entry.u32(0x00480000).u32(0x00480000).zeros(4).u16(1).zeros(32).u16(0x18).u16(0xffff);
    entry.add(configuration).add(colour).add(pixelAspect);
    Box descriptions("stsd");
    descriptions.versionAndFlags(0).u32(1).add(entry);

    // Frame durations, runs of equal ones as one entry.
    QList<std::pair<quint32, quint32>> runs;
    for (quint32 d : durations_) {
        if (!runs.isEmpty() && runs.last().second == d)
            ++runs.last().first;
        else
            runs.append({ 1, d });
    }
    Box times("stts");
    times.versionAndFlags(0).u32(quint32(runs.size()));
    for (const auto &[count, delta] : runs)
        times.u32(count).u32(delta);

    Box syncs("stss");
    syncs.versionAndFlags(0).u32(quint32(keyFrames_.size()));
    for (quint32 frame : keyFrames_)
        syncs.u32(frame);

    // All the frames in one chunk, the media data's only content.
    Box chunks("stsc");
    chunks.versionAndFlags(0).u32(1).u32(1).u32(quint32(sizes_.size())).u32(1);
    Box sizes("stsz");
    sizes.versionAndFlags(0).u32(0).u32(quint32(sizes_.size()));
    for (quint32 size : sizes_)
        sizes.u32(size);
    Box offsets("stco");
    offsets.versionAndFlags(0).u32(1).u32(mediaOffset);

    Box sampleTable("stbl");
    sampleTable.add(descriptions).add(times).add(syncs).add(chunks).add(sizes).add(offsets);
    Box mediaInformation("minf");
    mediaInformation.add(videoHeader).add(dataInformation).add(sampleTable);
    Box media("mdia");
    media.add(mediaHeader).add(handler).add(mediaInformation);
    Box track("trak");
    track.add(trackHeader).add(media);
    Box movie("moov");
    movie.add(movieHeader).add(track);
    return movie.bytes();
}

QByteArray Mp4Writer::header() const
{
    Box fileType("ftyp");
    fileType.text("isom").u32(0x200).text("isom").text("iso2").text("avc1").text("mp41");
    const QByteArray head = fileType.bytes();
    // The offsets are the same size whatever their values: the movie box's size is known
    // before the media's place in the file is.
    const qsizetype moovSize = movieBox(0).size();
    const quint32 mediaOffset = quint32(head.size() + moovSize + 8);
    QByteArray file = head + movieBox(mediaOffset);
    const quint32 mdatSize = quint32(media_.size() + 8);
    for (int shift : { 24, 16, 8, 0 })
        file.append(char(mdatSize >> shift));
    file.append("mdat", 4);
    return file;
}

QByteArray Mp4Writer::bytes() const
{
    return header() + media_;
}

bool Mp4Writer::write(QIODevice &device) const
{
    // A file past the format's 32-bit offsets is not written; no video of a play comes near.
    if (sizes_.isEmpty() || media_.size() > std::numeric_limits<quint32>::max() - (1 << 20))
        return false;
    const QByteArray head = header();
    return device.write(head) == head.size() && device.write(media_) == media_.size();
}

} // namespace play
