// Our encoder front: the program that sits in the encoder folder as "ffmpeg". It passes the
// engine's own arguments (marked by their first one) on as they are, translates the older
// FFmpeg dialect that others may still call it with, and runs the system's FFmpeg as its child, so
// that FFmpeg's own words reach the log unchanged and ending this process (by its image path) ends
// the conversion.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "argumenttranslation.h"
#include "childrun.h"
#include "locateffmpeg.h"

namespace {

// What execvp would search when PATH is not set at all.
std::string defaultSearchPath()
{
    const size_t size = ::confstr(_CS_PATH, nullptr, 0);
    if (size == 0)
        return "/usr/bin:/bin";
    std::string path(size, '\0');
    ::confstr(_CS_PATH, path.data(), size);
    path.resize(size - 1);
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    EncoderFront::DieWithParent();
    EncoderFront::EnsureStandardStreams();

    const char* searchPath = std::getenv("PATH");
    const std::string ffmpeg = EncoderFront::LocateSystemFfmpeg(
        {QUELMORA_SYSTEM_FFMPEG, searchPath ? std::string(searchPath) : defaultSearchPath(),
         "/proc/self/exe"});
    if (ffmpeg.empty()) {
        std::fputs("ffmpeg: the FFmpeg program was not found; install Debian's ffmpeg package\n",
                   stderr);
        return 127;
    }
    // The engine marks its own arguments, written in today's options: they go to FFmpeg as they
    // are. Anything else (a script or a person calling us as "ffmpeg" with the older options
    // the presets once spoke) is translated.
    const bool engines = argc > 1 && std::string(argv[1]) == EncoderFront::EngineArgumentsMark;
    const std::vector<std::string> given(argv + (engines ? 2 : 1), argv + argc);
    const std::vector<std::string> arguments =
        engines ? given : EncoderFront::TranslateArguments(given);
    return EncoderFront::RunChild(ffmpeg, arguments);
}
