// The per-user settings store: typed values under keys, kept in one file of the user's own
// in the text syntax of .reg files, so each value keeps its type.
#pragma once

#include <QString>

#include "settingsfile.h"

// The store's root: the current user's settings.
enum class RegistryRoot { CurrentUser };
constexpr RegistryRoot HKEY_CURRENT_USER = RegistryRoot::CurrentUser;

// The program's key. The leading separator means "from the root"; it is removed before the
// key is opened.
inline const QString SettingsKeyPath = QStringLiteral("\\Software\\Ostrivane\\Quelmora\\");

// Every call opens the key afresh, creating it when missing (reads too). A key that cannot be
// opened or created gives the defaults on read and does nothing on write. A value of the
// wrong type, a file that cannot be parsed or written, raises RegistryError naming the value
// or the file. Where the file lives and how it is kept whole: settingsfile.h.
//
// RegValueExists: the key opens and holds the value.
// RegReadBool: false when the key does not open or the value is absent. Data longer than
//   4 bytes raise RegistryMessages::FailedToGetData; shorter data of another type than a
//   32-bit integer raise RegistryMessages::InvalidDataType. True when the integer is not 0.
// RegWriteBool: stores 1 or 0 as a 32-bit integer.
// RegReadString: "" when the key does not open, the value is absent or its data are empty
//   (whatever the type). A plain or an expandable string is returned as stored, up to its
//   first NUL; non-empty data of any other type raise RegistryMessages::InvalidDataType.
// RegWriteString: stores a plain string.
bool RegValueExists(RegistryRoot root, const QString& keyPath, const QString& name);
bool RegReadBool(RegistryRoot root, const QString& keyPath, const QString& name);
void RegWriteBool(RegistryRoot root, const QString& keyPath, const QString& name, bool value);
QString RegReadString(RegistryRoot root, const QString& keyPath, const QString& name);
void RegWriteString(RegistryRoot root, const QString& keyPath, const QString& name,
                    const QString& text);
