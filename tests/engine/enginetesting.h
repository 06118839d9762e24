// What the run and batch tests share: a window stand-in that records what the batch does to
// it, temporary program folders holding the scripted or the real encoder, and a fixture
// that never lets a test power anything off.
#pragma once

#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include "batch.h"
#include "batchview.h"
#include "encoderrun.h"
#include "outputmark.h"
#include "paths.h"
#include "runstate.h"
#include "shutdown.h"
#include "sound.h"
#include "testsupport.h"

namespace EngineTesting {

// Short waits for tests; the program keeps its own. The start-up limit stays generous, so
// a busy machine that starts the encoder slowly fails no test; the case about that limit
// shortens it.
inline RunTimings QuickTimings()
{
    RunTimings timings;
    timings.logWaitMs = 10000;
    timings.pollMs = 200;
    timings.checkMs = 50;
    return timings;
}

// The main window as the batch sees it, recording every call.
class RecordingView : public BatchView {
public:
    struct ProgressCall {
        bool maximum;  // false: position
        int value;
    };

    QStringList rows;
    QString outputFolder;
    int preset = 3;  // 1024x768, the quickest of the six
    bool shutdownOption = false;
    bool soundOption = false;
    bool copyStreams = true;  // streams that already play are copied, as the window's default
    AudioChoices audio;       // surround kept, loudness as it is: the window's defaults

    std::map<int, QStringList>
        statuses;  // every status each row was given (its end's too), in order
    std::vector<ProgressCall> progress;
    std::vector<std::pair<int, QString>> events;  // status changes as (row, text), in order
    std::map<BatchButton, bool> buttons{{BatchButton::AddFiles, true}, {BatchButton::Convert, true},
                                        {BatchButton::ClearAll, true}, {BatchButton::Remove, true},
                                        {BatchButton::Stop, false}};
    QStringList warnings;
    int currentRow = -1;

    // The whole batch as the view is told it.
    std::vector<int> batchStarts;                        // file counts
    std::vector<std::pair<int, int>> rowStarts;          // (row, file number)
    std::vector<BatchProgress> batchProgress;
    std::vector<std::tuple<int, QString, QString>> rowEnds;  // (row, status, published path)
    std::map<int, RowEnd> ends;                              // each row's typed end
    std::vector<BatchSummary> batchEnds;
    bool allowPowerOff = true;
    int powerOffQuestions = 0;

    // Hooks that act like the user (Stop, a close) at a chosen moment.
    std::function<void(int row, const QString& status)> onStatus;
    std::function<void(int row, int maximum)> onMaximum;
    std::function<void(int row, int position)> onPosition;

    int rowCount() const override { return int(rows.size()); }
    QString rowCaption(int row) const override { return rows.at(row); }
    void setRowStatus(int row, const QString& status) override
    {
        currentRow = row;
        statuses[row] << status;
        events.emplace_back(row, status);
        if (onStatus)
            onStatus(row, status);
    }
    QString outputFolderText() const override { return outputFolder; }
    int presetIndex() const override { return preset; }
    void setButtonEnabled(BatchButton button, bool enabled) override { buttons[button] = enabled; }
    bool shutdownWhenDone() const override { return shutdownOption; }
    bool soundWhenDone() const override { return soundOption; }
    bool copyStreamsThatPlay() const override { return copyStreams; }
    // One file at a time unless a test asks for more: the order of the view's calls is then
    // the list's.
    int filesAtOnceChoice = 1;
    int filesAtOnce() const override { return filesAtOnceChoice; }
    AudioChoices audioChoices() const override { return audio; }
    void showWarning(const QString& text) override { warnings << text; }
    void setProgressMaximum(int maximum) override
    {
        progress.push_back({true, maximum});
        if (onMaximum)
            onMaximum(currentRow, maximum);
    }
    void setProgressPosition(int position) override
    {
        progress.push_back({false, position});
        if (onPosition)
            onPosition(currentRow, position);
    }
    void batchStarted(int fileCount) override { batchStarts.push_back(fileCount); }
    void rowStarted(int row, int fileNumber, int fileCount) override
    {
        EXPECT_EQ(fileCount, batchStarts.empty() ? -1 : batchStarts.back());
        rowStarts.emplace_back(row, fileNumber);
    }
    void batchProgressChanged(const BatchProgress& p) override { batchProgress.push_back(p); }
    void rowEnded(int row, const RowEnd& end) override
    {
        ends[row] = end;
        rowEnds.emplace_back(row, end.status, end.outputPath);
        setRowStatus(row, end.status);
    }
    void batchEnded(const BatchSummary& summary) override { batchEnds.push_back(summary); }
    bool confirmPowerOff() override
    {
        ++powerOffQuestions;
        return allowPowerOff;
    }

    QString lastStatus(int row) const
    {
        const auto it = statuses.find(row);
        return it == statuses.end() || it->second.isEmpty() ? QString() : it->second.last();
    }
    int position() const
    {
        for (auto it = progress.rbegin(); it != progress.rend(); ++it)
            if (!it->maximum)
                return it->value;
        return 0;
    }
    int maximum() const
    {
        for (auto it = progress.rbegin(); it != progress.rend(); ++it)
            if (it->maximum)
                return it->value;
        return 0;
    }
    bool idleButtons() const
    {
        return buttons.at(BatchButton::AddFiles) && buttons.at(BatchButton::Convert)
            && buttons.at(BatchButton::ClearAll) && buttons.at(BatchButton::Remove)
            && !buttons.at(BatchButton::Stop);
    }
    bool runningButtons() const
    {
        return !buttons.at(BatchButton::AddFiles) && !buttons.at(BatchButton::Convert)
            && !buttons.at(BatchButton::ClearAll) && !buttons.at(BatchButton::Remove)
            && buttons.at(BatchButton::Stop);
    }
};

// The hidden temporary outputs left in `folder`.
inline QStringList TemporaryFilesIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".quelmora-*")}, QDir::Files | QDir::Hidden | QDir::System);
}

inline QByteArray FileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A real MP4 of one second (H.264 and AAC, 160x120) made once per test program: what the
// scripted encoder copies into its output for a run that ends well.
inline QString GoodClip()
{
    static QString path;
    if (path.isEmpty()) {
        const QString candidate = TestSupport::NewFolder(QStringLiteral("goodclip")) + QStringLiteral("/good.mp4");
        TestSupport::ClipSpec spec;
        spec.seconds = 1.0;
        TestSupport::MakeClip(candidate, spec);
        if (QFileInfo(candidate).size() > 5000)
            path = candidate;
    }
    return path;
}

// A published output as its encoder wrote it: the source's mark, which the batch appends
// as a box of its own at the end, taken off.
inline QByteArray EncoderWritten(const QString& output)
{
    QByteArray bytes = FileContent(output);
    const qsizetype box = 8 + 16 + ReadOutputMark(output).toUtf8().size();
    if (box > 24 && bytes.size() >= box && bytes.mid(bytes.size() - box + 4, 4) == "uuid")
        bytes.chop(box);
    return bytes;
}

inline void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
}

// A program folder of its own for one test, so the encoder's image path belongs to that
// test alone and processes can be counted by it.
class ProgramFolder {
public:
    // `encoder`: the program to place as <folder>/ffmpeg/ffmpeg.
    explicit ProgramFolder(const QString& encoder)
    {
        m_folder = TestSupport::NewFolder(QStringLiteral("program"));
        QDir().mkpath(m_folder + QStringLiteral("/ffmpeg"));
        QFile::copy(encoder, encoderPath());
        QFile::setPermissions(encoderPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                 | QFileDevice::ExeOwner);
        SetAppFolder(m_folder);
    }
    ~ProgramFolder() { SetAppFolder(QString()); }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    static ProgramFolder scripted()
    {
        return ProgramFolder(TestSupport::TestToolPath(QStringLiteral("fake_encoder")));
    }
    static ProgramFolder real()
    {
        return ProgramFolder(TestSupport::BuildBinFolder() + QStringLiteral("/ffmpeg/ffmpeg"));
    }

    QString folder() const { return m_folder; }
    QString encoderPath() const { return m_folder + QStringLiteral("/ffmpeg/ffmpeg"); }

    // The scripted encoder's steps, for every source or for the source named `sourceName`.
    void setScenario(const QString& steps, const QString& sourceName = {}) const
    {
        const QString name = sourceName.isEmpty() ? QStringLiteral("scenario")
                                                  : QStringLiteral("scenario-") + sourceName;
        WriteFile(m_folder + QStringLiteral("/ffmpeg/") + name, steps.toUtf8());
    }
    // Process ids the scripted encoder and its children wrote down.
    QList<qint64> scriptedPids() const
    {
        QFile file(m_folder + QStringLiteral("/ffmpeg/pids"));
        QList<qint64> pids;
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (!line.isEmpty())
                    pids << line.toLongLong();
        return pids;
    }
    QString record() const
    {
        QFile file(m_folder + QStringLiteral("/ffmpeg/record"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void addSoundFile() const
    {
        QDir().mkpath(m_folder + QStringLiteral("/sound"));
        WriteFile(SoundFilePath(), QByteArray("RIFF"));
    }

private:
    QString m_folder;
};

using TestSupport::ProcessAlive;

using TestSupport::KillLeftovers;
using TestSupport::StillAlive;

// Every test of the engine starts from a clean run state and with the power-off and the
// sound replaced by recorders. The real power-off is never reachable from a test.
class EngineTest : public ::testing::Test {
protected:
    std::vector<unsigned> shutdownCalls;
    QStringList soundsPlayed;

    void SetUp() override
    {
        ResetRunState();
        SetShutdownHandler([this](unsigned flags) {
            shutdownCalls.push_back(flags);
            return true;
        });
        SetSoundPlayer([this](const QString& path) { soundsPlayed << path; });
    }
    void TearDown() override
    {
        ResetRunState();
        SetShutdownHandler([](unsigned) { return false; });
        SetSoundPlayer([](const QString&) {});
        SetAppFolder(QString());
    }
};

} // namespace EngineTesting
