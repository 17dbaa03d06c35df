// Writes a shell completion of vantrelctl: completion_generator bash|fish
// OUTPUT. Exit status 0 written, 1 the output could not be written, 2 usage
// error. The output appears whole or not at all.

#include <cstdio>
#include <string>

#include "catalogue_ids.h"
#include "cli/completion.h"

int main(int argc, char** argv) {
    const std::string shell = argc == 3 ? argv[1] : "";
    if (shell != "bash" && shell != "fish") {
        std::fprintf(stderr, "usage: completion_generator bash|fish OUTPUT\n");
        return 2;
    }
    const std::string text = shell == "bash" ? vantrel::BashCompletion() : vantrel::FishCompletion();
    if (!vantrel::WriteWholeFile(argv[2], text)) {
        std::fprintf(stderr, "%s could not be written.\n", argv[2]);
        return 1;
    }
    return 0;
}
