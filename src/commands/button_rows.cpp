/*
 * Builds one ButtonRow per descriptor button for `profile`: a key with a stored assignment (looked
 * up under 0 as the second argument) shows that row's DisplayText and counts as assigned, any
 * other key shows the button's default function text.
 */
#include "commands/button_rows.h"

#include "keys/display_text.h"

namespace vantrel {

std::vector<ButtonRow> ButtonRows(DataStore& store, int profile, const Descriptor& descriptor, const Language& texts) {
    std::vector<ButtonRow> rows;
    for (const DescriptorButton& button : descriptor.buttons) {
        KeyAssignment row;
        const bool assigned = store.GetKeyAssignment(profile, 0, button.key_value, row);
        rows.push_back({button.key_value, texts.Text(button.name_id),
                        assigned ? DisplayText(row, texts) : texts.Text(button.func_desc_id), assigned});
    }
    return rows;
}

}  // namespace vantrel
