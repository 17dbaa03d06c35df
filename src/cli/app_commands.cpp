// The per-application rules: store-only commands, which run while the
// window holds the mouse. The window takes a changed rule at its next look
// at the store (a restart, or the bus telling it).
#include <optional>

#include "cli/command_support.h"
#include "rules/app_rule.h"
#include "rules/app_rule_edit.h"

namespace vantrel {

namespace {

constexpr char kAddUsage[] = "app add [--when focused|running] APP PROFILE";

std::string ProfileNameOf(DataStore& store, int profile) {
    std::string name;
    store.GetProfileName(profile, name);
    return name;
}

// A profile named by its id or by its whole name; 0 when the model has none such.
int FindProfile(DataStore& store, const std::string& text) {
    std::vector<ProfileRecord> profiles;
    store.ListProfiles(profiles);
    const std::optional<int> number = StrictNumber(text);
    for (const ProfileRecord& profile : profiles) {
        if (number ? profile.profile == *number : profile.name == text) return profile.profile;
    }
    return 0;
}

std::string RuleJson(DataStore& store, const std::string& application, const std::string& trigger, int profile) {
    return JsonObject({JsonField("application", JsonQuoted(application)), JsonField("when", JsonQuoted(trigger)),
                       JsonField("profile", std::to_string(profile)),
                       JsonField("name", JsonQuoted(ProfileNameOf(store, profile)))});
}

// What a refused edit tells the user.
int EditFailed(CliContext& cli, AppRuleEdit result, const std::string& application, const std::string& profile) {
    switch (result) {
        case AppRuleEdit::kNoSuchRule: return cli.Fail(kExitFailure, "There is no rule for " + application + ".");
        case AppRuleEdit::kNoSuchProfile: return cli.Fail(kExitFailure, "There is no profile " + profile + ".");
        case AppRuleEdit::kBadName:
            return cli.Usage("A program name needs 1 to " + std::to_string(kMaxApplicationBytes) +
                             " characters and no control characters.");
        default: return cli.Fail(kExitFailure, "The rule could not be stored.");
    }
}

struct AddArguments {
    AppTrigger trigger = AppTrigger::kFocused;
    std::string application;
    std::string profile;
};

std::optional<AddArguments> ParseAdd(CliContext& cli, const CommandArgs& args) {
    AddArguments parsed;
    std::size_t at = 0;
    if (!args.empty() && args[0] == "--when") {
        const std::optional<AppTrigger> trigger = args.size() > 1 ? TriggerFromText(args[1]) : std::nullopt;
        if (!trigger) {
            cli.Usage("The option --when takes focused or running.");
            return std::nullopt;
        }
        parsed.trigger = *trigger;
        at = 2;
    }
    if (args.size() != at + 2) {
        cli.Usage(std::string("Usage: vantrelctl ") + kAddUsage);
        return std::nullopt;
    }
    parsed.application = args[at];
    parsed.profile = args[at + 1];
    return parsed;
}

}  // namespace

int CmdAppList(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 0, 0, "app list")) return kExitUsage;
    if (const int status = cli.OpenStore()) return status;
    std::vector<AppRuleRecord> rules;
    cli.Store().ListAppRules(rules);
    std::string text;
    std::vector<std::string> items;
    for (const AppRuleRecord& rule : rules) {
        text += rule.application + "\t" + rule.trigger + "\t" + std::to_string(rule.profile) + "\t" +
                ProfileNameOf(cli.Store(), rule.profile) + "\n";
        items.push_back(RuleJson(cli.Store(), rule.application, rule.trigger, rule.profile));
    }
    return Print(cli, text, JsonObject({JsonField("rules", JsonArray(items))}));
}

int CmdAppAdd(CliContext& cli, const CommandArgs& args) {
    const std::optional<AddArguments> parsed = ParseAdd(cli, args);
    if (!parsed) return kExitUsage;
    if (const int status = cli.OpenStore()) return status;
    const int profile = FindProfile(cli.Store(), parsed->profile);
    const AppRuleEdit result = PutAppRule(cli.Store(), parsed->application, parsed->trigger, profile);
    if (result != AppRuleEdit::kAdded && result != AppRuleEdit::kChanged) {
        return EditFailed(cli, result, parsed->application, parsed->profile);
    }
    AppRuleRecord stored;
    cli.Store().FindAppRule(CleanApplicationName(parsed->application), stored);
    const std::string when(TriggerText(parsed->trigger));
    return Print(cli,
                 stored.application + " " + when + ": profile " + std::to_string(profile) + " " +
                     ProfileNameOf(cli.Store(), profile) + "\n",
                 RuleJson(cli.Store(), stored.application, when, profile));
}

int CmdAppRemove(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 1, 1, "app remove APP")) return kExitUsage;
    if (const int status = cli.OpenStore()) return status;
    const AppRuleEdit result = RemoveAppRule(cli.Store(), args[0]);
    if (result != AppRuleEdit::kRemoved) return EditFailed(cli, result, args[0], "");
    return Print(cli, "Removed the rule for " + args[0] + "\n",
                 JsonObject({JsonField("application", JsonQuoted(args[0])), JsonField("removed", "true")}));
}

}  // namespace vantrel
