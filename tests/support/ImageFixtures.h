#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <sys/resource.h>

extern "C" {
#include <libavformat/avformat.h>
}

// Image files made at test time with the command-line tools install-deps brings: vips, ImageMagick
// (called by its versioned name: `convert` in PATH is not always ImageMagick) and exiftool.
namespace ImageFixtures {

inline const QString kConvert = QStringLiteral("convert-im6.q16");
inline const QString kVips = QStringLiteral("vips");
inline const QString kExiftool = QStringLiteral("exiftool");

// Runs a tool and returns its standard output; `ok` false when it did not exit with 0.
inline QByteArray run(const QString& program, const QStringList& args, bool* ok = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, args);
    const bool finished = p.waitForStarted(10000) && p.waitForFinished(120000);
    const bool good = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = good;
    if (!good)
        qWarning("%s %s failed: %s", qPrintable(program), qPrintable(args.join(u' ')),
                 p.readAllStandardError().constData());
    return p.readAllStandardOutput();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One exiftool tag value, printed plainly (-s3); empty when the file has none.
inline QString exifValue(const QString& path, const QString& tag, bool numeric = false)
{
    QStringList args{QStringLiteral("-s3")};
    if (numeric)
        args << QStringLiteral("-n");
    args << QStringLiteral("-") + tag << path;
    return QString::fromUtf8(run(kExiftool, args)).trimmed();
}

inline QByteArray be32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

// A PNG chunk: length, type, data and CRC.
inline QByteArray chunk(const QByteArray& type, const QByteArray& data)
{
    quint32 c = 0xFFFFFFFFu;
    for (const char ch : type + data) {
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return be32(quint32(data.size())) + type + data + be32(~c);
}

// A zlib stream of `count` zero bytes in about count / 160 bytes: a literal, then matches of 258 bytes
// one back, in one block of the fixed codes.
inline QByteArray zlibZeros(qint64 count)
{
    QByteArray out("\x78\x01", 2);
    out.reserve(qsizetype(count / 150 + 64));
    quint32 bits = 0;
    int used = 0;
    const auto put = [&](quint32 value, int n) { // LSB first
        bits |= value << used;
        used += n;
        while (used >= 8) {
            out.append(char(bits & 0xFF));
            bits >>= 8;
            used -= 8;
        }
    };
    const auto code = [&](quint32 value, int n) { // Huffman codes go MSB first
        quint32 reversed = 0;
        for (int k = 0; k < n; ++k)
            reversed |= ((value >> k) & 1) << (n - 1 - k);
        put(reversed, n);
    };
    put(1, 1); // the last block
    put(1, 2); // fixed codes
    code(0x30, 8); // literal 0
    qint64 left = count - 1;
    for (; left >= 258; left -= 258) {
        code(0xC5, 8); // length 258
        code(0, 5);    // distance 1
    }
    for (; left > 0; --left)
        code(0x30, 8);
    code(0, 7); // end of block
    if (used > 0)
        put(0, 8 - used);
    quint32 a = 1, b = 0; // Adler-32 of the zeros: a stays 1, b grows by 1 a byte
    b = quint32(count % 65521);
    return out + be32(b << 16 | a);
}

// A PNG of `width` × `height` zero pixels of the given depth and colour type, its pixels one deflate
// stream: 16000² RGBA64 takes 2 GB decoded and some 13 MB here.
inline QByteArray zeroPng(quint32 width, quint32 height, int depth = 8, int colorType = 0)
{
    const int channels = colorType == 6 ? 4 : colorType == 2 ? 3 : colorType == 4 ? 2 : 1;
    const qint64 row = 1 + (qint64(width) * channels * depth + 7) / 8;
    const QByteArray ihdr = be32(width) + be32(height) + char(depth) + char(colorType) + QByteArray(3, '\0');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", zlibZeros(row * height)) +
           chunk("IEND", {});
}

// A GIF of a few dozen bytes whose screen and one frame are `width` × `height`, with the pixel data of
// a single pixel (the rest is left to the decoder): one that holds the whole canvas takes four bytes
// for every pixel of it.
inline QByteArray canvasGif(quint16 width, quint16 height)
{
    QByteArray g("GIF89a");
    const auto le16 = [&](quint16 v) {
        g.append(char(v & 0xFF));
        g.append(char(v >> 8));
    };
    le16(width);
    le16(height);
    g.append("\x80\x00\x00", 3);                  // a global table of two colours
    g.append("\xff\x00\x00\x00\x00\x00", 6);     // red, black
    g.append(',');                                 // the frame: at 0,0, all of the screen
    le16(0);
    le16(0);
    le16(width);
    le16(height);
    g.append('\0');
    g.append("\x02\x02\x44\x01\x00", 5);          // LZW: minimum code size 2, one block
    g.append(';');
    return g;
}

// The most memory this process has held, in MiB.
inline long peakMegabytes()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss / 1024;
}

// A video file (`container`: "matroska", "mov") holding `picture` (PNG bytes) as its one frame, written
// by the muxer alone: nothing decodes it, however large it says it is.
inline bool oneFrameVideo(const QString& path, const char* container, const QByteArray& picture, int width, int height)
{
    AVFormatContext* out = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (avformat_alloc_output_context2(&out, nullptr, container, name.constData()) < 0)
        return false;
    AVStream* stream = avformat_new_stream(out, nullptr);
    bool ok = stream != nullptr;
    if (ok) {
        stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        stream->codecpar->codec_id = AV_CODEC_ID_PNG;
        stream->codecpar->width = width;
        stream->codecpar->height = height;
        stream->time_base = {1, 25};
        ok = avio_open(&out->pb, name.constData(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(out, nullptr) >= 0;
    }
    if (ok) {
        AVPacket* packet = av_packet_alloc();
        ok = packet && av_new_packet(packet, int(picture.size())) >= 0;
        if (ok) {
            memcpy(packet->data, picture.constData(), size_t(picture.size()));
            packet->stream_index = stream->index;
            packet->pts = packet->dts = 0;
            packet->duration = 1;
            packet->flags |= AV_PKT_FLAG_KEY;
            ok = av_interleaved_write_frame(out, packet) >= 0 && av_write_trailer(out) >= 0;
        }
        av_packet_free(&packet);
    }
    if (out->pb)
        avio_closep(&out->pb);
    avformat_free_context(out);
    return ok;
}

} // namespace ImageFixtures
