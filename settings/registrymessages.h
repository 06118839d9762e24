// The settings store's error texts, kept together so every failure reads the same way.
#pragma once

#include <QCoreApplication>
#include <QString>

#include "settingstable.h"

namespace RegistryMessages {

// What a stored value is for, as users know it ("the power-off option"): the messages name
// the option, never the name it is stored under. Names are matched as the store matches
// them, without regard to letter case; a name the program does not know is quoted.
inline QString ValuePurpose(const QString& name)
{
    struct Known {
        const QString& name;
        const char* purpose;
    };
    //: What a setting is for, as a noun phrase that fits "The saved setting for %1 cannot be read".
    const Known known[] = {
        {Settings::OutputFolder, QT_TRANSLATE_NOOP("Settings", "the output folder")},
        {Settings::PlaySound,
         QT_TRANSLATE_NOOP("Settings", "the option to play a sound when done")},
        {Settings::PowerOff, QT_TRANSLATE_NOOP("Settings", "the power-off option")},
        {Settings::CopyStreams,
         QT_TRANSLATE_NOOP("Settings", "the option to copy what already plays")},
        {Settings::KeepSurround,
         QT_TRANSLATE_NOOP("Settings", "the option to keep surround sound")},
        {Settings::EvenLoudness, QT_TRANSLATE_NOOP("Settings", "the option to even out loudness")},
    };
    for (const Known& k : known) {
        if (name.compare(k.name, Qt::CaseInsensitive) == 0)
            return QCoreApplication::translate("Settings", k.purpose);
    }
    //: A setting the program does not know, by the name it is stored under.
    return QCoreApplication::translate("Settings", "the setting '%1'").arg(name);
}

// ValuePurpose starting a sentence.
inline QString ValuePurposeCapitalised(const QString& name)
{
    QString text = ValuePurpose(name);
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

// A value of another type than the read asked for.
inline QString InvalidDataType(const QString& name)
{
    return QCoreApplication::translate(
               "Settings", "The saved setting for %1 cannot be read: it is of the wrong type.")
        .arg(ValuePurpose(name));
}

// A value whose data do not fit the 4 bytes of a 32-bit integer.
inline QString FailedToGetData(const QString& name)
{
    return QCoreApplication::translate("Settings",
                                       "The saved setting for %1 cannot be read: it is too long.")
        .arg(ValuePurpose(name));
}

// The key opened but the value could not be stored (the file could not be replaced).
inline QString FailedToSetData(const QString& name)
{
    return QCoreApplication::translate("Settings", "%1 could not be saved.")
        .arg(ValuePurposeCapitalised(name));
}

// A settings file that is not in the form the program writes. It is never overwritten, so
// the user can repair it or move it away.
inline QString UnreadableFile(const QString& path, int line, const QString& reason)
{
    //: %1 is the file's path, %2 the number of the line that cannot be read, %3 why.
    if (line > 0)
        return QCoreApplication::translate(
                   "Settings",
                   "The settings file '%1' cannot be read (line %2: %3). It has been left as it "
                   "is; correct it or move it away to start with default settings.")
            .arg(path, QString::number(line), reason);
    return QCoreApplication::translate(
               "Settings", "The settings file '%1' cannot be read (%2). It has been left as it "
                           "is; correct it or move it away to start with default settings.")
        .arg(path, reason);
}

// The settings file or its folder cannot be read or written (permissions, a broken disk).
inline QString UnavailableFile(const QString& path, const QString& reason)
{
    return QCoreApplication::translate(
               "Settings", "The settings file '%1' cannot be used (%2). Settings are not read or "
                           "stored until it can be.")
        .arg(path, reason);
}

// A change that would make the settings file larger than the program reads.
inline QString FileTooLarge(const QString& path, const QString& name, qint64 limitMb)
{
    return QCoreApplication::translate(
               "Settings", "%1 is not saved: the settings file '%2' would grow past %3 MB.")
        .arg(ValuePurposeCapitalised(name), path)
        .arg(limitMb);
}

// Another copy of the program held the settings file for too long.
inline QString FileInUse(const QString& path)
{
    return QCoreApplication::translate(
               "Settings", "The settings file '%1' is in use by another program. Try again.")
        .arg(path);
}

} // namespace RegistryMessages
