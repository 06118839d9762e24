// The command line's parsing, its checks before anything starts, and the batch run.
#include "commandline.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include "batch.h"
#include "consoletext.h"
#include "consoleview.h"
#include "errors.h"
#include "fileops.h"
#include "paths.h"
#include "presets.h"
#include "processes.h"
#include "registryvalues.h"
#include "settingsfile.h"
#include "settingstable.h"
#include "termsignals.h"
#include "translations.h"
#include "videofiles.h"
#include "videosearch.h"

namespace {

constexpr int ExitUsage = 2;
const char* const VersionText = "quelmora " QUELMORA_VERSION_TEXT "\n";

void printText(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

QString errorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const QuelmoraError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QCoreApplication::translate("CommandLine", "an unexpected error occurred");
    }
}

int usageError(const QString& message)
{
    printText(stderr,
              QCoreApplication::translate("CommandLine", "quelmora: %1\nTry 'quelmora --help'.\n")
                  .arg(message));
    return ExitUsage;
}

int fatal(const QString& message)
{
    printText(stderr, QStringLiteral("quelmora: %1\n").arg(message));
    return ExitUsage;
}

ConvertRequest answered(CommandAction action)
{
    ConvertRequest request;
    request.action = action;
    return request;
}

ConvertRequest failed(const QString& error)
{
    ConvertRequest request = answered(CommandAction::UsageError);
    request.error = error;
    return request;
}

bool isTerminal(int fd)
{
    if (!::isatty(fd))
        return false;
    const QByteArray term = qgetenv("TERM");
    return term != "dumb";
}

int terminalColumns()
{
    winsize size {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col >= 20)
        return size.ws_col;
    return 80;
}

QString presetList()
{
    QString text;
    const QStringList names = PresetDisplayTexts();
    for (int i = 0; i < PresetCount; ++i)
        text += QStringLiteral("%1  %2\n").arg(i).arg(names.at(i));
    return text;
}

// The arguments whose bytes are not the text they were read as (names that are not UTF-8),
// by that text, in the order given.
using UndecodedArguments = QHash<QString, QList<QByteArray>>;

int runConvert(const ConvertRequest& request, UndecodedArguments undecoded)
{
    QString folder;
    if (request.output) {
        folder = QDir::cleanPath(QDir::current().absoluteFilePath(*request.output));
    } else {
        folder = DefaultOutputFolder();
        if (folder.isEmpty())
            return fatal(QCoreApplication::translate("CommandLine",
                                                     "no output folder: choose one with --output"));
    }
    const QString problem = OutputFolderProblem(folder);
    if (!problem.isEmpty())
        return fatal(problem);

    // A name that is not UTF-8 is taken by its bytes, as the system gave it: one that exists
    // is told as the folder search tells such names; one that does not is missing.
    QStringList paths;
    QStringList missing;
    QStringList undecodable;
    for (const QString& path : request.paths) {
        const auto found = undecoded.find(path);
        if (found == undecoded.end() || found->isEmpty()) {
            paths << path;
            continue;
        }
        const QByteArray bytes = found->takeFirst();
        struct stat st;
        if (::stat(bytes.constData(), &st) == 0)
            undecodable << EscapedPath(bytes);
        else
            missing << EscapedPath(bytes);
    }
    VideoSearch search = FindVideos(paths);
    search.missing = missing + search.missing;
    search.undecodable = undecodable + search.undecodable;
    if (!search.missing.isEmpty()) {
        for (const QString& path : search.missing)
            printText(stderr, QCoreApplication::translate("CommandLine",
                                                          "quelmora: %1: no such file or folder\n")
                                  .arg(path));
        return ExitUsage;
    }
    // Names that are not UTF-8 are said, each once, and make the run an error.
    for (const QString& name : search.undecodable)
        printText(stderr,
                  QCoreApplication::translate(
                      "CommandLine",
                      "quelmora: %1: the name is not valid UTF-8 text; it cannot be converted "
                      "(rename it to convert it)\n")
                      .arg(PrintableText(name)));
    if (search.files.isEmpty() && !search.undecodable.isEmpty())
        return 1;
    if (search.files.isEmpty()) {
        const QString named = request.paths.join(QStringLiteral(", "));
        if (search.skipped.count <= 0)
            return fatal(QCoreApplication::translate("CommandLine", "no video files found in %1")
                             .arg(named));
        QStringList seen;
        for (const QString& extension : search.skipped.extensions)
            //: Of a file whose name has no ending such as ".txt".
            seen << (extension.isEmpty()
                         ? QCoreApplication::translate("CommandLine", "no extension")
                         : QStringLiteral(".") + extension);
        //: %1 names the paths searched, %2 the endings of the files passed over, %3 the
        //: endings of video files.
        const QString what =
            (search.skipped.count == 1
                 ? QCoreApplication::translate("CommandLine",
                                               "no video files found in %1 (1 other file passed "
                                               "over: %2); videos end in: %3")
                 : QCoreApplication::translate("CommandLine",
                                               "no video files found in %1 (%n other files passed "
                                               "over: %2); videos end in: %3",
                                               nullptr, search.skipped.count))
                .arg(named, PrintableText(seen.join(QStringLiteral(", "))), VideoExtensionsText());
        return fatal(what);
    }

    ConsoleOptions options;
    options.files = search.files;
    options.outputFolder = folder;
    options.preset = request.preset;
    options.powerOff = request.powerOff;
    options.sound = request.sound;
    options.copyStreams = !request.alwaysEncode;
    options.audio = {!request.noSurround, request.evenLoudness};
    options.filesAtOnce = request.jobs;
    options.style = request.json                ? ConsoleStyle::Json
                  : isTerminal(STDOUT_FILENO)  ? ConsoleStyle::Terminal
                                               : ConsoleStyle::Plain;
    options.columns = terminalColumns();
    ConsoleView view(options, stdout, stderr);

    // A reader that goes away (a closed pipe) must not kill us mid-file: the write then
    // fails instead, and the view ends the batch as Stop does.
    std::signal(SIGPIPE, SIG_IGN);
    // Ctrl-C, SIGTERM and SIGHUP stop the batch as Stop does: the encoder ends, its
    // unfinished output is removed, the files converted stay.
    WatchTerminationSignals([&view](int signal) { view.noteSignal(signal); });
    // Ctrl-Z pauses the batch (its encoder stopped with it: it runs in a group of its own,
    // which the terminal's signal does not reach) and then stops us as usual; fg or bg
    // resumes it. SIGUSR1 asks to stop after the current file.
    WatchBatchControlSignals([&view](int signal) {
        if (signal == SIGTSTP) {
            PauseBatch(view);
            if (!StopOwnProcess())
                ResumeBatch(view);
        } else if (signal == SIGCONT) {
            ResumeBatch(view);
        } else if (signal == SIGUSR1) {
            StopAfterCurrentFile(view);
        }
    });

    view.announce();
    int status = 0;
    try {
        ConvertBatch(view);
        view.finish();
        status = view.exitStatus();
        if (status == 0 && !search.undecodable.isEmpty())
            status = 1;
    } catch (...) {
        printText(stderr, QStringLiteral("quelmora: %1\n").arg(errorText(std::current_exception())));
        status = 1;
    }
    WatchBatchControlSignals(nullptr);
    WatchTerminationSignals(nullptr);
    // The batch ends its encoder itself; should one be left after an error, it goes now.
    try {
        KillProcessByPath(EncoderPath());
    } catch (...) {
        printText(stderr, QStringLiteral("quelmora: %1\n").arg(errorText(std::current_exception())));
    }
    ForceDeleteFile(LogFilePath());
    return status;
}

// The options of every call. A value option reads "--name value" and "--name=value".
struct CommandOptions {
    QCommandLineOption preset{QStringLiteral("preset"), {}, QStringLiteral("N")};
    QCommandLineOption output{QStringLiteral("output"), {}, QStringLiteral("DIR")};
    QCommandLineOption json{QStringLiteral("json")};
    QCommandLineOption powerOff{QStringLiteral("power-off")};
    QCommandLineOption sound{QStringLiteral("sound")};
    QCommandLineOption alwaysEncode{QStringLiteral("always-encode")};
    QCommandLineOption noSurround{QStringLiteral("no-surround")};
    QCommandLineOption evenLoudness{QStringLiteral("even-loudness")};
    QCommandLineOption jobs{QStringLiteral("jobs"), {}, QStringLiteral("N")};
    QCommandLineOption listPresets{QStringLiteral("list-presets")};
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}};

    QList<QCommandLineOption> all() const
    {
        return {preset,     output,       json, powerOff,    sound, alwaysEncode,
                noSurround, evenLoudness, jobs, listPresets, help,  version};
    }

    // What an option that answers alone asks for.
    std::optional<CommandAction> actionOf(const QString& name) const
    {
        if (help.names().contains(name))
            return CommandAction::Help;
        if (version.names().contains(name))
            return CommandAction::Version;
        if (listPresets.names().contains(name))
            return CommandAction::ListPresets;
        return std::nullopt;
    }
};

// An option's name as the parser reads an argument: without its dashes and its "=value".
QString optionNameOf(const QString& argument)
{
    if (!argument.startsWith(u'-'))
        return QString();
    const QString name = argument.startsWith(u"--") ? argument.mid(2) : argument.mid(1);
    return name.section(u'=', 0, 0);
}

// How the user wrote option `name`: "--name" unless only "-name" was given.
QString writtenOption(const QStringList& arguments, const QString& name)
{
    for (const QString& argument : arguments) {
        if (argument.startsWith(u'-') && !argument.startsWith(u"--")
            && optionNameOf(argument) == name)
            return u'-' + name;
    }
    return QStringLiteral("--") + name;
}

QString JobsNeeded()
{
    return QCoreApplication::translate("CommandLine", "--jobs needs a number from 1 to %1, or auto")
        .arg(MaxFilesAtOnce);
}

// What is wrong when the parser refuses the arguments, in the words of our other usage
// errors. The parser refuses an unknown option, a value option at the very end (it takes
// whatever follows it as its value) and "=value" after an option that takes none.
QString parseProblem(const QCommandLineParser& parser, const CommandOptions& options,
                     const QStringList& arguments)
{
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QCoreApplication::translate("CommandLine", "unknown option '%1'")
            .arg(writtenOption(arguments, unknown.first()));
    const QString last = optionNameOf(arguments.last());
    if (options.preset.names().contains(last))
        return QCoreApplication::translate("CommandLine", "--preset needs a number from 0 to %1")
            .arg(PresetCount - 1);
    if (options.output.names().contains(last))
        return QCoreApplication::translate("CommandLine", "--output needs a folder");
    if (options.jobs.names().contains(last))
        return JobsNeeded();
    for (const QString& argument : arguments) {
        const QString name = optionNameOf(argument);
        for (const QCommandLineOption& option : options.all()) {
            if (argument.contains(u'=') && option.valueName().isEmpty()
                && option.names().contains(name))
                return QCoreApplication::translate("CommandLine", "option '%1' takes no value")
                    .arg(argument.section(u'=', 0, 0));
        }
    }
    return parser.errorText();
}

} // namespace

bool IsCommandLineCall(int argc, char** argv)
{
    if (argc < 2)
        return false;
    const char* first = argv[1];
    if (first[0] != '-')
        return true;
    return std::strncmp(first, "--", 2) == 0 || std::strcmp(first, "-h") == 0
        || std::strcmp(first, "-v") == 0;
}

// The known extensions in lines of at most 80 columns, each indented by two spaces.
QString wrappedExtensions()
{
    QString text;
    QString line = QStringLiteral(" ");
    for (const QString& extension : VideoFileExtensions()) {
        if (line.size() + 1 + extension.size() > 80) {
            text += line + QLatin1Char('\n');
            line = QStringLiteral(" ");
        }
        line += QLatin1Char(' ') + extension;
    }
    return text + line + QLatin1Char('\n');
}

QString CommandLineHelp()
{
    // The text is laid out as it prints.
    // clang-format off
    return QCoreApplication::translate("CommandLine", 
        "Usage: quelmora                         start the window\n"
        "       quelmora convert [OPTION]... PATH...\n"
        "       quelmora --list-presets | --help | --version\n"
        "\n"
        "Converts video files into MP4 files that play on iPads, with the same presets,\n"
        "statuses and output names as the window. Each PATH is a file, or a folder searched\n"
        "with all its subfolders for videos in natural order, hidden files skipped; a file\n"
        "named twice is converted once. Each output is Converted-<name>.mp4 in the output\n"
        "folder; only an earlier output of the same video is replaced: any other file of\n"
        "that name stays, and the new one is named Converted-<name> (2).mp4 and so on.\n"
        "Videos are found by these endings, in either letter case:\n"
        "%1"
        "\n"
        "Options:\n"
        "  --preset N      the preset, 0 to 7 (default 0); see --list-presets\n"
        "  --output DIR    the output folder (default: the folder the window remembers,\n"
        "                  else your video folder); it must exist and be writable\n"
        "  --json          one JSON object per line for each event, for scripts\n"
        "  --power-off     power the computer off when the batch is done\n"
        "  --sound         play a sound when the batch is done\n"
        "  --always-encode encode every picture and sound again, even those that already\n"
        "                  play on the tablet (which are otherwise copied: faster, no loss)\n"
        "  --no-surround   give surround sound its stereo track only (otherwise a second,\n"
        "                  surround AC-3 track follows it, for home cinemas)\n"
        "  --even-loudness measure the sound first and bring every file to the same\n"
        "                  loudness (EBU R128 meter, -16 LUFS; copied sound is encoded)\n"
        "  --jobs N        convert up to N files at once, 1 to 16, or auto (the default:\n"
        "                  a second file only where the first leaves a processor core idle)\n"
        "  --list-presets  print the presets with their numbers\n"
        "  -h, --help      print this help\n"
        "  -v, --version   print the version\n"
        "\n"
        "Ctrl-Z pauses the batch, its encoder with it; fg or bg resumes it. SIGUSR1 stops\n"
        "the batch once the file being converted is done.\n"
        "\n"
        "Exit status: 0 every file converted; 1 a file failed or was stopped (also by\n"
        "SIGTERM); 130 stopped by Ctrl-C; 2 a usage error or a problem found before the\n"
        "batch started (missing output folder, unknown preset, path not found).\n")
        .arg(wrappedExtensions());
    // clang-format on
}

ConvertRequest ParseCommandLine(const QStringList& arguments)
{
    const CommandOptions options;
    QCommandLineParser parser;
    // "-name" reads as "--name"; "-h" and "-v" are the options' short names.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(options.all());
    // parse() skips the first entry, the program's name.
    if (!parser.parse(QStringList(QStringLiteral("quelmora")) + arguments)) {
        // A script that asked for JSON lines gets its usage error in English too, even when
        // the line could not be read as a whole.
        ConvertRequest request = failed(parseProblem(parser, options, arguments));
        request.json = arguments.contains(QStringLiteral("--json"))
                       || arguments.contains(QStringLiteral("-json"));
        return request;
    }
    const bool json = parser.isSet(options.json);
    const auto failed = [json](const QString& error) {
        ConvertRequest request = ::failed(error);
        request.json = json;
        return request;
    };

    // --help, --version or --list-presets answers alone, the first one given.
    for (const QString& name : parser.optionNames()) {
        if (const std::optional<CommandAction> action = options.actionOf(name))
            return answered(*action);
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return failed(arguments.isEmpty()
                          ? QCoreApplication::translate("CommandLine", "nothing to do")
                          : QCoreApplication::translate(
                              "CommandLine", "no command: quelmora convert [OPTION]... PATH..."));
    const QString& command = positional.first();
    if (command == u"help")
        return answered(CommandAction::Help);
    if (command != u"convert")
        return failed(
            QCoreApplication::translate("CommandLine", "unknown command '%1'").arg(command));

    ConvertRequest request = answered(CommandAction::Convert);
    // Each value given is checked; the last one counts.
    for (const QString& text : parser.values(options.preset)) {
        bool ok = false;
        request.preset = text.toInt(&ok);
        if (!ok || request.preset < 0 || request.preset >= PresetCount)
            return failed(
                QCoreApplication::translate(
                    "CommandLine", "unknown preset '%1': choose 0 to %2 (quelmora --list-presets)")
                    .arg(text)
                    .arg(PresetCount - 1));
    }
    for (const QString& folder : parser.values(options.output)) {
        if (folder.isEmpty())
            return failed(QCoreApplication::translate("CommandLine", "--output needs a folder"));
        request.output = folder;
    }
    for (const QString& text : parser.values(options.jobs)) {
        bool ok = false;
        request.jobs = text == u"auto" ? 0 : text.toInt(&ok);
        if (text != u"auto" && (!ok || request.jobs < 1 || request.jobs > MaxFilesAtOnce))
            return failed(JobsNeeded());
    }
    request.json = json;
    request.powerOff = parser.isSet(options.powerOff);
    request.sound = parser.isSet(options.sound);
    request.alwaysEncode = parser.isSet(options.alwaysEncode);
    request.noSurround = parser.isSet(options.noSurround);
    request.evenLoudness = parser.isSet(options.evenLoudness);
    request.paths = positional.mid(1);
    if (request.paths.isEmpty())
        return failed(QCoreApplication::translate("CommandLine",
                                                  "convert needs at least one file or folder"));
    return request;
}

QString DefaultOutputFolder()
{
    // Reading the store opens (and so creates) its key: only look where the window has
    // written a file already.
    if (QFileInfo(SettingsFilePath()).isFile()) {
        try {
            const QString stored = RegReadString(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder);
            if (!stored.isEmpty() && QFileInfo(stored).isDir())
                return QDir::cleanPath(QFileInfo(stored).absoluteFilePath());
        } catch (...) {
            printText(stderr, QCoreApplication::translate(
                                  "CommandLine", "quelmora: warning: %1; using the video folder\n")
                                  .arg(errorText(std::current_exception())));
        }
    }
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    return videos.isEmpty() ? QString() : QDir::cleanPath(videos);
}

QString OutputFolderProblem(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return QCoreApplication::translate("CommandLine", "the output folder %1 does not exist")
            .arg(folder);
    if (!info.isDir())
        return QCoreApplication::translate("CommandLine", "the output folder %1 is not a folder")
            .arg(folder);
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return QCoreApplication::translate("CommandLine",
                                           "the output folder %1 is not writable: %2")
            .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    return QString();
}

int RunCommandLine(int argc, char** argv)
{
    // The help, the preset list and the errors are read by people, in their language, which
    // takes the application object first; --version and --help still probe nothing.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quelmora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUELMORA_VERSION_TEXT));
    QStringList arguments;
    UndecodedArguments undecoded;
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        arguments << QString::fromLocal8Bit(bytes);
        if (QFile::encodeName(arguments.last()) != bytes)
            undecoded[arguments.last()].append(bytes);
    }
    ConvertRequest request = ParseCommandLine(arguments);
    // JSON lines are for scripts: they, and whatever else a call that asks for them prints
    // (a usage error found before --json was read), stay English. For people the request is
    // read again once their language is in, so that its errors are in it too.
    const bool forScripts = request.json || arguments.contains(QStringLiteral("--json"));
    if (!forScripts && !InstallTranslations(app).isEmpty())
        request = ParseCommandLine(arguments);
    switch (request.action) {
    case CommandAction::Version:
        std::fputs(VersionText, stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    case CommandAction::Help:
        printText(stdout, CommandLineHelp());
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    case CommandAction::ListPresets:
        printText(stdout, presetList());
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    case CommandAction::UsageError:
        return usageError(request.error);
    case CommandAction::Convert:
        break;
    }

    // Logs that copies killed before their end left in the private folder go now.
    RemoveLogsOfEndedRuns();
    return runConvert(request, std::move(undecoded));
}
