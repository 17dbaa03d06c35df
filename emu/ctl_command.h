#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "emu/fault.h"

namespace vantrel::emu {

// One control request, as `vantrel-emu ctl` takes it and the device's
// control socket carries it: the command words joined by single spaces.
enum class CtlAction { kDpiButton, kLink, kBattery, kUnplug, kPlug, kFault, kState, kQuit };

struct CtlCommand {
    CtlAction action = CtlAction::kState;
    std::optional<int> stage;  // dpi-button STAGE; none: the next stage
    bool link_on = false;      // link on|off
    std::uint8_t battery_a = 0;
    std::uint8_t battery_b = 0;
    Fault fault;
};

// Parses "dpi-button [STAGE]", "link on|off", "battery A B", "unplug",
// "plug", "fault none|silent|status1|late MS|unplug-after N", "state",
// "quit". Nothing for anything else (a usage error).
std::optional<CtlCommand> ParseCtlCommand(std::span<const std::string> words);

std::string JoinWords(std::span<const std::string> words);
std::vector<std::string> SplitWords(std::string_view text);

// A reply: "ok" or "error", a line break, then the text (the state JSON,
// or what went wrong).
struct CtlReply {
    bool ok = false;
    std::string text;
};

std::string FormatCtlReply(const CtlReply& reply);
std::optional<CtlReply> ParseCtlReply(std::string_view packet);

}  // namespace vantrel::emu
