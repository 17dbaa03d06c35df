/*
 * Builds the bytes the host would send and gives the tests a way to talk to a running emulator.
 * MakeCommand lays out a 65-byte configuration command and its checksum, and Report builds the
 * 64-byte answer a test expects back. SocketClient holds one connected descriptor per emulated
 * interface: it writes whole packets, and reads one packet at a time with a poll time-out.
 * Eventually polls a condition until a two-second deadline. JsonReader walks a text once by
 * recursive descent, records the top-level object keys when asked, and says whether the whole text
 * was one JSON value.
 */
#pragma once

// Helpers shared by the emulator's tests: commands built as the host
// builds them, a socket client, and a small JSON reader.

#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "emu/unix_socket.h"

namespace vantrel::emu::test {

using Bytes = std::vector<std::uint8_t>;

// A 65-byte command: report number 0, code, status 0, packet field, length,
// data from position 5, checksum of positions 5..31 at 32.
inline Bytes MakeCommand(std::uint8_t code, std::uint8_t packet_field, std::uint8_t length, const Bytes& data = {}) {
    // The vector starts as all zeros, so the report number at 0, the status at 2 and every byte
    // past the data and the checksum stay 0 unless written below.
    Bytes command(65, 0);
    command[1] = code;
    command[3] = packet_field;
    command[4] = length;
    // Data longer than 60 bytes is cut off at position 64. Only positions 5..31 count toward the
    // checksum, and data that reaches position 32 is overwritten by the checksum afterwards.
    for (std::size_t i = 0; i < data.size() && 5 + i < 65; ++i) {
        command[5 + i] = data[i];
    }
    // The sum of 27 bytes fits easily in an unsigned, and only its low byte is kept. For example,
    // data {0x04} gives 0x04, and 27 bytes of 0xFF sum to 0x1AE5 and store 0xE5.
    unsigned sum = 0;
    for (std::size_t i = 5; i < 32; ++i) {
        sum += command[i];
    }
    command[32] = static_cast<std::uint8_t>(sum);
    return command;
}

// A get has no packet field, no length and no data, so its checksum byte comes out 0.
inline Bytes MakeGet(std::uint8_t code) { return MakeCommand(code, 0x00, 0x00); }

// 64 bytes: the given ones, then zeros.
inline std::array<std::uint8_t, 64> Report(std::initializer_list<std::uint8_t> head) {
    // The array is zero-initialised, so every byte after `head` compares as 0 against an answer.
    std::array<std::uint8_t, 64> report{};
    std::size_t at = 0;
    for (std::uint8_t byte : head) {
        report[at++] = byte;
    }
    return report;
}

// A client of one emulated interface, as the host's backend would be.
class SocketClient {
public:
    // Success is judged only by whether the descriptor returned by ConnectSeqPacket is valid.
    bool Connect(const std::filesystem::path& path) {
        fd_ = ConnectSeqPacket(path);
        return fd_.Valid();
    }
    bool Write(const Bytes& packet) {
        // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE in
        // the test process. A send that writes fewer bytes than the packet holds counts as
        // failure.
        return ::send(fd_.Get(), packet.data(), packet.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(packet.size());
    }
    // One packet; nothing on time-out; an empty packet on end of file or error.
    std::optional<Bytes> Read(int timeout_ms = 2000) {
        pollfd entry{fd_.Get(), POLLIN, 0};
        // A return of 0 from poll means the time-out passed and a negative one means poll failed;
        // both give nullopt.
        if (::poll(&entry, 1, timeout_ms) <= 0) {
            return std::nullopt;
        }
        // A seqpacket recv returns one record. The 4096-byte buffer is far larger than a 64- or
        // 65-byte report.
        Bytes buffer(4096);
        const ssize_t got = ::recv(fd_.Get(), buffer.data(), buffer.size(), 0);
        // recv returns 0 on an orderly close and -1 on error; both shrink the buffer to an empty
        // packet, which is how callers tell them apart from a time-out.
        buffer.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return buffer;
    }
    // Writes and waits for the acknowledgement.
    bool WriteAcknowledged(const Bytes& packet) {
        if (!Write(packet)) {
            return false;
        }
        // This uses Read's default of 2000 ms. Only a packet holding exactly the single byte 0x06
        // counts as acknowledged; a time-out, an empty packet or any other content gives false.
        const auto ack = Read();
        return ack && *ack == Bytes{0x06};
    }

private:
    UniqueFd fd_;
};

// Waits up to two seconds for `done` to hold.
template <typename Condition>
bool Eventually(Condition done) {
    // steady_clock is used so a change to the wall clock cannot shorten or stretch the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) {
            return true;
        }
        // The 5 ms pause keeps the loop from spinning while the other process works.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last check after the deadline, so a condition that became true during the final sleep
    // still counts.
    return done();
}

// Checks that a text is one well-formed JSON value and, for an object,
// collects its top-level keys in order. Enough for the state object.
class JsonReader {
public:
    // Only a view of `text` is kept, so the caller's string must outlive the reader. at_ is never
    // reset, so a second call to Valid starts at the end of the text and returns false.
    explicit JsonReader(std::string_view text) : text_(text) {}

    // keys_ is replaced on each call. Any non-space text left after the value makes the result
    // false; for example, "{} x" stops with at_ at the x.
    bool Valid(std::vector<std::string>* top_keys = nullptr) {
        keys_ = top_keys;
        SkipSpace();
        if (!Value(0)) {
            return false;
        }
        SkipSpace();
        return at_ == text_.size();
    }

private:
    bool Value(int depth) {
        // The depth limit of 32 bounds the recursion, so deeply nested input is refused instead of
        // exhausting the stack.
        if (at_ >= text_.size() || depth > 32) {
            return false;
        }
        const char c = text_[at_];
        if (c == '{') return Object(depth);
        if (c == '[') return Array(depth);
        if (c == '"') return String(nullptr);
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) return Number();
        // A literal that fails to match leaves at_ unchanged, so the next word can be tried from
        // the same place.
        return Literal("true") || Literal("false") || Literal("null");
    }
    bool Object(int depth) {
        ++at_;
        SkipSpace();
        if (Peek('}')) {
            ++at_;
            return true;
        }
        while (true) {
            SkipSpace();
            std::string key;
            if (!String(&key)) return false;
            // Only keys of the outermost object are recorded, in the order they appear; nested
            // keys are not, and a repeated key is pushed again.
            if (depth == 0 && keys_) keys_->push_back(key);
            SkipSpace();
            if (!Peek(':')) return false;
            ++at_;
            SkipSpace();
            if (!Value(depth + 1)) return false;
            SkipSpace();
            if (Peek('}')) {
                ++at_;
                return true;
            }
            // After a comma the loop expects a key string, so a trailing comma such as {"a":1,}
            // fails in String.
            if (!Peek(',')) return false;
            ++at_;
        }
    }
    bool Array(int depth) {
        ++at_;
        SkipSpace();
        if (Peek(']')) {
            ++at_;
            return true;
        }
        while (true) {
            SkipSpace();
            if (!Value(depth + 1)) return false;
            SkipSpace();
            if (Peek(']')) {
                ++at_;
                return true;
            }
            if (!Peek(',')) return false;
            ++at_;
        }
    }
    // The key gets the raw characters between the quotes. After a backslash the next character is
    // taken as it stands, so \" does not end the string and \n is stored as n.
    bool String(std::string* out) {
        if (!Peek('"')) return false;
        ++at_;
        while (at_ < text_.size() && text_[at_] != '"') {
            // Unescaped control characters below 0x20 are not allowed inside a JSON string.
            if (static_cast<unsigned char>(text_[at_]) < 0x20) return false;
            if (text_[at_] == '\\') ++at_;
            if (out && at_ < text_.size()) out->push_back(text_[at_]);
            ++at_;
        }
        if (at_ >= text_.size()) return false;
        ++at_;
        return true;
    }
    // The check is loose: any run of digits, '.', 'e', 'E', '+' and '-' passes if it ends in a
    // digit. So "1." and a lone "-" fail, while the exact number grammar is not enforced.
    bool Number() {
        const std::size_t start = at_;
        if (Peek('-')) ++at_;
        while (at_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.' ||
                                      text_[at_] == 'e' || text_[at_] == 'E' || text_[at_] == '+' ||
                                      text_[at_] == '-')) {
            ++at_;
        }
        return at_ > start && std::isdigit(static_cast<unsigned char>(text_[at_ - 1]));
    }
    bool Literal(std::string_view word) {
        if (text_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }
    bool Peek(char c) const { return at_ < text_.size() && text_[at_] == c; }
    void SkipSpace() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    // A null keys_ means the keys are not collected.
    std::vector<std::string>* keys_ = nullptr;
};

}  // namespace vantrel::emu::test
