// The .reg text syntax of the settings file: reading what people and other tools write, refusing
// what is not that syntax, and writing values back so they read the same bytes and types.
#include <QStringList>

#include <gtest/gtest.h>

#include "regfile.h"

namespace {

const QByteArray kHeader = "Windows Registry Editor Version 5.00\n";
const QString kKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Ostrivane\\Quelmora");

// Expected data is spelled out byte by byte, each int cut to a char; numbers are little-endian, so
// dword 0x2a is {0x2a, 0, 0, 0}.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Tests that only check success or failure pass no error, and `ignored` takes the report; the
// result is empty when the text is refused.
std::optional<RegDocument> parseText(const QByteArray& text, RegParseError* error = nullptr)
{
    RegParseError ignored;
    return RegDocument::parse(text, error ? error : &ignored);
}

// Builds the usual export encoding: the FF FE mark, then each UTF-16 code unit low byte first, so
// 'W' (0x0057) becomes 57 00. It works on QChar units, so a character outside the basic plane
// comes out as its two surrogates.
QByteArray utf16leWithMark(const QString& text)
{
    QByteArray out("\xFF\xFE");
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

} // namespace

// Each row is one value line under one key. It checks the type number and the exact bytes it reads
// as. An empty string still holds its two-byte terminator. A dword may have fewer than eight
// digits. A hex(N) form keeps N as the type whatever the byte count, even when N is above the
// named types. A value named @ has an empty name. Continuation lines end in a backslash and may
// start with spaces or tabs.
TEST(RegFile, ValueFormsReadAsTypedBytes)
{
    struct Row {
        const char* line;
        const char* name;
        quint32 type;
        QByteArray data;
    };
    const Row rows[] = {
        {R"("s"="C:\\dir \"q\"")", "s", RegType::String,
         RegStringData(QStringLiteral("C:\\dir \"q\""))},
        {R"("s"="")", "s", RegType::String, bytesOf({0, 0})},
        {"\"d\"=dword:0000002a", "d", RegType::DWord, bytesOf({0x2a, 0, 0, 0})},
        {"\"d\"=dword:FFFFFFFF", "d", RegType::DWord, bytesOf({0xff, 0xff, 0xff, 0xff})},
        {"\"d\"=dword:1", "d", RegType::DWord, bytesOf({1, 0, 0, 0})},
        {"\"b\"=hex:de,ad,BE,ef", "b", RegType::Binary, bytesOf({0xde, 0xad, 0xbe, 0xef})},
        {"\"b\"=hex:", "b", RegType::Binary, QByteArray()},
        {"\"e\"=hex(2):25,00,48,00,00,00", "e", RegType::ExpandString,
         bytesOf({0x25, 0, 0x48, 0, 0, 0})},
        {"\"n\"=hex(0):", "n", RegType::None, QByteArray()},
        {"\"q\"=hex(b):01,00,00,00,00,00,00,00", "q", RegType::QWord,
         bytesOf({1, 0, 0, 0, 0, 0, 0, 0})},
        {"\"t\"=hex(4):01", "t", RegType::DWord, bytesOf({1})},
        {"\"big\"=hex(ffff0001):7", "big", 0xffff0001u, bytesOf({7})},
        {"@=\"unnamed\"", "", RegType::String, RegStringData(QStringLiteral("unnamed"))},
        {"  \"sp\"  =  dword:00000002  ", "sp", RegType::DWord, bytesOf({2, 0, 0, 0})},
        {"\"\xc3\xbc\xe8\xa7\x86\"=\"\xd0\x92\xd0\xb8\xd0\xb4\xd0\xb5\xd0\xbe\"",
         "\xc3\xbc\xe8\xa7\x86", RegType::String, RegStringData(QStringLiteral(u"Видео"))},
        {"\"c\"=hex:01,02,\\\n  03,04", "c", RegType::Binary, bytesOf({1, 2, 3, 4})},
        {"\"c\"=hex(7):61,00,00,00,\\\n\t62,00,\\\n  00,00,00,00", "c", RegType::MultiString,
         bytesOf({0x61, 0, 0, 0, 0x62, 0, 0, 0, 0, 0})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        RegParseError error;
        const std::optional<RegDocument> doc =
            parseText(kHeader + "\n[" + kKey.toUtf8() + "]\n" + row.line + "\n", &error);
        ASSERT_TRUE(doc) << error.line << ": " << error.reason.toStdString();
        const RegKey* key = doc->findKey(kKey);
        ASSERT_NE(key, nullptr);
        ASSERT_EQ(key->values.size(), 1);
        const RegValue& value = key->values.first();
        EXPECT_EQ(value.name, QString::fromUtf8(row.name));
        EXPECT_EQ(value.type, row.type);
        // Hex is compared so that a mismatch prints readable bytes.
        EXPECT_EQ(value.data.toHex(), row.data.toHex());
    }
}

// The same text must read alike in all three encodings tried here. The second key differs from
// kKey in case and has a trailing backslash, yet findKey must still reach it, and findValue must
// find the name in capitals.
TEST(RegFile, FilesFromOtherEditorsRead)
{
    // The usual form of an exported file: UTF-16LE with a mark, CRLF, comments, several keys.
    const QString text = QStringLiteral(
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "; exported settings\r\n"
        "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
        "\"x\"=dword:00000001\r\n\r\n"
        "[hkey_current_user\\software\\ostrivane\\quelmora\\]\r\n"
        "\"edOutputDir\"=\"/home/me/Vidéos/\"\r\n");
    // UTF-16LE with its mark, UTF-8 with its mark, and UTF-8 without one.
    for (const QByteArray& bytes :
         {utf16leWithMark(text), "\xEF\xBB\xBF" + text.toUtf8(), text.toUtf8()}) {
        RegParseError error;
        const std::optional<RegDocument> doc = parseText(bytes, &error);
        ASSERT_TRUE(doc) << error.line << ": " << error.reason.toStdString();
        ASSERT_EQ(doc->keys().size(), 2);
        const RegKey* key = doc->findKey(kKey);  // keys compare without regard to case
        ASSERT_NE(key, nullptr);
        const RegValue* value = RegDocument::findValue(*key, QStringLiteral("EDOUTPUTDIR"));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(RegDataText(value->data), QStringLiteral(u"/home/me/Vidéos/"));
    }
}

TEST(RegFile, RepeatsMergeAndRemovalsApply)
{
    // The lowercase [..\a] section adds to A. "V"=dword:9 replaces v's data. "w"=- drops w.
    // [-..\A\Sub] drops the subkey. B keeps its key, though its only value is removed, so two keys
    // remain.
    const QByteArray text = kHeader + "\n[HKEY_CURRENT_USER\\A]\n\"v\"=dword:1\n\"w\"=dword:2\n"
                            "[HKEY_CURRENT_USER\\A\\Sub]\n\"s\"=dword:3\n"
                            "[HKEY_CURRENT_USER\\B]\n\"gone\"=dword:4\n"
                            "[HKEY_CURRENT_USER\\a]\n\"V\"=dword:9\n\"w\"=-\n"
                            "[-HKEY_CURRENT_USER\\A\\Sub]\n"
                            "[HKEY_CURRENT_USER\\B]\n\"gone\"=-\n";
    const std::optional<RegDocument> doc = parseText(text);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->keys().size(), 2);
    const RegKey* a = doc->findKey(QStringLiteral("HKEY_CURRENT_USER\\A"));
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->values.size(), 1);
    EXPECT_EQ(a->values[0].name, QStringLiteral("v"));  // the first spelling stays
    EXPECT_EQ(a->values[0].data.toHex(), QByteArray("09000000"));
    EXPECT_TRUE(doc->findKey(QStringLiteral("HKEY_CURRENT_USER\\B"))->values.isEmpty());
}

// Traced: the removal of a takes A, A\Sub and a\SUB\Deeper and leaves A B, A-1 and AB. The A named
// after it comes back last, holding only z, since x and y went with the removal. In C, "P"=-
// removes p without regard to case, so the later p=5 comes after q.
TEST(RegFile, ARemovalTakesTheKeyAndWhatIsBelowItOnly)
{
    // "A B" and "A-1" sort between "A" and "A\..." in a plain ordering of the paths; a
    // removal of A must go past them to reach A's subkeys, and leave them alone. Removed
    // keys and values that come back take new places at the end.
    const QByteArray text = kHeader + "\n[HKEY_CURRENT_USER\\A]\n\"x\"=dword:1\n\"y\"=dword:2\n"
                            "[HKEY_CURRENT_USER\\A B]\n[HKEY_CURRENT_USER\\A-1]\n"
                            "[HKEY_CURRENT_USER\\A\\Sub]\n[HKEY_CURRENT_USER\\a\\SUB\\Deeper]\n"
                            "[HKEY_CURRENT_USER\\AB]\n[HKEY_CURRENT_USER\\C]\n"
                            "\"p\"=dword:3\n\"q\"=dword:4\n\"P\"=-\n\"p\"=dword:5\n"
                            "[-HKEY_CURRENT_USER\\a]\n[HKEY_CURRENT_USER\\A]\n\"z\"=dword:6\n";
    const std::optional<RegDocument> doc = parseText(text);
    ASSERT_TRUE(doc);
    QStringList paths;
    for (const RegKey& key : doc->keys())
        paths << key.path;
    EXPECT_EQ(paths, (QStringList{"HKEY_CURRENT_USER\\A B", "HKEY_CURRENT_USER\\A-1",
                                  "HKEY_CURRENT_USER\\AB", "HKEY_CURRENT_USER\\C",
                                  "HKEY_CURRENT_USER\\A"}));
    QStringList names;
    for (const RegValue& value : doc->keys().at(3).values)
        names << value.name + u'=' + QString::fromLatin1(value.data.toHex());
    EXPECT_EQ(names, (QStringList{"q=04000000", "p=05000000"}));
    ASSERT_EQ(doc->keys().at(4).values.size(), 1);
    EXPECT_EQ(doc->keys().at(4).values[0].name, QStringLiteral("z"));
}

TEST(RegFile, WhatIsNotTheSyntaxIsRefusedWithItsLine)
{
    struct Row {
        QByteArray text;
        int line;
    };
    const Row rows[] = {
        {"REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n", 1},
        {"\x01\x02garbage", 1},
        {"\n\n[HKEY_CURRENT_USER\\A]\n", 3},
        {kHeader + "\"v\"=dword:1\n", 2},
        {kHeader + "[HKEY_CURRENT_USER\\A\n", 2},
        {kHeader + "[Software\\A]\n", 2},
        {kHeader + "[HKEY_CURRENT_USER\\\\A]\n", 2},
        {kHeader + "[HKEY_CURRENT_USER\\A]\n\"v\"=dword:123456789\n", 3},
        {kHeader + "[HKEY_CURRENT_USER\\A]\n\"v\"=dword:\n", 3},
        {kHeader + "[HKEY_CURRENT_USER\\A]\n\"v\"=dword:xyz\n", 3},
        {kHeader + "[HKEY_CURRENT_USER\\A]\n\"v\"=hex:1g\n", 3},
        {kHeader + "[HKEY_CURRENT_USER\\A]\n\"v\"=hex:100\n", 3},
        {kHeader + "[HKEY_CURRENT_USER\\A]\n\"v\"=hex(zz):00\n", 3},
        {kHeader + "[HKEY_CURRENT_USER\\A]\n\"v\"=hex:01,\\", 3},
        {kHeader + "[HKEY_CURRENT_USER\\A]\n\"v\"=\"open\n", 3},
        {kHeader + "[HKEY_CURRENT_USER\\A]\n\"v\"=\"C:\\Users\"\n", 3},
        {kHeader + "[HKEY_CURRENT_USER\\A]\n\"v\"=\"a\" b\n", 3},
        {kHeader + "[HKEY_CURRENT_USER\\A]\n\"v\" dword:1\n", 3},
        {kHeader + "[HKEY_CURRENT_USER\\A]\nv=dword:1\n", 3},
        {kHeader + "[HKEY_CURRENT_USER\\A]\n\"v\"=qword:1\n", 3},
        {kHeader + "[-HKEY_CURRENT_USER\\A]\n\"v\"=dword:1\n", 3},
        {"Windows Registry Editor Version 5.00\n\xff\xfe\n", 0},  // not UTF-8
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        RegParseError error;
        // A refused text must still give a reason, and the reason must not be empty.
        EXPECT_FALSE(parseText(row.text, &error));
        EXPECT_EQ(error.line, row.line);
        EXPECT_FALSE(error.reason.isEmpty());
    }
}

// Empty text, blank lines alone and the version line alone are all accepted, and each holds no
// key.
TEST(RegFile, EmptyFileHoldsNoKeys)
{
    for (const QByteArray& text : {QByteArray(), QByteArray(" \n\r\n"), kHeader}) {
        const std::optional<RegDocument> doc = parseText(text);
        ASSERT_TRUE(doc);
        EXPECT_TRUE(doc->keys().isEmpty());
    }
}

// The exact bytes written. After the version line and a blank line come the key, then the values
// in the order they were set, with LF line ends. Quotes and backslashes in a string are escaped. A
// dword is written as eight lowercase hex digits. The unnamed value is written as @. An expand
// string is written as hex(2), holding its UTF-16LE bytes and terminator.
TEST(RegFile, WrittenTextIsPlainRegSyntax)
{
    RegDocument doc;
    RegKey& key = doc.ensureKey(kKey);
    RegDocument::setValue(key, {QStringLiteral("edOutputDir"), RegType::String,
                                RegStringData(QStringLiteral(u"/home/me/\"Vidéos\"\\"))});
    RegDocument::setValue(key,
                          {QStringLiteral("CheckBox1"), RegType::DWord, bytesOf({1, 0, 0, 0})});
    RegDocument::setValue(key,
                          {QString(), RegType::ExpandString, RegStringData(QStringLiteral("%A%"))});
    EXPECT_EQ(QString::fromUtf8(doc.toBytes()),
              QStringLiteral(u"Windows Registry Editor Version 5.00\n"
                             u"\n"
                             u"[HKEY_CURRENT_USER\\Software\\Ostrivane\\Quelmora]\n"
                             u"\"edOutputDir\"=\"/home/me/\\\"Vidéos\\\"\\\\\"\n"
                             u"\"CheckBox1\"=dword:00000001\n"
                             u"@=hex(2):25,00,41,00,25,00,00,00\n"));
}

// Writing then reading must give back each type and each byte exactly, even where the data is not
// clean text. This covers a nul inside a string, a missing terminator, an odd byte count, a lone
// surrogate, a dword of two bytes, and a name holding a quote and a backslash.
TEST(RegFile, EveryValueReadsBackWithItsTypeAndBytes)
{
    // 300 bytes run 0 to 255 and then 0 to 43, since char(i) wraps. On one line as hex pairs this
    // would be about 900 characters, far past the limit checked below.
    QByteArray longBinary;
    for (int i = 0; i < 300; ++i)
        longBinary.append(char(i));
    const QList<RegValue> values = {
        {QStringLiteral("plain"), RegType::String,
         RegStringData(QStringLiteral(u"Ünïcødé 視頻 🎬 a;b=c[d]\t"))},
        {QStringLiteral("lines"), RegType::String,
         RegStringData(QStringLiteral("one\ntwo\r\nthree"))},
        {QStringLiteral("nul inside"), RegType::String,
         RegStringData(QStringLiteral("ab")) + RegStringData(QStringLiteral("cd"))},
        {QStringLiteral("no terminator"), RegType::String, bytesOf({0x61, 0})},
        {QStringLiteral("odd bytes"), RegType::String, bytesOf({0x61, 0, 0})},
        {QStringLiteral("lone surrogate"), RegType::String, bytesOf({0x3d, 0xd8, 0, 0})},
        {QStringLiteral("short dword"), RegType::DWord, bytesOf({1, 2})},
        {QStringLiteral("long binary"), RegType::Binary, longBinary},
        {QStringLiteral("empty none"), RegType::None, QByteArray()},
        {QStringLiteral("q\"uo\\te"), RegType::QWord, bytesOf({1, 2, 3, 4, 5, 6, 7, 8})},
        {QStringLiteral(u"ключ"), RegType::MultiString, bytesOf({0x61, 0, 0, 0, 0, 0})},
    };
    RegDocument doc;
    // A subkey with non-ASCII letters checks that key paths are written and read as UTF-8 too.
    RegKey& key = doc.ensureKey(kKey + QStringLiteral(u"\\Ünïcødé"));
    for (const RegValue& value : values)
        RegDocument::setValue(key, value);

    const QByteArray bytes = doc.toBytes();
    // No written line may pass 80 characters, counted after UTF-8 decoding, so long data must be
    // split over continuation lines.
    for (const QByteArray& line : bytes.split('\n'))
        EXPECT_LE(QString::fromUtf8(line).size(), 80) << line.toStdString();
    RegParseError error;
    const std::optional<RegDocument> back = RegDocument::parse(bytes, &error);
    ASSERT_TRUE(back) << error.line << ": " << error.reason.toStdString() << "\n"
                      << bytes.toStdString();
    const RegKey* readKey = back->findKey(key.path);
    ASSERT_NE(readKey, nullptr);
    // The names differ even without regard to case, so an equal count shows that no value was lost
    // or merged with another.
    ASSERT_EQ(readKey->values.size(), values.size());
    for (const RegValue& value : values) {
        SCOPED_TRACE(value.name.toStdString());
        const RegValue* read = RegDocument::findValue(*readKey, value.name);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->type, value.type);
        EXPECT_EQ(read->data.toHex(), value.data.toHex());
    }
}
