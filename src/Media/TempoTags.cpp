#include "Media/TempoTags.h"

#include <QFile>

#include <algorithm>

#include <taglib/aifffile.h>
#include <taglib/id3v2framefactory.h>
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

class CappedStream final : public TagLib::FileStream {
public:
    explicit CappedStream(const char* name) : FileStream(name, true) {}
    TagLib::ByteVector readBlock(unsigned long length) override
    {
        return FileStream::readBlock(std::min(length, kMaxTagRead));
    }
};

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
        TagLib::MP4::File file(&stream, false);
        if (file.isValid() && file.tag() && file.tag()->contains("tmpo"))
            out.push_back(TempoTag{double(file.tag()->item("tmpo").toInt()), QString()});
    }
    return out;
}

} // namespace TempoTags
