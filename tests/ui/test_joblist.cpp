// The job list as a workspace: kept on disk and restored after a crash (one window at a time
// owns it, the saved file read as outside input, a folder or a save that fails said as such),
// the rows' actions by menu and keys (Play never opens what a saved list alone names), names
// shown with their control characters visible, the rows' tooltips, the progress line, and a
// window a keyboard and a screen reader can drive.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "../shell/desktopbustesting.h"
#include "mainwindow.h"
#include "batch.h"
#include "jobliststore.h"
#include "outputmark.h"
#include "shellservices.h"
#include "uitesthelpers.h"
#include "visibletext.h"

namespace {

using BusTest::DesktopOnPrivateBus;
using BusTest::WaitFor;

// The rows as the saved file holds them (read directly, as the next start would).
QList<SavedRow> savedRows(const QString& folder)
{
    // Reads the file straight from disk, bypassing the store. When it is missing or cannot be
    // opened the result is an empty list, so a WaitFor that polls for a row count keeps polling
    // rather than failing while the debounced save has not yet happened.
    QFile file(folder + QStringLiteral("/joblist.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<SavedRow> rows;
    // If the bytes are not JSON, or the top level is not an object, fromJson and object() yield an
    // empty object, so "rows" is an empty array and the loop adds nothing.
    for (const QJsonValue& value :
         QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("rows")).toArray()) {
        const QJsonObject row = value.toObject();
        // The state name becomes a RowState through its index in the list below, so this depends
        // on the list being in the same order as RowState's values. For example, "stopped" gives 3
        // and so RowState(3). A name that is missing or unknown gives indexOf -1, which std::max
        // turns into RowState(0).
        const QString state = row.value(QLatin1String("state")).toString();
        const QStringList states{"ready", "converting", "converted", "stopped", "failed"};
        rows.append({row.value(QLatin1String("path")).toString(),
                     row.value(QLatin1String("status")).toString(),
                     row.value(QLatin1String("output")).toString(),
                     RowState(std::max(0, int(states.indexOf(state))))});
    }
    return rows;
}

// Keeps the rows' order, so tests can compare the saved order and not only the set of paths.
QStringList pathsOf(const QList<SavedRow>& rows)
{
    QStringList paths;
    for (const SavedRow& row : rows)
        paths << row.path;
    return paths;
}

// The ASSERT in this void helper returns only from the helper, not from the calling test. A failed
// open therefore stops the write but not the test, and the test then fails on its own checks of
// the file.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
    file.write(bytes);
}

// A missing file reads as an empty array, so comparing it with expected bytes fails instead of
// throwing.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts the copies the store has moved aside under the "joblist.json.damaged-*" pattern, hidden
// ones included, so a test can check that exactly one was made and read it back.
QStringList setAside(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("joblist.json.damaged-*")},
                                  QDir::Files | QDir::Hidden);
}

// ---------------------------------------------------------------------------------------------
// The store on its own.

TEST(JobListStoreTest, KeepsTheListInAPrivateFolderForOneWindowAtATime)
{
    // Two levels below a fresh folder, neither of which exists yet, so claim() has to create the
    // missing parents itself.
    const QString folder =
        TestSupport::NewFolder(QStringLiteral("state")) + QStringLiteral("/deeper/quelmora");
    auto first = std::make_unique<JobListStore>(folder);
    // claim() is what creates the folder, so it must succeed before the stat below can find
    // anything.
    ASSERT_TRUE(first->claim());
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
    // Masking with 0777 keeps only the permission bits, so the check is owner rwx and nothing for
    // group or others, whatever the file-type bits are.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "other accounts cannot list the user's files";

    // One path has a space, one has non-ASCII letters, and one row has an empty output, so save
    // followed by load must round-trip each of these exactly (compared by SavedRow equality).
    const QList<SavedRow> rows{{QStringLiteral("/v/a b.mkv"), RowStatus::Converted,
                                QStringLiteral("/o/Converted-a b.mp4")},
                               {QStringLiteral("/v/\u00e9t\u00e9.avi"),
                                QStringLiteral("Error: Cannot find the file"), QString()}};
    ASSERT_TRUE(first->save(rows));
    ASSERT_EQ(::stat(QFile::encodeName(first->filePath()).constData(), &info), 0);
    // The list file is owner read and write only, matching its private folder.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(first->load().rows, rows);

    // A second copy of the program cannot take the list, nor write it, while the first lives.
    JobListStore second(folder);
    // The lock is held by `first`, so every operation by the second store fails or returns
    // nothing.
    EXPECT_FALSE(second.claim());
    EXPECT_FALSE(second.save({}));
    EXPECT_TRUE(second.load().rows.isEmpty());
    // Read directly from disk: the refused save({}) left the first store's rows untouched.
    EXPECT_EQ(savedRows(folder), rows);

    // Once the first is gone (however it ended: the kernel drops the lock), the list is free.
    first.reset();
    // Destroying `first` released the lock, so the same `second` object can now claim the folder
    // it was refused before.
    ASSERT_TRUE(second.claim());
    EXPECT_EQ(second.load().rows, rows);
    // remove() deletes the file itself. The window tests below rely on this for a normal close.
    second.remove();
    EXPECT_FALSE(QFileInfo::exists(second.filePath()));
}

// A state folder the list cannot be kept in is said as such, never blamed on another window.
TEST(JobListStoreTest, AFolderThatCannotBeUsedIsSaidAsSuch)
{
    // Who may make each case: the superuser writes anywhere, only the superuser gives away.
    enum Who { Anyone, User, Superuser };
    // Each case builds one kind of unusable folder through `make`, and `says` is the tail the
    // claim problem must end with, followed by a full stop.
    const struct {
        const char* what;
        Who who;
        std::function<void(const QString& folder)> make;
        const char* says;
    } cases[] = {
        {"read-only", User,
         [](const QString& folder) {
             // 0500 leaves the owner read and search but no write. Only an account that permission
             // checks apply to sees the refusal, hence User.
             QDir().mkpath(folder);
             ::chmod(QFile::encodeName(folder).constData(), 0500);
         },
         "cannot be written (Permission denied)"},
        {"another user's", Superuser,
         [](const QString& folder) {
             QDir().mkpath(folder);
             // chown to another owner needs the superuser. A failed ASSERT here returns only from
             // the lambda, and the checks after it then run on a folder that kept its owner.
             ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
         },
         "belongs to another user"},
        {"a file", Anyone, [](const QString& folder) { writeFile(folder, "x"); },
         "is not a folder"},
        {"a link to a folder", Anyone,
         [](const QString& folder) {
             // The path is a symlink that resolves to a real folder, and it is still reported as
             // not a folder, so the store does not follow a link in place of its folder.
             QFile::link(TestSupport::NewFolder(QStringLiteral("elsewhere")), folder);
         },
         "is not a folder"},
        {"a link in place of the lock", Anyone,
         [](const QString& folder) {
             QDir().mkpath(folder);
             // The lock file's name is taken by a symlink to a system file. The store must refuse
             // the folder rather than open or lock through the link.
             QFile::link(QStringLiteral("/etc/passwd"), folder + QStringLiteral("/joblist.lock"));
         },
         "holds a link in place of its lock file"},
    };
    // The superuser passes permission checks, so the read-only case cannot fail for it and is
    // skipped. Only the superuser can chown, so the other-owner case runs only as root.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if ((c.who == User && ::geteuid() == 0) || (c.who == Superuser && ::geteuid() != 0))
            continue;
        // A fresh parent for each case, so what one case leaves behind cannot change what the next
        // one sees.
        const QString folder =
            TestSupport::NewFolder(QStringLiteral("state")) + QStringLiteral("/quelmora");
        c.make(folder);
        JobListStore store(folder);
        EXPECT_FALSE(store.claim());
        // The problem text is checked by its fixed opening and its case-specific ending, the same
        // sentence the window shows when it cannot keep its list.
        EXPECT_TRUE(store.claimProblem().startsWith(
            QStringLiteral("The list is not kept for the next start: the folder this program "
                           "keeps it in ")))
            << qPrintable(store.claimProblem());
        EXPECT_TRUE(store.claimProblem().endsWith(QLatin1String(c.says) + QLatin1Char('.')))
            << qPrintable(store.claimProblem());
        // An unusable folder refuses saves as well, not only the claim.
        EXPECT_FALSE(store.save({{QStringLiteral("/v/a.mp4"), RowStatus::Ready, QString()}}));
    }
}

TEST(JobListStoreTest, ADamagedOrForeignFileIsSetAsideNeverTrusted)
{
    // Each entry is bytes found at the list's path: broken JSON, JSON of the wrong shape or
    // version, or fields with the wrong type or an unsafe value, and sizes beyond the store's
    // limits.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"cut short",
         R"({"format":"quelmora-job-list","version":1,"rows":[{"path":"/v/a.mp4","sta)"},
        {"empty", ""},
        {"not ours", R"({"format":"something-else","version":1,"rows":[]})"},
        {"a later version", R"({"format":"quelmora-job-list","version":2,"rows":[]})"},
        {"a row without a path",
         R"({"format":"quelmora-job-list","version":1,"rows":[{"status":"Ready..."}]})"},
        {"a row that is no object",
         R"({"format":"quelmora-job-list","version":1,"rows":["/v/a.mp4"]})"},
        {"binary", QByteArray("\x00\xff\xfe garbage", 12)},
        {"a relative path",
         R"({"format":"quelmora-job-list","version":1,"rows":[{"path":"v/a.mp4","status":"Ready..."}]})"},
        {"a relative output",
         R"({"format":"quelmora-job-list","version":1,"rows":[{"path":"/v/a.mp4","status":"Converted","output":"../../etc/passwd"}]})"},
        {"a state of no known name",
         R"({"format":"quelmora-job-list","version":1,"rows":[{"path":"/v/a.mp4","status":"Converted","state":"done"}]})"},
        {"a state that is no text",
         R"({"format":"quelmora-job-list","version":1,"rows":[{"path":"/v/a.mp4","status":"Converted","state":2}]})"},
        {"an output that is no text",
         R"({"format":"quelmora-job-list","version":1,"rows":[{"path":"/v/a.mp4","status":"Converted","output":7}]})"},
        {"a path longer than any", R"({"format":"quelmora-job-list","version":1,"rows":[{"path":"/)"
                                       + QByteArray(5000, 'a') + R"(","status":"Ready..."}]})"},
        {"a status of a megabyte",
         R"({"format":"quelmora-job-list","version":1,"rows":[{"path":"/v/a.mp4","status":")"
             + QByteArray(1 << 20, 'x') + R"("}]})"},
        {"more rows than a list holds",
         [] {
             // Built inside an immediately invoked lambda so the generated bytes can sit in the
             // table. 50001 rows, each ending in a comma.
             QByteArray bytes = R"({"format":"quelmora-job-list","version":1,"rows":[)";
             for (int i = 0; i < 50001; ++i)
                 bytes += R"({"path":"/v/)" + QByteArray::number(i) + R"(","status":"Ready..."},)";
             // Removes the comma after the last row so the array is valid JSON, and only the row
             // count is wrong.
             bytes.chop(1);
             return bytes + "]}";
         }()},
        {"larger than a list can be",
         R"({"format":"quelmora-job-list","version":1,"rows":[],"padding":")"
             + QByteArray(9 << 20, ' ') + R"("})"},
    };
    // Each case gets its own folder, so exactly one set-aside file is expected per case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = TestSupport::NewFolder(QStringLiteral("state"));
        JobListStore store(folder);
        ASSERT_TRUE(store.claim());
        // Written after claim(), so the store holds its lock and load() reads the planted bytes as
        // its own file.
        writeFile(store.filePath(), c.bytes);

        // Every case must end the same way: no rows, a problem to report, and the file moved out
        // of the way.
        const JobListStore::Loaded loaded = store.load();
        EXPECT_TRUE(loaded.rows.isEmpty());
        EXPECT_FALSE(loaded.problem.isEmpty());
        // Set aside beside it, unchanged, never deleted.
        EXPECT_FALSE(QFileInfo::exists(store.filePath()));
        // The copy is compared byte for byte with what was written. The store renames the file and
        // never rewrites it.
        const QStringList aside = setAside(folder);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(readBytes(folder + QLatin1Char('/') + aside.first()), c.bytes);
        // The problem names the set-aside file, so the user can find it.
        EXPECT_TRUE(loaded.problem.contains(aside.first())) << qPrintable(loaded.problem);
        // Nothing left to complain about at the next start.
        EXPECT_TRUE(store.load().problem.isEmpty());
    }
}

// A list saved before the rows' states were kept: each state comes from its row's text.
TEST(JobListStoreTest, AnOlderListWithoutStatesLoadsWithTheStatesItsTextsStandFor)
{
    // Rows here carry no "state" key, so load() has to infer each state from the row's status
    // text.
    const QString folder = TestSupport::NewFolder(QStringLiteral("state"));
    JobListStore store(folder);
    ASSERT_TRUE(store.claim());
    writeFile(store.filePath(),
              R"({"format":"quelmora-job-list","version":1,"rows":[)"
              R"({"path":"/v/a.mp4","status":"Converting..."},)"
              R"({"path":"/v/b.mp4","status":"Converted","output":"/v/Converted-b.mp4"},)"
              R"({"path":"/v/c.mp4","status":"Error: Cannot convert this file"},)"
              R"({"path":"/v/d.mp4","status":"Stopped"},)"
              R"({"path":"/v/e.mp4","status":"Ready..."}]})");
    // An older list without states is not damage: no problem is reported and nothing is set aside.
    const JobListStore::Loaded loaded = store.load();
    EXPECT_TRUE(loaded.problem.isEmpty()) << qPrintable(loaded.problem);
    QList<RowState> states;
    for (const SavedRow& row : loaded.rows)
        states << row.state;
    EXPECT_EQ(states, (QList<RowState>{RowState::Converting, RowState::Converted, RowState::Failed,
                                       RowState::Stopped, RowState::Ready}));
    // Saved again, the states are written with the texts and come back as they were.
    ASSERT_TRUE(store.save(loaded.rows));
    // After a save the inferred state is written out explicitly, shown here by the failed row's
    // key.
    EXPECT_TRUE(readBytes(store.filePath()).contains(R"("state":"failed")"));
    // A second load gives exactly the rows the inference produced.
    EXPECT_EQ(store.load().rows, loaded.rows);
}

// ---------------------------------------------------------------------------------------------
// The window with its saved list.

class SavedListTest : public ::testing::Test {
protected:
    // Each test gets a fresh state folder and sources folder, so a window made by window() finds
    // only what the test put there.
    void SetUp() override
    {
        UiTest::FreshProgramState();
        folder = TestSupport::NewFolder(QStringLiteral("state"));
        sources = TestSupport::NewFolder(QStringLiteral("sources"));
    }
    void TearDown() override { UiTest::RestoreProgramState(); }

    // Every call makes a new MainWindow with its own JobListStore on the same folder. Two windows
    // in one test therefore contend for the same lock. `claimed` reports keepListIn's result, and
    // a null pointer means the caller ignores it.
    std::unique_ptr<MainWindow> window(bool* claimed = nullptr)
    {
        auto form = std::make_unique<MainWindow>();
        const bool took = form->keepListIn(std::make_unique<JobListStore>(folder));
        if (claimed)
            *claimed = took;
        return form;
    }
    // The file only needs to exist with some content. The rows here are listed, saved and played,
    // never really converted.
    QString source(const QString& name)
    {
        const QString path = sources + QLatin1Char('/') + name;
        writeFile(path, "not really a video");
        return path;
    }

    QString folder;
    QString sources;
};

// Moving rows with the keys' actions: a block keeps its own order, a row at an end stays, and
// the saved list follows the order the list shows.
TEST_F(SavedListTest, MovedRowsKeepTheirNewOrderInTheSavedList)
{
    auto form = window();
    // Rows start in the order a, b, c, d, so indexes 0 to 3 in `expected` refer back to this list.
    const QStringList paths{source("a.mp4"), source("b.mp4"), source("c.mp4"), source("d.mp4")};
    form->addFiles(paths);
    // Replaces the whole selection, so each step acts only on the rows it names.
    const auto select = [&](const QList<int>& rows) {
        form->Lv->clearSelection();
        for (const int row : rows)
            form->Lv->topLevelItem(row)->setSelected(true);
    };
    // Turns an order of indexes into the paths in that order, for comparison with the captions.
    const auto pathsIn = [](const QStringList& all, const QList<int>& order) {
        QStringList list;
        for (const int i : order)
            list << all.at(i);
        return list;
    };
    // A pointer to a QAction* member lets one table drive different actions; it is applied with .*
    // below. The steps build on each other. From a,b,c,d: {1,3} to the top gives b,d,a,c, then b
    // up stays, then a up gives b,a,d,c, then b down with c at the end gives a,b,d,c.
    const struct {
        const char* what;
        QList<int> selected;
        QAction* MainWindow::*action;
        QList<int> expected;  // indexes into `paths`
    } steps[] = {
        {"to the top, two rows in their order", {1, 3}, &MainWindow::actMoveToTop, {1, 3, 0, 2}},
        {"the top row up: stays", {0}, &MainWindow::actMoveUp, {1, 3, 0, 2}},
        {"a row up", {2}, &MainWindow::actMoveUp, {1, 0, 3, 2}},
        {"two apart down, the last stays", {0, 3}, &MainWindow::actMoveDown, {0, 1, 3, 2}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        select(step.selected);
        QAction* action = (*form).*(step.action);
        // Asserted first, so a step measures the move itself and not an action that was disabled.
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_EQ(UiTest::Captions(*form), pathsIn(paths, step.expected));
        // The job list behind the view must follow the same order, because it is what gets saved.
        for (int row = 0; row < form->rowCount(); ++row)
            EXPECT_EQ(form->jobList().at(row).path, UiTest::Captions(*form).at(row));
    }
    EXPECT_EQ(form->actMoveUp->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Up));
    EXPECT_EQ(form->actMoveDown->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Down));
    EXPECT_EQ(form->actMoveToTop->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Home));
    // With every row selected there is no unselected row to move past, so moving up is disabled.
    select({0, 1, 2, 3});
    EXPECT_FALSE(form->actMoveUp->isEnabled()) << "every row selected: nothing to pass";

    // The last step's order: a,b,d,c. Saving is delayed, so the disk is polled for up to five
    // seconds.
    const QStringList expected = pathsIn(paths, {0, 1, 3, 2});
    ASSERT_TRUE(WaitFor(
        [&] {
            QStringList saved;
            for (const SavedRow& row : savedRows(folder))
                saved << row.path;
            return saved == expected;
        },
        5000));
}

TEST_F(SavedListTest, AListLeftBehindComesBackWithItsStatuses)
{
    const QString output = sources + QStringLiteral("/Converted-b.mp4");
    // A real file at the converted row's output, so the row comes back with a file it can name.
    writeFile(output, QByteArray(6000, 'x'));
    {
        // A store in its own scope stands for the previous session. Its destruction at the closing
        // brace releases the lock so the window can claim the folder.
        JobListStore left(folder);
        ASSERT_TRUE(left.claim());
        ASSERT_TRUE(
            left.save({{source("a.mp4"), RowStatus::Converting, QString(), RowState::Converting},
                       {source("b.mp4"), RowStatus::Converted, output, RowState::Converted},
                       {source("c.mp4"), QStringLiteral("Error: Cannot convert this file"),
                        QString(), RowState::Failed},
                       {source("d.mp4"), RowStatus::Stopped, QString(), RowState::Stopped},
                       {source("e.mp4"), RowStatus::Ready, QString(), RowState::Ready}}));
    }
    bool claimed = false;
    auto form = window(&claimed);
    ASSERT_TRUE(claimed);
    // The row saved as converting comes back as ready, since its encoder did not outlive the last
    // session. The other rows keep their saved text.
    EXPECT_EQ(UiTest::Statuses(*form),
              (QStringList{RowStatus::Ready, RowStatus::Converted,
                           QStringLiteral("Error: Cannot convert this file"), RowStatus::Stopped,
                           RowStatus::Ready}));
    EXPECT_EQ(form->rowOutput(1), output);
    EXPECT_TRUE(form->rowOutput(0).isEmpty());
    // The restore is reported on the progress line, which the bar displays as its text.
    EXPECT_EQ(form->progressLine(), QStringLiteral("5 files came back from the last session."));
    EXPECT_EQ(form->ProgressBar1->text(), form->progressLine());
    EXPECT_EQ(form->rowImageIndex(4), 4);
    // The job list holds each row's kind beside its text, and the output it names.
    const QList<RowState> states{RowState::Ready, RowState::Converted, RowState::Failed,
                                 RowState::Stopped, RowState::Ready};
    ASSERT_EQ(form->jobList().size(), 5);
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(form->jobList().at(row).state, states.at(row)) << row;
        EXPECT_EQ(form->jobList().at(row).status, UiTest::StatusOf(*form, row)) << row;
    }
    EXPECT_EQ(form->jobList().at(1).output, output);
    // What a row may do comes back with it: the failed and the stopped rows may be converted
    // again, the converted one and those still to convert may not.
    for (int row = 0; row < 5; ++row) {
        form->Lv->clearSelection();
        form->Lv->topLevelItem(row)->setSelected(true);
        form->updateRowActions();
        EXPECT_EQ(form->actConvertAgain->isEnabled(), row == 2 || row == 3) << row;
    }
    // The corrected ready state reaches the file only after the delayed save, hence the wait.
    ASSERT_TRUE(WaitFor([&] { return savedRows(folder).value(0).state == RowState::Ready; }, 5000))
        << "its encoder ended with the last session";
    const QList<SavedRow> kept = savedRows(folder);
    ASSERT_EQ(kept.size(), 5);
    // The other rows' states are written back unchanged.
    EXPECT_EQ(kept[1].state, RowState::Converted);
    EXPECT_EQ(kept[2].state, RowState::Failed);

    // Said once: the next change of the list replaces it.
    form->addFiles({source("f.mp4")});
    // Any change to the list replaces the restore message.
    EXPECT_NE(form->progressLine(), QStringLiteral("5 files came back from the last session."));
    ASSERT_TRUE(WaitFor([&] { return savedRows(folder).size() == 6; }, 5000));
    // The first row was saved as converting and is now rewritten as it reads in the window, ready.
    EXPECT_EQ(savedRows(folder).first().status, RowStatus::Ready) << "saved as it now reads";

    // A normal close forgets it.
    form->close();
    // After a normal close the file is gone, so the next start restores nothing.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/joblist.json")));
}

TEST_F(SavedListTest, ChangesAreSavedTogetherAndASignalsCloseKeepsTheList)
{
    auto form = window();
    form->addFiles({source("a.mp4"), source("b.mp4"), source("c.mp4")});
    // Wait until the three added rows are on disk, so the checks below start from a known saved
    // state, every status ready.
    ASSERT_TRUE(WaitFor([&] { return savedRows(folder).size() == 3; }, 5000));

    // A burst of changes is not written one by one while it happens: the file catches up
    // shortly after.
    // A row's status changes while it converts.
    for (int row = 0; row < 3; ++row)
        form->rowStarted(row, row + 1, 3);
    // A burst of 200 changes. Row i % 3 alternates between converting (odd i) and ready (even i).
    // Row 2's last change, at i = 197, leaves it converting before it is set to stopped below.
    for (int i = 0; i < 200; ++i)
        form->setRowStatus(i % 3, i % 2 ? RowStatus::Converting : RowStatus::Ready);
    form->setRowStatus(2, RowStatus::Stopped);
    // Read at once after the burst: the file still holds the ready saved earlier, so no write
    // happened for each change.
    EXPECT_EQ(savedRows(folder).at(2).status, RowStatus::Ready);
    // Within five seconds the delayed save catches up with the row's final stopped status.
    ASSERT_TRUE(
        WaitFor([&] { return savedRows(folder).at(2).status == RowStatus::Stopped; }, 5000));

    form->Lv->topLevelItem(1)->setSelected(true);
    form->btnRemoveClick();
    form->setRowStatus(0, RowStatus::Converting);
    // The close writes pending changes at once. The file is read below with no wait and already
    // holds the removal and the converting status.
    form->closeBySignal();  // a logout: the list stays for the next start, as it stood
    const QList<SavedRow> kept = savedRows(folder);
    EXPECT_EQ(pathsOf(kept), (QStringList{sources + "/a.mp4", sources + "/c.mp4"}));
    EXPECT_EQ(kept.first().status, RowStatus::Converting);

    // Nothing is written after the close, whatever the ending batch still changes.
    form->setRowStatus(0, RowStatus::Stopped);
    // A 600 ms wait gives any pending delayed save time to run.
    TestSupport::WaitUntil([] { return false; }, 600);
    EXPECT_EQ(savedRows(folder).first().status, RowStatus::Converting);
    // Destroying the window releases the lock, so a new window can claim the folder and restore
    // the two rows kept at the close.
    form.reset();
    EXPECT_EQ(window()->rowCount(), 2);
}

TEST_F(SavedListTest, ASecondWindowNeitherRestoresNorOverwritesTheFirstOnesList)
{
    auto first = window();
    first->addFiles({source("a.mp4")});
    // The first window holds the lock, and its one row is on disk before the second window is
    // made.
    ASSERT_TRUE(WaitFor([&] { return savedRows(folder).size() == 1; }, 5000));

    // Starts as true, so the EXPECT_FALSE below shows that window() really wrote false.
    bool claimed = true;
    auto second = window(&claimed);
    EXPECT_FALSE(claimed);
    EXPECT_EQ(second->rowCount(), 0) << "the first window's list is not taken over";
    EXPECT_TRUE(second->progressLine().contains(QStringLiteral("Another Quelmora window")));
    second->addFiles({source("x.mp4"), source("y.mp4")});
    // 800 ms is enough for any save the second window might attempt. The file must still hold only
    // the first window's row.
    TestSupport::WaitUntil([] { return false; }, 800);
    second->close();
    EXPECT_EQ(pathsOf(savedRows(folder)), QStringList{sources + "/a.mp4"});

    first->close();
    // Closing the owning window deletes the file, whatever the refused window did.
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/joblist.json")));
}

TEST_F(SavedListTest, ADamagedFileIsSetAsideAndTheWindowOpensEmpty)
{
    // The JSON is cut off, so the store must set the file aside.
    writeFile(folder + QStringLiteral("/joblist.json"),
              "{\"format\": \"quelmora-job-list\", \"rows\": [");
    bool claimed = false;
    auto form = window(&claimed);
    // A damaged file is no lock conflict: the window still claims the folder and will save its new
    // list there.
    EXPECT_TRUE(claimed);
    EXPECT_EQ(form->rowCount(), 0);
    EXPECT_TRUE(form->progressLine().startsWith(
        QStringLiteral("The list saved by the last session could not be used")))
        << qPrintable(form->progressLine());
    // Exactly one set-aside copy, so the damaged bytes are kept for inspection.
    EXPECT_EQ(setAside(folder).size(), 1);
    // The window goes on and keeps its new list.
    form->addFiles({source("a.mp4")});
    ASSERT_TRUE(WaitFor([&] { return savedRows(folder).size() == 1; }, 5000));
}

TEST_F(SavedListTest, AFolderThatCannotBeUsedIsSaidInTheWindow)
{
    // A plain file in place of the folder makes claim() fail with the "is not a folder" reason.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    writeFile(folder, "a file where the folder should be");
    // Starts as true so the expectation below really tests what window() wrote.
    bool claimed = true;
    auto form = window(&claimed);
    EXPECT_FALSE(claimed);
    EXPECT_EQ(form->progressLine(),
              QStringLiteral("The list is not kept for the next start: the folder this program "
                             "keeps it in is not a folder."));
}

// A save that fails later (the disk filled, the folder changed under the window) is said once,
// not at every change, and said again only after saving worked in between.
TEST_F(SavedListTest, ASaveThatFailsIsSaidOnce)
{
    auto form = window();
    // A directory with the list file's name, so every save fails until it is removed.
    QDir().mkpath(folder + QStringLiteral("/joblist.json"));  // nothing can take its name
    const QString said = QStringLiteral("The list could not be saved");
    form->addFiles({source("a.mp4")});
    // The failure is reported only when the delayed save runs, hence the wait.
    ASSERT_TRUE(WaitFor([&] { return form->progressLine().startsWith(said); }, 5000));
    EXPECT_TRUE(
        form->progressLine().endsWith(QStringLiteral("it may not come back after a crash.")))
        << qPrintable(form->progressLine());

    // A second failed save, given 800 ms to happen, must not report the failure again.
    form->addFiles({source("b.mp4")});
    TestSupport::WaitUntil([] { return false; }, 800);
    EXPECT_FALSE(form->progressLine().startsWith(said)) << "said once";

    // With the directory gone, saving works again and writes all three rows.
    QDir(folder).rmdir(QStringLiteral("joblist.json"));
    form->addFiles({source("c.mp4")});
    ASSERT_TRUE(WaitFor([&] { return savedRows(folder).size() == 3; }, 5000));
    // The saved file is deleted so that a directory can take its name once more.
    QFile::remove(folder + QStringLiteral("/joblist.json"));
    QDir().mkpath(folder + QStringLiteral("/joblist.json"));
    form->addFiles({source("d.mp4")});
    // Saving worked in between, so this new failure is reported again.
    EXPECT_TRUE(WaitFor([&] { return form->progressLine().startsWith(said); }, 5000));
}

// A small MP4 carrying `mark` as this program's outputs do.
QString markedMp4(const QString& path, const QString& mark)
{
    // Uses the system FFmpeg to make a one-second 32x32 test pattern in H.264.
    // "+use_metadata_tags" lets the MP4 carry the custom OutputMarkKey tag with `mark` as its
    // value.
    QProcess ffmpeg;
    ffmpeg.start(TestSupport::SystemFfmpeg(),
                 {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                  QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                  QStringLiteral("-i"), QStringLiteral("testsrc=size=32x32:rate=5"),
                  QStringLiteral("-t"), QStringLiteral("1"), QStringLiteral("-c:v"),
                  QStringLiteral("libx264"), QStringLiteral("-movflags"),
                  QStringLiteral("+use_metadata_tags"), QStringLiteral("-metadata"),
                  OutputMarkKey + QLatin1Char('=') + mark, path});
    // EXPECT rather than ASSERT: on a failed or slow run the path is still returned, and the play
    // checks then fail on a missing or unmarked file.
    EXPECT_TRUE(ffmpeg.waitForFinished(60000));
    EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    return path;
}

// What a saved list names as a row's output is opened only when the file checks out as that
// row's output; a tampered row opens nothing.
TEST_F(SavedListTest, PlayOpensOnlyAFileThatChecksOutAsTheRowsOutput)
{
    QStringList opened;
    // Records each URL instead of launching anything and reports success, so the only thing under
    // test is whether the window asks to open the file.
    SetUrlOpener([&](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    });
    const QString a = source("a.mkv");
    const QString b = source("b.mkv");
    const QString outputs = TestSupport::NewFolder(QStringLiteral("outputs"));
    // Marked for source a, so this is the row's real output.
    const QString good = markedMp4(outputs + QStringLiteral("/Converted-a.mp4"), OutputMarkFor(a));
    const QString second = outputs + QStringLiteral("/Converted-a (2).mp4");
    // A byte copy with the "(2)" suffix of a second output of the same source, which still counts
    // as the row's.
    QFile::copy(good, second);
    const QString otherSources =
        markedMp4(outputs + QStringLiteral("/Converted-b.mp4"), OutputMarkFor(b));
    const QString unmarked = outputs + QStringLiteral("/Converted-a (3).mp4");
    // Only the first 100 bytes of the good file, named like an output of a, so the name matches
    // but the file is cut short.
    writeFile(unmarked, readBytes(good).left(100));
    const QString link = outputs + QStringLiteral("/Converted-a (4).mp4");
    // A symlink to the good output. The window must not follow it even though its target would
    // pass.
    QFile::link(good, link);
    const QString misnamed = outputs + QStringLiteral("/holiday.mp4");
    // The same bytes under a name that is not an output name for a.
    QFile::copy(good, misnamed);
    const QString system = QStringLiteral("/etc/passwd");

    const struct {
        const char* what;
        QString output;
        bool opened;
    } cases[] = {
        {"the row's output", good, true},
        {"its \"(2)\"", second, true},
        {"a system file", system, false},
        {"another source's output", otherSources, false},
        {"a file without the row's mark", unmarked, false},
        {"a link to the row's output", link, false},
        {"the row's output under another name", misnamed, false},
    };
    // Each case leaves behind a list with one converted row naming the candidate, then a new
    // window restores it and plays the row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            JobListStore left(folder);
            ASSERT_TRUE(left.claim());
            // The store goes out of scope at the closing brace and releases the lock, so window()
            // below can claim the folder.
            ASSERT_TRUE(left.save({{a, RowStatus::Converted, c.output}}));
        }
        auto form = window();
        ASSERT_EQ(form->rowCount(), 1);
        form->Lv->topLevelItem(0)->setSelected(true);
        opened.clear();
        form->playSelected();
        // Either exactly the candidate is opened, or nothing is.
        EXPECT_EQ(opened, c.opened ? QStringList{c.output} : QStringList());
        if (!c.opened) {
            // A refused file is reported on the progress line and not skipped silently.
            EXPECT_TRUE(form->progressLine().startsWith(
                QStringLiteral("The converted file was not opened")));
        }
        // Keeps the list as it stood. The window is destroyed at the end of this iteration, which
        // frees the lock for the next case's store.
        form->closeBySignal();
    }
    // The source changed since: its output is no longer known to be this row's.
    {
        JobListStore left(folder);
        ASSERT_TRUE(left.claim());
        ASSERT_TRUE(left.save({{a, RowStatus::Converted, good}}));
    }
    // Overwrites the source after its output was marked.
    writeFile(a, "another video now");
    auto form = window();
    form->Lv->topLevelItem(0)->setSelected(true);
    opened.clear();
    form->playSelected();
    // Even the output that passed in the first case is now refused.
    EXPECT_TRUE(opened.isEmpty());
    // The opener captured the local `opened` by reference; clearing it keeps later tests from
    // calling into this finished test's frame.
    SetUrlOpener({});
}

// Names are outside input: the list shows their control and direction characters, so a
// right-to-left override cannot turn "evil\u202Efdp.mp4" into "evilmp4.pdf"; the row still
// converts, saves and looks at the exact path.
TEST_F(SavedListTest, NamesAreShownWithTheirControlCharactersVisible)
{
    // Contains a right-to-left override.
    const QString tricky = source(QStringLiteral("evil\u202Efdp.mkv"));
    // Contains a newline and a directional isolate.
    const QString broken = source(QStringLiteral("two\nlines\u2067.mkv"));
    auto form = window();
    form->addFiles({tricky, broken});
    // The override is shown as the text <U+202E>, so the name reads in its stored order.
    EXPECT_EQ(form->Lv->topLevelItem(0)->text(0), sources + QStringLiteral("/evil<U+202E>fdp.mkv"));
    EXPECT_EQ(form->Lv->topLevelItem(1)->text(0),
              sources + QStringLiteral("/two\u240Alines<U+2067>.mkv"));
    // The tooltip's first line is the same visible form, followed by a real newline that separates
    // it from the rest.
    EXPECT_TRUE(form->rowToolTip(0).startsWith(sources + QStringLiteral("/evil<U+202E>fdp.mkv\n")));
    // Captions give the exact stored paths, with no visible substitutes in them.
    EXPECT_EQ(UiTest::Captions(*form), (QStringList{tricky, broken}));
    ASSERT_TRUE(WaitFor([&] { return savedRows(folder).size() == 2; }, 5000));
    // The saved file holds the exact paths, not their displayed forms.
    EXPECT_EQ(pathsOf(savedRows(folder)), (QStringList{tricky, broken}));
    // Listed once, by the exact path: adding it again adds nothing.
    form->addFiles({tricky});
    // Listing is by exact path, so the file added again is a duplicate and adds no row.
    EXPECT_EQ(form->rowCount(), 2);
}

TEST(VisibleTextTest, ControlAndDirectionCharactersBecomeVisibleAndNothingElse)
{
    // Hebrew, accented and CJK letters are unchanged. C0 controls and DEL become Unicode control
    // pictures (tab U+2409, CR U+240D, ESC U+241B, DEL U+2421). C1 controls, embeddings,
    // overrides, isolates, marks and line or paragraph separators become <U+XXXX>.
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {QStringLiteral("plain name.mkv"), QStringLiteral("plain name.mkv")},
        {QStringLiteral("\u05E9\u05DC\u05D5\u05DD.mkv"),
         QStringLiteral("\u05E9\u05DC\u05D5\u05DD.mkv")},
        {QStringLiteral("\u00e9t\u00e9 \u65E5.mkv"), QStringLiteral("\u00e9t\u00e9 \u65E5.mkv")},
        {QStringLiteral("a\tb\rc\x1b[31m"), QStringLiteral("a\u2409b\u240Dc\u241B[31m")},
        {QStringLiteral("del\x7f"), QStringLiteral("del\u2421")},
        {QStringLiteral("c1\u0085\u009b"), QStringLiteral("c1<U+0085><U+009B>")},
        {QStringLiteral("\u202A\u202B\u202C\u202D\u202E"),
         QStringLiteral("<U+202A><U+202B><U+202C><U+202D><U+202E>")},
        {QStringLiteral("\u2066\u2067\u2068\u2069\u200E\u200F\u061C"),
         QStringLiteral("<U+2066><U+2067><U+2068><U+2069><U+200E><U+200F><U+061C>")},
        {QStringLiteral("line\u2028para\u2029"), QStringLiteral("line<U+2028>para<U+2029>")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VisibleText(c.text), c.shown) << qPrintable(c.shown);
}

// ---------------------------------------------------------------------------------------------
// The rows' actions.

class RowActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTest::FreshProgramState();
        // Records the URL and answers with desktopTakes, so a test can act as a desktop with or
        // without a program for the file.
        SetUrlOpener([this](const QUrl& url) {
            opened << url.toLocalFile();
            return desktopTakes;
        });
        folder = TestSupport::NewFolder(QStringLiteral("rows"));
        form = std::make_unique<MainWindow>();
        form->edOutputDir->setText(folder);
        // Rows as a batch leaves them: converted (with their files), failed, stopped, ready.
        QStringList paths;
        // The source files are never created. Only the outputs written below exist.
        for (const char* name : {"a", "b", "c", "d", "e"})
            paths << folder + QStringLiteral("/%1.mp4").arg(QLatin1String(name));
        form->addFiles(paths);
        // Rows 0 and 3 end converted. QChar(u'a' + row) names their outputs, so row 3 gives
        // Converted-d.mp4, and each output is a real 6000-byte file.
        for (int row : {0, 3}) {
            const QString output =
                folder + QStringLiteral("/Converted-%1.mp4").arg(QChar(u'a' + row));
            writeFile(output, QByteArray(6000, 'x'));
            // Each row is started before it is ended, as a batch would do it.
            form->rowStarted(row, 1, 1);
            form->rowEnded(row, RowEnd{RowEndKind::Converted, {}, RowStatus::Converted, output});
        }
        form->rowStarted(1, 1, 1);
        // Row 1 fails, row 2 is stopped and row 4 stays ready, which gives one row in each state
        // the action tests cover.
        form->rowEnded(1, RowEnd{RowEndKind::Failed,
                                 {RowFailure::CannotConvert},
                                 QStringLiteral("Error: Cannot convert this file"),
                                 QString()});
        form->rowStarted(2, 1, 1);
        form->rowEnded(2, RowEnd{RowEndKind::Stopped, {}, RowStatus::Stopped, QString()});
        // Shown, activated and focused on the list, so synthetic key presses reach the list and
        // its shortcuts.
        form->show();
        QApplication::setActiveWindow(form.get());
        form->Lv->setFocus();
    }
    void TearDown() override
    {
        form.reset();
        SetUrlOpener({});
        UiTest::RestoreProgramState();
    }

    // Sets both selection and current item. NoUpdate moves the current item to the first selected
    // row without changing the selection, so keys like Return act on a selected row.
    void select(const QList<int>& rows)
    {
        form->Lv->clearSelection();
        for (int row : rows)
            form->Lv->topLevelItem(row)->setSelected(true);
        if (!rows.isEmpty())
            form->Lv->setCurrentItem(form->Lv->topLevelItem(rows.first()), 0,
                                     QItemSelectionModel::NoUpdate);
    }
    // The output the window holds for a row, empty for rows that did not convert.
    QString output(int row) const { return form->rowOutput(row); }

    QString folder;
    QStringList opened;
    bool desktopTakes = true;  // false: the desktop has no program for what it is given
    std::unique_ptr<MainWindow> form;
};

TEST_F(RowActionsTest, ActionsTheDesktopCannotDoAreSaidInTheWindow)
{
    // Every opener call now reports failure, so each action has to say so in the window.
    desktopTakes = false;
    // Each case pairs an action with the start of the warning it must show. Row 3's output path is
    // read while the table is built, before the deleted-file case removes it.
    const struct {
        const char* what;
        std::function<void()> action;
        QString said;
    } cases[] = {
        {"Play without a video player",
         [&] {
             select({0});
             form->actPlay->trigger();
         },
         QStringLiteral("No program is set to play MP4 videos.")},
        {"Show in folder without a file manager",
         [&] {
             select({0});
             form->actShowInFolder->trigger();
         },
         QStringLiteral("No file manager is set to open folders.")},
        {"Open without a file manager", [&] { form->Button4->click(); },
         QStringLiteral("No file manager is set to open folders.")},
        {"Play a file deleted since it was converted",
         [&] {
             QFile::remove(output(3));
             select({3});
             form->actPlay->trigger();
         },
         QStringLiteral("The file %1 is no longer there").arg(output(3))},
        {"Open a folder that is gone",
         [&] {
             form->edOutputDir->setText(folder + QStringLiteral("/gone"));
             form->Button4->click();
         },
         QStringLiteral("The folder %1/gone does not exist").arg(folder)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Armed before the action, because the message box is modal and would otherwise block the
        // test.
        auto box = UiTest::AnswerNextMessageBox();
        c.action();
        // Waits up to 20 seconds, since the answer may arrive only after the desktop has been
        // asked.
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return box->seen; }, 20000));
        EXPECT_EQ(box->icon, QMessageBox::Warning);
        EXPECT_TRUE(box->text.startsWith(c.said)) << qPrintable(box->text);
    }
}

TEST_F(RowActionsTest, TheMenuOffersEveryActionAndEnablesWhatFitsTheSelection)
{
    // Fields follow this struct's own order, not the menu's.
    struct Enabled {
        bool play, show, again, remove, add, selectAll, tryOut;
        bool operator==(const Enabled&) const = default;
    };
    // Selections over the fixed rows: 0 and 3 converted, 1 failed, 2 stopped, 4 ready. With {2,3},
    // Play is enabled because row 3 converted, and Convert Again because row 2 stopped.
    const struct {
        const char* what;
        QList<int> rows;
        Enabled enabled;
    } cases[] = {
        {"nothing selected", {}, {false, false, false, false, true, true, false}},
        {"a converted row", {0}, {true, true, false, true, true, true, true}},
        {"a failed row", {1}, {false, false, true, true, true, true, true}},
        {"a stopped row", {2}, {false, false, true, true, true, true, true}},
        {"a ready row", {4}, {false, false, false, true, true, true, true}},
        // A try takes one row.
        {"converted and stopped", {2, 3}, {true, true, true, true, true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.rows);
        std::unique_ptr<QMenu> menu = form->makeRowMenu();
        QList<QAction*> items = menu->actions();
        items.removeIf([](QAction* action) { return action->isSeparator(); });
        // The Preset submenu comes after the moves.
        ASSERT_EQ(items.size(), 11);
        // The Preset submenu sits at index 8 and is taken out, leaving exactly ten actions to
        // compare in order.
        ASSERT_TRUE(items[8]->menu());
        EXPECT_EQ(items[8]->text(), QStringLiteral("Pr&eset"));
        items.removeAt(8);
        // Disabled, never hidden: the menu always has the same items.
        ASSERT_EQ(items, (QList<QAction*>{form->actPlay, form->actShowInFolder, form->actTry,
                                          form->actConvertAgain, form->actRemove, form->actMoveUp,
                                          form->actMoveDown, form->actMoveToTop, form->actAdd,
                                          form->actSelectAll}));
        for (QAction* action : items)
            EXPECT_TRUE(action->isVisible());
        const Enabled enabled{
            form->actPlay->isEnabled(),         form->actShowInFolder->isEnabled(),
            form->actConvertAgain->isEnabled(), form->actRemove->isEnabled(),
            form->actAdd->isEnabled(),          form->actSelectAll->isEnabled(),
            form->actTry->isEnabled()};
        EXPECT_EQ(enabled, c.enabled);
    }

    // While a batch runs the list cannot be changed and nothing else converts.
    select({1, 2});
    // Disables the buttons a running batch disables. The row actions follow those buttons.
    form->setButtonEnabled(BatchButton::Remove, false);
    form->setButtonEnabled(BatchButton::Convert, false);
    form->setButtonEnabled(BatchButton::AddFiles, false);
    EXPECT_FALSE(form->actRemove->isEnabled());
    EXPECT_FALSE(form->actConvertAgain->isEnabled());
    EXPECT_FALSE(form->actAdd->isEnabled());
    select({1});
    // Trying a single row is also refused while a batch is running.
    EXPECT_FALSE(form->actTry->isEnabled()) << "no try beside a batch";
    select({1, 2});
    // Delete, too, is refused during the batch: all five rows remain.
    UiTest::PressKey(form->Lv, Qt::Key_Delete);
    EXPECT_EQ(form->rowCount(), 5);
}

TEST_F(RowActionsTest, PlayOpensTheConvertedFilesByMenuEnterAndDoubleClick)
{
    select({0, 1, 3});
    form->actPlay->trigger();
    // Only rows with a converted output are opened, in row order.
    EXPECT_EQ(opened, (QStringList{output(0), output(3)})) << "a failed row has nothing to play";

    opened.clear();
    select({3});
    // Return acts on the current item that select() set.
    UiTest::PressKey(form->Lv, Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{output(3)});

    opened.clear();
    select({});
    // Press, release, double-click and release are sent to the viewport, where item views receive
    // mouse events. With nothing selected beforehand, the double-click itself plays row 0.
    const QRect cell = form->Lv->visualItemRect(form->Lv->topLevelItem(0));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent event(
            type, cell.center(), form->Lv->viewport()->mapToGlobal(cell.center()), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form->Lv->viewport(), &event);
    }
    EXPECT_EQ(opened, QStringList{output(0)});

    // A converted file removed since is not handed to the player.
    opened.clear();
    // The converted file is removed, so Play has nothing to hand over.
    QFile::remove(output(0));
    select({0});
    form->actPlay->trigger();
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(RowActionsTest, ShowInFolderAsksTheFileManagerToSelectTheFiles)
{
    // A desktop on a private bus whose file manager service records its calls.
    DesktopOnPrivateBus desktop;
    ASSERT_TRUE(desktop.ready());
    // Row 2 was stopped and has no output, so only rows 0 and 3 are passed, as file URLs.
    select({0, 2, 3});
    form->actShowInFolder->trigger();
    ASSERT_TRUE(
        WaitFor([&] { return !desktop.service->callsOf(QStringLiteral("ShowItems")).isEmpty(); }));
    const BusTest::RecordedCall call =
        desktop.service->callsOf(QStringLiteral("ShowItems")).first();
    EXPECT_EQ(call.interface, QStringLiteral("org.freedesktop.FileManager1"));
    EXPECT_EQ(call.arguments.value(0).toStringList(),
              (QStringList{QUrl::fromLocalFile(output(0)).toString(),
                           QUrl::fromLocalFile(output(3)).toString()}));
    // A short wait, so that a fallback opening, if there were one, would have shown in `opened`.
    TestSupport::WaitUntil([] { return false; }, 200);
    EXPECT_TRUE(opened.isEmpty()) << "the file manager took it";
}

TEST_F(RowActionsTest, ShowInFolderOpensTheFolderWithoutAFileManager)
{
    // With no file manager answering, the window opens the folders itself through the opener.
    DesktopOnPrivateBus desktop(false);  // a bus with nothing on it
    ASSERT_TRUE(desktop.ready());
    // Both outputs are in the same folder, so it is opened only once.
    select({0, 3});
    form->actShowInFolder->trigger();
    ASSERT_TRUE(WaitFor([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{QFileInfo(output(0)).absolutePath()})
        << "one folder, opened once";
}

TEST_F(RowActionsTest, KeysRemoveSelectAllAndAdd)
{
    // Delete removes the selected rows: one, then several.
    select({1});
    // Row 1, b.mp4, goes.
    UiTest::PressKey(form->Lv, Qt::Key_Delete);
    EXPECT_EQ(UiTest::Captions(*form), (QStringList{folder + "/a.mp4", folder + "/c.mp4",
                                                    folder + "/d.mp4", folder + "/e.mp4"}));
    select({0, 3});
    // After the first removal, rows 0 and 3 are a.mp4 and e.mp4, which leaves c and d.
    UiTest::PressKey(form->Lv, Qt::Key_Delete);
    EXPECT_EQ(UiTest::Captions(*form), (QStringList{folder + "/c.mp4", folder + "/d.mp4"}));

    // In the folder box, Delete and Ctrl+A are the text's.
    form->edOutputDir->setFocus();
    // With focus in the line edit, Ctrl+A selects its text and leaves the list's selection alone.
    UiTest::PressKey(form->edOutputDir, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(form->Lv->selectedItems().isEmpty());
    EXPECT_TRUE(form->edOutputDir->hasSelectedText());
    // Delete clears the selected text and removes no row.
    UiTest::PressKey(form->edOutputDir, Qt::Key_Delete);
    EXPECT_EQ(form->rowCount(), 2);
    EXPECT_TRUE(form->edOutputDir->text().isEmpty());

    form->Lv->setFocus();
    // Back in the list, Ctrl+A selects both remaining rows.
    UiTest::PressKey(form->Lv, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(form->Lv->selectedItems().size(), 2);

    // Ctrl+O, from anywhere in the window, is Add.
    auto answered =
        UiTest::AnswerNextModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    // Sent to the Settings button to show the shortcut works from any widget in the window. The
    // file dialog it opens is rejected at once.
    UiTest::PressKey(form->btnSettings, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(*answered);
}

// ---------------------------------------------------------------------------------------------
// Keyboard and screen reader.

TEST(AccessibleWindowTest, TabReachesEveryControlAndEachHasANameAndDescription)
{
    UiTest::FreshProgramState();
    MainWindow form;
    form.show();
    QApplication::setActiveWindow(&form);
    form.Lv->setFocus();
    ASSERT_EQ(form.focusWidget(), form.Lv);

    // The empty list says what to do, to the eye and to a screen reader.
    EXPECT_EQ(MainWindow::emptyListHint(), QStringLiteral("Drop videos or folders here, or press Add"));
    EXPECT_EQ(form.Lv->accessibleDescription(), MainWindow::emptyListHint());

    QList<QWidget*> walked;
    // Tabs at most 30 times and stops when focus comes back to the list, recording each widget
    // passed through. This gives the focus order and guards against a cycle that never returns.
    for (int i = 0; i < 30 && (walked.isEmpty() || form.focusWidget() != form.Lv); ++i) {
        walked << form.focusWidget();
        UiTest::PressKey(form.focusWidget(), Qt::Key_Tab);
    }
    const QList<QWidget*> expected{form.Lv,          form.btnAddFiles,      form.btnRemove,
                                   form.btnClearAll, form.edOutputDir,      form.Button3,
                                   form.Button4,     form.ComboBox1,        form.btnConvert,
                                   form.btnSettings, (QWidget*)form.Image2, (QWidget*)form.Label1};
    EXPECT_EQ(walked, expected) << "Stop is skipped while disabled";

    // Only direct children of the window are checked, the controls a screen reader lists at the
    // top level.
    for (QWidget* control : form.findChildren<QWidget*>()) {
        if (control->parentWidget() != &form)
            continue;
        SCOPED_TRACE(qPrintable(control->objectName()));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
        EXPECT_FALSE(accessible->text(QAccessible::Description).isEmpty());
    }

    // Every button has its key, and no two share one.
    QSet<QString> keys;
    // Each shortcut's text is collected, so a duplicate shows up as an already-present key.
    for (QPushButton* button : form.findChildren<QPushButton*>()) {
        SCOPED_TRACE(qPrintable(button->objectName()));
        EXPECT_FALSE(button->shortcut().isEmpty());
        EXPECT_FALSE(keys.contains(button->shortcut().toString()))
            << qPrintable(button->shortcut().toString());
        keys.insert(button->shortcut().toString());
    }
    // A buddy sends a label's mnemonic to its control.
    for (QLabel* label : {form.Label2, form.Label3})
        EXPECT_NE(label->buddy(), nullptr);

    // The rows: each cell has a name and says the row's size and status.
    const QString dir = TestSupport::NewFolder(QStringLiteral("rows"));
    form.addFiles({dir + QStringLiteral("/a.mp4"), dir + QStringLiteral("/b.mp4")});
    // Row 1 is started and then stopped, so the two rows' descriptions end with different
    // statuses.
    form.rowStarted(1, 1, 1);
    form.setRowStatus(1, RowStatus::Stopped);
    EXPECT_EQ(form.Lv->accessibleDescription(), QStringLiteral("2 files"));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(form.Lv);
    ASSERT_NE(list, nullptr);
    QAccessibleTableInterface* table = list->tableInterface();
    ASSERT_NE(table, nullptr);
    // The accessible table reports rows only after layout, hence the wait.
    ASSERT_TRUE(WaitFor([&] { return table->rowCount() == 2; }, 5000));  // once laid out
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            QAccessibleInterface* cell = table->cellAt(row, column);
            ASSERT_NE(cell, nullptr);
            EXPECT_FALSE(cell->text(QAccessible::Name).isEmpty());
            // Each cell's description ends with its row's status as the list shows it.
            EXPECT_TRUE(cell->text(QAccessible::Description).endsWith(UiTest::StatusOf(form, row)))
                << qPrintable(cell->text(QAccessible::Description));
        }
    }
    UiTest::RestoreProgramState();
}

}  // namespace
