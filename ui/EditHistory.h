#pragma once
// The window's undo history: one step per user action, one history for the
// whole window (every tab, the file name the window is bound to included).
//
// Opening a step. A handler opens a step with one line,
//     const EditHistory::Step step(history, u"вставка");
// the name being what "Отменить: …" and "Повторить: …" show; a step opened
// inside another joins it (the first name given stands). While it is open,
// the places where data changes record what they change, each record able to
// undo and redo itself: the cell stores under the grids (through their
// journals), the grids' counts and current cells, and the controls' texts and
// lists (a control's state is taken when the step first touches it and again
// when the step closes; RecordState does this for any value with ==).
//
// Typing. Changes made while no step is open, the user's typing in a cell
// editor, a factor box or a selector, gather in a loose step of their own
// (named kTypingName), closed when the editor closes, when another owner
// records, when a step opens, and before undo, redo and the clean check. A
// step that changed nothing is not kept.
//
// Undo and redo put back what the records hold through the controls' and the
// grids' own setters, so the notifications the restored state implies are
// raised (a moved current cell, a changed factor text) and nothing else. The
// view of each grid is refreshed once per undo or redo (ReplayGroup).
// Replayed then names the owners the step touched (the window brings their
// tab to front).
//
// Signals. StepsChanged whenever UndoName or RedoName may have changed (the
// menu's items and the window's caption follow it); Replayed after an undo
// or redo. Their listeners read the history without closing the loose step.
//
// The bound file. The history knows which file the data is bound to (the
// window's file name; empty: none). Bind inside a step (a load) makes the
// step change the binding: undo gives back the file bound before it, redo the
// one after. Bind outside a step (a save under another name) renames the
// binding of the present state and of every state reached from it without
// undoing or redoing a binding step.
//
// Clean states. MarkClean says the present state is the one in the bound
// file (the empty binding is clean when the history starts); IsClean is true
// while the state is the one last marked for the file now bound, whatever was
// undone or redone between.
//
// Bounds. At most kStepLimit steps are kept, and the oldest are dropped while
// the kept steps together hold more than the byte budget (MemoryBudget).

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ui {

// Something that shows data and refreshes once around a run of replayed
// changes (a grid's model).
class ReplayGroup {
public:
    virtual void BeginReplay() = 0;
    virtual void EndReplay() = 0;

protected:
    ~ReplayGroup() = default;
};

class Change {
public:
    virtual ~Change() = default;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // The step closes: a record of a state takes the state after.
    virtual void Close() {}
    // True when undoing would change nothing.
    virtual bool Empty() const { return false; }
    // Takes over a change made right after this one when the two can be one.
    virtual bool Absorb(Change& later) {
        static_cast<void>(later);
        return false;
    }
    // What the change keeps in memory, roughly, in bytes.
    virtual std::size_t Bytes() const { return sizeof(*this); }
    // Refreshed once around the replay of a step (none: the change shows itself).
    virtual ReplayGroup* Group() const { return nullptr; }
};

class EditHistory : public QObject {
    Q_OBJECT
public:
    // The steps kept; older ones are dropped.
    static constexpr int kStepLimit = 100;
    // The byte budget of the kept steps: kBudgetFactor times what the present
    // data takes (MemoryInUse), and never less than kMinBudgetBytes.
    static constexpr std::size_t kBudgetFactor = 4;
    static constexpr std::size_t kMinBudgetBytes = std::size_t{1} << 30;
    // The name of a loose step.
    static constexpr char16_t kTypingName[] = u"ввод";

    EditHistory();
    ~EditHistory() override;
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    // A user action's step, from construction to destruction (also when it
    // ends by a failure: what was done until then is one step). Null: none.
    class Step {
    public:
        explicit Step(EditHistory* history, const char16_t* name = nullptr);
        explicit Step(EditHistory& history, const char16_t* name = nullptr) : Step(&history, name) {}
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        EditHistory* history_;
    };

    // False while a step is undone or redone: nothing is recorded then.
    bool Recording() const { return !replaying_; }
    // A change made by owner (a grid's model, a control).
    void Record(const void* owner, std::unique_ptr<Change> change);

    // Records a control's state once per step: before (the state just before
    // the change about to be recorded), and read() when the step closes; undo
    // and redo give them back with write().
    template <class State>
    void RecordState(const void* owner, const State& before, std::function<State()> read,
                     std::function<void(const State&)> write);
    template <class State>
    void RecordState(const void* owner, std::function<State()> read, std::function<void(const State&)> write) {
        if (!replaying_) RecordState(owner, read(), read, std::move(write));
    }

    // Closes the loose step (the cell editor closed).
    void CloseLoose();
    // Inside a step: puts back what the step has changed so far and keeps
    // nothing of it (a load the reader failed on midway), so that the data,
    // the bound file and the kept steps are as they were when it opened. Cell
    // stores must not be in a rewrite (the grids' bulk updates have ended).
    void DiscardStep();

    void Undo();
    void Redo();
    bool CanUndo();
    bool CanRedo();
    // The names of the steps Undo and Redo would take; null when there is
    // none. They count the loose step without closing it (for the menu).
    QString UndoName() const;
    QString RedoName() const;
    // The steps kept (the loose one closed first).
    int Count();

    // The file the data is bound to, and its change (see the top).
    void Bind(const std::string& file);
    const std::string& Bound() const { return bound_; }

    // The present state is the one in the bound file (set when the open
    // step, if any, closes).
    void MarkClean();
    bool IsClean();
    // IsClean without closing the step being typed (an open one counts as a
    // change): for readers inside the history's own notifications.
    bool LooksClean() const;

    // Bytes the present data takes (the budget's base); unset: none.
    std::function<std::size_t()> MemoryInUse;
    std::size_t MemoryBudget() const;
    // Bytes the kept steps hold.
    std::size_t KeptBytes() const { return keptBytes_; }

signals:
    // Whenever UndoName or RedoName may have changed.
    void StepsChanged();
    // After an undo or redo: the owners whose changes it replayed.
    void Replayed(const std::vector<const void*>& owners);

private:
    class Command;
    template <class State>
    class StateChange;

    struct Owned {
        const void* owner;
        std::unique_ptr<Change> change;
    };
    struct Open {
        std::vector<Owned> changes;
        std::set<const void*> touched;
        const void* owner = nullptr;  // of the loose step's changes
        QString name;
        bool rebinds = false;
        std::string boundBefore;
    };

    void Begin(const char16_t* name);
    void End();
    // The open step, or the loose one (closed first when another owner records).
    Open& For(const void* owner);
    void Add(Open& open, const void* owner, std::unique_ptr<Change> change);
    void Push(Open& open);
    void Replay(bool undo);
    void DropOldest();
    // A number naming the present state: that of the last step done, or of
    // the start (0) or the last step dropped before it.
    std::uint64_t StateId() const;
    void Changed() { emit StepsChanged(); }

    std::deque<std::unique_ptr<Command>> steps_;
    std::size_t index_ = 0;  // steps_[0 .. index_) are done
    std::uint64_t nextSerial_ = 1;
    std::uint64_t baseSerial_ = 0;
    std::size_t keptBytes_ = 0;
    std::map<std::string, std::uint64_t> clean_;
    std::string bound_;
    int depth_ = 0;
    bool replaying_ = false;
    bool markWhenClosed_ = false;
    Open step_;
    Open loose_;
};

template <class State>
class EditHistory::StateChange final : public Change {
public:
    StateChange(const State& before, std::function<State()> read, std::function<void(const State&)> write)
        : read_(std::move(read)), write_(std::move(write)), before_(before), after_(before) {}
    void Undo() override { write_(before_); }
    void Redo() override { write_(after_); }
    void Close() override { after_ = read_(); }
    bool Empty() const override { return before_ == after_; }

private:
    std::function<State()> read_;
    std::function<void(const State&)> write_;
    State before_;
    State after_;
};

template <class State>
void EditHistory::RecordState(const void* owner, const State& before, std::function<State()> read,
                              std::function<void(const State&)> write) {
    if (replaying_) return;
    Open& open = For(owner);
    if (!open.touched.insert(owner).second) return;
    Add(open, owner, std::make_unique<StateChange<State>>(before, std::move(read), std::move(write)));
}

}  // namespace ui
