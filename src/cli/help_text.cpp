#include "cli/commands.h"

namespace vantrel {

namespace {

constexpr const char kHelp[] = R"(Usage: vantrelctl [--emulator DIR] [--model TYPE] [--json] COMMAND [ARGUMENTS]

Works on the model the main window would show (the first attached mouse,
else the last model shown) and on that model's active profile.

Options:
  --emulator DIR   talk to the emulated mouse in DIR instead of real devices
  --model TYPE     work on model TYPE instead
  --json           machine-readable output (one JSON object per command)
  --help           this text

Commands that talk to the mouse (they wait for no one: while another Vantrel
window holds the mouse they exit with status 1):
  devices                         list the attached mice
                                  json: {"devices":[{"type":101,"name":"...","mode":"wired"|"receiver",
                                         "link":true,"release":256,"model_id":"..."}]}
  read                            read the settings back and print the active profile's
                                  json: {"profile":1,"name":"...","settings":{"dpi_count":"6",...}}
  profile use ID                  make profile ID active and write it to the mouse
                                  json: {"profile":2,"name":"..."}
  profile import FILE             read a profile file into the active profile, then write it
                                  json: {"profile":1,"file":"..."}
  set KEY VALUE                   store a setting and send it when the mouse has it
                                  json: {"key":"dpi_count","value":"6"}
  key set KEY_CODE KIND VALUE [VALUE2]
                                  assign a button; KIND 1 to 9 or mouse, keyboard, media,
                                  macro, dpi, special, parametric, shortcut, disabled;
                                  keyboard: VALUE the HID usage, VALUE2 the modifier bits
                                  json: {"key_code":2,"kind":2,"value":4,"value2":2,"function":"..."}
  key reset KEY_CODE              the button back at its default
                                  json: {"key_code":2,"reset":true}
  macro assign KEY_CODE ID        make the button play macro ID
                                  json: {"key_code":3,"macro":1}
  light MODE [BRIGHTNESS SPEED [RRGGBB ...]]
                                  lighting effect MODE 0 to 5, brightness and speed 0 to 15,
                                  up to seven colours red first (FF0000 is red)
                                  json: {"mode":2,"brightness":10,"speed":5}
  restore-defaults                the mouse and the profile's buttons back at the defaults
                                  json: {"restored":true}
  update check                    ask the update server for newer versions
                                  json: {"firmware_version":"105","versions":[{"which":"firmware",
                                         "status":1|2,"label":"..."}]}
  update firmware [--force | --image FILE]
                                  update the firmware from the server when it offers a newer
                                  one (--force: also the same or an older one), or from FILE
                                  json: {"updated":true,"progress":["...",...]}

Commands that only touch the store or files (they run at any time):
  profiles                        list the profiles, the active one marked
                                  json: {"profiles":[{"id":1,"name":"...","active":true}]}
  profile export FILE             write the active profile to FILE
                                  json: {"profile":1,"file":"..."}
  get KEY                         print a setting of the active profile
                                  json: {"key":"dpi_count","value":"6"}
  key list                        every button: key code, name and function
                                  json: {"keys":[{"key_code":1,"name":"...","function":"...","assigned":false}]}
  macro list                      json: {"macros":[{"id":1,"name":"..."}]}
  macro show ID                   json: {"id":1,"name":"...","records":[{"index":0,"type":2,"value":65,"desc":"..."}]}
  macro new NAME                  prints the new macro's id; json: {"id":1}
  macro add-record ID TYPE VALUE  append a record: TYPE 1 delay (VALUE ms), 2 key down,
                                  3 key up (VALUE the virtual key), 4 button down,
                                  5 button up (VALUE the button mask)
                                  json: {"macro":1,"index":0,"desc":"..."}
  macro export ID FILE            json: {"macro":1,"file":"..."}
  macro export-all FILE           json: {"file":"..."}
  macro import FILE               json: {"imported":[{"id":2,"name":"..."}]}
  macro import-all FILE           json: {"imported":[{"id":2,"name":"..."},...]}

Exit status: 0 success, 1 device or store failure or a refusal, 2 usage error.
Errors go to standard error as one plain sentence.
)";

}  // namespace

std::string HelpText() { return kHelp; }

}  // namespace vantrel
