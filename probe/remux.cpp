// quelmora-remux: copies the chosen streams of a file into an MP4 without decoding them, for
// files whose every kept stream already plays. It makes the same file the system FFmpeg makes
// with "-c copy" and the same options (timestamps, tags, dispositions, chapters), in a fraction
// of its start-up time, and writes a log that the program reads as it reads FFmpeg's: the
// input's summary with its "Duration:" line, progress lines carrying "time=" at least twice a
// second, and on failure the same words FFmpeg prints ("<path>: No such file or directory").
//
//   quelmora-remux --input SRC --output DST --video N
//                  [--audio N [--language L] [--title T] [--default]]...
//                  [--chapters] [--tag KEY=VALUE]...
//
// --language, --title and --default belong to the --audio before them; a language not given
// is "und", an audio stream without --default is not default; a title is the track's handler
// name as well. --chapters keeps the source's chapters; --tag sets one of the output's own
// tags (the source's are not kept), written as the MP4 muxer writes them. The exit status is
// 0 only once the whole file is written and closed; SIGTERM and SIGINT end the copy at once
// with 255.
//
// Timestamps that jump in a source whose format allows it (a transport stream of joined
// recordings, a camera's split files put together) are made continuous as FFmpeg's copy
// makes them, so the output holds every frame at its time (remuxtimestamps.h). The source is
// opened as the media helper opens it (mediainput.h): a regular file only, read by itself.
//
// This file is the copier: the source's streams into the output's, packet by packet, with the
// log the program reads (contract/encoderlogcontract.h).
#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <sys/prctl.h>

#include "encoderlogcontract.h"
#include "mediainput.h"
#include "mediaopen.h"
#include "remuxoptions.h"
#include "remuxtimestamps.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/mathematics.h>
}

namespace {

using Remux::AudioChoice;
using Remux::Options;
namespace Timestamps = RemuxTimestamps;

volatile std::sig_atomic_t g_signal = 0;

void onSignal(int signal)
{
    g_signal = signal;
}

// Every blocking read or write of libavformat gives up once a signal has come.
int interrupted(void*)
{
    return g_signal != 0;
}

const AVIOInterruptCB kInterrupt = {interrupted, nullptr};

void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void say(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fflush(stderr);
}

std::string errorText(int error)
{
    return MediaOpen::ErrorText(error);
}

// What is followed of one copied stream: its place in both files and the reckoning of its
// timestamps, which works as FFmpeg's stream copy does, so both files come out alike.
struct CopiedStream {
    AVStream* in = nullptr;
    AVStream* out = nullptr;
    Timestamps::StreamShape shape;  // once the output's header is written
    Timestamps::StreamClock clock;
};

class Copier {
public:
    explicit Copier(const Options& options) : m_options(options) { }
    Copier(const Copier&) = delete;
    Copier& operator=(const Copier&) = delete;

    ~Copier()
    {
        if (m_output) {
            if (m_output->pb)
                avio_closep(&m_output->pb);
            avformat_free_context(m_output);
        }
        av_packet_free(&m_packet);
    }

    // The exit status.
    int run()
    {
        if (!openInput() || !openOutput())
            return 1;
        return copyPackets() ? 0 : 1;
    }

private:
    bool openInput()
    {
        m_packet = av_packet_alloc();
        if (!m_packet) {
            say("Out of memory\n");
            return false;
        }
        const int opened = m_source.open(m_options.input, kInterrupt);
        if (opened < 0) {
            // A reader refused is a file we cannot read, in FFmpeg's words for one.
            const int reason = opened == AVERROR(EINVAL) ? AVERROR_INVALIDDATA : opened;
            say("%s: %s\n", m_options.input.c_str(), errorText(reason).c_str());
            return false;
        }
        m_input = m_source.context();
        const int found = avformat_find_stream_info(m_input, nullptr);
        if (found < 0) {
            say("%s%s\n", m_options.input.c_str(), LogContract::NoCodecParameters);
            return false;
        }
        if (g_signal)
            return false;
        av_dump_format(m_input, 0, m_options.input.c_str(), 0);
        m_timing = Timestamps::StartInput(m_input->start_time,
                                          (m_input->iformat->flags & AVFMT_TS_DISCONT) != 0);
        return true;
    }

    AVStream* inputStream(int index, AVMediaType type)
    {
        if (index < 0 || unsigned(index) >= m_input->nb_streams
            || m_input->streams[index]->codecpar->codec_type != type) {
            say("%s%d%s.\n", LogContract::StreamMapStart, index, LogContract::StreamMapEnd);
            return nullptr;
        }
        if (m_streamOf[index] >= 0) {
            say("Stream 0:%d is chosen twice.\n", index);
            return nullptr;
        }
        return m_input->streams[index];
    }

    // A copied stream's parameters and timing as FFmpeg's stream copy sets them up.
    bool addStream(AVStream* in, AVDictionary* tags, int disposition, uint32_t tag)
    {
        AVStream* out = avformat_new_stream(m_output, nullptr);
        if (!out || avcodec_parameters_copy(out->codecpar, in->codecpar) < 0)
            return false;
        out->codecpar->codec_tag = tag;
        out->avg_frame_rate = in->avg_frame_rate;
        if (avformat_transfer_internal_stream_timing_info(m_output->oformat, out, in,
                                                          AVFMT_TBCF_AUTO)
            < 0)
            return false;
        if (out->time_base.num <= 0 || out->time_base.den <= 0)
            out->time_base = av_add_q(av_stream_get_codec_timebase(out), AVRational{0, 1});
        if (out->duration <= 0 && in->duration > 0)
            out->duration = av_rescale_q(in->duration, in->time_base, out->time_base);
        for (int i = 0; i < in->nb_side_data; ++i) {
            const AVPacketSideData& data = in->side_data[i];
            uint8_t* copy = av_stream_new_side_data(out, data.type, data.size);
            if (!copy)
                return false;
            std::memcpy(copy, data.data, data.size);
        }
        if (in->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            const AVRational sar = in->sample_aspect_ratio.num ? in->sample_aspect_ratio
                                                               : in->codecpar->sample_aspect_ratio;
            out->sample_aspect_ratio = out->codecpar->sample_aspect_ratio = sar;
            out->r_frame_rate = in->r_frame_rate;
        }
        // The input stream's tags first; those given replace theirs.
        av_dict_copy(&out->metadata, tags, 0);
        av_dict_copy(&out->metadata, in->metadata, AV_DICT_DONT_OVERWRITE);
        // The input's dispositions, unless given.
        out->disposition = disposition < 0 ? in->disposition : disposition;
        CopiedStream copied;
        copied.in = in;
        copied.out = out;
        m_streams.push_back(copied);
        m_streamOf[in->index] = int(m_streams.size() - 1);
        return true;
    }

    bool openOutput()
    {
        const std::string url = "file:" + m_options.output;
        const int made = avformat_alloc_output_context2(&m_output, nullptr, "mp4", url.c_str());
        if (made < 0 || !m_output) {
            say("%s: %s\n", m_options.output.c_str(), errorText(made).c_str());
            return false;
        }
        m_output->interrupt_callback = kInterrupt;
        m_output->max_delay = 700000;
        // FFmpeg's MP4 writer keeps a Dolby Vision record (a phone's HDR clip) only when told
        // that boxes outside the MP4 standard are welcome; the encoder is told as much.
        m_output->strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
        m_streamOf.assign(m_input->nb_streams, -1);

        AVStream* video = inputStream(m_options.video, AVMEDIA_TYPE_VIDEO);
        if (!video || !addStream(video, nullptr, -1, videoTagFor(video)))
            return failedSetUp(video != nullptr);
        for (const AudioChoice& audio : m_options.audio) {
            AVStream* in = inputStream(audio.index, AVMEDIA_TYPE_AUDIO);
            if (!in)
                return false;
            AVDictionary* tags = nullptr;
            av_dict_set(&tags, "language", audio.language.c_str(), 0);
            if (!audio.title.empty()) {
                av_dict_set(&tags, "title", audio.title.c_str(), 0);
                av_dict_set(&tags, "handler_name", audio.title.c_str(), 0);
            }
            const bool added =
                addStream(in, tags, audio.isDefault ? AV_DISPOSITION_DEFAULT : 0, codecTagFor(in));
            av_dict_free(&tags);
            if (!added)
                return failedSetUp(true);
        }
        // Streams nobody takes are not even read.
        for (unsigned i = 0; i < m_input->nb_streams; ++i) {
            if (m_streamOf[i] < 0)
                m_input->streams[i]->discard = AVDISCARD_ALL;
        }
        if (m_options.chapters && !copyChapters())
            return failedSetUp(true);
        for (const auto& [key, value] : m_options.tags)
            av_dict_set(&m_output->metadata, key.c_str(), value.c_str(), 0);

        const int opened = avio_open2(&m_output->pb, url.c_str(), AVIO_FLAG_WRITE,
                                      &m_output->interrupt_callback, nullptr);
        if (opened < 0) {
            say("%s: %s\n", m_options.output.c_str(), errorText(opened).c_str());
            return false;
        }
        const int header = avformat_write_header(m_output, nullptr);
        if (header < 0) {
            // A header that could not be written to the disk (full, over quota, gone) is said
            // as a failed write, with the system's reason; one the muxer refused, in FFmpeg's
            // words for that.
            if (m_output->pb->error < 0)
                say("Error writing header of %s: %s\n", m_options.output.c_str(),
                    errorText(m_output->pb->error).c_str());
            else
                say("%s #0 (incorrect codec parameters ?): %s\n", LogContract::CannotWriteHeader,
                    errorText(header).c_str());
            return false;
        }
        for (CopiedStream& stream : m_streams)
            stream.shape = shapeOf(stream);
        av_dump_format(m_output, 0, m_options.output.c_str(), 1);
        return true;
    }

    // The tag the muxer would pick for the stream, unless the input's own tag means the same
    // codec there.
    uint32_t codecTagFor(const AVStream* in) const
    {
        const AVCodecParameters* par = in->codecpar;
        const AVCodecTag* const* tags = m_output->oformat->codec_tag;
        unsigned int ignored = 0;
        if (!tags || av_codec_get_id(tags, par->codec_tag) == par->codec_id
            || !av_codec_get_tag2(tags, par->codec_id, &ignored))
            return par->codec_tag;
        return 0;
    }

    // The tablets' player takes H.264 in MP4 as "avc1" and HEVC only as "hvc1" (parameter
    // sets in the sample description), never as "hev1", the writer's own choice.
    static uint32_t videoTagFor(const AVStream* in)
    {
        return in->codecpar->codec_id == AV_CODEC_ID_HEVC ? MKTAG('h', 'v', 'c', '1')
                                                          : MKTAG('a', 'v', 'c', '1');
    }

    bool failedSetUp(bool sayIt)
    {
        if (sayIt)
            say("Error setting up the output file: %s\n", errorText(AVERROR(ENOMEM)).c_str());
        return false;
    }

    // The chapters as they fall in the output's time: moved with the input's start, the ones
    // that end before it left out, their titles kept.
    bool copyChapters()
    {
        if (m_input->nb_chapters == 0)
            return true;
        auto** chapters =
            static_cast<AVChapter**>(av_calloc(m_input->nb_chapters, sizeof(AVChapter*)));
        if (!chapters)
            return false;
        m_output->chapters = chapters;
        for (unsigned i = 0; i < m_input->nb_chapters; ++i) {
            const AVChapter* in = m_input->chapters[i];
            const int64_t shift = av_rescale_q(-m_timing.offset, AV_TIME_BASE_Q, in->time_base);
            if (in->end < shift)
                continue;
            auto* out = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
            if (!out)
                return false;
            m_output->chapters[m_output->nb_chapters++] = out;
            out->id = in->id;
            out->time_base = in->time_base;
            out->start = std::max<int64_t>(0, in->start - shift);
            out->end = in->end - shift;
            if (av_dict_copy(&out->metadata, in->metadata, 0) < 0)
                return false;
        }
        return true;
    }

    static Timestamps::StreamShape shapeOf(const CopiedStream& stream)
    {
        const AVCodecParameters* par = stream.in->codecpar;
        Timestamps::StreamShape shape;
        shape.inBase = stream.in->time_base;
        shape.outBase = stream.out->time_base;
        shape.audio = par->codec_type == AVMEDIA_TYPE_AUDIO;
        shape.videoDelay = par->video_delay;
        shape.frameRate = stream.in->avg_frame_rate;
        shape.sampleRate = par->sample_rate;
        shape.frameSize = par->frame_size;
        return shape;
    }

    // The packet's timestamps for the output; false when it is not written (nothing before
    // the first key frame).
    bool placePacket(CopiedStream& stream, AVPacket* packet)
    {
        Timestamps::PacketTimes times;
        times.pts = packet->pts;
        times.dts = packet->dts;
        times.duration = packet->duration;
        times.key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
        if (stream.shape.audio)
            times.samples = av_get_audio_frame_duration2(stream.in->codecpar, packet->size);
        const Timestamps::Placement placed =
            Timestamps::Place(stream.shape, stream.clock, m_timing, times);
        if (placed.jumped)
            av_log(nullptr, AV_LOG_VERBOSE,
                   "timestamp discontinuity for stream #0:%d: %" PRId64 ", new offset= %" PRId64
                   "\n",
                   stream.in->index, placed.jump, m_timing.offset);
        if (!placed.write)
            return false;
        if (placed.raisedFrom != AV_NOPTS_VALUE)
            say("Non-monotonous DTS in output stream 0:%d; previous: %" PRId64 ", current: %" PRId64
                "; changing to %" PRId64 ".\n",
                stream.out->index, placed.previousDts, placed.raisedFrom, placed.times.dts);
        packet->pts = placed.times.pts;
        packet->dts = placed.times.dts;
        packet->duration = placed.times.duration;
        packet->time_base = stream.shape.outBase;
        return true;
    }

    bool copyPackets()
    {
        m_clock = now();
        double lastReport = m_clock;
        for (;;) {
            if (g_signal)
                return interruptedEnd();
            const int read = av_read_frame(m_input, m_packet);
            if (read == AVERROR_EOF)
                break;
            if (read < 0) {
                if (g_signal)
                    return interruptedEnd();
                say("%s: %s\n", m_options.input.c_str(), errorText(read).c_str());
                return false;
            }
            const int at =
                m_packet->stream_index >= 0 && unsigned(m_packet->stream_index) < m_streamOf.size()
                    ? m_streamOf[m_packet->stream_index]
                    : -1;
            if (at < 0) {
                av_packet_unref(m_packet);
                continue;
            }
            CopiedStream& stream = m_streams[at];
            if (!placePacket(stream, m_packet)) {
                av_packet_unref(m_packet);
                continue;
            }
            noteProgress(stream, *m_packet);
            m_packet->stream_index = stream.out->index;
            const int written = av_interleaved_write_frame(m_output, m_packet);
            if (written < 0) {
                if (g_signal)
                    return interruptedEnd();
                say("av_interleaved_write_frame(): %s\n", errorText(written).c_str());
                return false;
            }
            const double time = now();
            if (time - lastReport >= 0.25) {
                report(false);
                lastReport = time;
            }
        }
        const int trailer = av_write_trailer(m_output);
        if (trailer < 0) {
            say("Error writing trailer of %s: %s\n", m_options.output.c_str(),
                errorText(trailer).c_str());
            return false;
        }
        avio_flush(m_output->pb);
        m_bytes = avio_tell(m_output->pb);
        const int pending = m_output->pb->error;
        const int closed = avio_closep(&m_output->pb);
        if (pending < 0 || closed < 0) {
            say("Error closing file %s: %s\n", m_options.output.c_str(),
                errorText(pending < 0 ? pending : closed).c_str());
            return false;
        }
        report(true);
        return true;
    }

    bool interruptedEnd()
    {
        say("Exiting normally, received signal %d.\n", int(g_signal));
        return false;
    }

    void noteProgress(const CopiedStream& stream, const AVPacket& packet)
    {
        if (packet.pts == AV_NOPTS_VALUE)
            return;
        const int64_t end = av_rescale_q(packet.pts + std::max<int64_t>(packet.duration, 0),
                                         stream.out->time_base, AV_TIME_BASE_Q);
        m_position = std::max(m_position, end);
        if (stream.in->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
            ++m_frames;
    }

    // One progress line as FFmpeg writes it: carriage return between lines, a line feed
    // after the last.
    void report(bool last)
    {
        const int64_t position = std::max<int64_t>(m_position, 0);
        const int64_t size = m_output && m_output->pb ? avio_tell(m_output->pb) : m_bytes;
        if (size > 0)
            m_bytes = size;
        const double seconds = double(position) / AV_TIME_BASE;
        const double elapsed = std::max(now() - m_clock, 1e-6);
        const int64_t hundredths = position / (AV_TIME_BASE / 100);
        say("frame=%5" PRId64 " fps=%3.0f q=-1.0 %ssize=%8.0fkB %s%02d:%02d:%02d.%02d%s"
            "%6.1fkbits/s speed=%4.3gx    %s",
            m_frames, double(m_frames) / elapsed, last ? "L" : "", double(m_bytes) / 1024,
            LogContract::ProgressStart, int(hundredths / 360000), int(hundredths / 6000 % 60),
            int(hundredths / 100 % 60), int(hundredths % 100), LogContract::ProgressEnd,
            seconds > 0 ? double(m_bytes) * 8 / seconds / 1000 : 0.0, seconds / elapsed,
            last ? "\n" : "\r");
    }

    static double now()
    {
        timespec time{};
        clock_gettime(CLOCK_MONOTONIC, &time);
        return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
    }

    const Options& m_options;
    MediaOpen::Input m_source;
    AVFormatContext* m_input = nullptr;  // m_source's
    AVFormatContext* m_output = nullptr;
    AVPacket* m_packet = nullptr;
    std::vector<CopiedStream> m_streams;
    std::vector<int> m_streamOf;         // by input stream: its place in m_streams, or -1
    Timestamps::InputClock m_timing;
    int64_t m_position = 0;              // microseconds of output written
    int64_t m_frames = 0;
    int64_t m_bytes = 0;
    double m_clock = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    // The program starts us with this already set; started by hand, we end with our parent.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read or write waiting on a slow file returns at once.
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    Options options;
    std::string why;
    if (!Remux::ParseOptions(argc, argv, options, why)) {
        say("%s\n", why.c_str());
        return 2;
    }
    av_log_set_level(AV_LOG_INFO);
    // A few bytes that state millions of samples fail at once instead of taking gigabytes.
    av_max_alloc(MediaOpen::LargestBlock);
    const int status = Copier(options).run();
    return g_signal ? 255 : status;
}
