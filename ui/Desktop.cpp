#include "ui/Desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>
#include <QVariant>

#include <algorithm>

#include "bridge/QtText.h"

namespace ui {

namespace {

const QString kRecentKey = QStringLiteral("RecentFiles");

QSettings Settings() { return QSettings(QStringLiteral("interpolation"), QStringLiteral("interpolation")); }

// What two names of one file have in common. On Windows the file dialogs
// give "\" and the toolkit's own names "/", and letters are the same file in
// either case.
std::string SameFileKey(const std::string& fileName) {
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(FromNativePath(fileName)).toCaseFolded().toStdString();
#else
    return fileName;
#endif
}

void RemoveSameFile(std::vector<std::string>& fileNames, const std::string& fileName) {
    const std::string key = SameFileKey(fileName);
    std::erase_if(fileNames, [&key](const std::string& name) { return SameFileKey(name) == key; });
}

// A list of texts only is stored as before (older versions read it); a name
// that does not come back from its text is stored as its bytes.
void Store(const std::vector<std::string>& fileNames) {
    QSettings settings = Settings();
    if (fileNames.empty()) {
        settings.remove(kRecentKey);
        return;
    }
    QStringList texts;
    QVariantList entries;
    for (const std::string& fileName : fileNames) {
        const QString text = FromNativePath(fileName);
        if (ToNativePath(text) == fileName) {
            texts << text;
            entries << text;
        } else {
            entries << QByteArray::fromStdString(fileName);
        }
    }
    if (texts.size() == entries.size()) {
        settings.setValue(kRecentKey, texts);
    } else {
        settings.setValue(kRecentKey, entries);
    }
}

std::vector<std::string> Stored() {
    const QVariant value = Settings().value(kRecentKey);
    // A single text reads back as a text, whose list would be its characters.
    const QVariantList entries = value.typeId() == QMetaType::QString ? QVariantList{value} : value.toList();
    std::vector<std::string> fileNames;
    for (const QVariant& entry : entries)
        fileNames.push_back(entry.typeId() == QMetaType::QByteArray ? entry.toByteArray().toStdString()
                                                                    : ToNativePath(entry.toString()));
    return fileNames;
}

}  // namespace

bool InstallToolkitTranslations(QCoreApplication& application) {
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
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

// The first of the names of one file.
std::vector<std::string> RecentFiles::FileNames() {
    std::vector<std::string> fileNames;
    std::vector<std::string> keys;
    for (std::string& fileName : Stored()) {
        if (fileName.empty()) continue;
        std::string key = SameFileKey(fileName);
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        keys.push_back(std::move(key));
        fileNames.push_back(std::move(fileName));
        if (fileNames.size() == kLimit) break;
    }
    return fileNames;
}

void RecentFiles::Add(const std::string& fileName) {
    std::vector<std::string> fileNames = FileNames();
    RemoveSameFile(fileNames, fileName);
    fileNames.insert(fileNames.begin(), fileName);
    if (fileNames.size() > kLimit) fileNames.resize(kLimit);
    Store(fileNames);
}

void RecentFiles::Remove(const std::string& fileName) {
    std::vector<std::string> fileNames = FileNames();
    RemoveSameFile(fileNames, fileName);
    Store(fileNames);
}

QStringList RecentFiles::Files() {
    QStringList files;
    for (const std::string& fileName : FileNames()) files << FromNativePath(fileName);
    return files;
}

void RecentFiles::Add(const QString& path) { Add(ToNativePath(path)); }

void RecentFiles::Remove(const QString& path) { Remove(ToNativePath(path)); }

void RecentFiles::Clear() { Store({}); }

}  // namespace ui
