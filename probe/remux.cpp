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
// makes them, so the output holds every frame at its time.
#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <sys/prctl.h>

#include "mediaopen.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/mathematics.h>
}

namespace {

// The largest step of a timestamp taken as it stands in a format whose timestamps may jump
// (FFmpeg's dts_delta_threshold).
constexpr int64_t kJumpSeconds = 10;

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

struct AudioChoice {
    int index = -1;
    std::string language = "und";
    std::string title;
    bool isDefault = false;
};

struct Options {
    std::string input;
    std::string output;
    int video = -1;
    std::vector<AudioChoice> audio;
    bool chapters = false;
    std::vector<std::pair<std::string, std::string>> tags;
};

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
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

bool parseIndex(const char* text, int& index)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 0 || value > 1 << 20)
        return false;
    index = int(value);
    return true;
}

// False, having said why, when the command line is not one this program takes.
bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--chapters") {
            options.chapters = true;
            continue;
        }
        if (name == "--default") {
            if (options.audio.empty()) {
                say("--default must follow an --audio\n");
                return false;
            }
            options.audio.back().isDefault = true;
            continue;
        }
        if (i + 1 >= argc) {
            say("Missing value for %s\n", argv[i]);
            return false;
        }
        const char* value = argv[++i];
        if (name == "--input") {
            options.input = value;
        } else if (name == "--output") {
            options.output = value;
        } else if (name == "--video") {
            if (!parseIndex(value, options.video)) {
                say("Bad stream number %s\n", value);
                return false;
            }
        } else if (name == "--audio") {
            AudioChoice audio;
            if (!parseIndex(value, audio.index)) {
                say("Bad stream number %s\n", value);
                return false;
            }
            options.audio.push_back(audio);
        } else if (name == "--language" || name == "--title") {
            if (options.audio.empty()) {
                say("%s must follow an --audio\n", name.c_str());
                return false;
            }
            (name == "--language" ? options.audio.back().language : options.audio.back().title) =
                value;
        } else if (name == "--tag") {
            const char* equals = std::strchr(value, '=');
            if (!equals || equals == value) {
                say("Bad tag %s: KEY=VALUE\n", value);
                return false;
            }
            options.tags.emplace_back(std::string(value, equals), std::string(equals + 1));
        } else {
            say("Unknown option %s\n", argv[i - 1]);
            return false;
        }
    }
    if (options.input.empty() || options.output.empty() || options.video < 0) {
        say("usage: quelmora-remux --input SRC --output DST --video N [--audio N [--language L] "
            "[--title T] [--default]]... [--chapters] [--tag KEY=VALUE]...\n");
        return false;
    }
    return true;
}

// What is followed of one copied stream: its place in both files and the reckoning of its
// timestamps, which works as FFmpeg's stream copy does, so both files come out alike.
struct CopiedStream {
    AVStream* in = nullptr;
    AVStream* out = nullptr;
    bool sawFirst = false;
    int64_t dts = AV_NOPTS_VALUE;  // microseconds, the input's start taken off
    int64_t nextDts = AV_NOPTS_VALUE;
    int64_t rescaleLast = AV_NOPTS_VALUE;  // av_rescale_delta's memory for audio
    int64_t lastMuxDts = AV_NOPTS_VALUE;
    int64_t written = 0;
};

class Remux {
public:
    explicit Remux(const Options& options) : m_options(options) { }
    Remux(const Remux&) = delete;
    Remux& operator=(const Remux&) = delete;

    ~Remux()
    {
        if (m_output) {
            if (m_output->pb)
                avio_closep(&m_output->pb);
            avformat_free_context(m_output);
        }
        avformat_close_input(&m_input);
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
        m_input = avformat_alloc_context();
        m_packet = av_packet_alloc();
        if (!m_input || !m_packet) {
            say("Out of memory\n");
            return false;
        }
        m_input->interrupt_callback = kInterrupt;
        AVDictionary* formatOptions = nullptr;
        // Every program of a transport stream, as FFmpeg's program reads it.
        av_dict_set(&formatOptions, "scan_all_pmts", "1", 0);
        // Only the file itself, whatever its name looks like: a name never picks a protocol,
        // and only the readers of single files take it, so a playlist or a list of files
        // is refused before anything it names is opened.
        av_dict_set(&formatOptions, MediaOpen::ProtocolWhitelistOption, MediaOpen::Protocols, 0);
        av_dict_set(&formatOptions, MediaOpen::FormatWhitelistOption, MediaOpen::SingleFileFormats,
                    0);
        const std::string url = "file:" + m_options.input;
        const int opened = avformat_open_input(&m_input, url.c_str(), nullptr, &formatOptions);
        av_dict_free(&formatOptions);
        if (opened < 0) {
            // A reader refused is a file we cannot read, in FFmpeg's words for one.
            const int reason = opened == AVERROR(EINVAL) ? AVERROR_INVALIDDATA : opened;
            say("%s: %s\n", m_options.input.c_str(), errorText(reason).c_str());
            return false;
        }
        const int found = avformat_find_stream_info(m_input, nullptr);
        if (found < 0) {
            say("%s: could not find codec parameters\n", m_options.input.c_str());
            return false;
        }
        if (g_signal)
            return false;
        av_dump_format(m_input, 0, m_options.input.c_str(), 0);
        // The output starts at 0 from the input's start.
        m_offset = m_input->start_time == AV_NOPTS_VALUE ? 0 : -m_input->start_time;
        return true;
    }

    AVStream* inputStream(int index, AVMediaType type)
    {
        if (index < 0 || unsigned(index) >= m_input->nb_streams
            || m_input->streams[index]->codecpar->codec_type != type) {
            say("Stream map '0:%d' matches no streams.\n", index);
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
        m_streamOf.assign(m_input->nb_streams, -1);

        AVStream* video = inputStream(m_options.video, AVMEDIA_TYPE_VIDEO);
        if (!video || !addStream(video, nullptr, -1, MKTAG('a', 'v', 'c', '1')))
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
                say("Could not write header for output file #0 (incorrect codec parameters ?): "
                    "%s\n",
                    errorText(header).c_str());
            return false;
        }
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
            const int64_t shift = av_rescale_q(-m_offset, AV_TIME_BASE_Q, in->time_base);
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

    // A jump in a format whose timestamps may jump (joined transport streams start again where
    // the next recording started; a counter may wrap): when the packet's time is more than
    // kJumpSeconds from where its stream was due, or goes back by more than a tenth of a
    // second, the whole input is moved so that it continues where it was due, as FFmpeg's
    // copy does. A stream's first packet is measured against the input's last time.
    void smoothJump(const CopiedStream& stream, AVPacket* packet)
    {
        if (packet->dts == AV_NOPTS_VALUE)
            return;
        const AVRational base = stream.in->time_base;
        const int64_t dts = av_rescale_q_rnd(packet->dts, base, AV_TIME_BASE_Q,
                                             AVRounding(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
        const int64_t limit = kJumpSeconds * AV_TIME_BASE;
        int64_t delta = 0;
        if (stream.nextDts == AV_NOPTS_VALUE) {
            if (m_lastDts == AV_NOPTS_VALUE)
                return;
            delta = dts - m_lastDts;
            if (delta >= -limit && delta <= limit)
                return;
        } else {
            delta = dts - stream.nextDts;
            if (delta >= -limit && delta <= limit && dts + AV_TIME_BASE / 10 >= stream.dts)
                return;
        }
        m_offset -= delta;
        av_log(nullptr, AV_LOG_VERBOSE,
               "timestamp discontinuity for stream #0:%d: %" PRId64 ", new offset= %" PRId64 "\n",
               stream.in->index, delta, m_offset);
        const int64_t step = av_rescale_q(delta, AV_TIME_BASE_Q, base);
        packet->dts -= step;
        if (packet->pts != AV_NOPTS_VALUE)
            packet->pts -= step;
    }

    // The packet's timestamps for the output, reckoned as FFmpeg's stream copy does; false
    // when the packet is not written (nothing before the first key frame).
    bool placePacket(CopiedStream& stream, AVPacket* packet)
    {
        const AVStream* in = stream.in;
        const AVCodecParameters* par = in->codecpar;
        const int64_t shift = av_rescale_q(m_offset, AV_TIME_BASE_Q, in->time_base);
        if (packet->dts != AV_NOPTS_VALUE)
            packet->dts += shift;
        if (packet->pts != AV_NOPTS_VALUE)
            packet->pts += shift;
        if (m_input->iformat->flags & AVFMT_TS_DISCONT)
            smoothJump(stream, packet);
        if (packet->dts != AV_NOPTS_VALUE)
            m_lastDts = av_rescale_q(packet->dts, in->time_base, AV_TIME_BASE_Q);

        if (!stream.sawFirst) {
            stream.dts = 0;
            if (in->avg_frame_rate.num)
                stream.dts =
                    -int64_t(double(par->video_delay) * AV_TIME_BASE / av_q2d(in->avg_frame_rate));
            if (packet->pts != AV_NOPTS_VALUE)
                stream.dts += av_rescale_q(packet->pts, in->time_base, AV_TIME_BASE_Q);
            stream.sawFirst = true;
        }
        if (stream.nextDts == AV_NOPTS_VALUE)
            stream.nextDts = stream.dts;
        if (packet->dts != AV_NOPTS_VALUE)
            stream.nextDts = stream.dts = av_rescale_q(packet->dts, in->time_base, AV_TIME_BASE_Q);
        stream.dts = stream.nextDts;
        if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
            if (par->sample_rate)
                stream.nextDts += int64_t(AV_TIME_BASE) * par->frame_size / par->sample_rate;
            else
                stream.nextDts += av_rescale_q(packet->duration, in->time_base, AV_TIME_BASE_Q);
        } else if (packet->duration) {
            stream.nextDts += av_rescale_q(packet->duration, in->time_base, AV_TIME_BASE_Q);
        } else if (in->avg_frame_rate.num) {
            stream.nextDts += av_rescale_q(1, av_inv_q(in->avg_frame_rate), AV_TIME_BASE_Q);
        }

        if (stream.written == 0 && !(packet->flags & AV_PKT_FLAG_KEY))
            return false;

        // Into the muxer's time base; sound timestamps on the sample grid where the input's
        // time base is coarser than a sample.
        const AVRational outBase = stream.out->time_base;
        int64_t pts = packet->pts == AV_NOPTS_VALUE
                          ? AV_NOPTS_VALUE
                          : av_rescale_q(packet->pts, in->time_base, outBase);
        int64_t dts = 0;
        if (packet->dts == AV_NOPTS_VALUE) {
            dts = av_rescale_q(stream.dts, AV_TIME_BASE_Q, outBase);
        } else if (par->codec_type == AVMEDIA_TYPE_AUDIO) {
            int duration = av_get_audio_frame_duration2(in->codecpar, packet->size);
            if (!duration)
                duration = par->frame_size;
            dts = av_rescale_delta(in->time_base, packet->dts, AVRational{1, par->sample_rate},
                                   duration, &stream.rescaleLast, outBase);
            pts = dts;
        } else {
            dts = av_rescale_q(packet->dts, in->time_base, outBase);
        }
        packet->pts = pts;
        packet->dts = dts;
        packet->duration = av_rescale_q(packet->duration, in->time_base, outBase);
        packet->time_base = outBase;

        // Decoding order never goes back, and no frame is shown before it is decoded.
        if (packet->dts != AV_NOPTS_VALUE && packet->pts != AV_NOPTS_VALUE
            && packet->dts > packet->pts) {
            const int64_t next = stream.lastMuxDts + 1;
            packet->pts = packet->dts = packet->pts + packet->dts + next
                                        - std::min({packet->pts, packet->dts, next})
                                        - std::max({packet->pts, packet->dts, next});
        }
        if (packet->dts != AV_NOPTS_VALUE && stream.lastMuxDts != AV_NOPTS_VALUE) {
            const int64_t least = stream.lastMuxDts + 1;
            if (packet->dts < least) {
                say("Non-monotonous DTS in output stream 0:%d; previous: %" PRId64
                    ", current: %" PRId64 "; changing to %" PRId64 ".\n",
                    stream.out->index, stream.lastMuxDts, packet->dts, least);
                if (packet->pts >= packet->dts)
                    packet->pts = std::max(packet->pts, least);
                packet->dts = least;
            }
        }
        stream.lastMuxDts = packet->dts;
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
            ++stream.written;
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
        say("frame=%5" PRId64 " fps=%3.0f q=-1.0 %ssize=%8.0fkB time=%02d:%02d:%02d.%02d "
            "bitrate=%6.1fkbits/s speed=%4.3gx    %s",
            m_frames, double(m_frames) / elapsed, last ? "L" : "", double(m_bytes) / 1024,
            int(hundredths / 360000), int(hundredths / 6000 % 60), int(hundredths / 100 % 60),
            int(hundredths % 100), seconds > 0 ? double(m_bytes) * 8 / seconds / 1000 : 0.0,
            seconds / elapsed, last ? "\n" : "\r");
    }

    static double now()
    {
        timespec time{};
        clock_gettime(CLOCK_MONOTONIC, &time);
        return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
    }

    const Options& m_options;
    AVFormatContext* m_input = nullptr;
    AVFormatContext* m_output = nullptr;
    AVPacket* m_packet = nullptr;
    std::vector<CopiedStream> m_streams;
    std::vector<int> m_streamOf;         // by input stream: its place in m_streams, or -1
    int64_t m_offset = 0;                // microseconds added to every input timestamp
    int64_t m_lastDts = AV_NOPTS_VALUE;  // microseconds: the last packet's, any stream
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
    if (!parseOptions(argc, argv, options))
        return 2;
    av_log_set_level(AV_LOG_INFO);
    // A few bytes that state millions of samples fail at once instead of taking gigabytes.
    av_max_alloc(MediaOpen::LargestBlock);
    const int status = Remux(options).run();
    return g_signal ? 255 : status;
}
