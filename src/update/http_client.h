#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace vantrel {

// Results of GetText and DownloadFile.
constexpr int kHttpSuccess = 1;
constexpr int kHttpNoSession = 0;   // no transfer handle could be made
constexpr int kHttpFailed = -1;     // connection, protocol, HTTP status, time-out, size or file failure
constexpr int kHttpCancelled = -2;  // the continue flag was cleared

// What a transfer may take before it counts as failed. The defaults suit
// the update server; tests shorten the time-outs.
struct HttpLimits {
    std::chrono::milliseconds connect_timeout{15000};
    // A transfer slower than low_speed_bytes per second for low_speed_time
    // has stalled (whole seconds: that is the transfer library's resolution).
    long low_speed_bytes = 1;
    std::chrono::seconds low_speed_time{30};
    std::size_t max_download_bytes = std::size_t{64} << 20;
    std::size_t max_text_bytes = std::size_t{64} << 10;
    long max_redirects = 5;
    // Whole requests end by these deadlines however slowly bytes keep
    // coming: a version text within text_deadline, a download within
    // download_deadline_base plus the time its size cap takes at
    // download_floor_rate bytes per second.
    std::chrono::milliseconds text_deadline{15000};
    std::chrono::milliseconds download_deadline_base{30000};
    std::size_t download_floor_rate = std::size_t{64} << 10;

    std::chrono::milliseconds DownloadDeadline() const;
};

using DownloadProgress = std::function<void(int percent)>;

// HTTP and HTTPS requests of the update checks and downloads. One client
// serves one window; its requests run on the worker thread, and Cancel may
// be called from any thread: a running request notices it between pieces
// and returns kHttpCancelled.
class HttpClient {
public:
    explicit HttpClient(HttpLimits limits = {});
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The body of `url` as UTF-8 text (invalid sequences become U+FFFD).
    // `text` is set on success and on cancellation (what had arrived), and
    // emptied on failure.
    int GetText(const std::string& url, std::string& text);

    // Saves the body of `url` as `file`. Progress in percent goes to
    // `progress` (when set): 0, 2 once the transfer handle exists, 8 once
    // the server answers, 10, then 10 + k x 90 / (content length / 10240)
    // after each 10240-byte piece k when the length is known, and 100 at
    // the end; a value equal to the one posted last is not posted again.
    // Once the server answers, an existing `file` is deleted. The body is
    // written to a temporary file beside `file` and renamed only when the
    // download is complete, so a failed or cancelled download leaves neither
    // `file` nor the temporary file.
    int DownloadFile(const std::string& url, const std::filesystem::path& file, const DownloadProgress& progress);

    // Clears the continue flag: the running request stops at its next piece.
    void Cancel() { continue_.store(false); }
    // Cancels the running request and every later one: the program is
    // stopping. Any thread.
    void Close() {
        closed_.store(true);
        continue_.store(false);
    }
    // Takes requests again after Close.
    void Reopen() { closed_.store(false); }
    bool Continuing() const { return continue_.load() && !closed_.load(); }
    // The percent posted last by DownloadFile; -1 before the first.
    int LastPostedProgress() const { return last_posted_.load(); }
    const HttpLimits& Limits() const { return limits_; }

private:
    void Post(const DownloadProgress& progress, int percent);

    HttpLimits limits_;
    std::atomic<bool> continue_{false};
    std::atomic<bool> closed_{false};
    std::atomic<int> last_posted_{-1};
};

}  // namespace vantrel
