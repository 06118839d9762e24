// Writing a row's output so that no file is ever lost: the encoder writes into a hidden
// temporary file beside the final name, and only a finished, checked conversion is published
// under that name. Until then an earlier file of the final name stays untouched, and
// publishing never replaces a file it was not meant to replace.
#pragma once

#include <QDir>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

// `folderText` made absolute against this program's working folder, once, so the check, the
// encoder (which runs in another folder) and every deletion use the same folder. "" stays "".
QString AbsoluteFolderPath(const QString& folderText);

// The operating system's text for an error number ("No space left on device").
QString SystemErrorText(int errorNumber);

// A file by its identity on the machine.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The temporary output of one row. The file is created by us exclusively (never through a
// link, never onto an existing name), recorded in the user's private list of temporary
// outputs, and locked (an open-file-description lock, which other copies see across
// containers and, on network file systems, across machines) for as long as this program may
// write it. It is removed again by the destructor unless it was published.
class TemporaryOutput {
public:
    explicit TemporaryOutput(const QString& folder);
    ~TemporaryOutput();
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;

    // Creates, locks and records the file, then removes the leftovers of this user's ended
    // programs from the folder. Returns 0, or the error number (the folder is gone,
    // read-only, full, not ours to write, ...).
    int create();
    QString path() const { return m_path; }

    // Publishes the temporary file as `finalPath`, never replacing a file that is there,
    // except `replace`: that file, when it is still the same file and unchanged since this
    // program published it, is replaced in one step
    // (the name then holds either the earlier file or the whole new one). Returns 0 or the
    // error number: EEXIST when another file holds the name. On failure the temporary file is
    // still ours and goes with the destructor. What was published (folder, name, file, size,
    // modification time) is recorded, so a later run knows it as this program's own.
    int publish(const QString& finalPath, const FileIdentity* replace = nullptr);

    // Removes the temporary file now (Stop, a failure); nothing when it was published.
    void remove();

private:
    void release();

    QString m_path;
    QString m_folder;
    QString m_name;
    FileIdentity m_identity;
    int m_fd = -1;
    bool m_created = false;
};

// Removes from `folder` the temporary outputs this user's programs on this machine created
// and whose writer is gone (killed, crashed, the machine restarted): only files on the record
// of temporary outputs, still the same file, whose lock can be taken. Anything else, a live
// copy's file, another machine's, or a user's file that merely has a temporary output's name,
// stays.
void RemoveStaleTemporaryOutputs(const QString& folder);

// The same for every folder on the record: the leftovers of a killed run go at the next start.
void RemoveRecordedLeftovers();

// True when `name` (a file name without folder) is a temporary output's name.
bool IsTemporaryOutputName(const QString& name);

// `path` with its file name's stem shortened (never inside a character) so the name fits the
// folder's limit on name length; `path` itself when it fits.
QString FitNameLength(const QString& path);

// A name picked for an output: the path, and the earlier output it replaces, if any.
struct OutputName {
    QString wanted;  // the name asked for, before "(2)"
    QString path;
    bool replacesEarlier = false;
    FileIdentity earlier;
};

// The names a batch gives out, so that no row writes onto a listed source, onto the output of
// an earlier row of the same batch, or onto a file it was not made from.
class OutputNames {
public:
    // The batch's sources (as listed); none of them is ever an output, however it is reached.
    explicit OutputNames(const QStringList& sources);

    // `wanted` when it is free, else "<name> (2).mp4", "(3)" and so on, each shortened to fit
    // the folder's name length. A name is taken when it is a listed source or an output
    // published earlier in this batch (compared by path, by what the path resolves to, and as
    // the same file), or when something else is there: only an earlier output carrying
    // `mark` (made from the same source) that is still the file this program published there
    // (the same file, size and modification time as the record of published outputs in the
    // user's private state folder says) may be replaced, and nothing when `replaceNothing`.
    // An output published before that record was kept, or edited since, is never replaced.
    OutputName pick(const QString& wanted, const QString& mark, bool replaceNothing = false) const;
    QString freeName(const QString& wanted) const { return pick(wanted, QString()).path; }

    // Publishes `output` under `name`; when another file has taken that name meanwhile (another
    // copy published it), under the next free name. Returns 0 and the path in `published`, or
    // the error number.
    int publish(TemporaryOutput& output, OutputName name, const QString& mark, QString* published);

    // `path` now holds an output of this batch.
    void notePublished(const QString& path);

    // While rows convert at the same time, the name picked for each running row is held, so
    // a later row never picks it too; released when the row has ended.
    void hold(const QString& path) { m_held.insert(QDir::cleanPath(path)); }
    void release(const QString& path) { m_held.remove(QDir::cleanPath(path)); }

private:
    bool taken(const QString& path, const QString& mark, bool replaceNothing,
               OutputName* name) const;

    QSet<QString> m_paths;
    QSet<QString> m_held;
    QSet<QString> m_canonical;
    QList<FileIdentity> m_files;  // each taken file, and what a listed link points to
};
