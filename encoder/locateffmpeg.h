// Finding the system's FFmpeg that our encoder front hands the work to.
#pragma once

#include <string>

namespace EncoderFront {

// Where to look. Passed in whole so the choice can be checked without touching the process.
struct FfmpegSearch {
    std::string configuredPath;  // found when the program was configured; may be empty
    std::string searchPath;      // the PATH variable as given, ':'-separated
    std::string selfImage;       // this program's own executable
};

// The first usable FFmpeg: the configured path, else the first "ffmpeg" along the search
// path. Usable means an absolute path to an executable regular file that is neither this
// program (compared by file identity, so links and other names for it are seen through) nor
// anything in this program's folder (the encoder folder, where the program is started and
// where "ffmpeg" means us). Relative search path entries, the empty one included, are
// skipped: they would be looked up in the current folder, which is the encoder folder.
// Empty when there is none.
std::string LocateSystemFfmpeg(const FfmpegSearch& search);

} // namespace EncoderFront
