// The three stored settings by what they hold, over the settings helpers.
#include "appsettings.h"

#include "errors.h"
#include "registryvalues.h"
#include "settingstable.h"

namespace {

// The dialog offers 1 to 4 files at once beside automatic.
constexpr int MaxStoredFilesAtOnce = 4;

// Gives nothing for an absent value instead of a default, so each caller applies its own default;
// the value is read only after it is found to exist.
std::optional<bool> storedBool(const QString& name)
{
    if (!RegValueExists(HKEY_CURRENT_USER, SettingsKeyPath, name))
        return std::nullopt;
    return RegReadBool(HKEY_CURRENT_USER, SettingsKeyPath, name);
}

} // namespace

// An absent value gives nothing; the text comes back with no trailing separator added or checked
// here.
std::optional<QString> StoredOutputFolder()
{
    if (!RegValueExists(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder))
        return std::nullopt;
    return RegReadString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder);
}

// The folder is written as given; this function adds no trailing separator.
void StoreOutputFolder(const QString& folder)
{
    RegWriteString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder, folder);
}

std::optional<bool> StoredPlaySound()
{
    return storedBool(Settings::PlaySound);
}

// Writes even a value equal to the default, so later reads find a stored value rather than
// nothing.
void StorePlaySound(bool play)
{
    RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PlaySound, play);
}

std::optional<bool> StoredPowerOff()
{
    return storedBool(Settings::PowerOff);
}

void StorePowerOff(bool powerOff)
{
    RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::PowerOff, powerOff);
}

std::optional<bool> StoredCopyStreams()
{
    return storedBool(Settings::CopyStreams);
}

void StoreCopyStreams(bool copy)
{
    RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::CopyStreams, copy);
}

std::optional<bool> StoredKeepSurround()
{
    return storedBool(Settings::KeepSurround);
}

void StoreKeepSurround(bool keep)
{
    RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::KeepSurround, keep);
}

std::optional<bool> StoredEvenLoudness()
{
    return storedBool(Settings::EvenLoudness);
}

void StoreEvenLoudness(bool even)
{
    RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::EvenLoudness, even);
}

int StoredFilesAtOnce()
{
    // The try also covers the existence check, so a RegistryError from either read ends in 0,
    // automatic.
    try {
        if (!RegValueExists(HKEY_CURRENT_USER, SettingsKeyPath, Settings::FilesAtOnce))
            return 0;
        const QString stored =
            RegReadString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::FilesAtOnce);
        // Exactly one of the values the dialog stores; anything else is automatic.
        for (int files = 1; files <= MaxStoredFilesAtOnce; ++files) {
            // The whole text must match, so "2" gives 2, while "02", " 2" or "auto" match nothing
            // and fall through to 0.
            if (stored == QString::number(files))
                return files;
        }
    } catch (const RegistryError&) {
        // A value of another type: automatic, as for any value not understood.
    }
    return 0;
}

void StoreFilesAtOnce(int files)
{
    // Counts outside 1 to 4, 0 included, are stored as "auto"; 5 is written as "auto" and read
    // back as 0.
    RegWriteString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::FilesAtOnce,
                   files >= 1 && files <= MaxStoredFilesAtOnce ? QString::number(files)
                                                               : QStringLiteral("auto"));
}

// The size text comes back unparsed, in whatever form it was stored.
std::optional<QString> StoredWindowSize()
{
    if (!RegValueExists(HKEY_CURRENT_USER, SettingsKeyPath, Settings::WindowSize))
        return std::nullopt;
    return RegReadString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::WindowSize);
}

void StoreWindowSize(const QString& size)
{
    // Written verbatim, with no check of its form.
    RegWriteString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::WindowSize, size);
}
