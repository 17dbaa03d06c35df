#pragma once

#include "store/datastore.h"
#include "ui/dialogs/app_rules_dlg.h"
#include "ui/main/app_profile_switcher.h"

namespace vantrel {

// What the applications dialog does to the model's store: it lists, puts
// and removes rules through the edits vantrelctl and the bus use, and the
// switcher takes every change at once.
AppRulesDlg::Actions AppRulesActions(DataStore& store, AppProfileSwitcher& switcher);

// The user's running programs by name, each once, in name order.
QStringList RunningProgramNames();

}  // namespace vantrel
