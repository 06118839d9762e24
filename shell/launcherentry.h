// The progress shown on the program's dock or task-bar icon, told to the desktop with the
// com.canonical.Unity.LauncherEntry "Update" signal on the session bus. Desktops that do not
// listen ignore it; without a session bus nothing is sent.
#pragma once

#include <QString>

// "application://" + the desktop id + ".desktop": what the desktop matches the icon by.
QString LauncherAppUri();

// Shows `fraction` (0 to 1) on the icon.
void ShowLauncherProgress(double fraction);
// Takes the progress off the icon.
void HideLauncherProgress();
