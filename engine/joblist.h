// The job list: the rows a batch converts, as data the views draw. Each row holds its source,
// the plan, where it stands and how it ended, and its output; the looks at its file are kept
// by path and stamp in the one look cache (lookcache.h). The window's list and the command line
// draw it, the batch reads and ends its rows through their views, and the saved job list is written
// from it; no view keeps a fact of its own about a row, nor reads one back from the text it shows.
#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>

#include "rowend.h"

struct JobRow {
    QString path;  // exactly as listed
    RowState state = RowState::Ready;
    QString status = RowStatus::Ready;  // what the status column shows
    std::optional<RowEnd> end;          // how the row's last conversion ended
    QString output;                     // the file published for the row; empty when none
    bool published = false;  // published by this session's batch (Play opens it as it is)
    bool included = false;   // converted by the batch that starts next
    QString plan;            // what the file will hold and why, as the batch planned it
    QString holds;           // what the published file holds, read back
    // The preset the row converts with (the window's rows take the one chosen when they were
    // added); empty: the view's preset.
    std::optional<int> preset;
};

class JobList {
public:
    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const JobRow& at(int row) const { return m_rows.at(row); }
    bool isRow(int row) const { return row >= 0 && row < size(); }
    // Paths are compared exactly: names that differ only in letter case are two files here.
    bool contains(const QString& path) const { return m_paths.contains(path); }

    // Appends the rows whose paths are not listed yet, in order (a path twice in `rows` is
    // taken once); returns how many were appended.
    int append(QList<JobRow> rows);
    // Removes `count` rows from `first` on (clamped to the list).
    void remove(int first, int count);
    void clear();
    // Puts the rows in a new order: `order[i]` is the row that becomes row i. False, and
    // nothing changes, unless `order` names every row exactly once.
    bool reorder(const QList<int>& order);

    // What a row may do next, from its state alone.
    static bool isRetryable(RowState state)
    {
        return state == RowState::Stopped || state == RowState::Failed;
    }
    bool isConverted(int row) const { return isRow(row) && at(row).state == RowState::Converted; }

    // Marks the rows the next batch converts; every other row is left out of it.
    void include(const QList<int>& rows);
    bool included(int row) const { return isRow(row) && at(row).included; }

    // A batch starts `row`: any row not converting already may start (a converted row is
    // converted again only when every row is). False, and nothing changes, otherwise.
    bool start(int row);
    // The text a converting row shows meanwhile; false for a row that is not converting.
    bool setStatus(int row, const QString& status);
    // How the converting `row` ended: its state, its text and its output follow from `end`.
    // False, and nothing changes, for a row that is not converting.
    bool finish(int row, const RowEnd& end);
    // Gives a row that is not converting its own preset (one of the table's); the plan the
    // batch made with the former one goes. False, and nothing changes, otherwise.
    bool setPreset(int row, int preset);
    // What the row's file will hold and why, and what it holds once published.
    void setContents(int row, const QString& plan, const QString& holds);

    // Called after each change to a row's status, state or output (not its plan).
    std::function<void(int row)> statusChanged;

private:
    QList<JobRow> m_rows;
    QSet<QString> m_paths;
};
