#pragma once

// The desktop's own mouse settings (GNOME's or KDE's), started from the
// pointer page for what the program does not keep: the program to start is
// looked for among the installed ones, and started without a shell.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vantrel {

struct DesktopProgram {
    QString program;  // full path of the executable
    QStringList arguments;
};

// Finds an executable by name, as QStandardPaths::findExecutable does
// (empty when it is not installed).
using ExecutableFinder = std::function<QString(const QString& name)>;
// Starts a program detached; true when it started.
using ProgramStarter = std::function<bool(const DesktopProgram& program)>;

// The first installed of the mouse settings of GNOME ("gnome-control-center
// mouse") and KDE ("systemsettings kcm_mouse", "kcmshell6 kcm_mouse",
// "kcmshell5 mouse"); KDE's come first when `current_desktop` (the value
// of XDG_CURRENT_DESKTOP) names KDE. Nothing when none is installed.
std::optional<DesktopProgram> FindDesktopMouseSettings(const QString& current_desktop, const ExecutableFinder& find);

// The finder and starter of the real desktop.
QString FindInstalledExecutable(const QString& name);
bool StartDetached(const DesktopProgram& program);

}  // namespace vantrel
