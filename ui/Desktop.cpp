#include "ui/Desktop.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include <algorithm>

namespace ui {

namespace {

const QString kRecentKey = QStringLiteral("RecentFiles");

QSettings Settings() { return QSettings(QStringLiteral("interpolation"), QStringLiteral("interpolation")); }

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
    QStringList files = Settings().value(kRecentKey).toStringList();
    files.removeAll(QString());
    files.removeDuplicates();
    if (files.size() > kLimit) files.resize(kLimit);
    return files;
}

void RecentFiles::Add(const QString& path) {
    QStringList files = Files();
    files.removeAll(path);
    files.prepend(path);
    if (files.size() > kLimit) files.resize(kLimit);
    Store(files);
}

void RecentFiles::Remove(const QString& path) {
    QStringList files = Files();
    files.removeAll(path);
    Store(files);
}

void RecentFiles::Clear() { Store({}); }

}  // namespace ui
