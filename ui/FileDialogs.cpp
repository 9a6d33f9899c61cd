#include "ui/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <filesystem>
#include <system_error>

#include "bridge/QtText.h"
#include "ui/Messages.h"

namespace ui {

std::string ChosenFileName(const QString& path) {
    std::string fileName = ToNativePath(path);
#ifndef Q_OS_WIN
    if (!path.contains(QChar::ReplacementCharacter) || NativeFileExists(fileName)) return fileName;
    const QFileInfo chosen(path);
    const QString parent = chosen.path();
    if (parent == path || chosen.fileName().isEmpty()) return fileName;
    const std::filesystem::path folder(ChosenFileName(parent));
    if (!chosen.fileName().contains(QChar::ReplacementCharacter))
        return (folder / ToNativePath(chosen.fileName())).string();
    std::error_code error;
    std::filesystem::directory_iterator entry(folder, error);
    std::string found;
    int matches = 0;
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        if (FromNativePath(entry->path().filename().string()) != chosen.fileName()) continue;
        found = entry->path().string();
        ++matches;
    }
    if (matches == 1) return found;
    return (folder / ToNativePath(chosen.fileName())).string();
#else
    return fileName;
#endif
}

namespace {

// The toolkit's file dialog: filter lists the types with ";;" between them,
// filterIndex picks the one shown first (from 1).
bool RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& filter, int filterIndex,
                   const QString& defaultSuffix, QString& fileName) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Replacing and creating are confirmed by TSaveDialog itself, for every way of choosing.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = filter.split(QStringLiteral(";;"));
    dialog.setNameFilters(filters);
    const qsizetype index = filterIndex - 1;
    if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters.at(index));
    if (!defaultSuffix.isEmpty()) dialog.setDefaultSuffix(defaultSuffix);
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    fileName = QDir::toNativeSeparators(chosen.first());
    return true;
}

}  // namespace

DialogScript& TOpenDialog::TestScript() {
    static DialogScript script;
    return script;
}

bool TOpenDialog::Execute(QWidget* parent) {
    QString chosen = FileName;
    const bool confirmed = TestScript()
                               ? TestScript()(chosen)
                               : RunFileDialog(parent, QFileDialog::AcceptOpen, Filter, FilterIndex, {}, chosen);
    if (confirmed) FileName = chosen;
    return confirmed;
}

DialogScript& TSaveDialog::TestScript() {
    static DialogScript script;
    return script;
}

QString TSaveDialog::OverwriteQuestion(const QString& fileName) {
    return QStringLiteral("Файл %1 уже существует. Заменить его?").arg(fileName);
}

QString TSaveDialog::CreateQuestion(const QString& fileName) {
    return QStringLiteral("Файл %1 не существует. Создать его?").arg(fileName);
}

bool TSaveDialog::Execute(QWidget* parent, std::string& fileName) {
    const QString offered = FromNativePath(fileName);
    const std::string offeredName = fileName;
    FileName = offered;
    FileExists = [&offered, &offeredName](const QString& chosen) {
        return NativeFileExists(chosen == offered ? offeredName : ChosenFileName(chosen));
    };
    const bool confirmed = Execute(parent);
    FileExists = nullptr;
    if (!confirmed) return false;
    if (FileName != offered) fileName = ChosenFileName(FileName);
    return true;
}

bool TSaveDialog::Execute(QWidget* parent) {
    QString chosen = FileName;
    for (;;) {
        const bool confirmed =
            TestScript() ? TestScript()(chosen)
                         : RunFileDialog(parent, QFileDialog::AcceptSave, Filter, FilterIndex, DefaultExt, chosen);
        if (!confirmed) return false;
        // The real dialog appends the suffix to a typed name already; a name
        // that arrives without one any other way gets it here.
        if (!DefaultExt.isEmpty() && QFileInfo(chosen).suffix().isEmpty() && !chosen.endsWith(u'.'))
            chosen += u'.' + DefaultExt;
        // Replacing a file is confirmed only on purpose (Нет is the default);
        // creating one is what the save was asked for (Да is).
        const bool exists = FileExists ? FileExists(chosen) : QFileInfo::exists(chosen);
        if (exists ? AskQuestion(OverwriteQuestion(chosen))
                   : !CreatePrompt || AskQuestion(CreateQuestion(chosen), Answer::Yes)) {
            FileName = chosen;
            return true;
        }
    }
}

}  // namespace ui
