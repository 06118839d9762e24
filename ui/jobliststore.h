// The job list kept on disk while the window is open, so a crash, a kill or a power cut
// during a long batch does not forget it: one file in the user's private state folder,
// replaced whole on every save and removed when the window closes normally.
#pragma once

#include <QList>
#include <QString>

struct SavedRow {
    QString path;
    QString status;
    QString output;  // the file published for the row; empty when none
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

    struct Loaded {
        QList<SavedRow> rows;
        // Set when a saved file was there but could not be trusted; it was renamed aside.
        QString problem;
    };
    // The saved list, if one was left behind. A damaged or foreign file is set aside under a
    // new name beside it (never deleted) and the list comes back empty with a message.
    Loaded load();

    // Replaces the saved list atomically; returns false when it could not be written.
    bool save(const QList<SavedRow>& rows);
    // Removes the saved list (a normal close).
    void remove();

    QString filePath() const;
    QString folder() const { return m_folder; }

private:
    QString setAside();

    QString m_folder;
    int m_lockFd = -1;
};
