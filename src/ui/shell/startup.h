#pragma once

#include <chrono>
#include <filesystem>

namespace vantrel {

class DeviceLock;

// The program: command line, DPI decision, configuration, the single-instance
// rule, language, skin and font, data folder, device lock, then the main
// window, run until it ends. Returns the process exit code: 0 for --help and
// for a second start (the first instance is asked to show itself), 2 for a
// command line it does not understand, 1 after a normal run of the window
// (the window's exit command ends the process with 0 itself).
int RunVantrel(int argc, char** argv);

// Takes the device lock, giving a command of the command-line tool that
// holds it at this moment up to `patience` to finish. False when the lock
// is still taken then, or its file cannot be opened.
bool AcquireDeviceLock(DeviceLock& lock, const std::filesystem::path& file, std::chrono::milliseconds patience);

}  // namespace vantrel
