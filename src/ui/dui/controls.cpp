// The controls' meta-objects (qobject_cast, findChildren by control class)
// are generated from controls.h for this file; each control's code lives in
// the file named after it.
#include "ui/dui/controls.h"
