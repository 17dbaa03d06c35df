/*
 * Tests the frame checks CheckCommandFrame and CheckUpdateFrame. Each returns a reason, and the
 * tests treat an empty result as accepted. One table lists every kind of configuration command the
 * host sends and expects each to pass. Tables of Broken cases then change one field of an
 * otherwise well-formed frame and expect the reason named for that field. The update reports built
 * by UpdateStart, UpdateData and UpdateFinish get the same treatment.
 */
#include "emu/frame_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "emu/emu_test_support.h"
#include "emu/update_reports.h"

namespace vantrel::emu {
namespace {

using test::Bytes;
using test::MakeCommand;
using test::MakeGet;
using test::UpdateData;
using test::UpdateFinish;
using test::UpdateStart;

// Converting to std::string makes EXPECT_EQ compare contents and print the reason readably when a
// check fails.
std::string Check(const Bytes& packet) { return std::string(CheckCommandFrame(packet)); }
std::string CheckUpdate(const Bytes& packet) { return std::string(CheckUpdateFrame(packet)); }

// The lighting data is a mode byte, a second byte, a colour count, then 21 colour bytes (7 colours
// of 3), 24 bytes in all, which matches length 0x18. With a count of 6 the same 21 bytes no longer
// match the count, and that case fails as "argument".
Bytes Colours(std::uint8_t mode, std::uint8_t count) {
    Bytes data = {mode, 0x35, count};
    for (int i = 0; i < 21; ++i) data.push_back(static_cast<std::uint8_t>(i + 1));
    return data;
}

Bytes Filled(std::size_t size, std::uint8_t value) { return Bytes(size, value); }

TEST(CheckCommandFrame, EveryKindOfCommandTheHostSendsIsTaken) {
    // Here the length byte does not always equal the data size. DPI stages use 0x25 with 25 bytes,
    // and the key table uses 0x0F with 27 bytes, while 0x19 and 0x1B for those codes are refused
    // below. For macros, the packet field carries the packet index in the high nibble and the
    // count in the low one: 0x02 is packet 0 of 2 and 0x12 is packet 1 of 2.
    const std::vector<Bytes> commands = {
        MakeGet(0x10), MakeGet(0x11), MakeGet(0x15), MakeGet(0x20),
        MakeCommand(0x02, 0x01, 0x01, {0x04}),
        MakeCommand(0x03, 0x01, 0x25, Filled(25, 0x11)),
        MakeCommand(0x04, 0x01, 0x12, Filled(18, 0xA0)),
        MakeCommand(0x05, 0x01, 0x02, {0x00, 0x7A}),
        MakeCommand(0x05, 0x01, 0x03, {0x01, 0x7A, 0x00}),
        MakeCommand(0x05, 0x01, 0x18, Colours(0x02, 7)),
        MakeCommand(0x05, 0x01, 0x05, {0x03, 0x7A, 0x11, 0x22, 0x33}),
        MakeCommand(0x05, 0x01, 0x00),  // a mode the host has no layout for
        MakeCommand(0x06, 0x01, 0x05, {0x02, 0x01, 0x00}),
        MakeCommand(0x07, 0x01, 0x04, {0x05, 0x00, 0x01, 0x0C}),
        MakeCommand(0x08, 0x01, 0x01, {0x03}),               // a macro without events
        MakeCommand(0x08, 0x01, 0x19, Filled(25, 0x30)),     // six events
        MakeCommand(0x08, 0x02, 0x1B, Filled(27, 0x30)),     // seven events: 27 bytes, then 2
        MakeCommand(0x08, 0x12, 0x02, Filled(2, 0x30)),
        MakeCommand(0x09, 0x01, 0x0F, Filled(27, 0x70)),     // the key table fills every data byte
        MakeCommand(0x0E, 0x01, 0x01, {0x01}),
        MakeCommand(0x0F, 0x01, 0x01, {0xFF}),
    };
    for (const Bytes& command : commands) {
        // std::hex stays set on the stream, so the packet field is printed in hex as well.
        EXPECT_EQ(Check(command), "") << "command 0x" << std::hex << int(command[1]) << " field " << int(command[3]);
    }
}

// `make` is a function, so each case builds its frame fresh when the loop runs, after the table is
// set up.
struct Broken {
    const char* what;
    std::function<Bytes()> make;
    const char* reason;
};

TEST(CheckCommandFrame, EachFieldThatBreaksTheProtocolNamesItsReason) {
    // MakeCommand always writes a correct checksum, so each case fails only for the field it
    // changes. Take the macro lengths as an example: a first packet of 27 bytes holds the slot
    // byte and 26 event bytes, so the last packet must bring the total to 1 + 4n. A length of 2
    // gives 29 bytes, or seven events, but 3 ends inside an event.
    const Broken cases[] = {
        {"a 33-byte write", [] { Bytes get = MakeGet(0x10); get.resize(33); return get; }, "write-length"},
        {"a 66-byte write", [] { Bytes get = MakeGet(0x10); get.push_back(0); return get; }, "write-length"},
        {"report number 1", [] { Bytes get = MakeGet(0x10); get[0] = 1; return get; }, "report-number"},
        {"a wrong checksum", [] { Bytes set = MakeCommand(0x02, 0x01, 0x01, {0x08}); ++set[32]; return set; }, "checksum"},
        {"a byte after the checksum", [] { Bytes get = MakeGet(0x10); get[40] = 1; return get; }, "padding"},
        {"a status byte", [] { Bytes get = MakeGet(0x10); get[2] = 1; return get; }, "status"},
        {"an unknown code", [] { return MakeGet(0x33); }, "code"},
        {"a get with a packet field", [] { return MakeCommand(0x12, 0x01, 0x00); }, "packet-field"},
        {"a set without one", [] { return MakeCommand(0x02, 0x00, 0x01, {0x08}); }, "packet-field"},
        {"a get with a length", [] { return MakeCommand(0x13, 0x00, 0x01); }, "length"},
        {"a get with data", [] { return MakeCommand(0x13, 0x00, 0x00, {0x01}); }, "data"},
        {"the report rate with two bytes", [] { return MakeCommand(0x02, 0x01, 0x02, {0x08}); }, "length"},
        {"DPI stages counted as 25", [] { return MakeCommand(0x03, 0x01, 0x19, Filled(25, 1)); }, "length"},
        {"the key table counted as 27", [] { return MakeCommand(0x09, 0x01, 0x1B, Filled(27, 1)); }, "length"},
        {"a byte past the report rate", [] { return MakeCommand(0x02, 0x01, 0x01, {0x08, 0x01}); }, "data"},
        {"a byte past the sensor options", [] { return MakeCommand(0x06, 0x01, 0x05, {1, 0, 1, 9}); }, "data"},
        {"a lighting step of 2", [] { return MakeCommand(0x0E, 0x01, 0x01, {0x02}); }, "argument"},
        {"a restore of 0xFE", [] { return MakeCommand(0x0F, 0x01, 0x01, {0xFE}); }, "argument"},
        {"lighting mode 6", [] { return MakeCommand(0x05, 0x01, 0x02, {0x06, 0x55}); }, "argument"},
        {"mode 3 without its colour", [] { return MakeCommand(0x05, 0x01, 0x02, {0x03, 0x55}); }, "length"},
        {"mode 2 with six colours", [] { return MakeCommand(0x05, 0x01, 0x18, Colours(0x02, 6)); }, "argument"},
        {"mode 1 without its 0", [] { return MakeCommand(0x05, 0x01, 0x03, {0x01, 0x55, 0x04}); }, "argument"},
        {"no lighting data but a mode", [] { return MakeCommand(0x05, 0x01, 0x00, {0x03}); }, "data"},
        {"a macro packet 0 of 0", [] { return MakeCommand(0x08, 0x00, 0x01, {0x03}); }, "packet-field"},
        {"a macro packet 2 of 2", [] { return MakeCommand(0x08, 0x22, 0x02, {0x03, 0x30}); }, "packet-field"},
        {"an empty macro packet", [] { return MakeCommand(0x08, 0x01, 0x00); }, "length"},
        {"a one-packet macro of 26 bytes", [] { return MakeCommand(0x08, 0x01, 0x1A, Filled(26, 1)); }, "length"},
        {"a first packet that is not full", [] { return MakeCommand(0x08, 0x02, 0x1A, Filled(26, 1)); }, "length"},
        {"a last packet ending inside an event", [] { return MakeCommand(0x08, 0x12, 0x03, Filled(3, 1)); }, "length"},
        {"a byte past the macro data", [] { return MakeCommand(0x08, 0x01, 0x01, {0x03, 0x30}); }, "data"},
    };
    // A frame that passes, or one refused for a different reason, fails here and prints the case's
    // description.
    for (const Broken& broken : cases) {
        EXPECT_EQ(Check(broken.make()), broken.reason) << broken.what;
    }
}

TEST(CheckUpdateFrame, StartDataAndFinishReportsAreTaken) {
    EXPECT_EQ(CheckUpdate(UpdateStart()), "");
    EXPECT_EQ(CheckUpdate(UpdateFinish()), "");
    for (std::size_t blocks = 1; blocks <= 3; ++blocks) {
        // Up to three blocks per report are accepted, and "80 block bytes" below shows that a
        // fourth is not.
        const std::vector<std::vector<std::uint8_t>> data(blocks, std::vector<std::uint8_t>(16, 0x42));
        EXPECT_EQ(CheckUpdate(UpdateData(0, data)), "") << blocks << " blocks";
    }
    // The short block here is number 6 and holds four bytes.
    EXPECT_EQ(CheckUpdate(UpdateData(6, {{1, 2, 3, 4}})), "") << "a short last block is padded inside its block";
}

TEST(CheckUpdateFrame, EachFixedByteThatIsWrongNamesItsReason) {
    // The last lambda captures `block` by reference; it stays alive until the loop below has
    // finished.
    const std::vector<std::uint8_t> block(16, 0x42);
    // Update reports are 64 bytes with no leading report 0, so inserting one makes a 65-byte write
    // that is refused. A block-byte count at byte 2 of 80 (over three blocks) or 50 (not a whole
    // number of blocks) is reported as "code". With one 20-byte block at 4..23, position 24 is the
    // first fill byte.
    const Broken cases[] = {
        {"a 65-byte write", [] { Bytes start = UpdateStart(); start.insert(start.begin(), 0x00); return start; }, "write-length"},
        {"report number 0", [] { Bytes start = UpdateStart(); start[0] = 0; return start; }, "report-number"},
        {"channel 3", [] { Bytes start = UpdateStart(); start[1] = 3; return start; }, "channel"},
        {"byte 3 set", [] { Bytes finish = UpdateFinish(); finish[3] = 1; return finish; }, "reserved"},
        {"code 7", [] { return test::UpdateControl(0x07, 0x01); }, "code"},
        {"80 block bytes", [] { Bytes start = UpdateStart(); start[2] = 80; return start; }, "code"},
        {"50 block bytes", [] { Bytes start = UpdateStart(); start[2] = 50; return start; }, "code"},
        {"a start with 2", [] { return test::UpdateControl(0x02, 0x02); }, "argument"},
        {"a finish with 1", [] { return test::UpdateControl(0x06, 0x01); }, "argument"},
        {"a start not filled", [] { Bytes start = UpdateStart(); start[63] = 0; return start; }, "fill"},
        {"one block and zeros after it", [&] { Bytes data = UpdateData(0, {block}); data[24] = 0; return data; }, "fill"},
    };
    for (const Broken& broken : cases) {
        EXPECT_EQ(CheckUpdate(broken.make()), broken.reason) << broken.what;
    }
}

}  // namespace
}  // namespace vantrel::emu
