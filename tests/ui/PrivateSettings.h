#pragma once
// The window tests' settings are their own: the test runner gives each suite a
// settings folder (XDG_CONFIG_HOME), which is where the program keeps them on
// Linux. On Windows the program keeps them in the registry, under the current
// user's key; there PrivateSettings.cpp, linked into every window test program
// and the start probe, maps that key for the process to a key of the suite's
// own, named after the folder, when the application object is made.

#include <QtGlobal>

#ifdef Q_OS_WIN

namespace uitest {

// While it lives, the current user's key is the user's own again (the
// mapping is lifted), so that a test can read what the program would leave
// for the user.
class UsersOwnRegistry {
public:
    UsersOwnRegistry();
    ~UsersOwnRegistry();
    UsersOwnRegistry(const UsersOwnRegistry&) = delete;
    UsersOwnRegistry& operator=(const UsersOwnRegistry&) = delete;
};

}  // namespace uitest

#endif
