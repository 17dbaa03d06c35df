#pragma once

// What the lighting, pointer and profile-file tests share: the main window
// on one of its pages, the emulator's lighting state, and a colour picker
// that answers by itself.

#include <gtest/gtest.h>

#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/main_window_fixture.h"
#include "ui/dialogs/mouse_palette_dlg.h"
#include "ui/main/main_frame.h"

namespace vantrel::test {

// The "light" object of the emulator's state.
struct LightState {
    long mode = -1;
    long brightness = -1;
    long speed = -1;
    std::vector<long> colours;
};

inline LightState LightOf(const std::string& state) {
    const std::size_t at = state.find("\"light\":{");
    if (at == std::string::npos) return {};
    const std::string light = state.substr(at, state.find('}', at) - at + 1);
    return {JsonNumber(light, "mode"), JsonNumber(light, "brightness"), JsonNumber(light, "speed"),
            JsonNumbers(light, "colors")};
}

// The main window with an emulated mouse of `device_type`, its pages shown.
inline std::unique_ptr<MainWindowFixture> OpenWindow(int device_type = 101) {
    MouseSetup mouse;
    mouse.device_type = device_type;
    auto f = std::make_unique<MainWindowFixture>(mouse);
    if (!f->Open() || !f->WaitForDevicePages(device_type)) return nullptr;
    return f;
}

// Control `id` of the window; the test fails when there is none.
template <typename T>
T& ControlOf(DeviceMainDlg& window, int id) {
    T* control = window.Get<T>(id);
    EXPECT_NE(control, nullptr) << "control " << id << " exists";
    return *control;
}

// Picks preset `preset` in the colour picker and takes it with OK, each
// time the picker opens.
class PaletteAnswer {
public:
    explicit PaletteAnswer(int preset) : preset_(preset) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(10);
    }
    int Seen() const { return seen_; }

private:
    void Poll() {
        for (DUI::MWindow* window : DUI::MWindow::FindWindows(QStringLiteral("PaletteDlg"))) {
            auto* dialog = dynamic_cast<DUI::MDialog*>(window);
            if (!dialog || !dialog->isVisible()) continue;
            DUI::MControl* preset = dialog->GetControl(MousePaletteDlg::kFirstPreset + preset_);
            DUI::MControl* ok = dialog->GetControl(MousePaletteDlg::kOkButton);
            if (!preset || !ok) continue;
            ++seen_;
            dialog->Notify(*preset, DUI::notify::kClick, 0, 0);
            dialog->Notify(*ok, DUI::notify::kClick, 0, 0);
        }
    }

    int preset_;
    int seen_ = 0;
    QTimer timer_;
};

}  // namespace vantrel::test
