// A second copy of the program's settings writer, for tests that need another process writing
// the same settings file at the same time or a writer killed in the middle of a write.
//
//   settings_writer FILE many PREFIX COUNT
//       writes the strings PREFIX0..PREFIX<COUNT-1>, each holding its own name, one write each
//       with a short pause after it, as a user changing settings would; prints "ready" once the
//       first write is done
//   settings_writer FILE churn NAME SIZE
//       writes NAME over and over, alternately SIZE letters "a" and SIZE letters "b", forever;
//       prints "ready" once the first write is done
// Exits 0 when done, 1 on a RegistryError (its text on standard error), 2 on bad arguments.
#include <chrono>
#include <cstdio>
#include <thread>

#include <QString>

#include "errors.h"
#include "registryvalues.h"

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    SetSettingsFilePath(QString::fromLocal8Bit(argv[1]));
    const QString mode = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    bool ok = false;
    const int number = QString::fromLocal8Bit(argv[4]).toInt(&ok);
    if (!ok || number < 0)
        return 2;
    try {
        if (mode == QLatin1String("many")) {
            for (int i = 0; i < number; ++i) {
                const QString valueName = name + QString::number(i);
                RegWriteString(HKEY_CURRENT_USER, SettingsKeyPath, valueName, valueName);
                if (i == 0) {
                    std::puts("ready");
                    std::fflush(stdout);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return 0;
        }
        if (mode == QLatin1String("churn")) {
            const QString a(number, QLatin1Char('a'));
            const QString b(number, QLatin1Char('b'));
            for (long round = 0;; ++round) {
                RegWriteString(HKEY_CURRENT_USER, SettingsKeyPath, name, round % 2 ? b : a);
                if (round == 0) {
                    std::puts("ready");
                    std::fflush(stdout);
                }
            }
        }
    } catch (const RegistryError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 2;
}
