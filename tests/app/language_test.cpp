#include "app/language.h"

#include <string>

#include <gtest/gtest.h>

#include "app/registry.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

class LanguageTextTest : public ::testing::Test {
protected:
    void WriteLanguageFile(int id, const std::string& text) {
        std::filesystem::create_directories(program_ / "language");
        WriteFileBytes(program_ / "language" / (std::to_string(id) + ".lan"), text);
    }

    TempDir program_;
};

TEST_F(LanguageTextTest, FilePathIsTheCurrentLanguageBelowTheProgramDirectory) {
    const Language language(program_.path(), 2052);
    EXPECT_EQ(language.FilePath(), program_ / "language" / "2052.lan");
    EXPECT_EQ(language.ProgramDir(), program_.path());
}

TEST_F(LanguageTextTest, TextComesFromTheLanSectionOfTheCurrentFile) {
    WriteLanguageFile(1033, "[LAN]\n100=Settings\n101=Exit\n");
    WriteLanguageFile(2052, "[LAN]\n100=\xE8\xAE\xBE\xE7\xBD\xAE\n");
    Language language(program_.path(), 1033);
    EXPECT_EQ(language.Text(100), "Settings");
    EXPECT_EQ(language.Text(101), "Exit");
    language.SetCurrent(2052);
    EXPECT_EQ(language.Current(), 2052);
    EXPECT_EQ(language.Text(100), "\xE8\xAE\xBE\xE7\xBD\xAE");
    EXPECT_EQ(language.Text(101), "");
}

TEST_F(LanguageTextTest, TextIsEmptyWhenFileOrSectionIsMissing) {
    WriteLanguageFile(1033, "[MAIN]\n100=Settings\n");
    EXPECT_EQ(Language(program_.path(), 1033).Text(100), "");
    EXPECT_EQ(Language(program_.path(), 1041).Text(100), "");
    EXPECT_EQ(Language().Text(100), "");
}

TEST_F(LanguageTextTest, TextIsCutTo259Units) {
    WriteLanguageFile(1033, "[LAN]\n5=" + std::string(400, 'x') + "\n");
    EXPECT_EQ(Language(program_.path(), 1033).Text(5), std::string(259, 'x'));
}

TEST_F(LanguageTextTest, NegativeIdentifiersAreLookedUpAsWritten) {
    WriteLanguageFile(1033, "[LAN]\n-1=minus one\n");
    EXPECT_EQ(Language(program_.path(), 1033).Text(-1), "minus one");
}

TEST_F(LanguageTextTest, AllTextsHoldsEveryDecimalIdentifier) {
    WriteLanguageFile(1033, "[LAN]\n1=one\n20= twenty \nname=skipped\n007=skipped too\n1=duplicate\n");
    const auto texts = Language(program_.path(), 1033).AllTexts();
    EXPECT_EQ(texts, (std::map<int, std::string>{{1, "one"}, {20, "twenty"}}));
}

class ChooseLanguageTest : public ::testing::Test {
protected:
    std::string StoredKey() const { return ReadFileBytes(registry_.KeyPath()); }
    void StoreKey(const std::string& text) {
        std::filesystem::create_directories(registry_.KeyPath().parent_path());
        WriteFileBytes(registry_.KeyPath(), text);
    }

    TempDir home_;
    Registry registry_{home_.path(), "Vantrel"};
    const std::set<int> english_and_chinese_{1033, 2052};
};

TEST_F(ChooseLanguageTest, FirstRunTakesAnAvailableSystemLanguageAndStoresIt) {
    EXPECT_EQ(ChooseLanguage(registry_, english_and_chinese_, 2052), 2052);
    EXPECT_EQ(StoredKey(), "LCID=2052\n");
}

TEST_F(ChooseLanguageTest, FirstRunWithAnUnavailableSystemLanguageStoresEnglish) {
    EXPECT_EQ(ChooseLanguage(registry_, english_and_chinese_, 1041), 1033);
    EXPECT_EQ(StoredKey(), "LCID=1033\n");
}

TEST_F(ChooseLanguageTest, ZeroOrNonNumericStoredValueActsLikeAFirstRun) {
    StoreKey("LCID=0\n");
    EXPECT_EQ(ChooseLanguage(registry_, english_and_chinese_, 2052), 2052);
    EXPECT_EQ(StoredKey(), "LCID=2052\n");
    StoreKey("LCID=chinese\n");
    EXPECT_EQ(ChooseLanguage(registry_, english_and_chinese_, 2052), 2052);
    EXPECT_EQ(StoredKey(), "LCID=2052\n");
}

TEST_F(ChooseLanguageTest, StoredAvailableLanguageIsKeptWithoutRewriting) {
    StoreKey("LCID=1033\nexit_mode=1\n");
    EXPECT_EQ(ChooseLanguage(registry_, english_and_chinese_, 2052), 1033);
    EXPECT_EQ(StoredKey(), "LCID=1033\nexit_mode=1\n");
}

TEST_F(ChooseLanguageTest, StoredLanguageNoLongerListedFallsBackToEnglishAndIsRewritten) {
    StoreKey("LCID=1041\n");
    EXPECT_EQ(ChooseLanguage(registry_, english_and_chinese_, 2052), 1033);
    EXPECT_EQ(StoredKey(), "LCID=1033\n");
}

TEST_F(ChooseLanguageTest, NoListedLanguagesGivesEnglish) {
    EXPECT_EQ(ChooseLanguage(registry_, {}, 2052), 1033);
    EXPECT_EQ(StoredKey(), "LCID=1033\n");
}

TEST_F(ChooseLanguageTest, UnusableKeyGivesTheFallbackLanguageWhenListed) {
    WriteFileBytes(home_ / "file", "");
    const Registry broken(home_ / "file", "Vantrel");
    EXPECT_EQ(ChooseLanguage(broken, english_and_chinese_, 1033), 2052);
    EXPECT_EQ(ChooseLanguage(broken, {1033}, 1033), 1033);
}

}  // namespace
}  // namespace vantrel
