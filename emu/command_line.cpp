/*
 * Parses the emulator's arguments into a CommandLine whose kind says whether to run a mouse, send
 * a control command, print help or report a usage error. ParseCommandLine checks for "--help"
 * first, then dispatches on the first word to ParseRun or ParseCtl, and both walk the remaining
 * words through a Words cursor. For run, options fill a RunOverrides; once every word is read, the
 * model's preset gives a base MouseConfig that ApplyOverrides patches field by field. For ctl,
 * leading "--" options set the folder and name, and the remaining words are kept as the command
 * and checked by ParseCtlCommand. Any failure yields a kUsageError line carrying a message instead
 * of a partial result.
 */
#include "emu/command_line.h"

#include <algorithm>
#include <optional>

#include "emu/arg_numbers.h"
#include "emu/ctl_command.h"
#include "emu/presets.h"

namespace vantrel::emu {

namespace {

constexpr int kDefaultModel = 101;
constexpr unsigned kMaxId = 0xFFFF;
constexpr unsigned kMaxByte = 0xFF;
constexpr unsigned kMaxPaceMs = 10000;
// Nine nines is the most a nine-digit decimal word can hold, and it still fits an int, so the cast
// for --model cannot wrap.
constexpr unsigned kMaxModel = 999999999;
constexpr std::size_t kModelIdLength = 4;

// What `run` was given; unset fields keep the preset's value.
struct RunOverrides {
    std::filesystem::path dir;
    std::string name = "mouse";
    int model = kDefaultModel;
    LinkMode mode = LinkMode::kWired;
    // These stay empty unless given, so ApplyOverrides changes only the identity fields the user
    // named.
    std::optional<unsigned> vid, pid, sensor, rate_capability;
    std::optional<std::string> model_id;
    std::optional<std::pair<unsigned, unsigned>> firmware, battery;
    int pace_ms = 0;
    std::filesystem::path log_file;
    bool deny_open = false;
};

// Only kind and error are set; every other field of the CommandLine keeps its default.
CommandLine UsageError(std::string error) {
    CommandLine line;
    line.kind = CommandKind::kUsageError;
    line.error = std::move(error);
    return line;
}

// Walks the words; each option takes its values through Value().
class Words {
public:
    explicit Words(std::span<const std::string> words) : words_(words) {}
    bool Done() const { return at_ >= words_.size(); }
    // Next and Peek do no bounds check, so callers test Done first.
    const std::string& Next() { return words_[at_++]; }
    const std::string& Peek() const { return words_[at_]; }
    // Takes the next word whatever it is, so "--name --dir" makes "--dir" the name; it gives
    // nothing only when the words have run out.
    std::optional<std::string> Value() {
        if (Done()) {
            return std::nullopt;
        }
        return Next();
    }
    std::span<const std::string> Rest() const { return words_.subspan(at_); }

private:
    std::span<const std::string> words_;
    std::size_t at_ = 0;
};

// Accepts exactly four bytes from 0x21 to 0x7E, so "AB C" fails on its space and "ABCDE" fails on
// its length.
bool IsAsciiModelId(const std::string& text) {
    return text.size() == kModelIdLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

// A missing word and a malformed or too-large word both come back empty, so the caller reports one
// message for either.
std::optional<unsigned> HexValue(Words& words, unsigned max) {
    const auto text = words.Value();
    return text ? ParseHexArgument(*text, max) : std::nullopt;
}

std::optional<unsigned> DecimalValue(Words& words, unsigned max) {
    const auto text = words.Value();
    return text ? ParseDecimalArgument(*text, max) : std::nullopt;
}

// Both words are consumed before either is checked; "--firmware 2 5" gives (2, 5), while
// "--firmware 2" fails for lack of a second value.
std::optional<std::pair<unsigned, unsigned>> BytePair(Words& words) {
    const auto first = DecimalValue(words, kMaxByte);
    const auto second = DecimalValue(words, kMaxByte);
    if (!first || !second) {
        return std::nullopt;
    }
    return std::make_pair(*first, *second);
}

// One option of `run`; false with `error` set when it is wrong.
bool ReadRunOption(const std::string& option, Words& words, RunOverrides& run, std::string& error) {
    // The message is set before matching, so every branch that returns false reports it; only an
    // unknown option replaces it.
    error = "bad or missing value for " + option;
    if (option == "--dir") {
        const auto value = words.Value();
        // The comma expression assigns and then yields true, so the field changes only after the
        // value has passed its checks.
        return value && !value->empty() && (run.dir = *value, true);
    }
    if (option == "--name") {
        const auto value = words.Value();
        return value && (run.name = *value, true);
    }
    if (option == "--model") {
        const auto value = DecimalValue(words, kMaxModel);
        return value && (run.model = static_cast<int>(*value), true);
    }
    if (option == "--mode") {
        const auto value = words.Value();
        if (!value || (*value != "wired" && *value != "receiver")) {
            return false;
        }
        run.mode = *value == "wired" ? LinkMode::kWired : LinkMode::kReceiver;
        return true;
    }
    // A failed parse stores an empty value here, but the false return ends parsing before that
    // matters.
    if (option == "--vid") return (run.vid = HexValue(words, kMaxId)).has_value();
    if (option == "--pid") return (run.pid = HexValue(words, kMaxId)).has_value();
    if (option == "--sensor") return (run.sensor = HexValue(words, kMaxByte)).has_value();
    if (option == "--rate-cap") return (run.rate_capability = HexValue(words, kMaxByte)).has_value();
    if (option == "--model-id") {
        const auto value = words.Value();
        return value && IsAsciiModelId(*value) && (run.model_id = *value, true);
    }
    if (option == "--firmware") return (run.firmware = BytePair(words)).has_value();
    if (option == "--battery") return (run.battery = BytePair(words)).has_value();
    if (option == "--pace-ms") {
        const auto value = DecimalValue(words, kMaxPaceMs);
        return value && (run.pace_ms = static_cast<int>(*value), true);
    }
    if (option == "--log") {
        const auto value = words.Value();
        return value && !value->empty() && (run.log_file = *value, true);
    }
    // The only option that takes no value word.
    if (option == "--deny-open") {
        run.deny_open = true;
        return true;
    }
    error = "unknown option " + option;
    return false;
}

// The preset's mouse in the asked mode. A model sold without a receiver
// can still play one when it is given the receiver's product id.
std::optional<MouseConfig> BaseConfig(const RunOverrides& run, std::string& error) {
    const MousePreset* preset = FindPreset(run.model);
    if (!preset) {
        error = "no preset for model " + std::to_string(run.model);
        return std::nullopt;
    }
    // ConfigFor gives nothing when the preset lacks the asked link mode, for example a receiver
    // asked of a model sold only wired.
    if (auto config = ConfigFor(*preset, run.mode)) {
        return config;
    }
    if (!run.pid) {
        error = "model " + std::to_string(run.model) + " has no receiver; give --pid for one";
        return std::nullopt;
    }
    // The wired configuration is relabelled as a receiver with " Receiver" appended to its product
    // name; the --pid given on the command line becomes its product id in ApplyOverrides.
    auto config = ConfigFor(*preset, LinkMode::kWired);
    config->identity.mode = LinkMode::kReceiver;
    config->identity.product += " Receiver";
    return config;
}

// No cast here loses bits, because the parsers capped ids at 0xFFFF and sensor, rate, firmware and
// battery values at 0xFF.
void ApplyOverrides(const RunOverrides& run, MouseIdentity& id) {
    if (run.vid) id.vid = static_cast<std::uint16_t>(*run.vid);
    if (run.pid) id.pid = static_cast<std::uint16_t>(*run.pid);
    if (run.model_id) id.model_id = *run.model_id;
    if (run.sensor) id.sensor = static_cast<std::uint8_t>(*run.sensor);
    if (run.rate_capability) id.rate_capability = static_cast<std::uint8_t>(*run.rate_capability);
    if (run.firmware) {
        id.firmware_major = static_cast<std::uint8_t>(run.firmware->first);
        id.firmware_minor = static_cast<std::uint8_t>(run.firmware->second);
    }
    if (run.battery) {
        id.battery_a = static_cast<std::uint8_t>(run.battery->first);
        id.battery_b = static_cast<std::uint8_t>(run.battery->second);
    }
}

// Options are read in order, so a repeat overwrites: "--name a --name b" leaves "b". The first bad
// option ends parsing, and --dir is checked only after all the words, so it may stand anywhere.
CommandLine ParseRun(Words words) {
    RunOverrides run;
    std::string error;
    while (!words.Done()) {
        if (!ReadRunOption(words.Next(), words, run, error)) {
            return UsageError(error);
        }
    }
    if (run.dir.empty()) {
        return UsageError("run needs --dir DIR");
    }
    // The preset is looked up only after every word is read, because --model, --mode and --pid may
    // come in any order.
    auto config = BaseConfig(run, error);
    if (!config) {
        return UsageError(error);
    }
    ApplyOverrides(run, config->identity);
    CommandLine line;
    line.kind = CommandKind::kRun;
    line.run.dir = run.dir;
    line.run.name = run.name;
    line.run.mouse = std::move(*config);
    line.run.pace_ms = run.pace_ms;
    line.run.log_file = run.log_file;
    line.run.deny_open = run.deny_open;
    return line;
}

// Only leading words that start with "--" are options, and each takes exactly one non-empty value;
// the first other word begins the command, so "ctl --dir d state --name x" hands "state --name x"
// to ParseCtlCommand.
CommandLine ParseCtl(Words words) {
    CommandLine line;
    line.kind = CommandKind::kCtl;
    while (!words.Done() && words.Peek().starts_with("--")) {
        const std::string option = words.Next();
        const auto value = words.Value();
        if (!value || value->empty()) {
            return UsageError("bad or missing value for " + option);
        }
        if (option == "--dir") {
            line.ctl.dir = *value;
        } else if (option == "--name") {
            line.ctl.name = *value;
        } else {
            return UsageError("unknown option " + option);
        }
    }
    if (line.ctl.dir.empty()) {
        return UsageError("ctl needs --dir DIR");
    }
    // The rest is copied into owned strings, so the command does not depend on the argument span
    // staying alive.
    line.ctl.words.assign(words.Rest().begin(), words.Rest().end());
    if (!ParseCtlCommand(line.ctl.words)) {
        // No words at all gets its own message; otherwise the rejected command is echoed back
        // joined.
        return UsageError(line.ctl.words.empty() ? "ctl needs a command"
                                                 : "bad command: " + JoinWords(line.ctl.words));
    }
    return line;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string> args) {
    // "--help" wins wherever it stands, even as an option's value, so "run --name --help" prints
    // help.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        CommandLine line;
        line.kind = CommandKind::kHelp;
        return line;
    }
    // An empty argument list is a usage error, not a request for help.
    if (args.empty()) {
        return UsageError("give run or ctl");
    }
    // The subcommand must be the first word; "--dir d run" is reported as an unknown command.
    if (args[0] == "run") {
        return ParseRun(Words(args.subspan(1)));
    }
    if (args[0] == "ctl") {
        return ParseCtl(Words(args.subspan(1)));
    }
    return UsageError("unknown command " + args[0]);
}

std::string UsageText() {
    return "usage:\n"
           "  vantrel-emu run --dir DIR [--name NAME] [--model TYPE] [--mode wired|receiver]\n"
           "                  [--vid HEX] [--pid HEX] [--model-id ABCD] [--sensor HEX]\n"
           "                  [--rate-cap HEX] [--firmware MAJOR MINOR] [--battery A B]\n"
           "                  [--pace-ms N] [--log FILE] [--deny-open]\n"
           "  vantrel-emu ctl --dir DIR [--name NAME] COMMAND\n"
           "\n"
           "run plays one mouse in DIR until `ctl quit`, SIGTERM or SIGINT, then removes its files.\n"
           "  --name NAME       device name, files NAME-IF.sock, NAME-IF.hid, NAME.ctl (default mouse)\n"
           "  --model TYPE      catalogue model whose preset to use (default 101)\n"
           "  --mode MODE       wired (default) or receiver\n"
           "  --vid, --pid HEX  USB ids; --sensor, --rate-cap HEX  sensor code and report-rate capability\n"
           "  --model-id ABCD   the four-character identity the mouse reports\n"
           "  --firmware MAJOR MINOR, --battery A B   decimal bytes\n"
           "  --pace-ms N       one report every N ms, taken at the next poll of a device polled every N ms\n"
           "  --log FILE        one line per packet: OUT|IN <interface> <hex>; after a report\n"
           "                    the mouse refuses: REJECT <interface> <reason> <hex>\n"
           "  --deny-open       every interface refuses connections, as without permission\n"
           "Hex values take an optional 0x.\n"
           "\n"
           "ctl commands:\n"
           "  dpi-button [STAGE]   press the DPI button (STAGE from 0; without it the next stage)\n"
           "  link on|off          radio link of a receiver\n"
           "  battery A B          battery values (a receiver reports them)\n"
           "  unplug | plug        remove or bring back the interfaces\n"
           "  fault none|silent|status1|late MS|unplug-after N\n"
           "  state                print the mouse's state as JSON (\"rejected\": reports refused)\n"
           "  quit                 end the emulator\n"
           "\n"
           "exit status: 0 done, 1 no such device answers (or it refused), 2 usage error\n";
}

}  // namespace vantrel::emu
