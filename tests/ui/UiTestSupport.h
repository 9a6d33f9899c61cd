#pragma once
// Helpers for the window tests: message boxes and file dialogs answered at
// once, real mouse and key gestures on grids, property-file bytes and a note
// written out when the process dies.

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QFile>
#include <QTest>
#include <QUrl>
#include <QTextDocument>
#include <QToolTip>
#include <QWheelEvent>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#include "tests/files/FileBytes.h"
#include "ui/Messages.h"
#include "ui/FileDialogs.h"
#include "ui/TextGrid.h"

namespace uitest {

// A text in double quotes, for failure reports.
inline QString Quoted(const QString& text) { return u'"' + text + u'"'; }

// Writes bytes into a file of the folder; its path, or the empty text when it cannot be written.
inline QString WriteFileIn(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
    file.write(bytes);
    return path;
}

// Property-file bytes: each line followed by CR LF.
inline QByteArray FileBytes(const QList<QByteArray>& lines) {
    std::vector<std::string> text;
    for (const QByteArray& line : lines) text.push_back(line.toStdString());
    return QByteArray::fromStdString(files_test::Lines(text));
}

inline QByteArray FileBytes(const files_test::FileContent& content) {
    return QByteArray::fromStdString(content.Bytes());
}

// A file's bytes (empty when it cannot be read).
inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines of a property file, line 1 + i as element i.
inline QList<QByteArray> FileLines(const files_test::FileContent& content) {
    QList<QByteArray> lines;
    for (const std::string& line : content.FileLines()) lines << QByteArray::fromStdString(line);
    return lines;
}

// The row number in column 0, else the column's and the row's digits ("cR").
inline std::string NumberedCell(int c, int r) {
    return c == 0 ? std::to_string(r) : std::to_string(c) + std::to_string(r);
}

// What a modal window does to the window under it: the widget with the
// keyboard focus loses it while the modal window is up (an open cell editor
// commits its text and closes), and the focus comes back when it closes (to
// the grid, when the editor is gone).
class ModalFocusLoss {
public:
    ModalFocusLoss() : focus_(QApplication::focusWidget()) {
        for (QWidget* w = focus_; w != nullptr && owner_ == nullptr; w = w->parentWidget())
            owner_ = qobject_cast<ui::TextGrid*>(w);
        if (owner_ == nullptr) owner_ = focus_;
        if (focus_) focus_->clearFocus();
    }
    ~ModalFocusLoss() {
        if (owner_) owner_->setFocus();
    }
    ModalFocusLoss(const ModalFocusLoss&) = delete;
    ModalFocusLoss& operator=(const ModalFocusLoss&) = delete;

private:
    QPointer<QWidget> focus_;
    QPointer<QWidget> owner_;
};

// Records every message box; questions are answered from a queue (yes when
// empty), the three-button questions from another (Нет when empty). With
// modal set, each box also takes the focus away while it is up.
class MessageCapture {
public:
    MessageCapture() {
        ui::TestMessageSink() = [this](const ui::ShownMessage& message) {
            const auto loss = modal ? std::make_unique<ModalFocusLoss>() : nullptr;
            shown.push_back(message);
            if (answers.empty()) return true;
            const bool answer = answers.front();
            answers.pop_front();
            return answer;
        };
        ui::TestChoiceSink() = [this](const ui::ShownMessage& message) {
            const auto loss = modal ? std::make_unique<ModalFocusLoss>() : nullptr;
            shown.push_back(message);
            if (choices.empty()) return ui::Answer::No;
            const ui::Answer answer = choices.front();
            choices.pop_front();
            return answer;
        };
    }
    ~MessageCapture() {
        ui::TestMessageSink() = nullptr;
        ui::TestChoiceSink() = nullptr;
    }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    QStringList Texts(ui::ShownMessage::Kind kind) const {
        QStringList texts;
        for (const ui::ShownMessage& m : shown)
            if (m.kind == kind) texts << m.text;
        return texts;
    }
    QStringList Messages() const { return Texts(ui::ShownMessage::Kind::Message); }
    QStringList Failures() const { return Texts(ui::ShownMessage::Kind::Failure); }
    QStringList Questions() const { return Texts(ui::ShownMessage::Kind::Question); }
    QStringList Choices() const { return Texts(ui::ShownMessage::Kind::Choice); }

    std::vector<ui::ShownMessage> shown;
    std::deque<bool> answers;
    std::deque<ui::Answer> choices;
    bool modal = false;
};

// A dialog script installed for the lifetime of this object.
class ScopedScript {
public:
    ScopedScript(ui::DialogScript& script, ui::DialogScript answer) : script_(script) { script_ = std::move(answer); }
    ~ScopedScript() { script_ = nullptr; }
    ScopedScript(const ScopedScript&) = delete;
    ScopedScript& operator=(const ScopedScript&) = delete;

private:
    ui::DialogScript& script_;
};

// Answers a dialog from a list of names, one per showing; an empty name cancels.
class DialogAnswers {
public:
    explicit DialogAnswers(ui::DialogScript& script, QStringList names)
        : names_(std::move(names)), script_(script, [this](QString& fileName) {
              offered << fileName;
              if (names_.isEmpty()) return false;
              const QString name = names_.takeFirst();
              if (name.isEmpty()) return false;
              fileName = name;
              return true;
          }) {}

    QStringList offered;  // the name the dialog opened on, each time

private:
    QStringList names_;
    ScopedScript script_;
};

// Drags urls onto target and drops them there, the first address also as
// text (file managers send both); whether the drop was taken.
inline bool DropUrls(QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    data.setText(urls.isEmpty() ? QString() : urls.front().toString());
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

inline QPoint CellCentre(const ui::TextGrid& grid, int col, int row) { return grid.CellRect(col, row).center(); }

// The tooltip shown over cell (col, row) of grid as plain text; empty when none shows.
inline QString ToolTipOver(ui::TextGrid& grid, int col, int row) {
    // The last one goes at once: hidden the usual way it would fade out first.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel")) w->hide();
    const QPoint at = CellCentre(grid, col, row);
    QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(grid.viewport(), &help);
    if (!QToolTip::isVisible()) return QString();
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    return shown.toPlainText();
}

inline void ClickCell(ui::TextGrid& grid, int col, int row) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(grid, col, row));
}

// A click on a radio button's indicator.
inline void ClickRadio(QRadioButton* button) {
    constexpr int kIndicatorX = 8;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(kIndicatorX, button->height() / 2));
}

// Types one character into the widget that has the focus (any script).
inline void TypeChar(QChar ch) {
    QWidget* target = QApplication::focusWidget();
    if (ch.unicode() < 128) {
        QTest::keyClick(target, ch.toLatin1());
    } else {
        // Outside Latin-1 a key's code is its upper-case character.
        const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, target, key, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, key, QString(ch), Qt::NoModifier);
    }
}

inline void TypeText(const QString& text) {
    for (const QChar ch : text) TypeChar(ch);
}

// Replaces the whole text of an edit box (or a selector's line edit) by
// keyboard: all selected, then typed over, or erased for the empty text.
inline void ReplaceText(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Backspace);
    } else {
        TypeText(text);
    }
}

// Makes (col, row) current by a click and types text into it by keyboard,
// ending the edit with Return.
inline void TypeIntoCell(ui::TextGrid& grid, int col, int row, const QString& text) {
    if (grid.Col() != col || grid.Row() != row) ClickCell(grid, col, row);
    grid.setFocus();
    TypeText(text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The delegate commits and closes the editor from the event loop.
    QTRY_VERIFY(!grid.IsEditing());
}

// A wheel turn over the grid's viewport, as the window system delivers it.
inline void TurnWheel(ui::TextGrid& grid, QPoint at, int angle) {
    const QPointF local(at);
    const QPointF global(grid.viewport()->mapToGlobal(at));
    QWheelEvent event(local, global, QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(grid.viewport(), &event);
}

// Bounding box of the pixels in area that differ from background.
inline QRect InkBox(const QImage& image, const QRect& area, QColor background) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int diff = qAbs(c.red() - background.red()) + qAbs(c.green() - background.green()) +
                             qAbs(c.blue() - background.blue());
            if (diff > 60) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Where text lands when drawn with its top-left corner at topLeft in font.
inline QRect ReferenceInk(const QFont& font, const QString& text, QPoint topLeft, QSize size, QColor background,
                          QColor pen) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(pen);
    painter.drawText(QPoint(topLeft.x(), topLeft.y() + QFontMetrics(font).ascent()), text);
    painter.end();
    return InkBox(image, image.rect(), background);
}

// A note written to the standard error when the process dies of a signal or
// a sanitizer report, so that a crash still says what was going on (Set from
// any thread but the signal handler; the note is cut at its buffer's size).
class CrashNote {
public:
    CrashNote() {
        for (const int sig : kFatalSignals) {
#ifdef Q_OS_WIN
            PreviousActions()[sig] = std::signal(sig, OnFatalSignal);
#else
            struct sigaction action {};
            action.sa_handler = OnFatalSignal;
            sigemptyset(&action.sa_mask);
            sigaction(sig, &action, &PreviousActions()[sig]);
#endif
        }
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback(Write);
#endif
    }
    ~CrashNote() {
        for (const int sig : kFatalSignals) Restore(sig);
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_set_death_callback(nullptr);
#endif
        Note()[0] = '\0';
    }
    CrashNote(const CrashNote&) = delete;
    CrashNote& operator=(const CrashNote&) = delete;

    static void Set(const QString& note) {
        const QByteArray text = note.toUtf8();
        const std::size_t size = std::min(static_cast<std::size_t>(text.size()), kNoteSize - 1);
        std::memcpy(Note(), text.constData(), size);
        Note()[size] = '\0';
    }

private:
    static constexpr std::size_t kNoteSize = 600;
#ifdef Q_OS_WIN
    // The signals Windows' C library raises; its handlers are plain functions.
    static constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL};
    using Action = void (*)(int);
#else
    static constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
    using Action = struct sigaction;
#endif

    static char* Note() {
        static char note[kNoteSize] = "";
        return note;
    }
    static Action* PreviousActions() {
        static Action previous[NSIG];
        return previous;
    }
    static void Restore(int sig) {
#ifdef Q_OS_WIN
        std::signal(sig, PreviousActions()[sig]);
#else
        sigaction(sig, &PreviousActions()[sig], nullptr);
#endif
    }
    static void Write() {
#ifdef Q_OS_WIN
        const int written = _write(2, Note(), static_cast<unsigned>(std::strlen(Note())));
#else
        const ssize_t written = write(STDERR_FILENO, Note(), std::strlen(Note()));
#endif
        static_cast<void>(written);
    }
    static void OnFatalSignal(int sig) {
        Write();
        Restore(sig);
        raise(sig);
    }
};

// The separator the number-sensitive tests run under, when the run names one.
inline QChar ExpectedSeparator() {
    const QString named = qEnvironmentVariable("INTERP_TEST_SEPARATOR");
    return named.isEmpty() ? QChar() : named.front();
}

// A number text written with ".", under the run's separator.
inline QString Sep(const char* text) {
    QString s = QString::fromUtf8(text);
    s.replace(QLatin1Char('.'), ExpectedSeparator());
    return s;
}

}  // namespace uitest
