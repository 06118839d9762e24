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

std::optional<X264Setting> x264Integer(std::string key, std::string_view text)
{
    const std::optional<long> value = integerValue(text);
    if (!value)
        return std::nullopt;
    return X264Setting{std::move(key), *value < 0 ? std::string() : std::to_string(*value)};
}

std::optional<X264Setting> x264Number(std::string key, std::string_view text)
{
    if (!isDecimal(text))
        return std::nullopt;
    return X264Setting{std::move(key), text[0] == '-' ? std::string() : std::string(text)};
}

// A value given either by name or by its number in `names`.
std::optional<X264Setting> x264Choice(std::string key, std::string_view text,
                                      const std::vector<std::string_view>& names, bool byNumber)
{
    const std::optional<long> number = integerValue(text);
    if (number) {
        if (*number < 0)
            return X264Setting{std::move(key), {}};
        if (size_t(*number) >= names.size())
            return std::nullopt;
        return X264Setting{std::move(key),
                           byNumber ? std::to_string(*number) : std::string(names[*number])};
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text)
            return X264Setting{std::move(key),
                               byNumber ? std::to_string(i) : std::string(names[i])};
    }
    return std::nullopt;
}

// The old motion search names, including the ones FFmpeg's MPEG encoders used, as the old
// libx264 wrapper mapped them; names x264 never had are not translated.
std::optional<X264Setting> x264MotionSearch(std::string_view text)
{
    static const std::array<std::pair<std::string_view, std::string_view>, 7> kMethods = {{
        {"dia", "dia"}, {"epzs", "dia"}, {"hex", "hex"}, {"umh", "umh"},
        {"esa", "esa"}, {"full", "esa"}, {"tesa", "tesa"}}};
    for (const auto& [given, method] : kMethods) {
        if (given == text)
            return X264Setting{"me", std::string(method)};
    }
    return std::nullopt;
}

std::optional<X264Setting> x264Boolean(std::string key, std::string_view text)
{
    if (text == "1" || text == "true" || text == "on")
        return X264Setting{std::move(key), "1"};
    if (text == "0" || text == "false" || text == "off")
        return X264Setting{std::move(key), "0"};
    if (text == "-1" || text == "auto")
        return X264Setting{std::move(key), {}};
    return std::nullopt;
}

// "+parti4x4+partp8x8+partb8x8" (the old flag form), "i4x4,p8x8" (the current list) or a mix,
// to x264's list. The set starts empty, as both the old flags and x264's own parser start it:
// the result is exactly the partitions named. (With the Main profile 8x8 transforms are off,
// so i8x8 would be dropped by x264 in any case.)
std::optional<X264Setting> x264Partitions(std::string_view text)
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
    return X264Setting{"partitions", list.empty() ? "none" : list};
}

// nullopt for options that are not legacy x264 settings, and for values this dialect never
// uses; those pass through unchanged.
std::optional<X264Setting> legacyX264Setting(std::string_view option, std::string_view value)
{
    if (option == "me_method")
        return x264MotionSearch(value);
    if (option == "subq")
        return x264Integer("subme", value);
    if (option == "b-pyramid")
        return x264Choice("b-pyramid", value, {"none", "strict", "normal"}, false);
    if (option == "wpredp")
        return x264Choice("weightp", value, {"none", "simple", "smart"}, true);
    if (option == "mixed-refs")
        return x264Boolean("mixed-refs", value);
    if (option == "partitions")
        return x264Partitions(value);
    if (option == "bf")
        return x264Integer("bframes", value);
    if (option == "refs")
        return x264Integer("ref", value);
    if (option == "trellis")
        return x264Integer("trellis", value);
    if (option == "me_range")
        return x264Integer("merange", value);
    if (option == "keyint_min")
        return x264Integer("min-keyint", value);
    if (option == "qcomp")
        return x264Number("qcomp", value);
    return std::nullopt;
}

// The items of one output file: the options given since the previous file, and the file.
void translateOutput(std::vector<Item>& items, size_t begin, size_t end,
                     std::optional<long> async, std::optional<size_t> asyncPosition)
{
    bool videoIsX264 = false;
    bool audioIsVoAac = false;
    bool noAudio = false;
    for (size_t i = begin; i < end; ++i) {
        const Item& item = items[i];
        if (item.removed)
            continue;
        if (isVideoCodecOption(item.option))
            videoIsX264 = item.value == "libx264";
        if (isAudioCodecOption(item.option))
            audioIsVoAac = item.value == "libvo_aacenc";
        if (item.option == "an")
            noAudio = true;
    }

    std::string x264Params;
    std::optional<size_t> x264ParamsPosition;
    for (size_t i = begin; i < end; ++i) {
        Item& item = items[i];
        if (item.removed || !item.hasValue)
            continue;
        if (isAudioCodecOption(item.option) && item.value == "libvo_aacenc") {
            item.value = "aac";
            continue;
        }
        if (!videoIsX264)
            continue;
        if (item.option == "brd_scale" || ((item.option == "qscale" || item.option == "q")
                                           && audioIsVoAac)) {
            item.removed = true;
            continue;
        }
        if (const std::optional<X264Setting> setting = legacyX264Setting(item.option, item.value)) {
            if (!setting->value.empty())
                x264Params += (x264Params.empty() ? "" : ":") + setting->key + '=' + setting->value;
            if (!x264ParamsPosition)
                x264ParamsPosition = i;
            item.removed = true;
        }
    }

    if (!x264Params.empty()) {
        // Merge into an -x264-params given already, in front, so that its own settings win as
        // they did over the separate options.
        Item* given = nullptr;
        for (size_t i = begin; i < end; ++i) {
            if (!items[i].removed && items[i].option == "x264-params" && items[i].hasValue)
                given = &items[i];
        }
        if (given) {
            given->value = x264Params + (given->value.empty() ? "" : ":") + given->value;
        } else {
            Item& first = items[*x264ParamsPosition];
            first = Item{"x264-params", x264Params, true};
        }
    }

    if (async && *async > 0 && !noAudio) {
        const std::string resampler =
            "aresample=async=" + std::to_string(*async) + ":first_pts=0";
        Item* chain = nullptr;
        for (size_t i = begin; i < end; ++i) {
            if (!items[i].removed && isAudioFilterOption(items[i].option) && items[i].hasValue)
                chain = &items[i];
        }
        if (chain) {
            // Old FFmpeg put its resampler after the user's filters.
            chain->value += ',' + resampler;
        } else if (asyncPosition && *asyncPosition >= begin && *asyncPosition < end) {
            items[*asyncPosition] = Item{"af", resampler, true};
        } else {
            items.insert(items.begin() + long(end - 1), Item{"af", resampler, true});
        }
    }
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
