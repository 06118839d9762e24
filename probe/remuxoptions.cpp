// The remuxer's command line.
#include "remuxoptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Remux {
namespace {

// Accepts only a whole decimal number from 0 to 1 << 20 (1048576) with nothing after it. On
// failure `index` is left as it was, so "3" gives 3 while "", "3x" and "-1" give false.
bool parseIndex(const char* text, int& index)
{
    char* end = nullptr;
    // errno is cleared so that an out-of-range strtol (ERANGE) is told apart from an error left
    // over by an earlier call.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < 0 || value > 1 << 20)
        return false;
    index = int(value);
    return true;
}

// The option `name` that takes `value`; false with `why` set when it is not one of ours or the
// value is not one it takes.
bool takeValue(const std::string& name, const char* value, Options& options, std::string& why)
{
    if (name == "--input") {
        options.input = value;
    } else if (name == "--output") {
        options.output = value;
    } else if (name == "--video" || name == "--audio") {
        // For --video the number goes straight into options.video. The spare AudioChoice is kept
        // only for --audio, so a bad number adds no audio entry.
        AudioChoice audio;
        if (!parseIndex(value, name == "--video" ? options.video : audio.index)) {
            why = std::string("Bad stream number ") + value;
            return false;
        }
        if (name == "--audio")
            options.audio.push_back(audio);
    } else if (name == "--language" || name == "--title") {
        // --language and --title change the latest --audio, so their place on the line binds them:
        // "--audio 1 --language eng --audio 2" gives eng to stream 1 only.
        if (options.audio.empty()) {
            why = name + " must follow an --audio";
            return false;
        }
        (name == "--language" ? options.audio.back().language : options.audio.back().title) = value;
    } else if (name == "--tag") {
        // Splits at the first '=': "a=b=c" gives key "a" and value "b=c", "k=" gives an empty
        // value, and "=x" is refused for its empty key.
        const char* equals = std::strchr(value, '=');
        if (!equals || equals == value) {
            why = std::string("Bad tag ") + value + ": KEY=VALUE";
            return false;
        }
        options.tags.emplace_back(std::string(value, equals), std::string(equals + 1));
    } else {
        why = "Unknown option " + name;
        return false;
    }
    return true;
}

}  // namespace

bool ParseOptions(int argc, char** argv, Options& options, std::string& why)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // --chapters and --default take no value, so they are matched before the check that a
        // value follows.
        if (name == "--chapters") {
            options.chapters = true;
        } else if (name == "--default") {
            if (options.audio.empty()) {
                why = "--default must follow an --audio";
                return false;
            }
            options.audio.back().isDefault = true;
        } else if (i + 1 >= argc) {
            why = "Missing value for " + name;
            return false;
        } else if (!takeValue(name, argv[++i], options, why)) {
            return false;
        }
    }
    // Checked only after every argument, since options come in any order. video stays -1 unless
    // --video was given, because parseIndex refuses negatives.
    if (options.input.empty() || options.output.empty() || options.video < 0) {
        why = "usage: quelmora-remux --input SRC --output DST --video N [--audio N [--language "
              "L] [--title T] [--default]]... [--chapters] [--tag KEY=VALUE]...";
        return false;
    }
    return true;
}

}  // namespace Remux
