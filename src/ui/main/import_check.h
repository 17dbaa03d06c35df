#pragma once

#include <filesystem>
#include <string_view>

#include "ui/main/page_host.h"

namespace vantrel {

// Before an import reads a chosen file: true when it is an exchange file
// with the root element `root`; otherwise a message box names the file and
// says why it could not be read (`not_read_text`: the text id of "%s could
// not be read as ...") and false is returned, so that nothing changes.
bool ReadyForImport(PageHost& host, const std::filesystem::path& path, std::string_view root, int not_read_text);

}  // namespace vantrel
