/*
 * Keeps the window's undo history as a deque of Command objects, each holding the changes of one
 * closed step. Record and RecordState send a change either into step_ (while Step objects are
 * nested, depth_ > 0) or into the loose step of a single owner. Push turns either one into a
 * Command: it drops changes that came to nothing, cuts off undone steps and trims to kStepLimit
 * and the byte budget. Replay moves index_ and runs one Command backward or forward with recording
 * off. StateId, built from serial numbers, is compared with clean_ for the bound file to answer
 * IsClean.
 */
#include "ui/EditHistory.h"

#include <algorithm>

namespace ui {

namespace {

// The name of a step whose handler gave none.
constexpr char16_t kChangeName[] = u"изменение";

// While a step is put back: nothing is recorded.
struct Replaying {
    // The flag is set on construction and cleared on destruction, so recording comes back on even
    // if a change throws. Clearing rather than restoring is enough because Replay and DiscardStep
    // enter only when replaying_ is false.
    bool& flag;
    explicit Replaying(bool& f) : flag(f) { flag = true; }
    ~Replaying() { flag = false; }
    Replaying(const Replaying&) = delete;
    Replaying& operator=(const Replaying&) = delete;
};

}  // namespace

// One kept step: its changes (made before it was kept), its name, the owners
// they belong to and a serial number that names the state after it.
class EditHistory::Command {
public:
    Command(std::vector<std::unique_ptr<Change>> changes, std::vector<const void*> owners, QString name,
            std::uint64_t serial)
        : changes_(std::move(changes)), owners_(std::move(owners)), name_(std::move(name)), serial_(serial) {
        // bytes_ starts at sizeof(Command), so a rebinding step with no changes still counts
        // toward keptBytes_.
        for (const auto& change : changes_) bytes_ += change->Bytes();
    }

    // The bound file before and after, for a step that changed it.
    bool rebinds = false;
    std::string boundBefore;
    std::string boundAfter;

    // Each group is listed once, in order of first use, and begins before any change runs. End's
    // destructor ends the groups in reverse even when a change throws. Undo runs the changes last
    // to first, so each one finds the state its successor left.
    void Replay(bool undo) {
        // Each view refreshes once, after the last change.
        std::vector<ReplayGroup*> groups;
        for (const auto& change : changes_)
            if (ReplayGroup* group = change->Group();
                group && std::find(groups.begin(), groups.end(), group) == groups.end())
                groups.push_back(group);
        for (ReplayGroup* group : groups) group->BeginReplay();
        struct End {
            std::vector<ReplayGroup*>& groups;
            ~End() {
                for (auto it = groups.rbegin(); it != groups.rend(); ++it) (*it)->EndReplay();
            }
        } end{groups};
        if (undo) {
            for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) (*it)->Undo();
        } else {
            for (const auto& change : changes_) change->Redo();
        }
    }

    const std::vector<const void*>& Owners() const { return owners_; }
    const QString& Name() const { return name_; }
    std::uint64_t Serial() const { return serial_; }
    std::size_t Bytes() const { return bytes_; }

private:
    std::vector<std::unique_ptr<Change>> changes_;
    std::vector<const void*> owners_;
    QString name_;
    std::uint64_t serial_;
    std::size_t bytes_ = sizeof(Command);
};

// A fresh history is at state 0 (baseSerial_ with no steps), so the empty binding starts clean.
EditHistory::EditHistory() { clean_[std::string()] = 0; }

EditHistory::~EditHistory() = default;

EditHistory::Step::Step(EditHistory* history, const char16_t* name) : history_(history) {
    if (history_ != nullptr) history_->Begin(name);
}

EditHistory::Step::~Step() {
    if (history_ != nullptr) history_->End();
}

// Only the outermost Begin closes the pending typing as a step of its own and notes the binding
// before the action. A name from a nested step is taken only when the outer ones gave none.
void EditHistory::Begin(const char16_t* name) {
    if (depth_++ == 0) {
        Push(loose_);
        step_.boundBefore = bound_;
    }
    if (step_.name.isEmpty() && name != nullptr) step_.name = QString::fromUtf16(name);
}

// Only the outermost End keeps the step. A MarkClean asked inside the step is applied here, with
// the state id after the push; that id is unchanged when the step kept nothing.
void EditHistory::End() {
    if (--depth_ > 0) return;
    Push(step_);
    if (markWhenClosed_) clean_[bound_] = StateId();
    markWhenClosed_ = false;
    Changed();
}

// Inside a step the new file is only noted; Push compares it with boundBefore.
void EditHistory::Bind(const std::string& file) {
    if (depth_ > 0) {
        step_.rebinds = true;
        bound_ = file;
        return;
    }
    if (file == bound_) return;
    // The states between the binding steps around the present one are bound anew.
    for (std::size_t i = index_; i-- > 0;)
        if (steps_[i]->rebinds) {
            steps_[i]->boundAfter = file;
            break;
        }
    for (std::size_t i = index_; i < steps_.size(); ++i)
        if (steps_[i]->rebinds) {
            steps_[i]->boundBefore = file;
            break;
        }
    bound_ = file;
}

void EditHistory::Record(const void* owner, std::unique_ptr<Change> change) {
    if (replaying_) return;
    Open& open = For(owner);
    Add(open, owner, std::move(change));
}

// Inside a step every owner shares step_. Outside one, a record from an owner other than the loose
// step's closes that loose step first and starts a new one named kTypingName.
EditHistory::Open& EditHistory::For(const void* owner) {
    if (depth_ > 0) return step_;
    if (loose_.owner != owner) {
        Push(loose_);
        loose_.owner = owner;
        loose_.name = QString::fromUtf16(kTypingName);
    }
    return loose_;
}

// When the previous change of the same open step absorbs the new one, the new one is dropped. Only
// the loose step notifies on its first change, because step_ notifies at End.
void EditHistory::Add(Open& open, const void* owner, std::unique_ptr<Change> change) {
    const bool first = open.changes.empty();
    if (!first && open.changes.back().change->Absorb(*change)) return;
    open.changes.push_back(Owned{owner, std::move(change)});
    // The menu names a loose step as soon as it holds something.
    if (first && &open == &loose_) Changed();
}

// The open record is emptied and reset before its changes are closed. Close makes each state
// record read its after-value, and a change that is then Empty is dropped; its owner is listed
// only if it has another kept change.
void EditHistory::Push(Open& open) {
    std::vector<Owned> made = std::move(open.changes);
    QString name = open.name.isEmpty() ? QString::fromUtf16(kChangeName) : std::move(open.name);
    const bool loose = &open == &loose_;
    // A binding counts only when it differs from the one before the step, so reloading the file
    // already bound, with no data changed, keeps nothing.
    const bool rebinds = open.rebinds && open.boundBefore != bound_;
    std::string boundBefore = std::move(open.boundBefore);
    open = Open{};
    // Changes that changed nothing are not kept (nor their owners named).
    std::vector<std::unique_ptr<Change>> changes;
    std::vector<const void*> owners;
    for (Owned& owned : made) {
        owned.change->Close();
        if (owned.change->Empty()) continue;
        if (std::find(owners.begin(), owners.end(), owned.owner) == owners.end()) owners.push_back(owned.owner);
        changes.push_back(std::move(owned.change));
    }
    // A loose step whose records all came to nothing still notifies, since UndoName had named it.
    if (changes.empty() && !rebinds) {
        if (loose && !made.empty()) Changed();
        return;
    }
    // A new step ends the steps that were undone.
    while (steps_.size() > index_) {
        keptBytes_ -= steps_.back()->Bytes();
        steps_.pop_back();
    }
    steps_.push_back(std::make_unique<Command>(std::move(changes), std::move(owners), std::move(name), nextSerial_++));
    if (rebinds) {
        steps_.back()->rebinds = true;
        steps_.back()->boundBefore = std::move(boundBefore);
        steps_.back()->boundAfter = bound_;
    }
    keptBytes_ += steps_.back()->Bytes();
    index_ = steps_.size();
    // The budget is never below kMinBudgetBytes: the tables are measured only past it.
    const std::size_t budget = keptBytes_ > kMinBudgetBytes ? MemoryBudget() : kMinBudgetBytes;
    // size() > 1 keeps the newest step even when it alone exceeds the budget. Example: pushing the
    // 101st step drops the first.
    while (steps_.size() > static_cast<std::size_t>(kStepLimit) || (steps_.size() > 1 && keptBytes_ > budget))
        DropOldest();
    Changed();
}

// baseSerial_ takes the dropped step's serial, so at index_ 0 StateId still names the state after
// it and a clean mark on that state holds. Push calls this only when index_ equals steps_.size()
// and that is at least 2.
void EditHistory::DropOldest() {
    baseSerial_ = steps_.front()->Serial();
    keptBytes_ -= steps_.front()->Bytes();
    steps_.pop_front();
    --index_;
}

std::size_t EditHistory::MemoryBudget() const {
    // With MemoryInUse unset the base is 0, which gives kMinBudgetBytes.
    const std::size_t inUse = MemoryInUse ? MemoryInUse() : 0;
    return std::max(kMinBudgetBytes, inUse * kBudgetFactor);
}

// Example: serials 5, 6, 7 with index_ 2 give 6; index_ 0 gives baseSerial_.
std::uint64_t EditHistory::StateId() const { return index_ == 0 ? baseSerial_ : steps_[index_ - 1]->Serial(); }

void EditHistory::CloseLoose() {
    if (depth_ == 0 && !replaying_) Push(loose_);
}

void EditHistory::Replay(bool undo) {
    // The loose step is closed first, so undo takes back pending typing. Nothing runs inside an
    // open step or during a replay, so command stays in steps_ throughout.
    CloseLoose();
    if (depth_ > 0 || replaying_) return;
    if (undo ? index_ == 0 : index_ == steps_.size()) return;
    Command& command = *steps_[undo ? index_ - 1 : index_];
    {
        const Replaying replaying(replaying_);
        undo ? --index_ : ++index_;
        command.Replay(undo);
        if (command.rebinds) bound_ = undo ? command.boundBefore : command.boundAfter;
    }
    Changed();
    emit Replayed(command.Owners());
}

void EditHistory::DiscardStep() {
    // The changes are closed and undone, last first, through a temporary Command that is never
    // kept. step_ keeps its boundBefore and depth_ is untouched, so the enclosing Step's End
    // pushes nothing and restores no binding.
    if (depth_ == 0 || replaying_) return;
    std::vector<Owned> made = std::move(step_.changes);
    std::string boundBefore = std::move(step_.boundBefore);
    step_ = Open{};
    step_.boundBefore = boundBefore;
    std::vector<std::unique_ptr<Change>> changes;
    for (Owned& owned : made) {
        owned.change->Close();
        changes.push_back(std::move(owned.change));
    }
    Command discarded(std::move(changes), {}, QString(), 0);
    {
        const Replaying replaying(replaying_);
        discarded.Replay(true);
    }
    bound_ = std::move(boundBefore);
    markWhenClosed_ = false;
}

void EditHistory::Undo() { Replay(true); }
void EditHistory::Redo() { Replay(false); }

// Closing the loose step first lets typing count as an undoable step.
bool EditHistory::CanUndo() {
    CloseLoose();
    return index_ > 0;
}

bool EditHistory::CanRedo() {
    CloseLoose();
    return index_ < steps_.size();
}

// Reads pending typing without closing it: when the loose step holds changes, that step is what
// Undo would take.
QString EditHistory::UndoName() const {
    if (!loose_.changes.empty()) return loose_.name;
    return index_ > 0 ? steps_[index_ - 1]->Name() : QString();
}

QString EditHistory::RedoName() const {
    // Pending typing would cut off the redo steps when pushed, so no redo name is offered.
    if (!loose_.changes.empty() || index_ == steps_.size()) return QString();
    return steps_[index_]->Name();
}

int EditHistory::Count() {
    CloseLoose();
    return static_cast<int>(steps_.size());
}

// Inside a step the mark waits for End, so it names the state after the whole action.
void EditHistory::MarkClean() {
    if (depth_ > 0) {
        markWhenClosed_ = true;
        return;
    }
    CloseLoose();
    clean_[bound_] = StateId();
}

bool EditHistory::IsClean() {
    CloseLoose();
    return LooksClean();
}

// A file never marked has no entry in clean_ and is never clean.
bool EditHistory::LooksClean() const {
    if (!loose_.changes.empty()) return false;
    const auto it = clean_.find(bound_);
    return it != clean_.end() && it->second == StateId();
}

}  // namespace ui
