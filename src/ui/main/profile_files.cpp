#include "ui/main/profile_files.h"

namespace vantrel {

void ProfileFiles::Export(int profile) {
    (void)profile;
    (void)host_;
}
void ProfileFiles::Import(int profile) { (void)profile; }

}  // namespace vantrel
