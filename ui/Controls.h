#pragma once
// The window's controls with the events the window binds: OnChange and
// OnClick as plain callbacks, raised by the user's gestures and, where the
// window relies on it, by texts set from code.
//
//   EditBox   OnChange: every change of the text, typed or set from code
//             (setting the text it already holds raises nothing);
//             OnClick: a mouse click in the box (not focus by Tab).
//   Selector  editable drop-down list. OnClick: the user chooses an entry (list,
//             arrow keys, wheel) or types a text that completes to an entry
//             other than the one chosen before; OnChange: after such an
//             OnClick and on every edit of the text by the user. Texts set from
//             code, Clear and AddItem raise nothing.
//   GroupBox  OnClick: a click on the box itself, not on a control inside it.
//   RadioGroup OnClick: the user selects another item.

#include <QAbstractListModel>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QComboBox>
#include <QTabWidget>

#include <functional>
#include <string_view>

class QButtonGroup;
class QRadioButton;

namespace ui {

class EditHistory;

using Event = std::function<void()>;

// Every text entering edit, typed, pasted or dropped, has its line breaks
// turned into blanks, as the property file's writer writes them: a one-line
// field shows what the file will hold.
void TakeOneLine(QLineEdit& edit);

class EditBox : public QLineEdit {
    Q_OBJECT
public:
    explicit EditBox(QWidget* parent = nullptr);

    void SetText(std::u16string_view text);

    Event OnChange;
    Event OnClick;
    // Every change of the text, typed or set from code, is recorded there;
    // undo gives texts back through setText, raising OnChange as any text
    // set from code.
    EditHistory* History = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
    QString shown_;  // the text before the change being reported
};

// A selector's entries: the row numbers "1" .. "n", held as their count,
// followed by entries added one by one. A list of a million row numbers costs
// no memory and no time to fill.
class SelectorList : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void Clear();
    void Add(const QString& entry);
    void SetRowNumbers(int count);
    // The first entry that reads exactly text, or -1.
    int IndexOf(const QString& text) const;

    int RowNumbers() const { return numbers_; }
    const QStringList& Entries() const { return entries_; }
    void Restore(int numbers, const QStringList& entries);

private:
    int numbers_ = 0;
    QStringList entries_;
};

class Selector : public QComboBox {
    Q_OBJECT
public:
    explicit Selector(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(std::u16string_view text);
    void Clear();
    void AddItem(std::u16string_view text);
    // The entries "1" .. "count" (after Clear: the list of the row numbers).
    void AddRowNumbers(int count);
    // The entry the text shows, chosen by the user, by completion or set from
    // code; -1 after Clear and when the text reads like no entry.
    int ChosenIndex() const { return chosen_; }

    Event OnClick;
    Event OnChange;
    // Texts (typed or set from code) and lists are recorded there; undo gives
    // them back raising nothing, as any text set from code.
    EditHistory* History = nullptr;

    // Everything undo gives back.
    struct State {
        QString text;
        int numbers;
        QStringList entries;
        // The choice and the highlight are not kept: they follow the text.
        bool operator==(const State&) const = default;
    };
    State SavedState() const;
    void RestoreState(const State& state);

private:
    class Edit;
    friend class Edit;

    void RecordState();

    // The user typed text at the end of the box: completes it to the first
    // entry that starts with it (ignoring case). True when completed.
    bool CompleteTyped(const QString& typed);
    // Another entry than the one chosen before: OnClick, then OnChange.
    void Choose(int index);

    // The choice and Qt's current entry become the entry the text shows.
    void FollowText();

    // Adds entries without touching the text: Qt would show the first entry
    // of an empty list.
    void KeepingText(const std::function<void()>& change);

    Edit* edit_;
    SelectorList* list_;
    int chosen_ = -1;
    QString shown_;  // the text before the change being reported
    // Qt chooses an entry itself when editing finishes (focus out, Return);
    // those are not the user's choice and raise nothing.
    bool finishingEdit_ = false;
};

class GroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit GroupBox(const QString& title, QWidget* parent = nullptr);

    Event OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool OnItself(const QPoint& pos) const;
    bool pressed_ = false;
};

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr);

    // -1 while no item is checked.
    int ItemIndex() const { return itemIndex_; }
    QRadioButton* Item(int index) const;
    // Checks item index, or none for -1, as a display of a state kept
    // elsewhere: raises no OnClick and records nothing.
    void ShowItem(int index);

    Event OnClick;
    // A choice by the user is one step there, with what OnClick changes.
    EditHistory* History = nullptr;

private:
    QButtonGroup* buttons_;
    int itemIndex_ = 0;
};

// A panel with a raised one-pixel bevel.
class Panel : public QFrame {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);
};

// The tab pages. PageRect gives the area a page gets for the present size,
// also before the widget is first shown (when QTabWidget has not laid out yet).
class PageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);
    QRect PageRect() const;
};

}  // namespace ui
