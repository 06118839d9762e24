// Reads and writes the text syntax of .reg files.
#include "regfile.h"

#include <map>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QHash>
#include <QStringDecoder>
#include <QStringList>
#include <QtEndian>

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
            *reason =
                QCoreApplication::translate("Settings", "a quoted text is not closed on its line");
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
        *reason = QCoreApplication::translate("Settings",
                                              "a backslash inside quotes must be written \\\\");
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

// The lines of `text` without their line ends ("\n" or "\r\n"), as views into it.
QList<QStringView> splitLines(const QString& text)
{
    QList<QStringView> lines = QStringView(text).split(u'\n');
    for (QStringView& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

// The keys and values that the lines declare, gathered in one pass. Names are looked up
// through indexes of their case-folded forms, and removals leave gaps that takeKeys() closes,
// so the time grows with the size of the file, not with its square.
class KeyListBuilder {
public:
    // Makes `path` the key that the following values belong to; a new key goes at the end,
    // a key named before keeps its first place.
    void openKey(const QString& path)
    {
        const QString folded = path.toCaseFolded();
        auto found = m_index.find(folded);
        if (found == m_index.end()) {
            found = m_index.emplace(folded, m_keys.size()).first;
            Entry entry;
            entry.path = path;
            m_keys.push_back(std::move(entry));
        }
        m_current = found->second;
    }

    // Removes `path` and every key below it. Values that follow stand outside any key.
    void removeKey(const QString& path)
    {
        const QString folded = path.toCaseFolded();
        if (const auto exact = m_index.find(folded); exact != m_index.end()) {
            m_keys[exact->second].removed = true;
            m_index.erase(exact);
        }
        // The index is sorted, so the keys below `path` stand together from `below` on.
        const QString below = folded + u'\\';
        auto it = m_index.lower_bound(below);
        while (it != m_index.end() && it->first.startsWith(below)) {
            m_keys[it->second].removed = true;
            it = m_index.erase(it);
        }
        m_current.reset();
    }

    bool hasCurrentKey() const { return m_current.has_value(); }

    // Sets a value of the current key: a name given before keeps its place and its first
    // spelling and takes the new type and data.
    void setValue(RegValue value)
    {
        Entry& key = m_keys[*m_current];
        const QString folded = value.name.toCaseFolded();
        const auto found = key.valueIndex.constFind(folded);
        if (found != key.valueIndex.cend()) {
            RegValue& existing = *key.values[*found];
            existing.type = value.type;
            existing.data = std::move(value.data);
            return;
        }
        key.valueIndex.insert(folded, key.values.size());
        key.values.push_back(std::move(value));
    }

    void removeValue(const QString& name)
    {
        Entry& key = m_keys[*m_current];
        const auto found = key.valueIndex.find(name.toCaseFolded());
        if (found == key.valueIndex.end())
            return;
        key.values[*found].reset();
        key.valueIndex.erase(found);
    }

    // The keys left, in file order, with the values left in each.
    QList<RegKey> takeKeys()
    {
        QList<RegKey> keys;
        keys.reserve(qsizetype(m_index.size()));
        for (Entry& entry : m_keys) {
            if (entry.removed)
                continue;
            RegKey key{std::move(entry.path), {}};
            key.values.reserve(entry.valueIndex.size());
            for (std::optional<RegValue>& value : entry.values) {
                if (value)
                    key.values.append(std::move(*value));
            }
            keys.append(std::move(key));
        }
        m_keys.clear();
        m_index.clear();
        m_current.reset();
        return keys;
    }

private:
    struct Entry {
        QString path;
        std::vector<std::optional<RegValue>> values;  // a removed value leaves an empty place
        QHash<QString, size_t> valueIndex;            // folded name -> place in values
        bool removed = false;
    };
    std::vector<Entry> m_keys;
    std::map<QString, size_t> m_index;  // folded path -> place in m_keys, for keys not removed
    std::optional<size_t> m_current;
};

// Reads the lines of a .reg text from the header on: key lines, value lines, comments.
// Each read... function handles one kind of line or part of one and, on a fault, records
// why (with the line's number) and returns false.
class RegTextParser {
public:
    // `text` must outlive the parser: the lines are views into it.
    explicit RegTextParser(const QString& text) : m_lines(splitLines(text)) {}

    bool run()
    {
        for (m_index = 0; m_index < m_lines.size(); ++m_index) {
            m_lineNumber = int(m_index + 1);
            const QStringView trimmed = m_lines[m_index].trimmed();
            if (trimmed.isEmpty())
                continue;
            if (!m_headerSeen) {
                if (trimmed != kHeader)
                    return fail(headerMissing());
                m_headerSeen = true;
                continue;
            }
            if (trimmed.startsWith(u';'))
                continue;
            const bool ok =
                trimmed.startsWith(u'[') ? readKeyLine(trimmed) : readValueLine(trimmed);
            if (!ok)
                return false;
        }
        if (!m_headerSeen) {
            m_lineNumber = 0;
            return fail(headerMissing());
        }
        return true;
    }

    const RegParseError& failure() const { return m_failure; }
    QList<RegKey> takeKeys() { return m_keys.takeKeys(); }

private:
    static QString headerMissing()
    {
        return QCoreApplication::translate("Settings", "the first line is not \"%1\"").arg(kHeader);
    }

    bool fail(QString reason)
    {
        m_failure = RegParseError{m_lineNumber, std::move(reason)};
        return false;
    }

    // "[HKEY_...\Key]" opens a key (made when new); "[-HKEY_...\Key]" removes it and the keys
    // below it.
    bool readKeyLine(QStringView trimmed)
    {
        if (!trimmed.endsWith(u']'))
            return fail(
                QCoreApplication::translate("Settings", "a key line does not end with \"]\""));
        QString inner = trimmed.mid(1, trimmed.size() - 2).toString();
        const bool removal = inner.startsWith(u'-');
        if (removal)
            inner.remove(0, 1);
        const std::optional<QString> path = keyPathFromLine(inner);
        if (!path)
            return fail(QStringLiteral("\"%1\" is not a key path").arg(inner));
        if (removal)
            m_keys.removeKey(*path);
        else
            m_keys.openKey(*path);
        return true;
    }

    // "name"=data or @=data sets a value of the current key; "name"=- removes it.
    bool readValueLine(QStringView line)
    {
        if (!m_keys.hasCurrentKey())
            return fail(QCoreApplication::translate("Settings", "a value stands outside any key"));
        RegValue value;
        qsizetype pos = 0;
        if (!readValueName(line, &pos, &value.name))
            return false;
        pos = skipBlanks(line, pos);
        if (pos >= line.size() || line[pos] != u'=')
            return fail(QStringLiteral("\"=\" is missing after the value name"));
        const QStringView rest = line.sliced(skipBlanks(line, pos + 1));
        if (rest == u"-") {
            m_keys.removeValue(value.name);
            return true;
        }
        if (!readValueData(rest, &value))
            return false;
        m_keys.setValue(std::move(value));
        return true;
    }

    // @ (the unnamed value) or a quoted name; `pos` ends just past it.
    bool readValueName(QStringView line, qsizetype* pos, QString* name)
    {
        if (line[0] == u'@') {
            *pos = 1;
            return true;
        }
        if (line[0] != u'"')
            return fail(
                QCoreApplication::translate("Settings", "the line is neither a key nor a value"));
        QString reason;
        std::optional<QString> quotedName = parseQuoted(line, *pos, &reason);
        if (!quotedName)
            return fail(reason);
        *name = std::move(*quotedName);
        return true;
    }

    bool readValueData(QStringView rest, RegValue* value)
    {
        if (rest.startsWith(u'"'))
            return readString(rest, value);
        if (rest.startsWith(u"dword:", Qt::CaseInsensitive))
            return readDword(rest.sliced(6), value);
        if (rest.startsWith(u"hex", Qt::CaseInsensitive))
            return readHex(rest, value);
        return fail(QCoreApplication::translate(
            "Settings", "the value is neither quoted text, dword: nor hex"));
    }

    bool readString(QStringView rest, RegValue* value)
    {
        QString reason;
        qsizetype end = 0;
        const std::optional<QString> data = parseQuoted(rest, end, &reason);
        if (!data)
            return fail(reason);
        if (!isBlank(rest.sliced(end)))
            return fail(QCoreApplication::translate("Settings", "text follows the closing quote"));
        value->type = RegType::String;
        value->data = RegStringData(*data);
        return true;
    }

    bool readDword(QStringView digitsText, RegValue* value)
    {
        const QStringView digits = digitsText.trimmed();
        bool ok = digits.size() >= 1 && digits.size() <= 8;
        for (QChar c : digits)
            ok = ok && isHexDigit(c);
        if (!ok)
            return fail(
                QCoreApplication::translate("Settings", "dword: needs 1 to 8 hexadecimal digits"));
        const quint32 number = digits.toUInt(nullptr, 16);
        value->type = RegType::DWord;
        value->data.resize(4);
        for (int b = 0; b < 4; ++b)
            value->data[b] = char((number >> (8 * b)) & 0xFF);
        return true;
    }

    // hex:bytes (binary) or hex(N):bytes (type N), the bytes possibly continued over lines.
    bool readHex(QStringView rest, RegValue* value)
    {
        const qsizetype colon = rest.indexOf(u':');
        if (colon < 0)
            return fail(
                QCoreApplication::translate("Settings", "hex needs \":\" before its bytes"));
        if (!readHexType(rest.sliced(3, colon - 3), &value->type))
            return false;
        QString list;
        if (!readContinuedList(rest.sliced(colon + 1), &list))
            return false;
        return readHexBytes(list, &value->data);
    }

    // The "(N)" between "hex" and ":", or nothing for binary.
    bool readHexType(QStringView typeText, quint32* type)
    {
        if (typeText.isEmpty()) {
            *type = RegType::Binary;
            return true;
        }
        bool ok = typeText.size() >= 3 && typeText.size() <= 10 && typeText.startsWith(u'(')
                  && typeText.endsWith(u')');
        const QStringView digits = ok ? typeText.sliced(1, typeText.size() - 2) : typeText;
        for (QChar c : digits)
            ok = ok && isHexDigit(c);
        if (!ok)
            return fail(QCoreApplication::translate(
                "Settings", "the type in hex(...) is not a hexadecimal number"));
        *type = digits.toUInt(nullptr, 16);
        return true;
    }

    // The byte list from `first` on; a line ending in "\" goes on in the next line.
    bool readContinuedList(QStringView first, QString* list)
    {
        *list = first.trimmed().toString();
        while (list->endsWith(u'\\')) {
            list->chop(1);
            if (++m_index >= m_lines.size())
                return fail(QCoreApplication::translate("Settings",
                                                        "the file ends inside a continued value"));
            *list += m_lines[m_index].trimmed();
        }
        return true;
    }

    bool readHexBytes(const QString& list, QByteArray* data)
    {
        for (const QStringView item : QStringView(list).split(u',', Qt::SkipEmptyParts)) {
            const QStringView byte = item.trimmed();
            bool ok = !byte.isEmpty() && byte.size() <= 2;
            for (QChar c : byte)
                ok = ok && isHexDigit(c);
            if (!ok)
                return fail(QStringLiteral("\"%1\" is not a hexadecimal byte").arg(byte));
            data->append(char(byte.toUInt(nullptr, 16)));
        }
        return true;
    }

    QList<QStringView> m_lines;
    qsizetype m_index = 0;
    int m_lineNumber = 0;  // of the line being read; a continued value's first line
    bool m_headerSeen = false;
    KeyListBuilder m_keys;
    RegParseError m_failure;
};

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
    auto fail = [error](RegParseError failure) -> std::optional<RegDocument> {
        if (error)
            *error = std::move(failure);
        return std::nullopt;
    };
    const std::optional<QString> text = decodeText(bytes);
    if (!text)
        return fail(
            {0, QCoreApplication::translate("Settings", "it is neither UTF-8 nor UTF-16 text")});
    RegDocument doc;
    if (isBlank(*text))
        return doc;
    RegTextParser parser(*text);
    if (!parser.run())
        return fail(parser.failure());
    doc.m_keys = parser.takeKeys();
    return doc;
}

QByteArray RegDocument::toBytes() const
{
    QString out = kHeader + u'\n';
    for (const RegKey& key : m_keys) {
        out += QStringLiteral("\n[") + key.path + QStringLiteral("]\n");
        for (const RegValue& value : key.values) {
            const QString namePart =
                value.name.isEmpty() ? QStringLiteral("@") : quoted(value.name);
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
