// The job list kept on disk while the window is open, so a crash, a kill or a power cut
// during a long batch does not forget it: one file in the user's private state folder,
// replaced whole on every save and removed when the window closes normally.
#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "rowend.h"

struct SavedRow {
    QString path;
    QString status;  // the text the row showed
    QString output;  // the file published for the row; empty when none
    // Where the row stood. A list saved before states were kept gives the state its status
    // text stands for.
    RowState state = RowState::Ready;
    // The row's preset; empty in a list saved before rows kept one, or when the saved value
    // is no preset of the table: the row then takes the preset the window has chosen.
    std::optional<int> preset = std::nullopt;
    bool operator==(const SavedRow&) const = default;
};

// Several windows may run at once (several copies of the program): the list belongs to the
// first that claims it. A window that cannot claim it neither restores nor saves, so it can
// never overwrite or take over another window's list.
class JobListStore {
public:
    // `folder` empty: $XDG_STATE_HOME/quelmora, else ~/.local/state/quelmora.
    explicit JobListStore(const QString& folder = QString());
    ~JobListStore();
    JobListStore(const JobListStore&) = delete;
    JobListStore& operator=(const JobListStore&) = delete;

    static QString defaultFolder();

    // Takes the folder's lock (created private to the user when missing). False when another
    // window holds it or the folder cannot be had; the store then does nothing.
    bool claim();
    bool claimed() const { return m_lockFd >= 0; }
    // Why the last claim failed, as a sentence for the window: the folder cannot be written,
    // belongs to another user, is not a folder. Empty when another window holds the list.
    QString claimProblem() const { return m_claimProblem; }

    struct Loaded {
        QList<SavedRow> rows;
        // Set when a saved file was there but could not be trusted; it was renamed aside.
        QString problem;
    };
    // The saved list, if one was left behind. It is outside input: a file over 8 MB or of more
    // than 50,000 rows, or with a row whose path or output is not an absolute path of sane
    // length or whose status is not a short text, or whose state is not one of the names, is
    // damaged. A damaged or foreign file is set aside under a new name beside it (never deleted)
    // and the list comes back empty with a message. A row's preset that is not a whole number of
    // the table damages nothing: that row comes back without its preset.
    Loaded load();

    // Replaces the saved list atomically; returns false when it could not be written, and
    // `saveError` then says why ("No space left on device").
    bool save(const QList<SavedRow>& rows);
    QString saveError() const { return m_saveError; }
    // Removes the saved list (a normal close).
    void remove();

    QString filePath() const;
    QString folder() const { return m_folder; }

private:
    QString setAside();

    QString m_folder;
    int m_lockFd = -1;
    QString m_claimProblem;
    QString m_saveError;
};

// Whether `output`, as a saved list names it for the row of `source`, may be opened: a plain
// file (not a link) named as this program names the outputs of `source` ("Converted-<name>.mp4",
// "(2)" and so on, or that name shortened to the folder's limit) that carries the mark of
// `source` as it is now. A saved list alone never decides what is opened; an output whose
// source has changed or gone since is not opened from a saved list.
bool IsSavedOutputOf(const QString& source, const QString& output);
