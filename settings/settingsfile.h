// The settings file: where it lives, and reading or writing one value in it with the key opened
// afresh (created when missing) on every call.
//
// The file is $XDG_CONFIG_HOME/Ostrivane/Quelmora.reg ($XDG_CONFIG_HOME defaults to ~/.config),
// in the .reg text syntax of regfile.h, UTF-8. The folders made for it and the file itself are
// the user's own (0700 and 0600).
//
// - Every change replaces the file whole and atomically (a temporary file renamed over it), so
//   a crash or a kill mid-write leaves the old or the new contents, never a mix.
// - Changes lock Quelmora.reg.lock beside the file around read, change and write, so two
//   copies of the program writing at once both keep their values. The lock is the kernel's
//   (flock): it goes away with the process that held it, so a killed writer leaves none behind.
// - A file that cannot be parsed, or one over 16 MB (which is not read at all), is never
//   overwritten: reading or writing raises RegistryError naming the file.
// - The key cannot be opened when its folder cannot be made, the file exists but cannot be
//   read, or the lock cannot be created: reads then find nothing and writes do nothing. The
//   first time in a run, this is said: a read tells the notice handler, a write raises
//   RegistryError; after that the store stays quiet.
// - Nothing is written that the user did not change: storing the value already stored writes
//   nothing, and a read creates the key only when there is no settings file yet.
// - A settings file that is a link is written through the link to its target, which stays
//   where it is.
// - A change that would make the file larger than 16 MB is refused before anything is written.
#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "regfile.h"

// The settings file's path.
QString SettingsFilePath();
// Points the store at another file (tests and test programs); empty restores the default.
void SetSettingsFilePath(const QString& path);

// Where the one notice of a settings file that cannot be used goes (by default, the error
// stream); the window shows it.
void SetSettingsNoticeHandler(std::function<void(const QString&)> handler);
// Forgets that the notice was given (tests).
void ResetSettingsNotice();

// Opens `keyPath` (a full path such as "HKEY_CURRENT_USER\Software\Ostrivane\Quelmora"),
// creating it when missing, and looks up the value `name`: nothing when the key cannot be
// opened or holds no such value. Creating the key writes the key alone, no value. Throws
// RegistryError for a file that cannot be parsed, or one held by another program for too long.
std::optional<RegValue> ReadSettingsValue(const QString& keyPath, const QString& name);

// Opens `keyPath`, creating it when missing, and stores `value` in it; nothing is written when
// the key cannot be opened. Throws RegistryError naming the value when the file cannot be
// replaced, naming the file when it cannot be parsed or is held too long.
void WriteSettingsValue(const QString& keyPath, const RegValue& value);
