/*
 * Tests the engine that picks a mouse profile from application rules. The fixture feeds it focus
 * changes as lists of names and running-program lists, drives a fake clock, and records each
 * profile the engine asks for through a callback that can be made to refuse. A focus change counts
 * only once it has held for kFocusSettleTime, which Settle checks against the clock;
 * running-program changes act at once. A focused rule beats a running one, and among running rules
 * the most recently started program wins. With no match the engine returns to the base profile,
 * which Reset and a manual switch set.
 */
#include "rules/app_profile_engine.h"

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vantrel {
namespace {

using namespace std::chrono_literals;
using Names = std::vector<std::string>;

// The profile in force when no rule matches; each Reset here passes it.
constexpr int kBase = 1;

AppRule Focused(const std::string& application, int profile) {
    return AppRule{application, AppTrigger::kFocused, profile};
}

AppRule Running(const std::string& application, int profile) {
    return AppRule{application, AppTrigger::kRunning, profile};
}

// now_, switches_ and mouse_takes_it_ are declared before engine_, so engine_ is destroyed first
// and its callbacks cannot outlive the members they use.
class AppProfileEngineTest : public ::testing::Test {
protected:
    // Focus that stays: the settle time passes and the engine is asked again.
    void FocusStays(Names names) {
        engine_.FocusChanged(std::move(names));
        // The clock moves by exactly the settle time, the least after which Settle acts on the
        // change.
        now_ += AppProfileEngine::kFocusSettleTime;
        engine_.Settle();
    }

    // Fake clock starting at the epoch; only the tests move it, so every deadline can be hit to
    // the millisecond.
    std::chrono::steady_clock::time_point now_{};
    std::vector<int> switches_;
    // When false, the switch callback records nothing and reports failure, as if the mouse refused
    // the switch.
    bool mouse_takes_it_ = true;
    // The bool returned tells the engine whether the switch took place; a profile is recorded only
    // when it is accepted.
    AppProfileEngine engine_{[this](int profile) {
                                 if (!mouse_takes_it_) return false;
                                 switches_.push_back(profile);
                                 return true;
                             },
                             [this] { return now_; }};
};

TEST_F(AppProfileEngineTest, StartingWithoutAMatchingRuleSwitchesNothing) {
    // Reset evaluates the rules with no focus known, so nothing switches and the base stays in
    // force.
    engine_.Reset({Focused("blender", 3)}, kBase);
    EXPECT_TRUE(switches_.empty());
    EXPECT_EQ(engine_.ProfileInForce(), kBase);
    EXPECT_FALSE(engine_.RuleInForce());
}

TEST_F(AppProfileEngineTest, FocusingTheApplicationOfAFocusedRuleSwitchesToItsProfile) {
    engine_.Reset({Focused("blender", 3)}, kBase);
    // Two names arrive for one focus, and a match on either one counts.
    FocusStays({"blender", "Blender"});
    EXPECT_EQ(switches_, (std::vector<int>{3}));
    EXPECT_EQ(engine_.ProfileInForce(), 3);
    ASSERT_TRUE(engine_.RuleInForce());
    EXPECT_EQ(engine_.RuleInForce()->application, "blender");
}

TEST_F(AppProfileEngineTest, TheClassNameMatchesWithoutRegardToCase) {
    engine_.Reset({Focused("STEAM", 2)}, kBase);
    // "STEAM" matches the second name, "Steam", only because case is ignored; the first name,
    // steamwebhelper, merely starts with it.
    FocusStays({"steamwebhelper", "Steam"});
    EXPECT_EQ(switches_, (std::vector<int>{2}));
}

TEST_F(AppProfileEngineTest, APartOfTheNameDoesNotMatch) {
    engine_.Reset({Focused("steam", 2)}, kBase);
    // A name must match whole: "steam" does not match "steamwebhelper".
    FocusStays({"steamwebhelper", "steamwebhelper"});
    EXPECT_TRUE(switches_.empty());
}

TEST_F(AppProfileEngineTest, FocusingAnotherApplicationSwitchesBackToTheBase) {
    engine_.Reset({Focused("blender", 3)}, kBase);
    FocusStays({"blender", "Blender"});
    FocusStays({"xterm", "XTerm"});
    EXPECT_EQ(switches_, (std::vector<int>{3, kBase}));
    EXPECT_FALSE(engine_.RuleInForce());
}

TEST_F(AppProfileEngineTest, AFocusChangeTakesEffectOnlyOnceItHasHeldForTheSettleTime) {
    engine_.Reset({Focused("blender", 3)}, kBase);
    engine_.FocusChanged({"blender"});
    // FocusChanged sets a deadline of now + settle time. Settle acts only once the clock has
    // reached it, and clears it then.
    ASSERT_TRUE(engine_.Deadline());
    EXPECT_EQ(*engine_.Deadline(), now_ + AppProfileEngine::kFocusSettleTime);
    now_ += AppProfileEngine::kFocusSettleTime - 1ms;
    engine_.Settle();
    EXPECT_TRUE(switches_.empty()) << "the focus had not held long enough";
    now_ += 1ms;
    engine_.Settle();
    EXPECT_EQ(switches_, (std::vector<int>{3}));
    EXPECT_FALSE(engine_.Deadline());
}

TEST_F(AppProfileEngineTest, AFocusFlickerFasterThanTheSettleTimeWritesNothing) {
    // Focus alternates every 100 ms and each change restarts the wait, so no focus holds. The last
    // one is xterm, which matches nothing while the base is already in force.
    engine_.Reset({Focused("blender", 3)}, kBase);
    FocusStays({"xterm"});
    for (int i = 0; i < 5; ++i) {
        engine_.FocusChanged({"blender"});
        now_ += 100ms;
        engine_.Settle();
        engine_.FocusChanged({"xterm"});
        now_ += 100ms;
        engine_.Settle();
    }
    now_ += 1s;
    engine_.Settle();
    EXPECT_TRUE(switches_.empty());
    EXPECT_FALSE(engine_.Deadline());
}

TEST_F(AppProfileEngineTest, TheLastOfSeveralQuickFocusChangesIsTheOneThatCounts) {
    engine_.Reset({Focused("blender", 3), Focused("gimp", 4)}, kBase);
    // Each FocusChanged restarts the wait. gimp arrives at 100 ms: at 350 ms nothing has happened
    // yet, and at 400 ms it switches. This needs a settle time above 250 ms and at most 300 ms.
    engine_.FocusChanged({"blender"});
    now_ += 100ms;
    engine_.FocusChanged({"gimp"});
    now_ += 250ms;
    engine_.Settle();
    EXPECT_TRUE(switches_.empty()) << "gimp had the focus for 250 ms only";
    now_ += 50ms;
    engine_.Settle();
    EXPECT_EQ(switches_, (std::vector<int>{4}));
}

TEST_F(AppProfileEngineTest, ARunningRuleSwitchesWhileItsProgramRunsAndBackAfter) {
    engine_.Reset({Running("mygame", 2)}, kBase);
    // Running changes need no Settle: the switch happens inside RunningChanged.
    engine_.RunningChanged({{"bash", 10}, {"mygame", 50}});
    EXPECT_EQ(engine_.ProfileInForce(), 2);
    engine_.RunningChanged({{"bash", 10}});
    EXPECT_EQ(switches_, (std::vector<int>{2, kBase}));
}

TEST_F(AppProfileEngineTest, TheMostRecentlyStartedProgramsRuleWins) {
    engine_.Reset({Running("steam", 2), Running("obs", 3)}, kBase);
    // obs started at 200, after steam at 100, so obs's rule wins. A second steam process at 300
    // does not make steam newer, because a program counts from its earliest process. Once obs
    // ends, steam's rule takes over.
    engine_.RunningChanged({{"obs", 200}, {"steam", 100}});
    EXPECT_EQ(engine_.ProfileInForce(), 3);
    engine_.RunningChanged({{"obs", 200}, {"steam", 100}, {"steam", 300}});
    EXPECT_EQ(engine_.ProfileInForce(), 3) << "a program started with its first process";
    engine_.RunningChanged({{"steam", 100}});
    EXPECT_EQ(switches_, (std::vector<int>{3, 2}));
}

TEST_F(AppProfileEngineTest, AFocusedRuleWinsOverARunningOne) {
    // steam running gives 2 and focusing blender gives 3. Leaving blender drops the focused rule,
    // and the running rule applies again instead of the base.
    engine_.Reset({Running("steam", 2), Focused("blender", 3)}, kBase);
    engine_.RunningChanged({{"steam", 100}});
    FocusStays({"blender"});
    FocusStays({"xterm"});
    EXPECT_EQ(switches_, (std::vector<int>{2, 3, 2}));
}

TEST_F(AppProfileEngineTest, NoSwitchWhenTheRulesProfileIsAlreadyInForce) {
    // blender's rule names the base itself, so no switch is asked. Later, a running list
    // containing gimp matches no running rule and changes nothing.
    engine_.Reset({Focused("blender", kBase), Focused("gimp", 3)}, kBase);
    FocusStays({"blender"});
    EXPECT_TRUE(switches_.empty());
    FocusStays({"gimp"});
    engine_.RunningChanged({{"gimp", 5}});
    EXPECT_EQ(switches_, (std::vector<int>{3}));
}

TEST_F(AppProfileEngineTest, AManualSwitchBecomesTheBaseThatRulesReturnTo) {
    engine_.Reset({Focused("blender", 3)}, kBase);
    FocusStays({"blender"});
    // ManualSwitch does not call the switch callback. It makes 4 the base and drops the rule in
    // force, so leaving blender finds 4 already in force.
    engine_.ManualSwitch(4);
    EXPECT_EQ(engine_.BaseProfile(), 4);
    EXPECT_FALSE(engine_.RuleInForce());
    FocusStays({"xterm"});
    EXPECT_EQ(switches_, (std::vector<int>{3})) << "profile 4 was in force already";
    FocusStays({"blender"});
    FocusStays({"xterm"});
    EXPECT_EQ(switches_, (std::vector<int>{3, 3, 4}));
}

TEST_F(AppProfileEngineTest, AManualSwitchHoldsWhileNothingChanges) {
    engine_.Reset({Running("steam", 2)}, kBase);
    engine_.RunningChanged({{"steam", 100}});
    engine_.ManualSwitch(4);
    // The engine acts on changes only: the same running list after a manual switch leaves profile
    // 4, although steam's rule still matches.
    engine_.RunningChanged({{"steam", 100}});
    EXPECT_EQ(switches_, (std::vector<int>{2}));
    EXPECT_EQ(engine_.ProfileInForce(), 4);
}

TEST_F(AppProfileEngineTest, ASwitchTheMouseCouldNotTakeIsAskedForAgain) {
    engine_.Reset({Running("steam", 2)}, kBase);
    // A refused switch leaves the profile in force unchanged, so the next identical running list
    // still differs from it and the switch is asked again.
    mouse_takes_it_ = false;
    engine_.RunningChanged({{"steam", 100}});
    EXPECT_EQ(engine_.ProfileInForce(), kBase);
    mouse_takes_it_ = true;
    engine_.RunningChanged({{"steam", 100}});
    EXPECT_EQ(switches_, (std::vector<int>{2}));
}

TEST_F(AppProfileEngineTest, ANewRuleForTheFocusedApplicationTakesEffectAtOnce) {
    engine_.Reset({}, kBase);
    FocusStays({"blender"});
    // SetRules re-evaluates against the current focus at once, without a settle wait, both when a
    // rule is added and when rules are removed.
    engine_.SetRules({Focused("blender", 3)});
    EXPECT_EQ(switches_, (std::vector<int>{3}));
    engine_.SetRules({});
    EXPECT_EQ(switches_, (std::vector<int>{3, kBase}));
}

TEST_F(AppProfileEngineTest, ResettingForAnotherModelStartsFromItsProfileInForce) {
    engine_.Reset({Focused("blender", 3)}, kBase);
    FocusStays({"blender"});
    // Reset with base 4 takes 4 as the profile in force, so focusing xterm afterwards asks for no
    // switch.
    engine_.Reset({Focused("gimp", 2)}, 4);
    EXPECT_EQ(engine_.BaseProfile(), 4);
    FocusStays({"xterm"});
    EXPECT_EQ(switches_, (std::vector<int>{3}));
}

TEST_F(AppProfileEngineTest, OnlyARunningRuleAsksForTheRunningPrograms) {
    engine_.Reset({Focused("blender", 3)}, kBase);
    // True only when some rule has the running trigger, so the caller knows whether program lists
    // are needed at all.
    EXPECT_FALSE(engine_.WantsRunningPrograms());
    engine_.SetRules({Focused("blender", 3), Running("steam", 2)});
    EXPECT_TRUE(engine_.WantsRunningPrograms());
}

}  // namespace
}  // namespace vantrel
