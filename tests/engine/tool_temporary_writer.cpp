// Another copy of the program writing a temporary output: creates one in the folder given,
// prints its path, and holds it until it is killed.
//   temporary_writer <folder>
#include <cstdio>
#include <unistd.h>

#include <QCoreApplication>

#include "outputfile.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2)
        return 2;
    TemporaryOutput output(app.arguments().at(1));
    if (output.create() != 0)
        return 1;
    std::printf("%s\n", qPrintable(output.path()));
    std::fflush(stdout);
    for (;;)
        ::pause();
}
