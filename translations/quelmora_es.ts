<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>Batch</name>
    <message>
        <source>There are no files to convert!</source>
        <translation>¡No hay archivos que convertir!</translation>
    </message>
    <message>
        <source>The destination folder does not exist!</source>
        <translation>¡La carpeta de salida no existe!</translation>
    </message>
    <message numerus="yes">
        <source>%n converted</source>
        <extracomment>The counts of a batch&apos;s end, joined by commas, e.g. &quot;3 converted, 1 failed&quot;.</extracomment>
        <translation>
            <numerusform>%n convertido</numerusform>
            <numerusform>%n convertidos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n con error</numerusform>
            <numerusform>%n con error</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n stopped</source>
        <translation>
            <numerusform>%n detenido</numerusform>
            <numerusform>%n detenidos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not started</source>
        <translation>
            <numerusform>%n sin empezar</numerusform>
            <numerusform>%n sin empezar</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing converted</source>
        <translation>No se ha convertido nada</translation>
    </message>
    <message>
        <source>Conversion stopped</source>
        <translation>Conversión detenida</translation>
    </message>
    <message>
        <source>Conversion finished with errors</source>
        <translation>Conversión terminada con errores</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Conversión terminada</translation>
    </message>
</context>
<context>
    <name>BatchNotifier</name>
    <message>
        <source>Open folder</source>
        <translation>Abrir carpeta</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>an unexpected error occurred</source>
        <translation>se ha producido un error inesperado</translation>
    </message>
    <message>
        <source>quelmora: %1
Try &apos;quelmora --help&apos;.
</source>
        <translation>quelmora: %1
Pruebe &apos;quelmora --help&apos;.
</translation>
    </message>
    <message>
        <source>no output folder: choose one with --output</source>
        <translation>no hay carpeta de salida: elija una con --output</translation>
    </message>
    <message>
        <source>quelmora: %1: no such file or folder
</source>
        <translation>quelmora: %1: no existe el archivo o la carpeta
</translation>
    </message>
    <message>
        <source>quelmora: %1: the name is not valid UTF-8 text; it cannot be converted (rename it to convert it)
</source>
        <translation>quelmora: %1: el nombre no es texto UTF-8 válido; no se puede convertir (cámbiele el nombre para convertirlo)
</translation>
    </message>
    <message>
        <source>no video files found in %1</source>
        <translation>no se han encontrado archivos de vídeo en %1</translation>
    </message>
    <message>
        <source>no extension</source>
        <extracomment>Of a file whose name has no ending such as &quot;.txt&quot;.</extracomment>
        <translation>sin extensión</translation>
    </message>
    <message>
        <source>no video files found in %1 (1 other file passed over: %2); videos end in: %3</source>
        <extracomment>%1 names the paths searched, %2 the endings of the files passed over, %3 the endings of video files.</extracomment>
        <translation>no se han encontrado archivos de vídeo en %1 (se ha omitido 1 archivo de otro tipo: %2); los vídeos terminan en: %3</translation>
    </message>
    <message numerus="yes">
        <source>no video files found in %1 (%n other files passed over: %2); videos end in: %3</source>
        <translation>
            <numerusform>no se han encontrado archivos de vídeo en %1 (se ha omitido %n archivo de otro tipo: %2); los vídeos terminan en: %3</numerusform>
            <numerusform>no se han encontrado archivos de vídeo en %1 (se han omitido %n archivos de otro tipo: %2); los vídeos terminan en: %3</numerusform>
        </translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>opción desconocida &apos;%1&apos;</translation>
    </message>
    <message>
        <source>--preset needs a number from 0 to %1</source>
        <translation>--preset necesita un número de 0 a %1</translation>
    </message>
    <message>
        <source>--output needs a folder</source>
        <translation>--output necesita una carpeta</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; takes no value</source>
        <translation>la opción &apos;%1&apos; no admite ningún valor</translation>
    </message>
    <message>
        <source>nothing to do</source>
        <translation>no hay nada que hacer</translation>
    </message>
    <message>
        <source>no command: quelmora convert [OPTION]... PATH...</source>
        <translation>falta la orden: quelmora convert [OPCIÓN]... RUTA...</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>orden desconocida &apos;%1&apos;</translation>
    </message>
    <message>
        <source>unknown preset &apos;%1&apos;: choose 0 to %2 (quelmora --list-presets)</source>
        <translation>perfil desconocido &apos;%1&apos;: elija de 0 a %2 (quelmora --list-presets)</translation>
    </message>
    <message>
        <source>convert needs at least one file or folder</source>
        <translation>convert necesita al menos un archivo o una carpeta</translation>
    </message>
    <message>
        <source>quelmora: warning: %1; using the video folder
</source>
        <translation>quelmora: aviso: %1; se usa la carpeta de vídeos
</translation>
    </message>
    <message>
        <source>the output folder %1 does not exist</source>
        <translation>la carpeta de salida %1 no existe</translation>
    </message>
    <message>
        <source>the output folder %1 is not a folder</source>
        <translation>la carpeta de salida %1 no es una carpeta</translation>
    </message>
    <message>
        <source>the output folder %1 is not writable: %2</source>
        <translation>no se puede escribir en la carpeta de salida %1: %2</translation>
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
        <translation>total [%1] %2</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pausa</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>quedan %1</translation>
    </message>
    <message>
        <source>Powering the computer off.</source>
        <translation>Apagando el equipo.</translation>
    </message>
    <message>
        <source>quelmora: the computer was not powered off: %1</source>
        <translation>quelmora: no se ha apagado el equipo: %1</translation>
    </message>
    <message>
        <source>Resumed</source>
        <translation>Reanudado</translation>
    </message>
    <message>
        <source>Converting 1 file into %1 (preset %2: %3)</source>
        <extracomment>%1 is the output folder, %2 the preset&apos;s number, %3 its name.</extracomment>
        <translation>Convirtiendo 1 archivo en %1 (perfil %2: %3)</translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files into %1 (preset %2: %3)</source>
        <translation>
            <numerusform>Convirtiendo %n archivo en %1 (perfil %2: %3)</numerusform>
            <numerusform>Convirtiendo %n archivos en %1 (perfil %2: %3)</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 converted, %2 failed, %3 stopped (interrupted)</source>
        <extracomment>The batch&apos;s end: the numbers of files converted, failed and stopped.</extracomment>
        <translation>%1 convertidos, %2 con error, %3 detenidos (interrumpido)</translation>
    </message>
    <message>
        <source>%1 converted, %2 failed, %3 stopped</source>
        <translation>%1 convertidos, %2 con error, %3 detenidos</translation>
    </message>
    <message>
        <source>--jobs needs a number from 1 to %1, or auto</source>
        <translation>--jobs necesita un número de 1 a %1, o auto</translation>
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
        <translation>Uso: quelmora                           abre la ventana
     quelmora convert [OPCIÓN]... RUTA...
     quelmora --list-presets | --help | --version

Convierte archivos de vídeo en archivos MP4 que se reproducen en el iPad, con
los mismos perfiles, estados y nombres de salida que la ventana. Cada RUTA es
un archivo o una carpeta, en la que se buscan vídeos con todas sus subcarpetas
en orden natural, sin los archivos ocultos; un archivo nombrado dos veces se
convierte una sola vez. Cada salida es Converted-&lt;nombre&gt;.mp4 en la carpeta de
salida; solo se sustituye una salida anterior del mismo vídeo: cualquier otro
archivo con ese nombre se conserva, y el nuevo se llama
Converted-&lt;nombre&gt; (2).mp4, y así sucesivamente.
Los vídeos se reconocen por estas terminaciones, en mayúsculas o minúsculas:
%1
Opciones:
  --preset N      el perfil, de 0 a 7 (predeterminado: 0); véase --list-presets
  --output DIR    la carpeta de salida (predeterminada: la que recuerda la
                  ventana, o si no su carpeta de vídeos); debe existir y
                  admitir escritura
  --json          un objeto JSON por línea para cada suceso, para scripts
  --power-off     apagar el equipo al terminar el lote
  --sound         reproducir un sonido al terminar el lote
  --always-encode codificar de nuevo toda la imagen y el sonido, incluso lo
                  que ya se reproduce en la tableta (que si no se copia: más
                  rápido, sin pérdida)
  --no-surround   dar al sonido envolvente solo su pista estéreo (si no, le
                  sigue una segunda pista AC-3 envolvente, para equipos de
                  cine en casa)
  --even-loudness medir primero el sonido y llevar todos los archivos a la
                  misma sonoridad (medidor EBU R128, -16 LUFS; el sonido
                  copiado se codifica)
  --jobs N        convertir hasta N archivos a la vez, de 1 a 16, o auto (por
                  defecto: un segundo archivo solo donde el primero deja libre
                  un núcleo del procesador)
  --list-presets  mostrar los perfiles con sus números
  -h, --help      mostrar esta ayuda
  -v, --version   mostrar la versión

Ctrl-Z pone en pausa el lote, y su codificador con él; fg o bg lo reanudan.
SIGUSR1 detiene el lote cuando termina el archivo que se está convirtiendo.

Estado de salida: 0 se han convertido todos los archivos; 1 un archivo ha
fallado o se ha detenido (también con SIGTERM); 130 detenido con Ctrl-C; 2 un
error de uso o un problema encontrado antes de empezar el lote (falta la
carpeta de salida, perfil desconocido, ruta no encontrada).
</translation>
    </message>
</context>
<context>
    <name>Desktop</name>
    <message>
        <source>Converting videos</source>
        <translation>Convirtiendo vídeos</translation>
    </message>
    <message>
        <source>The folder %1 does not exist (any more): choose another output folder, or create this one.</source>
        <translation>La carpeta %1 no existe (o ya no existe): elija otra carpeta de salida o cree esta.</translation>
    </message>
    <message>
        <source>No output folder is set: choose one first.</source>
        <translation>No hay ninguna carpeta de salida: elija una primero.</translation>
    </message>
    <message>
        <source>Install the xdg-utils package too: it hands files to the desktop&apos;s programs.</source>
        <translation>Instale también el paquete xdg-utils: pasa los archivos a los programas del escritorio.</translation>
    </message>
    <message>
        <source>No web browser is set to open web pages. Install one (for example the firefox-esr package), or choose one in your desktop&apos;s settings.</source>
        <translation>No hay ningún navegador para abrir páginas web. Instale uno (por ejemplo el paquete firefox-esr) o elija uno en los ajustes del escritorio.</translation>
    </message>
    <message>
        <source>No program is set to open %1 addresses. Choose one in your desktop&apos;s settings.</source>
        <translation>No hay ningún programa para abrir direcciones %1. Elija uno en los ajustes del escritorio.</translation>
    </message>
    <message>
        <source>No file manager is set to open folders. Install one (for example the nautilus or thunar package), or choose one in your desktop&apos;s settings.</source>
        <translation>No hay ningún gestor de archivos para abrir carpetas. Instale uno (por ejemplo el paquete nautilus o thunar) o elija uno en los ajustes del escritorio.</translation>
    </message>
    <message>
        <source>No program is set to play %1 videos. Install a video player (for example the vlc or totem package), or choose one for %1 files in your file manager.</source>
        <translation>No hay ningún programa para reproducir vídeos %1. Instale un reproductor de vídeo (por ejemplo el paquete vlc o totem) o elija uno para los archivos %1 en el gestor de archivos.</translation>
    </message>
    <message>
        <source>No program is set to open %1 files. Choose one for them in your file manager.</source>
        <translation>No hay ningún programa para abrir archivos %1. Elija uno para ellos en el gestor de archivos.</translation>
    </message>
    <message>
        <source>The file %1 is no longer there: it was moved or deleted after it was converted.</source>
        <translation>El archivo %1 ya no está: se movió o se eliminó después de convertirlo.</translation>
    </message>
</context>
<context>
    <name>ErrorBox</name>
    <message>
        <source>Out of memory.</source>
        <translation>Memoria agotada.</translation>
    </message>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Se ha producido un error inesperado.</translation>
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
        <translation>bytes</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>Video Files (%1)</source>
        <extracomment>The file picker&apos;s filter; %1 lists the name patterns.</extracomment>
        <translation>Archivos de vídeo (%1)</translation>
    </message>
    <message>
        <source>No video files were found. Videos are recognised by their names&apos; endings: %1.</source>
        <extracomment>%1 lists the endings of video files&apos; names, e.g. &quot;.avi, .mkv&quot;.</extracomment>
        <translation>No se ha encontrado ningún archivo de vídeo. Los vídeos se reconocen por la terminación de su nombre: %1.</translation>
    </message>
    <message>
        <source>no extension</source>
        <extracomment>Of a file whose name has no ending such as &quot;.txt&quot;.</extracomment>
        <translation>sin extensión</translation>
    </message>
    <message>
        <source>No video files were found: 1 other file was passed over (%1). Videos are recognised by their names&apos; endings: %2.</source>
        <extracomment>%1 lists the endings of the files passed over, %2 the endings of video files&apos; names.</extracomment>
        <translation>No se ha encontrado ningún archivo de vídeo: se ha omitido 1 archivo de otro tipo (%1). Los vídeos se reconocen por la terminación de su nombre: %2.</translation>
    </message>
    <message numerus="yes">
        <source>No video files were found: %n other files were passed over (%1). Videos are recognised by their names&apos; endings: %2.</source>
        <translation>
            <numerusform>No se ha encontrado ningún archivo de vídeo: se ha omitido %n archivo de otro tipo (%1). Los vídeos se reconocen por la terminación de su nombre: %2.</numerusform>
            <numerusform>No se ha encontrado ningún archivo de vídeo: se han omitido %n archivos de otro tipo (%1). Los vídeos se reconocen por la terminación de su nombre: %2.</numerusform>
        </translation>
    </message>
    <message>
        <source>These names are not valid UTF-8 text, so they cannot be converted (rename them to convert them):
</source>
        <translation>Estos nombres no son texto UTF-8 válido, así que no se pueden convertir (cámbieles el nombre para convertirlos):
</translation>
    </message>
</context>
<context>
    <name>JobList</name>
    <message>
        <source>The list is not kept for the next start: the folder this program keeps it in cannot be written (%1).</source>
        <extracomment>%1 is the system&apos;s reason, e.g. &quot;Permission denied&quot;.</extracomment>
        <translation>La lista no se guarda para el próximo inicio: no se puede escribir en la carpeta donde este programa la guarda (%1).</translation>
    </message>
    <message>
        <source>The list is not kept for the next start: the folder this program keeps it in is not a folder.</source>
        <translation>La lista no se guarda para el próximo inicio: la carpeta donde este programa la guarda no es una carpeta.</translation>
    </message>
    <message>
        <source>The list is not kept for the next start: the folder this program keeps it in belongs to another user.</source>
        <translation>La lista no se guarda para el próximo inicio: la carpeta donde este programa la guarda pertenece a otro usuario.</translation>
    </message>
    <message>
        <source>The list is not kept for the next start: the folder this program keeps it in holds a link in place of its lock file.</source>
        <translation>La lista no se guarda para el próximo inicio: la carpeta donde este programa la guarda contiene un enlace en lugar de su archivo de bloqueo.</translation>
    </message>
    <message>
        <source>it is not a plain file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>it is far too large</source>
        <translation>es demasiado grande</translation>
    </message>
    <message>
        <source>it is damaged</source>
        <translation>está dañada</translation>
    </message>
    <message>
        <source>it was not written by this version of Quelmora</source>
        <translation>no la escribió esta versión de Quelmora</translation>
    </message>
    <message>
        <source>it holds more than %1 files</source>
        <translation>contiene más de %1 archivos</translation>
    </message>
    <message>
        <source>The list saved by the last session could not be used (%1).</source>
        <extracomment>%1 says why, as a clause of its own, e.g. &quot;it is damaged&quot;.</extracomment>
        <translation>No se ha podido usar la lista guardada en la última sesión (%1).</translation>
    </message>
    <message>
        <source>The list saved by the last session could not be used (%1); it was kept beside it as %2.</source>
        <extracomment>%1 says why, as a clause of its own; %2 is the name the damaged list was kept under.</extracomment>
        <translation>No se ha podido usar la lista guardada en la última sesión (%1); se ha conservado a su lado como %2.</translation>
    </message>
</context>
<context>
    <name>Look</name>
    <message>
        <source>not a plain file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>the file is missing</source>
        <translation>falta el archivo</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>the look was given up</source>
        <translation>se abandonó el examen</translation>
    </message>
    <message>
        <source>the look took too long</source>
        <translation>el examen tardó demasiado</translation>
    </message>
    <message>
        <source>ffprobe gave no readable answer</source>
        <translation>ffprobe no dio una respuesta legible</translation>
    </message>
    <message>
        <source>ffprobe could not read the file</source>
        <translation>ffprobe no pudo leer el archivo</translation>
    </message>
    <message>
        <source>the media helper was ended</source>
        <translation>se terminó el asistente multimedia</translation>
    </message>
    <message>
        <source>the media helper could not be started</source>
        <translation>no se pudo iniciar el asistente multimedia</translation>
    </message>
    <message>
        <source>the media helper gave no readable answer</source>
        <translation>el asistente multimedia no dio una respuesta legible</translation>
    </message>
    <message>
        <source>the media helper crashed while reading this file</source>
        <translation>el asistente multimedia falló al leer este archivo</translation>
    </message>
    <message>
        <source>the media helper ended while reading this file</source>
        <translation>el asistente multimedia terminó mientras leía este archivo</translation>
    </message>
    <message>
        <source>the media helper took too long reading this file</source>
        <translation>el asistente multimedia tardó demasiado en leer este archivo</translation>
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
        <translation>Convertir vídeos a un formato compatible con iPad</translation>
    </message>
    <message>
        <source>Follow us on Facebook</source>
        <translation>Síganos en Facebook</translation>
    </message>
    <message>
        <source>Visit our website</source>
        <translation>Visite nuestro sitio web</translation>
    </message>
    <message>
        <source>File</source>
        <extracomment>The job list&apos;s column headers: the video&apos;s path, its size, where its conversion stands, and the preset it is converted with.</extracomment>
        <translation>Archivo</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Tamaño</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Files to convert</source>
        <translation>Archivos que convertir</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Añadir</translation>
    </message>
    <message>
        <source>Add new files</source>
        <translation>Añadir archivos nuevos</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Adds video files to the list (Ctrl+O)</source>
        <translation>Añade archivos de vídeo a la lista (Ctrl+O)</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Quitar</translation>
    </message>
    <message>
        <source>Remove selected items</source>
        <translation>Quitar los elementos seleccionados</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Removes the selected files from the list (Delete)</source>
        <translation>Quita de la lista los archivos seleccionados (Supr)</translation>
    </message>
    <message>
        <source>C&amp;lear All</source>
        <translation>Quitar &amp;todo</translation>
    </message>
    <message>
        <source>Clear all items</source>
        <translation>Quitar todos los elementos</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Quitar todo</translation>
    </message>
    <message>
        <source>Removes every file from the list</source>
        <translation>Quita todos los archivos de la lista</translation>
    </message>
    <message>
        <source>Save video files in this &amp;folder:</source>
        <translation>&amp;Guardar los archivos de vídeo en esta carpeta:</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>Carpeta de salida</translation>
    </message>
    <message>
        <source>The folder the converted files are saved in (Alt+F)</source>
        <translation>La carpeta donde se guardan los archivos convertidos (Alt+G)</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Examinar...</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Examinar</translation>
    </message>
    <message>
        <source>Chooses the output folder in a folder picker (Alt+B)</source>
        <translation>Elige la carpeta de salida en un selector de carpetas (Alt+B)</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Abr&amp;ir</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Opens the output folder in the file manager</source>
        <translation>Abre la carpeta de salida en el gestor de archivos</translation>
    </message>
    <message>
        <source>Video conversion &amp;parameters:</source>
        <translation>Parámetros de conversión de &amp;vídeo:</translation>
    </message>
    <message>
        <source>Conversion preset</source>
        <translation>Perfil de conversión</translation>
    </message>
    <message>
        <source>The device and quality the files are converted for (Alt+P)</source>
        <translation>El dispositivo y la calidad para los que se convierten los archivos (Alt+V)</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progreso</translation>
    </message>
    <message>
        <source>The whole batch&apos;s progress</source>
        <translation>El progreso de todo el lote</translation>
    </message>
    <message>
        <source>&amp;Convert</source>
        <translation>&amp;Convertir</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convertir</translation>
    </message>
    <message>
        <source>Converts the files not converted yet</source>
        <translation>Convierte los archivos que aún no se han convertido</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Detener</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Stops the batch at the file being converted</source>
        <translation>Detiene el lote en el archivo que se está convirtiendo</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pausa</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausa</translation>
    </message>
    <message>
        <source>Pauses the batch where it stands, or resumes it</source>
        <translation>Pone en pausa el lote donde está, o lo reanuda</translation>
    </message>
    <message>
        <source>Se&amp;ttings</source>
        <translation>A&amp;justes</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>What happens when the batch is done</source>
        <translation>Qué ocurre cuando termina el lote</translation>
    </message>
    <message>
        <source>Opens the maker&apos;s Facebook page</source>
        <translation>Abre la página de Facebook del desarrollador</translation>
    </message>
    <message>
        <source>Opens the maker&apos;s web site</source>
        <translation>Abre el sitio web del desarrollador</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>Separador</translation>
    </message>
    <message>
        <source>A line between parts of the window</source>
        <translation>Una línea entre partes de la ventana</translation>
    </message>
    <message>
        <source>Stop after this file</source>
        <translation>Detener después de este archivo</translation>
    </message>
    <message>
        <source>Unable to create directory: no video folder was found for this user.</source>
        <translation>No se puede crear la carpeta: no se ha encontrado ninguna carpeta de vídeos para este usuario.</translation>
    </message>
    <message>
        <source>Select a folder</source>
        <translation>Seleccione una carpeta</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 archivo</translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n archivo</numerusform>
            <numerusform>%n archivos</numerusform>
        </translation>
    </message>
    <message>
        <source>Drop videos or folders here, or press Add</source>
        <translation>Suelte aquí vídeos o carpetas, o pulse Añadir</translation>
    </message>
    <message>
        <source>&amp;Convert again</source>
        <translation>&amp;Convertir de nuevo</translation>
    </message>
    <message>
        <source>Convert again</source>
        <translation>Convertir de nuevo</translation>
    </message>
    <message>
        <source>Converts every file once more</source>
        <translation>Convierte todos los archivos otra vez</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Reproducir</translation>
    </message>
    <message>
        <source>Opens the converted files in the video player</source>
        <translation>Abre los archivos convertidos en el reproductor de vídeo</translation>
    </message>
    <message>
        <source>Show in &amp;folder</source>
        <translation>Mostrar en la &amp;carpeta</translation>
    </message>
    <message>
        <source>Shows the converted files in the file manager</source>
        <translation>Muestra los archivos convertidos en el gestor de archivos</translation>
    </message>
    <message>
        <source>Convert a&amp;gain</source>
        <translation>Convertir de &amp;nuevo</translation>
    </message>
    <message>
        <source>Converts the selected files that failed or were stopped</source>
        <translation>Convierte los archivos seleccionados que fallaron o se detuvieron</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Añadir...</translation>
    </message>
    <message>
        <source>Select &amp;all</source>
        <translation>Seleccionar &amp;todo</translation>
    </message>
    <message>
        <source>Selects every file of the list</source>
        <translation>Selecciona todos los archivos de la lista</translation>
    </message>
    <message>
        <source>Move &amp;up</source>
        <translation>&amp;Subir</translation>
    </message>
    <message>
        <source>Moves the selected files up</source>
        <translation>Sube los archivos seleccionados</translation>
    </message>
    <message>
        <source>Move &amp;down</source>
        <translation>&amp;Bajar</translation>
    </message>
    <message>
        <source>Moves the selected files down</source>
        <translation>Baja los archivos seleccionados</translation>
    </message>
    <message>
        <source>Move to &amp;top</source>
        <translation>Mover al &amp;principio</translation>
    </message>
    <message>
        <source>Moves the selected files to the top of the list</source>
        <translation>Mueve los archivos seleccionados al principio de la lista</translation>
    </message>
    <message>
        <source>File actions</source>
        <translation>Acciones de archivo</translation>
    </message>
    <message>
        <source>The converted file was not opened: it is no longer the file this program made from the listed video.</source>
        <translation>No se ha abierto el archivo convertido: ya no es el archivo que este programa hizo a partir del vídeo de la lista.</translation>
    </message>
    <message>
        <source>%1 s left</source>
        <extracomment>The time a batch has left, in seconds.</extracomment>
        <translation>quedan %1 s</translation>
    </message>
    <message>
        <source>%1 min left</source>
        <translation>quedan %1 min</translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <extracomment>The time a batch has left: %1 hours and %2 minutes.</extracomment>
        <translation>quedan %1 h %2 min</translation>
    </message>
    <message>
        <source>File %1 of %2</source>
        <extracomment>The batch&apos;s progress: the file being converted and the number of files in the batch.</extracomment>
        <translation>Archivo %1 de %2</translation>
    </message>
    <message>
        <source>R&amp;esume</source>
        <translation>&amp;Reanudar</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reanudar</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pausa</translation>
    </message>
    <message>
        <source>No batch is running</source>
        <translation>No hay ningún lote en curso</translation>
    </message>
    <message>
        <source>The computer was not powered off: %1.</source>
        <translation>No se ha apagado el equipo: %1.</translation>
    </message>
    <message>
        <source>%1 video (%2)</source>
        <extracomment>A count of video tracks and their codecs, e.g. &quot;1 video (h264)&quot;.</extracomment>
        <translation>%1 de vídeo (%2)</translation>
    </message>
    <message>
        <source>%1 audio (%2)</source>
        <extracomment>A count of sound tracks and their codecs, e.g. &quot;2 audio (aac, ac3)&quot;.</extracomment>
        <translation>%1 de audio (%2)</translation>
    </message>
    <message>
        <source>%1 subtitle (%2)</source>
        <extracomment>A count of subtitle tracks and their codecs, e.g. &quot;1 subtitle (subrip)&quot;.</extracomment>
        <translation>%1 de subtítulos (%2)</translation>
    </message>
    <message>
        <source>none</source>
        <extracomment>The tracks of a file that holds none.</extracomment>
        <translation>ninguna</translation>
    </message>
    <message>
        <source>The output size cannot be estimated</source>
        <translation>No se puede estimar el tamaño de salida</translation>
    </message>
    <message>
        <source>Estimating the output size...</source>
        <translation>Estimando el tamaño de salida...</translation>
    </message>
    <message>
        <source>About %1 to write for %2 of %3 files</source>
        <translation>Unos %1 por escribir para %2 de %3 archivos</translation>
    </message>
    <message>
        <source>About %1 to write</source>
        <translation>Unos %1 por escribir</translation>
    </message>
    <message>
        <source>the output folder does not exist</source>
        <translation>la carpeta de salida no existe</translation>
    </message>
    <message>
        <source>%1 free in the output folder</source>
        <translation>%1 libres en la carpeta de salida</translation>
    </message>
    <message>
        <source>not enough space</source>
        <translation>no hay espacio suficiente</translation>
    </message>
    <message>
        <source>Looking at the file...</source>
        <translation>Examinando el archivo...</translation>
    </message>
    <message>
        <source>The file could not be looked at (%1)</source>
        <translation>No se ha podido examinar el archivo (%1)</translation>
    </message>
    <message>
        <source>Length %1</source>
        <translation>Duración %1</translation>
    </message>
    <message>
        <source>Length unknown</source>
        <translation>Duración desconocida</translation>
    </message>
    <message>
        <source>%1 fps</source>
        <translation>%1 fps</translation>
    </message>
    <message>
        <source>Tracks: %1</source>
        <translation>Pistas: %1</translation>
    </message>
    <message>
        <source>Holds: %1</source>
        <extracomment>What the converted file holds, as read back from it.</extracomment>
        <translation>Contiene: %1</translation>
    </message>
    <message>
        <source>Estimated output: about %1</source>
        <translation>Salida estimada: unos %1</translation>
    </message>
    <message>
        <source>Converted to %1 (%2)</source>
        <translation>Convertido en %1 (%2)</translation>
    </message>
    <message>
        <source>Converted to %1 (no longer there)</source>
        <translation>Convertido en %1 (ya no está)</translation>
    </message>
    <message>
        <source>Another Quelmora window keeps its list: this one is not kept after it closes.</source>
        <translation>Otra ventana de Quelmora guarda su lista: la de esta no se conservará al cerrarla.</translation>
    </message>
    <message>
        <source>1 file came back from the last session.</source>
        <translation>Se ha recuperado 1 archivo de la última sesión.</translation>
    </message>
    <message numerus="yes">
        <source>%n files came back from the last session.</source>
        <translation>
            <numerusform>Se ha recuperado %n archivo de la última sesión.</numerusform>
            <numerusform>Se han recuperado %n archivos de la última sesión.</numerusform>
        </translation>
    </message>
    <message>
        <source>The list could not be saved (%1): it may not come back after a crash.</source>
        <translation>No se ha podido guardar la lista (%1): puede que no se recupere tras un fallo.</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Perfil</translation>
    </message>
    <message>
        <source>&amp;Try 20 seconds</source>
        <translation>Pr&amp;obar 20 segundos</translation>
    </message>
    <message>
        <source>Converts 20 seconds from the middle of the file and plays them</source>
        <translation>Convierte 20 segundos del centro del archivo y los reproduce</translation>
    </message>
    <message>
        <source>Pr&amp;eset</source>
        <translation>P&amp;erfil</translation>
    </message>
    <message>
        <source>Trying 20 seconds of %1...</source>
        <translation>Probando 20 segundos de %1...</translation>
    </message>
    <message>
        <source>The try of %1 was stopped.</source>
        <translation>Se ha detenido la prueba de %1.</translation>
    </message>
    <message>
        <source>The try of %1 failed: %2</source>
        <translation>La prueba de %1 ha fallado: %2</translation>
    </message>
    <message>
        <source>The whole file (%1 s): %2</source>
        <translation>El archivo completo (%1 s): %2</translation>
    </message>
    <message>
        <source>20 seconds: %1; the whole file: about %2</source>
        <translation>20 segundos: %1; el archivo completo: unos %2</translation>
    </message>
    <message>
        <source>20 seconds: %1; the length of the whole file is not known</source>
        <translation>20 segundos: %1; no se conoce la duración del archivo completo</translation>
    </message>
</context>
<context>
    <name>Plan</name>
    <message>
        <source>%1, not AC-3</source>
        <translation>%1, no AC-3</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>desconocido</translation>
    </message>
    <message>
        <source>%1 channels, more than 5.1</source>
        <translation>%1 canales, más de 5.1</translation>
    </message>
    <message>
        <source>%1 kHz, not 44.1 or 48</source>
        <translation>%1 kHz, no 44.1 ni 48</translation>
    </message>
    <message>
        <source>its bit rate is not stated</source>
        <translation>no indica su tasa de bits</translation>
    </message>
    <message>
        <source>%1, above %2</source>
        <translation>%1, más de %2</translation>
    </message>
    <message>
        <source>its loudness is evened out</source>
        <translation>se iguala su sonoridad</translation>
    </message>
    <message>
        <source>%1 channels</source>
        <translation>%1 canales</translation>
    </message>
    <message>
        <source>%1 forced (burned in)</source>
        <translation>%1 forzado (incrustado)</translation>
    </message>
    <message>
        <source>%1 (burned in)</source>
        <translation>%1 (incrustado)</translation>
    </message>
    <message>
        <source>%1 forced</source>
        <translation>%1 forzado</translation>
    </message>
    <message>
        <source>%1 (default)</source>
        <extracomment>An audio track&apos;s name, and that it is the one a player starts with.</extracomment>
        <translation>%1 (predeterminada)</translation>
    </message>
    <message>
        <source>No audio</source>
        <translation>Sin audio</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>One converted audio track: %1 is its name, %2 why it is converted.</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Audio: %1</source>
        <extracomment>%1 lists the audio tracks, e.g. &quot;English (default), French&quot;.</extracomment>
        <translation>Audio: %1</translation>
    </message>
    <message>
        <source>audio copied</source>
        <translation>audio copiado</translation>
    </message>
    <message>
        <source>audio converted: %1</source>
        <translation>audio convertido: %1</translation>
    </message>
    <message>
        <source>1 chapter</source>
        <translation>1 capítulo</translation>
    </message>
    <message numerus="yes">
        <source>%n chapters</source>
        <translation>
            <numerusform>%n capítulo</numerusform>
            <numerusform>%n capítulos</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 subtitles: %2</source>
        <extracomment>A subtitle track left out: %1 is its name, %2 why.</extracomment>
        <translation>subtítulos %1: %2</translation>
    </message>
    <message>
        <source>Video converted, sound converted (the source could not be looked at)</source>
        <translation>Vídeo convertido, sonido convertido (no se ha podido examinar el original)</translation>
    </message>
    <message>
        <source>Video copied</source>
        <translation>Vídeo copiado</translation>
    </message>
    <message>
        <source>Video converted: %1</source>
        <translation>Vídeo convertido: %1</translation>
    </message>
    <message>
        <source>Subtitles: %1</source>
        <translation>Subtítulos: %1</translation>
    </message>
    <message>
        <source>left out: %1</source>
        <translation>omitidos: %1</translation>
    </message>
    <message>
        <source>audio %1</source>
        <translation>audio %1</translation>
    </message>
    <message>
        <source>subtitle %1</source>
        <translation>subtítulo %1</translation>
    </message>
    <message>
        <source>Video %1x%2</source>
        <translation>Vídeo %1x%2</translation>
    </message>
    <message>
        <source>coded as %1, not H.264 or HEVC</source>
        <extracomment>%1 is the name of a coding, or &quot;unknown&quot; when the file names none.</extracomment>
        <translation>codificado como %1, no H.264 ni HEVC</translation>
    </message>
    <message>
        <source>picture size or coding changes within the file</source>
        <translation>el tamaño de imagen o la codificación cambian dentro del archivo</translation>
    </message>
    <message>
        <source>%1 of unknown profile, which this preset&apos;s tablet does not play</source>
        <extracomment>%1 is the video coding (HEVC or H.264), %2 the name of its profile, e.g. &quot;High 10&quot;.</extracomment>
        <translation>%1 de perfil desconocido, que no reproduce la tableta de este perfil de conversión</translation>
    </message>
    <message>
        <source>%1 %2 profile, which this preset&apos;s tablet does not play</source>
        <translation>%1 con perfil %2, que no reproduce la tableta de este perfil de conversión</translation>
    </message>
    <message>
        <source>level not stated</source>
        <translation>nivel no indicado</translation>
    </message>
    <message>
        <source>level %1 above the %2 this preset&apos;s tablet plays</source>
        <translation>nivel %1, superior al %2 que reproduce la tableta de este perfil</translation>
    </message>
    <message>
        <source>coded as %1, not H.264</source>
        <translation>codificado como %1, no H.264</translation>
    </message>
    <message>
        <source>H.264 of unknown profile, which this preset&apos;s tablet does not play</source>
        <translation>H.264 de perfil desconocido, que no reproduce la tableta de este perfil de conversión</translation>
    </message>
    <message>
        <source>H.264 %1 profile, which this preset&apos;s tablet does not play</source>
        <translation>H.264 con perfil %1, que no reproduce la tableta de este perfil de conversión</translation>
    </message>
    <message>
        <source>H.264 level not stated</source>
        <translation>nivel de H.264 no indicado</translation>
    </message>
    <message>
        <source>level %1 above the preset&apos;s %2</source>
        <translation>nivel %1, superior al %2 del perfil</translation>
    </message>
    <message>
        <source>picture format %1, not 8-bit 4:2:0</source>
        <translation>formato de imagen %1, no 8 bits 4:2:0</translation>
    </message>
    <message>
        <source>not known to be progressive</source>
        <translation>no consta que sea progresivo</translation>
    </message>
    <message>
        <source>interlaced</source>
        <translation>entrelazado</translation>
    </message>
    <message>
        <source>HDR picture</source>
        <translation>imagen HDR</translation>
    </message>
    <message>
        <source>pixels not square</source>
        <translation>píxeles no cuadrados</translation>
    </message>
    <message>
        <source>picture %1x%2 larger than the preset&apos;s %3x%4</source>
        <translation>imagen de %1x%2, mayor que la de %3x%4 del perfil</translation>
    </message>
    <message>
        <source>frame rate not stated</source>
        <translation>velocidad de fotogramas no indicada</translation>
    </message>
    <message>
        <source>%1 frames a second, more than %2</source>
        <translation>%1 fotogramas por segundo, más de %2</translation>
    </message>
    <message>
        <source>bit rate not stated</source>
        <translation>tasa de bits no indicada</translation>
    </message>
    <message>
        <source>bit rate %1 Mbit/s above the %2 this preset&apos;s tablet plays</source>
        <translation>tasa de bits de %1 Mbit/s, superior a los %2 que reproduce la tableta de este perfil</translation>
    </message>
    <message>
        <source>bit rate %1 Mbit/s above the preset&apos;s %2</source>
        <translation>tasa de bits de %1 Mbit/s, superior a los %2 del perfil</translation>
    </message>
    <message>
        <source>coded as %1, not AAC</source>
        <translation>codificado como %1, no AAC</translation>
    </message>
    <message>
        <source>AAC of unknown profile, not AAC-LC</source>
        <translation>AAC de perfil desconocido, no AAC-LC</translation>
    </message>
    <message>
        <source>AAC %1, not AAC-LC</source>
        <translation>AAC %1, no AAC-LC</translation>
    </message>
    <message>
        <source>channels not stated</source>
        <translation>canales no indicados</translation>
    </message>
    <message>
        <source>%1 channels, more than two</source>
        <translation>%1 canales, más de dos</translation>
    </message>
    <message>
        <source>bit rate %1 kbit/s above the preset&apos;s %2</source>
        <translation>tasa de bits de %1 kbit/s, superior a los %2 del perfil</translation>
    </message>
    <message>
        <source>%1 subtitles can&apos;t be made MP4 text</source>
        <translation>los subtítulos %1 no se pueden convertir en texto MP4</translation>
    </message>
    <message>
        <source>its pictures are %1x%2, far larger than the video</source>
        <translation>sus imágenes son de %1x%2, mucho mayores que el vídeo</translation>
    </message>
    <message>
        <source>only one forced bitmap subtitle can be burned in</source>
        <translation>solo se puede incrustar un subtítulo forzado de mapa de bits</translation>
    </message>
    <message>
        <source>bitmap subtitles don&apos;t play on the tablet</source>
        <translation>los subtítulos de mapa de bits no se reproducen en la tableta</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>A subtitle file left out: %1 is its name, %2 why it is left out.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Dolby Vision kept</source>
        <translation>Dolby Vision conservado</translation>
    </message>
    <message>
        <source>Dolby Vision left out</source>
        <translation>Dolby Vision omitido</translation>
    </message>
    <message>
        <source>Dolby Vision left out, its HLG picture kept</source>
        <translation>Dolby Vision omitido, se conserva su imagen HLG</translation>
    </message>
    <message>
        <source>Dolby Vision left out, its HDR picture kept</source>
        <translation>Dolby Vision omitido, se conserva su imagen HDR</translation>
    </message>
    <message>
        <source>a forced subtitle is burned in</source>
        <translation>se incrusta un subtítulo forzado</translation>
    </message>
    <message>
        <source>copying is off</source>
        <translation>la copia está desactivada</translation>
    </message>
    <message>
        <source>the source could not be looked at</source>
        <translation>no se ha podido examinar el original</translation>
    </message>
    <message>
        <source>not readable as text in %1</source>
        <translation>no se puede leer como texto en %1</translation>
    </message>
    <message>
        <source>WebVTT must be UTF-8, this file is UTF-16</source>
        <translation>WebVTT debe ser UTF-8, este archivo es UTF-16</translation>
    </message>
    <message>
        <source>not readable as UTF-16 text</source>
        <translation>no se puede leer como texto UTF-16</translation>
    </message>
    <message>
        <source>UTF-16 text without a byte-order mark</source>
        <translation>texto UTF-16 sin marca de orden de bytes</translation>
    </message>
    <message>
        <source>not a text file</source>
        <translation>no es un archivo de texto</translation>
    </message>
    <message>
        <source>holds no %1 subtitles</source>
        <translation>no contiene subtítulos %1</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>too large for a subtitle file</source>
        <translation>demasiado grande para un archivo de subtítulos</translation>
    </message>
    <message>
        <source>the encoder took too long to read it</source>
        <translation>el codificador tardó demasiado en leerlo</translation>
    </message>
    <message>
        <source>the encoder cannot read it</source>
        <translation>el codificador no puede leerlo</translation>
    </message>
    <message>
        <source>the encoder cannot read it (%1)</source>
        <translation>el codificador no puede leerlo (%1)</translation>
    </message>
</context>
<context>
    <name>PowerOff</name>
    <message>
        <source>the system bus cannot be reached</source>
        <translation>no se puede acceder al bus del sistema</translation>
    </message>
    <message>
        <source>the login manager did not answer in time</source>
        <translation>el gestor de sesiones no respondió a tiempo</translation>
    </message>
    <message>
        <source>no login manager answers on the system bus</source>
        <translation>ningún gestor de sesiones responde en el bus del sistema</translation>
    </message>
    <message>
        <source>the login manager refused (%1)</source>
        <translation>el gestor de sesiones se negó (%1)</translation>
    </message>
    <message>
        <source>the login manager refused</source>
        <translation>el gestor de sesiones se negó</translation>
    </message>
    <message>
        <source>no power-off was asked for</source>
        <translation>no se pidió apagar</translation>
    </message>
    <message>
        <source>the power-off was refused</source>
        <translation>se rechazó el apagado</translation>
    </message>
</context>
<context>
    <name>PowerOffCountdown</name>
    <message>
        <source>The computer will power off in 1 second</source>
        <translation>El equipo se apagará en 1 segundo</translation>
    </message>
    <message numerus="yes">
        <source>The computer will power off in %n seconds</source>
        <translation>
            <numerusform>El equipo se apagará en %n segundo</numerusform>
            <numerusform>El equipo se apagará en %n segundos</numerusform>
        </translation>
    </message>
    <message>
        <source>Power off now</source>
        <translation>Apagar ahora</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>Preset</name>
    <message>
        <source>High Quality - Apple iPad 4  - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation>Alta calidad - Apple iPad 4  - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>High Quality - Apple New iPad - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation>Alta calidad - Apple New iPad - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>High Quality - Apple iPad 2 - 720p, H.264, 3 Mbit/s - AAC 320 Kbit/s, 48 kHz</source>
        <translation>Alta calidad - Apple iPad 2 - 720p, H.264, 3 Mbit/s - AAC 320 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>High Quality - Apple iPad / iPad mini - 1024x768, H.264, 2.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation>Alta calidad - Apple iPad / iPad mini - 1024x768, H.264, 2.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>High Quality - Apple iPad 2 HD TV - 1080p, H.264, 2.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation>Alta calidad - Apple iPad 2 HD TV - 1080p, H.264, 2.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>High Quality - Apple iPad 2 HD TV - 720p, H.264, 2.5 Mbit/s - AAC 320 Kbit/s, 48 kHz</source>
        <translation>Alta calidad - Apple iPad 2 HD TV - 720p, H.264, 2.5 Mbit/s - AAC 320 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>High Quality - Apple iPad (2016 and later) - 1920x1080, HEVC, 5 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation>Alta calidad - Apple iPad (2016 y posteriores) - 1920x1080, HEVC, 5 Mbit/s - AAC 160 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>High Quality - Apple iPad Pro - 3840x2160 (4K), HEVC, 16 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation>Alta calidad - Apple iPad Pro - 3840x2160 (4K), HEVC, 16 Mbit/s - AAC 160 Kbit/s, 48 kHz</translation>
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
        <translation>Este archivo necesita más memoria de la que puede usar una conversión</translation>
    </message>
    <message>
        <source>Invalid data found when processing input</source>
        <translation>Datos no válidos en la entrada</translation>
    </message>
    <message>
        <source>This file holds no video</source>
        <translation>Este archivo no contiene vídeo</translation>
    </message>
    <message>
        <source>%1 s</source>
        <extracomment>A length of play under a minute, in seconds.</extracomment>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>No queda espacio en el dispositivo</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Cuota de disco superada</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Sistema de archivos de solo lectura</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permiso denegado</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Nombre de archivo demasiado largo</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Error de entrada/salida</translation>
    </message>
    <message>
        <source>The encoder made no progress for 1 minute</source>
        <translation>El codificador no ha avanzado en 1 minuto</translation>
    </message>
    <message numerus="yes">
        <source>The encoder made no progress for %n minutes</source>
        <translation>
            <numerusform>El codificador no ha avanzado en %n minuto</numerusform>
            <numerusform>El codificador no ha avanzado en %n minutos</numerusform>
        </translation>
    </message>
    <message>
        <source>The encoder made no progress for 1 second</source>
        <translation>El codificador no ha avanzado en 1 segundo</translation>
    </message>
    <message numerus="yes">
        <source>The encoder made no progress for %n seconds</source>
        <translation>
            <numerusform>El codificador no ha avanzado en %n segundo</numerusform>
            <numerusform>El codificador no ha avanzado en %n segundos</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot find the file</source>
        <translation>No se encuentra el archivo</translation>
    </message>
    <message>
        <source>Only ordinary files can be converted; this is a pipe, a device or a socket</source>
        <translation>Solo se pueden convertir archivos normales; esto es una tubería, un dispositivo o un socket</translation>
    </message>
    <message>
        <source>Cannot convert this file</source>
        <translation>No se puede convertir este archivo</translation>
    </message>
    <message>
        <source>Cannot start FFMPEG</source>
        <translation>No se puede iniciar FFMPEG</translation>
    </message>
    <message>
        <source>The encoder cannot tell how long this file plays</source>
        <translation>El codificador no puede saber cuánto dura este archivo</translation>
    </message>
    <message>
        <source>The encoder ended without telling how long this file plays</source>
        <translation>El codificador terminó sin indicar cuánto dura este archivo</translation>
    </message>
    <message>
        <source>Not enough free space in the destination folder</source>
        <translation>No hay espacio libre suficiente en la carpeta de salida</translation>
    </message>
    <message>
        <source>The source file changed during conversion</source>
        <translation>El archivo original cambió durante la conversión</translation>
    </message>
    <message>
        <source>The converted file is incomplete</source>
        <translation>El archivo convertido está incompleto</translation>
    </message>
    <message>
        <source>Cannot measure the loudness of this file&apos;s sound</source>
        <translation>No se puede medir la sonoridad del sonido de este archivo</translation>
    </message>
    <message>
        <source>The source file ends after %1 although it states %2</source>
        <extracomment>%1 and %2 are lengths of play, e.g. &quot;10 s&quot; and &quot;20 s&quot;.</extracomment>
        <translation>El archivo original termina a los %1 aunque indica %2</translation>
    </message>
    <message>
        <source>Cannot write the encoder&apos;s log: %1</source>
        <extracomment>%1 is the system&apos;s reason, e.g. &quot;No space left on device&quot;.</extracomment>
        <translation>No se puede escribir el registro del codificador: %1</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <extracomment>A failed row&apos;s status; %1 says why it failed.</extracomment>
        <translation>Error: %1</translation>
    </message>
    <message>
        <source>Ready...</source>
        <translation>Listo...</translation>
    </message>
    <message>
        <source>Converting...</source>
        <translation>Convirtiendo...</translation>
    </message>
    <message>
        <source>Converted</source>
        <translation>Convertido</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Detenido</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>a quoted text is not closed on its line</source>
        <translation>un texto entre comillas no se cierra en su línea</translation>
    </message>
    <message>
        <source>a backslash inside quotes must be written \\</source>
        <translation>una barra invertida entre comillas debe escribirse \\</translation>
    </message>
    <message>
        <source>the first line is not &quot;%1&quot;</source>
        <translation>la primera línea no es &quot;%1&quot;</translation>
    </message>
    <message>
        <source>a key line does not end with &quot;]&quot;</source>
        <translation>una línea de clave no termina en &quot;]&quot;</translation>
    </message>
    <message>
        <source>a value stands outside any key</source>
        <translation>hay un valor fuera de toda clave</translation>
    </message>
    <message>
        <source>the line is neither a key nor a value</source>
        <translation>la línea no es ni una clave ni un valor</translation>
    </message>
    <message>
        <source>the value is neither quoted text, dword: nor hex</source>
        <translation>el valor no es ni texto entre comillas, ni dword: ni hex</translation>
    </message>
    <message>
        <source>text follows the closing quote</source>
        <translation>hay texto después de las comillas de cierre</translation>
    </message>
    <message>
        <source>dword: needs 1 to 8 hexadecimal digits</source>
        <translation>dword: necesita de 1 a 8 dígitos hexadecimales</translation>
    </message>
    <message>
        <source>hex needs &quot;:&quot; before its bytes</source>
        <translation>hex necesita &quot;:&quot; antes de sus bytes</translation>
    </message>
    <message>
        <source>the type in hex(...) is not a hexadecimal number</source>
        <translation>el tipo en hex(...) no es un número hexadecimal</translation>
    </message>
    <message>
        <source>the file ends inside a continued value</source>
        <translation>el archivo termina en medio de un valor que continúa en la línea siguiente</translation>
    </message>
    <message>
        <source>it is neither UTF-8 nor UTF-16 text</source>
        <translation>no es texto UTF-8 ni UTF-16</translation>
    </message>
    <message>
        <source>the output folder</source>
        <extracomment>What a setting is for, as a noun phrase that fits &quot;The saved setting for %1 cannot be read&quot;.</extracomment>
        <translation>la carpeta de salida</translation>
    </message>
    <message>
        <source>the option to play a sound when done</source>
        <translation>la opción de reproducir un sonido al terminar</translation>
    </message>
    <message>
        <source>the power-off option</source>
        <translation>la opción de apagar el equipo</translation>
    </message>
    <message>
        <source>the option to copy what already plays</source>
        <translation>la opción de copiar lo que ya se reproduce</translation>
    </message>
    <message>
        <source>the option to keep surround sound</source>
        <translation>la opción de conservar el sonido envolvente</translation>
    </message>
    <message>
        <source>the option to even out loudness</source>
        <translation>la opción de igualar la sonoridad</translation>
    </message>
    <message>
        <source>the setting &apos;%1&apos;</source>
        <extracomment>A setting the program does not know, by the name it is stored under.</extracomment>
        <translation>el ajuste &apos;%1&apos;</translation>
    </message>
    <message>
        <source>The saved setting for %1 cannot be read: it is of the wrong type.</source>
        <translation>No se puede leer el valor guardado para %1: es de un tipo incorrecto.</translation>
    </message>
    <message>
        <source>The saved setting for %1 cannot be read: it is too long.</source>
        <translation>No se puede leer el valor guardado para %1: es demasiado largo.</translation>
    </message>
    <message>
        <source>%1 could not be saved.</source>
        <translation>%1 no se ha podido guardar.</translation>
    </message>
    <message>
        <source>The settings file &apos;%1&apos; cannot be read (line %2: %3). It has been left as it is; correct it or move it away to start with default settings.</source>
        <extracomment>%1 is the file&apos;s path, %2 the number of the line that cannot be read, %3 why.</extracomment>
        <translation>No se puede leer el archivo de ajustes &apos;%1&apos; (línea %2: %3). Se ha dejado tal como está; corríjalo o muévalo a otro sitio para empezar con los ajustes predeterminados.</translation>
    </message>
    <message>
        <source>The settings file &apos;%1&apos; cannot be read (%2). It has been left as it is; correct it or move it away to start with default settings.</source>
        <translation>No se puede leer el archivo de ajustes &apos;%1&apos; (%2). Se ha dejado tal como está; corríjalo o muévalo a otro sitio para empezar con los ajustes predeterminados.</translation>
    </message>
    <message>
        <source>The settings file &apos;%1&apos; cannot be used (%2). Settings are not read or stored until it can be.</source>
        <translation>No se puede usar el archivo de ajustes &apos;%1&apos; (%2). Los ajustes no se leen ni se guardan hasta que se pueda usar.</translation>
    </message>
    <message>
        <source>%1 is not saved: the settings file &apos;%2&apos; would grow past %3 MB.</source>
        <translation>%1 no se guarda: el archivo de ajustes &apos;%2&apos; superaría los %3 MB.</translation>
    </message>
    <message>
        <source>The settings file &apos;%1&apos; is in use by another program. Try again.</source>
        <translation>Otro programa está usando el archivo de ajustes &apos;%1&apos;. Inténtelo de nuevo.</translation>
    </message>
    <message>
        <source>unknown reason</source>
        <translation>motivo desconocido</translation>
    </message>
    <message>
        <source>it is larger than %1 MB</source>
        <translation>ocupa más de %1 MB</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>&amp;Play a sound when done</source>
        <translation>&amp;Reproducir un sonido al terminar</translation>
    </message>
    <message>
        <source>&amp;Copy videos that already play (faster, no loss)</source>
        <translation>&amp;Copiar los vídeos que ya se reproducen (más rápido, sin pérdida)</translation>
    </message>
    <message>
        <source>Keep &amp;surround sound as a second track</source>
        <translation>Conservar el sonido &amp;envolvente como segunda pista</translation>
    </message>
    <message>
        <source>Even out &amp;loudness (EBU R128)</source>
        <translation>Igualar la &amp;sonoridad (EBU R128)</translation>
    </message>
    <message>
        <source>Power off the computer &amp;when done</source>
        <translation>&amp;Apagar el equipo al terminar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automático</translation>
    </message>
    <message>
        <source>Convert up to N files at &amp;once:</source>
        <translation>Convertir hasta N archivos a la &amp;vez:</translation>
    </message>
</context>
<context>
    <name>Sound</name>
    <message>
        <source>The sound could not be played: no sound device answered. Check that the sound server (PipeWire or PulseAudio) is running and a device is connected, or turn off the sound when done.</source>
        <translation>No se ha podido reproducir el sonido: no ha respondido ningún dispositivo de sonido. Compruebe que el servidor de sonido (PipeWire o PulseAudio) está en marcha y que hay un dispositivo conectado, o desactive el sonido al terminar.</translation>
    </message>
</context>
</TS>
