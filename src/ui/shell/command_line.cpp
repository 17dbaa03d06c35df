/*
 * Turns the program's arguments into a CommandLine. The hide flag comes from one text search over
 * the joined line. Each argument is then matched in order, and the first unknown or incomplete one
 * sets the error. A last check rejects --demo together with an emulator folder, and UsageText
 * holds the text --help prints.
 */
#include "ui/shell/command_line.h"

namespace vantrel {

namespace {

constexpr const char* kHideSwitch = "-hide";
constexpr const char* kAutorunSwitch = "-autorun";
constexpr const char* kDemoOption = "--demo";
constexpr const char* kEmulatorOption = "--emulator";
constexpr const char* kEmulatorPrefix = "--emulator=";
constexpr const char* kHelpOption = "--help";

// The switch is found the way it always was: as text anywhere in the line
// the arguments make when joined by blanks, so "x-hidey" hides too.
bool LineAsksToHide(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) line += ' ';
        line += argument;
    }
    return line.find(kHideSwitch) != std::string::npos;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine parsed;
    parsed.hide = LineAsksToHide(arguments);
    // The loop runs only while no error is set, so it stops at the first problem: that problem is
    // the one reported, and later arguments are never looked at.
    for (std::size_t i = 0; i < arguments.size() && parsed.Ok(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == kDemoOption) {
            parsed.demo = true;
        } else if (argument == kHelpOption) {
            parsed.help = true;
        } else if (argument == kEmulatorOption) {
            // The folder is the next argument, and `++i` consumes it, so {"--emulator", "/run/x"}
            // sets emulator_dir to "/run/x" and the loop goes on after it; a missing or empty next
            // argument is an error instead.
            if (i + 1 < arguments.size() && !arguments[i + 1].empty()) parsed.emulator_dir = arguments[++i];
            else parsed.error = "--emulator needs a folder";
        } else if (argument.starts_with(kEmulatorPrefix)) {
            // Keeps the text after the eleven-character prefix: "--emulator=/run/x" gives
            // "/run/x", while "--emulator=" alone leaves the folder empty and sets the error.
            parsed.emulator_dir = argument.substr(std::string(kEmulatorPrefix).size());
            if (parsed.emulator_dir.empty()) parsed.error = "--emulator needs a folder";
        } else if (argument == kAutorunSwitch || argument.find(kHideSwitch) != std::string::npos) {
            // -autorun has no effect; -hide was taken from the whole line
        } else {
            parsed.error = "unknown option: " + argument;
        }
    }
    // Checked after the loop so that the order of the two options does not matter; an earlier
    // error is kept rather than replaced.
    if (parsed.Ok() && parsed.demo && !parsed.emulator_dir.empty()) {
        parsed.error = "--demo and --emulator cannot be combined";
    }
    return parsed;
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // Starts at 1 to leave out the program name, as the vector overload expects.
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return ParseCommandLine(arguments);
}

std::string UsageText() {
    return "Usage: vantrel [OPTION]...\n"
           "Configure the DPI stages, buttons, macros and lighting of a supported gaming mouse.\n"
           "\n"
           "Options:\n"
           "  -hide            start hidden; the tray icon brings the window back\n"
           "  -autorun         added by the autostart entry; accepted and ignored\n"
           "  --demo           run against an emulated mouse (no hardware needed)\n"
           "  --emulator DIR   talk to the device emulator on the socket folder DIR\n"
           "  --help           print this help and exit\n"
           "\n"
           "Only one window runs per user: a second start brings the running one to the front.\n"
           "Without --demo or --emulator, VANTREL_EMU_DIR=DIR selects an emulator folder.\n";
}

}  // namespace vantrel
