#pragma once

#include <QString>
#include <filesystem>

#include "app/language.h"
#include "app/registry.h"
#include "ui/dui/mdialog.h"
#include "ui/session/device_session.h"

namespace vantrel {

// What a page of the main window may use of it. The main window implements
// it; a page takes it in its constructor and keeps no other way back.
class PageHost {
public:
    virtual ~PageHost() = default;

    // The window the page's controls live in (CreateControl, GetControl).
    virtual DUI::MDialog& Window() = 0;
    virtual DeviceSession& Session() = 0;
    virtual DataStore& Store() = 0;
    virtual Registry& Keys() = 0;
    // A text of the current language by id, as a QString.
    virtual QString Text(int text_id) const = 0;
    // The profile every store access of a page goes to (0: none yet).
    virtual int CurrentProfile() const = 0;
    // Set while the selected device answers.
    virtual bool DeviceConnected() const = 0;
    // The saved hint, when the model's descriptor asks for it.
    virtual void ShowSavedHint() = 0;
    // The program's message box: type 0 one button, 4 two; returns 1 for
    // OK, 2 for cancel. `body_id` and `caption_id` are text ids.
    virtual int MessageBox(int body_id, int caption_id, int type = 0) = 0;
    // The same box with texts composed by the page.
    virtual int MessageBoxText(const QString& body, const QString& caption, int type) = 0;
    // Shows the tab strip position (the pages' own "go to" actions).
    virtual void SelectTab(int position) = 0;
    // Asks for a file with the file dialog: `save` a save dialog that asks
    // before overwriting, else an open dialog; `filter` such as
    // "Macro (*.xml)"; a save proposes `proposed_name` (no folder, no
    // extension; may be empty) in the user's documents folder. An empty
    // path when the user cancelled.
    virtual std::filesystem::path ChooseFile(bool save, const QString& filter, const QString& proposed_name) = 0;
    // The macros changed (new, copy, delete, rename, import): lists of
    // macros and the buttons that carry them on other pages follow.
    virtual void MacrosChanged() = 0;
};

}  // namespace vantrel
