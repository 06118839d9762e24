// Playing the end-of-batch sound.
#pragma once

#include <functional>

#include <QString>

// Plays the WAVE file at `path` and returns when it has finished, dispatching events
// meanwhile. It plays after a close too (ApplicationTerminated set), when the event loop no
// longer waits: the batch's end still sounds then. However the device behaves, it returns
// within a minute. Returns whether the sound was played: false where there is no sound device
// (no sound server) or the file cannot be played. Goes through the player set below when
// there is one.
bool PlaySoundFile(const QString& path);

// What the user is told when the sound could not be played.
QString SoundFailedText();

// Replaces the player (tests record what would have been played, and say whether it was
// heard: `plays`). Empty restores the real one.
using SoundPlayer = std::function<void(const QString& path)>;
void SetSoundPlayer(SoundPlayer player, bool plays = true);
