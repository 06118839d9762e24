// Reading the sequence parameter sets a picture stream carries in its packets, without
// decoding: each packet's Annex B units are split at their start codes and the parameter
// sets compared byte for byte with the first.
#include "parametersets.h"

#include <chrono>
#include <cstdint>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace ParameterSets {
namespace {

constexpr int64_t WholeFileBytes = int64_t(16) << 20;
constexpr int64_t PlaceBytes = int64_t(4) << 20;
constexpr int Places = 16;
constexpr std::chrono::milliseconds MostTime(1500);

// Units behind start codes (00 00 01), as transport streams and raw streams carry them; a
// header that starts otherwise holds its parameter sets in a record of its own (avcC, hvcC).
bool startsWithStartCode(const uint8_t* data, int size)
{
    return (size >= 3 && data[0] == 0 && data[1] == 0 && data[2] == 1)
           || (size >= 4 && data[0] == 0 && data[1] == 0 && data[2] == 0 && data[3] == 1);
}

bool isSequenceParameterSet(AVCodecID codec, uint8_t header)
{
    return codec == AV_CODEC_ID_H264 ? (header & 0x1f) == 7 : (header >> 1 & 0x3f) == 33;
}

int nextStartCode(const uint8_t* data, int size, int from)
{
    for (int i = from; i + 2 < size; ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1)
            return i;
    }
    return size;
}

struct Watched {
    int index = -1;
    AVCodecID codec = AV_CODEC_ID_NONE;
    std::string first;  // the first parameter set seen, "" before
    bool changes = false;
    bool seenHere = false;  // a parameter set was read since the last seek

    // Each sequence parameter set in `data`, its trailing zero bytes dropped.
    void look(const uint8_t* data, int size)
    {
        int start = nextStartCode(data, size, 0);
        while (start < size) {
            const int unit = start + 3;
            const int end = nextStartCode(data, size, unit);
            int last = end;
            while (last > unit && data[last - 1] == 0)
                --last;
            if (unit < last && isSequenceParameterSet(codec, data[unit])) {
                const std::string set(reinterpret_cast<const char*>(data + unit),
                                      size_t(last - unit));
                if (first.empty())
                    first = set;
                else if (set != first)
                    changes = true;
                seenHere = true;
            }
            start = end;
        }
    }
};

class Scan {
public:
    Scan(AVFormatContext* context, std::vector<Watched>& watched)
        : m_context(context),
          m_watched(watched),
          m_deadline(std::chrono::steady_clock::now() + MostTime)
    { }

    // Reads from byte `position` until `most` bytes are read, the end, or, with `untilSeen`,
    // until every watched stream showed a parameter set. False when time ran out.
    bool readFrom(int64_t position, int64_t most, bool untilSeen)
    {
        if (av_seek_frame(m_context, -1, position, AVSEEK_FLAG_BYTE) < 0)
            return true;
        for (Watched& w : m_watched)
            w.seenHere = false;
        const int64_t from = avio_tell(m_context->pb);
        AVPacket* packet = av_packet_alloc();
        if (!packet)
            return false;
        bool inTime = true;
        while (avio_tell(m_context->pb) - from <= most) {
            if (std::chrono::steady_clock::now() > m_deadline) {
                inTime = false;
                break;
            }
            if (av_read_frame(m_context, packet) < 0)
                break;
            bool allSeen = true;
            for (Watched& w : m_watched) {
                if (w.index == packet->stream_index)
                    w.look(packet->data, packet->size);
                allSeen = allSeen && w.seenHere;
            }
            av_packet_unref(packet);
            if (untilSeen && allSeen)
                break;
        }
        av_packet_free(&packet);
        return inTime;
    }

private:
    AVFormatContext* m_context;
    std::vector<Watched>& m_watched;
    std::chrono::steady_clock::time_point m_deadline;
};

}  // namespace

std::vector<int> StreamsThatChange(AVFormatContext* context)
{
    std::vector<Watched> watched;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        const AVCodecParameters* par = stream->codecpar;
        if (par->codec_type != AVMEDIA_TYPE_VIDEO
            || (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)
            || (par->codec_id != AV_CODEC_ID_H264 && par->codec_id != AV_CODEC_ID_HEVC))
            continue;
        if (par->extradata_size > 0 && !startsWithStartCode(par->extradata, par->extradata_size))
            continue;
        Watched w;
        w.index = int(i);
        w.codec = par->codec_id;
        if (par->extradata_size > 0)
            w.look(par->extradata, par->extradata_size);
        watched.push_back(w);
    }
    if (watched.empty() || !context->pb || (context->pb->seekable & AVIO_SEEKABLE_NORMAL) == 0)
        return {};

    // Only the watched streams are read.
    std::vector<AVDiscard> discards;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        discards.push_back(context->streams[i]->discard);
        context->streams[i]->discard = AVDISCARD_ALL;
    }
    for (const Watched& w : watched)
        context->streams[w.index]->discard = AVDISCARD_DEFAULT;

    Scan scan(context, watched);
    const int64_t size = avio_size(context->pb);
    if (size >= 0 && size <= WholeFileBytes) {
        scan.readFrom(0, WholeFileBytes, false);
    } else if (size > 0) {
        for (int place = 0; place < Places; ++place) {
            if (!scan.readFrom(size / Places * place, PlaceBytes, true))
                break;
        }
    }
    for (size_t i = 0; i < discards.size() && i < context->nb_streams; ++i)
        context->streams[i]->discard = discards[i];

    std::vector<int> changing;
    for (const Watched& w : watched) {
        if (w.changes)
            changing.push_back(w.index);
    }
    return changing;
}

}  // namespace ParameterSets
