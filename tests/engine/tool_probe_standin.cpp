// A stand-in for the media helper, speaking its pipe protocol: it crashes on a file whose
// name holds "crash", never answers for one whose name holds "hang", and answers every other
// look with a fixed description ("standin" format, one video stream) of 1 s, or of N s for a
// name that starts with "<N>s-". A name that holds "late" is answered after two seconds.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

int main()
{
    char header[32];
    while (std::fgets(header, sizeof header, stdin)) {
        const std::size_t length = std::strtoull(header, nullptr, 10);
        std::string path(length, '\0');
        if (length > 0 && std::fread(path.data(), 1, length, stdin) != length)
            return 1;
        const std::string name = path.substr(path.rfind('/') + 1);
        if (name.find("crash") != std::string::npos)
            std::abort();
        if (name.find("hang") != std::string::npos) {
            for (;;)
                ::pause();
        }
        if (name.find("late") != std::string::npos)
            ::sleep(2);
        char* end = nullptr;
        const long seconds = std::strtol(name.c_str(), &end, 10);
        const std::string duration =
            seconds > 0 && std::strncmp(end, "s-", 2) == 0 ? std::to_string(seconds) : "1";
        const std::string answer =
            R"({"format":{"format_name":"standin","duration":")" + duration
            + R"(.000000"},)"
              R"("streams":[{"index":0,"codec_type":"video","codec_name":"h264"}]})";
        std::printf("%zu\n%s", answer.size(), answer.c_str());
        std::fflush(stdout);
    }
    return 0;
}
