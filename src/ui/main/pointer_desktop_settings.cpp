/*
 * Picks which installed desktop mouse-settings program to start. The fixed candidate list is
 * copied and, when the current desktop maps to KDE, reordered so KDE's entries lead; each program
 * name then goes to the injected finder, and the first non-empty path wins, paired with its
 * argument. The real finder and starter wrap QStandardPaths lookup and a detached QProcess start.
 */
#include "ui/main/pointer_desktop_settings.h"

#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <vector>

#include "app/pointer_settings.h"

namespace vantrel {

namespace {

struct Candidate {
    const char* program;
    const char* argument;
    bool kde;
};

// In the order they are tried on a desktop that is not KDE.
constexpr std::array<Candidate, 4> kCandidates = {{
    {"gnome-control-center", "mouse", false},
    {"systemsettings", "kcm_mouse", true},
    {"kcmshell6", "kcm_mouse", true},
    {"kcmshell5", "mouse", true},
}};

bool OnKde(const QString& current_desktop) {
    return PointerDesktopFor(current_desktop.toStdString()) == PointerDesktop::kKde;
}

}  // namespace

std::optional<DesktopProgram> FindDesktopMouseSettings(const QString& current_desktop, const ExecutableFinder& find) {
    // With no finder set, nothing is searched and nothing is found.
    if (!find) return std::nullopt;
    std::vector<Candidate> order(kCandidates.begin(), kCandidates.end());
    if (OnKde(current_desktop)) {
        // A stable partition keeps the listed order within each group, so on KDE the order becomes
        // systemsettings, kcmshell6, kcmshell5, then gnome-control-center.
        std::stable_partition(order.begin(), order.end(), [](const Candidate& c) { return c.kde; });
    }
    for (const Candidate& candidate : order) {
        const QString path = find(QString::fromLatin1(candidate.program));
        if (!path.isEmpty()) return DesktopProgram{path, {QString::fromLatin1(candidate.argument)}};
    }
    return std::nullopt;
}

QString FindInstalledExecutable(const QString& name) { return QStandardPaths::findExecutable(name); }

bool StartDetached(const DesktopProgram& program) { return QProcess::startDetached(program.program, program.arguments); }

}  // namespace vantrel
