// The settings file's contents: keys holding typed values, read from and written as the text
// syntax of .reg files ("Windows Registry Editor Version 5.00").
//
// The file is written as UTF-8 without a byte-order mark and with "\n" line ends. Reading also
// accepts UTF-8 with a mark and UTF-16LE with a mark (the form .reg files usually have), and
// "\r\n" line ends, so a file exported elsewhere or edited by hand reads too.
//
// Each value keeps its type and its data exactly as bytes:
//   "name"="text"          string (type 1), data = UTF-16LE text and a terminating NUL;
//                          only \\ and \" are escapes inside the quotes
//   "name"=dword:0000002a  32-bit integer (type 4), data = 4 bytes, little-endian
//   "name"=hex:01,02       binary (type 3)
//   "name"=hex(N):..       any other type N (hexadecimal), e.g. hex(2) an expandable string,
//                          hex(7) a multi-string, hex(b) a 64-bit integer; strings inside are
//                          UTF-16LE bytes
//   @=...                  the key's unnamed value
// A string whose data the quoted form cannot carry (a line break, an embedded NUL, no
// terminating NUL, an odd byte count) is written as hex(1) so it keeps its bytes and its type.
// Lines that start with ";" are comments. "[-key]" and "name"=- remove, as when the file is
// imported. Keys and value names compare without regard to case.
#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

namespace RegType {
constexpr quint32 None = 0;
constexpr quint32 String = 1;
constexpr quint32 ExpandString = 2;
constexpr quint32 Binary = 3;
constexpr quint32 DWord = 4;
constexpr quint32 DWordBigEndian = 5;
constexpr quint32 MultiString = 7;
constexpr quint32 QWord = 11;
} // namespace RegType

struct RegValue {
    QString name;  // empty: the key's unnamed value
    quint32 type = RegType::None;
    QByteArray data;
};

struct RegKey {
    QString path;  // full path from the root, "HKEY_CURRENT_USER\Software\..." without brackets
    QList<RegValue> values;
};

// The data of a string value: `text` as UTF-16LE followed by a NUL.
QByteArray RegStringData(const QString& text);
// The text of string data: UTF-16LE up to the first NUL (an odd last byte is ignored).
QString RegDataText(const QByteArray& data);

// Where and why a file could not be read.
struct RegParseError {
    int line = 0;  // 1-based; 0 when the trouble is the file as a whole
    QString reason;
};

class RegDocument {
public:
    // The keys in file order; a key named twice is merged into its first place, a value named
    // twice keeps the later data. An empty file (or one of blanks only) holds no keys.
    // Nothing on failure, with `error` saying where and why.
    static std::optional<RegDocument> parse(const QByteArray& bytes, RegParseError* error);
    QByteArray toBytes() const;

    // The key with this full path, or null.
    RegKey* findKey(const QString& path);
    const RegKey* findKey(const QString& path) const;
    // The key with this full path, added at the end when missing.
    RegKey& ensureKey(const QString& path);
    void removeKey(const QString& path);  // with the keys below it

    static RegValue* findValue(RegKey& key, const QString& name);
    static const RegValue* findValue(const RegKey& key, const QString& name);
    // Replaces the data and type of the value named `value.name`, or adds it.
    static void setValue(RegKey& key, const RegValue& value);

    const QList<RegKey>& keys() const { return m_keys; }

    // Whether `name` can stand in a file written by toBytes (no line breaks, no NUL).
    static bool isWritableName(const QString& name);

private:
    QList<RegKey> m_keys;
};
