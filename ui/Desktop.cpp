#include "ui/Desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include <algorithm>

namespace ui {

namespace {

const QString kRecentKey = QStringLiteral("RecentFiles");

QSettings Settings() { return QSettings(QStringLiteral("interpolation"), QStringLiteral("interpolation")); }

// What two names of one file have in common. On Windows the file dialogs
// give "\" and the toolkit's own names "/", and letters are the same file in
// either case.
QString SameFileKey(const QString& path) {
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(path).toCaseFolded();
#else
    return path;
#endif
}

void RemoveSameFile(QStringList& files, const QString& path) {
    const QString key = SameFileKey(path);
    files.removeIf([&key](const QString& file) { return SameFileKey(file) == key; });
}

void Store(const QStringList& files) {
    QSettings settings = Settings();
    if (files.isEmpty()) {
        settings.remove(kRecentKey);
    } else {
        settings.setValue(kRecentKey, files);
    }
}

}  // namespace

bool InstallToolkitTranslations(QCoreApplication& application, const QLocale& locale) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QPoint PlaceInside(const QRect& frame, const QRect& available) {
    const int x = std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width()));
    const int y = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height()));
    return QPoint(x, y);
}

QStringList RecentFiles::Files() {
    QStringList stored = Settings().value(kRecentKey).toStringList();
    stored.removeAll(QString());
    // The first of the names of one file.
    QStringList files;
    QStringList keys;
    for (const QString& file : stored) {
        const QString key = SameFileKey(file);
        if (keys.contains(key)) continue;
        keys << key;
        files << file;
    }
    if (files.size() > kLimit) files.resize(kLimit);
    return files;
}

void RecentFiles::Add(const QString& path) {
    QStringList files = Files();
    RemoveSameFile(files, path);
    files.prepend(path);
    if (files.size() > kLimit) files.resize(kLimit);
    Store(files);
}

void RecentFiles::Remove(const QString& path) {
    QStringList files = Files();
    RemoveSameFile(files, path);
    Store(files);
}

void RecentFiles::Clear() { Store({}); }

}  // namespace ui
