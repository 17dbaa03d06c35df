/*
 * Holds the command table and the global options and answers lookups on them. kCommands pairs each
 * command's one or two words with its synopsis, group, help lines and handler, and kOptions lists
 * the global options. Commands and GlobalOptions expose both as spans. FindCommand resolves the
 * first words of a command line to an entry. CommandWords and SynopsisWords turn an entry's text
 * into the forms that help and completion use.
 */
#include "cli/command_table.h"

#include <sstream>

#include "cli/commands.h"

namespace vantrel {

namespace {

using enum CommandGroup;

// --help lists the mouse commands first, then those of the store, each
// group in this order.
constexpr CommandEntry kCommands[] = {
    {"devices", "", "", kMouse,
     "list the attached mice\n"
     "json: {\"devices\":[{\"type\":101,\"name\":\"...\",\"mode\":\"wired\"|\"receiver\",\n"
     "       \"link\":true,\"release\":256,\"model_id\":\"...\"}]}",
     CmdDevices},
    {"read", "", "", kMouse,
     "read the settings back and print the active profile's\n"
     "json: {\"profile\":1,\"name\":\"...\",\"settings\":{\"dpi_count\":\"6\",...}}",
     CmdRead},
    {"profile", "use", "ID", kMouse,
     "make profile ID active and write it to the mouse\n"
     "json: {\"profile\":2,\"name\":\"...\"}",
     CmdProfileUse},
    {"profile", "import", "FILE", kMouse,
     "read a profile file into the active profile, then write it\n"
     "json: {\"profile\":1,\"file\":\"...\"}",
     CmdProfileImport},
    {"set", "", "KEY VALUE", kMouse,
     "store a setting and send it when the mouse has it\n"
     "json: {\"key\":\"dpi_count\",\"value\":\"6\"}",
     CmdSet},
    {"key", "set", "KEY_CODE KIND VALUE [VALUE2]", kMouse,
     "assign a button; KIND 1 to 9 or mouse, keyboard, media,\n"
     "macro, dpi, special, parametric, shortcut, disabled;\n"
     "keyboard: VALUE the HID usage, VALUE2 the modifier bits\n"
     "json: {\"key_code\":2,\"kind\":2,\"value\":4,\"value2\":2,\"function\":\"...\"}",
     CmdKeySet},
    {"key", "reset", "KEY_CODE", kMouse,
     "the button back at its default\n"
     "json: {\"key_code\":2,\"reset\":true}",
     CmdKeyReset},
    {"macro", "assign", "KEY_CODE ID", kMouse,
     "make the button play macro ID\n"
     "json: {\"key_code\":3,\"macro\":1}",
     CmdMacroAssign},
    {"light", "", "MODE [BRIGHTNESS SPEED [RRGGBB ...]]", kMouse,
     "lighting effect MODE 0 to 5, brightness and speed 0 to 15,\n"
     "up to seven colours red first (FF0000 is red)\n"
     "json: {\"mode\":2,\"brightness\":10,\"speed\":5}",
     CmdLight},
    {"restore-defaults", "", "", kMouse,
     "the mouse and the profile's buttons back at the defaults\n"
     "json: {\"restored\":true}",
     CmdRestoreDefaults},
    {"update", "check", "", kMouse,
     "ask the update server for newer versions\n"
     "json: {\"firmware_version\":\"105\",\"versions\":[{\"which\":\"firmware\",\n"
     "       \"status\":1|2,\"label\":\"...\"}]}",
     CmdUpdateCheck},
    {"update", "firmware", "[--force | --image FILE]", kMouse,
     "update the firmware from the server when it offers a newer\n"
     "one (--force: also the same or an older one), or from FILE\n"
     "json: {\"updated\":true,\"progress\":[\"...\",...]}",
     CmdUpdateFirmware},
    {"watch", "", "", kMouse,
     "print the running window's signals as they come, until interrupted\n"
     "json, one object a line: {\"signal\":\"DpiStageChanged\",\"stage\":1,\"dpi\":1600}",
     CmdWatch},

    {"profiles", "", "", kStore,
     "list the profiles, the active one marked\n"
     "json: {\"profiles\":[{\"id\":1,\"name\":\"...\",\"active\":true}]}",
     CmdProfiles},
    {"profile", "export", "FILE", kStore,
     "write the active profile to FILE\n"
     "json: {\"profile\":1,\"file\":\"...\"}",
     CmdProfileExport},
    {"get", "", "KEY", kStore,
     "print a setting of the active profile\n"
     "json: {\"key\":\"dpi_count\",\"value\":\"6\"}",
     CmdGet},
    {"key", "list", "", kStore,
     "every button: key code, name and function\n"
     "json: {\"keys\":[{\"key_code\":1,\"name\":\"...\",\"function\":\"...\",\"assigned\":false}]}",
     CmdKeyList},
    {"macro", "list", "", kStore, "json: {\"macros\":[{\"id\":1,\"name\":\"...\"}]}", CmdMacroList},
    {"macro", "show", "ID", kStore,
     "json: {\"id\":1,\"name\":\"...\",\"records\":[{\"index\":0,\"type\":2,\"value\":65,\"desc\":\"...\"}]}",
     CmdMacroShow},
    {"macro", "new", "NAME", kStore, "prints the new macro's id; json: {\"id\":1}", CmdMacroNew},
    {"macro", "add-record", "ID TYPE VALUE", kStore,
     "append a record: TYPE 1 delay (VALUE ms), 2 key down,\n"
     "3 key up (VALUE the virtual key), 4 button down,\n"
     "5 button up (VALUE the button mask)\n"
     "json: {\"macro\":1,\"index\":0,\"desc\":\"...\"}",
     CmdMacroAddRecord},
    {"macro", "export", "ID FILE", kStore, "json: {\"macro\":1,\"file\":\"...\"}", CmdMacroExport},
    {"macro", "export-all", "FILE", kStore, "json: {\"file\":\"...\"}", CmdMacroExportAll},
    {"macro", "import", "FILE", kStore, "json: {\"imported\":[{\"id\":2,\"name\":\"...\"}]}", CmdMacroImport},
    {"macro", "import-all", "FILE", kStore, "json: {\"imported\":[{\"id\":2,\"name\":\"...\"},...]}",
     CmdMacroImportAll},
    {"app", "list", "", kStore,
     "the programs with a profile of their own\n"
     "json: {\"rules\":[{\"application\":\"steam\",\"when\":\"running\",\"profile\":2,\"name\":\"...\"}]}",
     CmdAppList},
    {"app", "add", "[--when focused|running] APP PROFILE", kStore,
     "switch to PROFILE (its id or name) while APP's window has the\n"
     "focus (the default) or while APP runs; APP is the window class\n"
     "or the program's name, in any case; a second add changes it\n"
     "json: {\"application\":\"steam\",\"when\":\"running\",\"profile\":2,\"name\":\"...\"}",
     CmdAppAdd},
    {"app", "remove", "APP", kStore,
     "APP's profile follows the others again\n"
     "json: {\"application\":\"steam\",\"removed\":true}",
     CmdAppRemove},
};

// An empty placeholder marks a flag, and a non-empty one marks an option that takes a value. The
// completion scripts use this distinction to decide which options skip their next word.
constexpr OptionEntry kOptions[] = {
    {"--emulator", "DIR", "talk to the emulated mouse in DIR instead of real devices"},
    {"--model", "TYPE", "work on model TYPE instead"},
    {"--json", "", "machine-readable output (one JSON object per command)"},
    {"--help", "", "this text"},
};

}  // namespace

// These are spans over static arrays, valid for the program's lifetime.
std::span<const CommandEntry> Commands() { return kCommands; }

std::span<const OptionEntry> GlobalOptions() { return kOptions; }

// This is a linear scan in table order, and the first match wins. {"profile","use","2"} finds
// "profile use" with used 2, while {"profile"} or {"macro","foo"} finds nothing and returns null.
// used is written only on a match.
const CommandEntry* FindCommand(const std::vector<std::string>& words, std::size_t& used) {
    if (words.empty()) return nullptr;
    for (const CommandEntry& command : kCommands) {
        if (words[0] != command.first) continue;
        // Copied to std::string so the emptiness test and the comparison with words[1] work on a
        // string rather than a pointer.
        const std::string second = command.second;
        // A one-word entry matches on the first word alone, whatever follows. No first word in the
        // table is used by both one-word and two-word entries, so table order does not change
        // which entry matches.
        if (second.empty()) {
            used = 1;
            return &command;
        }
        // Without a second word, a two-word command cannot match and the scan goes on.
        if (words.size() > 1 && words[1] == second) {
            used = 2;
            return &command;
        }
    }
    return nullptr;
}

// For example, the "profile use" entry gives "profile use", and the "devices" entry gives just
// "devices".
std::string CommandWords(const CommandEntry& command) {
    const std::string second = command.second;
    return second.empty() ? command.first : std::string(command.first) + " " + second;
}

// Splits on whitespace, then trims leading '[' and trailing ']'. "MODE [BRIGHTNESS SPEED [RRGGBB
// ...]]" gives MODE, BRIGHTNESS, SPEED, RRGGBB and "...", and "[--when focused|running]" gives
// "--when" and "focused|running".
std::vector<std::string> SynopsisWords(const char* arguments) {
    std::vector<std::string> words;
    std::istringstream in(arguments);
    for (std::string word; in >> word;) {
        const std::size_t start = word.find_first_not_of('[');
        const std::size_t end = word.find_last_not_of(']');
        // A word made only of brackets, such as "]" or "[]", leaves nothing (end is npos or before
        // start) and is dropped.
        if (start != std::string::npos && end != std::string::npos && start <= end) {
            words.push_back(word.substr(start, end - start + 1));
        }
    }
    return words;
}

}  // namespace vantrel
