#include "ui/Messages.h"

#include <QApplication>
#include <QGridLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QSpacerItem>
#include <QPushButton>

#include <algorithm>
#include <functional>

#include "bridge/QtText.h"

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

// The window a box belongs to: the one in front, else the program's main window.
QWidget* Owner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && qobject_cast<QMainWindow*>(top) != nullptr) return top;
    return nullptr;
}

// Runs a box centred on its window, in the window's font, wide enough for its
// title: window managers draw the title in a larger bold font than the one Qt
// measures it in, next to their buttons, and cut it when the box is narrow.
int RunBox(QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons,
           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
           const std::function<void(QMessageBox&)>& prepare = {}) {
    QWidget* owner = Owner();
    QMessageBox box(icon, Title(), KeepAddressesWhole(text), buttons, owner);
    if (owner != nullptr) box.setFont(owner->window()->font());
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(MessageBoxTitleWidth(box.font()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (prepare) prepare(box);
    return box.exec();
}

}  // namespace

QString KeepAddressesWhole(const QString& text) {
    constexpr QChar kWordJoiner(0x2060);
    QString shown;
    shown.reserve(text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !text.at(end).isSpace()) ++end;
        const QStringView word = QStringView(text).mid(start, end - start);
        if (word.contains(u"://")) {
            for (qsizetype i = 0; i < word.size(); ++i) {
                if (i > 0) shown += kWordJoiner;
                shown += word.at(i);
            }
        } else {
            shown += word;
        }
        for (; end < text.size() && text.at(end).isSpace(); ++end) shown += text.at(end);
        start = end;
    }
    return shown;
}

int MessageBoxTitleWidth(const QFont& boxFont) {
    QFont titleFont = boxFont;
    titleFont.setBold(true);
    // Title bars use the desktop's title font, commonly a size or two above the
    // window's and never below 9 points.
    const qreal points = titleFont.pointSizeF() > 0 ? titleFont.pointSizeF() : titleFont.pixelSize() * 72.0 / 96.0;
    titleFont.setPointSizeF(std::max(points * 1.25, 11.0));
    const QFontMetrics metrics(titleFont);
    // Room for the window menu and the close, minimise and maximise buttons.
    return metrics.horizontalAdvance(ToQString(kApplicationTitle)) + 6 * metrics.height();
}

MessageSink& TestMessageSink() {
    static MessageSink sink;
    return sink;
}

void ShowMessage(const QString& text) {
    bool handled = false;
    ToSink(ShownMessage::Kind::Message, text, handled);
    if (handled) return;
    RunBox(QMessageBox::NoIcon, text, QMessageBox::Ok);
}

bool AskQuestion(const QString& text, Answer byDefault) {
    bool handled = false;
    const bool answer = ToSink(ShownMessage::Kind::Question, text, handled);
    if (handled) return answer;
    const QMessageBox::StandardButton defaultButton = byDefault == Answer::Yes ? QMessageBox::Yes : QMessageBox::No;
    return RunBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, defaultButton,
                  [](QMessageBox& box) { box.setEscapeButton(QMessageBox::No); }) == QMessageBox::Yes;
}

ChoiceSink& TestChoiceSink() {
    static ChoiceSink sink;
    return sink;
}

Answer AskYesNoCancel(const QString& text) {
    if (const ChoiceSink& sink = TestChoiceSink()) return sink(ShownMessage{ShownMessage::Kind::Choice, text});
    const int chosen = RunBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                              QMessageBox::Yes, [](QMessageBox& box) {
                                  box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
                                  box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
                                  box.button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
                                  box.setEscapeButton(QMessageBox::Cancel);
                              });
    switch (chosen) {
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
    RunBox(QMessageBox::Critical, text, QMessageBox::Ok);
}

}  // namespace ui
