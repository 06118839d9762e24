// The mark an output carries: made from the source's path, stamp and a few blocks of its
// content, read back from the MP4's boxes.
#include "outputmark.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

const QString OutputMarkKey = QStringLiteral("org.example.quelmora.source");

namespace {

// Each box read into memory is bounded: a metadata box larger than this is not ours.
constexpr quint64 MaxMetaBytes = 64 * 1024;
// Boxes looked at before giving up: a real file has a handful at each level.
constexpr int MaxBoxes = 4096;
// The source's content in a mark: this many blocks of this size.
constexpr int SampleBlocks = 5;
// Small: the hash is taken once for every row a batch converts.
constexpr qsizetype SampleBytes = 4 * 1024;
// The identifier of our mark box, after its "uuid" type; then the mark's text.
constexpr unsigned char MarkBoxId[16] = {0x28, 0x0b, 0x4d, 0xe4, 0xa4, 0x03, 0x48, 0xfe,
                                         0x88, 0xe7, 0x52, 0x89, 0xf2, 0x6d, 0xef, 0xa8};
// A mark is 64 hex digits; a longer box of ours is not read.
constexpr quint64 MaxMarkBytes = 256;

quint32 be32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint32(u[0]) << 24 | quint32(u[1]) << 16 | quint32(u[2]) << 8 | quint32(u[3]);
}

quint64 be64(const char* p)
{
    return quint64(be32(p)) << 32 | be32(p + 4);
}

struct Box {
    QByteArray type;
    quint64 offset = 0;  // of its contents
    quint64 size = 0;    // of its contents
};

// The boxes between `begin` and `end` of the file, read header by header.
bool readBoxes(int fd, quint64 begin, quint64 end, QList<Box>* boxes)
{
    quint64 at = begin;
    while (at + 8 <= end && boxes->size() < MaxBoxes) {
        char header[16];
        if (::pread(fd, header, 8, off_t(at)) != 8)
            return false;
        quint64 size = be32(header);
        quint64 headerSize = 8;
        if (size == 1) {
            if (::pread(fd, header + 8, 8, off_t(at + 8)) != 8)
                return false;
            size = be64(header + 8);
            headerSize = 16;
        } else if (size == 0) {
            size = end - at;  // to the end of the file
        }
        if (size < headerSize || size > end - at)
            return false;
        boxes->append({QByteArray(header + 4, 4), at + headerSize, size - headerSize});
        at += size;
    }
    return true;
}

const Box* findBox(const QList<Box>& boxes, const char* type)
{
    for (const Box& box : boxes)
        if (box.type == type)
            return &box;
    return nullptr;
}

QByteArray readBytes(int fd, const Box& box)
{
    if (box.size > MaxMetaBytes)
        return QByteArray();
    QByteArray bytes(qsizetype(box.size), Qt::Uninitialized);
    if (::pread(fd, bytes.data(), size_t(box.size), off_t(box.offset)) != qint64(box.size))
        return QByteArray();
    return bytes;
}

// The value of `key` in a "meta" box's contents with "mdta" keys: the "keys" box lists the
// names, the "ilst" box holds one box per key, named by the key's number from 1.
QString mdtaValue(const QByteArray& meta, const QString& key)
{
    // A full box: version and flags first.
    if (meta.size() < 4)
        return QString();
    QList<Box> children;
    quint64 at = 4;
    while (at + 8 <= quint64(meta.size())) {
        const quint64 size = be32(meta.constData() + at);
        if (size < 8 || size > quint64(meta.size()) - at)
            return QString();
        children.append({meta.mid(qsizetype(at + 4), 4), at + 8, size - 8});
        at += size;
    }
    const Box* keys = findBox(children, "keys");
    const Box* items = findBox(children, "ilst");
    if (!keys || !items || keys->size < 8)
        return QString();
    const QByteArray wanted = key.toUtf8();
    const char* k = meta.constData() + keys->offset;
    const quint32 count = be32(k + 4);
    quint64 pos = 8;
    quint32 index = 0;
    for (quint32 i = 1; i <= count && pos + 8 <= keys->size; ++i) {
        const quint32 size = be32(k + pos);
        if (size < 8 || size > keys->size - pos)
            return QString();
        if (QByteArray(k + pos + 4, 4) == "mdta" && QByteArray(k + pos + 8, size - 8) == wanted) {
            index = i;
            break;
        }
        pos += size;
    }
    if (index == 0)
        return QString();
    const char* l = meta.constData() + items->offset;
    pos = 0;
    while (pos + 8 <= items->size) {
        const quint32 size = be32(l + pos);
        if (size < 8 || size > items->size - pos)
            return QString();
        if (be32(l + pos + 4) == index && size >= 8 + 16 && QByteArray(l + pos + 12, 4) == "data") {
            const quint32 dataSize = be32(l + pos + 8);
            if (dataSize < 16 || dataSize > size - 8)
                return QString();
            // Type 1 is UTF-8 text; then the locale; then the value.
            if (be32(l + pos + 16) != 1)
                return QString();
            return QString::fromUtf8(l + pos + 24, dataSize - 16);
        }
        pos += size;
    }
    return QString();
}

}  // namespace

QString OutputMarkFor(const QString& sourcePath)
{
    const QString absolute = QFileInfo(sourcePath).absoluteFilePath();
    const int fd =
        ::open(QFile::encodeName(absolute).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return QString();
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return QString();
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QFile::encodeName(absolute));
    hash.addData(QByteArray(1, '\0'));
    hash.addData(QByteArray::number(qint64(st.st_size)) + ' '
                 + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.'
                 + QByteArray::number(qint64(st.st_mtim.tv_nsec)));
    // A few blocks of the content, spread evenly from its start to its end: two clips of the
    // same path, size and time (a camera without a clock) differ in their pictures. Bounded:
    // never more than SampleBlocks * SampleBytes read, whatever the file's size.
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
        const qint64 size = qint64(st.st_size);
        QByteArray block(SampleBytes, Qt::Uninitialized);
        for (int i = 0; i < SampleBlocks; ++i) {
            const qint64 room = std::max<qint64>(size - SampleBytes, 0);
            const qint64 at = room * i / (SampleBlocks - 1);
            const ssize_t got = ::pread(fd, block.data(), size_t(SampleBytes), off_t(at));
            hash.addData(QByteArray::number(at) + ':');
            if (got > 0)
                hash.addData(QByteArrayView(block.constData(), got));
        }
    }
    ::close(fd);
    return QString::fromLatin1(hash.result().toHex());
}

int AppendOutputMark(const QString& path, const QString& mark)
{
    const QByteArray text = mark.toUtf8();
    if (text.isEmpty() || quint64(text.size()) > MaxMarkBytes)
        return EINVAL;
    QByteArray box;
    const quint32 size = quint32(8 + sizeof MarkBoxId + text.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        box.append(char(size >> shift & 0xff));
    box.append("uuid", 4);
    box.append(reinterpret_cast<const char*>(MarkBoxId), sizeof MarkBoxId);
    box.append(text);

    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno;
    struct stat st;
    int error = 0;
    if (::fstat(fd, &st) != 0) {
        error = errno;
    } else if (!S_ISREG(st.st_mode)) {
        error = EINVAL;
    } else {
        const ssize_t written = ::pwrite(fd, box.constData(), size_t(box.size()), st.st_size);
        if (written != box.size()) {
            error = written < 0 ? errno : ENOSPC;
            // No half box at the end: the file is as the encoder left it.
            if (::ftruncate(fd, st.st_size) != 0 && error == 0)
                error = errno;
        }
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

QString ReadOutputMark(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return QString();
    QString mark;
    struct stat st;
    QList<Box> top;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && readBoxes(fd, 0, quint64(st.st_size), &top)
        && !top.isEmpty() && top.first().type == "ftyp") {
        // Our own box, from the end: it is appended to the finished file.
        for (qsizetype i = top.size() - 1; i >= 0 && mark.isEmpty(); --i) {
            const Box& box = top.at(i);
            if (box.type != "uuid" || box.size < sizeof MarkBoxId
                || box.size > sizeof MarkBoxId + MaxMarkBytes)
                continue;
            const QByteArray bytes = readBytes(fd, box);
            if (bytes.startsWith(QByteArray::fromRawData(reinterpret_cast<const char*>(MarkBoxId),
                                                         sizeof MarkBoxId)))
                mark = QString::fromUtf8(bytes.mid(sizeof MarkBoxId));
        }
    }
    if (mark.isEmpty() && !top.isEmpty() && top.first().type == "ftyp") {
        // An output of an earlier version: the mark as a key of the movie's metadata.
        QList<Box> movie;
        const Box* moov = findBox(top, "moov");
        if (moov && readBoxes(fd, moov->offset, moov->offset + moov->size, &movie)) {
            // The metadata sits in the movie's user data, or in the movie box itself.
            QList<Box> candidates;
            if (const Box* meta = findBox(movie, "meta"))
                candidates.append(*meta);
            QList<Box> userData;
            if (const Box* udta = findBox(movie, "udta");
                udta && readBoxes(fd, udta->offset, udta->offset + udta->size, &userData)) {
                for (const Box& box : userData)
                    if (box.type == "meta")
                        candidates.append(box);
            }
            for (const Box& meta : candidates) {
                mark = mdtaValue(readBytes(fd, meta), OutputMarkKey);
                if (!mark.isEmpty())
                    break;
            }
        }
    }
    ::close(fd);
    return mark;
}
