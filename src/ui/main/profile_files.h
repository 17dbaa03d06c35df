#pragma once

#include "ui/main/page_host.h"

namespace vantrel {

// The profile chooser's import and export.
class ProfileFiles {
public:
    explicit ProfileFiles(PageHost& host) : host_(host) {}
    void Export(int profile);
    void Import(int profile);

private:
    PageHost& host_;
};

}  // namespace vantrel
