// The exceptions the program raises for settings-store and operating-system failures.
#include "errors.h"

#include <cstring>

OSError OSError::fromErrno(int errorNumber, const QString& context)
{
    const QString text = QString::fromLocal8Bit(std::strerror(errorNumber));
    return OSError(context.isEmpty() ? text : context + QStringLiteral(": ") + text);
}
