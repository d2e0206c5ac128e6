/*
 * Reads a file in two steps: AudioProbe gathers the raw facts, then assemble() applies the rules
 * that choose what the record shows. Tempo tags take a side path, where text is parsed strictly
 * and the range is checked afterwards. The steps share no state, so assemble() also works on a
 * probe built by hand.
 */
#include "Media/AudioMetadataService.h"

#include <QFileInfo>

#include <climits>
#include <cmath>

namespace {

bool acceptableTempo(double v)
{
    return std::isfinite(v) && v > 0 && v <= AudioMetadataService::kMaxTaggedTempo;
}

// Kilobits per second, rounded half away from zero; none when it would not fit.
std::optional<int> kbps(double bitsPerSecond)
{
    const double k = std::round(bitsPerSecond / 1000);
    // A rate under 500 bits per second rounds to 0 and counts as none.
    if (!std::isfinite(k) || k <= 0 || k > INT_MAX)
        return std::nullopt;
    return int(k);
}

} // namespace

bool AudioMetadataService::supports(const QString& path) const
{
    return namesAudio(path);
}

std::optional<AudioInfo> AudioMetadataService::read(const QString& path) const
{
    return assemble(path, AudioProbe::of(path));
}

std::optional<AudioInfo> AudioMetadataService::assemble(const QString& path, const AudioProbe& probe)
{
    const QFileInfo file(path);
    AudioInfo info;
    info.name = file.fileName();
    info.format = file.suffix().toUpper();
    info.byteSize = probe.byteSize > 0 ? probe.byteSize : 0;
    info.duration = probe.duration;

    // The first audio stream describes the file; a later one may still give the bit depth.
    const bool formatFound = !probe.audioStreams.empty();
    if (formatFound) {
        info.sampleRate = probe.audioStreams.front().sampleRate;
        info.channels = probe.audioStreams.front().channels;
        for (const AudioProbe::Stream& s : probe.audioStreams) {
            if (s.bitsPerSample != 0) {
                info.bitDepth = s.bitsPerSample;
                break;
            }
        }
    }
    if (probe.declaredBitRate && *probe.declaredBitRate > 0)
        info.bitrateKbps = kbps(double(*probe.declaredBitRate));

    // The fallback below must come after size, duration, bit depth and stated rate are set. For
    // example, 1,000,000 bytes over 40 s give 200 kbps.
    info.bpm = tempoFromTags(probe.tempoTags);

    // Without a stated rate, the average over the whole file, unless the bit depth says it is PCM-like.
    if (!info.bitrateKbps && info.duration > 0 && info.byteSize >= 1 && !info.bitDepth)
        info.bitrateKbps = kbps(double(info.byteSize) * 8 / info.duration);

    // Either a positive duration or one audio stream is enough to keep the record.
    if (!(info.duration > 0) && !formatFound)
        return std::nullopt;
    return info;
}

std::optional<double> AudioMetadataService::tempoFromTags(const std::vector<TempoTag>& tags)
{
    for (const TempoTag& tag : tags) {
        // A number wins over the text of the same tag, even when it is then rejected for its
        // range; the search goes on with the next tag.
        const std::optional<double> v = tag.number ? tag.number : parseTempoText(tag.text);
        if (v && acceptableTempo(*v))
            return v;
    }
    return std::nullopt;
}

std::optional<double> AudioMetadataService::parseTempoText(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    const QStringView s = QStringView(text).mid(begin, end - begin);

    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9')
            ++i;
        return i - from;
    };
    qsizetype count = digits();
    if (i < s.size() && s[i] == u'.') {
        ++i;
        count += digits();
    }
    if (count == 0 || i != s.size())
        return std::nullopt;
    bool ok = false;
    const double v = s.toString().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    // The sign is kept, so "-120" parses here and is turned down by acceptableTempo().
    return v;
}
