#pragma once
// The window's undo history: one step per user action, kept on a QUndoStack.
//
// A handler opens a step with one line (EditHistory::Step); a step opened
// inside another joins it. While it is open, the places where texts change
// record what they change, each record able to undo and redo itself: the cell
// store under a grid (through its journal), the grid's counts and current
// cell, and the controls' texts and lists (a control's state is taken when the
// step first touches it and again when the step closes). Changes made while
// no step is open, the user's typing in a cell editor, a factor box or a
// selector, gather in a loose step of their own, closed when the editor
// closes, when another control records, when a step opens, and before undo,
// redo and the clean check. A step that changed nothing is not kept.
//
// Undo and redo put back what the records hold through the controls' and the
// grid's own setters, so the notifications the restored state implies are
// raised (a moved current cell, a changed factor text) and nothing else.

#include <QUndoStack>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace ui {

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
};

class EditHistory {
public:
    // The steps kept; older ones are dropped.
    static constexpr int kStepLimit = 100;

    EditHistory();
    ~EditHistory();
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    // A user action's step, from construction to destruction (also when it
    // ends by a failure: what was done until then is one step). Null: none.
    class Step {
    public:
        explicit Step(EditHistory* history);
        explicit Step(EditHistory& history) : Step(&history) {}
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        EditHistory* history_;
    };

    // False while a step is undone or redone: nothing is recorded then.
    bool Recording() const { return !replaying_; }
    // A change made by owner (a grid, a control).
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

    void Undo();
    void Redo();
    bool CanUndo();
    bool CanRedo();

    // The present state is the one last loaded or saved (set when the open
    // step, if any, closes).
    void MarkClean();
    bool IsClean();

    QUndoStack& Stack() { return stack_; }

private:
    class Command;
    template <class State>
    class StateChange;

    struct Open {
        std::vector<std::unique_ptr<Change>> changes;
        std::set<const void*> touched;
        const void* owner = nullptr;  // of the loose step's changes
    };

    void Begin();
    void End();
    // The open step, or the loose one (closed first when another owner records).
    Open& For(const void* owner);
    void Add(Open& open, std::unique_ptr<Change> change);
    void Push(Open& open);

    QUndoStack stack_;
    int depth_ = 0;
    bool replaying_ = false;
    bool cleanWhenClosed_ = false;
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
    Add(open, std::make_unique<StateChange<State>>(before, std::move(read), std::move(write)));
}

}  // namespace ui
