/*
 * Tests Language, which finds numbered texts in the [LAN] section of <program>/language/<id>.lan.
 * It keeps what it has parsed and reads the file again only when the file's size or modification
 * time changes, or when the file appears or goes away. Also tests ChooseLanguage, which picks an
 * id from the stored LCID key, the system id and the set of available ids, and writes the key back
 * when the choice differs from what is stored. The time helpers put a file's modification time
 * back, so that the cache check can be observed.
 */
#include "app/language.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <thread>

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
    // Creates the language folder if needed and names the file by the decimal id, such as
    // 1033.lan.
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
    // The value's bytes are passed through unchanged, with no decoding.
    WriteLanguageFile(2052, "[LAN]\n100=\xE8\xAE\xBE\xE7\xBD\xAE\n");
    Language language(program_.path(), 1033);
    EXPECT_EQ(language.Text(100), "Settings");
    EXPECT_EQ(language.Text(101), "Exit");
    language.SetCurrent(2052);
    EXPECT_EQ(language.Current(), 2052);
    EXPECT_EQ(language.Text(100), "\xE8\xAE\xBE\xE7\xBD\xAE");
    // An id missing from the current file gives an empty text; the other language's file is not
    // consulted.
    EXPECT_EQ(language.Text(101), "");
}

TEST_F(LanguageTextTest, TextIsEmptyWhenFileOrSectionIsMissing) {
    WriteLanguageFile(1033, "[MAIN]\n100=Settings\n");
    EXPECT_EQ(Language(program_.path(), 1033).Text(100), "");
    EXPECT_EQ(Language(program_.path(), 1041).Text(100), "");
    // A default-constructed Language has no program folder and gives empty texts.
    EXPECT_EQ(Language().Text(100), "");
}

TEST_F(LanguageTextTest, TextIsCutTo259Units) {
    WriteLanguageFile(1033, "[LAN]\n5=" + std::string(400, 'x') + "\n");
    // A value of 400 characters comes back as its first 259.
    EXPECT_EQ(Language(program_.path(), 1033).Text(5), std::string(259, 'x'));
}

TEST_F(LanguageTextTest, NegativeIdentifiersAreLookedUpAsWritten) {
    WriteLanguageFile(1033, "[LAN]\n-1=minus one\n");
    EXPECT_EQ(Language(program_.path(), 1033).Text(-1), "minus one");
}

TEST_F(LanguageTextTest, AllTextsHoldsEveryDecimalIdentifier) {
    // Only keys written as plain decimals count: "name" is skipped, and so is "007" with its
    // leading zeros. Values are trimmed (" twenty " becomes "twenty"). For the repeated key 1, the
    // first value wins.
    WriteLanguageFile(1033, "[LAN]\n1=one\n20= twenty \nname=skipped\n007=skipped too\n1=duplicate\n");
    const auto texts = Language(program_.path(), 1033).AllTexts();
    EXPECT_EQ(texts, (std::map<int, std::string>{{1, "one"}, {20, "twenty"}}));
}

// Sets a file's modification time back to what it was, so only its bytes
// tell the new version from the old.
void KeepModificationTime(const std::filesystem::path& file, const timespec& modified) {
    // The first entry leaves the access time alone; the second sets the modification time; flag 0
    // follows symlinks.
    const timespec times[2] = {{0, UTIME_OMIT}, modified};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

timespec ModificationTime(const std::filesystem::path& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0);
    // st_mtim carries nanoseconds, so the restored time matches exactly.
    return status.st_mtim;
}

TEST_F(LanguageTextTest, TheFileIsReadOnceAndAgainOnlyWhenItChangesOnDisk) {
    WriteLanguageFile(1033, "[LAN]\n100=Settings\n");
    const std::filesystem::path file = program_ / "language" / "1033.lan";
    const Language language(program_.path(), 1033);
    ASSERT_EQ(language.Text(100), "Settings");

    // Same size, same time: the texts read before still serve.
    const timespec modified = ModificationTime(file);
    // The new text has the same length, so the size is unchanged; with the time restored too, only
    // the bytes differ, and the old text must still be served.
    WriteFileBytes(file, "[LAN]\n100=Settingz\n");
    KeepModificationTime(file, modified);
    EXPECT_EQ(language.Text(100), "Settings") << "every lookup read the file again";

    // Another size: the file is read again.
    WriteFileBytes(file, "[LAN]\n100=Preferences\n");
    // "Preferences" is longer, so the size change alone forces a fresh read.
    EXPECT_EQ(language.Text(100), "Preferences");
    // The same size at another time: read again too.
    WriteFileBytes(file, "[LAN]\n100=Preferencez\n");
    // Ten seconds after the first time: the same size with another time also forces a fresh read.
    const timespec later{modified.tv_sec + 10, modified.tv_nsec};
    KeepModificationTime(file, later);
    EXPECT_EQ(language.Text(100), "Preferencez");
}

// A missing file is not remembered as missing: once created, it is read at the next lookup, and
// once deleted, its texts are gone.
TEST_F(LanguageTextTest, AFileThatAppearsOrGoesIsSeenAtTheNextLookup) {
    const Language language(program_.path(), 1033);
    EXPECT_EQ(language.Text(7), "");
    WriteLanguageFile(1033, "[LAN]\n7=seven\n");
    EXPECT_EQ(language.Text(7), "seven");
    std::filesystem::remove(program_ / "language" / "1033.lan");
    EXPECT_EQ(language.Text(7), "");
}

TEST_F(LanguageTextTest, CopiesAndBothThreadsLookUpTheSameTexts) {
    WriteLanguageFile(1033, "[LAN]\n1=one\n2=two\n");
    WriteLanguageFile(2052, "[LAN]\n1=yi\n");
    Language language(program_.path(), 1033);
    // The copy keeps language 1033 while the original switches back and forth on this thread, so
    // the copy must never see the original's current language.
    const Language copy = language;
    // The window switches languages and looks up while the worker does.
    std::thread worker([&] {
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(copy.Text(1), "one");
    });
    for (int i = 0; i < 2000; ++i) {
        language.SetCurrent(i % 2 ? 2052 : 1033);
        ASSERT_EQ(language.Text(1), i % 2 ? "yi" : "one");
    }
    worker.join();
    // After the loop, the copy still answers from the 1033 file, including id 2, which the 2052
    // file lacks.
    EXPECT_EQ(copy.Text(2), "two");
    language.SetCurrent(2052);
    EXPECT_EQ(language.Text(1), "yi");
}

// The key file lives below a temporary home and holds lines such as "LCID=2052\n"; these helpers
// read and write it directly.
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
    // With no stored key, the system id 2052 is in the set, so it is chosen and stored.
    EXPECT_EQ(ChooseLanguage(registry_, english_and_chinese_, 2052), 2052);
    EXPECT_EQ(StoredKey(), "LCID=2052\n");
}

TEST_F(ChooseLanguageTest, FirstRunWithAnUnavailableSystemLanguageStoresEnglish) {
    // System id 1041 is not in the set, so 1033 is chosen and stored.
    EXPECT_EQ(ChooseLanguage(registry_, english_and_chinese_, 1041), 1033);
    EXPECT_EQ(StoredKey(), "LCID=1033\n");
}

// A stored 0 or a non-number is treated as if no key were stored.
TEST_F(ChooseLanguageTest, ZeroOrNonNumericStoredValueActsLikeAFirstRun) {
    StoreKey("LCID=0\n");
    EXPECT_EQ(ChooseLanguage(registry_, english_and_chinese_, 2052), 2052);
    EXPECT_EQ(StoredKey(), "LCID=2052\n");
    StoreKey("LCID=chinese\n");
    EXPECT_EQ(ChooseLanguage(registry_, english_and_chinese_, 2052), 2052);
    EXPECT_EQ(StoredKey(), "LCID=2052\n");
}

TEST_F(ChooseLanguageTest, StoredAvailableLanguageIsKeptWithoutRewriting) {
    // A stored id that is still in the set is kept, and the file is left byte for byte, including
    // the other line.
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
    // With an empty set, 1033 is still returned and stored.
    EXPECT_EQ(ChooseLanguage(registry_, {}, 2052), 1033);
    EXPECT_EQ(StoredKey(), "LCID=1033\n");
}

TEST_F(ChooseLanguageTest, UnusableKeyGivesTheFallbackLanguageWhenListed) {
    WriteFileBytes(home_ / "file", "");
    // The registry is rooted at a regular file, so its key can be neither read nor written.
    const Registry broken(home_ / "file", "Vantrel");
    // With the key unusable, 2052 is returned even though the system id 1033 is listed; with only
    // 1033 available, 1033 is returned.
    EXPECT_EQ(ChooseLanguage(broken, english_and_chinese_, 1033), 2052);
    EXPECT_EQ(ChooseLanguage(broken, {1033}, 1033), 1033);
}

}  // namespace
}  // namespace vantrel
