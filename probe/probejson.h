// What the media helper says about one file: FFmpeg's libraries read it, and the answer is
// written as JSON with the field names and value formats of FFmpeg's own probe program
// (durations "12.345000", rates "25/1", sizes as numbers, tags as strings).
#pragma once

#include <string>

namespace ProbeJson {

// Keeps FFmpeg's libraries from writing their warnings to our error output.
void Quiet();

// Reads `path` (a file name, never a protocol: "http:x" is a file called so) and describes
// its format, streams and chapters; {"error": "..."} when it cannot be read. Only regular
// files are opened, and only by the readers of single files (MediaOpen::SingleFileFormats): a
// playlist, a concat list or any other file that names further files is refused unread
// beyond itself, whatever its name.
std::string Describe(const std::string& path);

}  // namespace ProbeJson
