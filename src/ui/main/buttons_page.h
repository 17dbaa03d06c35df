#pragma once

#include <QRect>
#include <QString>
#include <optional>

#include "catalogue/descriptor.h"
#include "store/records.h"
#include "ui/dui/controls.h"
#include "ui/main/key_editor.h"
#include "ui/main/page_host.h"

namespace vantrel {

// The buttons page: the model picture with a label per button (MouseCtrl)
// and the list of buttons with the function each one has in the current
// profile (MouseKeyCtrl) choose a button, in step; the function editor
// below them changes what the chosen button does. Every change is stored
// for the current profile and sent to the mouse as the whole key table;
// with no current profile the page refuses to act. The button with
// key_code 0 keeps its function, so that the mouse can always click.
class ButtonsPage {
public:
    explicit ButtonsPage(PageHost& host) : host_(host), editor_(host) {}

    // Creates the page's controls inside the page area.
    void InitUI(QWidget* area);
    void UISize(const QRect& area_rect);
    void ReloadTexts();
    // The descriptor's buttons, picture and factory functions; the first
    // button is chosen.
    void ApplyDescriptor(const Descriptor& descriptor);
    // Every button's function text again with the current profile's rows,
    // the macro list, and the editor for the chosen button.
    void Reload();
    // The macro list again from the store (the macro page changed macros).
    void ReloadMacros();
    // True when `control_id` is one of the page's controls.
    bool OnMessage(int control_id, int code, DUI::WParam wparam, DUI::LParam lparam);

    DUI::MouseCtrl* Picture() const { return picture_; }
    DUI::MouseKeyCtrl* List() const { return list_; }
    KeyEditor& Editor() { return editor_; }
    // The text a button's row shows for its function.
    QString FunctionText(int key_value) const;
    // The chosen button's key_code; -1 when the model has no buttons.
    int SelectedKey() const;

private:
    void OnButtonChosen(DUI::WParam key_value);
    void RefreshEditor();
    void OnKindChosen(DUI::WParam key);
    void ApplyList();
    void ApplyKeyboard();
    void ApplyParametric();
    void Disable();
    void RestoreDefault();

    bool Writable() const { return host_.CurrentProfile() > 0; }
    bool MayAssign();
    bool SaveAssignment(KeyAssignment row);
    void SendKeyTable();
    QString FunctionOf(const DescriptorButton& button) const;
    // The chosen button's stored row, else its factory function as a row.
    std::optional<KeyAssignment> FunctionRow(const DescriptorButton* button) const;
    const DescriptorButton* SelectedButton() const;

    PageHost& host_;
    KeyEditor editor_;
    DUI::CArea* card_ = nullptr;
    DUI::MouseCtrl* picture_ = nullptr;
    DUI::MouseKeyCtrl* list_ = nullptr;
    Descriptor descriptor_;
};

}  // namespace vantrel
