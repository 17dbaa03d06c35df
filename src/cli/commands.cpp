/*
 * Dispatches one command line. Help and usage errors are answered before any CliContext exists, so
 * they touch neither the registry, the store nor a device. Otherwise the context is built and the
 * handler gets the words after the command's name.
 */
#include "cli/commands.h"

#include "cli/command_table.h"

namespace vantrel {

int RunCommand(const CliOptions& options, std::ostream& out, std::ostream& err) {
    if (options.help) {
        out << HelpText();
        return kExitOk;
    }
    if (options.words.empty()) {
        err << "No command given; see vantrelctl --help.\n";
        return kExitUsage;
    }
    std::size_t used = 0;
    const CommandEntry* command = FindCommand(options.words, used);
    if (command == nullptr) {
        // The message names up to two words, such as "macro foo".
        std::string name = options.words[0];
        if (options.words.size() > 1) name += " " + options.words[1];
        err << "Unknown command \"" << name << "\"; see vantrelctl --help.\n";
        return kExitUsage;
    }
    CliContext cli(options, out, err);
    // used is 1 or 2 from FindCommand; the cast to long is for the iterator arithmetic.
    const CommandArgs args(options.words.begin() + static_cast<long>(used), options.words.end());
    return command->handler(cli, args);
}

}  // namespace vantrel
