// Finding the system's FFmpeg that our encoder front hands the work to.
#include "locateffmpeg.h"

#include <climits>
#include <cstdlib>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace EncoderFront {

namespace {

// Resolves links, "." and ".." to the real path; empty when the path cannot be resolved (missing
// file, for one), so a failed lookup never equals a non-empty folder.
std::string canonicalPath(const std::string& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// Everything before the last slash: "/usr/bin/ffmpeg" gives "/usr/bin", "/ffmpeg" gives "/", a
// name without a slash gives empty.
std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Our own executable's identity; when stat fails only the folder test is left, and an empty folder
// turns that test off.
struct Self {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string folder;  // canonical
};

Self selfOf(const std::string& image)
{
    Self self;
    struct stat info {};
    if (!image.empty() && ::stat(image.c_str(), &info) == 0) {
        self.known = true;
        self.device = info.st_dev;
        self.inode = info.st_ino;
    }
    self.folder = folderOf(canonicalPath(image));
    return self;
}

bool usable(const std::string& candidate, const Self& self)
{
    if (candidate.empty() || candidate[0] != '/')
        return false;
    struct stat info {};
    if (::stat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode)
        || ::access(candidate.c_str(), X_OK) != 0)
        return false;
    // stat follows links, so a link or second name leading to our own image has the same device
    // and inode and is refused.
    if (self.known && info.st_dev == self.device && info.st_ino == self.inode)
        return false;
    if (!self.folder.empty()) {
        // Both where the name stands and where it leads must lie outside our folder.
        if (canonicalPath(folderOf(candidate)) == self.folder
            || folderOf(canonicalPath(candidate)) == self.folder)
            return false;
    }
    return true;
}

} // namespace

std::string LocateSystemFfmpeg(const FfmpegSearch& search)
{
    const Self self = selfOf(search.selfImage);
    if (usable(search.configuredPath, self))
        return search.configuredPath;
    std::string_view rest = search.searchPath;
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        std::string folder(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (folder.empty() || folder[0] != '/')
            continue;
        // "/usr/bin/" yields "/usr/bin/ffmpeg"; "/" alone stays and yields "/ffmpeg" rather than
        // "//ffmpeg".
        if (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        const std::string candidate = (folder == "/" ? std::string() : folder) + "/ffmpeg";
        if (usable(candidate, self))
            return candidate;
    }
    // Empty when the configured path and every absolute search entry fail.
    return {};
}

} // namespace EncoderFront
