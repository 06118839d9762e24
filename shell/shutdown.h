// Powering the computer off at the end of a batch.
#pragma once

#include <functional>

// Power-off flags as the batch passes them: power off, and do not wait for other programs.
constexpr unsigned EWX_POWEROFF = 0x8;
constexpr unsigned EWX_FORCE = 0x4;

// Asks systemd-logind (system bus, org.freedesktop.login1.Manager.PowerOff, not interactive)
// to power off. Works where the user's own rights allow; returns false otherwise. Never runs
// a shutdown command. Goes through the handler set below when there is one.
bool ShutdownComputer(unsigned flags);

// Replaces the power-off path (tests replace it so nothing is ever powered off).
// An empty handler restores the real one.
using ShutdownHandler = std::function<bool(unsigned flags)>;
void SetShutdownHandler(ShutdownHandler handler);
