#pragma once
// Message boxes and the general failure handler (the file dialogs are in
// ui/FileDialogs.h). Every box is modal; tests can install a sink that
// answers at once instead of blocking.

#include <QString>

#include <exception>
#include <functional>
#include <utility>

class QFont;

namespace ui {

// Title of every message box, and the application's name.
inline constexpr char16_t kApplicationTitle[] = u"Интерполирование";

struct ShownMessage {
    // Choice: the question with Да / Нет / Отмена.
    enum class Kind { Message, Failure, Question, Choice };
    Kind kind;
    QString text;
};

// When set, receives every box instead of showing it; for a question the
// result is the answer (true: yes).
using MessageSink = std::function<bool(const ShownMessage&)>;
MessageSink& TestMessageSink();

enum class Answer { Yes, No, Cancel };
// When set, answers every three-button question instead of showing it.
using ChoiceSink = std::function<Answer(const ShownMessage&)>;
ChoiceSink& TestChoiceSink();

// A modal box with the text and an OK button.
void ShowMessage(const QString& text);
// A modal yes/no question, byDefault the button Enter presses (Escape
// answers no); true when the user answers yes.
bool AskQuestion(const QString& text, Answer byDefault = Answer::No);
// A modal question with the buttons Да, Нет and Отмена (also Escape).
Answer AskYesNoCancel(const QString& text);

// Every box opens centred on the window in front (or the main window), in that
// window's font, and at least MessageBoxTitleWidth wide.

// The text as a box shows it: a web address (a word holding "://") is joined
// by invisible word joiners, so the box breaks lines only around it.
QString KeepAddressesWhole(const QString& text);
// The width a box needs for its title and the title bar's buttons.
int MessageBoxTitleWidth(const QFont& boxFont);

// The text the failure handler shows: "." is appended unless the message is
// empty or its last character has code 46 or below.
QString FailureText(const QString& message);
// The general failure handler: an error box with FailureText(message).
void ShowFailure(const QString& message);

// Runs one event handler; a failure it lets through is reported by the
// general failure handler and the program goes on.
template <class Handler>
void RunGuarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& e) {
        ShowFailure(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowFailure(QStringLiteral("Unknown failure"));
    }
}

}  // namespace ui
