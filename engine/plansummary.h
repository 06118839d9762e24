// The plan and a finished file in words people read in a row's tooltip and the log: which
// tracks are copied, converted, burned in or left out, and why.
#pragma once

#include <QString>

#include "mediaprobe.h"

// What a finished file holds, in the words of StreamPlan::summary: "Audio: English
// (default), French · Subtitles: English, French forced · 12 chapters".
QString ContentsSummary(const MediaInfo& output);
