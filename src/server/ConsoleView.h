#pragma once
// The operator console: the dialog model drawn in the terminal with ncurses.
//
// Keys: Tab / Shift+Tab move between controls, Enter or Space presses a
// button, ticks a check box or steps the stream selector, typing edits a
// text field. Hot keys: F2 Initialize (stands for Ctrl+I, which a terminal
// cannot tell from Tab), F1 About, F3 Load, F4 Run, F5 Abort, F8 Exit, F9 compact or
// expanded view. Modal boxes are prompts that wait for Enter.
#include "server/CCustomCommandLineInfo.h"

// Runs the console until the operator exits; the process exit status.
int RunOperatorConsole(const CCustomCommandLineInfo& info);
