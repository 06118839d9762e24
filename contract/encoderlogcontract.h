// The log of an encoder-like program as the program reads it: FFmpeg writes it, and so do our
// encoder front (encoder/) and our remuxer (probe/), which stand in for FFmpeg and must be read
// alike. The engine (engine/encoderlog.*, engine/encoder.h) reads the texts named here; the
// programs that write the log write them from here. Plain C++, no Qt, so every side can
// include it.
#pragma once

namespace LogContract {

// The source's summary carries a line "  Duration: HH:MM:SS.hh, start: ..."; the start-up wait
// ends once the first line holding DurationSeen is complete, and the duration is cut from
// between DurationStart and DurationEnd. DurationUnknown is the duration of a source whose
// length cannot be told.
inline constexpr char DurationSeen[] = "Duration:";
inline constexpr char DurationStart[] = "Duration: ";
inline constexpr char DurationEnd[] = ", ";
inline constexpr char DurationUnknown[] = "N/A";

// Progress lines carry the position reached, "HH:MM:SS.hh", between these two, at least twice
// a second; lines end in a carriage return, the last in a line feed.
inline constexpr char ProgressStart[] = "time=";
inline constexpr char ProgressEnd[] = " bitrate=";

// A failure is told by the first of the engine's phrases found in the log. A reason of the
// system's own comes after ReasonSeparator in the system's words ("<path>: No such file or
// directory"), as FFmpeg prints them; the phrases below are the others our programs write.
inline constexpr char ReasonSeparator[] = ": ";
inline constexpr char NoSuchFile[] = ": No such file or directory";
inline constexpr char CannotAllocate[] = ": Cannot allocate memory";
inline constexpr char InvalidData[] = ": Invalid data found when processing input";
inline constexpr char NoCodecParameters[] = ": could not find codec parameters";
inline constexpr char CannotWriteHeader[] = "Could not write header for output file";
// "Stream map '0:<n>' matches no streams": a chosen stream the source does not hold.
inline constexpr char StreamMapStart[] = "Stream map '0:";
inline constexpr char StreamMapEnd[] = "' matches no streams";

}  // namespace LogContract
