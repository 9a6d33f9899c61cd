/*
 * On Windows, when the application object is made, points the process's current-user registry key
 * at a key of the suite's own, named after the settings folder; UsersOwnRegistry lifts that
 * mapping while it lives and puts it back when destroyed.
 */
#include "PrivateSettings.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include <windows.h>

#include <QDir>

#include <string>

namespace {

// Stays null when no settings folder is set, so the destructor then leaves the user's own key in
// place.
HKEY privateKey = nullptr;

void UsePrivateSettings() {
    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (folder.isEmpty()) return;  // run by hand, outside the runner: as on Linux, the user's own
    const std::wstring name =
        L"Software\\interpolation-tests\\" + QDir::fromNativeSeparators(QDir(folder).absolutePath()).toStdWString();
    if (RegCreateKeyExW(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &privateKey,
                        nullptr) != ERROR_SUCCESS ||
        RegOverridePredefKey(HKEY_CURRENT_USER, privateKey) != ERROR_SUCCESS)
        qFatal("the tests' own settings key cannot be set up: %ls", name.c_str());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(UsePrivateSettings)

namespace uitest {

// A null key returns HKEY_CURRENT_USER to its default mapping.
UsersOwnRegistry::UsersOwnRegistry() { RegOverridePredefKey(HKEY_CURRENT_USER, nullptr); }

UsersOwnRegistry::~UsersOwnRegistry() {
    if (privateKey != nullptr) RegOverridePredefKey(HKEY_CURRENT_USER, privateKey);
}

}  // namespace uitest

#endif
