// Powering the computer off at the end of a batch.
#pragma once

#include <functional>

#include <QCoreApplication>
#include <QString>

// Power-off flags as the batch passes them: power off, and do not wait for other programs.
constexpr unsigned EWX_POWEROFF = 0x8;
constexpr unsigned EWX_FORCE = 0x4;

// How a power-off request went. A plain true or false converts to it, so a stand-in may
// answer yes or no; a no without a reason of its own reads as a refusal.
struct PowerOffResult {
    bool poweredOff = false;
    // Why the computer stays on, as the end of a sentence in lower case without a full stop
    // ("the login manager did not answer in time"); empty when it powers off.
    QString reason;

    PowerOffResult(bool done = false)  // NOLINT(google-explicit-constructor): see above
        : poweredOff(done),
          reason(done ? QString()
                      : QCoreApplication::translate("PowerOff", "the power-off was refused"))
    { }
    static PowerOffResult refused(const QString& why)
    {
        PowerOffResult result(false);
        result.reason = why;
        return result;
    }
};

// Asks systemd-logind (system bus, org.freedesktop.login1.Manager.PowerOff, not interactive)
// to power off. Works where the user's own rights allow; otherwise returns why not. Never
// runs a shutdown command. Goes through the handler set below when there is one.
PowerOffResult ShutdownComputer(unsigned flags);

// Why logind did not power off, from its error reply (the D-Bus error's name and message,
// both outside input: the message is cut to one short line of printable text).
QString PowerOffRefusalReason(const QString& errorName, const QString& errorMessage);

// Replaces the power-off path (tests replace it so nothing is ever powered off).
// An empty handler restores the real one.
using ShutdownHandler = std::function<PowerOffResult(unsigned flags)>;
void SetShutdownHandler(ShutdownHandler handler);
