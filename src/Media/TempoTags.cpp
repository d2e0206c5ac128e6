/*
 * Reads the tempo entries out of an audio file's tags and returns them as a list, empty when
 * nothing is found. read() picks the TagLib file class from the container name; the three ID3
 * formats share appendId3, while MP4 is handled in place. Each entry carries either text or a
 * number.
 */
#include "Media/TempoTags.h"

#include <QFile>

#include <taglib/aifffile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/wavfile.h>

namespace {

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
    // A tag may hold several such frames, and each gives its own entry. The text is passed on
    // unparsed, with the number left unset.
    for (const TagLib::ID3v2::Frame* frame : it->second)
        out.push_back(TempoTag{std::nullopt, toQString(frame->toString())});
}

} // namespace

namespace TempoTags {

std::vector<TempoTag> read(const QString& path, const QString& demuxer)
{
    std::vector<TempoTag> out;
    const QByteArray name = QFile::encodeName(path);
    // The container name can be a comma-separated list such as "mov,mp4,m4a", so whole entries are
    // compared, not substrings.
    const auto is = [&](const char* n) { return demuxer.split(u',').contains(QLatin1String(n)); };
    if (is("mp3")) {
        // False skips reading the audio properties, which the tags do not need.
        TagLib::MPEG::File file(name.constData(), false);
        if (file.isValid())
            appendId3(file.ID3v2Tag(), out);
    } else if (is("aiff")) {
        TagLib::RIFF::AIFF::File file(name.constData(), false);
        if (file.isValid())
            appendId3(file.tag(), out);
    } else if (is("wav")) {
        TagLib::RIFF::WAV::File file(name.constData(), false);
        if (file.isValid())
            appendId3(file.ID3v2Tag(), out);
    } else if (is("mov")) {
        TagLib::MP4::File file(name.constData(), false);
        if (file.isValid() && file.tag() && file.tag()->contains("tmpo"))
            out.push_back(TempoTag{double(file.tag()->item("tmpo").toInt()), QString()});
    }
    return out;
}

} // namespace TempoTags
