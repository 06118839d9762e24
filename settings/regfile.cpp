// Reads and writes the text syntax of .reg files.
#include "regfile.h"

#include <QtEndian>
#include <QStringDecoder>
#include <QStringList>

namespace {

const QString kHeader = QStringLiteral("Windows Registry Editor Version 5.00");
// Continued hex lines stay within the width a text editor shows without scrolling.
constexpr int kHexLineWidth = 77;

bool sameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// The text of the file: UTF-16 when it says so with a byte-order mark, UTF-8 otherwise.
std::optional<QString> decodeText(const QByteArray& bytes)
{
    QStringDecoder::Encoding encoding = QStringDecoder::Utf8;
    qsizetype skip = 0;
    if (bytes.startsWith("\xFF\xFE")) {
        encoding = QStringDecoder::Utf16LE;
        skip = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = QStringDecoder::Utf16BE;
        skip = 2;
    } else if (bytes.startsWith("\xEF\xBB\xBF")) {
        skip = 3;
    }
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes).sliced(skip));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isBlank(QStringView text)
{
    for (QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

qsizetype skipBlanks(QStringView line, qsizetype pos)
{
    while (pos < line.size() && (line[pos] == u' ' || line[pos] == u'\t'))
        ++pos;
    return pos;
}

// A quoted text starting at line[pos] == '"'. On success `pos` is just past the closing quote.
std::optional<QString> parseQuoted(QStringView line, qsizetype& pos, QString* reason)
{
    QString text;
    qsizetype i = pos + 1;
    for (;;) {
        // Copy the run up to the next quote or backslash in one go: values can be long.
        qsizetype stop = i;
        while (stop < line.size() && line[stop] != u'"' && line[stop] != u'\\')
            ++stop;
        text += line.sliced(i, stop - i);
        if (stop >= line.size()) {
            *reason = QStringLiteral("a quoted text is not closed on its line");
            return std::nullopt;
        }
        if (line[stop] == u'"') {
            pos = stop + 1;
            return text;
        }
        if (stop + 1 < line.size() && (line[stop + 1] == u'\\' || line[stop + 1] == u'"')) {
            text += line[stop + 1];
            i = stop + 2;
            continue;
        }
        *reason = QStringLiteral("a backslash inside quotes must be written \\\\");
        return std::nullopt;
    }
}

QString quoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (QChar c : text) {
        if (c == u'\\' || c == u'"')
            out += u'\\';
        out += c;
    }
    out += u'"';
    return out;
}

// "HKEY_...\A\B" from the text inside a key line's brackets; a trailing separator is dropped.
std::optional<QString> keyPathFromLine(QString inner)
{
    if (inner.endsWith(u'\\'))
        inner.chop(1);
    const QStringList parts = inner.split(u'\\');
    if (!parts.first().startsWith(QLatin1String("HKEY_"), Qt::CaseInsensitive))
        return std::nullopt;
    for (const QString& part : parts) {
        if (part.isEmpty())
            return std::nullopt;
    }
    return inner;
}

// Whether string data can be written in quotes and read back to the same bytes.
bool isQuotable(const QByteArray& data)
{
    if (data.size() < 2 || data.size() % 2 != 0 || data.at(data.size() - 1) != 0
        || data.at(data.size() - 2) != 0)
        return false;
    const QString text = RegDataText(data);
    if (RegStringData(text) != data || !text.isValidUtf16())
        return false;
    return !text.contains(u'\n') && !text.contains(u'\r');
}

QString hexValue(const QString& namePart, const RegValue& value)
{
    QString line = namePart + u'='
                   + (value.type == RegType::Binary
                          ? QStringLiteral("hex:")
                          : QStringLiteral("hex(%1):").arg(value.type, 0, 16));
    QString out;
    for (qsizetype i = 0; i < value.data.size(); ++i) {
        QString item = QStringLiteral("%1").arg(quint8(value.data.at(i)), 2, 16, QLatin1Char('0'));
        if (i + 1 < value.data.size())
            item += u',';
        // Leave room for the continuation mark; every line carries at least one byte.
        if (line.size() + item.size() + 1 > kHexLineWidth && !line.endsWith(QLatin1String(":"))
            && line != QLatin1String("  ")) {
            out += line + QStringLiteral("\\\n");
            line = QStringLiteral("  ");
        }
        line += item;
    }
    return out + line;
}

} // namespace

QByteArray RegStringData(const QString& text)
{
    QByteArray data((text.size() + 1) * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), data.data());
    data[data.size() - 2] = 0;
    data[data.size() - 1] = 0;
    return data;
}

QString RegDataText(const QByteArray& data)
{
    QString text(data.size() / 2, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(data.constData(), text.size(), text.data());
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

std::optional<RegDocument> RegDocument::parse(const QByteArray& bytes, RegParseError* error)
{
    auto fail = [error](int line, QString reason) -> std::optional<RegDocument> {
        if (error) {
            error->line = line;
            error->reason = std::move(reason);
        }
        return std::nullopt;
    };

    const std::optional<QString> text = decodeText(bytes);
    if (!text)
        return fail(0, QStringLiteral("it is neither UTF-8 nor UTF-16 text"));
    QStringList lines = text->split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }

    RegDocument doc;
    if (isBlank(*text))
        return doc;

    bool headerSeen = false;
    qsizetype current = -1;  // index of the key that value lines belong to
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = int(i + 1);
        const QString trimmed = lines[i].trimmed();
        if (trimmed.isEmpty())
            continue;
        if (!headerSeen) {
            if (trimmed != kHeader)
                return fail(lineNumber, QStringLiteral("the first line is not \"%1\"").arg(kHeader));
            headerSeen = true;
            continue;
        }
        if (trimmed.startsWith(u';'))
            continue;

        if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']'))
                return fail(lineNumber, QStringLiteral("a key line does not end with \"]\""));
            QString inner = trimmed.mid(1, trimmed.size() - 2);
            const bool removal = inner.startsWith(u'-');
            if (removal)
                inner.remove(0, 1);
            const std::optional<QString> path = keyPathFromLine(inner);
            if (!path)
                return fail(lineNumber, QStringLiteral("\"%1\" is not a key path").arg(inner));
            if (removal) {
                doc.removeKey(*path);
                current = -1;
            } else {
                doc.ensureKey(*path);
                for (current = 0; !sameName(doc.m_keys[current].path, *path); ++current) {
                }
            }
            continue;
        }

        if (current < 0)
            return fail(lineNumber, QStringLiteral("a value stands outside any key"));
        const QStringView line(trimmed);
        QString reason;
        qsizetype pos = 0;
        QString name;
        if (line[0] == u'@') {
            pos = 1;
        } else if (line[0] == u'"') {
            std::optional<QString> quotedName = parseQuoted(line, pos, &reason);
            if (!quotedName)
                return fail(lineNumber, reason);
            name = *quotedName;
        } else {
            return fail(lineNumber, QStringLiteral("the line is neither a key nor a value"));
        }
        pos = skipBlanks(line, pos);
        if (pos >= line.size() || line[pos] != u'=')
            return fail(lineNumber, QStringLiteral("\"=\" is missing after the value name"));
        pos = skipBlanks(line, pos + 1);
        const QStringView rest = line.sliced(pos);
        RegKey& key = doc.m_keys[current];

        if (rest == u"-") {
            key.values.removeIf([&name](const RegValue& v) { return sameName(v.name, name); });
            continue;
        }
        RegValue value;
        value.name = name;
        if (rest.startsWith(u'"')) {
            qsizetype end = 0;
            const std::optional<QString> data = parseQuoted(rest, end, &reason);
            if (!data)
                return fail(lineNumber, reason);
            if (!isBlank(rest.sliced(end)))
                return fail(lineNumber, QStringLiteral("text follows the closing quote"));
            value.type = RegType::String;
            value.data = RegStringData(*data);
        } else if (rest.startsWith(u"dword:", Qt::CaseInsensitive)) {
            const QString digits = rest.sliced(6).trimmed().toString();
            bool ok = digits.size() >= 1 && digits.size() <= 8;
            for (QChar c : digits)
                ok = ok && isHexDigit(c);
            if (!ok)
                return fail(lineNumber, QStringLiteral("dword: needs 1 to 8 hexadecimal digits"));
            const quint32 number = digits.toUInt(nullptr, 16);
            value.type = RegType::DWord;
            for (int b = 0; b < 4; ++b)
                value.data.append(char((number >> (8 * b)) & 0xFF));
        } else if (rest.startsWith(u"hex", Qt::CaseInsensitive)) {
            qsizetype colon = rest.indexOf(u':');
            const QStringView typeText = rest.sliced(3, colon < 0 ? 0 : colon - 3);
            if (colon < 0)
                return fail(lineNumber, QStringLiteral("hex needs \":\" before its bytes"));
            if (typeText.isEmpty()) {
                value.type = RegType::Binary;
            } else {
                bool ok = typeText.size() >= 3 && typeText.size() <= 10 && typeText.startsWith(u'(')
                          && typeText.endsWith(u')');
                const QStringView digits = ok ? typeText.sliced(1, typeText.size() - 2) : typeText;
                for (QChar c : digits)
                    ok = ok && isHexDigit(c);
                if (!ok)
                    return fail(lineNumber, QStringLiteral("the type in hex(...) is not a hexadecimal number"));
                value.type = digits.toUInt(nullptr, 16);
            }
            // Bytes may go on over following lines, each continued line ending in "\".
            QString list = rest.sliced(colon + 1).trimmed().toString();
            while (list.endsWith(u'\\')) {
                list.chop(1);
                if (++i >= lines.size())
                    return fail(lineNumber, QStringLiteral("the file ends inside a continued value"));
                list += lines[i].trimmed();
            }
            for (const QString& item : list.split(u',', Qt::SkipEmptyParts)) {
                const QString byte = item.trimmed();
                bool ok = !byte.isEmpty() && byte.size() <= 2;
                for (QChar c : byte)
                    ok = ok && isHexDigit(c);
                if (!ok)
                    return fail(lineNumber, QStringLiteral("\"%1\" is not a hexadecimal byte").arg(byte));
                value.data.append(char(byte.toUInt(nullptr, 16)));
            }
        } else {
            return fail(lineNumber, QStringLiteral("the value is neither quoted text, dword: nor hex"));
        }
        setValue(key, value);
    }
    if (!headerSeen)
        return fail(0, QStringLiteral("the first line is not \"%1\"").arg(kHeader));
    return doc;
}

QByteArray RegDocument::toBytes() const
{
    QString out = kHeader + u'\n';
    for (const RegKey& key : m_keys) {
        out += QStringLiteral("\n[") + key.path + QStringLiteral("]\n");
        for (const RegValue& value : key.values) {
            const QString namePart = value.name.isEmpty() ? QStringLiteral("@") : quoted(value.name);
            if (value.type == RegType::String && isQuotable(value.data)) {
                out += namePart + u'=' + quoted(RegDataText(value.data));
            } else if (value.type == RegType::DWord && value.data.size() == 4) {
                quint32 number = 0;
                for (int b = 0; b < 4; ++b)
                    number |= quint32(quint8(value.data.at(b))) << (8 * b);
                out += namePart + QStringLiteral("=dword:%1").arg(number, 8, 16, QLatin1Char('0'));
            } else {
                out += hexValue(namePart, value);
            }
            out += u'\n';
        }
    }
    return out.toUtf8();
}

RegKey* RegDocument::findKey(const QString& path)
{
    for (RegKey& key : m_keys) {
        if (sameName(key.path, path))
            return &key;
    }
    return nullptr;
}

const RegKey* RegDocument::findKey(const QString& path) const
{
    return const_cast<RegDocument*>(this)->findKey(path);
}

RegKey& RegDocument::ensureKey(const QString& path)
{
    if (RegKey* key = findKey(path))
        return *key;
    m_keys.append(RegKey{path, {}});
    return m_keys.last();
}

void RegDocument::removeKey(const QString& path)
{
    const QString below = path + u'\\';
    m_keys.removeIf([&](const RegKey& key) {
        return sameName(key.path, path) || key.path.startsWith(below, Qt::CaseInsensitive);
    });
}

RegValue* RegDocument::findValue(RegKey& key, const QString& name)
{
    for (RegValue& value : key.values) {
        if (sameName(value.name, name))
            return &value;
    }
    return nullptr;
}

const RegValue* RegDocument::findValue(const RegKey& key, const QString& name)
{
    return findValue(const_cast<RegKey&>(key), name);
}

void RegDocument::setValue(RegKey& key, const RegValue& value)
{
    if (RegValue* existing = findValue(key, value.name)) {
        existing->type = value.type;
        existing->data = value.data;
    } else {
        key.values.append(value);
    }
}

bool RegDocument::isWritableName(const QString& name)
{
    return !name.contains(u'\n') && !name.contains(u'\r') && !name.contains(QChar(0))
           && name.isValidUtf16();
}
