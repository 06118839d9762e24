// Opening a user's media file for reading, the one way our programs do it: the media helper
// and the remuxer both take their input from here. The file is opened by us and checked on the
// open descriptor to be a regular file (a pipe or a device could keep a reader waiting for
// data that never comes, and a name checked before opening may be swapped after); libavformat
// then reads that very descriptor, by the readers of single files only
// (MediaOpen::SingleFileFormats), and may open nothing but plain files from within
// (MediaOpen::Protocols). Plain C++ on FFmpeg's libraries, no Qt.
#pragma once

#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

namespace MediaOpen {

// What Input::open gives for a path that is not a regular file (a folder, a pipe, a device).
inline constexpr int NotRegularFile = FFERRTAG('N', 'R', 'E', 'G');
inline constexpr char NotRegularFileText[] = "not a regular file";

// av_strerror's text for `code`, and ours for NotRegularFile.
std::string ErrorText(int code);

class Input {
public:
    Input() = default;
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Opens `path` (a file name, never a protocol: "http:x" is a file called so) and reads its
    // header, every program of a transport stream as FFmpeg's programs read them; 0, or a
    // negative AVERROR code (NotRegularFile among them). `interrupt` ends a wait for the file
    // once it returns nonzero. The file's name stays "file:<path>", so a reader's guess by
    // the name's extension and the name the file is reported under are as before.
    int open(const std::string& path, AVIOInterruptCB interrupt = {});

    AVFormatContext* context() const { return m_context; }

private:
    static int readBytes(void* opaque, uint8_t* buffer, int size);
    static int64_t seekTo(void* opaque, int64_t offset, int whence);
    bool interrupted() const;

    int m_fd = -1;
    AVIOInterruptCB m_interrupt{};
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_context = nullptr;
};

}  // namespace MediaOpen
