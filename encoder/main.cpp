// Our encoder front: the program that sits in the encoder folder as "ffmpeg". It takes the
// older FFmpeg dialect our presets are written in, translates it, and runs the system's
// FFmpeg as its child, so that FFmpeg's own words reach the log unchanged and ending this
// process (by its image path) ends the conversion.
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
    const std::vector<std::string> arguments =
        EncoderFront::TranslateArguments(std::vector<std::string>(argv + 1, argv + argc));
    return EncoderFront::RunChild(ffmpeg, arguments);
}
