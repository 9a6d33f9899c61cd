#pragma once
// What the command-line options print, and where. On Windows the program is
// built without a console of its own (a double-click opens none), so started
// from cmd or PowerShell it attaches to that console and writes there.

#include <QString>

#include <cstdio>

namespace app {

// On Windows: attaches to the console of the process that started the
// program, if it has one, for the standard streams that are not already
// redirected to a file or a pipe. Called once, by the runs that print,
// before they print (never by the window); does nothing elsewhere.
void AttachParentConsole();

// On Windows: the window leaves the console it may have been given (Wine
// gives a window program started from a console that console): attached, it
// would end with the console, closed or given Ctrl+C, without asking to save.
// Called once, first thing for the window; does nothing elsewhere.
void DetachConsole();

// Writes text to stream (stdout or stderr): to a Windows console as UTF-16,
// since the console's code page may lack letters the text has; to a file, a
// pipe or a terminal as UTF-8.
void Print(std::FILE* stream, const QString& text);

// The runs without a window write only the program's own lines on stderr:
// from the call on, the toolkit's notice that XDG_RUNTIME_DIR is not set (it
// then picks a folder itself) and, on Windows, that the process could not be
// made aware of each monitor's scale, are dropped; every other message goes
// on as before.
void DropToolkitNotices();

}  // namespace app
