#pragma once

#include <filesystem>
#include <string_view>

namespace vantrel {

// Why a file chosen for an import is not an exchange file of the kind asked
// for, so that the window can say so instead of quietly doing nothing.
enum class ExchangeFileProblem {
    kNone,       // a well-formed XML document with the expected root
    kUnreadable, // the file is missing or cannot be read
    kNotXml,     // the text is not a well-formed XML document
    kOtherRoot,  // XML, but its root element is another one
};

// Checks `path` against the root element name of its kind ("profile",
// "macro"). Reads the file; changes nothing.
ExchangeFileProblem CheckExchangeFile(const std::filesystem::path& path, std::string_view root);

}  // namespace vantrel
