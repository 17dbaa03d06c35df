/*
 * Tests two functions. LanguageIdFromLocale turns a locale string into a numeric language id, and
 * SystemUiLanguage picks that string from the environment. The mapping ignores case, accepts '_'
 * or '-' between parts, and drops a code set after '.' and a modifier after '@'. A script part
 * decides over the region, a known region picks a variant, and an unknown region falls back to the
 * language's id. SystemUiLanguage takes the first non-empty entry in the order LANGUAGE, LC_ALL,
 * LC_MESSAGES, LANG. When nothing usable is set, or the locale is C or POSIX, it gives 1033.
 */
#include "app/system_language.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vantrel {
namespace {

using test::ScopedEnv;

TEST(LanguageIdFromLocale, MapsLanguagesToTheirMainIdentifiers) {
    EXPECT_EQ(LanguageIdFromLocale("en"), 1033);
    EXPECT_EQ(LanguageIdFromLocale("ja_JP"), 1041);
    EXPECT_EQ(LanguageIdFromLocale("ru_RU"), 1049);
    EXPECT_EQ(LanguageIdFromLocale("ko_KR"), 1042);
    EXPECT_EQ(LanguageIdFromLocale("de_DE"), 1031);
    EXPECT_EQ(LanguageIdFromLocale("fr_FR"), 1036);
    EXPECT_EQ(LanguageIdFromLocale("es_ES"), 3082);
    EXPECT_EQ(LanguageIdFromLocale("it_IT"), 1040);
    EXPECT_EQ(LanguageIdFromLocale("pt_PT"), 2070);
    EXPECT_EQ(LanguageIdFromLocale("pl_PL"), 1045);
    EXPECT_EQ(LanguageIdFromLocale("nl_NL"), 1043);
    EXPECT_EQ(LanguageIdFromLocale("tr_TR"), 1055);
    EXPECT_EQ(LanguageIdFromLocale("uk_UA"), 1058);
    EXPECT_EQ(LanguageIdFromLocale("cs_CZ"), 1029);
    EXPECT_EQ(LanguageIdFromLocale("sv_SE"), 1053);
}

// Several regions share an id: zh_SG maps like zh_CN and zh_HK like zh_TW. A bare "zh" takes the
// zh_CN id.
TEST(LanguageIdFromLocale, TellsRegionalVariantsApart) {
    EXPECT_EQ(LanguageIdFromLocale("en_US"), 1033);
    EXPECT_EQ(LanguageIdFromLocale("en_GB"), 2057);
    EXPECT_EQ(LanguageIdFromLocale("en_AU"), 3081);
    EXPECT_EQ(LanguageIdFromLocale("en_CA"), 4105);
    EXPECT_EQ(LanguageIdFromLocale("pt_BR"), 1046);
    EXPECT_EQ(LanguageIdFromLocale("zh_CN"), 2052);
    EXPECT_EQ(LanguageIdFromLocale("zh_SG"), 2052);
    EXPECT_EQ(LanguageIdFromLocale("zh_TW"), 1028);
    EXPECT_EQ(LanguageIdFromLocale("zh_HK"), 1028);
    EXPECT_EQ(LanguageIdFromLocale("zh"), 2052);
}

// A numeric region such as 419 is simply an unknown region here, so es_419 takes Spanish's main
// id, 3082.
TEST(LanguageIdFromLocale, UnknownRegionFallsBackToTheLanguage) {
    EXPECT_EQ(LanguageIdFromLocale("en_PH"), 1033);
    EXPECT_EQ(LanguageIdFromLocale("de_LU"), 1031);
    EXPECT_EQ(LanguageIdFromLocale("es_419"), 3082);
}

// zh_Hans_HK gives 2052 even though zh_HK alone gives 1028, because the script part wins.
TEST(LanguageIdFromLocale, ScriptDecidesOverRegion) {
    EXPECT_EQ(LanguageIdFromLocale("zh_Hans"), 2052);
    EXPECT_EQ(LanguageIdFromLocale("zh_Hant"), 1028);
    // The hyphen form with three parts is read the same way as the underscore form.
    EXPECT_EQ(LanguageIdFromLocale("zh-Hant-TW"), 1028);
    EXPECT_EQ(LanguageIdFromLocale("zh_Hans_HK"), 2052);
}

TEST(LanguageIdFromLocale, IgnoresCodeSetModifierCaseAndSeparator) {
    EXPECT_EQ(LanguageIdFromLocale("zh_CN.UTF-8"), 2052);
    EXPECT_EQ(LanguageIdFromLocale("zh_TW.Big5"), 1028);
    EXPECT_EQ(LanguageIdFromLocale("de_DE@euro"), 1031);
    EXPECT_EQ(LanguageIdFromLocale("pt_BR.utf8@variant"), 1046);
    EXPECT_EQ(LanguageIdFromLocale("en-GB"), 2057);
    EXPECT_EQ(LanguageIdFromLocale("ZH_tw"), 1028);
}

// "_CN" has an empty language part, so the known region does not help and the result is 1033.
TEST(LanguageIdFromLocale, PosixAndUnknownLocalesGiveEnglish) {
    EXPECT_EQ(LanguageIdFromLocale("C"), 1033);
    EXPECT_EQ(LanguageIdFromLocale("C.UTF-8"), 1033);
    EXPECT_EQ(LanguageIdFromLocale("POSIX"), 1033);
    EXPECT_EQ(LanguageIdFromLocale(""), 1033);
    EXPECT_EQ(LanguageIdFromLocale("xx_YY"), 1033);
    EXPECT_EQ(LanguageIdFromLocale("_CN"), 1033);
}

// Unsets all four variables so the host's locale cannot leak into a test; the ScopedEnv objects
// declared inside each test then set only what that test needs.
class SystemUiLanguageTest : public ::testing::Test {
protected:
    ScopedEnv language_{"LANGUAGE", nullptr};
    ScopedEnv all_{"LC_ALL", nullptr};
    ScopedEnv messages_{"LC_MESSAGES", nullptr};
    ScopedEnv lang_{"LANG", nullptr};
};

TEST_F(SystemUiLanguageTest, NothingSetGivesEnglish) { EXPECT_EQ(SystemUiLanguage(), 1033); }

TEST_F(SystemUiLanguageTest, LangAloneDecides) {
    ScopedEnv lang("LANG", "zh_CN.UTF-8");
    EXPECT_EQ(SystemUiLanguage(), 2052);
}

TEST_F(SystemUiLanguageTest, MessagesCategoryOverridesLang) {
    ScopedEnv lang("LANG", "zh_CN.UTF-8");
    ScopedEnv messages("LC_MESSAGES", "ja_JP.UTF-8");
    EXPECT_EQ(SystemUiLanguage(), 1041);
}

TEST_F(SystemUiLanguageTest, LcAllOverridesMessagesCategory) {
    ScopedEnv lang("LANG", "zh_CN.UTF-8");
    ScopedEnv messages("LC_MESSAGES", "ja_JP.UTF-8");
    ScopedEnv all("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(SystemUiLanguage(), 1031);
}

// LC_ALL is set here too, but LANGUAGE wins. Only its first colon-separated entry, zh_TW, is used.
TEST_F(SystemUiLanguageTest, LanguageListOverridesEverythingAndItsFirstEntryCounts) {
    ScopedEnv lang("LANG", "zh_CN.UTF-8");
    ScopedEnv all("LC_ALL", "de_DE.UTF-8");
    ScopedEnv language("LANGUAGE", "zh_TW:en_US:en");
    EXPECT_EQ(SystemUiLanguage(), 1028);
}

TEST_F(SystemUiLanguageTest, EmptyVariablesAreSkipped) {
    ScopedEnv language("LANGUAGE", "");
    ScopedEnv all("LC_ALL", "");
    ScopedEnv lang("LANG", "ko_KR.UTF-8");
    EXPECT_EQ(SystemUiLanguage(), 1042);
}

// ":" has only empty entries, so LANGUAGE counts as unset and LANG decides.
TEST_F(SystemUiLanguageTest, LanguageListOfOnlySeparatorsIsSkipped) {
    ScopedEnv language("LANGUAGE", ":");
    ScopedEnv lang("LANG", "ru_RU.UTF-8");
    EXPECT_EQ(SystemUiLanguage(), 1049);
}

// "C" is not empty, so LC_ALL is used rather than skipped and wins over LANG with 1033.
TEST_F(SystemUiLanguageTest, PosixLocaleCountsAsEnglish) {
    ScopedEnv lang("LANG", "zh_CN.UTF-8");
    ScopedEnv all("LC_ALL", "C");
    EXPECT_EQ(SystemUiLanguage(), 1033);
}

}  // namespace
}  // namespace vantrel
