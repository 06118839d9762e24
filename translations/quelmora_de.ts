<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Batch</name>
    <message>
        <source>There are no files to convert!</source>
        <translation>Es gibt keine Dateien zum Konvertieren!</translation>
    </message>
    <message>
        <source>The destination folder does not exist!</source>
        <translation>Der Ausgabeordner existiert nicht!</translation>
    </message>
    <message numerus="yes">
        <source>%n converted</source>
        <extracomment>The counts of a batch&apos;s end, joined by commas, e.g. &quot;3 converted, 1 failed&quot;.</extracomment>
        <translation>
            <numerusform>%n konvertiert</numerusform>
            <numerusform>%n konvertiert</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n fehlgeschlagen</numerusform>
            <numerusform>%n fehlgeschlagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n stopped</source>
        <translation>
            <numerusform>%n gestoppt</numerusform>
            <numerusform>%n gestoppt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not started</source>
        <translation>
            <numerusform>%n nicht gestartet</numerusform>
            <numerusform>%n nicht gestartet</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing converted</source>
        <translation>Nichts konvertiert</translation>
    </message>
    <message>
        <source>Conversion stopped</source>
        <translation>Konvertierung gestoppt</translation>
    </message>
    <message>
        <source>Conversion finished with errors</source>
        <translation>Konvertierung mit Fehlern beendet</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Konvertierung beendet</translation>
    </message>
</context>
<context>
    <name>BatchNotifier</name>
    <message>
        <source>Open folder</source>
        <translation>Ordner öffnen</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>an unexpected error occurred</source>
        <translation>ein unerwarteter Fehler ist aufgetreten</translation>
    </message>
    <message>
        <source>quelmora: %1
Try &apos;quelmora --help&apos;.
</source>
        <translation>quelmora: %1
Versuchen Sie &apos;quelmora --help&apos;.
</translation>
    </message>
    <message>
        <source>no output folder: choose one with --output</source>
        <translation>kein Ausgabeordner: wählen Sie einen mit --output</translation>
    </message>
    <message>
        <source>quelmora: %1: no such file or folder
</source>
        <translation>quelmora: %1: Datei oder Ordner nicht gefunden
</translation>
    </message>
    <message>
        <source>quelmora: %1: the name is not valid UTF-8 text; it cannot be converted (rename it to convert it)
</source>
        <translation>quelmora: %1: der Name ist kein gültiger UTF-8-Text; die Datei kann nicht konvertiert werden (benennen Sie sie um, um sie zu konvertieren)
</translation>
    </message>
    <message>
        <source>no video files found in %1</source>
        <translation>keine Videodateien in %1 gefunden</translation>
    </message>
    <message>
        <source>no extension</source>
        <extracomment>Of a file whose name has no ending such as &quot;.txt&quot;.</extracomment>
        <translation>keine Endung</translation>
    </message>
    <message>
        <source>no video files found in %1 (1 other file passed over: %2); videos end in: %3</source>
        <extracomment>%1 names the paths searched, %2 the endings of the files passed over, %3 the endings of video files.</extracomment>
        <translation>keine Videodateien in %1 gefunden (1 andere Datei übergangen: %2); Videos enden auf: %3</translation>
    </message>
    <message numerus="yes">
        <source>no video files found in %1 (%n other files passed over: %2); videos end in: %3</source>
        <translation>
            <numerusform>keine Videodateien in %1 gefunden (%n andere Datei übergangen: %2); Videos enden auf: %3</numerusform>
            <numerusform>keine Videodateien in %1 gefunden (%n andere Dateien übergangen: %2); Videos enden auf: %3</numerusform>
        </translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>unbekannte Option &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--preset needs a number from 0 to %1</source>
        <translation>--preset braucht eine Zahl von 0 bis %1</translation>
    </message>
    <message>
        <source>--output needs a folder</source>
        <translation>--output braucht einen Ordner</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; takes no value</source>
        <translation>Option &apos;%1&apos; nimmt keinen Wert an</translation>
    </message>
    <message>
        <source>nothing to do</source>
        <translation>nichts zu tun</translation>
    </message>
    <message>
        <source>no command: quelmora convert [OPTION]... PATH...</source>
        <translation>kein Befehl: quelmora convert [OPTION]... PFAD...</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>unbekannter Befehl &apos;%1&apos;</translation>
    </message>
    <message>
        <source>unknown preset &apos;%1&apos;: choose 0 to %2 (quelmora --list-presets)</source>
        <translation>unbekannte Voreinstellung &apos;%1&apos;: wählen Sie 0 bis %2 (quelmora --list-presets)</translation>
    </message>
    <message>
        <source>convert needs at least one file or folder</source>
        <translation>convert braucht mindestens eine Datei oder einen Ordner</translation>
    </message>
    <message>
        <source>quelmora: warning: %1; using the video folder
</source>
        <translation>quelmora: Warnung: %1; der Videoordner wird verwendet
</translation>
    </message>
    <message>
        <source>the output folder %1 does not exist</source>
        <translation>der Ausgabeordner %1 existiert nicht</translation>
    </message>
    <message>
        <source>the output folder %1 is not a folder</source>
        <translation>der Ausgabeordner %1 ist kein Ordner</translation>
    </message>
    <message>
        <source>the output folder %1 is not writable: %2</source>
        <translation>in den Ausgabeordner %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <extracomment>Hours and minutes, e.g. &quot;1 h 05 min&quot;.</extracomment>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>all [%1] %2</source>
        <extracomment>The whole batch&apos;s bar and share, after the file&apos;s own.</extracomment>
        <translation>gesamt [%1] %2</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Pausiert</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>noch %1</translation>
    </message>
    <message>
        <source>Powering the computer off.</source>
        <translation>Der Computer wird ausgeschaltet.</translation>
    </message>
    <message>
        <source>quelmora: the computer was not powered off: %1</source>
        <translation>quelmora: der Computer wurde nicht ausgeschaltet: %1</translation>
    </message>
    <message>
        <source>Resumed</source>
        <translation>Fortgesetzt</translation>
    </message>
    <message>
        <source>Converting 1 file into %1 (preset %2: %3)</source>
        <extracomment>%1 is the output folder, %2 the preset&apos;s number, %3 its name.</extracomment>
        <translation>1 Datei wird nach %1 konvertiert (Voreinstellung %2: %3)</translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files into %1 (preset %2: %3)</source>
        <translation>
            <numerusform>%n Datei wird nach %1 konvertiert (Voreinstellung %2: %3)</numerusform>
            <numerusform>%n Dateien werden nach %1 konvertiert (Voreinstellung %2: %3)</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 converted, %2 failed, %3 stopped (interrupted)</source>
        <extracomment>The batch&apos;s end: the numbers of files converted, failed and stopped.</extracomment>
        <translation>%1 konvertiert, %2 fehlgeschlagen, %3 gestoppt (unterbrochen)</translation>
    </message>
    <message>
        <source>%1 converted, %2 failed, %3 stopped</source>
        <translation>%1 konvertiert, %2 fehlgeschlagen, %3 gestoppt</translation>
    </message>
    <message>
        <source>--jobs needs a number from 1 to %1, or auto</source>
        <translation>--jobs braucht eine Zahl von 1 bis %1 oder auto</translation>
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
  --jobs N        convert up to N files at once, 1 to 16, or auto (the default:
                  a second file only where the first leaves a processor core idle)
  --list-presets  print the presets with their numbers
  -h, --help      print this help
  -v, --version   print the version

Ctrl-Z pauses the batch, its encoder with it; fg or bg resumes it. SIGUSR1 stops
the batch once the file being converted is done.

Exit status: 0 every file converted; 1 a file failed or was stopped (also by
SIGTERM); 130 stopped by Ctrl-C; 2 a usage error or a problem found before the
batch started (missing output folder, unknown preset, path not found).
</source>
        <translation>Aufruf: quelmora                         startet das Fenster
        quelmora convert [OPTION]... PFAD...
        quelmora --list-presets | --help | --version

Konvertiert Videodateien in MP4-Dateien, die auf iPads abspielbar sind, mit
denselben Voreinstellungen, Status und Ausgabenamen wie das Fenster. Jeder PFAD
ist eine Datei oder ein Ordner, der mit allen Unterordnern in natürlicher
Reihenfolge nach Videos durchsucht wird; versteckte Dateien werden übergangen,
eine zweimal genannte Datei wird einmal konvertiert. Jede Ausgabe heißt
Converted-&lt;Name&gt;.mp4 und liegt im Ausgabeordner; ersetzt wird nur eine frühere
Ausgabe desselben Videos: jede andere Datei dieses Namens bleibt, und die neue
heißt Converted-&lt;Name&gt; (2).mp4 und so weiter.
Videos werden an diesen Endungen erkannt, in Groß- oder Kleinschreibung:
%1
Optionen:
  --preset N      die Voreinstellung, 0 bis 7 (Standard 0); siehe --list-presets
  --output ORDNER der Ausgabeordner (Standard: der Ordner, den das Fenster sich
                  merkt, sonst Ihr Videoordner); er muss existieren und
                  beschreibbar sein
  --json          ein JSON-Objekt pro Zeile für jedes Ereignis, für Skripte
  --power-off     den Computer ausschalten, wenn der Stapel fertig ist
  --sound         einen Ton abspielen, wenn der Stapel fertig ist
  --always-encode jedes Bild und jeden Ton neu kodieren, auch wenn sie schon auf
                  dem Tablet abspielbar sind (sonst werden sie kopiert: schneller,
                  verlustfrei)
  --no-surround   von Raumklang nur die Stereospur erstellen (sonst folgt ihr
                  eine zweite AC-3-Spur mit Raumklang, für Heimkinos)
  --even-loudness den Ton zuerst messen und jede Datei auf dieselbe Lautheit
                  bringen (Messung nach EBU R128, -16 LUFS; kopierter Ton wird
                  neu kodiert)
  --jobs N        bis zu N Dateien gleichzeitig konvertieren, 1 bis 16, oder auto
                  (Standard: eine zweite Datei nur, wo die erste einen
                  Prozessorkern frei lässt)
  --list-presets  die Voreinstellungen mit ihren Nummern ausgeben
  -h, --help      diese Hilfe ausgeben
  -v, --version   die Version ausgeben

Ctrl-Z hält den Stapel an, seinen Encoder mit ihm; fg oder bg setzt ihn fort.
SIGUSR1 stoppt den Stapel, sobald die Datei fertig ist, die gerade konvertiert
wird.

Exit-Status: 0 jede Datei konvertiert; 1 eine Datei ist fehlgeschlagen oder
wurde gestoppt (auch durch SIGTERM); 130 durch Ctrl-C gestoppt; 2 ein
Aufruffehler oder ein Problem, das vor dem Start des Stapels gefunden wurde
(fehlender Ausgabeordner, unbekannte Voreinstellung, Pfad nicht gefunden).
</translation>
    </message>
</context>
<context>
    <name>Desktop</name>
    <message>
        <source>Converting videos</source>
        <translation>Videos werden konvertiert</translation>
    </message>
    <message>
        <source>The folder %1 does not exist (any more): choose another output folder, or create this one.</source>
        <translation>Der Ordner %1 existiert nicht (mehr): Wählen Sie einen anderen Ausgabeordner oder legen Sie diesen an.</translation>
    </message>
    <message>
        <source>No output folder is set: choose one first.</source>
        <translation>Es ist kein Ausgabeordner festgelegt: Wählen Sie zuerst einen.</translation>
    </message>
    <message>
        <source>Install the xdg-utils package too: it hands files to the desktop&apos;s programs.</source>
        <translation>Installieren Sie auch das Paket xdg-utils: Es übergibt Dateien an die Programme der Arbeitsumgebung.</translation>
    </message>
    <message>
        <source>No web browser is set to open web pages. Install one (for example the firefox-esr package), or choose one in your desktop&apos;s settings.</source>
        <translation>Es ist kein Webbrowser zum Öffnen von Webseiten festgelegt. Installieren Sie einen (zum Beispiel das Paket firefox-esr) oder wählen Sie einen in den Einstellungen Ihrer Arbeitsumgebung.</translation>
    </message>
    <message>
        <source>No program is set to open %1 addresses. Choose one in your desktop&apos;s settings.</source>
        <translation>Es ist kein Programm zum Öffnen von %1-Adressen festgelegt. Wählen Sie eines in den Einstellungen Ihrer Arbeitsumgebung.</translation>
    </message>
    <message>
        <source>No file manager is set to open folders. Install one (for example the nautilus or thunar package), or choose one in your desktop&apos;s settings.</source>
        <translation>Es ist keine Dateiverwaltung zum Öffnen von Ordnern festgelegt. Installieren Sie eine (zum Beispiel das Paket nautilus oder thunar) oder wählen Sie eine in den Einstellungen Ihrer Arbeitsumgebung.</translation>
    </message>
    <message>
        <source>No program is set to play %1 videos. Install a video player (for example the vlc or totem package), or choose one for %1 files in your file manager.</source>
        <translation>Es ist kein Programm zum Abspielen von %1-Videos festgelegt. Installieren Sie einen Videoplayer (zum Beispiel das Paket vlc oder totem) oder wählen Sie in Ihrer Dateiverwaltung eines für %1-Dateien.</translation>
    </message>
    <message>
        <source>No program is set to open %1 files. Choose one for them in your file manager.</source>
        <translation>Es ist kein Programm zum Öffnen von %1-Dateien festgelegt. Wählen Sie in Ihrer Dateiverwaltung eines dafür.</translation>
    </message>
    <message>
        <source>The file %1 is no longer there: it was moved or deleted after it was converted.</source>
        <translation>Die Datei %1 ist nicht mehr vorhanden; sie wurde nach der Konvertierung verschoben oder gelöscht.</translation>
    </message>
</context>
<context>
    <name>ErrorBox</name>
    <message>
        <source>Out of memory.</source>
        <translation>Nicht genügend Arbeitsspeicher.</translation>
    </message>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Ein unerwarteter Fehler ist aufgetreten.</translation>
    </message>
</context>
<context>
    <name>FileSize</name>
    <message>
        <source>KB</source>
        <extracomment>The units of a file&apos;s size, after the number.</extracomment>
        <translation>KB</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>bytes</source>
        <translation>Byte</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>Video Files (%1)</source>
        <extracomment>The file picker&apos;s filter; %1 lists the name patterns.</extracomment>
        <translation>Videodateien (%1)</translation>
    </message>
    <message>
        <source>No video files were found. Videos are recognised by their names&apos; endings: %1.</source>
        <extracomment>%1 lists the endings of video files&apos; names, e.g. &quot;.avi, .mkv&quot;.</extracomment>
        <translation>Es wurden keine Videodateien gefunden. Videos werden an der Endung ihres Namens erkannt: %1.</translation>
    </message>
    <message>
        <source>no extension</source>
        <extracomment>Of a file whose name has no ending such as &quot;.txt&quot;.</extracomment>
        <translation>keine Endung</translation>
    </message>
    <message>
        <source>No video files were found: 1 other file was passed over (%1). Videos are recognised by their names&apos; endings: %2.</source>
        <extracomment>%1 lists the endings of the files passed over, %2 the endings of video files&apos; names.</extracomment>
        <translation>Es wurden keine Videodateien gefunden: 1 andere Datei wurde übergangen (%1). Videos werden an der Endung ihres Namens erkannt: %2.</translation>
    </message>
    <message numerus="yes">
        <source>No video files were found: %n other files were passed over (%1). Videos are recognised by their names&apos; endings: %2.</source>
        <translation>
            <numerusform>Es wurden keine Videodateien gefunden: %n andere Datei wurde übergangen (%1). Videos werden an der Endung ihres Namens erkannt: %2.</numerusform>
            <numerusform>Es wurden keine Videodateien gefunden: %n andere Dateien wurden übergangen (%1). Videos werden an der Endung ihres Namens erkannt: %2.</numerusform>
        </translation>
    </message>
    <message>
        <source>These names are not valid UTF-8 text, so they cannot be converted (rename them to convert them):
</source>
        <translation>Diese Namen sind kein gültiger UTF-8-Text, daher können die Dateien nicht konvertiert werden (benennen Sie sie um, um sie zu konvertieren):
</translation>
    </message>
</context>
<context>
    <name>JobList</name>
    <message>
        <source>The list is not kept for the next start: the folder this program keeps it in cannot be written (%1).</source>
        <extracomment>%1 is the system&apos;s reason, e.g. &quot;Permission denied&quot;.</extracomment>
        <translation>Die Liste wird nicht für den nächsten Start gespeichert: In den Ordner, in dem dieses Programm sie ablegt, kann nicht geschrieben werden (%1).</translation>
    </message>
    <message>
        <source>The list is not kept for the next start: the folder this program keeps it in is not a folder.</source>
        <translation>Die Liste wird nicht für den nächsten Start gespeichert: Der Ordner, in dem dieses Programm sie ablegt, ist kein Ordner.</translation>
    </message>
    <message>
        <source>The list is not kept for the next start: the folder this program keeps it in belongs to another user.</source>
        <translation>Die Liste wird nicht für den nächsten Start gespeichert: Der Ordner, in dem dieses Programm sie ablegt, gehört einem anderen Benutzer.</translation>
    </message>
    <message>
        <source>The list is not kept for the next start: the folder this program keeps it in holds a link in place of its lock file.</source>
        <translation>Die Liste wird nicht für den nächsten Start gespeichert: Der Ordner, in dem dieses Programm sie ablegt, enthält eine Verknüpfung anstelle seiner Sperrdatei.</translation>
    </message>
    <message>
        <source>it is not a plain file</source>
        <translation>sie ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is far too large</source>
        <translation>sie ist viel zu groß</translation>
    </message>
    <message>
        <source>it is damaged</source>
        <translation>sie ist beschädigt</translation>
    </message>
    <message>
        <source>it was not written by this version of Quelmora</source>
        <translation>sie wurde nicht von dieser Version von Quelmora geschrieben</translation>
    </message>
    <message>
        <source>it holds more than %1 files</source>
        <translation>sie enthält mehr als %1 Dateien</translation>
    </message>
    <message>
        <source>The list saved by the last session could not be used (%1).</source>
        <extracomment>%1 says why, as a clause of its own, e.g. &quot;it is damaged&quot;.</extracomment>
        <translation>Die in der letzten Sitzung gespeicherte Liste konnte nicht verwendet werden (%1).</translation>
    </message>
    <message>
        <source>The list saved by the last session could not be used (%1); it was kept beside it as %2.</source>
        <extracomment>%1 says why, as a clause of its own; %2 is the name the damaged list was kept under.</extracomment>
        <translation>Die in der letzten Sitzung gespeicherte Liste konnte nicht verwendet werden (%1); sie wurde daneben als %2 aufbewahrt.</translation>
    </message>
</context>
<context>
    <name>Look</name>
    <message>
        <source>not a plain file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>the file is missing</source>
        <translation>die Datei fehlt</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>the look was given up</source>
        <translation>die Untersuchung wurde abgebrochen</translation>
    </message>
    <message>
        <source>the look took too long</source>
        <translation>die Untersuchung dauerte zu lange</translation>
    </message>
    <message>
        <source>ffprobe gave no readable answer</source>
        <translation>ffprobe gab keine lesbare Antwort</translation>
    </message>
    <message>
        <source>ffprobe could not read the file</source>
        <translation>ffprobe konnte die Datei nicht lesen</translation>
    </message>
    <message>
        <source>the media helper was ended</source>
        <translation>das Medienhilfsprogramm wurde beendet</translation>
    </message>
    <message>
        <source>the media helper could not be started</source>
        <translation>das Medienhilfsprogramm konnte nicht gestartet werden</translation>
    </message>
    <message>
        <source>the media helper gave no readable answer</source>
        <translation>das Medienhilfsprogramm gab keine lesbare Antwort</translation>
    </message>
    <message>
        <source>the media helper crashed while reading this file</source>
        <translation>das Medienhilfsprogramm ist beim Lesen dieser Datei abgestürzt</translation>
    </message>
    <message>
        <source>the media helper ended while reading this file</source>
        <translation>das Medienhilfsprogramm wurde beim Lesen dieser Datei beendet</translation>
    </message>
    <message>
        <source>the media helper took too long reading this file</source>
        <translation>das Medienhilfsprogramm brauchte zu lange zum Lesen dieser Datei</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quelmora v%1</source>
        <extracomment>The window&apos;s title: the program&apos;s name and its version number.</extracomment>
        <translation>Quelmora v%1</translation>
    </message>
    <message>
        <source>Convert video files to iPad compatible format</source>
        <translation>Videodateien für das iPad konvertieren</translation>
    </message>
    <message>
        <source>Follow us on Facebook</source>
        <translation>Folgen Sie uns auf Facebook</translation>
    </message>
    <message>
        <source>Visit our website</source>
        <translation>Besuchen Sie unsere Website</translation>
    </message>
    <message>
        <source>File</source>
        <extracomment>The job list&apos;s column headers: the video&apos;s path, its size, where its conversion stands, and the preset it is converted with.</extracomment>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Files to convert</source>
        <translation>Zu konvertierende Dateien</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>Add new files</source>
        <translation>Neue Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Adds video files to the list (Ctrl+O)</source>
        <translation>Fügt der Liste Videodateien hinzu (Ctrl+O)</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Remove selected items</source>
        <translation>Ausgewählte Einträge entfernen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Removes the selected files from the list (Delete)</source>
        <translation>Entfernt die ausgewählten Dateien aus der Liste (Delete)</translation>
    </message>
    <message>
        <source>C&amp;lear All</source>
        <translation>&amp;Alle entfernen</translation>
    </message>
    <message>
        <source>Clear all items</source>
        <translation>Alle Einträge entfernen</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <source>Removes every file from the list</source>
        <translation>Entfernt alle Dateien aus der Liste</translation>
    </message>
    <message>
        <source>Save video files in this &amp;folder:</source>
        <translation>Videodateien in diesem &amp;Ordner speichern:</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>Ausgabeordner</translation>
    </message>
    <message>
        <source>The folder the converted files are saved in (Alt+F)</source>
        <translation>Der Ordner, in dem die konvertierten Dateien gespeichert werden (Alt+O)</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen...</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Chooses the output folder in a folder picker (Alt+B)</source>
        <translation>Wählt den Ausgabeordner in einem Ordnerauswahldialog (Alt+B)</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Opens the output folder in the file manager</source>
        <translation>Öffnet den Ausgabeordner in der Dateiverwaltung</translation>
    </message>
    <message>
        <source>Video conversion &amp;parameters:</source>
        <translation>Parameter der &amp;Videokonvertierung:</translation>
    </message>
    <message>
        <source>Conversion preset</source>
        <translation>Voreinstellung für die Konvertierung</translation>
    </message>
    <message>
        <source>The device and quality the files are converted for (Alt+P)</source>
        <translation>Gerät und Qualität, für die die Dateien konvertiert werden (Alt+V)</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>The whole batch&apos;s progress</source>
        <translation>Der Fortschritt des ganzen Stapels</translation>
    </message>
    <message>
        <source>&amp;Convert</source>
        <translation>&amp;Konvertieren</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Konvertieren</translation>
    </message>
    <message>
        <source>Converts the files not converted yet</source>
        <translation>Konvertiert die noch nicht konvertierten Dateien</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Stopp</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Stops the batch at the file being converted</source>
        <translation>Stoppt den Stapel bei der Datei, die gerade konvertiert wird</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pause</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Pauses the batch where it stands, or resumes it</source>
        <translation>Pausiert den Stapel an der aktuellen Stelle oder setzt ihn fort</translation>
    </message>
    <message>
        <source>Se&amp;ttings</source>
        <translation>E&amp;instellungen</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>What happens when the batch is done</source>
        <translation>Was geschieht, wenn der Stapel fertig ist</translation>
    </message>
    <message>
        <source>Opens the maker&apos;s Facebook page</source>
        <translation>Öffnet die Facebook-Seite des Herstellers</translation>
    </message>
    <message>
        <source>Opens the maker&apos;s web site</source>
        <translation>Öffnet die Website des Herstellers</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>Trennlinie</translation>
    </message>
    <message>
        <source>A line between parts of the window</source>
        <translation>Eine Linie zwischen Bereichen des Fensters</translation>
    </message>
    <message>
        <source>Stop after this file</source>
        <translation>Nach dieser Datei stoppen</translation>
    </message>
    <message>
        <source>Unable to create directory: no video folder was found for this user.</source>
        <translation>Ordner kann nicht angelegt werden: Für diesen Benutzer wurde kein Videoordner gefunden.</translation>
    </message>
    <message>
        <source>Select a folder</source>
        <translation>Ordner auswählen</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 Datei</translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
    <message>
        <source>Drop videos or folders here, or press Add</source>
        <translation>Legen Sie Videos oder Ordner hier ab oder klicken Sie auf Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Convert again</source>
        <translation>Erneut &amp;konvertieren</translation>
    </message>
    <message>
        <source>Convert again</source>
        <translation>Erneut konvertieren</translation>
    </message>
    <message>
        <source>Converts every file once more</source>
        <translation>Konvertiert jede Datei noch einmal</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>Abs&amp;pielen</translation>
    </message>
    <message>
        <source>Opens the converted files in the video player</source>
        <translation>Öffnet die konvertierten Dateien im Videoplayer</translation>
    </message>
    <message>
        <source>Show in &amp;folder</source>
        <translation>Im &amp;Ordner anzeigen</translation>
    </message>
    <message>
        <source>Shows the converted files in the file manager</source>
        <translation>Zeigt die konvertierten Dateien in der Dateiverwaltung an</translation>
    </message>
    <message>
        <source>Convert a&amp;gain</source>
        <translation>Erneut &amp;konvertieren</translation>
    </message>
    <message>
        <source>Converts the selected files that failed or were stopped</source>
        <translation>Konvertiert die ausgewählten Dateien, die fehlgeschlagen sind oder gestoppt wurden</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Hinzufügen...</translation>
    </message>
    <message>
        <source>Select &amp;all</source>
        <translation>Alle au&amp;swählen</translation>
    </message>
    <message>
        <source>Selects every file of the list</source>
        <translation>Wählt alle Dateien der Liste aus</translation>
    </message>
    <message>
        <source>Move &amp;up</source>
        <translation>Nach o&amp;ben</translation>
    </message>
    <message>
        <source>Moves the selected files up</source>
        <translation>Verschiebt die ausgewählten Dateien nach oben</translation>
    </message>
    <message>
        <source>Move &amp;down</source>
        <translation>Nach &amp;unten</translation>
    </message>
    <message>
        <source>Moves the selected files down</source>
        <translation>Verschiebt die ausgewählten Dateien nach unten</translation>
    </message>
    <message>
        <source>Move to &amp;top</source>
        <translation>An den &amp;Anfang</translation>
    </message>
    <message>
        <source>Moves the selected files to the top of the list</source>
        <translation>Verschiebt die ausgewählten Dateien an den Anfang der Liste</translation>
    </message>
    <message>
        <source>File actions</source>
        <translation>Dateiaktionen</translation>
    </message>
    <message>
        <source>The converted file was not opened: it is no longer the file this program made from the listed video.</source>
        <translation>Die konvertierte Datei wurde nicht geöffnet, denn sie ist nicht mehr die Datei, die dieses Programm aus dem aufgeführten Video erstellt hat.</translation>
    </message>
    <message>
        <source>%1 s left</source>
        <extracomment>The time a batch has left, in seconds.</extracomment>
        <translation>noch %1 s</translation>
    </message>
    <message>
        <source>%1 min left</source>
        <translation>noch %1 min</translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <extracomment>The time a batch has left: %1 hours and %2 minutes.</extracomment>
        <translation>noch %1 h %2 min</translation>
    </message>
    <message>
        <source>File %1 of %2</source>
        <extracomment>The batch&apos;s progress: the file being converted and the number of files in the batch.</extracomment>
        <translation>Datei %1 von %2</translation>
    </message>
    <message>
        <source>R&amp;esume</source>
        <translation>Fo&amp;rtsetzen</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Pausiert</translation>
    </message>
    <message>
        <source>No batch is running</source>
        <translation>Es läuft kein Stapel</translation>
    </message>
    <message>
        <source>The computer was not powered off: %1.</source>
        <translation>Der Computer wurde nicht ausgeschaltet: %1.</translation>
    </message>
    <message>
        <source>%1 video (%2)</source>
        <extracomment>A count of video tracks and their codecs, e.g. &quot;1 video (h264)&quot;.</extracomment>
        <translation>%1× Video (%2)</translation>
    </message>
    <message>
        <source>%1 audio (%2)</source>
        <extracomment>A count of sound tracks and their codecs, e.g. &quot;2 audio (aac, ac3)&quot;.</extracomment>
        <translation>%1× Ton (%2)</translation>
    </message>
    <message>
        <source>%1 subtitle (%2)</source>
        <extracomment>A count of subtitle tracks and their codecs, e.g. &quot;1 subtitle (subrip)&quot;.</extracomment>
        <translation>%1× Untertitel (%2)</translation>
    </message>
    <message>
        <source>none</source>
        <extracomment>The tracks of a file that holds none.</extracomment>
        <translation>keine</translation>
    </message>
    <message>
        <source>The output size cannot be estimated</source>
        <translation>Die Ausgabegröße lässt sich nicht schätzen</translation>
    </message>
    <message>
        <source>Estimating the output size...</source>
        <translation>Ausgabegröße wird geschätzt...</translation>
    </message>
    <message>
        <source>About %1 to write for %2 of %3 files</source>
        <translation>Etwa %1 zu schreiben für %2 von %3 Dateien</translation>
    </message>
    <message>
        <source>About %1 to write</source>
        <translation>Etwa %1 zu schreiben</translation>
    </message>
    <message>
        <source>the output folder does not exist</source>
        <translation>der Ausgabeordner existiert nicht</translation>
    </message>
    <message>
        <source>%1 free in the output folder</source>
        <translation>%1 frei im Ausgabeordner</translation>
    </message>
    <message>
        <source>not enough space</source>
        <translation>nicht genug Platz</translation>
    </message>
    <message>
        <source>Looking at the file...</source>
        <translation>Datei wird untersucht...</translation>
    </message>
    <message>
        <source>The file could not be looked at (%1)</source>
        <translation>Die Datei konnte nicht untersucht werden (%1)</translation>
    </message>
    <message>
        <source>Length %1</source>
        <translation>Länge %1</translation>
    </message>
    <message>
        <source>Length unknown</source>
        <translation>Länge unbekannt</translation>
    </message>
    <message>
        <source>%1 fps</source>
        <translation>%1 Bilder/s</translation>
    </message>
    <message>
        <source>Tracks: %1</source>
        <translation>Spuren: %1</translation>
    </message>
    <message>
        <source>Holds: %1</source>
        <extracomment>What the converted file holds, as read back from it.</extracomment>
        <translation>Enthält: %1</translation>
    </message>
    <message>
        <source>Estimated output: about %1</source>
        <translation>Geschätzte Ausgabe: etwa %1</translation>
    </message>
    <message>
        <source>Converted to %1 (%2)</source>
        <translation>Konvertiert in %1 (%2)</translation>
    </message>
    <message>
        <source>Converted to %1 (no longer there)</source>
        <translation>Konvertiert in %1 (nicht mehr vorhanden)</translation>
    </message>
    <message>
        <source>Another Quelmora window keeps its list: this one is not kept after it closes.</source>
        <translation>Ein anderes Quelmora-Fenster verwaltet bereits seine Liste: Die Liste dieses Fensters wird nach dem Schließen nicht gespeichert.</translation>
    </message>
    <message>
        <source>1 file came back from the last session.</source>
        <translation>1 Datei aus der letzten Sitzung wurde wiederhergestellt.</translation>
    </message>
    <message numerus="yes">
        <source>%n files came back from the last session.</source>
        <translation>
            <numerusform>%n Datei aus der letzten Sitzung wurde wiederhergestellt.</numerusform>
            <numerusform>%n Dateien aus der letzten Sitzung wurden wiederhergestellt.</numerusform>
        </translation>
    </message>
    <message>
        <source>The list could not be saved (%1): it may not come back after a crash.</source>
        <translation>Die Liste konnte nicht gespeichert werden (%1): Nach einem Absturz wird sie womöglich nicht wiederhergestellt.</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Voreinstellung</translation>
    </message>
    <message>
        <source>&amp;Try 20 seconds</source>
        <translation>P&amp;robe von 20 Sekunden</translation>
    </message>
    <message>
        <source>Converts 20 seconds from the middle of the file and plays them</source>
        <translation>Konvertiert 20 Sekunden aus der Mitte der Datei und spielt sie ab</translation>
    </message>
    <message>
        <source>Pr&amp;eset</source>
        <translation>&amp;Voreinstellung</translation>
    </message>
    <message>
        <source>Trying 20 seconds of %1...</source>
        <translation>20 Sekunden von %1 werden zur Probe konvertiert...</translation>
    </message>
    <message>
        <source>The try of %1 was stopped.</source>
        <translation>Die Probe von %1 wurde gestoppt.</translation>
    </message>
    <message>
        <source>The try of %1 failed: %2</source>
        <translation>Die Probe von %1 ist fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>The whole file (%1 s): %2</source>
        <translation>Die ganze Datei (%1 s): %2</translation>
    </message>
    <message>
        <source>20 seconds: %1; the whole file: about %2</source>
        <translation>20 Sekunden: %1; die ganze Datei: etwa %2</translation>
    </message>
    <message>
        <source>20 seconds: %1; the length of the whole file is not known</source>
        <translation>20 Sekunden: %1; die Länge der ganzen Datei ist nicht bekannt</translation>
    </message>
</context>
<context>
    <name>Plan</name>
    <message>
        <source>%1, not AC-3</source>
        <translation>%1, nicht AC-3</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>%1 channels, more than 5.1</source>
        <translation>%1 Kanäle, mehr als 5.1</translation>
    </message>
    <message>
        <source>%1 kHz, not 44.1 or 48</source>
        <translation>%1 kHz, nicht 44.1 oder 48</translation>
    </message>
    <message>
        <source>its bit rate is not stated</source>
        <translation>Bitrate nicht angegeben</translation>
    </message>
    <message>
        <source>%1, above %2</source>
        <translation>%1, über %2</translation>
    </message>
    <message>
        <source>its loudness is evened out</source>
        <translation>Lautheit wird angeglichen</translation>
    </message>
    <message>
        <source>%1 channels</source>
        <translation>%1 Kanäle</translation>
    </message>
    <message>
        <source>%1 forced (burned in)</source>
        <translation>%1 erzwungen (eingebrannt)</translation>
    </message>
    <message>
        <source>%1 (burned in)</source>
        <translation>%1 (eingebrannt)</translation>
    </message>
    <message>
        <source>%1 forced</source>
        <translation>%1 erzwungen</translation>
    </message>
    <message>
        <source>%1 (default)</source>
        <extracomment>An audio track&apos;s name, and that it is the one a player starts with.</extracomment>
        <translation>%1 (Standard)</translation>
    </message>
    <message>
        <source>No audio</source>
        <translation>Kein Ton</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>One converted audio track: %1 is its name, %2 why it is converted.</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Audio: %1</source>
        <extracomment>%1 lists the audio tracks, e.g. &quot;English (default), French&quot;.</extracomment>
        <translation>Ton: %1</translation>
    </message>
    <message>
        <source>audio copied</source>
        <translation>Ton kopiert</translation>
    </message>
    <message>
        <source>audio converted: %1</source>
        <translation>Ton konvertiert: %1</translation>
    </message>
    <message>
        <source>1 chapter</source>
        <translation>1 Kapitel</translation>
    </message>
    <message numerus="yes">
        <source>%n chapters</source>
        <translation>
            <numerusform>%n Kapitel</numerusform>
            <numerusform>%n Kapitel</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 subtitles: %2</source>
        <extracomment>A subtitle track left out: %1 is its name, %2 why.</extracomment>
        <translation>Untertitel %1: %2</translation>
    </message>
    <message>
        <source>Video converted, sound converted (the source could not be looked at)</source>
        <translation>Video konvertiert, Ton konvertiert (die Quelle konnte nicht untersucht werden)</translation>
    </message>
    <message>
        <source>Video copied</source>
        <translation>Video kopiert</translation>
    </message>
    <message>
        <source>Video converted: %1</source>
        <translation>Video konvertiert: %1</translation>
    </message>
    <message>
        <source>Subtitles: %1</source>
        <translation>Untertitel: %1</translation>
    </message>
    <message>
        <source>left out: %1</source>
        <translation>weggelassen: %1</translation>
    </message>
    <message>
        <source>audio %1</source>
        <translation>Tonspur %1</translation>
    </message>
    <message>
        <source>subtitle %1</source>
        <translation>Untertitel %1</translation>
    </message>
    <message>
        <source>Video %1x%2</source>
        <translation>Video %1x%2</translation>
    </message>
    <message>
        <source>coded as %1, not H.264 or HEVC</source>
        <extracomment>%1 is the name of a coding, or &quot;unknown&quot; when the file names none.</extracomment>
        <translation>als %1 kodiert, nicht H.264 oder HEVC</translation>
    </message>
    <message>
        <source>picture size or coding changes within the file</source>
        <translation>Bildgröße oder Kodierung wechselt innerhalb der Datei</translation>
    </message>
    <message>
        <source>%1 of unknown profile, which this preset&apos;s tablet does not play</source>
        <extracomment>%1 is the video coding (HEVC or H.264), %2 the name of its profile, e.g. &quot;High 10&quot;.</extracomment>
        <translation>%1 mit unbekanntem Profil, das das Tablet dieser Voreinstellung nicht abspielt</translation>
    </message>
    <message>
        <source>%1 %2 profile, which this preset&apos;s tablet does not play</source>
        <translation>%1-Profil %2, das das Tablet dieser Voreinstellung nicht abspielt</translation>
    </message>
    <message>
        <source>level not stated</source>
        <translation>Level nicht angegeben</translation>
    </message>
    <message>
        <source>level %1 above the %2 this preset&apos;s tablet plays</source>
        <translation>Level %1 über %2, dem Höchstwert für das Tablet dieser Voreinstellung</translation>
    </message>
    <message>
        <source>coded as %1, not H.264</source>
        <translation>als %1 kodiert, nicht H.264</translation>
    </message>
    <message>
        <source>H.264 of unknown profile, which this preset&apos;s tablet does not play</source>
        <translation>H.264 mit unbekanntem Profil, das das Tablet dieser Voreinstellung nicht abspielt</translation>
    </message>
    <message>
        <source>H.264 %1 profile, which this preset&apos;s tablet does not play</source>
        <translation>H.264-Profil %1, das das Tablet dieser Voreinstellung nicht abspielt</translation>
    </message>
    <message>
        <source>H.264 level not stated</source>
        <translation>H.264-Level nicht angegeben</translation>
    </message>
    <message>
        <source>level %1 above the preset&apos;s %2</source>
        <translation>Level %1 über %2 der Voreinstellung</translation>
    </message>
    <message>
        <source>picture format %1, not 8-bit 4:2:0</source>
        <translation>Bildformat %1, nicht 8-Bit 4:2:0</translation>
    </message>
    <message>
        <source>not known to be progressive</source>
        <translation>nicht als progressiv gekennzeichnet</translation>
    </message>
    <message>
        <source>interlaced</source>
        <translation>im Zeilensprungverfahren</translation>
    </message>
    <message>
        <source>HDR picture</source>
        <translation>HDR-Bild</translation>
    </message>
    <message>
        <source>pixels not square</source>
        <translation>Pixel nicht quadratisch</translation>
    </message>
    <message>
        <source>picture %1x%2 larger than the preset&apos;s %3x%4</source>
        <translation>Bild %1x%2 größer als %3x%4 der Voreinstellung</translation>
    </message>
    <message>
        <source>frame rate not stated</source>
        <translation>Bildrate nicht angegeben</translation>
    </message>
    <message>
        <source>%1 frames a second, more than %2</source>
        <translation>%1 Bilder pro Sekunde, mehr als %2</translation>
    </message>
    <message>
        <source>bit rate not stated</source>
        <translation>Bitrate nicht angegeben</translation>
    </message>
    <message>
        <source>bit rate %1 Mbit/s above the %2 this preset&apos;s tablet plays</source>
        <translation>Bitrate %1 Mbit/s über %2, dem Höchstwert für das Tablet dieser Voreinstellung</translation>
    </message>
    <message>
        <source>bit rate %1 Mbit/s above the preset&apos;s %2</source>
        <translation>Bitrate %1 Mbit/s über %2 der Voreinstellung</translation>
    </message>
    <message>
        <source>coded as %1, not AAC</source>
        <translation>als %1 kodiert, nicht AAC</translation>
    </message>
    <message>
        <source>AAC of unknown profile, not AAC-LC</source>
        <translation>AAC mit unbekanntem Profil, nicht AAC-LC</translation>
    </message>
    <message>
        <source>AAC %1, not AAC-LC</source>
        <translation>AAC %1, nicht AAC-LC</translation>
    </message>
    <message>
        <source>channels not stated</source>
        <translation>Kanäle nicht angegeben</translation>
    </message>
    <message>
        <source>%1 channels, more than two</source>
        <translation>%1 Kanäle, mehr als zwei</translation>
    </message>
    <message>
        <source>bit rate %1 kbit/s above the preset&apos;s %2</source>
        <translation>Bitrate %1 kbit/s über %2 der Voreinstellung</translation>
    </message>
    <message>
        <source>%1 subtitles can&apos;t be made MP4 text</source>
        <translation>%1-Untertitel können nicht als MP4-Text gespeichert werden</translation>
    </message>
    <message>
        <source>its pictures are %1x%2, far larger than the video</source>
        <translation>seine Bilder sind %1x%2 groß, weit größer als das Video</translation>
    </message>
    <message>
        <source>only one forced bitmap subtitle can be burned in</source>
        <translation>nur ein erzwungener Bitmap-Untertitel kann eingebrannt werden</translation>
    </message>
    <message>
        <source>bitmap subtitles don&apos;t play on the tablet</source>
        <translation>Bitmap-Untertitel werden auf dem Tablet nicht abgespielt</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>A subtitle file left out: %1 is its name, %2 why it is left out.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Dolby Vision kept</source>
        <translation>Dolby Vision beibehalten</translation>
    </message>
    <message>
        <source>Dolby Vision left out</source>
        <translation>Dolby Vision weggelassen</translation>
    </message>
    <message>
        <source>Dolby Vision left out, its HLG picture kept</source>
        <translation>Dolby Vision weggelassen, sein HLG-Bild beibehalten</translation>
    </message>
    <message>
        <source>Dolby Vision left out, its HDR picture kept</source>
        <translation>Dolby Vision weggelassen, sein HDR-Bild beibehalten</translation>
    </message>
    <message>
        <source>a forced subtitle is burned in</source>
        <translation>ein erzwungener Untertitel wird eingebrannt</translation>
    </message>
    <message>
        <source>copying is off</source>
        <translation>Kopieren ist ausgeschaltet</translation>
    </message>
    <message>
        <source>the source could not be looked at</source>
        <translation>die Quelle konnte nicht untersucht werden</translation>
    </message>
    <message>
        <source>not readable as text in %1</source>
        <translation>nicht als Text in %1 lesbar</translation>
    </message>
    <message>
        <source>WebVTT must be UTF-8, this file is UTF-16</source>
        <translation>WebVTT muss UTF-8 sein, diese Datei ist UTF-16</translation>
    </message>
    <message>
        <source>not readable as UTF-16 text</source>
        <translation>nicht als UTF-16-Text lesbar</translation>
    </message>
    <message>
        <source>UTF-16 text without a byte-order mark</source>
        <translation>UTF-16-Text ohne Bytereihenfolge-Markierung</translation>
    </message>
    <message>
        <source>not a text file</source>
        <translation>keine Textdatei</translation>
    </message>
    <message>
        <source>holds no %1 subtitles</source>
        <translation>enthält keine %1-Untertitel</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>keine reguläre Datei</translation>
    </message>
    <message>
        <source>too large for a subtitle file</source>
        <translation>zu groß für eine Untertiteldatei</translation>
    </message>
    <message>
        <source>the encoder took too long to read it</source>
        <translation>der Encoder brauchte zu lange, um sie zu lesen</translation>
    </message>
    <message>
        <source>the encoder cannot read it</source>
        <translation>der Encoder kann sie nicht lesen</translation>
    </message>
    <message>
        <source>the encoder cannot read it (%1)</source>
        <translation>der Encoder kann sie nicht lesen (%1)</translation>
    </message>
</context>
<context>
    <name>PowerOff</name>
    <message>
        <source>the system bus cannot be reached</source>
        <translation>der Systembus ist nicht erreichbar</translation>
    </message>
    <message>
        <source>the login manager did not answer in time</source>
        <translation>der Anmeldedienst hat nicht rechtzeitig geantwortet</translation>
    </message>
    <message>
        <source>no login manager answers on the system bus</source>
        <translation>auf dem Systembus antwortet kein Anmeldedienst</translation>
    </message>
    <message>
        <source>the login manager refused (%1)</source>
        <translation>der Anmeldedienst hat abgelehnt (%1)</translation>
    </message>
    <message>
        <source>the login manager refused</source>
        <translation>der Anmeldedienst hat abgelehnt</translation>
    </message>
    <message>
        <source>no power-off was asked for</source>
        <translation>es wurde kein Ausschalten angefordert</translation>
    </message>
    <message>
        <source>the power-off was refused</source>
        <translation>das Ausschalten wurde abgelehnt</translation>
    </message>
</context>
<context>
    <name>PowerOffCountdown</name>
    <message>
        <source>The computer will power off in 1 second</source>
        <translation>Der Computer wird in 1 Sekunde ausgeschaltet</translation>
    </message>
    <message numerus="yes">
        <source>The computer will power off in %n seconds</source>
        <translation>
            <numerusform>Der Computer wird in %n Sekunde ausgeschaltet</numerusform>
            <numerusform>Der Computer wird in %n Sekunden ausgeschaltet</numerusform>
        </translation>
    </message>
    <message>
        <source>Power off now</source>
        <translation>Jetzt ausschalten</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>Preset</name>
    <message>
        <source>High Quality - Apple iPad 4  - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation>Hohe Qualität - Apple iPad 4  - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>High Quality - Apple New iPad - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation>Hohe Qualität - Apple New iPad - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>High Quality - Apple iPad 2 - 720p, H.264, 3 Mbit/s - AAC 320 Kbit/s, 48 kHz</source>
        <translation>Hohe Qualität - Apple iPad 2 - 720p, H.264, 3 Mbit/s - AAC 320 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>High Quality - Apple iPad / iPad mini - 1024x768, H.264, 2.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation>Hohe Qualität - Apple iPad / iPad mini - 1024x768, H.264, 2.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>High Quality - Apple iPad 2 HD TV - 1080p, H.264, 2.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation>Hohe Qualität - Apple iPad 2 HD TV - 1080p, H.264, 2.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>High Quality - Apple iPad 2 HD TV - 720p, H.264, 2.5 Mbit/s - AAC 320 Kbit/s, 48 kHz</source>
        <translation>Hohe Qualität - Apple iPad 2 HD TV - 720p, H.264, 2.5 Mbit/s - AAC 320 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>High Quality - Apple iPad (2016 and later) - 1920x1080, HEVC, 5 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation>Hohe Qualität - Apple iPad (2016 und neuer) - 1920x1080, HEVC, 5 Mbit/s - AAC 160 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>High Quality - Apple iPad Pro - 3840x2160 (4K), HEVC, 16 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation>Hohe Qualität - Apple iPad Pro - 3840x2160 (4K), HEVC, 16 Mbit/s - AAC 160 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>iPad 4 1080p</source>
        <translation>iPad 4 1080p</translation>
    </message>
    <message>
        <source>New iPad 1080p</source>
        <translation>New iPad 1080p</translation>
    </message>
    <message>
        <source>iPad 2 720p</source>
        <translation>iPad 2 720p</translation>
    </message>
    <message>
        <source>iPad mini 768p</source>
        <translation>iPad mini 768p</translation>
    </message>
    <message>
        <source>iPad 2 TV 1080p</source>
        <translation>iPad 2 TV 1080p</translation>
    </message>
    <message>
        <source>iPad 2 TV 720p</source>
        <translation>iPad 2 TV 720p</translation>
    </message>
    <message>
        <source>iPad 1080p HEVC</source>
        <translation>iPad 1080p HEVC</translation>
    </message>
    <message>
        <source>iPad Pro 4K HEVC</source>
        <translation>iPad Pro 4K HEVC</translation>
    </message>
</context>
<context>
    <name>RowStatus</name>
    <message>
        <source>This file needs more memory than a conversion may take</source>
        <translation>Diese Datei braucht mehr Speicher, als eine Konvertierung belegen darf</translation>
    </message>
    <message>
        <source>Invalid data found when processing input</source>
        <translation>Ungültige Daten bei der Verarbeitung der Eingabe gefunden</translation>
    </message>
    <message>
        <source>This file holds no video</source>
        <translation>Diese Datei enthält kein Video</translation>
    </message>
    <message>
        <source>%1 s</source>
        <extracomment>A length of play under a minute, in seconds.</extracomment>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Kein Platz mehr auf dem Gerät</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Speicherkontingent überschritten</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Dateisystem nur lesbar</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Keine Berechtigung</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Dateiname zu lang</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Ein-/Ausgabefehler</translation>
    </message>
    <message>
        <source>The encoder made no progress for 1 minute</source>
        <translation>Der Encoder kam 1 Minute lang nicht voran</translation>
    </message>
    <message numerus="yes">
        <source>The encoder made no progress for %n minutes</source>
        <translation>
            <numerusform>Der Encoder kam %n Minute lang nicht voran</numerusform>
            <numerusform>Der Encoder kam %n Minuten lang nicht voran</numerusform>
        </translation>
    </message>
    <message>
        <source>The encoder made no progress for 1 second</source>
        <translation>Der Encoder kam 1 Sekunde lang nicht voran</translation>
    </message>
    <message numerus="yes">
        <source>The encoder made no progress for %n seconds</source>
        <translation>
            <numerusform>Der Encoder kam %n Sekunde lang nicht voran</numerusform>
            <numerusform>Der Encoder kam %n Sekunden lang nicht voran</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot find the file</source>
        <translation>Die Datei wurde nicht gefunden</translation>
    </message>
    <message>
        <source>Only ordinary files can be converted; this is a pipe, a device or a socket</source>
        <translation>Nur gewöhnliche Dateien können konvertiert werden; dies ist eine Pipe, ein Gerät oder ein Socket</translation>
    </message>
    <message>
        <source>Cannot convert this file</source>
        <translation>Diese Datei kann nicht konvertiert werden</translation>
    </message>
    <message>
        <source>Cannot start FFMPEG</source>
        <translation>FFMPEG kann nicht gestartet werden</translation>
    </message>
    <message>
        <source>The encoder cannot tell how long this file plays</source>
        <translation>Der Encoder kann die Spieldauer dieser Datei nicht bestimmen</translation>
    </message>
    <message>
        <source>The encoder ended without telling how long this file plays</source>
        <translation>Der Encoder wurde beendet, ohne die Spieldauer dieser Datei anzugeben</translation>
    </message>
    <message>
        <source>Not enough free space in the destination folder</source>
        <translation>Nicht genug freier Platz im Ausgabeordner</translation>
    </message>
    <message>
        <source>The source file changed during conversion</source>
        <translation>Die Quelldatei hat sich während der Konvertierung geändert</translation>
    </message>
    <message>
        <source>The converted file is incomplete</source>
        <translation>Die konvertierte Datei ist unvollständig</translation>
    </message>
    <message>
        <source>Cannot measure the loudness of this file&apos;s sound</source>
        <translation>Die Lautheit des Tons dieser Datei kann nicht gemessen werden</translation>
    </message>
    <message>
        <source>The source file ends after %1 although it states %2</source>
        <extracomment>%1 and %2 are lengths of play, e.g. &quot;10 s&quot; and &quot;20 s&quot;.</extracomment>
        <translation>Die Quelldatei endet nach %1, obwohl sie %2 angibt</translation>
    </message>
    <message>
        <source>Cannot write the encoder&apos;s log: %1</source>
        <extracomment>%1 is the system&apos;s reason, e.g. &quot;No space left on device&quot;.</extracomment>
        <translation>Das Protokoll des Encoders kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <extracomment>A failed row&apos;s status; %1 says why it failed.</extracomment>
        <translation>Fehler: %1</translation>
    </message>
    <message>
        <source>Ready...</source>
        <translation>Bereit...</translation>
    </message>
    <message>
        <source>Converting...</source>
        <translation>Wird konvertiert...</translation>
    </message>
    <message>
        <source>Converted</source>
        <translation>Konvertiert</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Gestoppt</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>a quoted text is not closed on its line</source>
        <translation>ein Text in Anführungszeichen wird in seiner Zeile nicht geschlossen</translation>
    </message>
    <message>
        <source>a backslash inside quotes must be written \\</source>
        <translation>ein Backslash in Anführungszeichen muss als \\ geschrieben werden</translation>
    </message>
    <message>
        <source>the first line is not &quot;%1&quot;</source>
        <translation>die erste Zeile ist nicht &quot;%1&quot;</translation>
    </message>
    <message>
        <source>a key line does not end with &quot;]&quot;</source>
        <translation>eine Schlüsselzeile endet nicht mit &quot;]&quot;</translation>
    </message>
    <message>
        <source>a value stands outside any key</source>
        <translation>ein Wert steht außerhalb jedes Schlüssels</translation>
    </message>
    <message>
        <source>the line is neither a key nor a value</source>
        <translation>die Zeile ist weder ein Schlüssel noch ein Wert</translation>
    </message>
    <message>
        <source>the value is neither quoted text, dword: nor hex</source>
        <translation>der Wert ist weder Text in Anführungszeichen noch dword: noch hex</translation>
    </message>
    <message>
        <source>text follows the closing quote</source>
        <translation>auf das schließende Anführungszeichen folgt Text</translation>
    </message>
    <message>
        <source>dword: needs 1 to 8 hexadecimal digits</source>
        <translation>dword: braucht 1 bis 8 Hexadezimalziffern</translation>
    </message>
    <message>
        <source>hex needs &quot;:&quot; before its bytes</source>
        <translation>hex braucht &quot;:&quot; vor seinen Bytes</translation>
    </message>
    <message>
        <source>the type in hex(...) is not a hexadecimal number</source>
        <translation>der Typ in hex(...) ist keine Hexadezimalzahl</translation>
    </message>
    <message>
        <source>the file ends inside a continued value</source>
        <translation>die Datei endet mitten in einem fortgesetzten Wert</translation>
    </message>
    <message>
        <source>it is neither UTF-8 nor UTF-16 text</source>
        <translation>sie ist weder UTF-8- noch UTF-16-Text</translation>
    </message>
    <message>
        <source>the output folder</source>
        <extracomment>What a setting is for, as a noun phrase that fits &quot;The saved setting for %1 cannot be read&quot;.</extracomment>
        <translation>die Wahl des Ausgabeordners</translation>
    </message>
    <message>
        <source>the option to play a sound when done</source>
        <translation>die Option zum Abspielen eines Tons nach Abschluss</translation>
    </message>
    <message>
        <source>the power-off option</source>
        <translation>die Option zum Ausschalten des Computers</translation>
    </message>
    <message>
        <source>the option to copy what already plays</source>
        <translation>die Option zum Kopieren bereits abspielbarer Videos</translation>
    </message>
    <message>
        <source>the option to keep surround sound</source>
        <translation>die Option zum Behalten des Raumklangs</translation>
    </message>
    <message>
        <source>the option to even out loudness</source>
        <translation>die Option zum Angleichen der Lautheit</translation>
    </message>
    <message>
        <source>the setting &apos;%1&apos;</source>
        <extracomment>A setting the program does not know, by the name it is stored under.</extracomment>
        <translation>die Einstellung &apos;%1&apos;</translation>
    </message>
    <message>
        <source>The saved setting for %1 cannot be read: it is of the wrong type.</source>
        <translation>Der gespeicherte Wert für %1 kann nicht gelesen werden: Er hat den falschen Typ.</translation>
    </message>
    <message>
        <source>The saved setting for %1 cannot be read: it is too long.</source>
        <translation>Der gespeicherte Wert für %1 kann nicht gelesen werden: Er ist zu lang.</translation>
    </message>
    <message>
        <source>%1 could not be saved.</source>
        <translation>%1 konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>The settings file &apos;%1&apos; cannot be read (line %2: %3). It has been left as it is; correct it or move it away to start with default settings.</source>
        <extracomment>%1 is the file&apos;s path, %2 the number of the line that cannot be read, %3 why.</extracomment>
        <translation>Die Einstellungsdatei &apos;%1&apos; kann nicht gelesen werden (Zeile %2: %3). Sie wurde unverändert gelassen; korrigieren Sie sie oder verschieben Sie sie, um mit den Standardeinstellungen zu beginnen.</translation>
    </message>
    <message>
        <source>The settings file &apos;%1&apos; cannot be read (%2). It has been left as it is; correct it or move it away to start with default settings.</source>
        <translation>Die Einstellungsdatei &apos;%1&apos; kann nicht gelesen werden (%2). Sie wurde unverändert gelassen; korrigieren Sie sie oder verschieben Sie sie, um mit den Standardeinstellungen zu beginnen.</translation>
    </message>
    <message>
        <source>The settings file &apos;%1&apos; cannot be used (%2). Settings are not read or stored until it can be.</source>
        <translation>Die Einstellungsdatei &apos;%1&apos; kann nicht verwendet werden (%2). Bis dahin werden keine Einstellungen gelesen oder gespeichert.</translation>
    </message>
    <message>
        <source>%1 is not saved: the settings file &apos;%2&apos; would grow past %3 MB.</source>
        <translation>%1 wird nicht gespeichert: Die Einstellungsdatei &apos;%2&apos; würde größer als %3 MB werden.</translation>
    </message>
    <message>
        <source>The settings file &apos;%1&apos; is in use by another program. Try again.</source>
        <translation>Die Einstellungsdatei &apos;%1&apos; wird von einem anderen Programm verwendet. Versuchen Sie es noch einmal.</translation>
    </message>
    <message>
        <source>unknown reason</source>
        <translation>unbekannter Grund</translation>
    </message>
    <message>
        <source>it is larger than %1 MB</source>
        <translation>sie ist größer als %1 MB</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>&amp;Play a sound when done</source>
        <translation>Nach Abschluss einen &amp;Ton abspielen</translation>
    </message>
    <message>
        <source>&amp;Copy videos that already play (faster, no loss)</source>
        <translation>Bereits abspielbare Videos &amp;kopieren (schneller, verlustfrei)</translation>
    </message>
    <message>
        <source>Keep &amp;surround sound as a second track</source>
        <translation>&amp;Raumklang als zweite Spur behalten</translation>
    </message>
    <message>
        <source>Even out &amp;loudness (EBU R128)</source>
        <translation>&amp;Lautheit angleichen (EBU R128)</translation>
    </message>
    <message>
        <source>Power off the computer &amp;when done</source>
        <translation>Computer nach Abschluss &amp;ausschalten</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Convert up to N files at &amp;once:</source>
        <translation>Bis zu N Dateien &amp;gleichzeitig konvertieren:</translation>
    </message>
</context>
<context>
    <name>Sound</name>
    <message>
        <source>The sound could not be played: no sound device answered. Check that the sound server (PipeWire or PulseAudio) is running and a device is connected, or turn off the sound when done.</source>
        <translation>Der Ton konnte nicht abgespielt werden: Kein Audiogerät hat geantwortet. Prüfen Sie, ob der Soundserver (PipeWire oder PulseAudio) läuft und ein Gerät angeschlossen ist, oder schalten Sie den Ton nach Abschluss aus.</translation>
    </message>
</context>
</TS>
