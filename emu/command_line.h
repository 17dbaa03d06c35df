#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "emu/emu_server.h"

namespace vantrel::emu {

enum class CommandKind { kHelp, kRun, kCtl, kUsageError };

struct CtlInvocation {
    std::filesystem::path dir;
    std::string name = "mouse";
    std::vector<std::string> words;  // the command and its arguments, already checked
};

struct CommandLine {
    CommandKind kind = CommandKind::kUsageError;
    EmuServerOptions run;  // kRun: the device, preset and overrides applied
    CtlInvocation ctl;     // kCtl
    std::string error;     // kUsageError: what is wrong, one sentence
};

// Reads the arguments after the program name:
//   run --dir DIR [--name NAME] [--model TYPE] [--mode wired|receiver]
//       [--vid HEX] [--pid HEX] [--model-id ABCD] [--sensor HEX]
//       [--rate-cap HEX] [--firmware MAJOR MINOR] [--battery A B]
//       [--pace-ms N] [--log FILE] [--deny-open]
//   ctl --dir DIR [--name NAME] COMMAND [ARGUMENTS]
// --model picks a preset (default 101); the other options override it.
// "--help" anywhere asks for the usage text.
CommandLine ParseCommandLine(std::span<const std::string> args);

std::string UsageText();

}  // namespace vantrel::emu
