// quelmora-probe: looks at media files for the program, one after another, for as long as the
// program keeps it. The program writes a request on our standard input, we answer on standard
// output:
//   request: the path's length in bytes in decimal, a newline, the path's bytes
//   answer:  the answer's length in bytes in decimal, a newline, the answer (JSON)
// The answer has the format's, the streams' and the chapters' fields, named and written as
// FFmpeg's own probe program writes them in JSON, so one parser reads both. A file that cannot
// be read gives {"error": "..."}. The end of our input (the program has gone) ends us.
//
// The files are the user's and may be hostile: they are parsed here, in a process of their
// own, so a file that crashes or hangs the parser costs only its own look. A file is read only
// by itself (no playlist or list of files is followed, see probejson.h), and in bounded
// memory: no block larger than MediaOpen::LargestBlock, no more address space than
// MediaOpen::HelperAddressSpace, so a few bytes that state millions of samples fail their
// own look instead of taking gigabytes.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include <malloc.h>
#include <sys/prctl.h>
#include <sys/stat.h>

#include "mediaopen.h"
#include "probejson.h"

extern "C" {
#include <libavutil/mem.h>
}

namespace {

bool readExactly(std::FILE* in, std::string& into, std::size_t size)
{
    into.resize(size);
    return size == 0 || std::fread(into.data(), 1, size, in) == size;
}

// Reads one request; false at the end of the input or on a malformed one.
bool readRequest(std::FILE* in, std::string& path)
{
    char header[32];
    if (!std::fgets(header, sizeof header, in))
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long length = std::strtoull(header, &end, 10);
    if (errno != 0 || end == header || *end != '\n' || length > 1 << 20)
        return false;
    return readExactly(in, path, std::size_t(length));
}

bool writeAnswer(std::FILE* out, const std::string& answer)
{
    return std::fprintf(out, "%zu\n", answer.size()) > 0
           && std::fwrite(answer.data(), 1, answer.size(), out) == answer.size()
           && std::fflush(out) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    // The program starts us with this already set; a helper started by hand ends with its
    // shell's end of input as well.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ProbeJson::Quiet();
    // Each look allocates and frees the same large buffers (a decoder's pictures). Kept by
    // the allocator instead of handed back to the system and faulted in afresh, they cost
    // a look three quarters less processor time, for some 40 MB held while we live.
    ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
    ::mallopt(M_TOP_PAD, 16 << 20);
    // FFmpeg's libraries refuse a larger block themselves (the look fails with its reason);
    // past the address space, an allocation outside them ends us as a crash would, and the
    // program starts a new helper for the next look.
    av_max_alloc(MediaOpen::LargestBlock);
    MediaOpen::LimitAddressSpace(MediaOpen::HelperAddressSpace);

    std::string path;
    while (readRequest(stdin, path)) {
        std::string answer;
        try {
            answer = ProbeJson::Describe(path);
        } catch (const std::bad_alloc&) {
            // Past the address-space limit outside FFmpeg's libraries: this look fails with
            // the reason. What it held stays held; the limit still bounds the next looks, and
            // a look that cannot be answered at all ends us as a crash would.
            answer =
                "{\n    \"error\": \"the file asks for more memory than a look may take\"\n}\n";
        }
        if (!writeAnswer(stdout, answer))
            return 1;
    }
    return 0;
}
