#include "cli/commands.h"

#include <iterator>

namespace vantrel {

namespace {

using Handler = int (*)(CliContext&, const CommandArgs&);

struct CommandRow {
    const char* first;
    const char* second;  // "" for a one-word command
    Handler handler;
};

constexpr CommandRow kCommands[] = {
    {"devices", "", CmdDevices},
    {"read", "", CmdRead},
    {"profiles", "", CmdProfiles},
    {"profile", "use", CmdProfileUse},
    {"profile", "export", CmdProfileExport},
    {"profile", "import", CmdProfileImport},
    {"get", "", CmdGet},
    {"set", "", CmdSet},
    {"key", "list", CmdKeyList},
    {"key", "set", CmdKeySet},
    {"key", "reset", CmdKeyReset},
    {"macro", "list", CmdMacroList},
    {"macro", "show", CmdMacroShow},
    {"macro", "new", CmdMacroNew},
    {"macro", "add-record", CmdMacroAddRecord},
    {"macro", "assign", CmdMacroAssign},
    {"macro", "export", CmdMacroExport},
    {"macro", "export-all", CmdMacroExportAll},
    {"macro", "import", CmdMacroImport},
    {"macro", "import-all", CmdMacroImportAll},
    {"light", "", CmdLight},
    {"restore-defaults", "", CmdRestoreDefaults},
    {"update", "check", CmdUpdateCheck},
    {"update", "firmware", CmdUpdateFirmware},
};

const CommandRow* FindCommand(const std::vector<std::string>& words, std::size_t& used) {
    for (const CommandRow& row : kCommands) {
        if (words[0] != row.first) continue;
        const std::string second = row.second;
        if (second.empty()) {
            used = 1;
            return &row;
        }
        if (words.size() > 1 && words[1] == second) {
            used = 2;
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

int RunCommand(const CliOptions& options, std::ostream& out, std::ostream& err) {
    if (options.help) {
        out << HelpText();
        return kExitOk;
    }
    if (options.words.empty()) {
        err << "No command given; see vantrelctl --help.\n";
        return kExitUsage;
    }
    std::size_t used = 0;
    const CommandRow* row = FindCommand(options.words, used);
    if (row == nullptr) {
        std::string name = options.words[0];
        if (options.words.size() > 1) name += " " + options.words[1];
        err << "Unknown command \"" << name << "\"; see vantrelctl --help.\n";
        return kExitUsage;
    }
    CliContext cli(options, out, err);
    const CommandArgs args(options.words.begin() + static_cast<long>(used), options.words.end());
    return row->handler(cli, args);
}

}  // namespace vantrel
