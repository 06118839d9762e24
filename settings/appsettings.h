// The program's three stored settings, each reached by what it holds. Every call opens the
// program's key afresh, as the helpers of registryvalues.h do, and raises the same
// RegistryError for a value of the wrong type or a file that cannot be read or written.
#pragma once

#include <optional>

#include <QString>

// The output folder the user last picked (stored with a trailing separator); nothing when
// none is stored.
std::optional<QString> StoredOutputFolder();
void StoreOutputFolder(const QString& folder);

// Whether to play a sound when a batch is done; nothing when not stored (then: yes).
std::optional<bool> StoredPlaySound();
void StorePlaySound(bool play);

// Whether to power the computer off when a batch is done; nothing when not stored (then: no).
std::optional<bool> StoredPowerOff();
void StorePowerOff(bool powerOff);

// Whether streams that already play are copied; nothing when not stored (then: yes).
std::optional<bool> StoredCopyStreams();
void StoreCopyStreams(bool copy);

// Whether a surround source keeps its surround track; nothing when not stored (then: yes).
std::optional<bool> StoredKeepSurround();
void StoreKeepSurround(bool keep);

// Whether loudness is evened out; nothing when not stored (then: no).
std::optional<bool> StoredEvenLoudness();
void StoreEvenLoudness(bool even);

// How many files a batch converts at the same time, 1 to 4, or 0 for automatic: also when
// nothing is stored, or what is stored is anything else (never an error).
int StoredFilesAtOnce();
void StoreFilesAtOnce(int files);

// The main window's size at its last close ("900x700", "900x700 maximized"); nothing when
// none is stored.
std::optional<QString> StoredWindowSize();
void StoreWindowSize(const QString& size);
