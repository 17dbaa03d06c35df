#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rules/app_profile_engine.h"
#include "store/datastore.h"
#include "ui/main/x11_focus_source.h"

namespace vantrel {

// The window's per-application profiles: it owns the switching engine and
// feeds it from the focus sources (X11 here; a compositor's script through
// ApplicationFocused) and, while a "running" rule exists, from a scan of
// the user's processes every kScanInterval. Everything runs on the UI
// thread; the timers run only while they have work (a focus change waiting
// to settle, a "running" rule), so the idle window sleeps.
class AppProfileSwitcher : public QObject {
public:
    static constexpr int kScanIntervalMs = 2000;

    // `switch_to` is the profile chooser's switch (store, then the full
    // write); false when it cannot be done now. `changed` is told whenever
    // the profile in force or the rule behind it may have changed.
    AppProfileSwitcher(DataStore& store, AppProfileEngine::SwitchTo switch_to, std::function<void()> changed);
    ~AppProfileSwitcher() override;

    // A model's store was opened: its rules, with `profile_in_force` as the base.
    void LoadModel(int profile_in_force);
    // The rules were edited (the window, vantrelctl through the bus).
    void ReloadRules();
    // The user chose `profile` by hand and it is in force now.
    void ManualSwitch(int profile);
    // The mouse can be written again: a decision it missed is tried again.
    void Reconsider();

    // An application got the keyboard focus (its Wayland app id or WM_CLASS).
    void ApplicationFocused(const std::string& app_id);
    // The focused window's names from any source (empty: none focused).
    void FocusChanged(std::vector<std::string> names);

    // Follows the focus on the X server `display` (empty: DISPLAY). False
    // when no X server answers there.
    bool WatchX11Focus(const std::string& display = {});
    bool WatchingX11Focus() const { return x11_ != nullptr; }

    // The window is going: timers and the X connection stop, and every
    // call after this does nothing.
    void Stop();

    bool Scanning() const { return scan_.isActive(); }
    const AppProfileEngine& Engine() const { return engine_; }

private:
    void Settle();
    void ArmSettleTimer();
    void ScanNow();
    void FollowRunningRules();

    DataStore& store_;
    std::function<void()> changed_;
    AppProfileEngine engine_;
    QTimer settle_;
    QTimer scan_;
    std::unique_ptr<X11FocusSource> x11_;
    bool stopped_ = false;
};

}  // namespace vantrel
