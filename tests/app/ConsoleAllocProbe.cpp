// A window program that makes a console of its own, as the program must
// never do: scripts/check-windows-console.sh shows with it that Wine's trace
// tells when a console is made, and that the question the probe of the
// program's start asks (GetConsoleProcessList) tells a process attached to a
// console: exit code 0 when it does, 2 when not, 1 when no console was made.
#include <windows.h>

int main() {
    FreeConsole();  // one given by Wine, started from a console
    if (!AllocConsole()) return 1;
    DWORD process = 0;
    return GetConsoleProcessList(&process, 1) > 0 ? 0 : 2;
}
