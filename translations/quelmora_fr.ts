<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Batch</name>
    <message>
        <source>There are no files to convert!</source>
        <translation>Il n&apos;y a aucun fichier à convertir&#xa0;!</translation>
    </message>
    <message>
        <source>The destination folder does not exist!</source>
        <translation>Le dossier de sortie n&apos;existe pas&#xa0;!</translation>
    </message>
    <message numerus="yes">
        <source>%n converted</source>
        <extracomment>The counts of a batch&apos;s end, joined by commas, e.g. &quot;3 converted, 1 failed&quot;.</extracomment>
        <translation>
            <numerusform>%n converti</numerusform>
            <numerusform>%n convertis</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n failed</source>
        <translation>
            <numerusform>%n en échec</numerusform>
            <numerusform>%n en échec</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n stopped</source>
        <translation>
            <numerusform>%n arrêté</numerusform>
            <numerusform>%n arrêtés</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n not started</source>
        <translation>
            <numerusform>%n non commencé</numerusform>
            <numerusform>%n non commencés</numerusform>
        </translation>
    </message>
    <message>
        <source>Nothing converted</source>
        <translation>Rien n&apos;a été converti</translation>
    </message>
    <message>
        <source>Conversion stopped</source>
        <translation>Conversion arrêtée</translation>
    </message>
    <message>
        <source>Conversion finished with errors</source>
        <translation>Conversion terminée avec des erreurs</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Conversion terminée</translation>
    </message>
</context>
<context>
    <name>BatchNotifier</name>
    <message>
        <source>Open folder</source>
        <translation>Ouvrir le dossier</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>an unexpected error occurred</source>
        <translation>une erreur inattendue s&apos;est produite</translation>
    </message>
    <message>
        <source>quelmora: %1
Try &apos;quelmora --help&apos;.
</source>
        <translation>quelmora: %1
Essayez «&#xa0;quelmora --help&#xa0;».
</translation>
    </message>
    <message>
        <source>no output folder: choose one with --output</source>
        <translation>aucun dossier de sortie&#xa0;: choisissez-en un avec --output</translation>
    </message>
    <message>
        <source>quelmora: %1: no such file or folder
</source>
        <translation>quelmora: %1&#xa0;: fichier ou dossier introuvable
</translation>
    </message>
    <message>
        <source>quelmora: %1: the name is not valid UTF-8 text; it cannot be converted (rename it to convert it)
</source>
        <translation>quelmora: %1&#xa0;: le nom n&apos;est pas un texte UTF-8 valide&#xa0;; il ne peut pas être converti (renommez-le pour le convertir)
</translation>
    </message>
    <message>
        <source>no video files found in %1</source>
        <translation>aucun fichier vidéo trouvé dans %1</translation>
    </message>
    <message>
        <source>no extension</source>
        <extracomment>Of a file whose name has no ending such as &quot;.txt&quot;.</extracomment>
        <translation>sans extension</translation>
    </message>
    <message>
        <source>no video files found in %1 (1 other file passed over: %2); videos end in: %3</source>
        <extracomment>%1 names the paths searched, %2 the endings of the files passed over, %3 the endings of video files.</extracomment>
        <translation>aucun fichier vidéo trouvé dans %1 (1 autre fichier ignoré&#xa0;: %2)&#xa0;; les vidéos se terminent par&#xa0;: %3</translation>
    </message>
    <message numerus="yes">
        <source>no video files found in %1 (%n other files passed over: %2); videos end in: %3</source>
        <translation>
            <numerusform>aucun fichier vidéo trouvé dans %1 (%n autre fichier ignoré&#xa0;: %2)&#xa0;; les vidéos se terminent par&#xa0;: %3</numerusform>
            <numerusform>aucun fichier vidéo trouvé dans %1 (%n autres fichiers ignorés&#xa0;: %2)&#xa0;; les vidéos se terminent par&#xa0;: %3</numerusform>
        </translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>option inconnue «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>--preset needs a number from 0 to %1</source>
        <translation>--preset attend un nombre de 0 à %1</translation>
    </message>
    <message>
        <source>--output needs a folder</source>
        <translation>--output attend un dossier</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; takes no value</source>
        <translation>l&apos;option «&#xa0;%1&#xa0;» ne prend pas de valeur</translation>
    </message>
    <message>
        <source>nothing to do</source>
        <translation>rien à faire</translation>
    </message>
    <message>
        <source>no command: quelmora convert [OPTION]... PATH...</source>
        <translation>aucune commande&#xa0;: quelmora convert [OPTION]... CHEMIN...</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>commande inconnue «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>unknown preset &apos;%1&apos;: choose 0 to %2 (quelmora --list-presets)</source>
        <translation>préréglage inconnu «&#xa0;%1&#xa0;»&#xa0;: choisissez de 0 à %2 (quelmora --list-presets)</translation>
    </message>
    <message>
        <source>convert needs at least one file or folder</source>
        <translation>convert attend au moins un fichier ou un dossier</translation>
    </message>
    <message>
        <source>quelmora: warning: %1; using the video folder
</source>
        <translation>quelmora: avertissement&#xa0;: %1&#xa0;; le dossier des vidéos est utilisé
</translation>
    </message>
    <message>
        <source>the output folder %1 does not exist</source>
        <translation>le dossier de sortie %1 n&apos;existe pas</translation>
    </message>
    <message>
        <source>the output folder %1 is not a folder</source>
        <translation>le dossier de sortie %1 n&apos;est pas un dossier</translation>
    </message>
    <message>
        <source>the output folder %1 is not writable: %2</source>
        <translation>le dossier de sortie %1 n&apos;est pas accessible en écriture&#xa0;: %2</translation>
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
        <translation>lot [%1] %2</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pause</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>encore %1</translation>
    </message>
    <message>
        <source>Powering the computer off.</source>
        <translation>Extinction de l&apos;ordinateur.</translation>
    </message>
    <message>
        <source>quelmora: the computer was not powered off: %1</source>
        <translation>quelmora: l&apos;ordinateur n&apos;a pas été éteint&#xa0;: %1</translation>
    </message>
    <message>
        <source>Resumed</source>
        <translation>Repris</translation>
    </message>
    <message>
        <source>Converting 1 file into %1 (preset %2: %3)</source>
        <extracomment>%1 is the output folder, %2 the preset&apos;s number, %3 its name.</extracomment>
        <translation>Conversion d&apos;un fichier dans %1 (préréglage %2&#xa0;: %3)</translation>
    </message>
    <message numerus="yes">
        <source>Converting %n files into %1 (preset %2: %3)</source>
        <translation>
            <numerusform>Conversion de %n fichier dans %1 (préréglage %2&#xa0;: %3)</numerusform>
            <numerusform>Conversion de %n fichiers dans %1 (préréglage %2&#xa0;: %3)</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 converted, %2 failed, %3 stopped (interrupted)</source>
        <extracomment>The batch&apos;s end: the numbers of files converted, failed and stopped.</extracomment>
        <translation>Convertis&#xa0;: %1, en échec&#xa0;: %2, arrêtés&#xa0;: %3 (lot interrompu)</translation>
    </message>
    <message>
        <source>%1 converted, %2 failed, %3 stopped</source>
        <translation>Convertis&#xa0;: %1, en échec&#xa0;: %2, arrêtés&#xa0;: %3</translation>
    </message>
    <message>
        <source>--jobs needs a number from 1 to %1, or auto</source>
        <translation>--jobs attend un nombre de 1 à %1, ou auto</translation>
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
        <translation>Utilisation&#xa0;: quelmora                  ouvre la fenêtre
              quelmora convert [OPTION]... CHEMIN...
              quelmora --list-presets | --help | --version

Convertit des fichiers vidéo en fichiers MP4 lisibles sur iPad, avec les mêmes
préréglages, états et noms de sortie que la fenêtre. Chaque CHEMIN est un
fichier, ou un dossier où les vidéos sont cherchées dans l&apos;ordre naturel, avec
tous ses sous-dossiers, fichiers cachés ignorés&#xa0;; un fichier nommé deux fois
n&apos;est converti qu&apos;une fois. Chaque sortie est Converted-&lt;nom&gt;.mp4 dans le
dossier de sortie&#xa0;; seule une sortie précédente de la même vidéo est remplacée&#xa0;:
tout autre fichier de ce nom reste, et le nouveau est nommé
Converted-&lt;nom&gt; (2).mp4, et ainsi de suite. Les vidéos sont reconnues à ces
extensions, en minuscules comme en majuscules&#xa0;:
%1
Options&#xa0;:
  --preset N      le préréglage, de 0 à 7 (0 par défaut)&#xa0;; voir --list-presets
  --output DOSSIER
                  le dossier de sortie (par défaut&#xa0;: celui que la fenêtre a
                  retenu, sinon votre dossier des vidéos)&#xa0;; il doit exister et
                  être accessible en écriture
  --json          un objet JSON par ligne par événement, pour les scripts
  --power-off     éteindre l&apos;ordinateur à la fin du lot
  --sound         jouer un son à la fin du lot
  --always-encode encoder à nouveau chaque image et chaque son, même ceux que
                  la tablette lit déjà (sinon copiés&#xa0;: plus rapide, sans perte)
  --no-surround   ne donner au son multicanal que sa piste stéréo (sinon une
                  seconde piste AC-3 multicanal la suit, pour le home cinéma)
  --even-loudness mesurer d&apos;abord le son et amener chaque fichier au même
                  volume sonore (mesure EBU R128, -16 LUFS&#xa0;; le son copié est
                  encodé)
  --jobs N        convertir jusqu&apos;à N fichiers à la fois, de 1 à 16, ou auto
                  (par défaut&#xa0;: un second fichier seulement là où le premier
                  laisse un cœur du processeur inoccupé)
  --list-presets  afficher les préréglages avec leurs numéros
  -h, --help      afficher cette aide
  -v, --version   afficher la version

Ctrl-Z met le lot en pause, avec son encodeur&#xa0;; fg ou bg le reprend. SIGUSR1
arrête le lot une fois le fichier en cours de conversion terminé.

Code de sortie&#xa0;: 0 tous les fichiers convertis&#xa0;; 1 un fichier en échec ou
arrêté (aussi par SIGTERM)&#xa0;; 130 arrêté par Ctrl-C&#xa0;; 2 une erreur d&apos;utilisation
ou un problème trouvé avant le début du lot (dossier de sortie absent,
préréglage inconnu, chemin introuvable).
</translation>
    </message>
</context>
<context>
    <name>Desktop</name>
    <message>
        <source>Converting videos</source>
        <translation>Conversion de vidéos</translation>
    </message>
    <message>
        <source>The folder %1 does not exist (any more): choose another output folder, or create this one.</source>
        <translation>Le dossier %1 n&apos;existe pas (ou plus)&#xa0;: choisissez un autre dossier de sortie, ou créez celui-ci.</translation>
    </message>
    <message>
        <source>No output folder is set: choose one first.</source>
        <translation>Aucun dossier de sortie n&apos;est défini&#xa0;: choisissez-en un d&apos;abord.</translation>
    </message>
    <message>
        <source>Install the xdg-utils package too: it hands files to the desktop&apos;s programs.</source>
        <translation>Installez aussi le paquet xdg-utils&#xa0;: il transmet les fichiers aux programmes du bureau.</translation>
    </message>
    <message>
        <source>No web browser is set to open web pages. Install one (for example the firefox-esr package), or choose one in your desktop&apos;s settings.</source>
        <translation>Aucun navigateur web n&apos;est défini pour ouvrir les pages web. Installez-en un (par exemple le paquet firefox-esr), ou choisissez-en un dans les paramètres de votre bureau.</translation>
    </message>
    <message>
        <source>No program is set to open %1 addresses. Choose one in your desktop&apos;s settings.</source>
        <translation>Aucun programme n&apos;est défini pour ouvrir les adresses %1. Choisissez-en un dans les paramètres de votre bureau.</translation>
    </message>
    <message>
        <source>No file manager is set to open folders. Install one (for example the nautilus or thunar package), or choose one in your desktop&apos;s settings.</source>
        <translation>Aucun gestionnaire de fichiers n&apos;est défini pour ouvrir les dossiers. Installez-en un (par exemple le paquet nautilus ou thunar), ou choisissez-en un dans les paramètres de votre bureau.</translation>
    </message>
    <message>
        <source>No program is set to play %1 videos. Install a video player (for example the vlc or totem package), or choose one for %1 files in your file manager.</source>
        <translation>Aucun programme n&apos;est défini pour lire les vidéos %1. Installez un lecteur vidéo (par exemple le paquet vlc ou totem), ou choisissez-en un pour les fichiers %1 dans votre gestionnaire de fichiers.</translation>
    </message>
    <message>
        <source>No program is set to open %1 files. Choose one for them in your file manager.</source>
        <translation>Aucun programme n&apos;est défini pour ouvrir les fichiers %1. Choisissez-en un pour ces fichiers dans votre gestionnaire de fichiers.</translation>
    </message>
    <message>
        <source>The file %1 is no longer there: it was moved or deleted after it was converted.</source>
        <translation>Le fichier %1 n&apos;est plus là&#xa0;: il a été déplacé ou supprimé après sa conversion.</translation>
    </message>
</context>
<context>
    <name>ErrorBox</name>
    <message>
        <source>Out of memory.</source>
        <translation>Mémoire insuffisante.</translation>
    </message>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Une erreur inattendue s&apos;est produite.</translation>
    </message>
</context>
<context>
    <name>FileSize</name>
    <message>
        <source>KB</source>
        <extracomment>The units of a file&apos;s size, after the number.</extracomment>
        <translation>Ko</translation>
    </message>
    <message>
        <source>GB</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>MB</source>
        <translation>Mo</translation>
    </message>
    <message>
        <source>bytes</source>
        <translation>octets</translation>
    </message>
</context>
<context>
    <name>Files</name>
    <message>
        <source>Video Files (%1)</source>
        <extracomment>The file picker&apos;s filter; %1 lists the name patterns.</extracomment>
        <translation>Fichiers vidéo (%1)</translation>
    </message>
    <message>
        <source>No video files were found. Videos are recognised by their names&apos; endings: %1.</source>
        <extracomment>%1 lists the endings of video files&apos; names, e.g. &quot;.avi, .mkv&quot;.</extracomment>
        <translation>Aucun fichier vidéo n&apos;a été trouvé. Les vidéos sont reconnues à l&apos;extension de leur nom&#xa0;: %1.</translation>
    </message>
    <message>
        <source>no extension</source>
        <extracomment>Of a file whose name has no ending such as &quot;.txt&quot;.</extracomment>
        <translation>sans extension</translation>
    </message>
    <message>
        <source>No video files were found: 1 other file was passed over (%1). Videos are recognised by their names&apos; endings: %2.</source>
        <extracomment>%1 lists the endings of the files passed over, %2 the endings of video files&apos; names.</extracomment>
        <translation>Aucun fichier vidéo n&apos;a été trouvé&#xa0;: 1 autre fichier a été ignoré (%1). Les vidéos sont reconnues à l&apos;extension de leur nom&#xa0;: %2.</translation>
    </message>
    <message numerus="yes">
        <source>No video files were found: %n other files were passed over (%1). Videos are recognised by their names&apos; endings: %2.</source>
        <translation>
            <numerusform>Aucun fichier vidéo n&apos;a été trouvé&#xa0;: %n autre fichier a été ignoré (%1). Les vidéos sont reconnues à l&apos;extension de leur nom&#xa0;: %2.</numerusform>
            <numerusform>Aucun fichier vidéo n&apos;a été trouvé&#xa0;: %n autres fichiers ont été ignorés (%1). Les vidéos sont reconnues à l&apos;extension de leur nom&#xa0;: %2.</numerusform>
        </translation>
    </message>
    <message>
        <source>These names are not valid UTF-8 text, so they cannot be converted (rename them to convert them):
</source>
        <translation>Ces noms ne sont pas du texte UTF-8 valide, ils ne peuvent donc pas être convertis (renommez-les pour les convertir)&#xa0;:
</translation>
    </message>
</context>
<context>
    <name>JobList</name>
    <message>
        <source>The list is not kept for the next start: the folder this program keeps it in cannot be written (%1).</source>
        <extracomment>%1 is the system&apos;s reason, e.g. &quot;Permission denied&quot;.</extracomment>
        <translation>La liste n&apos;est pas conservée pour le prochain démarrage&#xa0;: le dossier où ce programme la conserve n&apos;est pas accessible en écriture (%1).</translation>
    </message>
    <message>
        <source>The list is not kept for the next start: the folder this program keeps it in is not a folder.</source>
        <translation>La liste n&apos;est pas conservée pour le prochain démarrage&#xa0;: le dossier où ce programme la conserve n&apos;est pas un dossier.</translation>
    </message>
    <message>
        <source>The list is not kept for the next start: the folder this program keeps it in belongs to another user.</source>
        <translation>La liste n&apos;est pas conservée pour le prochain démarrage&#xa0;: le dossier où ce programme la conserve appartient à un autre utilisateur.</translation>
    </message>
    <message>
        <source>The list is not kept for the next start: the folder this program keeps it in holds a link in place of its lock file.</source>
        <translation>La liste n&apos;est pas conservée pour le prochain démarrage&#xa0;: le dossier où ce programme la conserve contient un lien à la place de son fichier de verrou.</translation>
    </message>
    <message>
        <source>it is not a plain file</source>
        <translation>ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is far too large</source>
        <translation>elle est beaucoup trop grande</translation>
    </message>
    <message>
        <source>it is damaged</source>
        <translation>elle est endommagée</translation>
    </message>
    <message>
        <source>it was not written by this version of Quelmora</source>
        <translation>elle n&apos;a pas été écrite par cette version de Quelmora</translation>
    </message>
    <message>
        <source>it holds more than %1 files</source>
        <translation>elle contient plus de %1 fichiers</translation>
    </message>
    <message>
        <source>The list saved by the last session could not be used (%1).</source>
        <extracomment>%1 says why, as a clause of its own, e.g. &quot;it is damaged&quot;.</extracomment>
        <translation>La liste enregistrée par la dernière session n&apos;a pas pu être utilisée (%1).</translation>
    </message>
    <message>
        <source>The list saved by the last session could not be used (%1); it was kept beside it as %2.</source>
        <extracomment>%1 says why, as a clause of its own; %2 is the name the damaged list was kept under.</extracomment>
        <translation>La liste enregistrée par la dernière session n&apos;a pas pu être utilisée (%1)&#xa0;; elle a été conservée à côté sous le nom %2.</translation>
    </message>
</context>
<context>
    <name>Look</name>
    <message>
        <source>not a plain file</source>
        <translation>pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>the file is missing</source>
        <translation>le fichier est introuvable</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>the look was given up</source>
        <translation>l&apos;analyse a été abandonnée</translation>
    </message>
    <message>
        <source>the look took too long</source>
        <translation>l&apos;analyse a pris trop de temps</translation>
    </message>
    <message>
        <source>ffprobe gave no readable answer</source>
        <translation>ffprobe n&apos;a donné aucune réponse lisible</translation>
    </message>
    <message>
        <source>ffprobe could not read the file</source>
        <translation>ffprobe n&apos;a pas pu lire le fichier</translation>
    </message>
    <message>
        <source>the media helper was ended</source>
        <translation>l&apos;outil d&apos;analyse a été arrêté</translation>
    </message>
    <message>
        <source>the media helper could not be started</source>
        <translation>l&apos;outil d&apos;analyse n&apos;a pas pu être lancé</translation>
    </message>
    <message>
        <source>the media helper gave no readable answer</source>
        <translation>l&apos;outil d&apos;analyse n&apos;a donné aucune réponse lisible</translation>
    </message>
    <message>
        <source>the media helper crashed while reading this file</source>
        <translation>l&apos;outil d&apos;analyse a planté en lisant ce fichier</translation>
    </message>
    <message>
        <source>the media helper ended while reading this file</source>
        <translation>l&apos;outil d&apos;analyse s&apos;est arrêté en lisant ce fichier</translation>
    </message>
    <message>
        <source>the media helper took too long reading this file</source>
        <translation>l&apos;outil d&apos;analyse a mis trop de temps à lire ce fichier</translation>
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
        <translation>Convertir des vidéos au format compatible iPad</translation>
    </message>
    <message>
        <source>Follow us on Facebook</source>
        <translation>Suivez-nous sur Facebook</translation>
    </message>
    <message>
        <source>Visit our website</source>
        <translation>Visitez notre site web</translation>
    </message>
    <message>
        <source>File</source>
        <extracomment>The job list&apos;s column headers: the video&apos;s path, its size, where its conversion stands, and the preset it is converted with.</extracomment>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Files to convert</source>
        <translation>Fichiers à convertir</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Ajouter</translation>
    </message>
    <message>
        <source>Add new files</source>
        <translation>Ajouter de nouveaux fichiers</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Adds video files to the list (Ctrl+O)</source>
        <translation>Ajoute des fichiers vidéo à la liste (Ctrl+O)</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Retirer</translation>
    </message>
    <message>
        <source>Remove selected items</source>
        <translation>Retirer les éléments sélectionnés</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Removes the selected files from the list (Delete)</source>
        <translation>Retire de la liste les fichiers sélectionnés (Suppr)</translation>
    </message>
    <message>
        <source>C&amp;lear All</source>
        <translation>&amp;Tout retirer</translation>
    </message>
    <message>
        <source>Clear all items</source>
        <translation>Retirer tous les éléments</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Tout retirer</translation>
    </message>
    <message>
        <source>Removes every file from the list</source>
        <translation>Retire tous les fichiers de la liste</translation>
    </message>
    <message>
        <source>Save video files in this &amp;folder:</source>
        <translation>Enregistrer les fichiers vidéo dans ce &amp;dossier&#xa0;:</translation>
    </message>
    <message>
        <source>Output folder</source>
        <translation>Dossier de sortie</translation>
    </message>
    <message>
        <source>The folder the converted files are saved in (Alt+F)</source>
        <translation>Le dossier où les fichiers convertis sont enregistrés (Alt+D)</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Parcourir...</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>Chooses the output folder in a folder picker (Alt+B)</source>
        <translation>Choisit le dossier de sortie dans un sélecteur de dossier (Alt+B)</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Ouvrir</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Opens the output folder in the file manager</source>
        <translation>Ouvre le dossier de sortie dans le gestionnaire de fichiers</translation>
    </message>
    <message>
        <source>Video conversion &amp;parameters:</source>
        <translation>Paramètres de conversion &amp;vidéo&#xa0;:</translation>
    </message>
    <message>
        <source>Conversion preset</source>
        <translation>Préréglage de conversion</translation>
    </message>
    <message>
        <source>The device and quality the files are converted for (Alt+P)</source>
        <translation>L&apos;appareil et la qualité pour lesquels les fichiers sont convertis (Alt+V)</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
    <message>
        <source>The whole batch&apos;s progress</source>
        <translation>La progression de tout le lot</translation>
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
        <translation>Convertit les fichiers pas encore convertis</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>Arrêt&amp;er</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Stops the batch at the file being converted</source>
        <translation>Arrête le lot au fichier en cours de conversion</translation>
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
        <translation>Met le lot en pause là où il en est, ou le reprend</translation>
    </message>
    <message>
        <source>Se&amp;ttings</source>
        <translation>Para&amp;mètres</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>What happens when the batch is done</source>
        <translation>Ce qui se passe à la fin du lot</translation>
    </message>
    <message>
        <source>Opens the maker&apos;s Facebook page</source>
        <translation>Ouvre la page Facebook de l&apos;éditeur</translation>
    </message>
    <message>
        <source>Opens the maker&apos;s web site</source>
        <translation>Ouvre le site web de l&apos;éditeur</translation>
    </message>
    <message>
        <source>Separator</source>
        <translation>Séparateur</translation>
    </message>
    <message>
        <source>A line between parts of the window</source>
        <translation>Une ligne entre des parties de la fenêtre</translation>
    </message>
    <message>
        <source>Stop after this file</source>
        <translation>Arrêter après ce fichier</translation>
    </message>
    <message>
        <source>Unable to create directory: no video folder was found for this user.</source>
        <translation>Impossible de créer le dossier&#xa0;: aucun dossier des vidéos n&apos;a été trouvé pour cet utilisateur.</translation>
    </message>
    <message>
        <source>Select a folder</source>
        <translation>Sélectionner un dossier</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 fichier</translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n fichier</numerusform>
            <numerusform>%n fichiers</numerusform>
        </translation>
    </message>
    <message>
        <source>Drop videos or folders here, or press Add</source>
        <translation>Déposez des vidéos ou des dossiers ici, ou cliquez sur Ajouter</translation>
    </message>
    <message>
        <source>&amp;Convert again</source>
        <translation>Re&amp;convertir</translation>
    </message>
    <message>
        <source>Convert again</source>
        <translation>Reconvertir</translation>
    </message>
    <message>
        <source>Converts every file once more</source>
        <translation>Convertit à nouveau tous les fichiers</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Lire</translation>
    </message>
    <message>
        <source>Opens the converted files in the video player</source>
        <translation>Ouvre les fichiers convertis dans le lecteur vidéo</translation>
    </message>
    <message>
        <source>Show in &amp;folder</source>
        <translation>Afficher dans le d&amp;ossier</translation>
    </message>
    <message>
        <source>Shows the converted files in the file manager</source>
        <translation>Affiche les fichiers convertis dans le gestionnaire de fichiers</translation>
    </message>
    <message>
        <source>Convert a&amp;gain</source>
        <translation>Re&amp;convertir</translation>
    </message>
    <message>
        <source>Converts the selected files that failed or were stopped</source>
        <translation>Convertit à nouveau les fichiers sélectionnés en échec ou arrêtés</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Ajouter...</translation>
    </message>
    <message>
        <source>Select &amp;all</source>
        <translation>&amp;Tout sélectionner</translation>
    </message>
    <message>
        <source>Selects every file of the list</source>
        <translation>Sélectionne tous les fichiers de la liste</translation>
    </message>
    <message>
        <source>Move &amp;up</source>
        <translation>&amp;Monter</translation>
    </message>
    <message>
        <source>Moves the selected files up</source>
        <translation>Monte les fichiers sélectionnés</translation>
    </message>
    <message>
        <source>Move &amp;down</source>
        <translation>&amp;Descendre</translation>
    </message>
    <message>
        <source>Moves the selected files down</source>
        <translation>Descend les fichiers sélectionnés</translation>
    </message>
    <message>
        <source>Move to &amp;top</source>
        <translation>Mettre en &amp;haut</translation>
    </message>
    <message>
        <source>Moves the selected files to the top of the list</source>
        <translation>Place les fichiers sélectionnés en haut de la liste</translation>
    </message>
    <message>
        <source>File actions</source>
        <translation>Actions sur les fichiers</translation>
    </message>
    <message>
        <source>The converted file was not opened: it is no longer the file this program made from the listed video.</source>
        <translation>Le fichier converti n&apos;a pas été ouvert&#xa0;: ce n&apos;est plus le fichier que ce programme a produit à partir de la vidéo de la liste.</translation>
    </message>
    <message>
        <source>%1 s left</source>
        <extracomment>The time a batch has left, in seconds.</extracomment>
        <translation>encore %1 s</translation>
    </message>
    <message>
        <source>%1 min left</source>
        <translation>encore %1 min</translation>
    </message>
    <message>
        <source>%1 h %2 min left</source>
        <extracomment>The time a batch has left: %1 hours and %2 minutes.</extracomment>
        <translation>encore %1 h %2 min</translation>
    </message>
    <message>
        <source>File %1 of %2</source>
        <extracomment>The batch&apos;s progress: the file being converted and the number of files in the batch.</extracomment>
        <translation>Fichier %1 sur %2</translation>
    </message>
    <message>
        <source>R&amp;esume</source>
        <translation>Re&amp;prendre</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>En pause</translation>
    </message>
    <message>
        <source>No batch is running</source>
        <translation>Aucun lot en cours</translation>
    </message>
    <message>
        <source>The computer was not powered off: %1.</source>
        <translation>L&apos;ordinateur n&apos;a pas été éteint&#xa0;: %1.</translation>
    </message>
    <message>
        <source>%1 video (%2)</source>
        <extracomment>A count of video tracks and their codecs, e.g. &quot;1 video (h264)&quot;.</extracomment>
        <translation>%1 vidéo (%2)</translation>
    </message>
    <message>
        <source>%1 audio (%2)</source>
        <extracomment>A count of sound tracks and their codecs, e.g. &quot;2 audio (aac, ac3)&quot;.</extracomment>
        <translation>%1 audio (%2)</translation>
    </message>
    <message>
        <source>%1 subtitle (%2)</source>
        <extracomment>A count of subtitle tracks and their codecs, e.g. &quot;1 subtitle (subrip)&quot;.</extracomment>
        <translation>%1 sous-titre (%2)</translation>
    </message>
    <message>
        <source>none</source>
        <extracomment>The tracks of a file that holds none.</extracomment>
        <translation>aucune</translation>
    </message>
    <message>
        <source>The output size cannot be estimated</source>
        <translation>La taille de sortie ne peut pas être estimée</translation>
    </message>
    <message>
        <source>Estimating the output size...</source>
        <translation>Estimation de la taille de sortie...</translation>
    </message>
    <message>
        <source>About %1 to write for %2 of %3 files</source>
        <translation>Environ %1 à écrire pour %2 des %3 fichiers</translation>
    </message>
    <message>
        <source>About %1 to write</source>
        <translation>Environ %1 à écrire</translation>
    </message>
    <message>
        <source>the output folder does not exist</source>
        <translation>le dossier de sortie n&apos;existe pas</translation>
    </message>
    <message>
        <source>%1 free in the output folder</source>
        <translation>%1 libres dans le dossier de sortie</translation>
    </message>
    <message>
        <source>not enough space</source>
        <translation>espace insuffisant</translation>
    </message>
    <message>
        <source>Looking at the file...</source>
        <translation>Analyse du fichier...</translation>
    </message>
    <message>
        <source>The file could not be looked at (%1)</source>
        <translation>Le fichier n&apos;a pas pu être analysé (%1)</translation>
    </message>
    <message>
        <source>Length %1</source>
        <translation>Durée %1</translation>
    </message>
    <message>
        <source>Length unknown</source>
        <translation>Durée inconnue</translation>
    </message>
    <message>
        <source>%1 fps</source>
        <translation>%1 i/s</translation>
    </message>
    <message>
        <source>Tracks: %1</source>
        <translation>Pistes&#xa0;: %1</translation>
    </message>
    <message>
        <source>Holds: %1</source>
        <extracomment>What the converted file holds, as read back from it.</extracomment>
        <translation>Contient&#xa0;: %1</translation>
    </message>
    <message>
        <source>Estimated output: about %1</source>
        <translation>Sortie estimée&#xa0;: environ %1</translation>
    </message>
    <message>
        <source>Converted to %1 (%2)</source>
        <translation>Converti en %1 (%2)</translation>
    </message>
    <message>
        <source>Converted to %1 (no longer there)</source>
        <translation>Converti en %1 (n&apos;est plus là)</translation>
    </message>
    <message>
        <source>Another Quelmora window keeps its list: this one is not kept after it closes.</source>
        <translation>Une autre fenêtre Quelmora conserve sa liste&#xa0;: celle-ci n&apos;est pas conservée après sa fermeture.</translation>
    </message>
    <message>
        <source>1 file came back from the last session.</source>
        <translation>1 fichier de la dernière session a été restauré.</translation>
    </message>
    <message numerus="yes">
        <source>%n files came back from the last session.</source>
        <translation>
            <numerusform>%n fichier de la dernière session a été restauré.</numerusform>
            <numerusform>%n fichiers de la dernière session ont été restaurés.</numerusform>
        </translation>
    </message>
    <message>
        <source>The list could not be saved (%1): it may not come back after a crash.</source>
        <translation>La liste n&apos;a pas pu être enregistrée (%1)&#xa0;: elle risque de ne pas être restaurée après un plantage.</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Préréglage</translation>
    </message>
    <message>
        <source>&amp;Try 20 seconds</source>
        <translation>&amp;Essayer sur 20 secondes</translation>
    </message>
    <message>
        <source>Converts 20 seconds from the middle of the file and plays them</source>
        <translation>Convertit 20 secondes prises au milieu du fichier et les lit</translation>
    </message>
    <message>
        <source>Pr&amp;eset</source>
        <translation>&amp;Préréglage</translation>
    </message>
    <message>
        <source>Trying 20 seconds of %1...</source>
        <translation>Essai de %1 sur 20 secondes...</translation>
    </message>
    <message>
        <source>The try of %1 was stopped.</source>
        <translation>L&apos;essai de %1 a été arrêté.</translation>
    </message>
    <message>
        <source>The try of %1 failed: %2</source>
        <translation>L&apos;essai de %1 a échoué&#xa0;: %2</translation>
    </message>
    <message>
        <source>The whole file (%1 s): %2</source>
        <translation>Le fichier entier (%1 s)&#xa0;: %2</translation>
    </message>
    <message>
        <source>20 seconds: %1; the whole file: about %2</source>
        <translation>20 secondes&#xa0;: %1&#xa0;; le fichier entier&#xa0;: environ %2</translation>
    </message>
    <message>
        <source>20 seconds: %1; the length of the whole file is not known</source>
        <translation>20 secondes&#xa0;: %1&#xa0;; la durée du fichier entier est inconnue</translation>
    </message>
</context>
<context>
    <name>Plan</name>
    <message>
        <source>%1, not AC-3</source>
        <translation>%1, pas AC-3</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>inconnu</translation>
    </message>
    <message>
        <source>%1 channels, more than 5.1</source>
        <translation>%1 canaux, plus que 5.1</translation>
    </message>
    <message>
        <source>%1 kHz, not 44.1 or 48</source>
        <translation>%1 kHz, ni 44.1 ni 48</translation>
    </message>
    <message>
        <source>its bit rate is not stated</source>
        <translation>son débit n&apos;est pas indiqué</translation>
    </message>
    <message>
        <source>%1, above %2</source>
        <translation>%1, au-dessus de %2</translation>
    </message>
    <message>
        <source>its loudness is evened out</source>
        <translation>son volume sonore est uniformisé</translation>
    </message>
    <message>
        <source>%1 channels</source>
        <translation>%1 canaux</translation>
    </message>
    <message>
        <source>%1 forced (burned in)</source>
        <translation>%1 forcé (incrusté)</translation>
    </message>
    <message>
        <source>%1 (burned in)</source>
        <translation>%1 (incrusté)</translation>
    </message>
    <message>
        <source>%1 forced</source>
        <translation>%1 forcé</translation>
    </message>
    <message>
        <source>%1 (default)</source>
        <extracomment>An audio track&apos;s name, and that it is the one a player starts with.</extracomment>
        <translation>%1 (par défaut)</translation>
    </message>
    <message>
        <source>No audio</source>
        <translation>Sans audio</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <extracomment>One converted audio track: %1 is its name, %2 why it is converted.</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Audio: %1</source>
        <extracomment>%1 lists the audio tracks, e.g. &quot;English (default), French&quot;.</extracomment>
        <translation>Audio&#xa0;: %1</translation>
    </message>
    <message>
        <source>audio copied</source>
        <translation>audio copié</translation>
    </message>
    <message>
        <source>audio converted: %1</source>
        <translation>audio converti&#xa0;: %1</translation>
    </message>
    <message>
        <source>1 chapter</source>
        <translation>1 chapitre</translation>
    </message>
    <message numerus="yes">
        <source>%n chapters</source>
        <translation>
            <numerusform>%n chapitre</numerusform>
            <numerusform>%n chapitres</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 subtitles: %2</source>
        <extracomment>A subtitle track left out: %1 is its name, %2 why.</extracomment>
        <translation>sous-titres %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Video converted, sound converted (the source could not be looked at)</source>
        <translation>Vidéo convertie, son converti (la source n&apos;a pas pu être analysée)</translation>
    </message>
    <message>
        <source>Video copied</source>
        <translation>Vidéo copiée</translation>
    </message>
    <message>
        <source>Video converted: %1</source>
        <translation>Vidéo convertie&#xa0;: %1</translation>
    </message>
    <message>
        <source>Subtitles: %1</source>
        <translation>Sous-titres&#xa0;: %1</translation>
    </message>
    <message>
        <source>left out: %1</source>
        <translation>écartés&#xa0;: %1</translation>
    </message>
    <message>
        <source>audio %1</source>
        <translation>audio %1</translation>
    </message>
    <message>
        <source>subtitle %1</source>
        <translation>sous-titre %1</translation>
    </message>
    <message>
        <source>Video %1x%2</source>
        <translation>Vidéo %1x%2</translation>
    </message>
    <message>
        <source>coded as %1, not H.264 or HEVC</source>
        <extracomment>%1 is the name of a coding, or &quot;unknown&quot; when the file names none.</extracomment>
        <translation>codée en %1, ni H.264 ni HEVC</translation>
    </message>
    <message>
        <source>picture size or coding changes within the file</source>
        <translation>la taille de l&apos;image ou le codage change au cours du fichier</translation>
    </message>
    <message>
        <source>%1 of unknown profile, which this preset&apos;s tablet does not play</source>
        <extracomment>%1 is the video coding (HEVC or H.264), %2 the name of its profile, e.g. &quot;High 10&quot;.</extracomment>
        <translation>%1 de profil inconnu, que la tablette de ce préréglage ne lit pas</translation>
    </message>
    <message>
        <source>%1 %2 profile, which this preset&apos;s tablet does not play</source>
        <translation>%1 profil %2, que la tablette de ce préréglage ne lit pas</translation>
    </message>
    <message>
        <source>level not stated</source>
        <translation>niveau non indiqué</translation>
    </message>
    <message>
        <source>level %1 above the %2 this preset&apos;s tablet plays</source>
        <translation>niveau %1 au-dessus du %2 que lit la tablette de ce préréglage</translation>
    </message>
    <message>
        <source>coded as %1, not H.264</source>
        <translation>codée en %1, pas H.264</translation>
    </message>
    <message>
        <source>H.264 of unknown profile, which this preset&apos;s tablet does not play</source>
        <translation>H.264 de profil inconnu, que la tablette de ce préréglage ne lit pas</translation>
    </message>
    <message>
        <source>H.264 %1 profile, which this preset&apos;s tablet does not play</source>
        <translation>H.264 profil %1, que la tablette de ce préréglage ne lit pas</translation>
    </message>
    <message>
        <source>H.264 level not stated</source>
        <translation>niveau H.264 non indiqué</translation>
    </message>
    <message>
        <source>level %1 above the preset&apos;s %2</source>
        <translation>niveau %1 au-dessus du %2 du préréglage</translation>
    </message>
    <message>
        <source>picture format %1, not 8-bit 4:2:0</source>
        <translation>format d&apos;image %1, pas 8 bits 4:2:0</translation>
    </message>
    <message>
        <source>not known to be progressive</source>
        <translation>balayage progressif non confirmé</translation>
    </message>
    <message>
        <source>interlaced</source>
        <translation>entrelacée</translation>
    </message>
    <message>
        <source>HDR picture</source>
        <translation>image HDR</translation>
    </message>
    <message>
        <source>pixels not square</source>
        <translation>pixels non carrés</translation>
    </message>
    <message>
        <source>picture %1x%2 larger than the preset&apos;s %3x%4</source>
        <translation>image %1x%2 plus grande que le %3x%4 du préréglage</translation>
    </message>
    <message>
        <source>frame rate not stated</source>
        <translation>fréquence d&apos;images non indiquée</translation>
    </message>
    <message>
        <source>%1 frames a second, more than %2</source>
        <translation>%1 images par seconde, plus que %2</translation>
    </message>
    <message>
        <source>bit rate not stated</source>
        <translation>débit non indiqué</translation>
    </message>
    <message>
        <source>bit rate %1 Mbit/s above the %2 this preset&apos;s tablet plays</source>
        <translation>débit de %1 Mbit/s au-dessus des %2 que lit la tablette de ce préréglage</translation>
    </message>
    <message>
        <source>bit rate %1 Mbit/s above the preset&apos;s %2</source>
        <translation>débit de %1 Mbit/s au-dessus des %2 du préréglage</translation>
    </message>
    <message>
        <source>coded as %1, not AAC</source>
        <translation>codé en %1, pas AAC</translation>
    </message>
    <message>
        <source>AAC of unknown profile, not AAC-LC</source>
        <translation>AAC de profil inconnu, pas AAC-LC</translation>
    </message>
    <message>
        <source>AAC %1, not AAC-LC</source>
        <translation>AAC %1, pas AAC-LC</translation>
    </message>
    <message>
        <source>channels not stated</source>
        <translation>canaux non indiqués</translation>
    </message>
    <message>
        <source>%1 channels, more than two</source>
        <translation>%1 canaux, plus que deux</translation>
    </message>
    <message>
        <source>bit rate %1 kbit/s above the preset&apos;s %2</source>
        <translation>débit de %1 kbit/s au-dessus des %2 du préréglage</translation>
    </message>
    <message>
        <source>%1 subtitles can&apos;t be made MP4 text</source>
        <translation>les sous-titres %1 ne peuvent pas devenir du texte MP4</translation>
    </message>
    <message>
        <source>its pictures are %1x%2, far larger than the video</source>
        <translation>ses images font %1x%2, bien plus que la vidéo</translation>
    </message>
    <message>
        <source>only one forced bitmap subtitle can be burned in</source>
        <translation>un seul sous-titre image forcé peut être incrusté</translation>
    </message>
    <message>
        <source>bitmap subtitles don&apos;t play on the tablet</source>
        <translation>les sous-titres image ne sont pas lus par la tablette</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>A subtitle file left out: %1 is its name, %2 why it is left out.</extracomment>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Dolby Vision kept</source>
        <translation>Dolby Vision conservé</translation>
    </message>
    <message>
        <source>Dolby Vision left out</source>
        <translation>Dolby Vision écarté</translation>
    </message>
    <message>
        <source>Dolby Vision left out, its HLG picture kept</source>
        <translation>Dolby Vision écarté, son image HLG conservée</translation>
    </message>
    <message>
        <source>Dolby Vision left out, its HDR picture kept</source>
        <translation>Dolby Vision écarté, son image HDR conservée</translation>
    </message>
    <message>
        <source>a forced subtitle is burned in</source>
        <translation>un sous-titre forcé est incrusté</translation>
    </message>
    <message>
        <source>copying is off</source>
        <translation>la copie est désactivée</translation>
    </message>
    <message>
        <source>the source could not be looked at</source>
        <translation>la source n&apos;a pas pu être analysée</translation>
    </message>
    <message>
        <source>not readable as text in %1</source>
        <translation>illisible comme texte en %1</translation>
    </message>
    <message>
        <source>WebVTT must be UTF-8, this file is UTF-16</source>
        <translation>WebVTT doit être en UTF-8, ce fichier est en UTF-16</translation>
    </message>
    <message>
        <source>not readable as UTF-16 text</source>
        <translation>illisible comme texte UTF-16</translation>
    </message>
    <message>
        <source>UTF-16 text without a byte-order mark</source>
        <translation>texte UTF-16 sans indicateur d&apos;ordre des octets</translation>
    </message>
    <message>
        <source>not a text file</source>
        <translation>pas un fichier texte</translation>
    </message>
    <message>
        <source>holds no %1 subtitles</source>
        <translation>ne contient aucun sous-titre %1</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>too large for a subtitle file</source>
        <translation>trop grand pour un fichier de sous-titres</translation>
    </message>
    <message>
        <source>the encoder took too long to read it</source>
        <translation>l&apos;encodeur a mis trop de temps à le lire</translation>
    </message>
    <message>
        <source>the encoder cannot read it</source>
        <translation>l&apos;encodeur ne peut pas le lire</translation>
    </message>
    <message>
        <source>the encoder cannot read it (%1)</source>
        <translation>l&apos;encodeur ne peut pas le lire (%1)</translation>
    </message>
</context>
<context>
    <name>PowerOff</name>
    <message>
        <source>the system bus cannot be reached</source>
        <translation>le bus système est injoignable</translation>
    </message>
    <message>
        <source>the login manager did not answer in time</source>
        <translation>le gestionnaire de sessions n&apos;a pas répondu à temps</translation>
    </message>
    <message>
        <source>no login manager answers on the system bus</source>
        <translation>aucun gestionnaire de sessions ne répond sur le bus système</translation>
    </message>
    <message>
        <source>the login manager refused (%1)</source>
        <translation>le gestionnaire de sessions a refusé (%1)</translation>
    </message>
    <message>
        <source>the login manager refused</source>
        <translation>le gestionnaire de sessions a refusé</translation>
    </message>
    <message>
        <source>no power-off was asked for</source>
        <translation>aucune extinction n&apos;a été demandée</translation>
    </message>
    <message>
        <source>the power-off was refused</source>
        <translation>l&apos;extinction a été refusée</translation>
    </message>
</context>
<context>
    <name>PowerOffCountdown</name>
    <message>
        <source>The computer will power off in 1 second</source>
        <translation>L&apos;ordinateur va s&apos;éteindre dans 1 seconde</translation>
    </message>
    <message numerus="yes">
        <source>The computer will power off in %n seconds</source>
        <translation>
            <numerusform>L&apos;ordinateur va s&apos;éteindre dans %n seconde</numerusform>
            <numerusform>L&apos;ordinateur va s&apos;éteindre dans %n secondes</numerusform>
        </translation>
    </message>
    <message>
        <source>Power off now</source>
        <translation>Éteindre maintenant</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>Preset</name>
    <message>
        <source>High Quality - Apple iPad 4  - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation>Haute qualité - Apple iPad 4  - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>High Quality - Apple New iPad - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation>Haute qualité - Apple New iPad - 1920x1080, H.264, 3.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>High Quality - Apple iPad 2 - 720p, H.264, 3 Mbit/s - AAC 320 Kbit/s, 48 kHz</source>
        <translation>Haute qualité - Apple iPad 2 - 720p, H.264, 3 Mbit/s - AAC 320 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>High Quality - Apple iPad / iPad mini - 1024x768, H.264, 2.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation>Haute qualité - Apple iPad / iPad mini - 1024x768, H.264, 2.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>High Quality - Apple iPad 2 HD TV - 1080p, H.264, 2.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation>Haute qualité - Apple iPad 2 HD TV - 1080p, H.264, 2.5 Mbit/s - AAC 160 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>High Quality - Apple iPad 2 HD TV - 720p, H.264, 2.5 Mbit/s - AAC 320 Kbit/s, 48 kHz</source>
        <translation>Haute qualité - Apple iPad 2 HD TV - 720p, H.264, 2.5 Mbit/s - AAC 320 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>High Quality - Apple iPad (2016 and later) - 1920x1080, HEVC, 5 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation>Haute qualité - Apple iPad (2016 et suivants) - 1920x1080, HEVC, 5 Mbit/s - AAC 160 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>High Quality - Apple iPad Pro - 3840x2160 (4K), HEVC, 16 Mbit/s - AAC 160 Kbit/s, 48 kHz</source>
        <translation>Haute qualité - Apple iPad Pro - 3840x2160 (4K), HEVC, 16 Mbit/s - AAC 160 Kbit/s, 48 kHz</translation>
    </message>
    <message>
        <source>iPad 4 1080p</source>
        <translation>iPad 4 1080p</translation>
    </message>
    <message>
        <source>New iPad 1080p</source>
        <translation>Nouvel iPad 1080p</translation>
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
        <translation>Ce fichier demande plus de mémoire qu&apos;une conversion ne peut en prendre</translation>
    </message>
    <message>
        <source>Invalid data found when processing input</source>
        <translation>Données non valides trouvées lors du traitement de l&apos;entrée</translation>
    </message>
    <message>
        <source>This file holds no video</source>
        <translation>Ce fichier ne contient aucune vidéo</translation>
    </message>
    <message>
        <source>%1 s</source>
        <extracomment>A length of play under a minute, in seconds.</extracomment>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>No space left on device</source>
        <translation>Aucun espace disponible sur le périphérique</translation>
    </message>
    <message>
        <source>Disk quota exceeded</source>
        <translation>Quota de disque dépassé</translation>
    </message>
    <message>
        <source>Read-only file system</source>
        <translation>Système de fichiers en lecture seule</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Permission refusée</translation>
    </message>
    <message>
        <source>File name too long</source>
        <translation>Nom de fichier trop long</translation>
    </message>
    <message>
        <source>Input/output error</source>
        <translation>Erreur d&apos;entrée/sortie</translation>
    </message>
    <message>
        <source>The encoder made no progress for 1 minute</source>
        <translation>L&apos;encodeur n&apos;a pas progressé pendant 1 minute</translation>
    </message>
    <message numerus="yes">
        <source>The encoder made no progress for %n minutes</source>
        <translation>
            <numerusform>L&apos;encodeur n&apos;a pas progressé pendant %n minute</numerusform>
            <numerusform>L&apos;encodeur n&apos;a pas progressé pendant %n minutes</numerusform>
        </translation>
    </message>
    <message>
        <source>The encoder made no progress for 1 second</source>
        <translation>L&apos;encodeur n&apos;a pas progressé pendant 1 seconde</translation>
    </message>
    <message numerus="yes">
        <source>The encoder made no progress for %n seconds</source>
        <translation>
            <numerusform>L&apos;encodeur n&apos;a pas progressé pendant %n seconde</numerusform>
            <numerusform>L&apos;encodeur n&apos;a pas progressé pendant %n secondes</numerusform>
        </translation>
    </message>
    <message>
        <source>Cannot find the file</source>
        <translation>Fichier introuvable</translation>
    </message>
    <message>
        <source>Only ordinary files can be converted; this is a pipe, a device or a socket</source>
        <translation>Seuls les fichiers ordinaires peuvent être convertis&#xa0;; ceci est un tube, un périphérique ou une socket</translation>
    </message>
    <message>
        <source>Cannot convert this file</source>
        <translation>Impossible de convertir ce fichier</translation>
    </message>
    <message>
        <source>Cannot start FFMPEG</source>
        <translation>Impossible de démarrer FFMPEG</translation>
    </message>
    <message>
        <source>The encoder cannot tell how long this file plays</source>
        <translation>L&apos;encodeur ne peut pas déterminer la durée de ce fichier</translation>
    </message>
    <message>
        <source>The encoder ended without telling how long this file plays</source>
        <translation>L&apos;encodeur s&apos;est arrêté sans indiquer la durée de ce fichier</translation>
    </message>
    <message>
        <source>Not enough free space in the destination folder</source>
        <translation>Pas assez d&apos;espace libre dans le dossier de sortie</translation>
    </message>
    <message>
        <source>The source file changed during conversion</source>
        <translation>Le fichier source a changé pendant la conversion</translation>
    </message>
    <message>
        <source>The converted file is incomplete</source>
        <translation>Le fichier converti est incomplet</translation>
    </message>
    <message>
        <source>Cannot measure the loudness of this file&apos;s sound</source>
        <translation>Impossible de mesurer le volume sonore de ce fichier</translation>
    </message>
    <message>
        <source>The source file ends after %1 although it states %2</source>
        <extracomment>%1 and %2 are lengths of play, e.g. &quot;10 s&quot; and &quot;20 s&quot;.</extracomment>
        <translation>Le fichier source se termine après %1 alors qu&apos;il annonce %2</translation>
    </message>
    <message>
        <source>Cannot write the encoder&apos;s log: %1</source>
        <extracomment>%1 is the system&apos;s reason, e.g. &quot;No space left on device&quot;.</extracomment>
        <translation>Impossible d&apos;écrire le journal de l&apos;encodeur&#xa0;: %1</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <extracomment>A failed row&apos;s status; %1 says why it failed.</extracomment>
        <translation>Erreur&#xa0;: %1</translation>
    </message>
    <message>
        <source>Ready...</source>
        <translation>Prêt...</translation>
    </message>
    <message>
        <source>Converting...</source>
        <translation>Conversion...</translation>
    </message>
    <message>
        <source>Converted</source>
        <translation>Converti</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Arrêté</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>a quoted text is not closed on its line</source>
        <translation>un texte entre guillemets n&apos;est pas fermé sur sa ligne</translation>
    </message>
    <message>
        <source>a backslash inside quotes must be written \\</source>
        <translation>une barre oblique inverse entre guillemets doit s&apos;écrire \\</translation>
    </message>
    <message>
        <source>the first line is not &quot;%1&quot;</source>
        <translation>la première ligne n&apos;est pas «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>a key line does not end with &quot;]&quot;</source>
        <translation>une ligne de clé ne se termine pas par «&#xa0;]&#xa0;»</translation>
    </message>
    <message>
        <source>a value stands outside any key</source>
        <translation>une valeur se trouve hors de toute clé</translation>
    </message>
    <message>
        <source>the line is neither a key nor a value</source>
        <translation>la ligne n&apos;est ni une clé ni une valeur</translation>
    </message>
    <message>
        <source>the value is neither quoted text, dword: nor hex</source>
        <translation>la valeur n&apos;est ni un texte entre guillemets, ni dword:, ni hex</translation>
    </message>
    <message>
        <source>text follows the closing quote</source>
        <translation>du texte suit le guillemet fermant</translation>
    </message>
    <message>
        <source>dword: needs 1 to 8 hexadecimal digits</source>
        <translation>dword: attend de 1 à 8 chiffres hexadécimaux</translation>
    </message>
    <message>
        <source>hex needs &quot;:&quot; before its bytes</source>
        <translation>hex attend «&#xa0;:&#xa0;» avant ses octets</translation>
    </message>
    <message>
        <source>the type in hex(...) is not a hexadecimal number</source>
        <translation>le type dans hex(...) n&apos;est pas un nombre hexadécimal</translation>
    </message>
    <message>
        <source>the file ends inside a continued value</source>
        <translation>le fichier se termine au milieu d&apos;une valeur sur plusieurs lignes</translation>
    </message>
    <message>
        <source>it is neither UTF-8 nor UTF-16 text</source>
        <translation>ce n&apos;est ni du texte UTF-8 ni du texte UTF-16</translation>
    </message>
    <message>
        <source>the output folder</source>
        <extracomment>What a setting is for, as a noun phrase that fits &quot;The saved setting for %1 cannot be read&quot;.</extracomment>
        <translation>le dossier de sortie</translation>
    </message>
    <message>
        <source>the option to play a sound when done</source>
        <translation>l&apos;option de jouer un son à la fin</translation>
    </message>
    <message>
        <source>the power-off option</source>
        <translation>l&apos;option d&apos;éteindre l&apos;ordinateur à la fin</translation>
    </message>
    <message>
        <source>the option to copy what already plays</source>
        <translation>l&apos;option de copier les vidéos déjà lisibles</translation>
    </message>
    <message>
        <source>the option to keep surround sound</source>
        <translation>l&apos;option de garder le son multicanal</translation>
    </message>
    <message>
        <source>the option to even out loudness</source>
        <translation>l&apos;option d&apos;uniformiser le volume sonore</translation>
    </message>
    <message>
        <source>the setting &apos;%1&apos;</source>
        <extracomment>A setting the program does not know, by the name it is stored under.</extracomment>
        <translation>le paramètre «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>The saved setting for %1 cannot be read: it is of the wrong type.</source>
        <translation>Le paramètre enregistré pour %1 ne peut pas être lu&#xa0;: il n&apos;est pas du bon type.</translation>
    </message>
    <message>
        <source>The saved setting for %1 cannot be read: it is too long.</source>
        <translation>Le paramètre enregistré pour %1 ne peut pas être lu&#xa0;: il est trop long.</translation>
    </message>
    <message>
        <source>%1 could not be saved.</source>
        <translation>Impossible d&apos;enregistrer %1.</translation>
    </message>
    <message>
        <source>The settings file &apos;%1&apos; cannot be read (line %2: %3). It has been left as it is; correct it or move it away to start with default settings.</source>
        <extracomment>%1 is the file&apos;s path, %2 the number of the line that cannot be read, %3 why.</extracomment>
        <translation>Le fichier de paramètres «&#xa0;%1&#xa0;» ne peut pas être lu (ligne %2&#xa0;: %3). Il a été laissé tel quel&#xa0;; corrigez-le ou déplacez-le pour démarrer avec les paramètres par défaut.</translation>
    </message>
    <message>
        <source>The settings file &apos;%1&apos; cannot be read (%2). It has been left as it is; correct it or move it away to start with default settings.</source>
        <translation>Le fichier de paramètres «&#xa0;%1&#xa0;» ne peut pas être lu (%2). Il a été laissé tel quel&#xa0;; corrigez-le ou déplacez-le pour démarrer avec les paramètres par défaut.</translation>
    </message>
    <message>
        <source>The settings file &apos;%1&apos; cannot be used (%2). Settings are not read or stored until it can be.</source>
        <translation>Le fichier de paramètres «&#xa0;%1&#xa0;» ne peut pas être utilisé (%2). Les paramètres ne sont ni lus ni enregistrés tant qu&apos;il ne peut pas l&apos;être.</translation>
    </message>
    <message>
        <source>%1 is not saved: the settings file &apos;%2&apos; would grow past %3 MB.</source>
        <translation>Impossible d&apos;enregistrer %1&#xa0;: le fichier de paramètres «&#xa0;%2&#xa0;» dépasserait %3 Mo.</translation>
    </message>
    <message>
        <source>The settings file &apos;%1&apos; is in use by another program. Try again.</source>
        <translation>Le fichier de paramètres «&#xa0;%1&#xa0;» est utilisé par un autre programme. Réessayez.</translation>
    </message>
    <message>
        <source>unknown reason</source>
        <translation>raison inconnue</translation>
    </message>
    <message>
        <source>it is larger than %1 MB</source>
        <translation>il fait plus de %1 Mo</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>&amp;Play a sound when done</source>
        <translation>&amp;Jouer un son à la fin</translation>
    </message>
    <message>
        <source>&amp;Copy videos that already play (faster, no loss)</source>
        <translation>&amp;Copier les vidéos déjà lisibles (plus rapide, sans perte)</translation>
    </message>
    <message>
        <source>Keep &amp;surround sound as a second track</source>
        <translation>Garder le son &amp;multicanal en seconde piste</translation>
    </message>
    <message>
        <source>Even out &amp;loudness (EBU R128)</source>
        <translation>Uniformiser le &amp;volume sonore (EBU R128)</translation>
    </message>
    <message>
        <source>Power off the computer &amp;when done</source>
        <translation>Éteindre l&apos;&amp;ordinateur à la fin</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatique</translation>
    </message>
    <message>
        <source>Convert up to N files at &amp;once:</source>
        <translation>Convertir jusqu&apos;à N fichiers à la &amp;fois&#xa0;:</translation>
    </message>
</context>
<context>
    <name>Sound</name>
    <message>
        <source>The sound could not be played: no sound device answered. Check that the sound server (PipeWire or PulseAudio) is running and a device is connected, or turn off the sound when done.</source>
        <translation>Le son n&apos;a pas pu être joué&#xa0;: aucun périphérique audio n&apos;a répondu. Vérifiez que le serveur de son (PipeWire ou PulseAudio) fonctionne et qu&apos;un périphérique est branché, ou désactivez «&#xa0;Jouer un son à la fin&#xa0;».</translation>
    </message>
</context>
</TS>
