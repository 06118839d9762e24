// Whether a picture stream's parameter sets change within the file: an H.264 or HEVC stream
// that carries them in its packets (a transport stream, a raw stream) may hold pictures of
// another size, profile or level after the first ones, as recordings joined end to end do.
// Such a stream cannot be copied under the parameters its start declares.
#pragma once

#include <vector>

struct AVFormatContext;

namespace ParameterSets {

// The indexes of the video streams whose sequence parameter sets in the packets differ from
// the first one (or from the one the stream's header declares). Only streams that carry them
// in their packets are read, so a file whose streams keep them in the header (MP4, Matroska)
// costs nothing. Bounded: a file up to 16 MB is read whole, a larger one up to 4 MB from each
// of 16 places spread over it (a change that lasts less than a sixteenth of such a file may
// pass unseen); never more than 1.5 seconds in all. The read position is left anywhere.
std::vector<int> StreamsThatChange(AVFormatContext* context);

}  // namespace ParameterSets
