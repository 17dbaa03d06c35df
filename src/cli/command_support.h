/*
 * Inline helpers shared by the command handlers. JSON text is assembled from pieces the caller has
 * already encoded. Argument checks report usage errors through CliContext::Usage. Print chooses
 * between the human text and the JSON object by the --json option.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_context.h"
#include "cli/commands.h"
#include "tool/json_quote.h"
#include "commands/mouse_operations.h"

namespace vantrel {

// One output object: `fields` are "name":value pairs already in JSON.
inline std::string JsonObject(const std::vector<std::string>& fields) {
    // Fields are joined as given, with no escaping or checking; an empty list gives "{}".
    std::string out = "{";
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + fields[i];
    return out + "}";
}

// Only the name is quoted, and json_value must already be JSON: JsonField("id", "2") gives the
// quoted name, a colon and 2.
inline std::string JsonField(const std::string& name, const std::string& json_value) {
    return JsonQuoted(name) + ":" + json_value;
}

inline std::string JsonArray(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out + "]";
}

// Whole-number arguments; a usage error names what was wanted.
inline bool NumberArgument(CliContext& cli, const std::string& text, const char* what, int& value) {
    // On failure value is left unchanged and the usage message is written. The status Usage
    // returns is dropped, so the caller returns the exit status itself.
    const std::optional<int> number = StrictNumber(text);
    if (!number) {
        cli.Usage(std::string("The ") + what + " must be a number, not \"" + text + "\".");
        return false;
    }
    value = *number;
    return true;
}

inline bool ArgumentCount(CliContext& cli, const CommandArgs& args, std::size_t least, std::size_t most,
                          const char* usage) {
    // Both bounds are inclusive: least 1 and most 2 accept one or two arguments.
    if (args.size() >= least && args.size() <= most) return true;
    cli.Usage(std::string("Usage: vantrelctl ") + usage);
    return false;
}

// Prints `text` lines or the JSON object.
inline int Print(CliContext& cli, const std::string& text, const std::string& json) {
    // The text is written as given and must carry its own newlines, while the JSON object gets one
    // appended. The result is always kExitOk.
    cli.Out() << (cli.Json() ? json + "\n" : text);
    return kExitOk;
}

}  // namespace vantrel
