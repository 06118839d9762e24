// Benchmark: a settings file of 1 MB with 15,000 keys (and one of 4 MB with 60,000), parsed
// on its own and read the way the two windows read it at start (five values, each with the
// key opened afresh). Prints figures only; no pass or fail.
// Usage: bench_settings_parse. The files live in a temporary folder of their own.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "regfile.h"
#include "settingsfile.h"
#include "settingstable.h"
#include "registryvalues.h"

namespace {

// The program's key with its three values, then `keys` keys of another program, each with a
// path value: about 70 bytes a key.
QByteArray settingsText(int keys)
{
    QByteArray text = "Windows Registry Editor Version 5.00\n\n"
                      "[HKEY_CURRENT_USER\\Software\\Ostrivane\\Quelmora]\n"
                      "\"edOutputDir\"=\"/home/user/Videos/\"\n"
                      "\"CheckBox1\"=dword:00000001\n"
                      "\"CheckBox2\"=dword:00000000\n";
    for (int i = 0; i < keys; ++i)
        text += QStringLiteral(
                    "\n[HKEY_CURRENT_USER\\Software\\Other\\K%1]\n\"v\"=\"/home/user/%1/\"\n")
                    .arg(i, 5, 10, QLatin1Char('0'))
                    .toUtf8();
    return text;
}

// Processor time of this process in milliseconds: on a busy machine the wall clock also
// counts the time other programs had the processor.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Timing {
    double wallMs;
    double cpuMs;
};

// The best of `rounds` runs of `work`.
template <typename Work>
Timing bestOf(int rounds, Work work)
{
    Timing best{1e300, 1e300};
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = cpuMs();
        work();
        best.cpuMs = std::min(best.cpuMs, cpuMs() - cpuStart);
        best.wallMs = std::min(best.wallMs, double(clock.nsecsElapsed()) / 1e6);
    }
    return best;
}

// What the windows read at start: the output folder, then the two options.
void startUpReads()
{
    if (RegValueExists(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder))
        RegReadString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder);
    for (const QString& name : {Settings::PlaySound, Settings::PowerOff}) {
        if (RegValueExists(HKEY_CURRENT_USER, SettingsKeyPath, name))
            RegReadBool(HKEY_CURRENT_USER, SettingsKeyPath, name);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    for (const int keys : {15000, 60000}) {
        const QByteArray text = settingsText(keys);
        const QString path = folder.filePath(QStringLiteral("Quelmora-%1.reg").arg(keys));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return 1;
        file.close();
        SetSettingsFilePath(path);

        RegParseError error;
        const Timing parse = bestOf(5, [&] {
            if (!RegDocument::parse(text, &error))
                std::fprintf(stderr, "parse failed at line %d\n", error.line);
        });
        // The first start-up read parses the file; the others find it unchanged.
        const Timing start = bestOf(1, startUpReads);
        std::printf("%d keys, %.2f MB: parse %.1f ms (processor %.1f ms), start-up reads %.1f ms "
                    "(processor %.1f ms)\n",
                    keys, double(text.size()) / (1024 * 1024), parse.wallMs, parse.cpuMs,
                    start.wallMs, start.cpuMs);
    }
    SetSettingsFilePath(QString());
    return 0;
}
