#pragma once

#include <span>
#include <string>
#include <vector>

#include "cli/cli_context.h"

namespace vantrel {

using CommandArgs = std::vector<std::string>;
using CommandHandler = int (*)(CliContext&, const CommandArgs&);

// Whether a command needs the mouse (and so the device lock) or only the
// store and files; --help lists the two groups apart.
enum class CommandGroup { kMouse, kStore };

// One command of vantrelctl: what runs it, and everything --help and the
// shell completions say about it, so neither can drift from what runs.
struct CommandEntry {
    const char* first;
    const char* second;     // "" for a one-word command
    const char* arguments;  // the synopsis after the words: upper-case placeholders, [optional], --options
    CommandGroup group;
    // The help lines right of the synopsis, '\n' between lines, each line as
    // it stands from the description column on (json lines included).
    const char* description;
    CommandHandler handler;
};

// A global option: "--emulator" with its placeholder ("DIR", "" for a flag).
struct OptionEntry {
    const char* name;
    const char* placeholder;
    const char* description;
};

// Every command, in the order --help lists them within their group.
std::span<const CommandEntry> Commands();
std::span<const OptionEntry> GlobalOptions();

// The command a command line starts with: its entry and how many words
// named it (1 or 2); null when the words name none.
const CommandEntry* FindCommand(const std::vector<std::string>& words, std::size_t& used);

// "profile use" or "devices".
std::string CommandWords(const CommandEntry& command);

// The words of a synopsis as completion sees them: placeholders and
// options, brackets dropped ("[--image FILE]" -> "--image", "FILE").
std::vector<std::string> SynopsisWords(const char* arguments);

}  // namespace vantrel
