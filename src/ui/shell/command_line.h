#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vantrel {

// What the command line of `vantrel` asks for.
//   -hide            start hidden: anywhere in the command line, also inside
//                    another word (the whole line is searched for the text)
//   -autorun         added by the autostart entry; accepted, no effect
//   --demo           run against an emulated mouse inside the process
//   --emulator DIR   talk to the device emulator on the socket folder DIR
//   --help           print the usage and stop
struct CommandLine {
    bool hide = false;
    bool demo = false;
    bool help = false;
    std::filesystem::path emulator_dir;
    // Empty when the line was understood; else what was wrong with it.
    std::string error;

    bool Ok() const { return error.empty(); }
};

// `arguments` without the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The usage text of --help: one option per line, each line starting with two
// blanks and the option.
std::string UsageText();

}  // namespace vantrel
