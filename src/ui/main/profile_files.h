#pragma once

#include "ui/main/page_host.h"

namespace vantrel {

// The profile chooser's import and export: a profile file chosen with the
// file dialog is read into, or written from, the window's current profile.
// A cancelled dialog or a missing file changes nothing; a file that is not
// a profile changes nothing either, and a message says why.
class ProfileFiles {
public:
    explicit ProfileFiles(PageHost& host) : host_(host) {}

    // Export of `profile` (the chooser's choice, already current) under the
    // name the window shows, with its lighting when the model has lighting.
    void Export(int profile);
    // Import into the current profile; the pages are reloaded and the
    // mouse written when the file was taken.
    void Import(int profile);

private:
    PageHost& host_;
};

}  // namespace vantrel
