// Turning an argument list in the older FFmpeg dialect that our presets once spoke (and that
// scripts written for them may still send) into one that today's FFmpeg (5.1 and later)
// accepts and that gives the same conversion. The engine's own arguments are written in
// today's options and are not translated.
#pragma once

#include <string>
#include <vector>

namespace EncoderFront {

// The first argument of the engine's own commands (EncoderContract::EngineArgumentsMark):
// what follows is in today's options and is passed on untranslated.
inline constexpr const char* EngineArgumentsMark = "--engine-arguments";

// The arguments to hand to the system's FFmpeg for `arguments` (without the program name).
// Pure: the same list always gives the same list.
//
// For an output whose video encoder is libx264:
//  - the x264 settings given as separate options (-me_method, -subq, -b-pyramid, -wpredp,
//    -mixed-refs, -partitions, -bf, -refs, -trellis, -me_range, -keyint_min, -qcomp) become
//    one -x264-params in x264's own names, which FFmpeg 5.1 and its successors hand to x264
//    unchanged (so the result does not depend on which of the separate options a given
//    FFmpeg still has); it is placed where the first of them stood, or merged in front of
//    an -x264-params already given so that the explicit one still wins;
//  - -brd_scale is dropped: it tunes the B-frame decision of FFmpeg's own MPEG encoders and
//    never reached x264;
//  - -qscale is dropped when the audio encoder is libvo_aacenc: x264 ignores it beside a bit
//    rate, and libvo_aacenc only knew a constant bit rate, so it changed neither stream. It
//    still changes nothing with "aac" in its place (on 5.1 the output is the same to the byte
//    with and without it), while later FFmpeg versions may warn about it or refuse it, so
//    passing it on could only cost a conversion.
// For every output: libvo_aacenc becomes FFmpeg's own AAC encoder "aac"; -async N (N > 0)
// becomes the audio resampler FFmpeg itself inserted for it, "aresample=async=N:first_pts=0"
// (5.1 says so when given -async, and the output is the same to the byte), appended to the
// output's -af (or -filter:a) chain, or given as a new -af; -async 0 or less is dropped.
//
// Values of options are never taken for options (a path "-async" after -i stays a path),
// and a legacy option whose value does not have the expected simple form passes through
// untouched, so FFmpeg reports it in its own words. Everything else passes through unchanged.
std::vector<std::string> TranslateArguments(const std::vector<std::string>& arguments);

} // namespace EncoderFront
