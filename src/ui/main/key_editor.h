#pragma once

// The function editor card of the buttons page: the kinds as a segmented
// choice, below it the panel of the chosen kind (a list, the keyboard
// capture, the two parameters, or the disable action) with its apply, a
// hint, and the button's restore to its factory function. It only shows;
// the page acts on its notifications.

#include <QRect>
#include <QString>
#include <optional>

#include "keys/key_function.h"
#include "ui/dui/controls.h"
#include "ui/main/key_capture_box.h"
#include "ui/main/key_function_lists.h"
#include "ui/main/key_parameter_panel.h"
#include "ui/main/page_host.h"

namespace vantrel {

class KeyEditor {
public:
    explicit KeyEditor(PageHost& host) : host_(host), lists_(host), capture_(host), parameters_(host) {}

    void InitUI(QWidget* area);
    // The card at `card` (page coordinates).
    void Layout(const QRect& card);
    // The card's height at its natural size.
    static int Height();
    void ReloadTexts();
    // The macro list again from the store (and the hint that says when
    // there is none).
    void ReloadMacros();
    // The caption names the button being edited.
    void SetButtonName(const QString& name);

    // Checks `kind` in the choice and shows its panel.
    void ShowKind(KeyFunctionKind kind);
    KeyFunctionKind ShownKind() const { return shown_; }
    // The kind the choice carries for `key` (its notification's wparam);
    // nullopt for a key that is no kind.
    static std::optional<KeyFunctionKind> KindOfKey(DUI::WParam key);

    FunctionLists& Lists() { return lists_; }
    KeyCaptureBox& Capture() { return capture_; }
    KeyParameterPanel& Parameters() { return parameters_; }
    DUI::CArea* Card() const { return card_; }
    DUI::ReporteCtrl* Kinds() const { return kinds_; }

private:
    void MakePanels(DUI::CArea* card);
    void LayoutPanels(const QRect& row);
    void FillKinds();
    void ShowHint();

    PageHost& host_;
    FunctionLists lists_;
    KeyCaptureBox capture_;
    KeyParameterPanel parameters_;
    KeyFunctionKind shown_ = KeyFunctionKind::Mouse;
    QString button_name_;

    DUI::CArea* card_ = nullptr;
    DUI::MButton* restore_ = nullptr;
    DUI::ReporteCtrl* kinds_ = nullptr;
    DUI::CArea* list_panel_ = nullptr;
    DUI::MButton* list_apply_ = nullptr;
    DUI::CArea* keyboard_panel_ = nullptr;
    DUI::MButton* keyboard_apply_ = nullptr;
    DUI::CArea* parametric_panel_ = nullptr;
    DUI::MButton* parametric_apply_ = nullptr;
    DUI::CArea* disabled_panel_ = nullptr;
    DUI::MButton* disable_ = nullptr;
    DUI::MText* hint_ = nullptr;
};

}  // namespace vantrel
