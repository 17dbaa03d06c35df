#include "update/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

#include "app/utf_text.h"
#include "update/partial_file.h"

namespace vantrel {

namespace {

constexpr char kUserAgent[] = "IIC2.0/PC 5.5.0000";
// Every request goes to the server itself, never to a cache on the way.
constexpr const char* kRequestHeaders[] = {"Accept: */*", "Cache-Control: no-cache", "Pragma: no-cache"};
// Only web addresses, also after redirects: a server must not send the client to file:// or ftp://.
constexpr char kAllowedProtocols[] = "http,https";
constexpr std::size_t kPieceBytes = 10240;  // the unit the progress counts

// Download progress in percent.
constexpr int kProgressBegin = 0;
constexpr int kProgressSession = 2;  // the transfer handle exists
constexpr int kProgressOpen = 8;     // the server answered
constexpr int kProgressBody = 10;    // the body starts
constexpr int kProgressOfBody = 90;  // the share of the pieces
constexpr int kProgressDone = 100;

struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// The library's global set-up is not thread-safe; once per process, before the first handle.
EasyHandle MakeEasyHandle() {
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return EasyHandle(curl_easy_init());
}

HeaderList MakeRequestHeaders() {
    HeaderList list;
    for (const char* header : kRequestHeaders) {
        curl_slist* longer = curl_slist_append(list.get(), header);
        if (!longer) return {};
        (void)list.release();  // the longer list now owns the old nodes
        list.reset(longer);
    }
    return list;
}

long ResponseCode(CURL* curl) {
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

// A redirect that was not followed or an informational answer is no body to keep.
bool IsSuccessStatus(long code) { return code >= 200 && code < 300; }

// The receiving end of one transfer: the continue flag, the size cap and
// where the bytes go.
struct Receiver {
    const HttpClient* client = nullptr;
    std::size_t limit = 0;
    std::size_t received = 0;
    std::function<bool(const char* data, std::size_t size)> sink;
};

std::size_t ReceiveBody(char* data, std::size_t size, std::size_t count, void* user) {
    Receiver& receiver = *static_cast<Receiver*>(user);
    const std::size_t length = size * count;
    if (!receiver.client->Continuing()) return 0;
    // The size cap is enforced here: the library does not stop a body whose length was not announced.
    if (length > receiver.limit - receiver.received) return 0;
    if (!receiver.sink(data, length)) return 0;
    receiver.received += length;
    return length;
}

// Called between pieces and about once a second while nothing arrives, so a
// cleared flag also ends a transfer that waits on a silent server.
int CheckContinue(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Receiver*>(user)->client->Continuing() ? 0 : 1;
}

bool Configure(CURL* curl, const std::string& url, curl_slist* headers, Receiver& receiver,
               const HttpLimits& limits, std::chrono::milliseconds deadline) {
    const CURLcode results[] = {
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str()),
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kAllowedProtocols),
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols),
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L),
        // At most this many redirects: a loop between two addresses ends.
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.max_redirects),
        // Certificates are checked: an update must come from the server it names.
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L),
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L),
        // An unreachable or stalled server ends the request instead of holding the worker.
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect_timeout.count())),
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.low_speed_bytes),
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.low_speed_time.count())),
        // A server that trickles just enough bytes to stay above the low
        // speed still ends by the deadline.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(deadline.count())),
        // An announced length above the cap is refused before the body starts.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(receiver.limit)),
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L),
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L),  // the worker thread must not get the library's signals
        curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent),
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers),
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &ReceiveBody),
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiver),
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CheckContinue),
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &receiver),
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L),
    };
    return std::all_of(std::begin(results), std::end(results), [](CURLcode r) { return r == CURLE_OK; });
}

// Where a download goes once the server has answered: the temporary file
// beside the destination, and the progress per piece.
class DownloadTarget {
public:
    DownloadTarget(CURL* curl, std::filesystem::path file, std::function<void(int)> post)
        : curl_(curl), file_(std::move(file)), post_(std::move(post)) {}

    // The server has answered: the old file goes and the new one starts.
    // Runs once; later calls repeat the first answer.
    bool Begin() {
        if (begun_) return ready_;
        begun_ = true;
        if (!IsSuccessStatus(ResponseCode(curl_))) return false;
        curl_off_t length = -1;
        curl_easy_getinfo(curl_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        total_pieces_ = length > 0 ? static_cast<std::size_t>(length) / kPieceBytes : 0;
        post_(kProgressOpen);
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
        // The body goes to a temporary file beside the destination and takes its name only when complete.
        ready_ = partial_.Open(file_);
        if (ready_) post_(kProgressBody);
        return ready_;
    }

    bool Append(const char* data, std::size_t length) {
        if (!Begin() || !partial_.Write(data, length)) return false;
        received_ += length;
        while (total_pieces_ != 0 && posted_pieces_ < received_ / kPieceBytes) {
            ++posted_pieces_;
            const std::size_t percent = kProgressBody + posted_pieces_ * kProgressOfBody / total_pieces_;
            // A body longer than announced stays at 100.
            post_(static_cast<int>(std::min<std::size_t>(percent, kProgressDone)));
        }
        return true;
    }

    bool Finish() { return Begin() && partial_.Commit(); }

private:
    CURL* curl_;
    std::filesystem::path file_;
    std::function<void(int)> post_;
    PartialFile partial_;
    bool begun_ = false;
    bool ready_ = false;
    std::size_t total_pieces_ = 0;
    std::size_t posted_pieces_ = 0;
    std::size_t received_ = 0;
};

}  // namespace

std::chrono::milliseconds HttpLimits::DownloadDeadline() const {
    const std::size_t rate = std::max<std::size_t>(download_floor_rate, 1);
    return download_deadline_base + std::chrono::milliseconds(max_download_bytes / rate * 1000);
}

HttpClient::HttpClient(HttpLimits limits) : limits_(limits) {}

void HttpClient::Post(const DownloadProgress& progress, int percent) {
    if (last_posted_.exchange(percent) == percent) return;
    if (progress) progress(percent);
}

int HttpClient::GetText(const std::string& url, std::string& text) {
    continue_.store(true);
    text.clear();
    if (!Continuing()) return kHttpCancelled;
    EasyHandle curl = MakeEasyHandle();
    if (!curl) return kHttpNoSession;
    HeaderList headers = MakeRequestHeaders();
    std::string body;
    Receiver receiver{this, limits_.max_text_bytes, 0, [&body](const char* data, std::size_t length) {
                          body.append(data, length);
                          return true;
                      }};
    if (!headers || !Configure(curl.get(), url, headers.get(), receiver, limits_, limits_.text_deadline)) {
        return kHttpFailed;
    }
    const CURLcode result = curl_easy_perform(curl.get());
    if (!Continuing()) {
        text = SanitiseUtf8(body);
        return kHttpCancelled;
    }
    if (result != CURLE_OK || !IsSuccessStatus(ResponseCode(curl.get()))) return kHttpFailed;
    text = SanitiseUtf8(body);  // a server's bytes are not trusted to be UTF-8
    return kHttpSuccess;
}

int HttpClient::DownloadFile(const std::string& url, const std::filesystem::path& file,
                             const DownloadProgress& progress) {
    continue_.store(true);
    last_posted_.store(-1);  // every download shows its whole sequence from 0
    if (!Continuing()) return kHttpCancelled;
    Post(progress, kProgressBegin);
    EasyHandle curl = MakeEasyHandle();
    if (!curl) return kHttpNoSession;
    Post(progress, kProgressSession);
    HeaderList headers = MakeRequestHeaders();
    DownloadTarget target(curl.get(), file, [this, &progress](int percent) { Post(progress, percent); });
    Receiver receiver{this, limits_.max_download_bytes, 0,
                      [&target](const char* data, std::size_t length) { return target.Append(data, length); }};
    if (!headers ||
        !Configure(curl.get(), url, headers.get(), receiver, limits_, limits_.DownloadDeadline())) {
        return kHttpFailed;
    }
    const CURLcode result = curl_easy_perform(curl.get());
    if (!Continuing()) return kHttpCancelled;
    if (result != CURLE_OK || !target.Finish()) return kHttpFailed;
    Post(progress, kProgressDone);
    return kHttpSuccess;
}

}  // namespace vantrel
