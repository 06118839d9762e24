// The settings store's error texts, kept together so every failure reads the same way.
#pragma once

#include <QString>

namespace RegistryMessages {

// A value of another type than the read asked for.
inline QString InvalidDataType(const QString& name)
{
    return QStringLiteral("Invalid data type for '%1'").arg(name);
}

// A value whose data do not fit the 4 bytes of a 32-bit integer.
inline QString FailedToGetData(const QString& name)
{
    return QStringLiteral("Failed to get data for '%1'").arg(name);
}

// The key opened but the value could not be stored (the file could not be replaced).
inline QString FailedToSetData(const QString& name)
{
    return QStringLiteral("Failed to set data for '%1'").arg(name);
}

// A settings file that is not in the form the program writes. It is never overwritten, so
// the user can repair it or move it away.
inline QString UnreadableFile(const QString& path, int line, const QString& reason)
{
    const QString where = line > 0 ? QStringLiteral("line %1: ").arg(line) : QString();
    return QStringLiteral("The settings file '%1' cannot be read (%2%3). It has been left as it "
                          "is; correct it or move it away to start with default settings.")
        .arg(path, where, reason);
}

// The settings file or its folder cannot be read or written (permissions, a broken disk).
inline QString UnavailableFile(const QString& path, const QString& reason)
{
    return QStringLiteral("The settings file '%1' cannot be used (%2). Settings are not read or "
                          "stored until it can be.")
        .arg(path, reason);
}

// A change that would make the settings file larger than the program reads.
inline QString FileTooLarge(const QString& path, const QString& name, qint64 limitMb)
{
    return QStringLiteral("'%1' is not stored: the settings file '%2' would grow past %3 MB.")
        .arg(name, path)
        .arg(limitMb);
}

// Another copy of the program held the settings file for too long.
inline QString FileInUse(const QString& path)
{
    return QStringLiteral("The settings file '%1' is in use by another program. Try again.")
        .arg(path);
}

} // namespace RegistryMessages
