<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>Batch</name>
    <message>
        <source>There are no files to convert!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The destination folder does not exist!</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n converted</source>
        <extracomment>The counts of a batch&apos;s end, joined by commas, e.g. &quot;3 converted, 1 failed&quot;.</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n stopped</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not started</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing converted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion finished with errors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BatchNotifier</name>
    <message>
        <source>Open folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>an unexpected error occurred</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quelmora: %1
Try &apos;quelmora --help&apos;.
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no output folder: choose one with --output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quelmora: %1: no such file or folder
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quelmora: %1: the name is not valid UTF-8 text; it cannot be converted (rename it to convert it)
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no video files found in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no extension</source>
        <extracomment>Of a file whose name has no ending such as &quot;.txt&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no video files found in %1 (1 other file passed over: %2); videos end in: %3</source>
        <extracomment>%1 names the paths searched, %2 the endings of the files passed over, %3 the endings of video files.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>no video files found in %1 (%n other files passed over: %2); videos end in: %3</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--preset needs a number from 0 to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--output needs a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>option &apos;%1&apos; takes no value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usage: quelmora                         start the window
       quelmora convert [OPTION]... PATH...
       quelmora --list-presets | --help | --version

Converts video files into MP4 files that play on iPads, with the same presets,
statuses and output names as the window. Each PATH is a file, or a folder searched
with all its subfolders for videos in natural order, hidden files skipped; a file
named twice is converted once. Each output is Converted-&lt;name&gt;.mp4 in the output
folder; only an earlier output of the same video is replaced: any other file of
that name stays, and the new one is named Converted-&lt;name&gt; (2).mp4 and so on.
Videos are found by these endings, in either letter case:
%1
Options:
  --preset N      the preset, 0 to 7 (default 0); see --list-presets
  --output DIR    the output folder (default: the folder the window remembers,
                  else your video folder); it must exist and be writable
  --json          one JSON object per line for each event, for scripts
  --power-off     power the computer off when the batch is done
  --sound         play a sound when the batch is done
  --always-encode encode every picture and sound again, even those that already
                  play on the tablet (which are otherwise copied: faster, no loss)
  --no-surround   give surround sound its stereo track only (otherwise a second,
                  surround AC-3 track follows it, for home cinemas)
  --even-loudness measure the sound first and bring every file to the same
                  loudness (EBU R128 meter, -16 LUFS; copied sound is encoded)
  --list-presets  print the presets with their numbers
  -h, --help      print this help
  -v, --version   print the version

Ctrl-Z pauses the batch, its encoder with it; fg or bg resumes it. SIGUSR1 stops
the batch once the file being converted is done.

Exit status: 0 every file converted; 1 a file failed or was stopped (also by
SIGTERM); 130 stopped by Ctrl-C; 2 a usage error or a problem found before the
batch started (missing output folder, unknown preset, path not found).
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing to do</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no command: quelmora convert [OPTION]... PATH...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown preset &apos;%1&apos;: choose 0 to %2 (quelmora --list-presets)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>convert needs at least one file or folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quelmora: warning: %1; using the video folder
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the output folder %1 does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the output folder %1 is not a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the output folder %1 is not writable: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <extracomment>Hours and minutes, e.g. &quot;1 h 05 min&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>all [%1] %2</source>
        <extracomment>The whole batch&apos;s bar and share, after the file&apos;s own.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Powering the computer off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quelmora: the computer was not powered off: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resumed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converting 1 file into %1 (preset %2: %3)</source>
        <extracomment>%1 is the output folder, %2 the preset&apos;s number, %3 its name.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files into %1 (preset %2: %3)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 converted, %2 failed, %3 stopped (interrupted)</source>
        <extracomment>The batch&apos;s end: the numbers of files converted, failed and stopped.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 converted, %2 failed, %3 stopped</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Desktop</name>
    <message>
        <source>Converting videos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 does not exist (any more): choose another output folder, or create this one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No output folder is set: choose one first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install the xdg-utils package too: it hands files to the desktop&apos;s programs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No web browser is set to open web pages. Install one (for example the firefox-esr package), or choose one in your desktop&apos;s settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No program is set to open %1 addresses. Choose one in your desktop&apos;s settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No file manager is set to open folders. Install one (for example the nautilus or thunar package), or choose one in your desktop&apos;s settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No program is set to play %1 videos. Install a video player (for example the vlc or totem package), or choose one for %1 files in your file manager.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No program is set to open %1 files. Choose one for them in your file manager.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 is no longer there: it was moved or deleted after it was converted.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ErrorBox</name>
    <message>
        <source>Out of memory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An unexpected error occurred.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileSize</name>
    <message>
        <source>KB</source>
        <extracomment>The units of a file&apos;s size, after the number.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bytes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>Video Files (%1)</source>
        <extracomment>The file picker&apos;s filter; %1 lists the name patterns.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No video files were found. Videos are recognised by their names&apos; endings: %1.</source>
        <extracomment>%1 lists the endings of video files&apos; names, e.g. &quot;.avi, .mkv&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no extension</source>
        <extracomment>Of a file whose name has no ending such as &quot;.txt&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No video files were found: 1 other file was passed over (%1). Videos are recognised by their names&apos; endings: %2.</source>
        <extracomment>%1 lists the endings of the files passed over, %2 the endings of video files&apos; names.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>No video files were found: %n other files were passed over (%1). Videos are recognised by their names&apos; endings: %2.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>These names are not valid UTF-8 text, so they cannot be converted (rename them to convert them):
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JobList</name>
    <message>
        <source>The list is not kept for the next start: the folder this program keeps it in cannot be written (%1).</source>
        <extracomment>%1 is the system&apos;s reason, e.g. &quot;Permission denied&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list is not kept for the next start: the folder this program keeps it in is not a folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list is not kept for the next start: the folder this program keeps it in belongs to another user.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list is not kept for the next start: the folder this program keeps it in holds a link in place of its lock file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a plain file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is far too large</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is damaged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it was not written by this version of Quelmora</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it holds more than %1 files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list saved by the last session could not be used (%1).</source>
        <extracomment>%1 says why, as a clause of its own, e.g. &quot;it is damaged&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list saved by the last session could not be used (%1); it was kept beside it as %2.</source>
        <extracomment>%1 says why, as a clause of its own; %2 is the name the damaged list was kept under.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Look</name>
    <message>
        <source>not a plain file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the look was given up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the look took too long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ffprobe gave no readable answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ffprobe could not read the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the media helper was ended</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the media helper could not be started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the media helper gave no readable answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the media helper crashed while reading this file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the media helper ended while reading this file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the media helper took too long reading this file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quelmora v%1</source>
        <extracomment>The window&apos;s title: the program&apos;s name and its version number.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert video files to iPad compatible format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Follow us on Facebook</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visit our website</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File</source>
        <extracomment>The job list&apos;s column headers: the video&apos;s path, its size, and where its conversion stands.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files to convert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add new files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adds video files to the list (Ctrl+O)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove selected items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removes the selected files from the list (Delete)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear all items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removes every file from the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save video files in this &amp;folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder the converted files are saved in (Alt+F)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chooses the output folder in a folder picker (Alt+B)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the output folder in the file manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video conversion &amp;parameters:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device and quality the files are converted for (Alt+P)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The whole batch&apos;s progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Convert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converts the files not converted yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stops the batch at the file being converted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pauses the batch where it stands, or resumes it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Se&amp;ttings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What happens when the batch is done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the maker&apos;s Facebook page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the maker&apos;s web site</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Separator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A line between parts of the window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop after this file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to create directory: no video folder was found for this user.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 file</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Drop videos or folders here, or press Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Convert again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converts every file once more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the converted files in the video player</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in &amp;folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows the converted files in the file manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert a&amp;gain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converts the selected files that failed or were stopped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &amp;all</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selects every file of the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move &amp;up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moves the selected files up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move &amp;down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moves the selected files down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to &amp;top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moves the selected files to the top of the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The converted file was not opened: it is no longer the file this program made from the listed video.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 s left</source>
        <extracomment>The time a batch has left, in seconds.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 min left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <extracomment>The time a batch has left: %1 hours and %2 minutes.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File %1 of %2</source>
        <extracomment>The batch&apos;s progress: the file being converted and the number of files in the batch.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R&amp;esume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No batch is running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The computer was not powered off: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 video (%2)</source>
        <extracomment>A count of video tracks and their codecs, e.g. &quot;1 video (h264)&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 audio (%2)</source>
        <extracomment>A count of sound tracks and their codecs, e.g. &quot;2 audio (aac, ac3)&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 subtitle (%2)</source>
        <extracomment>A count of subtitle tracks and their codecs, e.g. &quot;1 subtitle (subrip)&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>none</source>
        <extracomment>The tracks of a file that holds none.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output size cannot be estimated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estimating the output size...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About %1 to write for %2 of %3 files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About %1 to write</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the output folder does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 free in the output folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not enough space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looking at the file...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be looked at (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 fps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracks: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Holds: %1</source>
        <extracomment>What the converted file holds, as read back from it.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estimated output: about %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converted to %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converted to %1 (no longer there)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another Quelmora window keeps its list: this one is not kept after it closes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 file came back from the last session.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n files came back from the last session.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>The list could not be saved (%1): it may not come back after a crash.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Plan</name>
    <message>
        <source>%1, not AC-3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 channels, more than 5.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 kHz, not 44.1 or 48</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its bit rate is not stated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, above %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its loudness is evened out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 forced (burned in)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (burned in)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 forced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (default)</source>
        <extracomment>An audio track&apos;s name, and that it is the one a player starts with.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>One converted audio track: %1 is its name, %2 why it is converted.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio: %1</source>
        <extracomment>%1 lists the audio tracks, e.g. &quot;English (default), French&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>audio copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>audio converted: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 chapter</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n chapters</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>%1 subtitles: %2</source>
        <extracomment>A subtitle track left out: %1 is its name, %2 why.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video converted, sound converted (the source could not be looked at)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video converted: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Subtitles: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>left out: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>audio %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>subtitle %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video %1x%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>coded as %1, not H.264 or HEVC</source>
        <extracomment>%1 is the name of a coding, or &quot;unknown&quot; when the file names none.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>picture size or coding changes within the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of unknown profile, which this preset&apos;s tablet does not play</source>
        <extracomment>%1 is the video coding (HEVC or H.264), %2 the name of its profile, e.g. &quot;High 10&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 %2 profile, which this preset&apos;s tablet does not play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>level not stated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>level %1 above the %2 this preset&apos;s tablet plays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>coded as %1, not H.264</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H.264 of unknown profile, which this preset&apos;s tablet does not play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H.264 %1 profile, which this preset&apos;s tablet does not play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H.264 level not stated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>level %1 above the preset&apos;s %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>picture format %1, not 8-bit 4:2:0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not known to be progressive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>interlaced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDR picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pixels not square</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>picture %1x%2 larger than the preset&apos;s %3x%4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>frame rate not stated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 frames a second, more than %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bit rate not stated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bit rate %1 Mbit/s above the %2 this preset&apos;s tablet plays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bit rate %1 Mbit/s above the preset&apos;s %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>coded as %1, not AAC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AAC of unknown profile, not AAC-LC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AAC %1, not AAC-LC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>channels not stated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 channels, more than two</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bit rate %1 kbit/s above the preset&apos;s %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 subtitles can&apos;t be made MP4 text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its pictures are %1x%2, far larger than the video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>only one forced bitmap subtitle can be burned in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bitmap subtitles don&apos;t play on the tablet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>A subtitle file left out: %1 is its name, %2 why it is left out.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dolby Vision kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dolby Vision left out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dolby Vision left out, its HLG picture kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dolby Vision left out, its HDR picture kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a forced subtitle is burned in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>copying is off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the source could not be looked at</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not readable as text in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WebVTT must be UTF-8, this file is UTF-16</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not readable as UTF-16 text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UTF-16 text without a byte-order mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a text file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>holds no %1 subtitles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too large for a subtitle file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the encoder took too long to read it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the encoder cannot read it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the encoder cannot read it (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PowerOff</name>
    <message>
        <source>the system bus cannot be reached</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the login manager did not answer in time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no login manager answers on the system bus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the login manager refused (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the login manager refused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no power-off was asked for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the power-off was refused</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PowerOffCountdown</name>
    <message>
        <source>The computer will power off in 1 second</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>The computer will power off in %n seconds</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Power off now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Preset</name>
    <message>
        <source>High Quality - Apple iPad 4  - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High Quality - Apple New iPad - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High Quality - Apple iPad 2 - 720p, H.264, 3 Mbit/s - AAC 320 Kbit/s, 48 kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High Quality - Apple iPad / iPad mini - 1024x768, H.264, 2.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High Quality - Apple iPad 2 HD TV - 1080p, H.264, 2.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High Quality - Apple iPad 2 HD TV - 720p, H.264, 2.5 Mbit/s - AAC 320 Kbit/s, 48 kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High Quality - Apple iPad (2016 and later) - 1920x1080, HEVC, 5 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High Quality - Apple iPad Pro - 3840x2160 (4K), HEVC, 16 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RowStatus</name>
    <message>
        <source>This file needs more memory than a conversion may take</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid data found when processing input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This file holds no video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 s</source>
        <extracomment>A length of play under a minute, in seconds.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The encoder made no progress for 1 minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>The encoder made no progress for %n minutes</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>The encoder made no progress for 1 second</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>The encoder made no progress for %n seconds</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot find the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only ordinary files can be converted; this is a pipe, a device or a socket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot convert this file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot start FFMPEG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The encoder cannot tell how long this file plays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The encoder ended without telling how long this file plays</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not enough free space in the destination folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The source file changed during conversion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The converted file is incomplete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot measure the loudness of this file&apos;s sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The source file ends after %1 although it states %2</source>
        <extracomment>%1 and %2 are lengths of play, e.g. &quot;10 s&quot; and &quot;20 s&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write the encoder&apos;s log: %1</source>
        <extracomment>%1 is the system&apos;s reason, e.g. &quot;No space left on device&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error: %1</source>
        <extracomment>A failed row&apos;s status; %1 says why it failed.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converting...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Play a sound when done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy videos that already play (faster, no loss)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep &amp;surround sound as a second track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Even out &amp;loudness (EBU R128)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power off the computer &amp;when done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Sound</name>
    <message>
        <source>The sound could not be played: no sound device answered. Check that the sound server (PipeWire or PulseAudio) is running and a device is connected, or turn off the sound when done.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
