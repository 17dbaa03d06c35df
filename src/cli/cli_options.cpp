/*
 * Turns command-line text into values. StrictNumber and ColourArgument accept only a whole
 * argument in their exact form. ParseCliOptions walks the arguments once, taking the global
 * options and their values wherever they stand. It keeps every other word, command options
 * included, in order in CliOptions::words for the command table to resolve.
 */
#include "cli/cli_options.h"

#include <charconv>

namespace vantrel {

// from_chars accepts a leading '-' but no '+' or spaces. Too large a number sets an error code, so
// "99999999999" gives nullopt, and the ptr != end test rejects "12abc".
std::optional<int> StrictNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// For example, "#FF8000" parses as 0xFF8000, so red 255, green 128 and blue 0 give 255 + 128 * 256
// = 33023, and "0000FF" gives 255 * 65536 = 16711680. The size check runs on the digits after '#',
// so "#FFF" fails.
std::optional<int> ColourArgument(const std::string& text) {
    const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    unsigned rgb = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, rgb, 16);
    if (digits.size() != 6 || ec != std::errc() || ptr != end) return std::nullopt;
    const unsigned red = rgb >> 16, green = (rgb >> 8) & 0xFF, blue = rgb & 0xFF;
    return static_cast<int>(red + green * 256 + blue * 65536);
}

namespace {

// Options of one command ("update firmware", "app add"), left among its words.
bool IsCommandOption(const std::string& arg) { return arg == "--image" || arg == "--force" || arg == "--when"; }

}  // namespace

// Each value option consumes the next argument by advancing i, so its value never reaches words.
std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args, std::string& error) {
    CliOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool has_value = i + 1 < args.size();
        if (arg == "--json") {
            options.json = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--emulator") {
            if (!has_value) {
                error = "The option --emulator needs a folder.";
                return std::nullopt;
            }
            // The next argument is taken as the folder even when it begins with "--".
            options.emulator_dir = args[++i];
        } else if (arg == "--model") {
            // "--model -5" and "--model 0" both parse but fail the positivity check, as does a
            // missing value.
            const std::optional<int> model = has_value ? StrictNumber(args[i + 1]) : std::nullopt;
            if (!model || *model <= 0) {
                error = "The option --model needs a model number.";
                return std::nullopt;
            }
            options.model = *model;
            ++i;
        } else if (arg.size() > 2 && arg.rfind("--", 0) == 0 && !IsCommandOption(arg)) {
            error = "Unknown option " + arg + ".";
            return std::nullopt;
        } else {
            options.words.push_back(arg);
        }
    }
    return options;
}

}  // namespace vantrel
