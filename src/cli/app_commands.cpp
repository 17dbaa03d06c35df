// The per-application rules. They need no mouse: while a window serves the
// session bus, edits go through it so that its rules follow at once; else
// they are made on the store here.
#include <optional>

#include "bus/window_call.h"
#include "cli/command_support.h"
#include "rules/app_rule.h"
#include "rules/app_rule_edit.h"

namespace vantrel {

namespace {

// Shown in the usage error when add gets the wrong number of arguments.
constexpr char kAddUsage[] = "app add [--when focused|running] APP PROFILE";

std::string ProfileNameOf(DataStore& store, int profile) {
    std::string name;
    // The call's result is not checked; whatever the call leaves in name is returned, and name is
    // empty when the call does not fill it.
    store.GetProfileName(profile, name);
    return name;
}

// A profile named by its id or by its whole name; 0 when the model has none such.
int FindProfile(DataStore& store, const std::string& text) {
    std::vector<ProfileRecord> profiles;
    store.ListProfiles(profiles);
    // Text that reads as a number is matched only against profile ids, never against names, so a
    // profile named "2" is found only as id 2.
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

// What a refused edit tells the user; a name no rule may have is a usage error.
int EditFailed(CliContext& cli, AppRuleEdit result, const std::string& application, const std::string& profile) {
    const std::string sentence = AppRuleEditSentence(result, application, profile);
    return result == AppRuleEdit::kBadName ? cli.Usage(sentence) : cli.Fail(kExitFailure, sentence);
}

// The edit made by the running window when one serves the bus, so that its
// rules follow at once; else on the store here.
// Nothing when no window serves.
std::optional<Outcome<Done>> EditThroughWindow(const char* method, const QList<QVariant>& args) {
    // Connect gives nothing both when no bus is configured and when no window holds the service;
    // either case falls back to the store.
    const std::unique_ptr<WindowCall> window = WindowCall::Connect();
    if (!window) return std::nullopt;
    const Outcome<QList<QVariant>> reply = window->Call(method, args);
    // The reply's arguments are dropped; only whether the call succeeded, or the window's failure,
    // matters here.
    if (!reply) return Outcome<Done>(reply.Error());
    return Outcome<Done>(Done{});
}

struct AddArguments {
    AppTrigger trigger = AppTrigger::kFocused;
    std::string application;
    std::string profile;
};

std::optional<AddArguments> ParseAdd(CliContext& cli, const CommandArgs& args) {
    AddArguments parsed;
    std::size_t at = 0;
    // --when must come first. For example, "app add X --when running" has three arguments with
    // none skipped, so it fails the count below.
    if (!args.empty() && args[0] == "--when") {
        // A missing value after --when reads as no trigger, so it gets the same message as a bad
        // value.
        const std::optional<AppTrigger> trigger = args.size() > 1 ? TriggerFromText(args[1]) : std::nullopt;
        if (!trigger) {
            cli.Usage("The option --when takes focused or running.");
            return std::nullopt;
        }
        parsed.trigger = *trigger;
        at = 2;
    }
    // Exactly two positionals must follow: four arguments in all with --when, two without.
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
    // OpenStore returns a nonzero exit status on failure, which is passed on as is.
    if (const int status = cli.OpenStore()) return status;
    std::vector<AppRuleRecord> rules;
    cli.Store().ListAppRules(rules);
    std::string text;
    std::vector<std::string> items;
    for (const AppRuleRecord& rule : rules) {
        // One tab-separated line per rule: application, trigger, profile id, profile name.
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
    // The profile is resolved here even when the window makes the edit, so the window always
    // receives a numeric id.
    const int profile = FindProfile(cli.Store(), parsed->profile);
    if (profile == 0) return EditFailed(cli, AppRuleEdit::kNoSuchProfile, parsed->application, parsed->profile);
    // A name that cleans to nothing is refused before either path runs, and is reported as a usage
    // error.
    if (CleanApplicationName(parsed->application).empty()) {
        return EditFailed(cli, AppRuleEdit::kBadName, parsed->application, parsed->profile);
    }
    const std::string when(TriggerText(parsed->trigger));
    // The bus call carries the application as typed, the trigger's text and the profile id.
    const QList<QVariant> call{QString::fromStdString(parsed->application), QString::fromStdString(when), profile};
    if (const std::optional<Outcome<Done>> done = EditThroughWindow("AddAppRule", call)) {
        if (!*done) return cli.Fail(kExitFailure, done->Error().sentence);
    } else if (const AppRuleEdit result = PutAppRule(cli.Store(), parsed->application, parsed->trigger, profile);
               result != AppRuleEdit::kAdded && result != AppRuleEdit::kChanged) {
        return EditFailed(cli, result, parsed->application, parsed->profile);
    }
    // Read back from this process's store under the cleaned name, so the printout shows the
    // application as stored, whichever path wrote it.
    AppRuleRecord stored;
    cli.Store().FindAppRule(CleanApplicationName(parsed->application), stored);
    return Print(cli,
                 stored.application + " " + when + ": profile " + std::to_string(profile) + " " +
                     ProfileNameOf(cli.Store(), profile) + "\n",
                 RuleJson(cli.Store(), stored.application, when, profile));
}

int CmdAppRemove(CliContext& cli, const CommandArgs& args) {
    if (!ArgumentCount(cli, args, 1, 1, "app remove APP")) return kExitUsage;
    if (const int status = cli.OpenStore()) return status;
    // Removal sends the name exactly as typed, with no local check, and success prints that same
    // text.
    if (const std::optional<Outcome<Done>> done = EditThroughWindow("RemoveAppRule", {QString::fromStdString(args[0])})) {
        if (!*done) return cli.Fail(kExitFailure, done->Error().sentence);
    } else if (const AppRuleEdit result = RemoveAppRule(cli.Store(), args[0]); result != AppRuleEdit::kRemoved) {
        // The profile text is empty because removing a rule names no profile.
        return EditFailed(cli, result, args[0], "");
    }
    return Print(cli, "Removed the rule for " + args[0] + "\n",
                 JsonObject({JsonField("application", JsonQuoted(args[0])), JsonField("removed", "true")}));
}

}  // namespace vantrel
