// Playing the end-of-batch sound.
#pragma once

#include <functional>

#include <QString>

// Plays the WAVE file at `path` and returns when it has finished, dispatching events
// meanwhile. It plays after a close too (ApplicationTerminated set), when the event loop no
// longer waits: the batch's end still sounds then. However the device behaves, it returns
// within a minute. Silent, with no message, where there is no sound device or the file
// cannot be played. Goes through the player set below when there is one.
void PlaySoundFile(const QString& path);

// Replaces the player (tests record what would have been played). Empty restores the real one.
using SoundPlayer = std::function<void(const QString& path)>;
void SetSoundPlayer(SoundPlayer player);
