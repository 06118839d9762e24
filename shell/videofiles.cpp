/*
 * Decides which file names are videos from one table of extensions, and gathers video paths from
 * the paths given, walking folders with POSIX readdir. CollectVideoFiles sorts the files and
 * folders named directly with one numeric, case-insensitive collator. It lists the files, then
 * hands each folder to collectFolder. collectFolder appends a folder's sorted video files before
 * it descends into its sorted subfolders. On the way, names whose bytes do not survive a decode
 * and encode round trip go to the undecodable list as EscapedPath text, and files that are not
 * videos are counted in SkippedFiles. The message functions turn those results and the table into
 * translated texts.
 */
#include "videofiles.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "outputmark.h"

namespace {

// Sort keys made once per name: comparing keys is far cheaper than collating on every
// comparison, which counts with thousands of files.
void sortNaturally(QStringList& names, const QCollator& collator)
{
    // Zero or one name is already in order, so no keys are built.
    if (names.size() < 2)
        return;
    // Each name is moved into the pair beside its key, so `names` holds emptied strings until it
    // is refilled. stable_sort keeps names with equal keys in the order they came, such as
    // "Clip.mkv" and "clip.mkv" under case-insensitive collation.
    std::vector<std::pair<QCollatorSortKey, QString>> keyed;
    keyed.reserve(std::size_t(names.size()));
    for (QString& name : names)
        keyed.emplace_back(collator.sortKey(name), std::move(name));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    names.clear();
    for (auto& entry : keyed)
        names.append(std::move(entry.second));
}

// A name counts only when decoding it with the file-name codec and encoding it back gives the same
// bytes. Otherwise the QString would name a different file when opened. For example, a lone byte
// 0xE9 under a UTF-8 locale does not come back as 0xE9.
bool decodable(const QByteArray& name)
{
    return QFile::encodeName(QFile::decodeName(name)) == name;
}

// Only the part from the last dot is converted. fromLatin1 maps each byte to one character, so a
// non-ASCII ending can never equal an entry in the all-ASCII table. For example, "clip.tar.MKV"
// gives ".MKV", which matches "mkv".
bool hasVideoExtension(const QByteArray& name)
{
    const qsizetype dot = name.lastIndexOf('.');
    return dot >= 0 && IsVideoFileName(QString::fromLatin1(name.mid(dot)));
}

// This program's outputs are MP4 files with their mark.
bool isOwnOutput(const QString& name, const QString& path)
{
    // The cheap name test runs first, so IsMarkedOutput is called only for names ending in .mp4.
    return name.endsWith(QStringLiteral(".mp4"), Qt::CaseInsensitive) && IsMarkedOutput(path);
}

// Kept extensions of skipped files: enough to say what was there, bounded for huge folders.
constexpr qsizetype MaxSkippedExtensions = 40;

// A null `skipped` means the caller wants no counts. `count` grows for every skipped file, but the
// extension list stops at MaxSkippedExtensions distinct entries. The check `dot > 0` makes
// ".profile" and "archive." both record "", shown later as "no extension".
void noteSkipped(SkippedFiles* skipped, const QString& name)
{
    if (!skipped)
        return;
    ++skipped->count;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot > 0 ? name.mid(dot + 1).toLower() : QString();
    if (skipped->extensions.size() < MaxSkippedExtensions
        && !skipped->extensions.contains(extension))
        skipped->extensions.append(extension);
}

// An unreadable folder returns silently. A folder's files are appended to `found` before any of
// its subfolders is entered, and the recursion repeats this at every depth.
void collectFolder(const QString& folder, const QCollator& collator, QStringList& found,
                   QStringList* undecodable, SkippedFiles* skipped)
{
    // The native bytes are kept for two uses: opening the folder, and building escaped paths for
    // undecodable entries.
    const QByteArray nativeFolder = QFile::encodeName(folder);
    DIR* dir = ::opendir(nativeFolder.constData());
    if (!dir)
        return;
    // dirfd lets fstatat resolve entries relative to the open folder without joining paths.
    const int dirFd = ::dirfd(dir);
    QStringList files;
    QStringList folders;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.startsWith('.'))
            continue;  // hidden, and "." and ".."
        // The d_type from readdir spares a stat per entry. File systems that report DT_UNKNOWN are
        // resolved below.
        bool isFile = entry->d_type == DT_REG;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            // A link counts as the file it points to; a link to a folder is not followed.
            struct stat st;
            // A flags value of 0 follows links, so a link takes its target's type. A dangling link
            // fails here and is dropped without being counted as skipped.
            if (::fstatat(dirFd, entry->d_name, &st, 0) != 0)
                continue;
            isFile = S_ISREG(st.st_mode);
            isFolder = S_ISDIR(st.st_mode) && entry->d_type != DT_LNK;
        }
        // Files that are not videos are counted before the decodability test, so their names never
        // reach the undecodable list. fromUtf8 here serves only to read the extension.
        if (isFile && !hasVideoExtension(name)) {
            noteSkipped(skipped, QString::fromUtf8(name));
            continue;
        }
        // Sockets, devices, FIFOs and links to folders end here. They are neither listed nor
        // counted.
        if (!isFile && !isFolder)
            continue;
        // This applies to folders as well. A folder with such a name is reported once and never
        // searched.
        if (!decodable(name)) {
            if (undecodable)
                undecodable->append(EscapedPath(nativeFolder + '/' + name));
            continue;
        }
        (isFolder ? folders : files).append(QFile::decodeName(name));
    }
    ::closedir(dir);

    // Own outputs are taken out after decoding and before sorting. base.filePath joins the folder
    // and the name.
    const QDir base(folder);
    files.erase(
        std::remove_if(files.begin(), files.end(),
                       [&](const QString& name) { return isOwnOutput(name, base.filePath(name)); }),
        files.end());
    sortNaturally(files, collator);
    for (const QString& name : files)
        found.append(base.filePath(name));
    sortNaturally(folders, collator);
    for (const QString& name : folders)
        collectFolder(base.filePath(name), collator, found, undecodable, skipped);
}

} // namespace

// Built once on first use. Its order sets the order of the file filter, the help text and the
// messages.
const QStringList& VideoFileExtensions()
{
    // The video kinds FFmpeg reads that users keep, one row per family.
    static const QStringList extensions{
        // Common files and discs.
        QStringLiteral("mov"), QStringLiteral("avi"), QStringLiteral("mpeg"), QStringLiteral("mpg"),
        QStringLiteral("mp4"), QStringLiteral("mkv"), QStringLiteral("asf"), QStringLiteral("3gp"),
        QStringLiteral("flv"), QStringLiteral("rm"), QStringLiteral("rmvb"), QStringLiteral("webm"),
        QStringLiteral("vob"), QStringLiteral("wmv"), QStringLiteral("divx"),
        QStringLiteral("3gp2"), QStringLiteral("amv"), QStringLiteral("ogv"), QStringLiteral("mpe"),
        QStringLiteral("3g2"), QStringLiteral("f4v"),
        // Cameras: AVCHD, the older tape-less and tape formats.
        QStringLiteral("mts"), QStringLiteral("m2ts"), QStringLiteral("mod"), QStringLiteral("tod"),
        QStringLiteral("dv"),
        // Broadcast and professional.
        QStringLiteral("ts"), QStringLiteral("mxf"),
        // Apple's.
        QStringLiteral("m4v"), QStringLiteral("qt")};
    return extensions;
}

QString VideoFileFilter()
{
    // Each extension gives two patterns, e.g. "mov" gives "*.mov *.MOV". A mixed-case name such as
    // "a.Mov" matches neither.
    QStringList patterns;
    for (const QString& extension : VideoFileExtensions())
        patterns << QStringLiteral("*.") + extension << QStringLiteral("*.") + extension.toUpper();
    //: The file picker's filter; %1 lists the name patterns.
    return QCoreApplication::translate("Files", "Video Files (%1)")
        .arg(patterns.join(QLatin1Char(' ')));
}

QString VideoExtensionsText()
{
    return VideoFileExtensions().join(QLatin1Char(' '));
}

QString NoVideosFoundMessage(const SkippedFiles& skipped)
{
    QStringList known;
    for (const QString& extension : VideoFileExtensions())
        known << QStringLiteral(".") + extension;
    const QString endings = known.join(QStringLiteral(", "));
    // With nothing skipped, the shorter message names only the known endings.
    if (skipped.count <= 0)
        //: %1 lists the endings of video files' names, e.g. ".avi, .mkv".
        return QCoreApplication::translate(
                   "Files", "No video files were found. Videos are recognised by their "
                            "names' endings: %1.")
            .arg(endings);
    // The order is the order first met. An empty extension is shown as the translated "no
    // extension".
    QStringList seen;
    for (const QString& extension : skipped.extensions)
        //: Of a file whose name has no ending such as ".txt".
        seen << (extension.isEmpty() ? QCoreApplication::translate("Files", "no extension")
                                     : QStringLiteral(".") + extension);
    //: %1 lists the endings of the files passed over, %2 the endings of video files' names.
    return (skipped.count == 1 ? QCoreApplication::translate(
                "Files", "No video files were found: 1 other file was passed "
                         "over (%1). Videos are recognised by their names' "
                         "endings: %2.")
                               : QCoreApplication::translate(
                                   "Files",
                                   "No video files were found: %n other files were passed "
                                   "over (%1). Videos are recognised by their names' "
                                   "endings: %2.",
                                   nullptr, skipped.count))
        .arg(seen.join(QStringLiteral(", ")), endings);
}

// A slash after the last dot means the dot lay in a folder name, so "my.videos/clip" is false.
// ".mkv" matches, but "mkv" and "clip." do not.
bool IsVideoFileName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || name.indexOf(QLatin1Char('/'), dot) >= 0)
        return false;
    const QStringView extension = QStringView(name).mid(dot + 1);
    return std::any_of(VideoFileExtensions().begin(), VideoFileExtensions().end(),
                       [extension](const QString& known) {
                           return extension.compare(known, Qt::CaseInsensitive) == 0;
                       });
}

// QFileInfo follows links, so a link named directly to a folder is searched. Paths that are
// neither a folder nor a file, such as missing ones, are dropped without being counted.
QStringList CollectVideoFiles(const QStringList& paths, QStringList* undecodable,
                              SkippedFiles* skipped)
{
    // The user's language decides how names sort; the bare C locale has no collation rules
    // (not even numbers), so English rules stand in for it.
    const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                               : QLocale();
    // Numeric mode puts "clip2" before "clip10".
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    QStringList files;
    QStringList folders;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // Paths are made absolute, so found paths do not depend on the working folder.
        if (info.isDir())
            folders.append(info.absoluteFilePath());
        else if (info.isFile() && IsVideoFileName(info.fileName()))
            files.append(info.absoluteFilePath());
        else if (info.isFile())
            noteSkipped(skipped, info.fileName());
    }
    sortNaturally(files, collator);
    sortNaturally(folders, collator);
    // Files named directly come first, then each folder's tree in sorted order. Nothing is
    // deduplicated.
    QStringList found = files;
    for (const QString& folder : folders)
        collectFolder(folder, collator, found, undecodable, skipped);
    return found;
}

// Each pass takes the longest run of well-formed sequences, appends it with backslashes doubled,
// then writes the byte that stopped it as \xHH. Trace for bytes 'a',0xE9,'b': the run "a" stops
// because 0xE9 announces 3 bytes but only 2 remain, giving "a\xE9". Then 'b' follows, giving
// "a\xE9b".
QString EscapedPath(const QByteArray& path)
{
    QString text;
    qsizetype i = 0;
    while (i < path.size()) {
        // The longest run of valid UTF-8 from here, as it is.
        qsizetype end = i;
        while (end < path.size()) {
            const uchar c = uchar(path.at(end));
            // The lead byte gives the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is
            // 3, 11110xxx is 4. Continuation bytes and 0xF8 and above give 0, so they are escaped
            // alone.
            const int length = c < 0x80           ? 1
                               : (c >> 5) == 0x6  ? 2
                               : (c >> 4) == 0xE  ? 3
                               : (c >> 3) == 0x1E ? 4
                                                  : 0;
            if (length == 0 || end + length > path.size() || !decodable(path.mid(end, length)))
                break;
            end += length;
        }
        text += QString::fromUtf8(path.mid(i, end - i))
                    .replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        // `end` is below the size only when a byte stopped the run.
        if (end < path.size())
            text += QString::asprintf("\\x%02X", uchar(path.at(end)));
        // The escaped byte is stepped over. When the run reached the end, this passes the size and
        // the loop ends.
        i = end + 1;
    }
    return text;
}

QString UndecodableNamesMessage(const QStringList& escapedPaths)
{
    return QCoreApplication::translate("Files",
                                       "These names are not valid UTF-8 text, so they cannot be "
                                       "converted (rename them to convert them):\n")
           + escapedPaths.join(QLatin1Char('\n'));
}
