// Running the system's FFmpeg as our child so that it lives and dies with us.
#pragma once

#include <string>
#include <vector>

namespace EncoderFront {

// Makes this process die with the program that started it (SIGKILL when that thread ends),
// so an encoder front, and with it its FFmpeg, never outlives its program. The program must
// therefore start the front from a thread that lasts until the conversion has ended.
// Ends the process at once if the parent has gone already.
void DieWithParent();

// Opens /dev/null on any of the standard streams that is closed, so that no file FFmpeg
// opens takes the place of one. Standard input matters most: FFmpeg reads keys from it while
// it converts, and with it closed the source becomes descriptor 0, so FFmpeg eats the
// source's bytes as keys (a "q" among them stops the conversion).
void EnsureStandardStreams();

// Runs `program` with `arguments` as a child that shares our standard streams (nothing is
// piped or buffered in between) and our process group, and waits for it. The child is killed
// when we die, however we die. SIGTERM, SIGINT and SIGHUP sent to us are passed on to it
// (unless they were ignored when we started, in which case the child ignores them too).
// Returns the child's exit status, 128 + the signal when it was killed by a signal, or 126
// (127 when the file is missing) when it could not be run; the reason is then printed.
int RunChild(const std::string& program, const std::vector<std::string>& arguments);

} // namespace EncoderFront
