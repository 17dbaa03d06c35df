/*
 * Fetches a version text from the update server and turns it into an UpdateOffer by comparing it
 * with the local version. Both public checks take the same path, FetchVersion then Evaluate, and
 * differ only in the URL suffix, the length limit and the label maker passed in. A failed request,
 * an unusable text or an empty local version each end in no offer, so no status or label is
 * produced.
 */
#include "update/version_check.h"

#include <cstddef>

#include "app/language.h"
#include "app/utf_text.h"
#include "update/http_client.h"
#include "update/versions.h"

namespace vantrel {

namespace {

constexpr char kFirmwareVersionPath[] = "/mouse/version";
// Appended to the base as it is, unlike the firmware suffix, so the base itself must end with any
// separator it needs.
constexpr char kApplicationVersionPath[] = "version";
// Version texts at least this long are not versions but some other page.
constexpr std::size_t kFirmwareTextLimit = 10;
// The limit is exclusive: a text of 10 UTF-16 units passes here and one of 11 does not.
constexpr std::size_t kApplicationTextLimit = 11;

using LabelMaker = std::string (*)(int status, const std::string& server_version, const Language& language);

// The server's text when it is usable as a version.
std::optional<std::string> FetchVersion(HttpClient& client, const std::string& url, std::size_t limit) {
    std::string text;
    // Any status other than kHttpSuccess gives no result, whatever text came back.
    if (client.GetText(url, text) != kHttpSuccess) return std::nullopt;
    // Length is measured with Utf16Length rather than the byte size, so multi-byte UTF-8 text is
    // not rejected early.
    if (text.empty() || Utf16Length(text) >= limit) return std::nullopt;
    return text;
}

std::optional<UpdateOffer> Evaluate(const std::optional<std::string>& server_version, const std::string& local,
                                    LabelMaker make_label, const Language& language) {
    // A server answer alone is not enough: without a local version there is nothing to compare.
    if (!server_version || local.empty()) return std::nullopt;
    UpdateOffer offer;
    offer.server_version = *server_version;
    // CompareVersions gives 2 when part counts differ, so "1.2" against "1.2.3" counts as newer; 0
    // and -1 both become up to date.
    offer.status = CompareVersions(local, *server_version) > 0 ? kVersionNewer : kVersionUpToDate;
    offer.label_text_id = offer.status == kVersionNewer ? kTextNewVersion : kTextUpToDate;
    offer.label = make_label(offer.status, offer.server_version, language);
    return offer;
}

}  // namespace

std::optional<UpdateOffer> CheckFirmwareVersion(HttpClient& client, const std::string& firmware_base,
                                                const std::string& mouse_version, const Language& language) {
    const auto server = FetchVersion(client, firmware_base + kFirmwareVersionPath, kFirmwareTextLimit);
    return Evaluate(server, mouse_version, &FirmwareVersionLabel, language);
}

std::optional<UpdateOffer> CheckApplicationVersion(HttpClient& client, const std::string& upgrade_base,
                                                   const std::string& application_version,
                                                   const Language& language) {
    const auto server = FetchVersion(client, upgrade_base + kApplicationVersionPath, kApplicationTextLimit);
    return Evaluate(server, application_version, &ApplicationVersionLabel, language);
}

}  // namespace vantrel
