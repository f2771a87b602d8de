// ravelin-host demo-far3 natively: the FAR 3 demo loads Ravelin3.dll, which only the Windows
// builds make.
#include "console_commands.h"
#include "console_view.h"

int runDemoFar3(const ConsoleOptions&) {
    say("The FAR 3 demo loads Ravelin3.dll: run it in a Windows build (scripts/demo.sh --far3)\n");
    return 1;
}
