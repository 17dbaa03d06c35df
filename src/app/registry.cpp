/*
 * Keeps small named values in one text key file of name=value lines. A read stats the file and
 * reads it whole, then takes the first line whose trimmed name matches, ignoring ASCII case. A
 * write needs the file to exist already. It locks the folder, rereads the file, replaces the first
 * matching line or appends one, and swaps the result in through a temporary file and a rename.
 * Values escape backslash, LF and CR, so each one stays on a single line.
 */
#include "app/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "app/paths.h"
#include "tool/numbers.h"

namespace vantrel {

namespace {

constexpr const char* kKeyFileName = "registry.ini";
constexpr const char* kTempFilePattern = ".registry.ini.XXXXXX";
constexpr const char* kLanguageValue = "LCID";
constexpr const char* kDeviceTypeValue = "DeviceType";
// A key file beyond this size is not one this program wrote; it is refused
// rather than read into memory.
constexpr off_t kMaxKeyFileBytes = 16 << 20;

// Owns one descriptor and closes it on destruction. A moved-from object holds -1, so only the new
// owner closes it. The destructor drops the close result, so callers that must know call Close
// first.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            Close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }

    bool valid() const { return fd_ >= 0; }
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a failed close can
    // mean lost data on some file systems).
    bool Close() {
        if (fd_ < 0) return true;
        const bool ok = ::close(fd_) == 0;
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
};

bool ReadAll(int fd, std::string& out) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried; any other error fails the whole read.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        out.append(buffer, static_cast<std::size_t>(got));
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        // A write that returns 0 counts as failure, so the loop cannot spin; a short write
        // continues with the rest.
        if (put <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

bool IsNameBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimName(std::string_view text) {
    while (!text.empty() && IsNameBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsNameBlank(text.back())) text.remove_suffix(1);
    return text;
}

char FoldCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

bool IsValidName(std::string_view name) {
    // The name is written before "=" on a line of its own, so "=", CR or LF in it would break the
    // file; a name of blanks only trims to nothing.
    return !TrimName(name).empty() && name.find_first_of("=\r\n") == std::string_view::npos;
}

std::string Escape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
    return out;
}

std::string Unescape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char next = i + 1 < value.size() ? value[i + 1] : '\0';
        // A backslash followed by a backslash, n or r is decoded; any other backslash, including a
        // trailing one, is kept, so a hand-written "C:\temp" reads back unchanged.
        if (value[i] == '\\' && (next == '\\' || next == 'n' || next == 'r')) {
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

// Calls `on_line(line, next_line_start)` with each line of `text` (without
// its LF and a CR before it); stops when it returns false.
template <typename OnLine>
void ForEachLine(std::string_view text, OnLine on_line) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The offsets let WithValue splice the text around one line. A last line without LF ends
        // at the text's end, and empty text gives no call.
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!on_line(line, start, next)) return;
        start = next;
    }
}

// The raw (still escaped) value of a line when it holds `name`.
std::optional<std::string_view> ValueOfLine(std::string_view line, std::string_view name) {
    const std::size_t equals = line.find('=');
    // Only the first "=" splits, so a value may hold more of them; blanks after "=" stay in the
    // value, since only the name is trimmed.
    if (equals == std::string_view::npos || !SameName(TrimName(line.substr(0, equals)), name)) return std::nullopt;
    return line.substr(equals + 1);
}

std::optional<std::string> FindValue(std::string_view text, std::string_view name) {
    std::optional<std::string> found;
    ForEachLine(text, [&](std::string_view line, std::size_t, std::size_t) {
        if (const auto value = ValueOfLine(line, name)) found = Unescape(*value);
        // Returning false once a value is found stops the scan, so the first matching line wins
        // over later duplicates.
        return !found;
    });
    return found;
}

// `text` with the first line of `name` replaced by `line`, or with `line`
// added at the end when the name is not there yet.
std::string WithValue(std::string_view text, std::string_view name, std::string_view line) {
    std::string out;
    bool replaced = false;
    ForEachLine(text, [&](std::string_view existing, std::size_t start, std::size_t next) {
        if (!ValueOfLine(existing, name)) return true;
        // Everything around the matched line is copied byte for byte; the new line always ends in
        // a bare LF, so a CR on that line is not kept.
        out.append(text.substr(0, start)).append(line).append("\n").append(text.substr(next));
        replaced = true;
        return false;
    });
    if (replaced) return out;
    out.assign(text);
    // Example: "A=1" without a final LF, plus the line "B=2", gives "A=1", LF, "B=2", LF.
    if (!out.empty() && out.back() != '\n') out += '\n';
    out.append(line).append("\n");
    return out;
}

// Writes `text` to a new file in `folder` and renames it over `target`, so a
// reader sees either the old or the new file, never a partial one.
bool ReplaceFileAtomically(const FileDescriptor& folder, const std::filesystem::path& target,
                           std::string_view text) {
    // The temporary file sits in the target's own folder, so the rename stays on one file system;
    // mkostemp fills in the pattern in place, which is why temp_path is a writable string.
    std::string temp_path = (target.parent_path() / kTempFilePattern).string();
    FileDescriptor temp(::mkostemp(temp_path.data(), O_CLOEXEC));
    if (!temp.valid()) return false;
    // Data is synced and the descriptor closed, both checked, before the rename, so the name never
    // points at contents not yet on disk; the folder is then synced so the rename persists.
    const bool written = WriteAll(temp.get(), text) && ::fsync(temp.get()) == 0 && temp.Close();
    if (!written || ::rename(temp_path.c_str(), target.c_str()) != 0) {
        ::unlink(temp_path.c_str());
        return false;
    }
    ::fsync(folder.get());
    return true;
}

}  // namespace

// Example: config home ~/.config and instance "Foo" give ~/.config/Foo/registry.ini.
Registry::Registry(std::filesystem::path config_home, std::string instance_name)
    : key_path_(std::move(config_home) / instance_name / kKeyFileName) {}

std::filesystem::path Registry::DefaultConfigHome() { return ConfigHome(); }

bool Registry::KeyExists() const { return OpenKey().state == KeyState::Opened; }

int Registry::ReadLanguage() const {
    const KeyContents key = OpenKey();
    if (key.state == KeyState::Opened) return ParseDecimal(FindValue(key.text, kLanguageValue).value_or(""));
    // A missing key is created empty and reported as 0, which ChooseLanguage replaces with the
    // system default; a failed creation or any other unreadable state gives kUnreadableLanguage.
    if (key.state == KeyState::Missing && CreateKey()) return 0;
    return kUnreadableLanguage;
}

bool Registry::WriteLanguage(int language_id) const { return WriteValue(kLanguageValue, FormatDecimal(language_id)); }

int Registry::ReadDeviceType() const { return ParseDecimal(ReadText(kDeviceTypeValue).value_or("")); }

bool Registry::WriteDeviceType(int device_type) const {
    return WriteValue(kDeviceTypeValue, FormatDecimal(device_type));
}

int Registry::ReadNamedValue(std::string_view name) const {
    const KeyContents key = OpenKey();
    if (key.state == KeyState::Opened) return ParseDecimal(FindValue(key.text, name).value_or(""));
    // Unlike ReadLanguage, every failure reads as 0.
    if (key.state == KeyState::Missing) CreateKey();
    return 0;
}

bool Registry::WriteNamedValue(std::string_view name, std::string_view text) const { return WriteValue(name, text); }

std::optional<std::string> Registry::ReadText(std::string_view name) const {
    const KeyContents key = OpenKey();
    if (key.state != KeyState::Opened) return std::nullopt;
    return FindValue(key.text, name);
}

Registry::KeyContents Registry::OpenKey() const {
    KeyContents key;
    const FileDescriptor file(::open(key_path_.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) {
        // Only a missing file or a missing folder on the way counts as Missing; other errors, such
        // as no permission, are Failed, so readers do not try to create the key.
        key.state = errno == ENOENT || errno == ENOTDIR ? KeyState::Missing : KeyState::Failed;
        return key;
    }
    struct stat info {};
    // A directory, a device or an oversized file is refused: the text is cleared and the state is
    // not set to Opened.
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxKeyFileBytes ||
        !ReadAll(file.get(), key.text)) {
        key.text.clear();
        return key;
    }
    key.state = KeyState::Opened;
    return key;
}

bool Registry::CreateKey() const {
    std::error_code error;
    std::filesystem::create_directories(key_path_.parent_path(), error);
    // Without O_TRUNC an existing file is kept as it is; the mode 0600, which the umask can only
    // narrow, keeps the key to its owner.
    const FileDescriptor file(::open(key_path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    return file.valid();
}

bool Registry::WriteValue(std::string_view name, std::string_view value) const {
    if (!IsValidName(name)) return false;
    // The lock is on the folder, not the key file, because the rename gives the file a new inode,
    // and a lock on the old one would not hold back a writer that opens the new one. It is
    // released when folder closes on return.
    const FileDescriptor folder(::open(key_path_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid() || ::flock(folder.get(), LOCK_EX) != 0) return false;
    // Rereading under the lock keeps values that another process, taking the same lock, wrote
    // meanwhile. A missing key is not created here, so writes fail until a read has made it.
    const KeyContents key = OpenKey();
    if (key.state != KeyState::Opened) return false;
    // The name is written trimmed, as the caller spelled it: writing "LCID" as 2052 over
    // "lcid=1033" leaves "LCID=2052".
    const std::string line = std::string(TrimName(name)) + "=" + Escape(value);
    return ReplaceFileAtomically(folder, key_path_, WithValue(key.text, TrimName(name), line));
}

}  // namespace vantrel
