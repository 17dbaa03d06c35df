/*
 * Feeds update reports built by the test helpers into FirmwareReceiver::Take, then checks what
 * Progress reports: whether a transfer started and finished, the blocks and bytes taken, a SHA-256
 * of the taken bytes, and the counts of CRC and sequence errors. Each test uses a fresh receiver.
 * The tests pin down that one bad block blocks every later one, that a new start resets the
 * transfer, and that Take's result only says whether the report was accepted as an update report.
 */
#include "emu/firmware_receiver.h"

#include <gtest/gtest.h>

#include "emu/update_reports.h"

namespace vantrel::emu {
namespace {

using test::TestImage;
using test::UpdateData;
using test::UpdateFinish;
using test::UpdateReportsFor;
using test::UpdateStart;

// SHA-256 of TestImage(100) padded with twelve 0xFF bytes to 112 bytes.
constexpr const char* kPaddedImageSha256 = "4f2e5ec9cb65153e912e034ea175ce2c22c6d10aaef46a2259c30382215f6fd6";

TEST(FirmwareReceiverTest, AHundredByteImageArrivesAsSevenBlocks) {
    FirmwareReceiver receiver;
    const auto reports = UpdateReportsFor(TestImage(100));
    // Each data report carries up to three blocks, so the seven blocks of a 100-byte image go out
    // as 3, 3 and 1. Byte 2 of the last data report is therefore 20, the byte count of a single
    // block.
    ASSERT_EQ(reports.size(), 5u);  // start, 60, 60, 20, finish
    EXPECT_EQ(reports[3][2], 20);
    for (const auto& report : reports) {
        EXPECT_TRUE(receiver.Take(report));
    }
    const FirmwareProgress progress = receiver.Progress();
    EXPECT_TRUE(progress.started);
    EXPECT_TRUE(progress.finished);
    EXPECT_EQ(progress.blocks, 7);
    // 112 is 7 × 16, so the image is padded to whole blocks. The digest covers the padded bytes,
    // which is why it is compared against the 112-byte value.
    EXPECT_EQ(progress.bytes, 112u);
    EXPECT_EQ(progress.sha256, kPaddedImageSha256);
    EXPECT_EQ(progress.crc_errors, 0);
    EXPECT_EQ(progress.sequence_errors, 0);
}

TEST(FirmwareReceiverTest, ACorruptedCrcIsCountedAndTheBlockDropped) {
    FirmwareReceiver receiver;
    auto reports = UpdateReportsFor(TestImage(96));
    // 96 bytes make six blocks in two reports. When block 1 is dropped, only block 0 is taken, and
    // blocks 2 to 5 each arrive out of sequence, which gives the four sequence errors.
    reports[1][4 + 20 + 18] ^= 0xFF;  // CRC of block 1
    for (const auto& report : reports) {
        receiver.Take(report);
    }
    const FirmwareProgress progress = receiver.Progress();
    EXPECT_EQ(progress.crc_errors, 1);
    EXPECT_EQ(progress.blocks, 1);  // nothing is taken past the gap
    EXPECT_EQ(progress.sequence_errors, 4);
}

TEST(FirmwareReceiverTest, CorruptedDataFailsTheCrcToo) {
    FirmwareReceiver receiver;
    auto reports = UpdateReportsFor(TestImage(16));
    // 16 bytes make a single block, so the one corrupted block leaves nothing taken.
    reports[1][4 + 2 + 5] ^= 0x01;  // a data byte of block 0
    for (const auto& report : reports) {
        receiver.Take(report);
    }
    EXPECT_EQ(receiver.Progress().crc_errors, 1);
    EXPECT_EQ(receiver.Progress().blocks, 0);
}

TEST(FirmwareReceiverTest, ABlockOutOfSequenceIsCountedAndNotTaken) {
    FirmwareReceiver receiver;
    receiver.Take(UpdateStart());
    receiver.Take(UpdateData(0, {TestImage(16)}));
    // Block 2 arrives right after block 0, skipping block 1.
    receiver.Take(UpdateData(2, {TestImage(16)}));
    const FirmwareProgress progress = receiver.Progress();
    EXPECT_EQ(progress.blocks, 1);
    EXPECT_EQ(progress.sequence_errors, 1);
    EXPECT_EQ(progress.crc_errors, 0);
}

TEST(FirmwareReceiverTest, BlocksBeforeAStartAreNotTaken) {
    FirmwareReceiver receiver;
    // Without a start even block 0 counts as out of sequence, and sha256 stays empty instead of
    // holding a digest.
    receiver.Take(UpdateData(0, {TestImage(16)}));
    const FirmwareProgress progress = receiver.Progress();
    EXPECT_FALSE(progress.started);
    EXPECT_EQ(progress.blocks, 0);
    EXPECT_EQ(progress.sha256, "");
    EXPECT_EQ(progress.sequence_errors, 1);
}

TEST(FirmwareReceiverTest, AStartWithoutBlocksHashesNothing) {
    FirmwareReceiver receiver;
    receiver.Take(UpdateStart());
    // Once a transfer has started, the reported digest is that of zero bytes, even though no block
    // has arrived.
    EXPECT_EQ(receiver.Progress().sha256, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_FALSE(receiver.Progress().finished);
}

TEST(FirmwareReceiverTest, ANewStartForgetsTheEarlierTransfer) {
    FirmwareReceiver receiver;
    for (const auto& report : UpdateReportsFor(TestImage(100))) {
        receiver.Take(report);
    }
    // A second start resets both the block count and the finished flag of the completed transfer.
    receiver.Take(UpdateStart());
    EXPECT_EQ(receiver.Progress().blocks, 0);
    EXPECT_FALSE(receiver.Progress().finished);
}

TEST(FirmwareReceiverTest, ForeignReportsAreRefused) {
    FirmwareReceiver receiver;
    auto report = UpdateStart();
    // Each of these three reports is refused, and none of them starts a transfer.
    report[0] = 0x06;
    EXPECT_FALSE(receiver.Take(report));
    auto odd = UpdateStart();
    odd[2] = 30;  // not a whole number of blocks
    EXPECT_FALSE(receiver.Take(odd));
    EXPECT_FALSE(receiver.Take({}));
    EXPECT_FALSE(receiver.Progress().started);
}

TEST(FirmwareReceiverTest, AFinishWithoutAStartFinishesNothing) {
    FirmwareReceiver receiver;
    // Take accepts a well-formed finish even with no transfer running, but nothing is marked
    // finished.
    EXPECT_TRUE(receiver.Take(UpdateFinish()));
    EXPECT_FALSE(receiver.Progress().finished);
}

}  // namespace
}  // namespace vantrel::emu
