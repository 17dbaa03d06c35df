/*
 * Tests CheckExchangeFile, which reads a file and reports, as an ExchangeFileProblem, whether it
 * is XML whose root element has the expected name.
 */
#include "keys/exchange_file_check.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace vantrel {
namespace {

using test::TempDir;
using test::WriteFileBytes;

TEST(ExchangeFileCheck, AFileWithTheExpectedRootIsFit) {
    TempDir dir;
    // An XML declaration ending in CRLF before the root does not stop the file being fit.
    WriteFileBytes(dir / "p.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile><profileinfo/></profile>");
    EXPECT_EQ(CheckExchangeFile(dir / "p.xml", "profile"), ExchangeFileProblem::kNone);
}

TEST(ExchangeFileCheck, AnotherRootIsNamedAsSuch) {
    TempDir dir;
    WriteFileBytes(dir / "m.xml", "<macro><macroinfo/></macro>");
    EXPECT_EQ(CheckExchangeFile(dir / "m.xml", "profile"), ExchangeFileProblem::kOtherRoot);
    // The result depends on the expected name: the same file is fit once the name matches its
    // root.
    EXPECT_EQ(CheckExchangeFile(dir / "m.xml", "macro"), ExchangeFileProblem::kNone);
}

TEST(ExchangeFileCheck, TextThatIsNoXmlIsNamedAsSuch) {
    TempDir dir;
    WriteFileBytes(dir / "notes.xml", "just some words");
    EXPECT_EQ(CheckExchangeFile(dir / "notes.xml", "macro"), ExchangeFileProblem::kNotXml);
    // Unclosed elements make the text count as not XML, even though it starts with the expected
    // root.
    WriteFileBytes(dir / "cut.xml", "<profile><profileinfo>");
    EXPECT_EQ(CheckExchangeFile(dir / "cut.xml", "profile"), ExchangeFileProblem::kNotXml);
}

TEST(ExchangeFileCheck, AMissingFileOrAFolderCannotBeRead) {
    TempDir dir;
    EXPECT_EQ(CheckExchangeFile(dir / "missing.xml", "profile"), ExchangeFileProblem::kUnreadable);
    // A directory path is refused the same way as a file that does not exist.
    EXPECT_EQ(CheckExchangeFile(dir.path(), "profile"), ExchangeFileProblem::kUnreadable);
}

}  // namespace
}  // namespace vantrel
