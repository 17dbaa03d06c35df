#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantrel {

// The global options of vantrelctl and the command words after them.
struct CliOptions {
    std::filesystem::path emulator_dir;
    int model = 0;  // 0: the model the window would show
    bool json = false;
    bool help = false;
    std::vector<std::string> words;  // the command and its arguments
};

// Whole-text decimal number; nullopt for anything else (the store's own
// parser reads "12abc" as 12, which a command line must not accept).
std::optional<int> StrictNumber(const std::string& text);
// Six hex digits RRGGBB (an optional leading '#') to the colour integer
// with red in the low byte; nullopt for anything else.
std::optional<int> ColourArgument(const std::string& text);

// Global options may stand anywhere before the command's own arguments.
// nullopt with `error` set for an unknown option or a missing value.
std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace vantrel
