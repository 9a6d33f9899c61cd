#include "ui/Controls.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QValidator>
#include <QRadioButton>
#include <QStyleOptionTabWidgetFrame>
#include <QVBoxLayout>

#include <limits>

#include "bridge/QtText.h"
#include "ui/EditHistory.h"

namespace ui {

namespace {

void Raise(const Event& event) {
    if (event) event();
}

bool IsLeftClick(const QMouseEvent* event) { return event->button() == Qt::LeftButton; }

// Every text entering a one-line field, typed, pasted or dropped, has its line
// breaks turned into blanks, as the property file's writer would write them.
class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        static_cast<void>(pos);  // one character for one: the cursor stays
        for (QChar& ch : input)
            if (ch == u'\r' || ch == u'\n') ch = u' ';
        return Acceptable;
    }
};

}  // namespace

void TakeOneLine(QLineEdit& edit) { edit.setValidator(new OneLineValidator(&edit)); }

// ---- EditBox

EditBox::EditBox(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(std::numeric_limits<int>::max());  // a loaded text of any length stays whole
    TakeOneLine(*this);
    // textChanged, unlike textEdited, also reports texts set from code; it is
    // not emitted when the new text equals the old one.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
        if (History != nullptr) {
            History->RecordState<QString>(
                this, shown_, [this] { return text(); }, [this](const QString& t) { setText(t); });
        }
        shown_ = now;
        Raise(OnChange);
    });
}

void EditBox::SetText(std::u16string_view text) { setText(ToQString(text)); }

void EditBox::mousePressEvent(QMouseEvent* event) {
    pressed_ = IsLeftClick(event);
    QLineEdit::mousePressEvent(event);
}

void EditBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && IsLeftClick(event) && rect().contains(event->position().toPoint());
    pressed_ = false;
    QLineEdit::mouseReleaseEvent(event);
    if (click) Raise(OnClick);
}

// ---- Selector

// The selector's line edit: typed characters go through the inline completion,
// and the entry choices Qt makes itself when editing finishes are marked.
class Selector::Edit : public QLineEdit {
public:
    explicit Edit(Selector* owner) : QLineEdit(owner), owner_(owner) {
        setMaxLength(std::numeric_limits<int>::max());  // a loaded text of any length stays whole
        TakeOneLine(*this);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            Finishing finishing(*owner_);
            QLineEdit::keyPressEvent(event);
            return;
        }
        if (IsTyping(event) && owner_->CompleteTyped(event->text())) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override {
        Finishing finishing(*owner_);
        QLineEdit::focusOutEvent(event);
    }

private:
    struct Finishing {
        explicit Finishing(Selector& s) : selector(s) { selector.finishingEdit_ = true; }
        ~Finishing() { selector.finishingEdit_ = false; }
        Finishing(const Finishing&) = delete;
        Finishing& operator=(const Finishing&) = delete;
        Selector& selector;
    };

    static bool IsTyping(const QKeyEvent* event) {
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        const QString text = event->text();
        return !text.isEmpty() && text.front().isPrint();
    }

    Selector* owner_;
};

// ---- SelectorList

int SelectorList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : numbers_ + static_cast<int>(entries_.size());
}

QVariant SelectorList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
    const int row = index.row();
    if (row < numbers_) return QString::number(row + 1);
    return entries_.value(row - numbers_);
}

int SelectorList::IndexOf(const QString& text) const {
    // A row number is found by its value: the list may hold a million of them.
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (isNumber && number >= 1 && number <= numbers_ && text == QString::number(number)) return number - 1;
    const qsizetype entry = entries_.indexOf(text);
    return entry < 0 ? -1 : numbers_ + static_cast<int>(entry);
}

void SelectorList::Clear() {
    beginResetModel();
    numbers_ = 0;
    entries_.clear();
    endResetModel();
}

void SelectorList::Add(const QString& entry) {
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    entries_.append(entry);
    endInsertRows();
}

void SelectorList::Restore(int numbers, const QStringList& entries) {
    beginResetModel();
    numbers_ = numbers;
    entries_ = entries;
    endResetModel();
}

void SelectorList::SetRowNumbers(int count) {
    beginResetModel();
    numbers_ = count;
    entries_.clear();
    endResetModel();
}

// ---- Selector

Selector::Selector(QWidget* parent) : QComboBox(parent), edit_(new Edit(this)), list_(new SelectorList(this)) {
    setModel(list_);
    if (auto* view = qobject_cast<QListView*>(this->view())) view->setUniformItemSizes(true);
    setEditable(true);
    setLineEdit(edit_);
    setCompleter(nullptr);  // the completion below replaces Qt's
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!finishingEdit_) Choose(index);
    });
    // Every change of the text: the state before it is what undo gives back.
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& now) {
        if (History != nullptr) {
            State before = SavedState();
            before.text = shown_;
            History->RecordState<State>(
                this, before, [this] { return SavedState(); }, [this](const State& s) { RestoreState(s); });
        }
        shown_ = now;
    });
    // An edit by hand: the choice is the entry the text now reads like, if
    // any. Qt's current entry moves only to a real entry here: moving it to
    // none would clear the text being typed.
    connect(edit_, &QLineEdit::textEdited, this, [this] {
        chosen_ = list_->IndexOf(edit_->text());
        if (chosen_ >= 0 && currentIndex() != chosen_) {
            const QSignalBlocker blocker(this);
            setCurrentIndex(chosen_);
        }
        Raise(OnChange);
    });
}

QString Selector::Text() const { return edit_->text(); }

void Selector::SetText(std::u16string_view text) {
    RecordState();
    edit_->setText(ToQString(text));
    FollowText();
}

void Selector::FollowText() {
    // The remembered choice and the entry the open list starts from are the
    // ones the text shows, wherever the text came from; none when no entry
    // reads like it.
    const int index = list_->IndexOf(edit_->text());
    chosen_ = index;
    if (currentIndex() != index) KeepingText([&] { setCurrentIndex(index); });
}

Selector::State Selector::SavedState() const { return State{edit_->text(), list_->RowNumbers(), list_->Entries()}; }

void Selector::RestoreState(const State& state) {
    const QSignalBlocker blocker(this);
    list_->Restore(state.numbers, state.entries);
    edit_->setText(state.text);
    FollowText();  // the choice and the highlight follow the restored text
}

void Selector::RecordState() {
    if (History == nullptr) return;
    History->RecordState<State>(
        this, [this] { return SavedState(); }, [this](const State& s) { RestoreState(s); });
}

void Selector::Clear() {
    RecordState();
    const QSignalBlocker blocker(this);
    list_->Clear();
    edit_->clear();
    chosen_ = -1;
}

void Selector::KeepingText(const std::function<void()>& change) {
    // Adding the first entry makes Qt select it and show its text; the text
    // must stay as it was.
    const QString shown = edit_->text();
    const QSignalBlocker blocker(this);
    change();
    if (edit_->text() != shown) edit_->setText(shown);
}

void Selector::AddItem(std::u16string_view text) {
    RecordState();
    KeepingText([&] { list_->Add(ToQString(text)); });
    FollowText();
}

void Selector::AddRowNumbers(int count) {
    RecordState();
    KeepingText([&] {
        if (list_->rowCount() == 0)
            list_->SetRowNumbers(count);
        else
            for (int i = 0; i < count; ++i) list_->Add(QString::number(i + 1));
    });
    FollowText();
}

void Selector::Choose(int index) {
    if (index == chosen_) return;
    chosen_ = index;
    Raise(OnClick);
    Raise(OnChange);
}

bool Selector::CompleteTyped(const QString& typed) {
    QString base = edit_->text();
    int cursor = edit_->cursorPosition();
    if (edit_->hasSelectedText()) {
        cursor = edit_->selectionStart();
        base.remove(cursor, edit_->selectedText().size());
    }
    if (cursor != base.size()) return false;  // typed in the middle: an ordinary edit
    const QString prefix = base + typed;
    const int index = findText(prefix, Qt::MatchStartsWith);  // case-insensitive
    if (index < 0) return false;
    const QString entry = itemText(index);
    {
        // Keeps Qt's own current entry (arrow keys start from it) with this one.
        const QSignalBlocker blocker(this);
        setCurrentIndex(index);
    }
    edit_->setText(prefix + entry.mid(prefix.size()));
    edit_->setSelection(static_cast<int>(prefix.size()), static_cast<int>(entry.size() - prefix.size()));
    Choose(index);
    return true;
}

// ---- GroupBox

GroupBox::GroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

bool GroupBox::OnItself(const QPoint& pos) const { return rect().contains(pos) && childAt(pos) == nullptr; }

void GroupBox::mousePressEvent(QMouseEvent* event) {
    pressed_ = IsLeftClick(event) && OnItself(event->position().toPoint());
    QGroupBox::mousePressEvent(event);
}

void GroupBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && IsLeftClick(event) && OnItself(event->position().toPoint());
    pressed_ = false;
    QGroupBox::mouseReleaseEvent(event);
    if (click) Raise(OnClick);
}

// ---- RadioGroup

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), buttons_(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 2, 2);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), this);
        buttons_->addButton(button, i);
        layout->addWidget(button);
    }
    if (auto* first = buttons_->button(0)) first->setChecked(true);
    // A click on the item already selected changes nothing and raises nothing.
    connect(buttons_, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == itemIndex_) return;
        const EditHistory::Step step(History);
        if (History != nullptr) {
            History->RecordState<int>(
                this, [this] { return itemIndex_; }, [this](const int& index) { ShowItem(index); });
        }
        itemIndex_ = id;
        Raise(OnClick);
    });
}

QRadioButton* RadioGroup::Item(int index) const { return qobject_cast<QRadioButton*>(buttons_->button(index)); }

void RadioGroup::ShowItem(int index) {
    QAbstractButton* button = buttons_->button(index);
    if (button == nullptr) index = -1;
    if (index == itemIndex_) return;
    itemIndex_ = index;
    if (button != nullptr) {
        button->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked: let go of it for the moment.
    if (QAbstractButton* checked = buttons_->checkedButton()) {
        buttons_->setExclusive(false);
        checked->setChecked(false);
        buttons_->setExclusive(true);
    }
}

// ---- Panel

Panel::Panel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
}

// ---- PageControl

PageControl::PageControl(QWidget* parent) : QTabWidget(parent) {}

QRect PageControl::PageRect() const {
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
}

}  // namespace ui
