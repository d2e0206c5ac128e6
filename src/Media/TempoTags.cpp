#include "Media/TempoTags.h"

#include <QFile>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include <taglib/aifffile.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tfilestream.h>
#include <taglib/wavfile.h>

namespace {

// TagLib reads a tag or chunk whole, at the size the file declares: a sparse file declaring a 200 MB
// ID3 tag costs 200 MB. Reads are cut at this size instead; the frames inside it still parse.
constexpr unsigned long kMaxTagRead = 32ul * 1024 * 1024;

// TagLib reads an ID3 tag as its 10-byte header, then its body. A chapter frame in the body holds
// frames of its own, chapters again, which TagLib parses by recursion without a limit: tens of
// thousands nested (28 bytes each) overflow the stack. Frame IDs are never compressed, so a body naming
// a chapter or a table of chapters is handed over as padding instead (chaptered files carry no tempo).
class CappedStream final : public TagLib::FileStream {
public:
    explicit CappedStream(const char* name) : FileStream(name, true) {}
    TagLib::ByteVector readBlock(unsigned long length) override
    {
        TagLib::ByteVector block = FileStream::readBlock(std::min(length, kMaxTagRead));
        const unsigned long body = std::exchange(tagBody_, 0);
        if (body != 0 && length == body && (block.find("CHAP") >= 0 || block.find("CTOC") >= 0))
            return TagLib::ByteVector(block.size(), '\0');
        if (length == TagLib::ID3v2::Header::size() && block.size() == length && block.startsWith("ID3"))
            tagBody_ = TagLib::ID3v2::Header(block).tagSize();
        return block;
    }

private:
    unsigned long tagBody_ = 0;
};

// TagLib walks MP4 atoms by recursion, a stack frame a level and no limit: a file of containers nested
// 8 bytes apiece overflows the stack and ends the program. This walks the tree as TagLib does (the same
// container atoms, each child read while the position is inside its parent), without recursion, and
// says whether TagLib may: real files nest less than ten deep.
bool mp4AtomsAreSafe(TagLib::IOStream& stream)
{
    static const char* const kContainers[] = {"moov", "udta", "mdia", "meta", "ilst", "stbl",
                                              "minf", "moof", "traf", "trak", "stsd"};
    constexpr size_t kMaxDepth = 64;
    constexpr int kMaxAtoms = 1'000'000;
    stream.seek(0, TagLib::IOStream::End);
    const long long size = stream.tell();
    std::vector<long long> ends{size};
    long long pos = 0;
    for (int atoms = 0; atoms < kMaxAtoms; ++atoms) {
        while (!ends.empty() && pos >= ends.back())
            ends.pop_back();
        if (ends.empty())
            return true;
        stream.seek(long(pos));
        const TagLib::ByteVector header = stream.readBlock(8);
        if (header.size() != 8)
            return true; // TagLib stops the whole walk here
        long long length = header.toUInt(0, true);
        long long body = pos + 8;
        if (length == 0) {
            length = size - pos;
        } else if (length == 1) {
            const TagLib::ByteVector wide = stream.readBlock(8);
            if (wide.size() != 8 || wide.toLongLong(0, true) < 0)
                return true;
            length = wide.toLongLong(0, true);
            body += 8;
        }
        if (length < 8)
            return true;
        length = std::min(length, size - pos); // past the end, every walk stops alike
        const TagLib::ByteVector name = header.mid(4, 4);
        const bool container = std::any_of(std::begin(kContainers), std::end(kContainers),
                                           [&](const char* c) { return name == TagLib::ByteVector(c, 4); });
        if (!container) {
            pos += length;
            continue;
        }
        if (ends.size() > kMaxDepth)
            return false;
        ends.push_back(pos + length);
        pos = body + (name == "meta" ? 4 : name == "stsd" ? 8 : 0);
    }
    return false;
}

QString toQString(const TagLib::String& s)
{
    return QString::fromStdWString(s.toWString());
}

void appendId3(const TagLib::ID3v2::Tag* tag, std::vector<TempoTag>& out)
{
    if (!tag)
        return;
    const TagLib::ID3v2::FrameListMap& frames = tag->frameListMap();
    const auto it = frames.find("TBPM");
    if (it == frames.end())
        return;
    for (const TagLib::ID3v2::Frame* frame : it->second)
        out.push_back(TempoTag{std::nullopt, toQString(frame->toString())});
}

} // namespace

namespace TempoTags {

std::vector<TempoTag> read(const QString& path, const QString& demuxer)
{
    std::vector<TempoTag> out;
    const QByteArray name = QFile::encodeName(path);
    const auto is = [&](const char* n) { return demuxer.split(u',').contains(QLatin1String(n)); };
    CappedStream stream(name.constData());
    if (!stream.isOpen())
        return out;
    if (is("mp3")) {
        TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
        if (file.isValid())
            appendId3(file.ID3v2Tag(), out);
    } else if (is("aiff")) {
        TagLib::RIFF::AIFF::File file(&stream, false);
        if (file.isValid())
            appendId3(file.tag(), out);
    } else if (is("wav")) {
        TagLib::RIFF::WAV::File file(&stream, false);
        if (file.isValid())
            appendId3(file.ID3v2Tag(), out);
    } else if (is("mov")) {
        if (!mp4AtomsAreSafe(stream))
            return out;
        TagLib::MP4::File file(&stream, false);
        if (file.isValid() && file.tag() && file.tag()->contains("tmpo"))
            out.push_back(TempoTag{double(file.tag()->item("tmpo").toInt()), QString()});
    }
    return out;
}

} // namespace TempoTags
