// The program's language: its own texts and Qt's (the buttons of message boxes, the file and
// folder pickers) in the user's language, English when the program has no translation for it.
#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// Installs on `app` the translation for the first of `languages` ("de", "fr_CA", "es-ES"...)
// the program ships, and Qt's own translation for the same language when the system has it.
// The list is read in order of preference and stops at English (or the C locale): a user who
// lists English before German reads English. Languages with no translation are passed over
// (LANGUAGE=pt:de gives German). Returns the language installed ("de"), empty for English.
// The translators belong to `app`; calling it again replaces what an earlier call installed.
QString InstallTranslations(QCoreApplication& app, const QStringList& languages);

// The same for the user's languages as the system locale gives them (QLocale::system():
// LANGUAGE, then LC_ALL, LC_MESSAGES, LANG).
QString InstallTranslations(QCoreApplication& app);

// Removes what InstallTranslations installed: the program speaks English again.
void RemoveTranslations(QCoreApplication& app);

// The folder holding quelmora_<language>.qm: "translations/" beside the program, else the
// build tree's (tests and benchmarks run away from the program's folder). Ends in a separator.
QString TranslationsFolder();
