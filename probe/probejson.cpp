// Reading a file with libavformat and writing what it holds as JSON.
#include "probejson.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/dovi_meta.h>
#include <libavutil/mastering_display_metadata.h>
#include <libavutil/pixdesc.h>
}

#include "mediainput.h"
#include "parametersets.h"

namespace ProbeJson {
namespace {

// Drops what is not valid UTF-8 (a tag written in Latin-1, say), so the answer stays
// readable JSON; the probe program does the same by default.
std::string validUtf8(const char* text)
{
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const unsigned char c = *p;
        // The lead byte gives the sequence length: below 0x80 one byte, 110xxxxx two, 1110xxxx
        // three, 11110xxx four. A stray continuation byte (10xxxxxx) or a byte from 0xF8 up gets 0
        // and is dropped. Example: a Latin-1 0xE9 reads as a three-byte lead, and fails below
        // unless the next two bytes are continuations.
        int length = c < 0x80             ? 1
                     : (c & 0xE0) == 0xC0 ? 2
                     : (c & 0xF0) == 0xE0 ? 3
                     : (c & 0xF8) == 0xF0 ? 4
                                          : 0;
        bool ok = length > 0;
        // Each following byte must be 10xxxxxx. The `ok &&` stops the loop at the first failure,
        // so the terminating zero (0 & 0xC0 is 0) ends the check and nothing past the string is
        // read.
        for (int i = 1; ok && i < length; ++i)
            ok = (p[i] & 0xC0) == 0x80;
        if (ok && length == 2)
            ok = c >= 0xC2;  // no overlong forms
        if (ok && length == 3) {
            // Four bits come from the lead and six from each continuation; E2 82 AC gives 0x2000 |
            // 0x80 | 0x2C = 0x20AC. Values below 0x800 are overlong, and 0xD800 to 0xDFFF are
            // surrogate halves, which UTF-8 never carries.
            const unsigned code = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            ok = code >= 0x800 && !(code >= 0xD800 && code <= 0xDFFF);
        }
        if (ok && length == 4) {
            // Three bits come from the lead. At least 0x10000, or a shorter form would do; at most
            // 0x10FFFF, Unicode's top.
            const unsigned code =
                ((c & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F);
            ok = code >= 0x10000 && code <= 0x10FFFF;
        }
        if (!ok) {
            // Only the lead byte is skipped, so a valid sequence starting right after a bad byte
            // is still kept.
            ++p;
            continue;
        }
        out.append(reinterpret_cast<const char*>(p), std::size_t(length));
        p += length;
    }
    return out;
}

// A JSON writer that lays its text out as the probe program does: objects and arrays one
// member a line.
class Writer {
public:
    // A null key writes a bare value, as for an array element or the top-level object. m_first
    // keeps the container's first member free of a leading comma.
    void open(const char* key, char bracket)
    {
        member(key);
        m_out += bracket;
        m_first = true;
        ++m_depth;
    }
    void close(char bracket)
    {
        // Depth is lowered before indenting, so the bracket lines up with the line that opened it.
        // An empty container comes out as "[", a newline, then the indented "]".
        --m_depth;
        m_out += '\n';
        indent();
        m_out += bracket;
        // The closed container counts as a member of its parent, so the next sibling gets its
        // comma.
        m_first = false;
    }
    void string(const char* key, const char* value)
    {
        member(key);
        quoted(validUtf8(value));
    }
    void string(const char* key, const std::string& value) { string(key, value.c_str()); }
    void number(const char* key, long long value)
    {
        member(key);
        m_out += std::to_string(value);
    }
    // The attribute lets the compiler check the arguments against `format`. The implicit `this`
    // counts as argument 1, hence 3 and 4.
    void format(const char* key, const char* format, ...) __attribute__((format(printf, 3, 4)))
    {
        char text[128];
        va_list args;
        va_start(args, format);
        // Text longer than 127 bytes is cut. The result then goes through string(), so it is still
        // filtered and escaped.
        std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        string(key, text);
    }
    // The final newline ends the document's closing bracket line.
    std::string text() const { return m_out + "\n"; }

private:
    void indent() { m_out.append(std::size_t(m_depth) * 4, ' '); }
    void member(const char* key)
    {
        // At depth 0 there is no enclosing container, so the top-level "{" starts the text with no
        // comma, newline or indent before it.
        if (m_depth > 0) {
            if (!m_first)
                m_out += ',';
            m_out += '\n';
            indent();
        }
        m_first = false;
        if (key) {
            quoted(validUtf8(key));
            m_out += ": ";
        }
    }
    // The text is already valid UTF-8, so bytes from 0x80 up pass unchanged. Only the quote, the
    // backslash and control characters need escaping for JSON.
    void quoted(const std::string& text)
    {
        m_out += '"';
        for (const char c : text) {
            switch (c) {
            case '"':
                m_out += "\\\"";
                break;
            case '\\':
                m_out += "\\\\";
                break;
            case '\b':
                m_out += "\\b";
                break;
            case '\f':
                m_out += "\\f";
                break;
            case '\n':
                m_out += "\\n";
                break;
            case '\r':
                m_out += "\\r";
                break;
            case '\t':
                m_out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 32) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
                    m_out += escaped;
                } else {
                    m_out += c;
                }
            }
        }
        m_out += '"';
    }

    std::string m_out;
    int m_depth = 0;
    bool m_first = true;
};

// A time in seconds as the probe program writes it ("12.345000"); nothing when unknown.
void time(Writer& w, const char* key, int64_t ts, AVRational base)
{
    // An unknown timestamp leaves the key out instead of writing a bogus number.
    if (ts == AV_NOPTS_VALUE)
        return;
    // The ticks are scaled by the time base: 1500 ticks at 1/1000 give "1.500000".
    w.format(key, "%f", double(ts) * av_q2d(base));
}

void ratio(Writer& w, const char* key, AVRational q, char separator)
{
    // ':' is used for aspect ratios ("16:9") and '/' for rates and time bases ("25/1"), always as
    // a string. An unknown rate shows as "0/0".
    w.format(key, "%d%c%d", q.num, separator, q.den);
}

void tags(Writer& w, const char* key, const AVDictionary* dictionary)
{
    // An absent or empty dictionary writes no key at all, not an empty object.
    if (!dictionary || av_dict_count(dictionary) == 0)
        return;
    w.open(key, '{');
    const AVDictionaryEntry* entry = nullptr;
    // The empty key with AV_DICT_IGNORE_SUFFIX matches every entry, and passing the previous entry
    // moves the walk on.
    while ((entry = av_dict_get(dictionary, "", entry, AV_DICT_IGNORE_SUFFIX)))
        w.string(entry->key, entry->value);
    w.close('}');
}

// The named values of the colour fields; nothing when unspecified.
void named(Writer& w, const char* key, const char* name, bool unspecified)
{
    // The name is null for a value the library has no name for. That, like an unspecified value,
    // leaves the key out.
    if (name && !unspecified)
        w.string(key, name);
}

// The display matrix as nine numbers in three rows, as the probe program shows it.
std::string displayMatrix(const uint8_t* data)
{
    // The leading newline puts the first row on a line of its own.
    std::string text = "\n";
    for (int row = 0; row < 3; ++row) {
        char line[64];
        // Each row is prefixed with its number as eight hex digits, e.g. "00000001: ".
        std::snprintf(line, sizeof line, "%08x: ", row);
        text += line;
        for (int column = 0; column < 3; ++column) {
            int32_t value;
            // memcpy reads each 32-bit entry without assuming the side data is aligned.
            std::memcpy(&value, data + (row * 3 + column) * 4, 4);
            std::snprintf(line, sizeof line, " %11d", value);
            text += line;
        }
        text += "\n";
    }
    return text;
}

// The codec's fields, as the probe program names them.
void codecFields(Writer& w, const AVStream* s)
{
    const AVCodecParameters* par = s->codecpar;
    w.number("index", s->index);
    // A codec id without a descriptor writes neither name.
    if (const AVCodecDescriptor* descriptor = avcodec_descriptor_get(par->codec_id)) {
        w.string("codec_name", descriptor->name);
        w.string("codec_long_name", descriptor->long_name ? descriptor->long_name : "unknown");
    }
    // The profile's name when the library knows one, else its number. A profile that is unknown
    // writes nothing.
    if (const char* profile = avcodec_profile_name(par->codec_id, par->profile))
        w.string("profile", profile);
    else if (par->profile != FF_PROFILE_UNKNOWN)
        w.string("profile", std::to_string(par->profile));
    if (const char* type = av_get_media_type_string(par->codec_type))
        w.string("codec_type", type);
    // The buffer starts zeroed, at the size av_fourcc_make_string requires.
    char fourcc[AV_FOURCC_MAX_STRING_SIZE] = {};
    w.string("codec_tag_string", av_fourcc_make_string(fourcc, par->codec_tag));
    w.format("codec_tag", "0x%04x", par->codec_tag);
}

// The probe program's name of an order of fields; none for an unknown one.
const char* fieldOrderName(AVFieldOrder order)
{
    // AV_FIELD_UNKNOWN and any value not listed give null, which leaves field_order out.
    switch (order) {
    case AV_FIELD_PROGRESSIVE:
        return "progressive";
    case AV_FIELD_TT:
        return "tt";
    case AV_FIELD_BB:
        return "bb";
    case AV_FIELD_TB:
        return "tb";
    case AV_FIELD_BT:
        return "bt";
    default:
        return nullptr;
    }
}

void videoFields(Writer& w, const AVFormatContext* context, AVStream* s, bool parameterSetsChange)
{
    const AVCodecParameters* par = s->codecpar;
    w.number("width", par->width);
    w.number("height", par->height);
    // Ours: the stream's packets carry parameter sets that differ from its first.
    if (parameterSetsChange)
        w.number("parameter_sets_change", 1);
    // The call takes a non-const context, hence the const_cast. It chooses between the stream's
    // and the codec's aspect ratio.
    const AVRational sar =
        av_guess_sample_aspect_ratio(const_cast<AVFormatContext*>(context), s, nullptr);
    // A numerator of 0 means no known aspect ratio, so both sample and display ratios are left
    // out.
    if (sar.num) {
        ratio(w, "sample_aspect_ratio", sar, ':');
        AVRational dar;
        // Display ratio = width·sar.num : height·sar.den, reduced with both terms kept within
        // 1024·1024. For 720×576 at 16:15 that is 11520:8640, which reduces to 4:3.
        av_reduce(&dar.num, &dar.den, int64_t(par->width) * sar.num, int64_t(par->height) * sar.den,
                  1024 * 1024);
        ratio(w, "display_aspect_ratio", dar, ':');
    }
    if (const char* format = av_get_pix_fmt_name(AVPixelFormat(par->format)))
        w.string("pix_fmt", format);
    // Level is written whatever its value, even when not set.
    w.number("level", par->level);
    named(w, "color_range", av_color_range_name(par->color_range),
          par->color_range == AVCOL_RANGE_UNSPECIFIED);
    named(w, "color_space", av_color_space_name(par->color_space),
          par->color_space == AVCOL_SPC_UNSPECIFIED);
    named(w, "color_transfer", av_color_transfer_name(par->color_trc),
          par->color_trc == AVCOL_TRC_UNSPECIFIED);
    named(w, "color_primaries", av_color_primaries_name(par->color_primaries),
          par->color_primaries == AVCOL_PRI_UNSPECIFIED);
    named(w, "chroma_location", av_chroma_location_name(par->chroma_location),
          par->chroma_location == AVCHROMA_LOC_UNSPECIFIED);
    if (const char* order = fieldOrderName(par->field_order))
        w.string("field_order", order);
}

void audioFields(Writer& w, const AVCodecParameters* par)
{
    if (const char* format = av_get_sample_fmt_name(AVSampleFormat(par->format)))
        w.string("sample_fmt", format);
    // The sample rate is written as a string, not as a number.
    w.string("sample_rate", std::to_string(par->sample_rate));
    w.number("channels", par->ch_layout.nb_channels);
    // With an unspecified order the layout has nothing to describe, so only the count is written.
    if (par->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC) {
        // A description longer than the buffer is cut to fit.
        char layout[128] = {};
        av_channel_layout_describe(&par->ch_layout, layout, sizeof layout);
        w.string("channel_layout", layout);
    }
    // This is 0 for a codec with no fixed bits per sample.
    w.number("bits_per_sample", av_get_bits_per_sample(par->codec_id));
    if (par->initial_padding)
        w.number("initial_padding", par->initial_padding);
}

// Where the stream lies in time, its rates and its size.
void timingFields(Writer& w, const AVFormatContext* context, const AVStream* s)
{
    const AVCodecParameters* par = s->codecpar;
    // Only formats flagged AVFMT_SHOW_IDS have stream ids worth showing.
    if (context->iformat->flags & AVFMT_SHOW_IDS)
        w.format("id", "0x%x", s->id);
    ratio(w, "r_frame_rate", s->r_frame_rate, '/');
    ratio(w, "avg_frame_rate", s->avg_frame_rate, '/');
    ratio(w, "time_base", s->time_base, '/');
    // start_pts and start_time are both left out together when the start is unknown.
    if (s->start_time != AV_NOPTS_VALUE)
        w.number("start_pts", s->start_time);
    time(w, "start_time", s->start_time, s->time_base);
    if (s->duration != AV_NOPTS_VALUE)
        w.number("duration_ts", s->duration);
    time(w, "duration", s->duration, s->time_base);
    if (par->bit_rate > 0)
        w.string("bit_rate", std::to_string(par->bit_rate));
    if (par->bits_per_raw_sample > 0)
        w.format("bits_per_raw_sample", "%d", par->bits_per_raw_sample);
    // A frame count of 0 means unknown, so it is left out.
    if (s->nb_frames)
        w.format("nb_frames", "%" PRId64, s->nb_frames);
}

void indexFields(Writer& w, AVStream* s)
{
    // The frames the file's own index lists (every sample of an MP4 track, the key frames of
    // a Matroska file) and the time from the first one's timestamp to the last one's: frames
    // squeezed into a moment show there whatever duration the track states.
    const int entries = avformat_index_get_entries_count(s);
    // Starting at the extremes makes first <= last true only once at least one entry had a
    // timestamp.
    int64_t first = INT64_MAX;
    int64_t last = INT64_MIN;
    for (int i = 0; i < entries; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(s, i);
        if (!entry || entry->timestamp == AV_NOPTS_VALUE)
            continue;
        first = std::min(first, entry->timestamp);
        last = std::max(last, entry->timestamp);
    }
    // No index, or only untimed entries, writes neither key. index_entries still counts untimed
    // entries; the span uses only timed ones. Example: timestamps 0 to 90000 at 1/90000 give
    // index_span "1.000000".
    if (first <= last) {
        w.number("index_entries", entries);
        time(w, "index_span", last - first, s->time_base);
    }
}

void dispositionFields(Writer& w, const AVStream* s)
{
    // Each flag by its name, 0 or 1.
    static const struct {
        int flag;
        const char* name;
    } Dispositions[] = {
        {AV_DISPOSITION_DEFAULT, "default"},
        {AV_DISPOSITION_DUB, "dub"},
        {AV_DISPOSITION_ORIGINAL, "original"},
        {AV_DISPOSITION_COMMENT, "comment"},
        {AV_DISPOSITION_LYRICS, "lyrics"},
        {AV_DISPOSITION_KARAOKE, "karaoke"},
        {AV_DISPOSITION_FORCED, "forced"},
        {AV_DISPOSITION_HEARING_IMPAIRED, "hearing_impaired"},
        {AV_DISPOSITION_VISUAL_IMPAIRED, "visual_impaired"},
        {AV_DISPOSITION_CLEAN_EFFECTS, "clean_effects"},
        {AV_DISPOSITION_ATTACHED_PIC, "attached_pic"},
        {AV_DISPOSITION_TIMED_THUMBNAILS, "timed_thumbnails"},
        {AV_DISPOSITION_CAPTIONS, "captions"},
        {AV_DISPOSITION_DESCRIPTIONS, "descriptions"},
        {AV_DISPOSITION_METADATA, "metadata"},
        {AV_DISPOSITION_DEPENDENT, "dependent"},
        {AV_DISPOSITION_STILL_IMAGE, "still_image"},
    };
    // Every flag is written, even when all are 0.
    w.open("disposition", '{');
    for (const auto& d : Dispositions)
        w.number(d.name, (s->disposition & d.flag) ? 1 : 0);
    w.close('}');
}

// One entry of the stream's side data, with the fields of the kinds the probe program opens.
void sideDataFields(Writer& w, const AVPacketSideData& data)
{
    const char* name = av_packet_side_data_name(data.type);
    w.string("side_data_type", name ? name : "unknown");
    // The matrix is nine 32-bit values, so at least 36 bytes are needed before anything is read.
    if (data.type == AV_PKT_DATA_DISPLAYMATRIX && data.size >= 9 * 4) {
        w.string("displaymatrix", displayMatrix(data.data));
        // The rotation in degrees is cut to a whole number by the cast.
        w.number("rotation",
                 (long long)av_display_rotation_get(reinterpret_cast<const int32_t*>(data.data)));
    } else if (data.type == AV_PKT_DATA_CPB_PROPERTIES && data.size >= sizeof(AVCPBProperties)) {
        AVCPBProperties cpb;
        std::memcpy(&cpb, data.data, sizeof cpb);
        w.number("max_bitrate", cpb.max_bitrate);
        w.number("min_bitrate", cpb.min_bitrate);
        w.number("avg_bitrate", cpb.avg_bitrate);
        w.number("buffer_size", cpb.buffer_size);
        w.number("vbv_delay", cpb.vbv_delay);
    } else if (data.type == AV_PKT_DATA_MASTERING_DISPLAY_METADATA
               && data.size >= sizeof(AVMasteringDisplayMetadata)) {
        AVMasteringDisplayMetadata m;
        std::memcpy(&m, data.data, sizeof m);
        // Primaries and luminance are written only when their flags say they are present.
        if (m.has_primaries) {
            static const char* const Names[3][2] = {
                {"red_x", "red_y"}, {"green_x", "green_y"}, {"blue_x", "blue_y"}};
            for (int c = 0; c < 3; ++c) {
                ratio(w, Names[c][0], m.display_primaries[c][0], '/');
                ratio(w, Names[c][1], m.display_primaries[c][1], '/');
            }
            ratio(w, "white_point_x", m.white_point[0], '/');
            ratio(w, "white_point_y", m.white_point[1], '/');
        }
        if (m.has_luminance) {
            ratio(w, "min_luminance", m.min_luminance, '/');
            ratio(w, "max_luminance", m.max_luminance, '/');
        }
    } else if (data.type == AV_PKT_DATA_CONTENT_LIGHT_LEVEL
               && data.size >= sizeof(AVContentLightMetadata)) {
        AVContentLightMetadata light;
        std::memcpy(&light, data.data, sizeof light);
        w.number("max_content", light.MaxCLL);
        w.number("max_average", light.MaxFALL);
    } else if (data.type == AV_PKT_DATA_DOVI_CONF
               && data.size >= sizeof(AVDOVIDecoderConfigurationRecord)) {
        AVDOVIDecoderConfigurationRecord dovi;
        std::memcpy(&dovi, data.data, sizeof dovi);
        w.number("dv_version_major", dovi.dv_version_major);
        w.number("dv_version_minor", dovi.dv_version_minor);
        w.number("dv_profile", dovi.dv_profile);
        w.number("dv_level", dovi.dv_level);
        w.number("rpu_present_flag", dovi.rpu_present_flag);
        w.number("el_present_flag", dovi.el_present_flag);
        w.number("bl_present_flag", dovi.bl_present_flag);
        w.number("dv_bl_signal_compatibility_id", dovi.dv_bl_signal_compatibility_id);
    }
}

void stream(Writer& w, const AVFormatContext* context, AVStream* s, bool parameterSetsChange)
{
    const AVCodecParameters* par = s->codecpar;
    // A null key, because each stream is an element of the "streams" array.
    w.open(nullptr, '{');
    codecFields(w, s);
    switch (par->codec_type) {
    case AVMEDIA_TYPE_VIDEO:
        videoFields(w, context, s, parameterSetsChange);
        break;
    case AVMEDIA_TYPE_AUDIO:
        audioFields(w, par);
        break;
    case AVMEDIA_TYPE_SUBTITLE:
        // A subtitle's size is written only when it has one, since text subtitles have none.
        if (par->width)
            w.number("width", par->width);
        if (par->height)
            w.number("height", par->height);
        break;
    default:
        break;
    }
    // The order follows the probe program: codec, type-specific fields, timing, index,
    // dispositions, tags, side data.
    timingFields(w, context, s);
    indexFields(w, s);
    dispositionFields(w, s);
    tags(w, "tags", s->metadata);
    // The side data list is left out entirely when the stream has none.
    if (s->nb_side_data > 0) {
        w.open("side_data_list", '[');
        for (int i = 0; i < s->nb_side_data; ++i) {
            w.open(nullptr, '{');
            sideDataFields(w, s->side_data[i]);
            w.close('}');
        }
        w.close(']');
    }
    w.close('}');
}

std::string error(const std::string& text)
{
    // The document is a single object, {"error": "..."}, laid out like any other answer.
    Writer w;
    w.open(nullptr, '{');
    w.string("error", text);
    w.close('}');
    return w.text();
}

// A file whose reader is not among ours is, for us, not a file we can read; one that asks for
// more memory than a look may take says so.
std::string openErrorText(int code)
{
    // A refused reader, reported as EINVAL, shows the text for invalid data; memory refused shows
    // its own text. Any other code keeps its usual text.
    if (code == AVERROR(EINVAL))
        return MediaOpen::ErrorText(AVERROR_INVALIDDATA);
    if (code == AVERROR(ENOMEM))
        return "the file asks for more memory than a look may take";
    return MediaOpen::ErrorText(code);
}

}  // namespace

void Quiet()
{
    // This is a global setting, so it applies to every later call into the libraries.
    av_log_set_level(AV_LOG_QUIET);
}

std::string Describe(const std::string& path)
{
    MediaOpen::Input input;
    int code = input.open(path);
    if (code < 0)
        return error(openErrorText(code));
    AVFormatContext* context = input.context();
    // A file that opens but whose streams cannot be examined is reported as an error, not half
    // described.
    code = avformat_find_stream_info(context, nullptr);
    if (code < 0)
        return error(openErrorText(code));

    // The streams found by now: reading on may find more in a transport stream.
    const unsigned streams = context->nb_streams;
    // This reads packets and leaves the read position anywhere. Nothing written below reads
    // packets, so that does not matter.
    const std::vector<int> changing = ParameterSets::StreamsThatChange(context);

    Writer w;
    w.open(nullptr, '{');
    w.open("streams", '[');
    // A stream is flagged when its index is in `changing`; a linear search is enough for a handful
    // of indexes.
    for (unsigned i = 0; i < streams; ++i)
        stream(w, context, context->streams[i],
               std::find(changing.begin(), changing.end(), int(i)) != changing.end());
    w.close(']');

    w.open("chapters", '[');
    for (unsigned i = 0; i < context->nb_chapters; ++i) {
        const AVChapter* chapter = context->chapters[i];
        w.open(nullptr, '{');
        w.number("id", chapter->id);
        ratio(w, "time_base", chapter->time_base, '/');
        w.number("start", chapter->start);
        time(w, "start_time", chapter->start, chapter->time_base);
        w.number("end", chapter->end);
        time(w, "end_time", chapter->end, chapter->time_base);
        tags(w, "tags", chapter->metadata);
        w.close('}');
    }
    w.close(']');

    w.open("format", '{');
    // url may be null, and an empty name is written then.
    w.string("filename", context->url ? context->url : "");
    w.number("nb_streams", streams);
    w.number("nb_programs", context->nb_programs);
    w.string("format_name", context->iformat->name);
    if (context->iformat->long_name)
        w.string("format_long_name", context->iformat->long_name);
    time(w, "start_time", context->start_time, AV_TIME_BASE_Q);
    time(w, "duration", context->duration, AV_TIME_BASE_Q);
    // A missing or unsizable stream gives -1, which leaves size out.
    const int64_t size = context->pb ? avio_size(context->pb) : -1;
    if (size >= 0)
        w.string("size", std::to_string(size));
    if (context->bit_rate > 0)
        w.string("bit_rate", std::to_string(context->bit_rate));
    // probe_score is always written.
    w.number("probe_score", context->probe_score);
    tags(w, "tags", context->metadata);
    w.close('}');
    // This closes the top-level object opened at the start of the answer.
    w.close('}');

    return w.text();
}

}  // namespace ProbeJson
