#include "ui/Messages.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "ui/QtText.h"

namespace ui {

namespace {

QString Title() { return ToQString(kApplicationTitle); }

// Hands the box to the test sink if one is installed (handled), and returns
// the sink's answer.
bool ToSink(ShownMessage::Kind kind, const QString& text, bool& handled) {
    const MessageSink& sink = TestMessageSink();
    handled = static_cast<bool>(sink);
    return handled ? sink(ShownMessage{kind, text}) : false;
}

// The file dialog itself; nameFilters holds the one "*.ani" type.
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

MessageSink& TestMessageSink() {
    static MessageSink sink;
    return sink;
}

void ShowMessage(const QString& text) {
    bool handled = false;
    ToSink(ShownMessage::Kind::Message, text, handled);
    if (handled) return;
    QMessageBox box(QMessageBox::NoIcon, Title(), text, QMessageBox::Ok);
    box.exec();
}

bool AskQuestion(const QString& text) {
    bool handled = false;
    const bool answer = ToSink(ShownMessage::Kind::Question, text, handled);
    if (handled) return answer;
    QMessageBox box(QMessageBox::Question, Title(), text, QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

ChoiceSink& TestChoiceSink() {
    static ChoiceSink sink;
    return sink;
}

Answer AskYesNoCancel(const QString& text) {
    if (const ChoiceSink& sink = TestChoiceSink()) return sink(ShownMessage{ShownMessage::Kind::Choice, text});
    QMessageBox box(QMessageBox::Question, Title(), text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        default: return Answer::Cancel;
    }
}

QString FailureText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
    return message;
}

void ShowFailure(const QString& message) {
    const QString text = FailureText(message);
    bool handled = false;
    ToSink(ShownMessage::Kind::Failure, text, handled);
    if (handled) return;
    QMessageBox box(QMessageBox::Critical, Title(), text, QMessageBox::Ok);
    box.exec();
}

DialogScript& TOpenDialog::TestScript() {
    static DialogScript script;
    return script;
}

bool TOpenDialog::Execute(QWidget* parent) {
    QString chosen = FileName;
    const bool confirmed = TestScript() ? TestScript()(chosen)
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
        const bool exists = QFileInfo::exists(chosen);
        if (AskQuestion(exists ? OverwriteQuestion(chosen) : CreateQuestion(chosen))) {
            FileName = chosen;
            return true;
        }
    }
}

}  // namespace ui
