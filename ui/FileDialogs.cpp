/*
 * Turns file names chosen as text into the files layer's names, and runs the open and save
 * dialogs. ChosenFileName maps text carrying replacement marks back to real folder entries, except
 * on Windows. RunFileDialog wraps QFileDialog; both Execute methods call the static TestScript
 * instead when one is set. The save loop adds the filter's ending, asks Refuse, then confirms
 * replacing or creating, showing the dialog again when a question is declined. The std::string
 * overload sets nativeName_ and FileExists for one Execute, so the name offered maps back to its
 * own bytes.
 */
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
    // Text with no replacement mark, or text that names an existing file, is converted as it is.
    if (!path.contains(QChar::ReplacementCharacter) || NativeFileExists(fileName)) return fileName;
    const QFileInfo chosen(path);
    const QString parent = chosen.path();
    // The recursion resolves the parent folder first and stops at a root, where path() gives the
    // path back or the file name is empty.
    if (parent == path || chosen.fileName().isEmpty()) return fileName;
    const std::filesystem::path folder(ChosenFileName(parent));
    // When only the folders had marks, the last part is converted as it is under the resolved
    // folder.
    if (!chosen.fileName().contains(QChar::ReplacementCharacter))
        return (folder / ToNativePath(chosen.fileName())).string();
    std::error_code error;
    std::filesystem::directory_iterator entry(folder, error);
    std::string found;
    int matches = 0;
    // An unreadable folder ends the scan with no match. Only a single match is taken; none or
    // several fall back to plain conversion.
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
// filterIndex picks the one shown first (from 1) and is the one chosen on
// return. The ending of a name typed without one is TSaveDialog's to give
// (the toolkit's would be one fixed ending, whatever filter is chosen).
bool RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& filter, int& filterIndex,
                   QString& fileName) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Replacing and creating are confirmed by TSaveDialog itself, for every way of choosing.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = filter.split(QStringLiteral(";;"));
    dialog.setNameFilters(filters);
    // filterIndex counts from 1; an index out of range leaves the toolkit's first filter shown.
    const qsizetype index = filterIndex - 1;
    if (index >= 0 && index < filters.size()) dialog.selectNameFilter(filters.at(index));
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    fileName = QDir::toNativeSeparators(chosen.first());
    // A returned filter that is not in the list leaves filterIndex unchanged.
    if (const qsizetype selected = filters.indexOf(dialog.selectedNameFilter()); selected >= 0)
        filterIndex = static_cast<int>(selected) + 1;
    return true;
}

}  // namespace

DialogScript& TOpenDialog::TestScript() {
    static DialogScript script;
    return script;
}

bool TOpenDialog::Execute(QWidget* parent) {
    QString chosen = FileName;
    // The script starts from FileName; FileName changes only when the script or dialog confirms.
    const bool confirmed = TestScript() ? TestScript()(chosen)
                                        : RunFileDialog(parent, QFileDialog::AcceptOpen, Filter, FilterIndex, chosen);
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
    // The lambdas capture this call's locals by reference, so both are cleared before Execute
    // returns.
    nativeName_ = [&offered, &offeredName](const QString& chosen) {
        return chosen == offered ? offeredName : ChosenFileName(chosen);
    };
    FileExists = [this](const QString& chosen) { return NativeFileExists(nativeName_(chosen)); };
    const bool confirmed = Execute(parent);
    FileExists = nullptr;
    nativeName_ = nullptr;
    if (!confirmed) return false;
    // A name confirmed unchanged keeps its original bytes in fileName.
    if (FileName != offered) fileName = ChosenFileName(FileName);
    return true;
}

bool TSaveDialog::Execute(QWidget* parent) {
    QString chosen = FileName;
    for (;;) {
        const bool confirmed = TestScript()
                                   ? TestScript()(chosen)
                                   : RunFileDialog(parent, QFileDialog::AcceptSave, Filter, FilterIndex, chosen);
        if (!confirmed) return false;
        // A name without an ending gets the chosen filter's.
        const QStringList filters = Filter.split(QStringLiteral(";;"));
        // Example: with filter "*.ani (*.ani);;Text (*.txt)" and FilterIndex 2, "report" becomes
        // "report.txt", while "report." and "a.b" stay as they are.
        const QString filterEnding =
            FilterIndex >= 1 && FilterIndex <= filters.size() ? FilterEnding(filters.at(FilterIndex - 1)) : QString();
        const QString ending = filterEnding.isEmpty() ? DefaultExt : filterEnding;
        if (!ending.isEmpty() && QFileInfo(chosen).suffix().isEmpty() && !chosen.endsWith(u'.'))
            chosen += u'.' + ending;
        if (Refuse) {
            // A refusal ends the dialog rather than showing it again.
            const QString why = Refuse(nativeName_ ? nativeName_(chosen) : ChosenFileName(chosen), chosen);
            if (!why.isEmpty()) {
                ShowMessage(why);
                return false;
            }
        }
        // Replacing a file is confirmed only on purpose (Нет is the default);
        // creating one is what the save was asked for (Да is).
        const bool exists = FileExists ? FileExists(chosen) : QFileInfo::exists(chosen);
        // A declined question loops back to the dialog with chosen, its ending already added.
        if (exists ? AskQuestion(OverwriteQuestion(chosen))
                   : !CreatePrompt || AskQuestion(CreateQuestion(chosen), Answer::Yes)) {
            FileName = chosen;
            return true;
        }
    }
}

QString OpenPropertyFileMessage(const QString& fileName, const QString& what) {
    return QStringLiteral(
               "Файл %1 — открытый файл свойств: %2 не записан, чтобы не заменить данные. Укажите "
               "другое имя.")
        .arg(fileName, what);
}

QString FilterEnding(const QString& filter) {
    // The last parentheses are read, so "*.ani" gives "ani". A pattern with a space ("*.a *.b"), a
    // second star ("*.*") or nothing after the dot ("*.") gives empty.
    const qsizetype open = filter.lastIndexOf(u'(');
    const qsizetype close = filter.lastIndexOf(u')');
    if (open < 0 || close < open) return {};
    const QString pattern = filter.mid(open + 1, close - open - 1).trimmed();
    if (!pattern.startsWith(QStringLiteral("*.")) || pattern.contains(u' ') || pattern.indexOf(u'*', 1) >= 0 ||
        pattern.size() < 3)
        return {};
    return pattern.mid(2);
}

}  // namespace ui
