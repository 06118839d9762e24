// What a media file may make our programs open, and how much memory reading one may take: one
// place for the media helper, the remuxer and the encoder's arguments, so all three read a
// user's file the same way. Plain C++ and POSIX, no FFmpeg and no Qt.
#pragma once

#include <cstddef>

#include <sys/resource.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUELMORA_CLANG_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef QUELMORA_CLANG_ADDRESS_SANITIZER
#define QUELMORA_CLANG_ADDRESS_SANITIZER 0
#endif

namespace MediaOpen {

// libavformat's options that keep a file to itself: the file's bytes, read as a file, by a
// reader that never opens another one. Given before each input (FFmpeg's "-protocol_whitelist
// file -format_whitelist ..." before each "-i"), they hold for what the reader opens from
// within as well.
inline constexpr char ProtocolWhitelistOption[] = "protocol_whitelist";
inline constexpr char FormatWhitelistOption[] = "format_whitelist";
inline constexpr char Protocols[] = "file";

// The readers (demuxers) of the containers the program takes (.mov .mp4 .m4v .qt .f4v .3gp
// .3gp2 .3g2: mov; .mkv .webm: matroska; .avi .divx .amv: avi; .mpg .mpeg .mpe .vob and the
// cameras' .mod .tod: mpeg, or mpegvideo for a bare MPEG video stream; .ts .mts .m2ts: mpegts;
// .asf .wmv: asf; .flv; .rm .rmvb: rm; .ogv: ogg; .dv: dv; .mxf: mxf), and of the text subtitle
// files beside a video (.srt, .ass and .ssa, .vtt). Bitmap subtitles only ever come inside these
// containers. Each reads the one file it is given: the readers that open further files (playlists,
// concat lists, image sequences, manifests, a VobSub index's pictures) are not among them, so a
// file that is one of those, whatever its name, fails as a file that cannot be read.
inline constexpr char SingleFileFormats[] =
    "mov,matroska,avi,mpeg,mpegvideo,mpegts,asf,flv,rm,ogg,dv,mxf,srt,ass,webvtt";

inline constexpr std::size_t MiB = std::size_t(1) << 20;

// The media helper reads one file at a time on one thread: its libraries, a decoded picture or
// two of the largest frames and a long file's index fit in a few hundred megabytes. A file
// that states tens of millions of samples asks for gigabytes, and is refused instead.
inline constexpr std::size_t HelperAddressSpace = 1536 * MiB;
// The largest single block FFmpeg's libraries may allocate in any of our programs and in the
// encoder (av_max_alloc; FFmpeg's "-max_alloc"): nothing a real file needs comes near it (a
// long film's index is some tens of megabytes, an 8K picture about a hundred), while a
// sample table that states tens of millions of samples asks for gigabytes at once and is
// refused at once.
inline constexpr std::size_t LargestBlock = 512 * MiB;
inline constexpr char LargestBlockOption[] = "max_alloc";

// FFmpeg decodes and encodes on threads in proportion to the processors, each with its stack,
// frames in flight and its allocator's reserve: a 1080p x264 encode of a 1080p source takes
// about 1 GB of address space on two processors and 4 GB with 24 threads. Twice that, so a
// larger source or a 4K decode still fits.
inline std::size_t EncoderAddressSpace()
{
    const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    const std::size_t counted = processors > 0 ? std::size_t(processors) : 1;
    return 2048 * MiB + counted * 256 * MiB;
}

// Limits this process (and what it starts) to `bytes` of address space; false when no limit
// was set. A build with the address sanitizer reserves terabytes of address space for its
// shadow memory and could not even start its threads under a limit, so it runs without one.
inline bool LimitAddressSpace(std::size_t bytes)
{
#if defined(__SANITIZE_ADDRESS__) || QUELMORA_CLANG_ADDRESS_SANITIZER
    (void)bytes;
    return false;
#else
    struct rlimit limit { };
    if (::getrlimit(RLIMIT_AS, &limit) != 0)
        return false;
    const rlim_t wanted = rlim_t(bytes);
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= wanted)
        return true;  // someone set a tighter one already
    limit.rlim_cur = wanted;
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < wanted)
        limit.rlim_cur = limit.rlim_max;
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
#endif
}

}  // namespace MediaOpen
