// Starts as the program starts (an application object, the translations for the user's
// locale) and prints the language installed, an empty line for English, so a test can run it
// under the environment a user's session gives.
#include <cstdio>

#include <QCoreApplication>

#include "translations.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("%s\n", qPrintable(InstallTranslations(app)));
    return 0;
}
