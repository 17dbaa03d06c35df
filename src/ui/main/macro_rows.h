#pragma once

// The rows of a macro's record list as the page makes them: delays, keys,
// clicks, and the mouse button a click can be changed to. Pure rules, so the
// recorder, the menus and the tests share them without a window.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "keys/macro_encoding.h"
#include "store/records.h"

namespace vantrel {

// One row of the record list: the text shown, the record type, its value
// and the stamp that ties the rows of one click or key together.
struct MacroRow {
    std::string desc;
    int type = 0;
    int value = 0;
    int stamp = 0;
    bool operator==(const MacroRow&) const = default;
};

// The record types as the rows carry them (t_macrorecord type).
namespace record_type {
constexpr int kDelay = static_cast<int>(MacroRecordType::Delay);
constexpr int kKeyDown = static_cast<int>(MacroRecordType::KeyDown);
constexpr int kKeyUp = static_cast<int>(MacroRecordType::KeyUp);
constexpr int kButtonDown = static_cast<int>(MacroRecordType::ButtonDown);
constexpr int kButtonUp = static_cast<int>(MacroRecordType::ButtonUp);
}  // namespace record_type

// The delay every inserted row is followed by, in milliseconds.
inline constexpr int kInsertedDelay = 10;
// The insert menu is offered while the list holds fewer rows than this.
inline constexpr int kMaxRows = 200;

// The system tick count in milliseconds (monotonic, since boot).
std::uint64_t TickCount();

MacroRow DelayRow(int milliseconds, int stamp);
MacroRow KeyRow(bool up, int vk, const std::string& name, int stamp);

// The four rows of one inserted click or key: down, a 10 ms delay, up, a
// 10 ms delay. The down and up rows carry `stamp`, the delays `stamp` + 1
// and `stamp` + 2, so that the click can be found again by its stamp.
std::vector<MacroRow> ClickRows(int mask, int stamp);
std::vector<MacroRow> KeyPressRows(int vk, const std::string& name, int stamp);

// Hands out the stamps of inserted rows: the low 32 bits of the tick count,
// never reusing a stamp it gave before, so two clicks inserted within one
// millisecond still tell apart.
class InsertStamps {
public:
    int Next(std::uint64_t tick);

private:
    std::optional<std::uint32_t> last_;
};

// One choice of the event-button list: the number of the mouse function
// (1 LB, 2 MB, 3 RB, 5 Forward, 6 Backward, 7 Scroll Up, 8 Scroll Down),
// the name the rows show, and the values the down and up rows get.
struct ButtonChoice {
    int number;
    const char* name;
    int down_value;
    int up_value;
    bool scroll;  // both rows show one arrow: up for Scroll Up, down for Scroll Down
};

// The choices in list order.
const std::vector<ButtonChoice>& ButtonChoices();
const ButtonChoice* FindButtonChoice(int number);
// The choice a button row shows (by its mask), or null.
const ButtonChoice* ButtonChoiceOfMask(int mask);

// What the down row and the up row of a click become for `choice`.
MacroRow ButtonDownRow(const ButtonChoice& choice);
MacroRow ButtonUpRow(const ButtonChoice& choice);

// The store's records of `macro_id` for the rows, record_index from 0 and
// the stamp in delay_time.
std::vector<MacroRecord> RecordsOf(int macro_id, const std::vector<MacroRow>& rows);
// The rows of stored records (in record_index order).
std::vector<MacroRow> RowsOf(const std::vector<MacroRecord>& records);

}  // namespace vantrel
