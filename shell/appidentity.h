// The name the desktop knows the program by: the installed .desktop file is this name with
// ".desktop", and the task bar, notifications and the software centre match on it.
#pragma once

#include <QString>

inline const QString DesktopAppId = QStringLiteral("org.example.quelmora.Quelmora");
