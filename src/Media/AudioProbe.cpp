#include "Media/AudioProbe.h"

#include "Media/MediaOpener.h"
#include "Media/TempoTags.h"

#include <QFileInfo>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// Codecs whose samples have a real bit depth; FFmpeg reports one for lossy codecs too (16 for AAC).
bool isPcmLike(AVCodecID id)
{
    if (id >= AV_CODEC_ID_FIRST_AUDIO && id < AV_CODEC_ID_ADPCM_IMA_QT)
        return true;  // the PCM family
    switch (id) {
    case AV_CODEC_ID_FLAC:
    case AV_CODEC_ID_ALAC:
    case AV_CODEC_ID_WAVPACK:
    case AV_CODEC_ID_TTA:
    case AV_CODEC_ID_APE:
    case AV_CODEC_ID_MLP:
    case AV_CODEC_ID_TRUEHD:
        return true;
    default:
        return false;
    }
}

AudioProbe::Stream streamOf(const AVCodecParameters& p)
{
    AudioProbe::Stream s;
    s.sampleRate = p.sample_rate;
    s.channels = p.ch_layout.nb_channels;
    if (isPcmLike(p.codec_id))
        s.bitsPerSample = p.bits_per_raw_sample > 0 ? p.bits_per_raw_sample : p.bits_per_coded_sample;
    return s;
}

} // namespace

AudioProbe AudioProbe::of(const QString& path)
{
    AudioProbe probe;
    const QFileInfo info(path);
    probe.byteSize = info.size();

    MediaOpener::Format format = MediaOpener::open(path);
    if (!format)
        return probe;
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        probe.duration = double(format->duration) / AV_TIME_BASE;

    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* p = format->streams[i]->codecpar;
        // A stream whose parameters could not be found (a file of noise that a demuxer took on by its
        // extension) describes nothing.
        if (p->codec_type != AVMEDIA_TYPE_AUDIO || p->sample_rate <= 0 || p->ch_layout.nb_channels <= 0)
            continue;
        if (probe.audioStreams.empty() && p->bit_rate > 0)
            probe.declaredBitRate = p->bit_rate;
        probe.audioStreams.push_back(streamOf(*p));
    }
    probe.tempoTags = TempoTags::read(path, QString::fromLatin1(format->iformat->name));
    return probe;
}
