// TInfoLine: the status line of the program. It shows, after its key
// items, the one-line hint of the help context of whatever has the focus
// (a control, a menu item, a dialog); help contexts without a hint show an
// empty line.
#pragma once

#include <cstdint>

#include "platform/tui/tui.h"

// The hint of a help context, or "" when it has none. Never nullptr; the
// text is static.
const char* hintText(uint16_t helpCtx);

class TInfoLine : public tui::TStatusLine {
public:
    using tui::TStatusLine::TStatusLine;
    const char* hint(uint16_t aHelpCtx) override;
};
