/*
 * Tests the control-command text layer. SplitWords breaks a line on whitespace, and
 * ParseCtlCommand turns the words into a CtlCommand whose action decides which of its fields are
 * filled. JoinWords, FormatCtlReply and ParseCtlReply turn words and replies back into text and
 * read them again. Any extra, missing or out-of-range argument makes the parse return an empty
 * optional.
 */
#include "emu/ctl_command.h"

#include <gtest/gtest.h>

namespace vantrel::emu {
namespace {

// Splits first, so each case can be written as a single string.
std::optional<CtlCommand> Parse(const std::string& text) {
    const auto words = SplitWords(text);
    return ParseCtlCommand(words);
}

TEST(CtlCommandTest, DpiButtonTakesAnOptionalStage) {
    const auto next = Parse("dpi-button");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->action, CtlAction::kDpiButton);
    EXPECT_FALSE(next->stage);
    const auto stage = Parse("dpi-button 3");
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->stage, 3);
    EXPECT_FALSE(Parse("dpi-button x"));
    // Stage 3 is accepted but 16 is refused, and a missing stage leaves the optional empty.
    EXPECT_FALSE(Parse("dpi-button 16"));
    EXPECT_FALSE(Parse("dpi-button 1 2"));
}

TEST(CtlCommandTest, LinkTakesOnOrOff) {
    // The result is dereferenced without an ASSERT, so both lines must parse; link_on records the
    // choice.
    EXPECT_TRUE(Parse("link on")->link_on);
    EXPECT_FALSE(Parse("link off")->link_on);
    EXPECT_FALSE(Parse("link"));
    EXPECT_FALSE(Parse("link maybe"));
}

TEST(CtlCommandTest, BatteryTakesTwoBytes) {
    const auto battery = Parse("battery 60 1");
    ASSERT_TRUE(battery);
    EXPECT_EQ(battery->battery_a, 60);
    EXPECT_EQ(battery->battery_b, 1);
    // Each battery value must fit in one byte, so 256 and -1 are refused, and both values are
    // required.
    EXPECT_FALSE(Parse("battery 256 1"));
    EXPECT_FALSE(Parse("battery 60"));
    EXPECT_FALSE(Parse("battery -1 0"));
}

TEST(CtlCommandTest, FaultsParseWithTheirValues) {
    EXPECT_EQ(Parse("fault none")->fault.kind, FaultKind::kNone);
    EXPECT_EQ(Parse("fault silent")->fault.kind, FaultKind::kSilent);
    EXPECT_EQ(Parse("fault status1")->fault.kind, FaultKind::kStatus1);
    const auto late = Parse("fault late 250");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->fault.kind, FaultKind::kLate);
    EXPECT_EQ(late->fault.value, 250);
    const auto unplug = Parse("fault unplug-after 4");
    ASSERT_TRUE(unplug);
    EXPECT_EQ(unplug->fault.kind, FaultKind::kUnplugAfter);
    EXPECT_EQ(unplug->fault.value, 4);
    // late and unplug-after need exactly one number, which is stored in fault.value; none, silent
    // and status1 take no number.
    EXPECT_FALSE(Parse("fault late"));
    EXPECT_FALSE(Parse("fault silent 3"));
    EXPECT_FALSE(Parse("fault explode"));
    EXPECT_FALSE(Parse("fault"));
}

TEST(CtlCommandTest, WordsWithoutArgumentsTakeNone) {
    EXPECT_EQ(Parse("state")->action, CtlAction::kState);
    EXPECT_EQ(Parse("quit")->action, CtlAction::kQuit);
    EXPECT_EQ(Parse("unplug")->action, CtlAction::kUnplug);
    EXPECT_EQ(Parse("plug")->action, CtlAction::kPlug);
    EXPECT_FALSE(Parse("state now"));
    // Empty text splits into no words and is refused, just like an unknown verb.
    EXPECT_FALSE(Parse(""));
    EXPECT_FALSE(Parse("dance"));
}

TEST(CtlCommandTest, WordsSplitAndJoinBack) {
    // Runs of spaces, tabs and newlines, including leading and trailing ones, separate words and
    // never produce empty words; joining puts back single spaces.
    const std::vector<std::string> words = SplitWords("  fault \t late  20\n");
    EXPECT_EQ(words, (std::vector<std::string>{"fault", "late", "20"}));
    EXPECT_EQ(JoinWords(words), "fault late 20");
}

TEST(CtlCommandTest, RepliesRoundTrip) {
    const auto ok = ParseCtlReply(FormatCtlReply({true, "{\"a\":1}"}));
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->ok);
    EXPECT_EQ(ok->text, "{\"a\":1}");
    const auto error = ParseCtlReply(FormatCtlReply({false, "no"}));
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->ok);
    EXPECT_EQ(error->text, "no");
    // A line that FormatCtlReply could not have produced, such as "maybe", is refused.
    EXPECT_FALSE(ParseCtlReply("maybe\n"));
}

}  // namespace
}  // namespace vantrel::emu
