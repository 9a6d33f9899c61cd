#include "ui/EditHistory.h"

#include <algorithm>

namespace ui {

// One kept step. Its changes were made before it was pushed, so the redo
// that QUndoStack::push runs at once does nothing.
class EditHistory::Command final : public QUndoCommand {
public:
    Command(EditHistory& history, std::vector<std::unique_ptr<Change>> changes)
        : history_(history), changes_(std::move(changes)) {}

    void undo() override {
        const Replay replay(history_);
        for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) (*it)->Undo();
    }

    void redo() override {
        if (pushed_) {
            pushed_ = false;
            return;
        }
        const Replay replay(history_);
        for (const auto& change : changes_) change->Redo();
    }

private:
    struct Replay {
        explicit Replay(EditHistory& h) : history(h) { history.replaying_ = true; }
        ~Replay() { history.replaying_ = false; }
        Replay(const Replay&) = delete;
        Replay& operator=(const Replay&) = delete;
        EditHistory& history;
    };

    EditHistory& history_;
    std::vector<std::unique_ptr<Change>> changes_;
    bool pushed_ = true;
};

EditHistory::EditHistory() { stack_.setUndoLimit(kStepLimit); }

EditHistory::~EditHistory() = default;

EditHistory::Step::Step(EditHistory* history) : history_(history) {
    if (history_ != nullptr) history_->Begin();
}

EditHistory::Step::~Step() {
    if (history_ != nullptr) history_->End();
}

void EditHistory::Begin() {
    if (depth_++ == 0) Push(loose_);
}

void EditHistory::End() {
    if (--depth_ > 0) return;
    Push(step_);
    if (cleanWhenClosed_) stack_.setClean();
    cleanWhenClosed_ = false;
}

void EditHistory::Record(const void* owner, std::unique_ptr<Change> change) {
    if (replaying_) return;
    Add(For(owner), std::move(change));
}

EditHistory::Open& EditHistory::For(const void* owner) {
    if (depth_ > 0) return step_;
    if (loose_.owner != owner) {
        Push(loose_);
        loose_.owner = owner;
    }
    return loose_;
}

void EditHistory::Add(Open& open, std::unique_ptr<Change> change) {
    if (!open.changes.empty() && open.changes.back()->Absorb(*change)) return;
    open.changes.push_back(std::move(change));
}

void EditHistory::Push(Open& open) {
    std::vector<std::unique_ptr<Change>> changes = std::move(open.changes);
    open = Open{};
    for (const auto& change : changes) change->Close();
    if (std::all_of(changes.begin(), changes.end(), [](const auto& change) { return change->Empty(); })) return;
    stack_.push(new Command(*this, std::move(changes)));
}

void EditHistory::CloseLoose() {
    if (depth_ == 0 && !replaying_) Push(loose_);
}

void EditHistory::Undo() {
    CloseLoose();
    if (depth_ == 0 && stack_.canUndo()) stack_.undo();
}

void EditHistory::Redo() {
    CloseLoose();
    if (depth_ == 0 && stack_.canRedo()) stack_.redo();
}

bool EditHistory::CanUndo() {
    CloseLoose();
    return stack_.canUndo();
}

bool EditHistory::CanRedo() {
    CloseLoose();
    return stack_.canRedo();
}

void EditHistory::MarkClean() {
    if (depth_ > 0) {
        cleanWhenClosed_ = true;
        return;
    }
    CloseLoose();
    stack_.setClean();
}

bool EditHistory::IsClean() {
    CloseLoose();
    return stack_.isClean();
}

}  // namespace ui
