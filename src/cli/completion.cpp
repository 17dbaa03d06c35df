/*
 * Writes bash and fish completion scripts as text from the command table and the global options,
 * so the completions follow what runs. ArgumentsOf splits a synopsis into positional placeholders
 * and the command's own options. CompletionOf maps a placeholder to a Completes kind, which
 * BashReply or FishReply turns into that shell's reply. BashCompletion builds one shell function
 * whose steps run in a fixed order. FishCompletion fills the helper functions' option list, then
 * writes one complete line per option, command word, argument and command option.
 */
#include "cli/completion.h"

#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "cli/command_support.h"
#include "cli/command_table.h"

namespace vantrel {

namespace {

// ---- what the table says about completion ----------------------------------

// What a placeholder of a synopsis is completed with.
enum class Completes { kNothing, kFile, kFolder, kSettingKey, kKeyKind };

// Only these four names get suggestions; ID, KEY_CODE, VALUE, TYPE and the rest map to kNothing.
// The match is exact, so KEY_CODE is not KEY.
Completes CompletionOf(std::string_view placeholder) {
    if (placeholder == "FILE") return Completes::kFile;
    if (placeholder == "DIR") return Completes::kFolder;
    if (placeholder == "KEY") return Completes::kSettingKey;
    if (placeholder == "KIND") return Completes::kKeyKind;
    return Completes::kNothing;
}

// Only a leading "--" counts; a lone "-" or "|" is not an option.
bool IsOption(std::string_view word) { return word.rfind("--", 0) == 0; }

// A command's arguments: those in place (in order) and its own options
// with the placeholder of their value ("" for a flag).
struct Arguments {
    // The index in this vector is the argument's position after the command words, as the bash
    // "command:at" keys and fish's __vantrelctl_at use it.
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> options;
};

// For example, "[--when focused|running] APP PROFILE" gives options {("--when",
// "focused|running")} and positional {APP, PROFILE}.
Arguments ArgumentsOf(const CommandEntry& command) {
    Arguments arguments;
    const std::vector<std::string> words = SynopsisWords(command.arguments);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!IsOption(words[i])) {
            arguments.positional.push_back(words[i]);
            continue;
        }
        // An option has a value when the next synopsis word exists and is not itself an option;
        // otherwise it is a flag with an empty value. Skipping that value word keeps it out of the
        // positional list.
        const bool takes_value = i + 1 < words.size() && !IsOption(words[i + 1]);
        std::string value = takes_value ? words[i + 1] : std::string();
        arguments.options.emplace_back(words[i], std::move(value));
        i += takes_value ? 1 : 0;
    }
    return arguments;
}

// Every option that takes a value, global or a command's, with its value.
std::map<std::string, std::string> ValueOptions() {
    // A std::map keeps the names sorted and unique, so the scripts list options alphabetically. A
    // command option processed later replaces an earlier entry of the same name; flags, with empty
    // placeholders, are left out.
    std::map<std::string, std::string> options;
    for (const OptionEntry& option : GlobalOptions()) {
        if (*option.placeholder != '\0') options[option.name] = option.placeholder;
    }
    for (const CommandEntry& command : Commands()) {
        for (const auto& [name, value] : ArgumentsOf(command).options) {
            if (!value.empty()) options[name] = value;
        }
    }
    return options;
}

// The first words in table order, each once.
std::vector<std::string> FirstWords() {
    // The set drops repeats while the vector keeps table order: the four "profile" entries add
    // "profile" once, where "profile use" stands.
    std::vector<std::string> words;
    std::set<std::string> seen;
    for (const CommandEntry& command : Commands()) {
        if (seen.insert(command.first).second) words.emplace_back(command.first);
    }
    return words;
}

std::vector<std::string> SecondWords(const std::string& first) {
    // Empty for a one-word command, which is how the bash script tells single from two-word first
    // words.
    std::vector<std::string> words;
    for (const CommandEntry& command : Commands()) {
        if (first == command.first && *command.second != '\0') words.emplace_back(command.second);
    }
    return words;
}

// The first help line when it describes (a line of json does not), up to
// its first "; " and without a comma that leads on to the next line.
std::string ShortDescription(const CommandEntry& command) {
    // The "key set" line "assign a button; KIND 1 to 9 or mouse, keyboard, media," becomes "assign
    // a button", and the "light" line loses its trailing comma. "macro list", whose only line
    // starts with "json:", gets an empty string. With no newline at all, the whole text is the
    // line.
    const std::string_view text = command.description;
    std::string_view line = text.substr(0, text.find('\n'));
    if (line.rfind("json:", 0) == 0) return {};
    line = line.substr(0, line.find("; "));
    while (!line.empty() && (line.back() == ',' || line.back() == ';')) line.remove_suffix(1);
    return std::string(line);
}

// The separator goes only between words; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& words, const char* separator = " ") {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : separator) + word;
    return text;
}

// The names come from the sorted map, so the bash case patterns and fish's value-option list share
// one order.
std::vector<std::string> ValueOptionNames() {
    std::vector<std::string> names;
    for (const auto& option : ValueOptions()) names.push_back(option.first);
    return names;
}

// Copies the known setting keys and key-kind names into vectors for Joined.
std::vector<std::string> SettingKeys() { return {std::begin(kSettingKeys), std::end(kSettingKeys)}; }
std::vector<std::string> KeyKinds() { return {std::begin(kKeyKindNames), std::end(kKeyKindNames)}; }

// ---- bash --------------------------------------------------------------------

// The reply for one kind of placeholder; empty when it has none.
std::string BashReply(Completes completes) {
    // _vantrelctl_reply filters with compgen against $cur. compopt errors go to /dev/null, and -o
    // filenames makes bash treat the replies as paths.
    switch (completes) {
        case Completes::kFile: return "compopt -o filenames 2>/dev/null; _vantrelctl_reply -f";
        case Completes::kFolder: return "compopt -o filenames 2>/dev/null; _vantrelctl_reply -d";
        case Completes::kSettingKey: return "_vantrelctl_reply -W \"" + Joined(SettingKeys()) + "\"";
        case Completes::kKeyKind: return "_vantrelctl_reply -W \"" + Joined(KeyKinds()) + "\"";
        case Completes::kNothing: break;
    }
    return {};
}

// Emitted first in the function. When the previous word is a value option, its value is completed
// (or nothing is offered) and the function returns before any command logic.
std::string BashValueOptions() {
    std::string text = "    case \"$prev\" in\n";
    for (const auto& [name, value] : ValueOptions()) {
        const std::string reply = BashReply(CompletionOf(value));
        text += "        " + name + ") " + (reply.empty() ? "COMPREPLY=()" : reply) + "; return ;;\n";
    }
    return text + "    esac\n";
}

// words holds only the finished words before the cursor, with global options dropped, so at is the
// index of the argument being typed. words=(profile use) sets command to "profile use" with at 0,
// while words=(profile) leaves command empty; a two-word command is named only once both words are
// typed.
std::string BashWhichCommand() {
    std::vector<std::string> single;
    std::vector<std::string> double_word;
    for (const std::string& first : FirstWords()) (SecondWords(first).empty() ? single : double_word).push_back(first);
    std::string text = "    local command=\"\" at=0\n    case \"${words[0]}\" in\n";
    text += "        " + Joined(single, "|") + ") command=\"${words[0]}\"; at=$((${#words[@]} - 1)) ;;\n";
    text += "        " + Joined(double_word, "|") +
            ") ((${#words[@]} >= 2)) && command=\"${words[0]} ${words[1]}\" && at=$((${#words[@]} - 2)) ;;\n";
    return text + "    esac\n";
}

// Inserted inside the branch for a word starting with '-', adding the command's own options to the
// global ones already in $options.
std::string BashCommandOptions() {
    std::string text = "        case \"$command\" in\n";
    for (const CommandEntry& command : Commands()) {
        std::vector<std::string> names;
        for (const auto& option : ArgumentsOf(command).options) names.push_back(option.first);
        if (!names.empty()) text += "            \"" + CommandWords(command) + "\") options+=\" " + Joined(names) + "\" ;;\n";
    }
    return text + "        esac\n";
}

// Runs when words exist but no command was named, offering the second words of the typed first
// word. An unknown first word gets no reply.
std::string BashSecondWords() {
    std::string text = "        case \"${words[0]}\" in\n";
    for (const std::string& first : FirstWords()) {
        const std::vector<std::string> seconds = SecondWords(first);
        if (!seconds.empty()) text += "            " + first + ") _vantrelctl_reply -W \"" + Joined(seconds) + "\" ;;\n";
    }
    return text + "        esac\n";
}

// Only placeholders with a completion get a case: "get:0" offers the setting keys and "key set:1"
// the key kinds. Other positions get no reply.
std::string BashPositional() {
    std::string text = "    case \"$command:$at\" in\n";
    for (const CommandEntry& command : Commands()) {
        const std::vector<std::string> positional = ArgumentsOf(command).positional;
        for (std::size_t at = 0; at < positional.size(); ++at) {
            const std::string reply = BashReply(CompletionOf(positional[at]));
            if (!reply.empty()) {
                text += "        \"" + CommandWords(command) + ":" + std::to_string(at) + "\") " + reply + " ;;\n";
            }
        }
    }
    return text + "    esac\n";
}

std::string GlobalOptionNames() {
    std::vector<std::string> names;
    for (const OptionEntry& option : GlobalOptions()) names.emplace_back(option.name);
    return Joined(names);
}

// ---- fish --------------------------------------------------------------------

std::string FishQuoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

// The complete arguments that offer what a placeholder stands for.
std::string FishReply(Completes completes) {
    // -F turns file completion back on where the helpers switch it off. -x requires an argument
    // and suppresses files, with -a naming the candidates. The folder list is a command
    // substitution inside single quotes, so fish runs it at each completion.
    switch (completes) {
        case Completes::kFile: return "-F";
        case Completes::kFolder: return "-x -a '(__fish_complete_directories)'";
        case Completes::kSettingKey: return "-x -a " + FishQuoted(Joined(SettingKeys()));
        case Completes::kKeyKind: return "-x -a " + FishQuoted(Joined(KeyKinds()));
        case Completes::kNothing: break;
    }
    return {};
}

// FishCompletion replaces @VALUE_OPTIONS@ with the value options' names. __vantrelctl_words drops
// every word starting with '-' and the word after a value option. __vantrelctl_at N WORDS... holds
// when the remaining words are WORDS followed by exactly N more. The final line switches off file
// completion for vantrelctl by default.
constexpr std::string_view kFishHelpers = R"(# The command words so far: the global options and their values left out.
function __vantrelctl_words
    set -l skip 0
    for word in (commandline -opc)[2..-1]
        if test $skip = 1
            set skip 0
            continue
        end
        switch $word
            case @VALUE_OPTIONS@
                set skip 1
            case '-*'
            case '*'
                echo $word
        end
    end
end

# True when the words so far are the command in $argv[2..] followed by
# $argv[1] arguments.
function __vantrelctl_at
    set -l words (__vantrelctl_words)
    set -l command $argv[2..-1]
    test (count $words) -eq (math (count $command) + $argv[1]); or return 1
    for i in (seq (count $command))
        test "$words[$i]" = "$command[$i]"; or return 1
    end
end

complete -c vantrelctl -f
)";

}  // namespace

// The generated function returns at the first step that replies: a value option's value, a word
// starting with '-', the first word, the second word, then the positional argument.
std::string BashCompletion() {
    std::string text =
        "# bash completion for vantrelctl, written from its command table when it is built.\n\n"
        "_vantrelctl_reply() {\n"
        "    mapfile -t COMPREPLY < <(compgen \"$@\" -- \"$cur\")\n"
        "}\n\n"
        "_vantrelctl() {\n"
        "    local cur=\"${COMP_WORDS[COMP_CWORD]}\" prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
        "    COMPREPLY=()\n";
    text += BashValueOptions();
    // The value option names joined by '|' form one case pattern, and ((i++)) skips the value that
    // follows such an option.
    text +=
        "    local -a words=()\n"
        "    local i\n"
        "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
        "        case \"${COMP_WORDS[i]}\" in\n"
        "            " + Joined(ValueOptionNames(), "|") + ") ((i++)) ;;\n"
        "            -*) ;;\n"
        "            *) words+=(\"${COMP_WORDS[i]}\") ;;\n"
        "        esac\n"
        "    done\n";
    text += BashWhichCommand();
    // The if stays open so BashCommandOptions can add to $options before the reply.
    text += "    if [[ $cur == -* ]]; then\n        local options=\"" + GlobalOptionNames() + "\"\n";
    text += BashCommandOptions();
    text += "        _vantrelctl_reply -W \"$options\"\n        return\n    fi\n";
    text += "    if ((${#words[@]} == 0)); then\n        _vantrelctl_reply -W \"" + Joined(FirstWords()) +
            "\"\n        return\n    fi\n";
    text += "    if [[ -z $command ]]; then\n" + BashSecondWords() + "        return\n    fi\n";
    text += BashPositional();
    text += "}\n\ncomplete -F _vantrelctl vantrelctl\n";
    return text;
}

std::string FishCompletion() {
    std::string helpers(kFishHelpers);
    const std::string_view placeholder = "@VALUE_OPTIONS@";
    // The marker occurs once in kFishHelpers. The names go in space-separated, which fish's switch
    // reads as several patterns.
    helpers.replace(helpers.find(placeholder), placeholder.size(), Joined(ValueOptionNames()));
    std::string text = "# fish completion for vantrelctl, written from its command table when it is built.\n\n";
    text += helpers + "\n";
    for (const OptionEntry& option : GlobalOptions()) {
        // complete -l takes the long option name without its leading "--".
        const std::string name = std::string(option.name).substr(2);
        const std::string reply = *option.placeholder ? FishReply(CompletionOf(option.placeholder)) : "";
        // A value option without a completion kind still gets -x, so fish offers no files for its
        // value: --model TYPE gets -x, --emulator DIR gets the folder list, and flags get neither.
        text += "complete -c vantrelctl -l " + name + (reply.empty() && *option.placeholder ? " -x" : "") +
                (reply.empty() ? "" : " " + reply) + " -d " + FishQuoted(option.description) + "\n";
    }
    // A first word shared by two-word commands is offered once at position 0, without a
    // description, since its entries differ.
    std::set<std::string> described_first;
    for (const CommandEntry& command : Commands()) {
        const bool one_word = *command.second == '\0';
        const std::string description = ShortDescription(command);
        if (one_word) {
            text += "complete -c vantrelctl -n '__vantrelctl_at 0' -a " + std::string(command.first) +
                    (description.empty() ? "" : " -d " + FishQuoted(description)) + "\n";
        } else {
            if (described_first.insert(command.first).second) {
                text += "complete -c vantrelctl -n '__vantrelctl_at 0' -a " + std::string(command.first) + "\n";
            }
            // The second word is offered when the words so far are exactly the first word.
            text += "complete -c vantrelctl -n '__vantrelctl_at 0 " + std::string(command.first) + "' -a " +
                    command.second + (description.empty() ? "" : " -d " + FishQuoted(description)) + "\n";
        }
        const Arguments arguments = ArgumentsOf(command);
        // __vantrelctl_at N with the command's words fires while argument N is being typed.
        // Arguments whose placeholder has no completion get no line.
        for (std::size_t at = 0; at < arguments.positional.size(); ++at) {
            const std::string reply = FishReply(CompletionOf(arguments.positional[at]));
            if (reply.empty()) continue;
            text += "complete -c vantrelctl -n '__vantrelctl_at " + std::to_string(at) + " " + CommandWords(command) +
                    "' " + reply + "\n";
        }
        // A command's options are offered only right after its words, before any positional
        // argument; the helpers do not count words starting with '-'.
        for (const auto& [name, value] : arguments.options) {
            const std::string reply = value.empty() ? "" : FishReply(CompletionOf(value));
            text += "complete -c vantrelctl -n '__vantrelctl_at 0 " + CommandWords(command) + "' -l " +
                    name.substr(2) + (reply.empty() ? "" : " " + reply) + "\n";
        }
    }
    return text;
}

}  // namespace vantrel
