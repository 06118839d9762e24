// Writing a row's output so that no file is ever lost: the encoder writes into a hidden
// temporary file beside the final name, and only a finished, checked conversion is renamed
// onto that name. Until then an earlier file of the final name stays untouched.
#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

// `folderText` made absolute against this program's working folder, once, so the check, the
// encoder (which runs in another folder) and every deletion use the same folder. "" stays "".
QString AbsoluteFolderPath(const QString& folderText);

// The operating system's text for an error number ("No space left on device").
QString SystemErrorText(int errorNumber);

// The temporary output of one row. Its hidden name carries this process's id and start
// time, so a later run can tell a leftover of a killed program from the file of a copy that
// is still converting. The file is created by us exclusively (never through a link, never
// onto an existing name) and removed again by the destructor unless it was published.
class TemporaryOutput {
public:
    explicit TemporaryOutput(const QString& folder);
    ~TemporaryOutput();
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;

    // Creates the file. Returns 0, or the error number (the folder is gone, read-only, full,
    // not ours to write, ...).
    int create();
    QString path() const { return m_path; }

    // Renames the temporary file onto `finalPath`. The rename replaces whatever entry has
    // that name (a link is replaced as a link, never written through) in one step, so the
    // name always holds either the earlier file or the whole new one. Returns 0 or the
    // error number; on failure the temporary file is still ours and goes with the destructor.
    int publish(const QString& finalPath);

    // Removes the temporary file now (Stop, a failure); nothing when it was published.
    void remove();

private:
    QString m_path;
    bool m_created = false;
};

// Removes the temporary outputs in `folder` that belong to this user and whose program is
// gone (killed, crashed, the machine restarted). Those of running copies stay.
void RemoveStaleTemporaryOutputs(const QString& folder);

// True when `name` (a file name without folder) is a temporary output's name.
bool IsTemporaryOutputName(const QString& name);

// The names a batch has given out, so that no row writes onto a listed source or onto the
// output of an earlier row of the same batch.
class OutputNames {
public:
    // The batch's sources (as listed); none of them is ever an output.
    explicit OutputNames(const QStringList& sources);

    // `wanted` when it is free, else "<name> (2).mp4", "(3)" and so on. A name is taken
    // when it is a listed source's path, an output published earlier in this batch, or an
    // existing entry that is the same file as one of those (reached through another path).
    // A file of that name from an earlier run is not taken: it is replaced on publishing.
    QString freeName(const QString& wanted) const;

    // `path` now holds an output of this batch.
    void notePublished(const QString& path);

private:
    bool taken(const QString& path) const;

    QSet<QString> m_paths;
    QList<QPair<quint64, quint64>> m_files;  // device and inode of each taken file
};
