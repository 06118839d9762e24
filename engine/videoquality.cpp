// The H.264 encoder's options for one output picture.
#include "videoquality.h"

QStringList VideoEncoderOptions(const VideoTarget& target)
{
    return {QStringLiteral("-preset"), QStringLiteral("faster"), QStringLiteral("-x264-params"),
            QStringLiteral("me=umh:subme=7:b-pyramid=strict:weightp=1:mixed-refs=1:"
                           "partitions=i4x4,p8x8,b8x8:bframes=3:ref=2:trellis=2:merange=16:"
                           "min-keyint=25:qcomp=0.6"),
            QStringLiteral("-b:v"), QString::number(target.bitRateCeiling)};
}
