// The first of two passes over a picture encoded as HEVC: the encoder looks at the whole
// picture once, writes what it learned into a file of the row's own, and the encode then
// spends the bit rate where the picture needs it, landing on the rate it aims at. The pass
// is an encoder run like any other: supervised, paused and ended at once with everything it
// started, bounded by the same waits.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include "batchview.h"
#include "encoderrun.h"
#include "streamplan.h"

// A folder of the row's own in the program's private temporary folder, for the first pass's
// analysis; it goes with everything in it when this goes (the encoder writes files beside
// the one it is told of).
class VideoPassFolder {
public:
    VideoPassFolder();
    VideoPassFolder(const VideoPassFolder&) = delete;
    VideoPassFolder& operator=(const VideoPassFolder&) = delete;
    // Empty when the folder could not be made: the picture is then encoded in one pass.
    QString statsPath() const;

private:
    QTemporaryDir m_folder;
};

// Runs the first pass for the file at `sourcePath` with its log at `logPath`, into the plan's
// videoPassStats. A run that fails records its failure as the encode would; Stop or a close
// interrupts it as any run.
EncoderRunResult AnalyseVideo(const StreamPlan& plan, const QString& sourcePath,
                              const QString& logPath, ProgressView& progress,
                              const RunTimings& timings = {});

// The row's bar over both passes, each run telling its own position: the first pass fills the
// first part of it (about what it costs of the whole), the encode the rest, so the bar never
// goes back when the encode starts. Pass 0 (one pass) tells the bar as it is.
class PassProgress : public ProgressView {
public:
    PassProgress(ProgressView& bar, int pass) : m_bar(bar), m_pass(pass) { }
    void setProgressMaximum(int maximum) override;
    void setProgressPosition(int position) override;

private:
    ProgressView& m_bar;
    int m_pass = 0;
    int m_maximum = 0;
};
