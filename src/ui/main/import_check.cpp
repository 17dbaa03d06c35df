/*
 * Checks a file chosen for import before anything reads it; when it is not a readable exchange
 * file with the expected root, it reports the file and the reason in a one-button message box.
 */
#include "ui/main/import_check.h"

#include "keys/exchange_file_check.h"
#include "ui/dialogs/cui_message_box.h"
#include "ui/main/filled_text.h"
#include "ui/main/main_ids.h"

namespace vantrel {

namespace {

int ReasonText(ExchangeFileProblem problem, std::string_view root) {
    switch (problem) {
        case ExchangeFileProblem::kUnreadable: return main_text::kFileUnreadable;
        case ExchangeFileProblem::kNotXml: return main_text::kFileNotXml;
        // Any other problem gets one of two texts, picked only by whether `root` is "profile", so
        // every other root gets the macro text.
        default: return root == "profile" ? main_text::kOtherProfileRoot : main_text::kOtherMacroRoot;
    }
}

}  // namespace

bool ReadyForImport(PageHost& host, const std::filesystem::path& path, std::string_view root, int not_read_text) {
    const ExchangeFileProblem problem = CheckExchangeFile(path, root);
    if (problem == ExchangeFileProblem::kNone) return true;
    const QString file = QString::fromStdString(path.filename().string());
    // The first line names the file in the caller's not-read text; the second gives the reason.
    const QString body =
        FilledText(host.Text(not_read_text), {file}) + QLatin1Char('\n') + host.Text(ReasonText(problem, root));
    host.MessageBoxText(body, host.Text(main_text::kImportFailed), CUIMessageBox::kTypeOneButton);
    return false;
}

}  // namespace vantrel
