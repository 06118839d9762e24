#include "translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "paths.h"

namespace {

// Marks the translators this file installed, so a second call or RemoveTranslations finds
// them among the application's children and leaves any other translator alone.
const char* const OwnTranslator = "quelmora-translation";

const QString FilePrefix = QStringLiteral("quelmora");

bool isEnglish(const QLocale& locale)
{
    return locale.language() == QLocale::English || locale.language() == QLocale::C;
}

// A translator of `app`'s for `prefix`_`language`.qm in `folder`; null when there is none.
QTranslator* loadTranslator(QCoreApplication& app, const QLocale& language, const QString& prefix,
                            const QString& folder)
{
    auto* translator = new QTranslator(&app);
    translator->setObjectName(QLatin1String(OwnTranslator));
    if (translator->load(language, prefix, QStringLiteral("_"), folder))
        return translator;
    delete translator;
    return nullptr;
}

}  // namespace

QString TranslationsFolder()
{
    QStringList candidates = {AppFolder() + QStringLiteral("translations/")};
    if (QCoreApplication::instance())
        candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/translations/");
    candidates << QStringLiteral(QUELMORA_BUILD_TRANSLATIONS "/");
    for (const QString& candidate : candidates) {
        if (!QDir(candidate)
                 .entryList({FilePrefix + QStringLiteral("_*.qm")}, QDir::Files)
                 .isEmpty())
            return candidate;
    }
    return candidates.first();
}

QString InstallTranslations(QCoreApplication& app, const QStringList& languages)
{
    RemoveTranslations(app);
    const QString folder = TranslationsFolder();
    for (const QString& name : languages) {
        const QLocale language(name);
        if (isEnglish(language))
            return {};
        QTranslator* own = loadTranslator(app, language, FilePrefix, folder);
        if (!own)
            continue;
        // Qt's translation first, so the program's own wins where both translate a text.
        if (QTranslator* qt = loadTranslator(app, language, QStringLiteral("qtbase"),
                                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qt);
        QCoreApplication::installTranslator(own);
        return QLocale::languageToCode(language.language());
    }
    return {};
}

QString InstallTranslations(QCoreApplication& app)
{
    return InstallTranslations(app, QLocale::system().uiLanguages());
}

void RemoveTranslations(QCoreApplication& app)
{
    const QList<QTranslator*> translators =
        app.findChildren<QTranslator*>(QLatin1String(OwnTranslator), Qt::FindDirectChildrenOnly);
    // A translator removes itself from the application when it is deleted.
    qDeleteAll(translators);
}
