// The five settings helpers over the settings file.
#include "registryvalues.h"

#include <optional>

#include "errors.h"
#include "registrymessages.h"

namespace {

// The full path of `keyPath` under `root`. A leading separator means "from the root" and goes;
// a trailing one is allowed. Nothing when the path cannot name a key (an empty part, a line
// break or a NUL in a name).
std::optional<QString> fullKeyPath(RegistryRoot root, const QString& keyPath)
{
    Q_UNUSED(root);  // the current user's settings are the only root
    QString rest = keyPath;
    if (rest.startsWith(u'\\'))
        rest.remove(0, 1);
    if (rest.endsWith(u'\\'))
        rest.chop(1);
    QString full = QStringLiteral("HKEY_CURRENT_USER");
    if (rest.isEmpty())
        return full;
    for (const QString& part : rest.split(u'\\')) {
        if (part.isEmpty() || !RegDocument::isWritableName(part))
            return std::nullopt;
    }
    return full + u'\\' + rest;
}

std::optional<RegValue> readValue(RegistryRoot root, const QString& keyPath, const QString& name)
{
    const std::optional<QString> key = fullKeyPath(root, keyPath);
    if (!key)
        return std::nullopt;
    return ReadSettingsValue(*key, name);
}

void writeValue(RegistryRoot root, const QString& keyPath, const RegValue& value)
{
    if (const std::optional<QString> key = fullKeyPath(root, keyPath))
        WriteSettingsValue(*key, value);
}

} // namespace

bool RegValueExists(RegistryRoot root, const QString& keyPath, const QString& name)
{
    return readValue(root, keyPath, name).has_value();
}

bool RegReadBool(RegistryRoot root, const QString& keyPath, const QString& name)
{
    const std::optional<RegValue> value = readValue(root, keyPath, name);
    if (!value)
        return false;
    // The data are read into 4 bytes: more do not fit, whatever their type.
    if (value->data.size() > 4)
        throw RegistryError(RegistryMessages::FailedToGetData(name));
    if (value->type != RegType::DWord)
        throw RegistryError(RegistryMessages::InvalidDataType(name));
    quint32 number = 0;
    for (qsizetype i = 0; i < value->data.size(); ++i)
        number |= quint32(quint8(value->data.at(i))) << (8 * i);
    return number != 0;
}

void RegWriteBool(RegistryRoot root, const QString& keyPath, const QString& name, bool value)
{
    RegValue stored{name, RegType::DWord, QByteArray("\0\0\0\0", 4)};
    stored.data[0] = value ? 1 : 0;
    writeValue(root, keyPath, stored);
}

QString RegReadString(RegistryRoot root, const QString& keyPath, const QString& name)
{
    const std::optional<RegValue> value = readValue(root, keyPath, name);
    if (!value || value->data.isEmpty())
        return QString();
    if (value->type != RegType::String && value->type != RegType::ExpandString)
        throw RegistryError(RegistryMessages::InvalidDataType(name));
    return RegDataText(value->data);
}

void RegWriteString(RegistryRoot root, const QString& keyPath, const QString& name,
                    const QString& text)
{
    writeValue(root, keyPath, RegValue{name, RegType::String, RegStringData(text)});
}
