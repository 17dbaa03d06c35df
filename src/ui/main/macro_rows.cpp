/*
 * Builds the rows of the macro record list and converts them to and from store records. Delay and
 * click rows get their text from RecordDesc, key and changed-button rows from EventDesc. An
 * inserted click or key press is four rows with stamps drawn from InsertStamps, which keeps
 * successive stamps at least three apart. The button choices are one static table read by
 * FindButtonChoice, ButtonChoiceOfMask and the row makers for a changed click. RecordsOf and
 * RowsOf carry the stamp in the store's delay_time field, so a list saved and read back keeps its
 * stamps.
 */
#include "ui/main/macro_rows.h"

#include <algorithm>
#include <chrono>

#include "keys/macro_encoding.h"

namespace vantrel {

namespace {

// Masks of the buttons (t_macrorecord value of types 4 and 5).
constexpr int kLeftMask = 1;
constexpr int kRightMask = 2;
constexpr int kMiddleMask = 4;
constexpr int kBackwardMask = 8;
constexpr int kForwardMask = 16;

}  // namespace

std::uint64_t TickCount() {
    using namespace std::chrono;
    // Milliseconds of the steady clock, which is monotonic and does not jump when the wall clock
    // is changed.
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

MacroRow DelayRow(int milliseconds, int stamp) {
    return {RecordDesc(record_type::kDelay, milliseconds), record_type::kDelay, milliseconds, stamp};
}

MacroRow KeyRow(bool up, int vk, const std::string& name, int stamp) {
    return {EventDesc(up, name), up ? record_type::kKeyUp : record_type::kKeyDown, vk, stamp};
}

std::vector<MacroRow> ClickRows(int mask, int stamp) {
    return {
        {RecordDesc(record_type::kButtonDown, mask), record_type::kButtonDown, mask, stamp},
        DelayRow(kInsertedDelay, stamp + 1),
        {RecordDesc(record_type::kButtonUp, mask), record_type::kButtonUp, mask, stamp},
        DelayRow(kInsertedDelay, stamp + 2),
    };
}

std::vector<MacroRow> KeyPressRows(int vk, const std::string& name, int stamp) {
    return {KeyRow(false, vk, name, stamp), DelayRow(kInsertedDelay, stamp + 1), KeyRow(true, vk, name, stamp),
            DelayRow(kInsertedDelay, stamp + 2)};
}

int InsertStamps::Next(std::uint64_t tick) {
    auto stamp = static_cast<std::uint32_t>(tick);
    // An inserted click takes its stamp and the two after it.
    if (last_ && stamp - *last_ < 3u) stamp = *last_ + 3u;
    last_ = stamp;
    return static_cast<int>(stamp);
}

const std::vector<ButtonChoice>& ButtonChoices() {
    static const std::vector<ButtonChoice> choices = {
        {1, "LB", kLeftMask, kLeftMask, false},
        {3, "RB", kRightMask, kRightMask, false},
        {2, "MB", kMiddleMask, kMiddleMask, false},
        {5, "Forward", kForwardMask, kForwardMask, false},
        {6, "Backward", kBackwardMask, kBackwardMask, false},
        {7, "Scroll Up", 1, 2, true},
        {8, "Scroll Down", 1, 2, true},
    };
    return choices;
}

const ButtonChoice* FindButtonChoice(int number) {
    const auto& choices = ButtonChoices();
    const auto found = std::find_if(choices.begin(), choices.end(),
                                    [number](const ButtonChoice& choice) { return choice.number == number; });
    return found != choices.end() ? &*found : nullptr;
}

const ButtonChoice* ButtonChoiceOfMask(int mask) {
    for (const ButtonChoice& choice : ButtonChoices()) {
        // Scroll choices are skipped, so mask 1 finds LB and not Scroll Up, whose down value is
        // also 1.
        if (!choice.scroll && choice.down_value == mask) return &choice;
    }
    return nullptr;
}

MacroRow ButtonDownRow(const ButtonChoice& choice) {
    // Down rows show the down arrow except for Scroll Up. With ButtonUpRow this gives both arrows
    // up for Scroll Up, both down for Scroll Down, and down then up for a button. Both rows carry
    // stamp 0.
    const bool arrow_up = choice.scroll && choice.number == 7;
    return {EventDesc(arrow_up, choice.name), record_type::kButtonDown, choice.down_value, 0};
}

MacroRow ButtonUpRow(const ButtonChoice& choice) {
    const bool arrow_up = !choice.scroll || choice.number == 7;
    return {EventDesc(arrow_up, choice.name), record_type::kButtonUp, choice.up_value, 0};
}

std::vector<MacroRecord> RecordsOf(int macro_id, const std::vector<MacroRow>& rows) {
    std::vector<MacroRecord> records;
    records.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        MacroRecord record;
        record.macro_id = macro_id;
        record.type = rows[i].type;
        // The index is the row's position, so the order of `rows` becomes the stored order.
        record.record_index = static_cast<int>(i);
        record.desc = rows[i].desc;
        record.value = rows[i].value;
        record.delay_time = rows[i].stamp;
        records.push_back(record);
    }
    return records;
}

std::vector<MacroRow> RowsOf(const std::vector<MacroRecord>& records) {
    std::vector<MacroRow> rows;
    rows.reserve(records.size());
    for (const MacroRecord& record : records) rows.push_back({record.desc, record.type, record.value, record.delay_time});
    return rows;
}

}  // namespace vantrel
