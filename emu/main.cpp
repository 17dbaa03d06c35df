// vantrel-emu: an emulated mouse on a socket folder, and its remote control.

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "emu/command_line.h"
#include "emu/ctl_client.h"
#include "emu/ctl_command.h"
#include "emu/emu_server.h"

namespace {

using namespace vantrel::emu;

// Exit status is 1 when the device cannot start or a control request gets no answer or a refusal,
// and 2 after a command line that does not parse.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Blocked in every thread, so that the main thread takes them with sigtimedwait.
sigset_t EndingSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

bool EndingSignalArrived(const sigset_t& set) {
    // Waits at most 100 ms, so the loop in Run also rechecks the server's quit flag about ten
    // times a second.
    timespec wait{0, 100 * 1000 * 1000};
    // A timeout or an interruption returns -1 and counts as no signal; a pending SIGTERM or SIGINT
    // returns its number and is consumed.
    return sigtimedwait(&set, nullptr, &wait) > 0;
}

int Run(EmuServerOptions options) {
    const sigset_t signals = EndingSignals();
    // Blocked before the server exists, so threads created later inherit the mask and the signals
    // stay pending for sigtimedwait.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Taken before options is moved away, because the error message needs it.
    const std::string where = (options.dir / options.name).string();
    EmuServer server(std::move(options));
    if (!server.Start()) {
        std::cerr << "vantrel-emu: cannot start device " << where
                  << " (folder not writable, log not writable, name already running, or path too long)\n";
        return kExitFailure;
    }
    while (!server.WaitForQuit(std::chrono::milliseconds(0)) && !EndingSignalArrived(signals)) {
    }
    server.Stop();
    return kExitOk;
}

int Control(const CtlInvocation& ctl) {
    // An empty reply means nothing answered for that folder and name.
    const auto reply = SendControlRequest(ctl.dir, ctl.name, JoinWords(ctl.words));
    if (!reply) {
        std::cerr << "vantrel-emu: no device " << ctl.name << " answers in " << ctl.dir.string() << "\n";
        return kExitFailure;
    }
    if (!reply->ok) {
        std::cerr << "vantrel-emu: " << reply->text << "\n";
        return kExitFailure;
    }
    if (!reply->text.empty()) {
        std::cout << reply->text << "\n";
    }
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine line = ParseCommandLine(args);
    switch (line.kind) {
        case CommandKind::kHelp: std::cout << UsageText(); return kExitOk;
        case CommandKind::kRun: return Run(std::move(line.run));
        case CommandKind::kCtl: return Control(line.ctl);
        case CommandKind::kUsageError: break;
    }
    std::cerr << "vantrel-emu: " << line.error << "\n" << UsageText();
    return kExitUsage;
}
