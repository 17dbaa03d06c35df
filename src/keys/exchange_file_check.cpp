/*
 * Sorts a file chosen for import into one of four outcomes: it is not a regular file, it is not
 * well-formed XML, it has a different root element, or it fits.
 */
#include "keys/exchange_file_check.h"

#include <system_error>

#include "tool/markup.h"

namespace vantrel {

ExchangeFileProblem CheckExchangeFile(const std::filesystem::path& path, std::string_view root) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return ExchangeFileProblem::kUnreadable;
    Markup doc;
    if (!doc.LoadFile(path)) {
        // A read failure reported by the parser counts as unreadable; any other load failure
        // counts as not XML.
        return doc.GetResult().kind == "file_read_error" ? ExchangeFileProblem::kUnreadable
                                                         : ExchangeFileProblem::kNotXml;
    }
    return doc.FindNext(root) ? ExchangeFileProblem::kNone : ExchangeFileProblem::kOtherRoot;
}

}  // namespace vantrel
