// A window program that allocates a console of its own, as the program must
// never do: scripts/check-windows-console.sh shows with it that Wine's trace
// tells when a console is made.
#include <windows.h>

int main() { return AllocConsole() ? 0 : 1; }
