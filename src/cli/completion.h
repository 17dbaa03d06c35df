#pragma once

#include <string>

namespace vantrel {

// Shell completions for vantrelctl, written from the command table that
// --help is written from, so the two cannot drift. They complete the global
// options, the commands and their second words, files for FILE, folders for
// DIR, the setting keys for KEY and the kind names for KIND.

// For bash: share/bash-completion/completions/vantrelctl.
std::string BashCompletion();
// For fish: share/fish/vendor_completions.d/vantrelctl.fish.
std::string FishCompletion();

}  // namespace vantrel
