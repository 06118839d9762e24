// Turning an argument list in the older FFmpeg dialect into one today's FFmpeg accepts.
#include "argumenttranslation.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace EncoderFront {

namespace {

// One option with its value, or one file name, as FFmpeg's own parser sees the list.
struct Item {
    std::string option;  // without the leading '-'; empty for a file name
    std::string value;
    bool hasValue = false;
    bool removed = false;

    bool isFile() const { return option.empty(); }
};

// FFmpeg's command-line options that take no value. Every other option, including every
// codec, format and filter option, takes exactly one.
constexpr std::string_view kOptionsWithoutValue[] = {
    "y", "n", "ignore_unknown", "copy_unknown", "recast_media", "benchmark", "benchmark_all",
    "stdin", "dump", "hex", "copyts", "start_at_zero", "xerror", "accurate_seek", "re",
    "shortest", "bitexact", "copyinkf", "autorotate", "autoscale", "vn", "an", "sn", "dn",
    "stats", "debug_ts", "psnr", "vstats", "qphist", "find_stream_info", "fix_sub_duration",
    "seek_timestamp", "auto_conversion_filters", "force_fps", "hide_banner", "report",
    "version", "buildconf", "formats", "muxers", "demuxers", "devices", "codecs", "decoders",
    "encoders", "bsfs", "protocols", "filters", "pix_fmts", "layouts", "sample_fmts",
    "dispositions", "colors", "hwaccels", "L", "h", "?", "help", "-help",
    // value-less options of the older dialect
    "sameq", "same_quant", "deinterlace", "intra"};

// Boolean options also come negated ("-nostdin", "-noautorotate"), still without a value.
bool takesNoValue(std::string_view option)
{
    const std::string_view base = option.substr(0, option.find(':'));
    const auto known = [](std::string_view name) {
        return std::find(std::begin(kOptionsWithoutValue), std::end(kOptionsWithoutValue), name)
               != std::end(kOptionsWithoutValue);
    };
    if (known(base))
        return true;
    return base.size() > 2 && base.substr(0, 2) == "no" && known(base.substr(2));
}

std::vector<Item> parseArguments(const std::vector<std::string>& arguments)
{
    std::vector<Item> items;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Like FFmpeg: "-" alone is a file (standard input or output) and "--" ends options.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            items.push_back({"-", {}, false});
            continue;
        }
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            items.push_back({{}, argument, true});
            continue;
        }
        Item item{argument.substr(1), {}, false};
        if (!takesNoValue(item.option) && i + 1 < arguments.size()) {
            item.value = arguments[++i];
            item.hasValue = true;
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<std::string> flatten(const std::vector<Item>& items)
{
    std::vector<std::string> arguments;
    for (const Item& item : items) {
        if (item.removed)
            continue;
        if (item.option == "-") {  // the "--" marker
            arguments.push_back("--");
            continue;
        }
        if (!item.isFile())
            arguments.push_back('-' + item.option);
        if (item.hasValue)
            arguments.push_back(item.value);
    }
    return arguments;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// -vcodec, -c:v, -codec:v and their per-stream forms (-c:v:0).
bool isVideoCodecOption(std::string_view option)
{
    return option == "vcodec" || option == "c:v" || option == "codec:v"
           || startsWith(option, "c:v:") || startsWith(option, "codec:v:");
}

bool isAudioCodecOption(std::string_view option)
{
    return option == "acodec" || option == "c:a" || option == "codec:a"
           || startsWith(option, "c:a:") || startsWith(option, "codec:a:");
}

bool isAudioFilterOption(std::string_view option)
{
    return option == "af" || option == "filter:a";
}

std::optional<long> integerValue(std::string_view text)
{
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size())
        return std::nullopt;
    long value = 0;
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return start ? -value : value;
}

bool isDecimal(std::string_view text)
{
    if (text.empty() || text.size() > 16)
        return false;
    bool digits = false;
    bool point = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else if (!(c == '-' && i == 0))
            return false;
    }
    return digits;
}

// What a legacy x264 option becomes: the x264 setting and its value; an empty value means
// the option asked for the encoder's own default (a negative number, "auto") and is simply
// left out; nullopt means the value is not one this dialect uses.
struct X264Setting {
    std::string key;
    std::string value;
};

std::optional<X264Setting> x264Integer(std::string_view key, std::string_view text)
{
    const std::optional<long> value = integerValue(text);
    if (!value)
        return std::nullopt;
    return X264Setting{std::string(key), *value < 0 ? std::string() : std::to_string(*value)};
}

std::optional<X264Setting> x264Number(std::string_view key, std::string_view text)
{
    if (!isDecimal(text))
        return std::nullopt;
    return X264Setting{std::string(key), text[0] == '-' ? std::string() : std::string(text)};
}

// A value given either by name or by its number in `names`; x264 takes the name, or the
// number when `byNumber`.
std::optional<X264Setting> x264Choice(std::string_view key, std::string_view text,
                                      const std::vector<std::string_view>& names, bool byNumber)
{
    std::optional<size_t> index;
    if (const std::optional<long> number = integerValue(text)) {
        if (*number < 0)
            return X264Setting{std::string(key), {}};
        index = size_t(*number);
    } else {
        const auto found = std::find(names.begin(), names.end(), text);
        if (found != names.end())
            index = size_t(found - names.begin());
    }
    if (!index || *index >= names.size())
        return std::nullopt;
    return X264Setting{std::string(key),
                       byNumber ? std::to_string(*index) : std::string(names[*index])};
}

// The old motion search names, including the ones FFmpeg's MPEG encoders used, as the old
// libx264 wrapper mapped them; names x264 never had are not translated.
std::optional<X264Setting> x264MotionSearch(std::string_view key, std::string_view text)
{
    static const std::array<std::pair<std::string_view, std::string_view>, 7> kMethods = {{
        {"dia", "dia"}, {"epzs", "dia"}, {"hex", "hex"}, {"umh", "umh"},
        {"esa", "esa"}, {"full", "esa"}, {"tesa", "tesa"}}};
    for (const auto& [given, method] : kMethods) {
        if (given == text)
            return X264Setting{std::string(key), std::string(method)};
    }
    return std::nullopt;
}

std::optional<X264Setting> x264Boolean(std::string_view key, std::string_view text)
{
    if (text == "1" || text == "true" || text == "on")
        return X264Setting{std::string(key), "1"};
    if (text == "0" || text == "false" || text == "off")
        return X264Setting{std::string(key), "0"};
    if (text == "-1" || text == "auto")
        return X264Setting{std::string(key), {}};
    return std::nullopt;
}

// "+parti4x4+partp8x8+partb8x8" (the old flag form), "i4x4,p8x8" (the current list) or a mix,
// to x264's list. The set starts empty, as both the old flags and x264's own parser start it:
// the result is exactly the partitions named. (With the Main profile 8x8 transforms are off,
// so i8x8 would be dropped by x264 in any case.)
std::optional<X264Setting> x264Partitions(std::string_view key, std::string_view text)
{
    static const std::array<std::string_view, 5> kNames = {"i4x4", "i8x8", "p8x8", "p4x4",
                                                           "b8x8"};
    std::array<bool, 5> chosen{};
    size_t i = 0;
    while (i < text.size()) {
        bool add = true;
        if (text[i] == '+' || text[i] == ',') {
            ++i;
        } else if (text[i] == '-') {
            add = false;
            ++i;
        }
        const size_t end = text.find_first_of("+-,", i);
        std::string_view name = text.substr(i, end == std::string_view::npos ? end : end - i);
        i = end == std::string_view::npos ? text.size() : end;
        if (name.empty())
            continue;
        if (startsWith(name, "part"))
            name.remove_prefix(4);
        if (name == "all" || name == "none") {
            chosen.fill(name == "all" ? add : !add);
            continue;
        }
        const auto found = std::find(kNames.begin(), kNames.end(), name);
        if (found == kNames.end())
            return std::nullopt;
        chosen[size_t(found - kNames.begin())] = add;
    }
    std::string list;
    for (size_t n = 0; n < kNames.size(); ++n) {
        if (chosen[n])
            list += (list.empty() ? "" : ",") + std::string(kNames[n]);
    }
    return X264Setting{std::string(key), list.empty() ? "none" : list};
}

// The legacy x264 options: the option, the x264 setting it becomes, and how its value reads.
struct LegacyX264Option {
    std::string_view option;
    std::string_view key;
    std::optional<X264Setting> (*read)(std::string_view key, std::string_view value);
};

const LegacyX264Option kLegacyX264Options[] = {
    {"me_method", "me", x264MotionSearch},
    {"subq", "subme", x264Integer},
    {"b-pyramid", "b-pyramid",
     [](std::string_view key, std::string_view value) {
         return x264Choice(key, value, {"none", "strict", "normal"}, false);
     }},
    {"wpredp", "weightp",
     [](std::string_view key, std::string_view value) {
         return x264Choice(key, value, {"none", "simple", "smart"}, true);
     }},
    {"mixed-refs", "mixed-refs", x264Boolean},
    {"partitions", "partitions", x264Partitions},
    {"bf", "bframes", x264Integer},
    {"refs", "ref", x264Integer},
    {"trellis", "trellis", x264Integer},
    {"me_range", "merange", x264Integer},
    {"keyint_min", "min-keyint", x264Integer},
    {"qcomp", "qcomp", x264Number},
};

// nullopt for options that are not legacy x264 settings, and for values this dialect never
// uses; those pass through unchanged.
std::optional<X264Setting> legacyX264Setting(std::string_view option, std::string_view value)
{
    for (const LegacyX264Option& legacy : kLegacyX264Options) {
        if (legacy.option == option)
            return legacy.read(legacy.key, value);
    }
    return std::nullopt;
}

// The items of one output file: the options given since the previous file, and the file.
struct Output {
    std::vector<Item>& items;
    size_t begin;
    size_t end;

    // The last live item in the output for which `match` holds, or null.
    template <typename Match>
    Item* last(Match match) const
    {
        Item* found = nullptr;
        for (size_t i = begin; i < end; ++i) {
            if (!items[i].removed && match(items[i]))
                found = &items[i];
        }
        return found;
    }
};

// The encoders an output asks for; the last codec option of each kind counts.
struct OutputCodecs {
    bool videoIsX264 = false;
    bool audioIsVoAac = false;
    bool noAudio = false;
};

OutputCodecs codecsOf(const Output& output)
{
    const Item* video = output.last([](const Item& it) { return isVideoCodecOption(it.option); });
    const Item* audio = output.last([](const Item& it) { return isAudioCodecOption(it.option); });
    OutputCodecs codecs;
    codecs.videoIsX264 = video && video->value == "libx264";
    codecs.audioIsVoAac = audio && audio->value == "libvo_aacenc";
    codecs.noAudio = output.last([](const Item& item) { return item.option == "an"; }) != nullptr;
    return codecs;
}

void replaceVoAac(const Output& output)
{
    for (size_t i = output.begin; i < output.end; ++i) {
        Item& item = output.items[i];
        if (!item.removed && item.hasValue && isAudioCodecOption(item.option)
            && item.value == "libvo_aacenc")
            item.value = "aac";
    }
}

// Options that changed nothing beside x264: -brd_scale always, -qscale (-q) beside
// libvo_aacenc.
void dropNeedlessX264Options(const Output& output, const OutputCodecs& codecs)
{
    for (size_t i = output.begin; i < output.end; ++i) {
        Item& item = output.items[i];
        const bool qscale = item.option == "qscale" || item.option == "q";
        if (item.hasValue && (item.option == "brd_scale" || (qscale && codecs.audioIsVoAac)))
            item.removed = true;
    }
}

// Takes the legacy x264 options out and returns their settings as one x264 list; `position`
// becomes the place of the first of them.
std::string takeLegacyX264Settings(const Output& output, std::optional<size_t>* position)
{
    std::string params;
    for (size_t i = output.begin; i < output.end; ++i) {
        Item& item = output.items[i];
        if (item.removed || !item.hasValue)
            continue;
        const std::optional<X264Setting> setting = legacyX264Setting(item.option, item.value);
        if (!setting)
            continue;
        if (!setting->value.empty())
            params += (params.empty() ? "" : ":") + setting->key + '=' + setting->value;
        if (!*position)
            *position = i;
        item.removed = true;
    }
    return params;
}

// Merges `params` in front of an -x264-params given already, so that its own settings win as
// they did over the separate options; otherwise puts a new one at `position`.
void placeX264Params(const Output& output, const std::string& params, size_t position)
{
    Item* given = output.last(
        [](const Item& item) { return item.option == "x264-params" && item.hasValue; });
    if (given)
        given->value = params + (given->value.empty() ? "" : ":") + given->value;
    else
        output.items[position] = Item{"x264-params", params, true};
}

void translateX264Options(const Output& output, const OutputCodecs& codecs)
{
    dropNeedlessX264Options(output, codecs);
    std::optional<size_t> position;
    const std::string params = takeLegacyX264Settings(output, &position);
    if (!params.empty())
        placeX264Params(output, params, *position);
}

// Adds the resampler that -async stood for to the output's audio filters: after the user's
// filters (where old FFmpeg put it), in place of an -async that stood in this output, or as
// a new -af just before the file.
void addAsyncResampler(const Output& output, long async, std::optional<size_t> asyncPosition)
{
    const std::string resampler = "aresample=async=" + std::to_string(async) + ":first_pts=0";
    Item* chain = output.last(
        [](const Item& item) { return isAudioFilterOption(item.option) && item.hasValue; });
    if (chain)
        chain->value += ',' + resampler;
    else if (asyncPosition && *asyncPosition >= output.begin && *asyncPosition < output.end)
        output.items[*asyncPosition] = Item{"af", resampler, true};
    else
        output.items.insert(output.items.begin() + long(output.end - 1),
                            Item{"af", resampler, true});
}

void translateOutput(std::vector<Item>& items, size_t begin, size_t end,
                     std::optional<long> async, std::optional<size_t> asyncPosition)
{
    const Output output{items, begin, end};
    const OutputCodecs codecs = codecsOf(output);
    replaceVoAac(output);
    if (codecs.videoIsX264)
        translateX264Options(output, codecs);
    if (async && *async > 0 && !codecs.noAudio)
        addAsyncResampler(output, *async, asyncPosition);
}

} // namespace

std::vector<std::string> TranslateArguments(const std::vector<std::string>& arguments)
{
    std::vector<Item> items = parseArguments(arguments);

    // -async was a global option: wherever it stood, it applied to every output.
    std::optional<long> async;
    std::optional<size_t> asyncPosition;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].option != "async" || !items[i].hasValue)
            continue;
        if (const std::optional<long> value = integerValue(items[i].value)) {
            async = value;
            asyncPosition = i;
            items[i].removed = true;
        }
    }

    // Options apply to the next file: an input (-i) or an output (a plain argument). Work
    // from the back so that inserting into one output leaves the earlier positions valid.
    std::vector<std::pair<size_t, size_t>> outputs;
    size_t groupBegin = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].option == "-")
            break;  // after "--" only files follow; FFmpeg takes no options for them
        if (items[i].option == "i") {
            groupBegin = i + 1;
        } else if (items[i].isFile()) {
            outputs.emplace_back(groupBegin, i + 1);
            groupBegin = i + 1;
        }
    }
    for (auto output = outputs.rbegin(); output != outputs.rend(); ++output) {
        // An -async that stood in this output's options is replaced in place.
        translateOutput(items, output->first, output->second, async, asyncPosition);
        if (asyncPosition && *asyncPosition >= output->first && *asyncPosition < output->second)
            asyncPosition.reset();
    }
    return flatten(items);
}

} // namespace EncoderFront
