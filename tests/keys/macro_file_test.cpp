/*
 * Checks how macros are exported to XML files and imported back into the store. Each test seeds
 * macros through the fixture's store and calls ExportMacro, ExportAllMacros, ImportMacro or
 * ImportAllMacros. It then compares either the exact bytes written or the rows found in
 * t_macro_data and t_macrorecord. Two layouts are covered: one macro under macroinfo and
 * macroitems, and every macro under macro_item and record_item. Each import is also given the
 * other layout. An import returns the MacroInfo of each macro it added, and the refusal tests
 * count rows to show that a failed import, which returns an empty vector, wrote nothing.
 */
#include "keys/macro_file.h"

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "store/datastore.h"
#include "store/store_fixture.h"
#include "support/test_support.h"

namespace vantrel {
namespace {

using test::QueryRows;
using test::QueryValue;
using test::ReadFileBytes;
using test::Rows;
using test::WriteFileBytes;

// Every file written or expected here starts with this declaration and a CRLF. Export writes it as
// well, so the byte-for-byte comparisons include it.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

class MacroFileTest : public test::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Runs after the base set-up so every test starts with the store open;
        // ImportIntoAClosedStoreAddsNothing closes it on purpose.
        OpenModel();
    }

    // Only builds a path under dir_ and creates nothing, which the missing-file and
    // unwritable-folder tests rely on.
    std::filesystem::path File(const std::string& name) const { return dir_.path() / name; }

    // Writes `body` after the declaration and returns the file's path.
    std::filesystem::path WriteMacroFile(const std::string& body, const std::string& name = "in.xml") {
        const std::filesystem::path path = File(name);
        // kDeclaration + body makes a std::string, so the declaration is put in front of every
        // file written through this helper.
        WriteFileBytes(path, kDeclaration + body);
        return path;
    }

    // A macro of two records, stored with their indexes out of order.
    int AddComboMacro() {
        // The four numbers come back as macro_type 2, play_times 3, delay_type 1 and delay_time 50
        // in the export test's macroinfo.
        const int id = store_.AddMacro("Combo", 2, 3, 1, 50);
        // Index 1 is added before index 0, so the export test shows that records are written by
        // record_index and not in the order they were added.
        store_.AddMacroRecord(id, 3, 1, "Up A", 65, 120);
        store_.AddMacroRecord(id, 2, 0, "Down A", 65, 0);
        return id;
    }

    // count(*) covers every macro's rows, so tests that import after seeding must count the seeded
    // rows too.
    int MacroCount() { return std::stoi(QueryValue(store_, "SELECT count(*) FROM t_macro_data")); }
    int RecordCount() { return std::stoi(QueryValue(store_, "SELECT count(*) FROM t_macrorecord")); }

    // name, play_type, play_times, delay_type, delay_time of a macro.
    Rows MacroRow(int id) {
        // Rows hold every column as text, which is why the expectations compare against strings
        // such as "3".
        return QueryRows(store_, "SELECT name, play_type, play_times, delay_type, delay_time FROM "
                                 "t_macro_data WHERE macro_id = " + std::to_string(id));
    }
    // type, record_index, desc, value, delay_time of a macro's records in read-back order.
    Rows RecordRows(int id) {
        std::vector<MacroRecord> records;
        // Goes through ListMacroRecords instead of SQL, so comparisons see the order the store
        // reads records back in, with index 0 first.
        store_.ListMacroRecords(id, records);
        Rows rows;
        for (const MacroRecord& r : records) {
            rows.push_back({std::to_string(r.type), std::to_string(r.record_index), r.desc,
                            std::to_string(r.value), std::to_string(r.delay_time)});
        }
        return rows;
    }
};

// ---- export ----------------------------------------------------------------

TEST_F(MacroFileTest, ExportWritesTheSingleMacroLayoutByteForByte) {
    const int id = AddComboMacro();
    const std::filesystem::path path = File("combo.xml");

    // The name given here, not the stored "Combo", goes into macro_name. Its quotes, ampersand and
    // angle brackets come out as entities.
    ASSERT_TRUE(ExportMacro(store_, id, "Shown \"name\" & <more>", path));

    // Down A (index 0) comes before Up A (index 1). Each record's delay is written as timestamp,
    // each level indents by two spaces, and each line ends in CRLF.
    EXPECT_EQ(ReadFileBytes(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<macro>\r\n"
              "  <macroinfo macro_name=\"Shown &quot;name&quot; &amp; &lt;more&gt;\" macro_type=\"2\" "
              "play_times=\"3\" delay_type=\"1\" delay_time=\"50\"/>\r\n"
              "  <macroitems>\r\n"
              "    <item desc=\"Down A\" index=\"0\" type=\"2\" value=\"65\" timestamp=\"0\"/>\r\n"
              "    <item desc=\"Up A\" index=\"1\" type=\"3\" value=\"65\" timestamp=\"120\"/>\r\n"
              "  </macroitems>\r\n"
              "</macro>\r\n");
}

TEST_F(MacroFileTest, ExportAllWritesEveryMacroAndARecordItemOnlyWhereThereAreRecords) {
    const int combo = AddComboMacro();
    store_.AddMacro("Empty", 0, 1, 1, 0);
    // The apostrophe in the new name checks the &apos; escape, which the single-macro export does
    // not reach.
    store_.RenameMacro(combo, "Combo'1");
    const std::filesystem::path path = File("all.xml");

    ASSERT_TRUE(ExportAllMacros(store_, path));

    // Macros appear in the order they were added. A macro with records opens a macro_item holding
    // one record_item, while Empty, with no records, closes its macro_item on the spot.
    EXPECT_EQ(ReadFileBytes(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<macro>\r\n"
              "  <macro_item macro_name=\"Combo&apos;1\" macro_type=\"2\" play_times=\"3\" "
              "delay_type=\"1\" delay_time=\"50\">\r\n"
              "    <record_item>\r\n"
              "      <item desc=\"Down A\" index=\"0\" type=\"2\" value=\"65\" timestamp=\"0\"/>\r\n"
              "      <item desc=\"Up A\" index=\"1\" type=\"3\" value=\"65\" timestamp=\"120\"/>\r\n"
              "    </record_item>\r\n"
              "  </macro_item>\r\n"
              "  <macro_item macro_name=\"Empty\" macro_type=\"0\" play_times=\"1\" delay_type=\"1\" "
              "delay_time=\"0\"/>\r\n"
              "</macro>\r\n");
}

TEST_F(MacroFileTest, ExportOfAMacroWithoutRecordsWritesAnEmptyMacroitems) {
    // Added with defaults only, which the export shows as macro_type 0, play_times 1, delay_type 1
    // and delay_time 0.
    const int id = store_.AddMacro("Nothing");
    const std::filesystem::path path = File("nothing.xml");

    ASSERT_TRUE(ExportMacro(store_, id, "Nothing", path));

    // With no records this layout still writes macroitems, as a self-closed element, while the
    // all-macros layout leaves record_item out.
    EXPECT_EQ(ReadFileBytes(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<macro>\r\n"
              "  <macroinfo macro_name=\"Nothing\" macro_type=\"0\" play_times=\"1\" delay_type=\"1\" "
              "delay_time=\"0\"/>\r\n"
              "  <macroitems/>\r\n"
              "</macro>\r\n");
}

TEST_F(MacroFileTest, ExportOfAnUnknownMacroFailsAndWritesNoFile) {
    const std::filesystem::path path = File("none.xml");
    // Id 42 names no macro in the fresh store. The exists check shows that the failure comes
    // before any file is created.
    EXPECT_FALSE(ExportMacro(store_, 42, "Ghost", path));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(MacroFileTest, ExportToAnUnwritablePathFails) {
    const int id = AddComboMacro();
    // The folder is never created, so both exports fail when they open the file.
    EXPECT_FALSE(ExportMacro(store_, id, "Combo", File("no-such-folder") / "combo.xml"));
    EXPECT_FALSE(ExportAllMacros(store_, File("no-such-folder") / "all.xml"));
}

TEST_F(MacroFileTest, ExportAllOfAStoreWithoutMacrosWritesAnEmptyRoot) {
    const std::filesystem::path path = File("all.xml");
    ASSERT_TRUE(ExportAllMacros(store_, path));
    // With no macros the root is self-closed instead of being written as an open and close pair.
    EXPECT_EQ(ReadFileBytes(path), std::string(kDeclaration) + "<macro/>\r\n");
}

// ---- import of the single-macro layout -----------------------------------

TEST_F(MacroFileTest, ImportOfAnExportedMacroAddsACopyWithItsRecords) {
    const int id = AddComboMacro();
    const std::filesystem::path path = File("combo.xml");
    // Exports under a name different from the stored one, so the import is seen to take the name
    // from the file.
    ASSERT_TRUE(ExportMacro(store_, id, "Shown & named", path));

    const std::vector<MacroInfo> added = ImportMacro(store_, path);

    ASSERT_EQ(added.size(), 1u);
    // Import adds a new macro rather than matching the source, so the copy gets its own id.
    EXPECT_NE(added[0].macro_id, id);
    EXPECT_EQ(added[0].name, "Shown & named");
    EXPECT_EQ(added[0].play_type, 2);
    EXPECT_EQ(MacroRow(added[0].macro_id), (Rows{{"Shown & named", "2", "3", "1", "50"}}));
    EXPECT_EQ(RecordRows(added[0].macro_id), RecordRows(id));
    // Without this size check, the comparison above would also pass on two empty lists.
    EXPECT_EQ(RecordRows(id).size(), 2u);
}

TEST_F(MacroFileTest, ImportingTheSameFileTwiceAddsTwoMacrosWithDifferentIds) {
    const std::filesystem::path path = WriteMacroFile(
        "<macro><macroinfo macro_name=\"Twice\" macro_type=\"1\" play_times=\"2\" delay_type=\"0\" "
        "delay_time=\"10\"/><macroitems><item desc=\"d\" index=\"0\" type=\"1\" value=\"5\" "
        "timestamp=\"7\"/></macroitems></macro>");

    const std::vector<MacroInfo> first = ImportMacro(store_, path);
    // Nothing is matched by name or content, so reading the same file twice adds two macros with
    // equal rows.
    const std::vector<MacroInfo> second = ImportMacro(store_, path);

    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(first[0].macro_id, second[0].macro_id);
    EXPECT_EQ(MacroRow(first[0].macro_id), MacroRow(second[0].macro_id));
    EXPECT_EQ(RecordRows(second[0].macro_id), (Rows{{"1", "0", "d", "5", "7"}}));
    EXPECT_EQ(MacroCount(), 2);
}

TEST_F(MacroFileTest, AnItemWithoutIndexIsStoredAtIndexZeroAndReadsBackFirst) {
    const std::filesystem::path path = WriteMacroFile(
        "<macro><macroinfo macro_name=\"m\"/><macroitems>"
        "<item desc=\"second\" index=\"1\" type=\"2\" value=\"66\" timestamp=\"5\"/>"
        "<item desc=\"third\" index=\"2\" type=\"3\" value=\"66\" timestamp=\"9\"/>"
        "<item desc=\"unindexed\" type=\"1\" value=\"30\" timestamp=\"0\"/>"
        "</macroitems></macro>");

    // The unindexed item is last in the file but gets index 0, so it reads back ahead of index 1
    // and 2.
    const std::vector<MacroInfo> added = ImportMacro(store_, path);

    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(RecordRows(added[0].macro_id), (Rows{{"1", "0", "unindexed", "30", "0"},
                                                   {"2", "1", "second", "66", "5"},
                                                   {"3", "2", "third", "66", "9"}}));
}

TEST_F(MacroFileTest, NumbersReadTheirLeadingDigitsAndAnythingElseAsZero) {
    const std::filesystem::path path = WriteMacroFile(
        "<macro><macroinfo macro_name=\"n\" macro_type=\"3abc\" play_times=\"abc\" "
        "delay_type=\"-4x\" delay_time=\"99999999999999999999\"/></macro>");

    // Each number takes its leading digits: "3abc" gives 3, "abc" gives 0, and "-4x" gives -4 with
    // its sign. Twenty nines lie beyond int and clamp to INT_MAX.
    const std::vector<MacroInfo> added = ImportMacro(store_, path);

    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(MacroRow(added[0].macro_id),
              (Rows{{"n", "3", "0", "-4", std::to_string(INT_MAX)}}));
}

TEST_F(MacroFileTest, MacroitemsStandingBeforeMacroinfoIsNotRead) {
    const std::filesystem::path path = WriteMacroFile(
        "<macro><macroitems><item desc=\"early\" index=\"0\" type=\"1\" value=\"1\"/></macroitems>"
        "<macroinfo macro_name=\"late\" macro_type=\"1\"/></macro>");

    // macroitems is looked for only after macroinfo, so the earlier list is skipped. The missing
    // play_times, delay_type and delay_time read as 0.
    const std::vector<MacroInfo> added = ImportMacro(store_, path);

    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(MacroRow(added[0].macro_id), (Rows{{"late", "1", "0", "0", "0"}}));
    EXPECT_EQ(RecordCount(), 0);
}

TEST_F(MacroFileTest, OnlyTheFirstMacroitemsIsRead) {
    const std::filesystem::path path = WriteMacroFile(
        "<macro><macroinfo macro_name=\"m\"/>"
        "<macroitems><item desc=\"one\" index=\"0\"/></macroitems>"
        "<macroitems><item desc=\"two\" index=\"1\"/></macroitems></macro>");

    // Only the first macroitems after macroinfo is read. Item "two" never reaches the store, and
    // "one", which has only desc and index, gets 0 for type, value and delay.
    const std::vector<MacroInfo> added = ImportMacro(store_, path);

    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(RecordRows(added[0].macro_id), (Rows{{"0", "0", "one", "0", "0"}}));
}

TEST_F(MacroFileTest, AnAllMacrosFileGivenToTheSingleImportAddsOneEmptyMacroWithoutRecords) {
    AddComboMacro();
    const std::filesystem::path path = File("all.xml");
    ASSERT_TRUE(ExportAllMacros(store_, path));

    // The all-macros file has the macro root but no macroinfo. One macro with an empty name and
    // zeros is still added, with no records; the two records counted below belong to the source
    // Combo.
    const std::vector<MacroInfo> added = ImportMacro(store_, path);

    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(MacroRow(added[0].macro_id), (Rows{{"", "0", "0", "0", "0"}}));
    EXPECT_TRUE(RecordRows(added[0].macro_id).empty());
    EXPECT_EQ(RecordCount(), 2);
}

TEST_F(MacroFileTest, AFileWithAnotherRootAddsNothing) {
    const std::filesystem::path path =
        WriteMacroFile("<profile><macroinfo macro_name=\"m\"/></profile>");
    // Both imports require the root to be macro. With profile as the root, neither adds anything.
    EXPECT_TRUE(ImportMacro(store_, path).empty());
    EXPECT_TRUE(ImportAllMacros(store_, path).empty());
    EXPECT_EQ(MacroCount(), 0);
}

TEST_F(MacroFileTest, AFileThatDoesNotParseAddsNothing) {
    // The body stops inside an open item, so parsing fails and no partial macro is written.
    const std::filesystem::path path =
        WriteMacroFile("<macro><macroinfo macro_name=\"m\"/><macroitems><item index=\"0\">");
    EXPECT_TRUE(ImportMacro(store_, path).empty());
    EXPECT_TRUE(ImportAllMacros(store_, path).empty());
    EXPECT_EQ(MacroCount(), 0);
    EXPECT_EQ(RecordCount(), 0);
}

TEST_F(MacroFileTest, AMissingFileAddsNothing) {
    // absent.xml is never written, so both imports fail on reading it.
    EXPECT_TRUE(ImportMacro(store_, File("absent.xml")).empty());
    EXPECT_TRUE(ImportAllMacros(store_, File("absent.xml")).empty());
    EXPECT_EQ(MacroCount(), 0);
}

// ---- import of the all-macros layout -------------------------------------

TEST_F(MacroFileTest, ImportAllOfAnExportAddsACopyOfEveryMacroInOrder) {
    const int combo = AddComboMacro();
    const int empty = store_.AddMacro("Empty", 0, 1, 1, 0);
    const std::filesystem::path path = File("all.xml");
    ASSERT_TRUE(ExportAllMacros(store_, path));

    // ImportAll adds one copy per macro_item, in file order.
    const std::vector<MacroInfo> added = ImportAllMacros(store_, path);

    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].name, "Combo");
    EXPECT_EQ(added[1].name, "Empty");
    EXPECT_LT(added[0].macro_id, added[1].macro_id);
    // empty was the last macro added before the import, so this shows that the copies get ids
    // above every existing one.
    EXPECT_GT(added[0].macro_id, empty);
    EXPECT_EQ(MacroRow(added[0].macro_id), MacroRow(combo));
    EXPECT_EQ(MacroRow(added[1].macro_id), MacroRow(empty));
    EXPECT_EQ(RecordRows(added[0].macro_id), RecordRows(combo));
    EXPECT_TRUE(RecordRows(added[1].macro_id).empty());
}

TEST_F(MacroFileTest, ImportAllReadsOnlyItemsInsideTheFirstRecordItemOfEachMacro) {
    const std::filesystem::path path = WriteMacroFile(
        "<macro>"
        "<macro_item macro_name=\"a\"><item desc=\"stray\" index=\"9\"/>"
        "<record_item><item desc=\"a0\" index=\"0\"/><item desc=\"a1\" index=\"1\"/></record_item>"
        "<record_item><item desc=\"again\" index=\"2\"/></record_item></macro_item>"
        "<macroinfo macro_name=\"not a macro_item\"/>"
        "<macro_item macro_name=\"b\" play_times=\"4\"/>"
        "</macro>");

    // Within a macro_item only the first record_item is read. The stray item directly under
    // macro_item and the second record_item are skipped, and the macroinfo among the macro_items
    // adds no macro.
    const std::vector<MacroInfo> added = ImportAllMacros(store_, path);

    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(RecordRows(added[0].macro_id),
              (Rows{{"0", "0", "a0", "0", "0"}, {"0", "1", "a1", "0", "0"}}));
    // b has no record_item and sets only play_times; its other numbers read as 0.
    EXPECT_EQ(MacroRow(added[1].macro_id), (Rows{{"b", "0", "4", "0", "0"}}));
    // Only a0 and a1 were stored, since the fixture seeded no macro in this test.
    EXPECT_EQ(RecordCount(), 2);
}

TEST_F(MacroFileTest, ASingleMacroFileGivenToImportAllAddsNothing) {
    const int id = AddComboMacro();
    const std::filesystem::path path = File("combo.xml");
    ASSERT_TRUE(ExportMacro(store_, id, "Combo", path));

    // A single-layout file holds no macro_item, so ImportAll adds nothing and the count stays at
    // the source macro.
    EXPECT_TRUE(ImportAllMacros(store_, path).empty());
    EXPECT_EQ(MacroCount(), 1);
}

// ---- files from strangers ------------------------------------------------

TEST_F(MacroFileTest, DeeplyNestedFilesAreRefusedWithoutAChange) {
    std::string body = "<macro><macroinfo macro_name=\"deep\"/><macroitems>";
    // Ten thousand nested item elements get the file refused by both imports, and the zero counts
    // show that nothing was written.
    for (int i = 0; i < 10000; ++i) body += "<item>";
    for (int i = 0; i < 10000; ++i) body += "</item>";
    body += "</macroitems></macro>";
    const std::filesystem::path path = WriteMacroFile(body);

    EXPECT_TRUE(ImportMacro(store_, path).empty());
    EXPECT_TRUE(ImportAllMacros(store_, path).empty());
    EXPECT_EQ(MacroCount(), 0);
    EXPECT_EQ(RecordCount(), 0);
}

TEST_F(MacroFileTest, AHugeNameIsStoredWholeAndAHugeNumberSaturates) {
    // A 1 MiB name and description are stored whole. A minus sign before a million digits clamps
    // to INT_MIN, and a million digits alone clamp to INT_MAX.
    const std::string name(1 << 20, 'n');
    const std::string digits(1 << 20, '7');
    const std::filesystem::path path = WriteMacroFile(
        "<macro><macroinfo macro_name=\"" + name + "\" play_times=\"-" + digits +
        "\"/><macroitems><item desc=\"" + name + "\" value=\"" + digits + "\"/></macroitems></macro>");

    const std::vector<MacroInfo> added = ImportMacro(store_, path);

    ASSERT_EQ(added.size(), 1u);
    MacroInfo stored;
    ASSERT_TRUE(store_.GetMacro(added[0].macro_id, stored));
    EXPECT_EQ(stored.name, name);
    EXPECT_EQ(stored.play_times, INT_MIN);
    std::vector<MacroRecord> records;
    ASSERT_EQ(store_.ListMacroRecords(added[0].macro_id, records), 1);
    EXPECT_EQ(records[0].desc, name);
    EXPECT_EQ(records[0].value, INT_MAX);
}

TEST_F(MacroFileTest, AnImportWhoseCommitFailsLeavesNoMacroBehind) {
    const std::filesystem::path path = WriteMacroFile(
        "<macro><macroinfo macro_name=\"blocked\"/><macroitems><item desc=\"r\"/></macroitems></macro>");
    // A reader in another connection keeps the commit from getting its lock.
    SQLiteDB reader;
    // A second connection to the same database file. BEGIN followed by a SELECT holds its read
    // lock until END.
    ASSERT_TRUE(reader.Open(DatabaseFile().string().c_str(), "", SQLITE_OPEN_READWRITE));
    ASSERT_EQ(reader.Exec("BEGIN; SELECT count(*) FROM t_macro_data;"), SQLITE_OK);
    // With a zero busy timeout the store's commit fails at once instead of waiting for the reader.
    store_.SetBusyTimeout(0);

    EXPECT_TRUE(ImportMacro(store_, path).empty());

    // The reader has to end before counting. Zero rows in both tables then show that the macro and
    // its record were rolled back rather than left behind.
    ASSERT_EQ(reader.Exec("END"), SQLITE_OK);
    EXPECT_EQ(MacroCount(), 0);
    EXPECT_EQ(RecordCount(), 0);
}

TEST_F(MacroFileTest, ImportIntoAClosedStoreAddsNothing) {
    AddComboMacro();
    const std::filesystem::path path = File("all.xml");
    ASSERT_TRUE(ExportAllMacros(store_, path));
    // The file is valid and was exported while the store was open. Once the store is closed, both
    // imports return nothing.
    store_.CloseDatabase();

    EXPECT_TRUE(ImportMacro(store_, path).empty());
    EXPECT_TRUE(ImportAllMacros(store_, path).empty());
}

}  // namespace
}  // namespace vantrel
