/*
 * Turns control request words into a CtlCommand and frames replies. ParseCtlCommand picks a small
 * parser by the first word; each parser checks the word count and every number's range, and
 * returns nothing on any mismatch. SplitWords and JoinWords carry the words in one text packet,
 * and FormatCtlReply and ParseCtlReply put a status line before the reply text.
 */
#include "emu/ctl_command.h"

#include "emu/arg_numbers.h"

namespace vantrel::emu {

namespace {

constexpr unsigned kMaxStage = 15;     // four bits in the DPI report
constexpr unsigned kMaxByte = 255;
constexpr unsigned kMaxDelayMs = 600000;
constexpr unsigned kMaxPackets = 1000000;
constexpr std::string_view kOk = "ok\n";
constexpr std::string_view kError = "error\n";

// For verbs that take no arguments: any extra word makes the request an error.
std::optional<CtlCommand> Simple(CtlAction action, std::span<const std::string> words) {
    if (words.size() != 1) {
        return std::nullopt;
    }
    CtlCommand command;
    command.action = action;
    return command;
}

// With no stage the command leaves stage empty, which means the next stage; a stage above 15 or a
// non-number is refused.
std::optional<CtlCommand> ParseDpiButton(std::span<const std::string> words) {
    CtlCommand command;
    command.action = CtlAction::kDpiButton;
    if (words.size() == 1) {
        return command;
    }
    if (words.size() != 2) {
        return std::nullopt;
    }
    const auto stage = ParseDecimalArgument(words[1], kMaxStage);
    if (!stage) {
        return std::nullopt;
    }
    command.stage = static_cast<int>(*stage);
    return command;
}

std::optional<CtlCommand> ParseLink(std::span<const std::string> words) {
    if (words.size() != 2 || (words[1] != "on" && words[1] != "off")) {
        return std::nullopt;
    }
    CtlCommand command;
    command.action = CtlAction::kLink;
    command.link_on = words[1] == "on";
    return command;
}

std::optional<CtlCommand> ParseBattery(std::span<const std::string> words) {
    if (words.size() != 3) {
        return std::nullopt;
    }
    const auto a = ParseDecimalArgument(words[1], kMaxByte);
    const auto b = ParseDecimalArgument(words[2], kMaxByte);
    if (!a || !b) {
        return std::nullopt;
    }
    CtlCommand command;
    command.action = CtlAction::kBattery;
    command.battery_a = static_cast<std::uint8_t>(*a);
    command.battery_b = static_cast<std::uint8_t>(*b);
    return command;
}

// The words here start after "fault": {"late", "250"} gives Fault{kLate, 250}; {"late"} alone is
// not a one-word kind and fails; an unknown kind gives nothing.
std::optional<Fault> ParseFault(std::span<const std::string> words) {
    if (words.size() == 1) {
        if (words[0] == "none") return Fault{FaultKind::kNone, 0};
        if (words[0] == "silent") return Fault{FaultKind::kSilent, 0};
        if (words[0] == "status1") return Fault{FaultKind::kStatus1, 0};
        return std::nullopt;
    }
    if (words.size() != 2) {
        return std::nullopt;
    }
    if (words[0] == "late") {
        const auto ms = ParseDecimalArgument(words[1], kMaxDelayMs);
        return ms ? std::optional<Fault>(Fault{FaultKind::kLate, static_cast<int>(*ms)}) : std::nullopt;
    }
    if (words[0] == "unplug-after") {
        const auto n = ParseDecimalArgument(words[1], kMaxPackets);
        return n ? std::optional<Fault>(Fault{FaultKind::kUnplugAfter, static_cast<int>(*n)}) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<CtlCommand> ParseFaultCommand(std::span<const std::string> words) {
    // At least the kind must follow the verb.
    if (words.size() < 2) {
        return std::nullopt;
    }
    const auto fault = ParseFault(words.subspan(1));
    if (!fault) {
        return std::nullopt;
    }
    CtlCommand command;
    command.action = CtlAction::kFault;
    command.fault = *fault;
    return command;
}

}  // namespace

// Verbs match exactly and case-sensitively; each parser gets the verb as words[0] and checks the
// full word count itself.
std::optional<CtlCommand> ParseCtlCommand(std::span<const std::string> words) {
    if (words.empty()) {
        return std::nullopt;
    }
    const std::string& verb = words[0];
    if (verb == "dpi-button") return ParseDpiButton(words);
    if (verb == "link") return ParseLink(words);
    if (verb == "battery") return ParseBattery(words);
    if (verb == "unplug") return Simple(CtlAction::kUnplug, words);
    if (verb == "plug") return Simple(CtlAction::kPlug, words);
    if (verb == "fault") return ParseFaultCommand(words);
    if (verb == "state") return Simple(CtlAction::kState, words);
    if (verb == "quit") return Simple(CtlAction::kQuit, words);
    return std::nullopt;
}

// Inverse of SplitWords for words that hold no whitespace: {"battery", "80", "1"} becomes "battery
// 80 1"; an empty span gives an empty string.
std::string JoinWords(std::span<const std::string> words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) {
            text.push_back(' ');
        }
        text += word;
    }
    return text;
}

// Any run of spaces, tabs, CR or LF separates words, so leading, trailing and repeated separators
// make no empty words: " link  on\n" gives {"link", "on"}.
std::vector<std::string> SplitWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!word.empty()) {
                words.push_back(std::move(word));
                word.clear();
            }
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

std::string FormatCtlReply(const CtlReply& reply) {
    return std::string(reply.ok ? kOk : kError) + reply.text;
}

// The status word must come with its line break; the rest, possibly empty, is the text as it
// stands. A packet starting any other way is not a reply.
std::optional<CtlReply> ParseCtlReply(std::string_view packet) {
    if (packet.starts_with(kOk)) {
        return CtlReply{true, std::string(packet.substr(kOk.size()))};
    }
    if (packet.starts_with(kError)) {
        return CtlReply{false, std::string(packet.substr(kError.size()))};
    }
    return std::nullopt;
}

}  // namespace vantrel::emu
