/*
 * Builds the applications dialog's callbacks over a DataStore and the switcher. Listing turns
 * stored rule records into rows, while put and remove edit the store and then make the switcher
 * reload its rules at once. The running-programs list holds the names found by scanning the
 * current user's processes, sorted and without duplicates.
 */
#include "ui/main/app_rules_actions.h"

#include <unistd.h>

#include <set>

#include "rules/app_rule_edit.h"
#include "rules/running_programs.h"

namespace vantrel {

namespace {

std::vector<AppRuleRow> Rows(DataStore& store) {
    std::vector<AppRuleRecord> records;
    store.ListAppRules(records);
    std::vector<AppRuleRow> rows;
    for (const AppRuleRecord& record : records) {
        // A rule shows as running only when its trigger text parses to kRunning; any other trigger
        // text shows as focused.
        rows.push_back(AppRuleRow{QString::fromStdString(record.application),
                                  TriggerFromText(record.trigger) == AppTrigger::kRunning, record.profile});
    }
    return rows;
}

}  // namespace

QStringList RunningProgramNames() {
    // std::set drops repeated names, such as several processes of one program, and orders the rest
    // by QString comparison.
    std::set<QString> names;
    for (const RunningProgram& program : ScanRunningPrograms(::getuid())) names.insert(QString::fromStdString(program.name));
    return QStringList(names.begin(), names.end());
}

AppRulesDlg::Actions AppRulesActions(DataStore& store, AppProfileSwitcher& switcher) {
    AppRulesDlg::Actions actions;
    actions.rules = [&store] { return Rows(store); };
    actions.put = [&store, &switcher](const QString& application, bool running, int profile) {
        const AppRuleEdit result = PutAppRule(store, application.toStdString(),
                                              running ? AppTrigger::kRunning : AppTrigger::kFocused, profile);
        switcher.ReloadRules();
        // Success means only an added or changed rule, but the switcher reloads whatever the
        // result was.
        return result == AppRuleEdit::kAdded || result == AppRuleEdit::kChanged;
    };
    actions.remove = [&store, &switcher](const QString& application) {
        RemoveAppRule(store, application.toStdString());
        switcher.ReloadRules();
    };
    actions.running_programs = &RunningProgramNames;
    return actions;
}

}  // namespace vantrel
