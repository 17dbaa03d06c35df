#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "emu/ctl_command.h"

namespace vantrel::emu {

// Sends one request to the control socket of device `name` in `dir` and
// waits up to `timeout` for the reply. Nothing when no such device answers
// (no socket, nobody listening, no reply in time, a reply it cannot read).
std::optional<CtlReply> SendControlRequest(const std::filesystem::path& dir, const std::string& name,
                                           const std::string& request,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace vantrel::emu
