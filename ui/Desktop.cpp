#include "ui/Desktop.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>
#include <QVariant>

#include <algorithm>

#include "ui/QtText.h"

namespace ui {

namespace {

const QString kRecentKey = QStringLiteral("RecentFiles");

QSettings Settings() { return QSettings(QStringLiteral("interpolation"), QStringLiteral("interpolation")); }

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

std::vector<std::string> RecentFiles::FileNames() {
    std::vector<std::string> fileNames;
    for (std::string& fileName : Stored()) {
        if (fileName.empty() || std::find(fileNames.begin(), fileNames.end(), fileName) != fileNames.end()) continue;
        fileNames.push_back(std::move(fileName));
        if (fileNames.size() == kLimit) break;
    }
    return fileNames;
}

void RecentFiles::Add(const std::string& fileName) {
    std::vector<std::string> fileNames = FileNames();
    std::erase(fileNames, fileName);
    fileNames.insert(fileNames.begin(), fileName);
    if (fileNames.size() > kLimit) fileNames.resize(kLimit);
    Store(fileNames);
}

void RecentFiles::Remove(const std::string& fileName) {
    std::vector<std::string> fileNames = FileNames();
    std::erase(fileNames, fileName);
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
