#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel {

// The per-user key of one instance: the file
// <config home>/<instance>/registry.ini. The key exists when its file exists.
//
// File format: UTF-8 text, one value per line as `name=value`. Names are
// matched without regard to ASCII case, with blanks around them ignored; the
// first line of a name wins. A value is the rest of the line after the first
// '=' (a CR before the line end is dropped); in it "\\", "\n" and "\r" stand
// for a backslash, a line feed and a carriage return, so any text survives.
// Lines without '=' are kept untouched. Every write replaces the file
// atomically (a temporary file in the same folder, then rename) while holding
// an advisory lock on the folder, so concurrent writers do not lose values.
//
// Values are decimal text; the integer reads use ParseDecimal (0 for empty or
// non-numeric text). Nothing here throws or reports: failures give the
// documented fallback values.
class Registry {
public:
    // Language identifier returned when the key can neither be opened nor
    // created.
    static constexpr int kUnreadableLanguage = 2052;

    Registry(std::filesystem::path config_home, std::string instance_name);

    // The config home of the current user ($XDG_CONFIG_HOME or ~/.config).
    static std::filesystem::path DefaultConfigHome();

    const std::filesystem::path& KeyPath() const { return key_path_; }
    bool KeyExists() const;

    // "LCID". Key present: its value (0 when missing or not a number). Key
    // missing: the key is created (folder and empty file) and 0 returned, or
    // kUnreadableLanguage when it cannot be created. Any other failure to
    // open the key (an unreadable file, say) also gives kUnreadableLanguage.
    int ReadLanguage() const;
    // Stores "LCID" when the key exists (ReadLanguage creates it at start-up).
    bool WriteLanguage(int language_id) const;

    // "DeviceType", or 0 when the key cannot be opened or the value is missing.
    int ReadDeviceType() const;
    // Stores "DeviceType" when the key exists; never creates the key.
    bool WriteDeviceType(int device_type) const;

    // A value read as an integer ("exit_mode", "autorun_minimize"). A missing
    // key is created and gives 0; any other failure gives 0.
    int ReadNamedValue(std::string_view name) const;
    // Stores `text` under `name` when the key exists; never creates the key.
    // False also for a name that the format cannot hold (empty, or with '=',
    // CR or LF in it).
    bool WriteNamedValue(std::string_view name, std::string_view text) const;

    // The text of a value, or nothing when the key cannot be opened or the
    // value is missing. Never creates the key.
    std::optional<std::string> ReadText(std::string_view name) const;

private:
    enum class KeyState { Opened, Missing, Failed };
    struct KeyContents {
        KeyState state = KeyState::Failed;
        std::string text;
    };

    KeyContents OpenKey() const;
    bool CreateKey() const;
    bool WriteValue(std::string_view name, std::string_view value) const;

    std::filesystem::path key_path_;
};

}  // namespace vantrel
