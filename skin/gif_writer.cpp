/*
 * Encodes an indexed animation as a GIF89a byte stream. EncodeGif first runs CheckGif and returns
 * an empty result on any problem. Otherwise it writes the header with the global colour table and
 * the loop block. Then, for each frame, it writes a graphic control extension, a full-canvas image
 * descriptor and the LZW data cut into sub-blocks, and it ends with the trailer. LzwCompress
 * drives an LzwDictionary and a BitPacker, and the code size it gets must equal the one PutFrame
 * writes before the data.
 */
#include "skin/gif_writer.h"

#include <algorithm>
#include <string_view>

namespace skin {
namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kMaxCodes = 1 << kMaxCodeBits;  // 4096 dictionary entries
constexpr int kSubBlockBytes = 255;           // payload of one data sub-block

// Graphic control extension, packed field: disposal method 2 (restore to
// background) in bits 2-4, so a transparent pixel never shows the frame before.
constexpr std::uint8_t kDisposeToBackground = 2 << 2;
// Bit 0 of the packed field: the frame's transparent index is in use.
constexpr std::uint8_t kTransparentFlag = 0x01;

// Codes are packed least significant bit first, as GIF decoders read them.
class BitPacker {
public:
    void Put(int code, int bits) {
        // At most 7 bits are pending on entry and codes are at most 12 bits wide, so 19 bits fit
        // the 32-bit buffer. For example, Put(256, 9) with nothing pending emits 0x00 and keeps
        // one bit pending.
        pending_ |= static_cast<std::uint32_t>(code) << pending_bits_;
        pending_bits_ += bits;
        while (pending_bits_ >= 8) {
            bytes_.push_back(static_cast<std::uint8_t>(pending_ & 0xFF));
            pending_ >>= 8;
            pending_bits_ -= 8;
        }
    }
    std::vector<std::uint8_t> Finish() {
        // Flushes the last partial byte, with zero padding in its high bits.
        if (pending_bits_ > 0) {
            bytes_.push_back(static_cast<std::uint8_t>(pending_ & 0xFF));
        }
        pending_ = 0;
        pending_bits_ = 0;
        return std::move(bytes_);
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint32_t pending_ = 0;
    int pending_bits_ = 0;
};

// The code dictionary: child[code * 256 + index] is the code of the string
// `code` followed by `index`, 0 where none exists yet (0 is never a child).
class LzwDictionary {
public:
    explicit LzwDictionary(int min_code_size)
        : clear_code_(1 << min_code_size), first_free_(clear_code_ + 2), child_(kMaxCodes * 256, 0) {
        Reset();
    }
    void Reset() {
        std::fill(child_.begin(), child_.end(), std::uint16_t{0});
        next_code_ = first_free_;
    }
    int Find(int prefix, std::uint8_t index) const { return child_[Slot(prefix, index)]; }
    // Adds prefix+index as the next code; returns the code it took.
    int Add(int prefix, std::uint8_t index) {
        child_[Slot(prefix, index)] = static_cast<std::uint16_t>(next_code_);
        return next_code_++;
    }
    // Becomes true right after code 4095 is added, before any code would need 13 bits.
    bool Full() const { return next_code_ >= kMaxCodes; }
    int ClearCode() const { return clear_code_; }
    int EndCode() const { return clear_code_ + 1; }

private:
    static std::size_t Slot(int prefix, std::uint8_t index) {
        return static_cast<std::size_t>(prefix) * 256 + index;
    }
    int clear_code_;
    int first_free_;
    int next_code_ = 0;
    std::vector<std::uint16_t> child_;
};

void PutU16(std::vector<std::uint8_t>& out, int value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutText(std::vector<std::uint8_t>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

// Bits per palette index in the header's table size field: the table holds
// 2^(field + 1) entries.
int TableSizeField(int colours) {
    int field = 0;
    // The smallest field whose table of 2^(field + 1) entries holds `colours`: 1 colour gives 0, 3
    // colours give 1 (4 entries), 256 give 7.
    while ((2 << field) < colours) {
        ++field;
    }
    return field;
}

void PutHeader(std::vector<std::uint8_t>& out, const GifAnimation& animation) {
    PutText(out, "GIF89a");
    PutU16(out, animation.width);
    PutU16(out, animation.height);
    const int field = TableSizeField(static_cast<int>(animation.palette.size()));
    // Global table present (bit 7), 8 bits of colour resolution (bits 4-6), table size.
    out.push_back(static_cast<std::uint8_t>(0x80 | (7 << 4) | field));
    out.push_back(0);  // background colour index
    out.push_back(0);  // pixel aspect ratio: not given
    const int entries = 2 << field;
    for (int i = 0; i < entries; ++i) {
        // Entries past the palette are padded with black, because the table size must be a power
        // of two.
        const std::uint32_t rgb = i < static_cast<int>(animation.palette.size()) ? animation.palette[i] : 0;
        out.push_back(static_cast<std::uint8_t>((rgb >> 16) & 0xFF));
        out.push_back(static_cast<std::uint8_t>((rgb >> 8) & 0xFF));
        out.push_back(static_cast<std::uint8_t>(rgb & 0xFF));
    }
}

void PutLoopBlock(std::vector<std::uint8_t>& out, int loop_count) {
    // Application extension: introducer, label, block size 11 for the identifier, then a 3-byte
    // sub-block (id 1 and the loop count), and the terminator.
    out.insert(out.end(), {0x21, 0xFF, 0x0B});
    PutText(out, "NETSCAPE2.0");
    out.insert(out.end(), {0x03, 0x01});
    PutU16(out, loop_count);
    out.push_back(0);
}

void PutGraphicControl(std::vector<std::uint8_t>& out, const GifFrame& frame, int transparent_index) {
    out.insert(out.end(), {0x21, 0xF9, 0x04});
    const bool transparent = transparent_index >= 0;
    out.push_back(static_cast<std::uint8_t>(kDisposeToBackground | (transparent ? kTransparentFlag : 0)));
    PutU16(out, frame.delay_cs);
    out.push_back(static_cast<std::uint8_t>(transparent ? transparent_index : 0));
    out.push_back(0);
}

void PutSubBlocks(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& data) {
    // For example, 600 bytes become sub-blocks of 255, 255 and 90 bytes, each led by its length,
    // followed by the zero terminator.
    for (std::size_t at = 0; at < data.size(); at += kSubBlockBytes) {
        const std::size_t length = std::min<std::size_t>(kSubBlockBytes, data.size() - at);
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    out.push_back(0);  // block terminator
}

void PutFrame(std::vector<std::uint8_t>& out, const GifAnimation& animation, const GifFrame& frame) {
    PutGraphicControl(out, frame, animation.transparent_index);
    out.push_back(0x2C);  // image descriptor: the whole canvas, no local table, not interlaced
    PutU16(out, 0);
    PutU16(out, 0);
    PutU16(out, animation.width);
    PutU16(out, animation.height);
    out.push_back(0);
    // FrameFits has already checked every index against the palette size, so each index is below 1
    // << code_size, as LzwCompress requires.
    const int code_size = MinCodeSize(static_cast<int>(animation.palette.size()));
    out.push_back(static_cast<std::uint8_t>(code_size));
    PutSubBlocks(out, LzwCompress(frame.indices, code_size));
}

bool FrameFits(const GifFrame& frame, const GifAnimation& animation) {
    // CheckGif tests the size before it calls this, so both factors are at least 1.
    const std::size_t pixels = static_cast<std::size_t>(animation.width) * static_cast<std::size_t>(animation.height);
    if (frame.indices.size() != pixels) {
        return false;
    }
    const std::size_t colours = animation.palette.size();
    return std::all_of(frame.indices.begin(), frame.indices.end(),
                       [colours](std::uint8_t index) { return index < colours; });
}

}  // namespace

int MinCodeSize(int colours) {
    int bits = 2;
    // GIF needs at least 2 bits even for two colours: 1-4 colours give 2, 5-8 give 3, and 256 give
    // 8.
    while (bits < 8 && (1 << bits) < colours) {
        ++bits;
    }
    return bits;
}

std::vector<std::uint8_t> LzwCompress(const std::vector<std::uint8_t>& indices, int min_code_size) {
    LzwDictionary dictionary(min_code_size);
    BitPacker packer;
    int code_bits = min_code_size + 1;
    packer.Put(dictionary.ClearCode(), code_bits);
    if (indices.empty()) {
        packer.Put(dictionary.EndCode(), code_bits);
        return packer.Finish();
    }
    // `prefix` is the code of the longest run matched so far; a single index is its own code.
    int prefix = indices.front();
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const std::uint8_t index = indices[i];
        // Zero means no such string yet, since 0 is never a child code.
        const int longer = dictionary.Find(prefix, index);
        if (longer != 0) {
            prefix = longer;
            continue;
        }
        packer.Put(prefix, code_bits);
        const int added = dictionary.Add(prefix, index);
        // The decoder learns each code one step later; it widens its codes
        // once the next free code no longer fits, and so must we.
        if (added >= (1 << code_bits) && code_bits < kMaxCodeBits) {
            // For example, with min_code_size 2, codes start at 3 bits and adding code 8 widens
            // them to 4; 12 bits is the ceiling.
            ++code_bits;
        }
        if (dictionary.Full()) {
            // When the table is full, a clear code goes out at the current width of 12 bits, and
            // both sides start over with fresh codes at the narrow width.
            packer.Put(dictionary.ClearCode(), code_bits);
            dictionary.Reset();
            code_bits = min_code_size + 1;
        }
        // The index that broke the match starts the next run.
        prefix = index;
    }
    // Flushes the pending run, then writes the end code, both at the current width.
    packer.Put(prefix, code_bits);
    packer.Put(dictionary.EndCode(), code_bits);
    return packer.Finish();
}

GifProblem CheckGif(const GifAnimation& animation) {
    // The checks run in this order, and only the first problem found is returned.
    if (animation.width < 1 || animation.height < 1 || animation.width > 0xFFFF || animation.height > 0xFFFF) {
        return GifProblem::kBadSize;
    }
    if (animation.palette.empty() || animation.palette.size() > 256) {
        return GifProblem::kBadPalette;
    }
    if (animation.transparent_index >= static_cast<int>(animation.palette.size()) ||
        animation.transparent_index < -1) {
        return GifProblem::kBadTransparency;
    }
    if (animation.loop_count < 0 || animation.loop_count > 0xFFFF) {
        return GifProblem::kBadLoop;
    }
    if (animation.frames.empty()) {
        return GifProblem::kNoFrames;
    }
    for (const GifFrame& frame : animation.frames) {
        if (!FrameFits(frame, animation)) {
            return GifProblem::kBadFrame;
        }
        if (frame.delay_cs < 0 || frame.delay_cs > 0xFFFF) {
            return GifProblem::kBadDelay;
        }
    }
    return GifProblem::kNone;
}

std::vector<std::uint8_t> EncodeGif(const GifAnimation& animation) {
    if (CheckGif(animation) != GifProblem::kNone) {
        return {};
    }
    std::vector<std::uint8_t> out;
    PutHeader(out, animation);
    PutLoopBlock(out, animation.loop_count);
    for (const GifFrame& frame : animation.frames) {
        PutFrame(out, animation, frame);
    }
    out.push_back(0x3B);  // trailer
    return out;
}

}  // namespace skin
