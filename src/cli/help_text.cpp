/*
 * Builds the text that --help prints, from the same command and option tables the rest of the tool
 * uses. HelpText writes a fixed introduction, then one entry per global option, then the mouse
 * commands and then the store commands, each group in table order, and ends with the exit-status
 * note. Entry lays out every row in two columns: the head on the left and its description, split
 * at newlines, starting at a fixed column. Options use a narrower column than commands because
 * their heads are shorter.
 */
#include <sstream>
#include <string>

#include "cli/command_table.h"
#include "cli/commands.h"

namespace vantrel {

namespace {

// Column where option descriptions start, counted from the start of the line.
constexpr std::size_t kOptionColumn = 19;
// Column where command descriptions start; command heads carry their argument placeholders, so
// they need more room than options.
constexpr std::size_t kDescriptionColumn = 34;
constexpr std::size_t kIndent = 2;

constexpr const char kIntroduction[] = R"(Usage: vantrelctl [--emulator DIR] [--model TYPE] [--json] COMMAND [ARGUMENTS]

Works on the model the main window would show (the first attached mouse,
else the last model shown) and on that model's active profile.

)";

constexpr const char kMouseHeading[] =
    "Commands that talk to the mouse (through the running Vantrel window when one\n"
    "serves the session bus, else directly; they wait for no one: while another\n"
    "program holds the mouse they exit with status 1):\n";
constexpr const char kStoreHeading[] = "Commands that only touch the store or files (they run at any time):\n";

constexpr const char kClosing[] = R"(Exit status: 0 success, 1 device or store failure or a refusal, 2 usage error.
Errors go to standard error as one plain sentence.
)";

// `head` and the first line beside it when it leaves room, else above it;
// every further line in the column.
void Entry(std::ostringstream& out, const std::string& head, const std::string& lines, std::size_t column) {
    std::istringstream in(lines);
    std::string line;
    // With an empty description getline fails, so only the head and a newline are written.
    const bool has_line = static_cast<bool>(std::getline(in, line));
    out << head;
    // The +2 keeps at least two spaces between head and text. With column 19, a head of 8
    // characters gets 11 spaces of padding, while a 17-character head (19 > 17 + 2 fails) moves
    // its text to the next line. The check also keeps column - head.size() from wrapping below
    // zero.
    if (head.size() + 2 <= column && has_line) {
        out << std::string(column - head.size(), ' ') << line << '\n';
    } else {
        out << '\n';
        // The first description line is indented to the column on its own line, like every later
        // line.
        if (has_line) out << std::string(column, ' ') << line << '\n';
    }
    while (std::getline(in, line)) out << std::string(column, ' ') << line << '\n';
}

// Walks the whole table once per group, so commands appear in table order. arguments is a C
// string, and an empty one adds no placeholder.
void CommandGroupText(std::ostringstream& out, CommandGroup group) {
    for (const CommandEntry& command : Commands()) {
        if (command.group != group) continue;
        std::string head = std::string(kIndent, ' ') + CommandWords(command);
        if (*command.arguments != '\0') head += std::string(" ") + command.arguments;
        Entry(out, head, command.description, kDescriptionColumn);
    }
}

}  // namespace

// Each section after the introduction starts with a blank line, and the order of sections here is
// the order they are printed.
std::string HelpText() {
    std::ostringstream out;
    out << kIntroduction << "Options:\n";
    for (const OptionEntry& option : GlobalOptions()) {
        std::string head = std::string(kIndent, ' ') + option.name;
        if (*option.placeholder != '\0') head += std::string(" ") + option.placeholder;
        Entry(out, head, option.description, kOptionColumn);
    }
    out << '\n' << kMouseHeading;
    CommandGroupText(out, CommandGroup::kMouse);
    out << '\n' << kStoreHeading;
    CommandGroupText(out, CommandGroup::kStore);
    out << '\n' << kClosing;
    return out.str();
}

}  // namespace vantrel
