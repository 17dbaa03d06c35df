/*
 * Entry point of vantrelctl: parses the arguments after the program name, exits with the usage
 * status on a parse error, otherwise runs the command.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/commands.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = vantrel::ParseCliOptions(args, error);
    if (!options) {
        std::cerr << error << "\n";
        return vantrel::kExitUsage;
    }
    return vantrel::RunCommand(*options, std::cout, std::cerr);
}
