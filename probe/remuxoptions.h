// The remuxer's command line (see remux.cpp for what each option means).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Remux {

struct AudioChoice {
    int index = -1;
    std::string language = "und";
    std::string title;
    bool isDefault = false;
};

struct Options {
    std::string input;
    std::string output;
    int video = -1;
    std::vector<AudioChoice> audio;
    bool chapters = false;
    std::vector<std::pair<std::string, std::string>> tags;
};

// False, with `why` set to a line to print, when the command line is not one the remuxer takes.
bool ParseOptions(int argc, char** argv, Options& options, std::string& why);

}  // namespace Remux
