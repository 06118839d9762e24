// Opening a user's media file for reading: our descriptor, checked, read by libavformat.
#include "mediainput.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "mediaopen.h"

namespace MediaOpen {
namespace {

// libavformat's own buffer for a file it opens itself.
constexpr int BufferBytes = 32768;

}  // namespace

std::string ErrorText(int code)
{
    if (code == NotRegularFile)
        return NotRegularFileText;
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

Input::~Input()
{
    avformat_close_input(&m_context);  // a context of our own reader leaves it to us
    if (m_io)
        av_freep(&m_io->buffer);
    avio_context_free(&m_io);
    if (m_fd >= 0)
        ::close(m_fd);
}

int Input::open(const std::string& path, AVIOInterruptCB interrupt)
{
    if (m_context || m_fd >= 0)
        return AVERROR(EINVAL);
    m_interrupt = interrupt;
    // Not blocking, so opening a pipe that no one writes into returns at once, to be refused.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0)
        return AVERROR(errno);
    struct stat info { };
    if (::fstat(m_fd, &info) != 0)
        return AVERROR(errno);
    if (!S_ISREG(info.st_mode))
        return NotRegularFile;
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);

    auto* buffer = static_cast<unsigned char*>(av_malloc(BufferBytes));
    if (!buffer)
        return AVERROR(ENOMEM);
    m_io = avio_alloc_context(buffer, BufferBytes, 0, this, readBytes, nullptr, seekTo);
    m_context = m_io ? avformat_alloc_context() : nullptr;
    if (!m_context) {
        if (!m_io)
            av_free(buffer);
        return AVERROR(ENOMEM);
    }
    m_context->pb = m_io;
    m_context->interrupt_callback = interrupt;

    AVDictionary* options = nullptr;
    av_dict_set(&options, "scan_all_pmts", "1", 0);
    // Only plain files, read by a reader that opens no other: a playlist or a concat list
    // disguised as a video is refused before it is followed, so it never makes us open another
    // file (by any path) or reach the network.
    av_dict_set(&options, ProtocolWhitelistOption, Protocols, 0);
    av_dict_set(&options, FormatWhitelistOption, SingleFileFormats, 0);
    const std::string url = "file:" + path;
    const int opened = avformat_open_input(&m_context, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    return opened < 0 ? opened : 0;  // a failed open has freed the context
}

bool Input::interrupted() const
{
    return m_interrupt.callback && m_interrupt.callback(m_interrupt.opaque);
}

int Input::readBytes(void* opaque, uint8_t* buffer, int size)
{
    auto* self = static_cast<Input*>(opaque);
    for (;;) {
        const ssize_t got = ::read(self->m_fd, buffer, std::size_t(size));
        if (got > 0)
            return int(got);
        if (got == 0)
            return AVERROR_EOF;
        if (errno != EINTR || self->interrupted())
            return errno == EINTR ? AVERROR_EXIT : AVERROR(errno);
    }
}

int64_t Input::seekTo(void* opaque, int64_t offset, int whence)
{
    const auto* self = static_cast<const Input*>(opaque);
    if (whence == AVSEEK_SIZE) {
        struct stat info { };
        return ::fstat(self->m_fd, &info) == 0 ? int64_t(info.st_size) : AVERROR(errno);
    }
    const off_t at = ::lseek(self->m_fd, off_t(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : int64_t(at);
}

}  // namespace MediaOpen
