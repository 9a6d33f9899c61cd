// A monkey on the main window: a fixed-seed stream of a few thousand random
// user gestures (clicks and double clicks on cells and headers of both grids,
// typing into cells, selectors and factor boxes, choosing selector entries,
// keys and the wheel in the grids, the row commands, interpolation, design
// codes, tab switches, paste and the Delete key, the temperature tab's typing,
// Add, Delete, paste and Delete key, Save, Save as and Load with scripted
// dialog answers, loads from the recent files and by a drop, undo and redo on
// either tab, About, F1 for the guide, resizing), every message box answered at once. After each
// gesture the window is compared with what that gesture may change, everything
// else must be as it was, and the invariants that hold whatever the user does
// are checked: the row numbers after a row command, at least four rows through
// deletion, the current cells inside their grids, the grid models showing
// what the stores hold, after any save the file holding exactly what the window
// shows (the temperature list included), no cell showing a text that no
// gesture of the stream wrote, and only known message texts.
//
// Replay: a failure prints the seed and the step. MONKEY_SEED=<seed>
// MONKEY_STEPS=<steps> run that one stream for that many steps,
// MONKEY_TRACE=1 prints every step before it runs and MONKEY_DEBUG=1 prints
// the property table before and after a failing step. The stream depends on
// the seed alone (the dialogs answer from it, the files live in a fresh folder).

#include "Monkey.h"
#include "core/AllowableStress.h"
#include "core/DataChecks.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "core/TableNumbers.h"
#include "ui/DataChecker.h"
#include "tests/ExternalTool.h"

namespace monkey {

// Saves the start window to the read-only file before its write bits are taken away, so that file
// holds a known content from the first step. saved_ maps each written path to the content it
// should hold, and clean_ is the content over which New must ask nothing. fresh_ is the window as
// created, which NewFile expects back. Both message counters start past the boxes the set-up
// showed, so only boxes from the gestures are checked.
Monkey::Monkey(TForm1& form, uitest::MessageCapture& capture, const QString& folder, quint64 seed)
    : form_(form), capture_(capture), folder_(folder), seed_(seed), rng_(seed) {
    readOnlyFile_ = Path(QStringLiteral("ro.ani"));
    // Nothing here creates the folder of this name, so it serves as the save into a folder that
    // does not exist.
    missingFolderFile_ = Path(QStringLiteral("нет/x.ani"));
    // Plain names, one without an extension, a Cyrillic one, a read-only file
    // and a name in a folder that does not exist.
    saveNames_ = {Path(QStringLiteral("a.ani")),
                  Path(QStringLiteral("b.ani")),
                  Path(QStringLiteral("c")),
                  Path(QStringLiteral("Данные.ani")),
                  readOnlyFile_,
                  missingFolderFile_};
    // The save comes before setPermissions: with only read bits set first, this write itself would
    // fail.
    form_.SavePropertyFile(Native(readOnlyFile_));
    QFile::setPermissions(readOnlyFile_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // The file now holds the start window, so a later load of it is expected to give that content
    // back.
    saved_[readOnlyFile_] = uitest::ContentOf(uitest::SnapshotOf(form_));
    clean_ = saved_[readOnlyFile_];
    fresh_ = uitest::SnapshotOf(form_);
    messagesSeen_ = messagesTaken_ = capture_.shown.size();

    // Each gesture carries a weight for the draw in Step and one flag per tab (first, stresses,
    // temperatures) saying where it may be drawn. The temperature flag defaults to false, so a
    // gesture is drawn on the temperature tab only when it passes true.
    const auto add = [this](const char* name, int weight, bool onProp, bool onSigma, std::function<void()> run,
                            bool onTemp = false) {
        gestures_.push_back(Gesture{name, weight, onProp, onSigma, onTemp, std::move(run)});
    };
    // What the window holds at start was written by its set-up.
    const Snapshot start = uitest::SnapshotOf(form_);
    // Every cell text of the first grid at start counts as written, so CheckWrittenTexts does not
    // report the set-up's own texts.
    for (const QStringList& line : start.prop.cells)
        for (const QString& text : line) Wrote(text);
    // The weights are relative. On the first tab the gestures whose first flag is set add up to
    // 141, so typing into a cell, at 18, comes up about one step in eight there, and a plain
    // click, at 12, about one in twelve.
    add("click cell", 12, true, false, [this] { ClickCell(true, false); });
    add("click sigma cell", 10, false, true, [this] { ClickCell(false, false); });
    add("double click", 2, true, false, [this] { ClickCell(true, true); });
    add("double click sigma", 2, false, true, [this] { ClickCell(false, true); });
    add("click header", 2, true, false, [this] { ClickHeader(true); });
    add("click sigma header", 2, false, true, [this] { ClickHeader(false); });
    add("hover cell", 3, true, false, [this] { HoverCell(true); });
    add("hover sigma cell", 2, false, true, [this] { HoverCell(false); });
    add("type into cell", 18, true, false, [this] { TypeIntoCell(true); });
    add("type into sigma cell", 6, false, true, [this] { TypeIntoCell(false); });
    add("key", 8, true, false, [this] { PressKey(true); });
    add("sigma key", 6, false, true, [this] { PressKey(false); });
    add("wheel", 2, true, false, [this] { TurnWheel(true); });
    add("sigma wheel", 2, false, true, [this] { TurnWheel(false); });
    add("type into selector", 8, true, false, [this] { TypeIntoSelector(); });
    add("choose selector entry", 4, true, false, [this] { ChooseSelectorEntry(); });
    add("type factor", 5, true, false, [this] { TypeIntoFactor(); });
    add("click edit box", 1, true, false, [this] { ClickEditBox(); });
    add("click group box", 1, true, false, [this] { ClickGroupBox(); });
    add("design code", 3, true, false, [this] { ChooseDesignCode(); });
    add("add row", 7, true, false, [this] { AddRow(); });
    add("delete row", 7, true, false, [this] { DeleteRow(); });
    // Each press is checked against the window as it was before that press. before_ and
    // editorBefore_ are retaken after every AddRow, or the second press would be compared with the
    // state before the first. The run stops at the first failure.
    add("add rows", 1, true, false, [this] {
        // A run of presses: tables longer than the grid, scrolling and growth.
        for (int n = rng_.Between(5, 25); n > 0 && errors_.isEmpty(); --n) {
            AddRow();
            TrackEditor();
            before_ = uitest::SnapshotOf(form_);
            editorBefore_ = editor_;
        }
    });
    add("interpolate", 8, true, false, [this] { Interpolate(); });
    add("retype an interpolated row's source", 3, true, false, [this] { RetypeInterpolationSource(); });
    add("show sigma tab", 4, true, false, [this] { ShowSigmaTab(); });
    // Its first-tab flag is false, so it is drawn only from the stresses and temperature tabs.
    add(
        "show prop tab", 8, false, true, [this] { ShowPropTab(); }, true);
    add("show temperature tab", 3, true, true, [this] { ShowTempTab(); });
    add("paste", 5, true, false, [this] { Paste(); });
    add("delete key", 3, true, false, [this] { DeleteKey(); });
    // The temperature tab's gestures have both grid flags false, so Step draws them only while
    // that tab is current.
    add(
        "type temperature", 14, false, false, [this] { TypeTemperature(); }, true);
    add(
        "add temperature row", 5, false, false, [this] { AddTemperatureRow(); }, true);
    add(
        "delete temperature row", 4, false, false, [this] { DeleteTemperatureRow(); }, true);
    add(
        "paste temperatures", 4, false, false, [this] { PasteTemperatures(); }, true);
    add(
        "clear temperature", 3, false, false, [this] { ClearTemperature(); }, true);
    add(
        "save", 3, true, true, [this] { Save(false); }, true);
    add(
        "save as", 2, true, true, [this] { Save(true); }, true);
    add(
        "load", 5, true, true, [this] { Load(); }, true);
    add(
        "load recent", 2, true, true, [this] { Load(OpenBy::Recent); }, true);
    add(
        "drop file", 2, true, true, [this] { Load(OpenBy::Drop); }, true);
    // Its stresses-tab flag is false, so undo and redo are drawn from the first and temperature
    // tabs only. UndoAndRedo then picks the grid of whichever of these is current.
    add(
        "undo and redo", 4, true, false, [this] { UndoAndRedo(); }, true);
    add(
        "about", 1, true, true, [this] { About(); }, true);
    add(
        "guide", 1, true, true, [this] { OpenGuide(); }, true);
    add(
        "resize", 1, true, true, [this] { Resize(); }, true);
    add(
        "new", 1, true, true, [this] { NewFile(); }, true);
    add("cut", 2, true, false, [this] { Cut(); });
    add(
        "cut temperatures", 2, false, false, [this] { CutTemperatures(); }, true);
    add(
        "data source", 3, true, true, [this] { EditSource(); }, true);
    add(
        "report particulars", 3, true, true, [this] { EditSignature(); }, true);
    // Units are drawn only while the temperature tab is current, the one flag set for this
    // gesture.
    add(
        "units", 3, false, false, [this] { ChooseUnits(); }, true);
    add(
        "export odt", 1, true, true, [this] { ExportOdt(); }, true);
}

// Keeps the text for the final report and puts a crash note in place before the gesture runs, so a
// crash inside it still names the seed and the step. The replay runs step + 1 steps and so ends
// with the failing one: a crash in step 41 of seed 7 prints MONKEY_SEED=7 MONKEY_STEPS=42.
void Monkey::Describe(const QString& text) {
    description_ = text;
    uitest::CrashNote::Set(
        QStringLiteral(
            "\nmonkey: died in seed %1, step %2: %3\nreplay: MONKEY_SEED=%1 MONKEY_STEPS=%4 MONKEY_TRACE=1\n")
            .arg(QString::number(seed_), QString::number(step_), text, QString::number(step_ + 1)));
    if (qEnvironmentVariableIsSet("MONKEY_TRACE")) qInfo("step %d: %s", step_, qPrintable(text));
}

// One part per gesture name with how often it ran, then the total of captured boxes, the largest
// row count GlobalChecks saw and the number of paths in saved_. A path saved twice has one entry
// there and counts once.
QString Monkey::Statistics() const {
    QStringList parts;
    for (const auto& [name, count] : counts_) parts << QStringLiteral("%1 %2").arg(name).arg(count);
    return QStringLiteral("%1; %2 message boxes; at most %3 rows; %4 files saved")
        .arg(parts.join(QStringLiteral(", ")))
        .arg(capture_.shown.size())
        .arg(maxRows_)
        .arg(saved_.size());
}

// Runs one gesture. It brings the main window back if a popup left none active, then records the
// window as it was. It runs the gesture forced by the previous step, or else a weighted draw among
// those allowed on the current tab. Finally it runs the checks that hold after any gesture and
// returns this step's failures alone, errors_ being cleared at the start.
QStringList Monkey::Step(int index) {
    step_ = index;
    errors_.clear();
    // A closed popup (a selector's list) leaves the offscreen platform without
    // an active window; the window system would give the main window back.
    if (QApplication::activeWindow() != &form_) {
        form_.activateWindow();
        if (!WaitFor([this] { return QApplication::activeWindow() == &form_; }))
            return {QStringLiteral("the main window does not become active")};
    }
    // Every gesture builds its expected window from before_ and editorBefore_, and GlobalChecks
    // compares the height with heightBefore_. All three are taken here, before the gesture touches
    // anything.
    before_ = uitest::SnapshotOf(form_);
    editorBefore_ = editor_;
    heightBefore_ = form_.height();
    // Only Resize sets this, and only for its own step, so any other gesture that makes the window
    // lower fails.
    mayShrink_ = false;
    const QWidget* page = form_.PageControl1->currentWidget();
    // Any page other than the first and the stresses tab counts as the temperature tab.
    const auto onPage = [&](const Gesture& g) {
        return page == form_.TS_Prop ? g.onProp : page == form_.TS_Sigma ? g.onSigma : g.onTemp;
    };
    const auto run = [this](const Gesture& g) {
        ++counts_[QString::fromLatin1(g.name)];
        g.run();
    };
    // std::exchange empties forcedNext_, so a forced gesture applies to one step only. A forced
    // name skips both the tab filter and the draw, so rng_ gives no number for the choice in that
    // step.
    const std::optional<QString> forced = std::exchange(forcedNext_, std::nullopt);
    const auto chosen = std::find_if(gestures_.begin(), gestures_.end(),
                                     [&](const Gesture& g) { return forced && QLatin1StringView(g.name) == *forced; });
    if (chosen != gestures_.end()) {
        run(*chosen);
    } else {
        // A weighted draw in which each allowed gesture owns one band, in the order the gestures
        // were added. On the first tab a pick of 0 to 11 runs a click on a cell and 12 or 13 a
        // double click, and 14 or 15 a header click. The stresses-tab gestures between them are
        // skipped and take no band.
        int total = 0;
        for (const Gesture& g : gestures_)
            if (onPage(g)) total += g.weight;
        int pick = rng_.Below(total);
        for (const Gesture& g : gestures_) {
            if (!onPage(g)) continue;
            if (pick < g.weight) {
                run(g);
                break;
            }
            pick -= g.weight;
        }
    }
    // Runs after forced gestures too, so a command run over an open editor is checked like any
    // other step.
    GlobalChecks();
    // With MONKEY_DEBUG set, a failing step prints the first grid before and after, with its size,
    // fixed counts and current cell. It also prints the editor that was open before the gesture.
    if (!errors_.isEmpty() && qEnvironmentVariableIsSet("MONKEY_DEBUG")) {
        const auto dump = [](const char* name, const uitest::GridSnapshot& g) {
            qInfo("%s: %d x %d, fixed %d x %d, current (%d, %d)", name, g.colCount, g.rowCount, g.fixedCols,
                  g.fixedRows, g.col, g.row);
            for (const QStringList& line : g.cells) qInfo("  %s", qPrintable(line.join(QStringLiteral(" | "))));
        };
        dump("sg_prop before", before_.prop);
        dump("sg_prop after", after_.prop);
        if (editorBefore_)
            qInfo("editor open before on (%d, %d) of %s: %s", editorBefore_->col, editorBefore_->row,
                  editorBefore_->prop ? "sg_prop" : "sg_sigma", qPrintable(Quoted(editorBefore_->text)));
    }
    // Tracking runs last so editor_ describes the editor this gesture left open; the next Step
    // copies it into editorBefore_.
    TrackEditor();
    return errors_;
}

// ---- Messages

std::vector<ui::ShownMessage> Monkey::TakeMessages() {
    // Hands over the boxes captured since the last take and marks them taken. GlobalChecks reports
    // every box past the taken mark as unexpected, so a gesture that shows a box must take it. The
    // cast only turns the size_t counter into an iterator offset.
    std::vector<ui::ShownMessage> taken(capture_.shown.begin() + static_cast<std::ptrdiff_t>(messagesTaken_),
                                        capture_.shown.end());
    messagesTaken_ = capture_.shown.size();
    return taken;
}

// The lists are compared in order and with their counts, each entry being the kind's name and the
// quoted text. Two equal boxes therefore need two expected entries, and boxes in another order
// fail.
void Monkey::ExpectMessages(const std::vector<ui::ShownMessage>& shown, const Boxes& expected) {
    QStringList got;
    QStringList want;
    for (const ui::ShownMessage& m : shown) got << KindName(m.kind) + u' ' + Quoted(m.text);
    for (const auto& [kind, text] : expected) want << KindName(kind) + u' ' + Quoted(text);
    if (got != want)
        Fail(QStringLiteral("message boxes: expected [%1], got [%2]")
                 .arg(want.join(QStringLiteral(", ")), got.join(QStringLiteral(", "))));
}

// ---- The open cell editor

QString Monkey::EnteredText(const OpenEditor& editor) const {
    // An editor whose text is still the one it opened with stores that text unchanged. Only a
    // changed text goes through the grid's AsEntered form for its column.
    if (editor.text == editor.opened) return editor.text;
    return ui::ToQString(Grid(editor.prop).AsEntered(editor.col, ui::ToU16(editor.text)));
}

// The snapshot as it is once the open editor has committed: its cell gets the entered text. The
// bounds check keeps a position outside the snapshot's grid from being written.
Monkey::Snapshot Monkey::WithEditorText(Snapshot s) const {
    if (!editorBefore_) return s;
    uitest::GridSnapshot& grid = GridOf(s, editorBefore_->prop);
    if (editorBefore_->row < grid.rowCount && editorBefore_->col < grid.colCount)
        grid.SetCell(editorBefore_->col, editorBefore_->row, EnteredText(*editorBefore_));
    return s;
}

// A commit counts as stale when two things hold: the program rewrote the cell while the editor
// stayed open (TrackEditor sets cellChangedByCode), and the editor then writes a different text
// over it. An equal text is not reported.
void Monkey::CheckStaleCommit(const QString& written, const QString& was) {
    if (editorBefore_ && editorBefore_->cellChangedByCode && written != was)
        Fail(QStringLiteral("the cell editor wrote back %1 over %2, which the program had put into cell (%3, %4) "
                            "while the editor was open")
                 .arg(Quoted(written), Quoted(was))
                 .arg(editorBefore_->col)
                 .arg(editorBefore_->row));
}

// The expected window for gestures that take the focus from an open editor, such as commands,
// dialogs and tab switches: before_ with the editor's cell holding what the editor commits. The
// stale-commit check runs against the cell as before_ had it.
Monkey::Snapshot Monkey::Committed() {
    if (editorBefore_) {
        const uitest::GridSnapshot& grid = GridOf(before_, editorBefore_->prop);
        CheckStaleCommit(EnteredText(*editorBefore_), grid.Cell(editorBefore_->col, editorBefore_->row));
    }
    return WithEditorText(before_);
}

// For gestures after which the editor may or may not have committed, such as clicks, keys and the
// wheel. The commit is accepted only when the cell changed and now holds the editor's own text or
// its entered form. Any other change stays unexpected, and Compare reports it.
void Monkey::AllowCommit(Snapshot& expected) {
    if (!editorBefore_) return;
    uitest::GridSnapshot& e = GridOf(expected, editorBefore_->prop);
    const uitest::GridSnapshot& a = GridOf(after_, editorBefore_->prop);
    const int c = editorBefore_->col;
    const int r = editorBefore_->row;
    if (r >= e.rowCount || c >= e.colCount) return;
    const QString now = a.Cell(c, r);
    if (now != e.Cell(c, r) && (now == editorBefore_->text || now == EnteredText(*editorBefore_))) {
        CheckStaleCommit(now, e.Cell(c, r));
        e.SetCell(c, r, now);
    }
}

// Copies from after what a move of the current cell may change: both grids' current cells, the
// status line and both button captions. Callers that know what these should be check them
// separately.
void Monkey::AllowSelection(Snapshot& expected, const Snapshot& after) {
    expected.prop.col = after.prop.col;
    expected.prop.row = after.prop.row;
    expected.sigma.col = after.sigma.col;
    expected.sigma.row = after.sigma.row;
    expected.info = after.info;
    expected.addCaption = after.addCaption;
    expected.delCaption = after.delCaption;
}

// Looks for a visible line edit among the viewport children of each grid that is editing. sg_sigma
// is searched after sg_prop, so an editor found there replaces one found earlier. The editor's
// cell comes from the index under its top-left corner.
void Monkey::TrackEditor() {
    std::optional<OpenEditor> now;
    for (const bool prop : {true, false}) {
        ui::TextGrid& grid = Grid(prop);
        if (!grid.IsEditing()) continue;
        for (QLineEdit* edit : grid.viewport()->findChildren<QLineEdit*>()) {
            if (!edit->isVisible()) continue;
            // The editor widens for a long text; its left edge is in its cell.
            const QModelIndex at = grid.indexAt(edit->geometry().topLeft() + QPoint(2, 2));
            // An editor whose corner lies over no cell is not counted as open.
            if (!at.isValid()) continue;
            OpenEditor open;
            open.widget = edit;
            open.prop = prop;
            open.col = grid.Model()->GridCol(at);
            open.row = grid.Model()->GridRow(at);
            open.text = edit->text();
            open.cell = ui::ToQString(grid.Cells(open.col, open.row));
            now = open;
        }
    }
    if (now && editor_ && now->widget == editor_->widget) {
        // The same editor is still open: only the program can have written its
        // cell since (typing gestures start a new editor).
        now->opened = editor_->opened;
        // cellChangedByCode stays set until a different editor widget is seen. A change of the
        // stored cell under the same widget is counted once in the statistics.
        now->cellChangedByCode = editor_->cellChangedByCode || now->cell != editor_->cell;
        if (now->cellChangedByCode && !editor_->cellChangedByCode)
            ++counts_[QStringLiteral("(cell changed under an open editor)")];
    } else if (now) {
        // For a new editor, the opened text depends on editStart_. If a typing gesture recorded
        // its start on this cell, the opened text is the cell before the typing; otherwise the
        // editor opened on the cell as it is now.
        const bool typed =
            editStart_ && editStart_->prop == now->prop && editStart_->col == now->col && editStart_->row == now->row;
        now->opened = typed ? editStart_->text : now->cell;
    }
    // editStart_ describes only the step that set it. Left in place, it would make a later editor
    // on the same cell look typed.
    editStart_.reset();
    // The cell holds what its editor shows, as it is typed: a command run
    // meanwhile (Save without a dialog) sees the text on the screen.
    if (now && now->text != now->cell)
        Fail(QStringLiteral("the editor on cell (%1, %2) shows %3, the cell holds %4")
                 .arg(now->col)
                 .arg(now->row)
                 .arg(Quoted(now->text), Quoted(now->cell)));
    editor_ = now;
}

// ---- Invariants after every step

void Monkey::CheckGrid(const ui::TextGrid& grid, const QString& name) {
    // Checks one grid against the rules that hold after any gesture. The fixed rows and columns
    // leave at least one data row and column, and the current cell is a data cell. The model has
    // exactly the data cells: a 5 x 4 table with one fixed row and column gives a 4 x 3 model. The
    // view's current index is the grid's current cell, and each model cell shows what the store
    // holds.
    const int cols = grid.ColCount();
    const int rows = grid.RowCount();
    const int fixedCols = grid.FixedCols();
    const int fixedRows = grid.FixedRows();
    if (!(fixedCols >= 0 && fixedCols < cols && fixedRows >= 0 && fixedRows < rows)) {
        Fail(QStringLiteral("%1: fixed %2 x %3 in a table of %4 x %5")
                 .arg(name)
                 .arg(fixedCols)
                 .arg(fixedRows)
                 .arg(cols)
                 .arg(rows));
        // With bad fixed counts the later checks would index past the table, so one report ends
        // the check.
        return;
    }
    Expect(grid.Col() >= fixedCols && grid.Col() < cols && grid.Row() >= fixedRows && grid.Row() < rows,
           QStringLiteral("%1: current cell (%2, %3) outside the data cells of %4 x %5")
               .arg(name)
               .arg(grid.Col())
               .arg(grid.Row())
               .arg(cols)
               .arg(rows));
    const ui::CellModel* model = grid.Model();
    if (model->rowCount() != rows - fixedRows || model->columnCount() != cols - fixedCols) {
        Fail(QStringLiteral("%1: the model has %2 x %3 cells for a table of %4 x %5 with fixed %6 x %7")
                 .arg(name)
                 .arg(model->columnCount())
                 .arg(model->rowCount())
                 .arg(cols)
                 .arg(rows)
                 .arg(fixedCols)
                 .arg(fixedRows));
        // With the wrong size the cell loop would ask the model for cells it lacks, so the check
        // stops at one report.
        return;
    }
    const QModelIndex current = grid.currentIndex();
    Expect(current.isValid() && model->GridCol(current) == grid.Col() && model->GridRow(current) == grid.Row(),
           QStringLiteral("%1: the view's current index is (%2, %3), the grid's current cell (%4, %5)")
               .arg(name)
               .arg(current.isValid() ? model->GridCol(current) : -1)
               .arg(current.isValid() ? model->GridRow(current) : -1)
               .arg(grid.Col())
               .arg(grid.Row()));
    // Every data cell is compared on every step, so a model showing a stale text while the store
    // holds another fails here.
    for (int r = fixedRows; r < rows; ++r) {
        for (int c = fixedCols; c < cols; ++c) {
            const QString shown = model->data(model->IndexOf(c, r), Qt::DisplayRole).toString();
            const QString stored = ui::ToQString(grid.Cells(c, r));
            if (shown != stored)
                Fail(QStringLiteral("%1: the model shows %2 for cell (%3, %4), which holds %5")
                         .arg(name, Quoted(shown))
                         .arg(c)
                         .arg(r)
                         .arg(Quoted(stored)));
        }
    }
}

// From row 1 on, row r of the first grid must read r in column 0. Only the first wrong number is
// reported.
void Monkey::ExpectRowNumbers() {
    const ui::TextGrid& prop = *form_.sg_prop;
    for (int r = 1; r < prop.RowCount(); ++r) {
        const QString number = ui::ToQString(prop.Cells(0, r));
        if (number != QString::number(r)) {
            Fail(QStringLiteral("row number of row %1 is %2").arg(r).arg(Quoted(number)));
            return;
        }
    }
}

// The checks that hold whatever the gesture was: both grids, the texts shown, the window height
// and the boxes. A failing step returns before painting, so nothing runs between the checks and
// the report.
void Monkey::GlobalChecks() {
    CheckGrid(*form_.sg_prop, QStringLiteral("sg_prop"));
    CheckGrid(*form_.sg_sigma, QStringLiteral("sg_sigma"));
    CheckWrittenTexts();
    // maxRows_ only feeds the statistics line.
    maxRows_ = std::max(maxRows_, form_.sg_prop->RowCount());
    if (!mayShrink_)
        Expect(form_.height() >= heightBefore_,
               QStringLiteral("the window shrank from %1 to %2 pixels").arg(heightBefore_).arg(form_.height()));
    // Every box since the last check must have a known text. Any box the gesture did not take
    // (index at or past messagesTaken_) was not expected. Both counters then move past all of
    // them, so no box is reported twice.
    for (std::size_t i = messagesSeen_; i < capture_.shown.size(); ++i) {
        const ui::ShownMessage& m = capture_.shown[i];
        if (!IsKnownMessage(m)) Fail(QStringLiteral("unknown %1: %2").arg(KindName(m.kind), Quoted(m.text)));
        if (i >= messagesTaken_)
            Fail(QStringLiteral("%1 %2 where none was expected").arg(KindName(m.kind), Quoted(m.text)));
    }
    messagesSeen_ = messagesTaken_ = capture_.shown.size();
    if (!errors_.isEmpty()) return;
    // Paint what the gesture changed: drawing runs through the cell-text code.
    QCoreApplication::processEvents();
}

// ---- Texts the user types

QString Monkey::NumberText() {
    // Eight cases, with the first two pairs doubled, so a whole number below 1000 and a number
    // with a fraction each come up two times in eight. The mark is drawn before the case whether
    // or not the case uses it. For example, case 2 with 417, a comma and 5 gives "417,5".
    const QChar mark = rng_.Percent(50) ? QChar(u'.') : QChar(u',');
    switch (rng_.Below(8)) {
        case 0:
        case 1: return QString::number(rng_.Below(1000));
        case 2:
        case 3: return QStringLiteral("%1%2%3").arg(rng_.Below(1000)).arg(mark).arg(rng_.Below(100));
        case 4: return QStringLiteral("-%1%2%3").arg(rng_.Below(100)).arg(mark).arg(rng_.Below(10));
        // A one-digit mantissa with an exponent from -3 to 3, such as "4e-2".
        case 5: return QStringLiteral("%1e%2").arg(rng_.Below(10)).arg(rng_.Between(-3, 3));
        case 6:
            // Fixed edge cases: values past the double range, a bare exponent, signs and points
            // without digits on one side, negative zero and a value near the top of the double
            // range.
            return rng_.Pick(QStringList{"1e308", "-1e308", "1e400", "1e5000", "0.00001", "1E15", "+5", ".5", "5.",
                                         "1e", "0", "-0", "1.79769313486232e308"});
        // Case 7: a number of at least 20 with one digit after the mark.
        default: return QStringLiteral("%1%2%3").arg(20 + rng_.Below(500)).arg(mark).arg(rng_.Below(10));
    }
}

// Twenty cases, of which 0 to 10 go to NumberText, so a cell text is a number more than half the
// time (11 in 20). The rest are shared among empty text, fixed words, random letters, padded
// numbers or blanks, words that look like numbers, long texts and punctuation.
QString Monkey::CellText() {
    static const QString cyrillic =
        QStringLiteral("абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    switch (rng_.Below(20)) {
        case 11:
        case 12: return QString();
        case 13:
        case 14:
            return rng_.Pick(QStringList{"Ст3", "09Г2С", "12Х18Н10Т", "Сталь 20", "20К", "abc", "x", "Ё", "№5",
                                         "AISI 321 ≈ 12Х18Н10Т ★", "σ²"});
        case 15: {
            QString word;
            // One to twelve letters, each drawn separately from the 66 characters of the string
            // above.
            for (int n = rng_.Between(1, 12); n > 0; --n)
                word += cyrillic.at(rng_.Below(static_cast<int>(cyrillic.size())));
            return word;
        }
        case 16: return rng_.Percent(50) ? QStringLiteral(" %1 ").arg(NumberText()) : QStringLiteral("   ");
        case 17: return rng_.Pick(QStringList{"steel", "INF", "NAN", "1,2,3", "$10", "0x1A", "1 000", "--5"});
        case 18: {
            QString longText;
            // The letters follow n % 33 rather than rng_. Only the length, 40 to 300, comes from
            // the stream, and the text uses only the first 33 characters of the string.
            for (int n = rng_.Between(40, 300); n > 0; --n) longText += cyrillic.at(n % 33);
            return longText;
        }
        case 19: return rng_.Pick(QStringList{"()!?", "\"'", ";:", "a.b,c", "%d", "№"});
        default: return NumberText();
    }
}

// About a third of the time this gives a row number from 1 to two past the last row, so a selector
// may name a row the table lacks. Otherwise it picks a fixed text: signed, padded, zero-led,
// fractional, just past the int range, empty or not a number at all.
QString Monkey::SelectorText() {
    if (rng_.Percent(35)) return QString::number(rng_.Between(1, form_.sg_prop->RowCount() + 2));
    return rng_.Pick(QStringList{"1",   "2",         "3",          "-1",          "-2",  "0",   "10",
                                 "abc", "$2",        " 2",         "2 ",          "+2",  "02",  "",
                                 "x",   "$FFFFFFFF", "2147483648", "-2147483648", "1,5", "1.5", "99"});
}

// Three times in ten a general number. Otherwise a plain factor such as 1.5 with either mark, or a
// malformed, empty, zero, negative or out-of-range text.
QString Monkey::FactorText() {
    if (rng_.Percent(30)) return NumberText();
    return rng_.Pick(QStringList{"1.5", "2.6", "2.4", "1,5", "2,6", "2,4", "0", "-1", "abc", "", "1e3", " 1.5", "2",
                                 "1e400", "1e-400", "0,0001"});
}

// ---- Grid gestures

Monkey::CellClick Monkey::ClickDataCell(ui::TextGrid& grid, int col, int row, bool twice) {
    // Clicks the centre of a data cell after scrolling it into view. It tells the caller whether
    // the click landed on an open editor and whether the cell was already current. What it notes
    // first (current, selected, editing, the widget under the point) decides what the click must
    // do.
    const QModelIndex at = grid.Model()->IndexOf(col, row);
    grid.scrollTo(at);
    const bool wasCurrent = grid.Col() == col && grid.Row() == row;
    const bool wasSelected = grid.selectionModel()->isSelected(at);
    const bool wasEditing = grid.IsEditing();
    const QPoint point = grid.CellRect(col, row).center();
    const QWidget* under = grid.viewport()->childAt(point);
    // The point may hit the line edit itself or a child widget of it; either counts as a click
    // into the editor.
    const bool intoEditor = under != nullptr && (qobject_cast<const QLineEdit*>(under) != nullptr ||
                                                 qobject_cast<const QLineEdit*>(under->parentWidget()) != nullptr);
    ClickAt(grid.viewport(), point, twice);
    // A double click must open an editor, and WaitFor keeps the check independent of how fast
    // events arrive.
    if (twice) {
        Expect(WaitFor([&] { return grid.IsEditing(); }), QStringLiteral("a double click opened no editor"));
    } else if (wasSelected && !wasEditing) {
        // A click on a selected cell opens its editor once the double-click
        // interval is over; waiting for it keeps the stream independent of speed.
        const bool opened = WaitFor([&] { return grid.IsEditing(); }, kEditorWaitMs);
        // On a selected cell that is not current the editor may or may not open, so only the
        // current cell's case is required. The wait still happens in both cases.
        if (wasCurrent) Expect(opened, QStringLiteral("a click on the current cell opened no editor"));
    }
    return CellClick{wasCurrent, intoEditor};
}

// Clicks a random data cell of either grid. Only the current cell, the texts that follow the
// selection and a possible commit of the open editor may change.
void Monkey::ClickCell(bool prop, bool twice) {
    ui::TextGrid& grid = Grid(prop);
    const int col = rng_.Between(grid.FixedCols(), grid.ColCount() - 1);
    const int row = rng_.Between(grid.FixedRows(), grid.RowCount() - 1);
    Describe(QStringLiteral("%1 %2 cell (%3, %4)")
                 .arg(twice ? QStringLiteral("double-click") : QStringLiteral("click"),
                      prop ? QStringLiteral("sg_prop") : QStringLiteral("sg_sigma"))
                 .arg(col)
                 .arg(row));
    const CellClick click = ClickDataCell(grid, col, row, twice);
    TakeAfter();
    if (click.intoEditor) {
        // A click into the editor moves its cursor and nothing else.
        Compare(before_);
        Expect(grid.IsEditing(), QStringLiteral("a click into the editor closed it"));
        return;
    }
    // The open editor may commit on any click, but the selection fields may change only when the
    // click moved the current cell.
    Snapshot expected = before_;
    AllowCommit(expected);
    if (!click.wasCurrent) AllowSelection(expected, after_);
    Compare(expected);
    Expect(grid.Col() == col && grid.Row() == row,
           QStringLiteral("the current cell is (%1, %2)").arg(grid.Col()).arg(grid.Row()));
    // After a move, the buttons' captions must name the number in column 0 of the new row, and the
    // status line must be the one for the clicked column. A click on the current cell does not
    // recheck them.
    if (!click.wasCurrent) {
        const QString number = ui::ToQString(form_.sg_prop->Cells(0, row));
        Expect(after_.addCaption == AddCaption(number) && after_.delCaption == DeleteCaption(number),
               QStringLiteral("captions %1 and %2 after selecting row %3")
                   .arg(Quoted(after_.addCaption), Quoted(after_.delCaption))
                   .arg(row));
        Expect(after_.info == StatusForColumn(col),
               QStringLiteral("status %1 after selecting column %2").arg(Quoted(after_.info)).arg(col));
    }
}

// Clicks a column header or a row number. A column header is chosen when the grid has a fixed row
// and either no fixed column or a coin says so; rng_ is asked only when both exist. A grid with no
// fixed row and no fixed column turns the gesture into a plain cell click.
void Monkey::ClickHeader(bool prop) {
    ui::TextGrid& grid = Grid(prop);
    const bool columnHeader = grid.FixedRows() > 0 && (grid.FixedCols() == 0 || rng_.Percent(50));
    if (!columnHeader && grid.FixedCols() == 0) {
        ClickCell(prop, false);
        return;
    }
    QHeaderView* header = columnHeader ? grid.horizontalHeader() : grid.verticalHeader();
    QPoint pos;
    if (columnHeader) {
        const int col = rng_.Between(grid.FixedCols(), grid.ColCount() - 1);
        Describe(QStringLiteral("click the header of column %1 of %2").arg(col).arg(prop ? "sg_prop" : "sg_sigma"));
        grid.scrollTo(grid.Model()->IndexOf(col, grid.Row()));
        // Header sections count from the first data column, hence col minus the fixed columns; the
        // point sits 5 pixels inside the section.
        pos = QPoint(header->sectionViewportPosition(col - grid.FixedCols()) + 5, 5);
    } else {
        const int row = rng_.Between(grid.FixedRows(), grid.RowCount() - 1);
        // A plain click, a shift-click or a drag down over the numbers: none
        // selects rows, as "Удалить строку" deletes the current row only.
        const int gesture = rng_.Below(3);
        // The drag ends one to three rows further down, clamped to the last row.
        const int last = std::min(row + rng_.Between(1, 3), grid.RowCount() - 1);
        Describe(QStringLiteral("%1 the number of row %2 of %3")
                     .arg(gesture == 0   ? QStringLiteral("click")
                          : gesture == 1 ? QStringLiteral("shift-click")
                                         : QStringLiteral("drag to row %1 from").arg(last))
                     .arg(row)
                     .arg(prop ? "sg_prop" : "sg_sigma"));
        grid.scrollTo(grid.Model()->IndexOf(grid.Col(), row));
        pos = QPoint(5, header->sectionViewportPosition(row - grid.FixedRows()) + 5);
        // Shift-click and drag go to the header's viewport and are checked here. The plain click
        // takes the column header's path below.
        if (gesture > 0) {
            QWidget* numbers = header->viewport();
            if (gesture == 1) {
                QTest::mouseClick(numbers, Qt::LeftButton, Qt::ShiftModifier, pos);
            } else {
                const QPoint end(5, header->sectionViewportPosition(last - grid.FixedRows()) + 5);
                QTest::mousePress(numbers, Qt::LeftButton, Qt::NoModifier, pos);
                QTest::mouseMove(numbers, end);
                QTest::mouseRelease(numbers, Qt::LeftButton, Qt::NoModifier, end);
            }
            TakeAfter();
            Compare(before_);
            const QModelIndexList selected = grid.selectionModel()->selectedIndexes();
            // The row numbers may leave at most the current cell selected, and nothing else of the
            // window may change.
            Expect(selected.size() <= 1 &&
                       (selected.isEmpty() || selected.front() == grid.Model()->IndexOf(grid.Col(), grid.Row())),
                   QStringLiteral("%1 cells selected by the row numbers").arg(selected.size()));
            return;
        }
    }
    ClickAt(header->viewport(), pos);
    TakeAfter();
    Compare(before_);
    if (!columnHeader) {
        const QModelIndexList selected = grid.selectionModel()->selectedIndexes();
        Expect(selected.size() <= 1, QStringLiteral("%1 cells selected by a row number").arg(selected.size()));
    }
}

// True when any data row's yield or tensile cell parses as a number beyond the double range. The
// stresses tab and the report stop on such a value, and their checks then accept what that stop
// shows.
bool Monkey::StrengthBeyondRange() const {
    for (int r = 1; r < form_.sg_prop->RowCount(); ++r)
        for (const int c : {core::property_table::kYieldColumn, core::property_table::kTensileColumn})
            if (core::ParseCell(form_.sg_prop->Cells(c, r)).state == core::CellNumber::OutOfRange) return true;
    return false;
}

// Hovers a data cell and checks its tooltip. With an editor open the gesture does nothing and
// draws no numbers from rng_. In the first grid only the number columns from temperature to
// tensile strength are checked, and in sg_sigma only an empty stress cell.
void Monkey::HoverCell(bool prop) {
    ui::TextGrid& grid = Grid(prop);
    if (grid.IsEditing()) return;
    const int col = rng_.Between(grid.FixedCols(), grid.ColCount() - 1);
    const int row = rng_.Between(grid.FixedRows(), grid.RowCount() - 1);
    Describe(QStringLiteral("hover %1 cell (%2, %3)").arg(prop ? "sg_prop" : "sg_sigma").arg(col).arg(row));
    grid.scrollTo(grid.Model()->IndexOf(col, row));
    QCoreApplication::processEvents();  // the checks of the last change have run, as for a user
    const QString tip = uitest::ToolTipOver(grid, col, row);
    TakeAfter();
    Compare(before_);
    const std::u16string& text = grid.Cells(col, row);
    if (prop) {
        if (col < core::property_table::kTemperatureColumn || col > core::property_table::kTensileColumn) return;
        const core::CellNumber state = core::ParseCell(text).state;
        if (state == core::CellNumber::NotNumber)
            Expect(tip.contains(QStringLiteral("не является числом")),
                   QStringLiteral("%1 shows the tooltip %2").arg(Quoted(ui::ToQString(text)), Quoted(tip)));
        if (state == core::CellNumber::OutOfRange)
            Expect(tip.contains(QStringLiteral("вне диапазона чисел")),
                   QStringLiteral("%1 shows the tooltip %2").arg(Quoted(ui::ToQString(text)), Quoted(tip)));
        return;
    }
    // In sg_sigma only an empty cell of the stress column has a tooltip to check.
    if (col != core::kSigmaStressColumn || !text.empty()) return;
    // A strength beyond the double range stops the tab with the overflow
    // failure: no row's reason is known then.
    const bool beyondRange = StrengthBeyondRange();
    // Accepted tooltips: the factors message, a reason ending in one of the two suffixes, or none
    // at all when a strength beyond the double range stopped the tab.
    Expect(tip == kFactorsMessage || tip.endsWith(QStringLiteral(": пустая ячейка")) ||
               tip.endsWith(QStringLiteral(" не является числом")) || (tip.isEmpty() && beyondRange),
           QStringLiteral("an empty stress shows the tooltip %1").arg(Quoted(tip)));
}

// Nine times in ten the edit is finished with Return; otherwise the editor is left open for the
// next step.
void Monkey::TypeIntoCell(bool prop) {
    ui::TextGrid& grid = Grid(prop);
    const int col = rng_.Between(grid.FixedCols(), grid.ColCount() - 1);
    const int row = rng_.Between(grid.FixedRows(), grid.RowCount() - 1);
    const QString text = CellText();
    TypeIntoCellAt(prop, col, row, text, rng_.Percent(90));
}

// Types a text into one cell as a user does. Any open editor of this grid is escaped, the cell is
// clicked if it is not current, and the text is typed and, with finish, confirmed by Return. The
// expected window restores the escaped editor's opened text, takes the selection from after when
// the click moved it, and puts the typed text into the cell.
void Monkey::TypeIntoCellAt(bool prop, int col, int row, const QString& text, bool finish) {
    ui::TextGrid& grid = Grid(prop);
    Describe(QStringLiteral("type %1 into %2 cell (%3, %4)%5")
                 .arg(Quoted(text), prop ? QStringLiteral("sg_prop") : QStringLiteral("sg_sigma"))
                 .arg(col)
                 .arg(row)
                 .arg(finish ? QString() : QStringLiteral(", leaving the editor open")));
    const auto escape = [&] {
        if (!grid.IsEditing()) return;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        Expect(WaitFor([&] { return !grid.IsEditing(); }), QStringLiteral("Escape left the editor open"));
    };
    // An edit in progress is abandoned first: its cell gets back the text it
    // had when the editor opened.
    Snapshot expected = before_;
    // Only an editor of the same grid is escaped here; one on the other grid is not touched by
    // escape().
    if (editorBefore_ && editorBefore_->prop == prop && grid.IsEditing()) {
        // Escape puts back the text the editor opened with. If the program rewrote the cell
        // meanwhile, that would replace the program's text, which is reported.
        if (editorBefore_->cellChangedByCode)
            Fail(QStringLiteral("Escape brings back %1 over what the program wrote into cell (%2, %3)")
                     .arg(Quoted(editorBefore_->opened))
                     .arg(editorBefore_->col)
                     .arg(editorBefore_->row));
        uitest::GridSnapshot& g = GridOf(expected, prop);
        if (editorBefore_->row < g.rowCount && editorBefore_->col < g.colCount)
            g.SetCell(editorBefore_->col, editorBefore_->row, editorBefore_->opened);
    }
    escape();
    bool moved = false;
    if (grid.Col() != col || grid.Row() != row) {
        // moved is true only when the click changed the current cell. A click on a selected cell
        // may open an editor, which the second escape closes before typing starts.
        moved = !ClickDataCell(grid, col, row, false).wasCurrent;
        escape();
    }
    if (!grid.hasFocus()) grid.setFocus();
    const QString opened = ui::ToQString(grid.Cells(col, row));
    // Tells the next TrackEditor that an editor on this cell started from opened, even though the
    // cell will already show the typed text.
    editStart_ = EditStart{prop, col, row, opened};
    Wrote(text);
    // Both the raw text and its entered form count as written, since the cell shows one or the
    // other depending on whether the edit is finished.
    Wrote(ui::ToQString(grid.AsEntered(col, ui::ToU16(text))));
    // Typing an empty text would open no editor, so an empty cell is made by F2, select all and
    // Delete.
    if (text.isEmpty()) {
        QTest::keyClick(&grid, Qt::Key_F2);
        Expect(grid.IsEditing(), QStringLiteral("F2 opened no editor"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    } else {
        uitest::TypeText(text);
    }
    if (finish) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Expect(WaitFor([&] { return !grid.IsEditing(); }), QStringLiteral("Return left the editor open"));
    }
    TakeAfter();
    if (moved) AllowSelection(expected, after_);
    // A closed editor leaves a changed number with the regional mark.
    GridOf(expected, prop)
        .SetCell(col, row, finish && text != opened ? ui::ToQString(grid.AsEntered(col, ui::ToU16(text))) : text);
    Compare(expected);
    if (!finish) {
        // Menu commands do not take the focus: the edit stays unconfirmed
        // while they run, unless a dialog or box comes up.
        if (rng_.Percent(60))
            forcedNext_ = rng_.Pick(QStringList{QStringLiteral("save"), QStringLiteral("save as"),
                                                QStringLiteral("load"), QStringLiteral("about")});
        // An unfinished edit leaves the editor open. In 60 of 100 such steps the next step is
        // forced to save, save as, load or About, which then run while the edit is still
        // unconfirmed.
        Expect(grid.IsEditing(), QStringLiteral("the editor closed"));
    }
}

// Presses a navigation key: with no modifier three times in five, and with Ctrl or with Shift one
// time in five each. With an editor open the key goes to the widget that holds the focus;
// otherwise it goes to the grid, which gets the focus first.
void Monkey::PressKey(bool prop) {
    ui::TextGrid& grid = Grid(prop);
    static const QList<int> keys{Qt::Key_Up,     Qt::Key_Down,     Qt::Key_Left, Qt::Key_Right,
                                 Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    static const QList<Qt::KeyboardModifier> modifiers{Qt::NoModifier, Qt::NoModifier, Qt::NoModifier,
                                                       Qt::ControlModifier, Qt::ShiftModifier};
    const auto key = static_cast<Qt::Key>(rng_.Pick(keys));
    const Qt::KeyboardModifiers modifier(rng_.Pick(modifiers));
    Describe(QStringLiteral("press %1 with modifiers %2 in %3")
                 .arg(QKeySequence(key).toString())
                 .arg(modifier.toInt())
                 .arg(prop ? "sg_prop" : "sg_sigma"));
    QWidget* target = &grid;
    if (grid.IsEditing()) {
        target = QApplication::focusWidget();
    } else if (!grid.hasFocus()) {
        grid.setFocus();
    }
    QTest::keyClick(target, key, modifier);
    // Any key may move the current cell or commit the editor, but nothing else of the window may
    // change.
    TakeAfter();
    Snapshot expected = before_;
    AllowCommit(expected);
    AllowSelection(expected, after_);
    Compare(expected);
}

// Turns the wheel over the grid's centre by one of five angles. Six times in ten the grid gets the
// focus first, unless an editor holds it. Afterwards only the selection fields and a commit may
// differ.
void Monkey::TurnWheel(bool prop) {
    ui::TextGrid& grid = Grid(prop);
    const int angle = rng_.Pick(QList<int>{120, -120, 240, -240, 60});
    const bool focus = rng_.Percent(60);
    Describe(QStringLiteral("turn the wheel by %1 over %2%3")
                 .arg(angle)
                 .arg(prop ? "sg_prop" : "sg_sigma")
                 .arg(focus ? " with focus" : ""));
    if (focus && !grid.IsEditing()) grid.setFocus();
    uitest::TurnWheel(grid, grid.viewport()->rect().center(), angle);
    TakeAfter();
    Snapshot expected = before_;
    AllowCommit(expected);
    AllowSelection(expected, after_);
    Compare(expected);
}

// ---- The controls of the first tab

void Monkey::TypeIntoSelector() {
    const SelectorRole role = PickSelector();
    TypeIntoSelectorAt(role, SelectorText());
}

// Replaces the selector's text and expects that text in the selector's slot of the snapshot, with
// the open editor committed. The status line must be either unchanged or the selector's own
// status.
void Monkey::TypeIntoSelectorAt(const SelectorRole& role, const QString& text) {
    ui::Selector* selector = role.box;
    Describe(QStringLiteral("type %1 into %2").arg(Quoted(text), selector->objectName()));
    uitest::ReplaceText(selector->lineEdit(), text);
    TakeAfter();
    Snapshot expected = Committed();
    expected.texts[role.text] = text;
    expected.info = after_.info;
    Compare(expected);
    Expect(after_.info == before_.info || after_.info == role.status,
           QStringLiteral("status %1 after typing into %2").arg(Quoted(after_.info), selector->objectName()));
}

void Monkey::ChooseSelectorEntry() {
    const SelectorRole role = PickSelector();
    ui::Selector* selector = role.box;
    // A selector with an empty list has nothing to choose, so the gesture becomes typing, which
    // draws its own selector.
    if (selector->count() == 0) {
        TypeIntoSelector();
        return;
    }
    const int chosenBefore = selector->ChosenIndex();
    // Three times in ten an arrow key chooses, Down six times in ten. Otherwise the list is opened
    // and an entry clicked.
    if (rng_.Percent(30)) {
        const bool down = rng_.Percent(60);
        Describe(QStringLiteral("press %1 in %2").arg(down ? "Down" : "Up", selector->objectName()));
        selector->setFocus();
        QTest::keyClick(selector->lineEdit(), down ? Qt::Key_Down : Qt::Key_Up);
        TakeAfter();
        Snapshot expected = Committed();
        expected.texts[role.text] = after_.texts[role.text];
        expected.info = after_.info;
        Compare(expected);
        const int chosen = selector->ChosenIndex();
        // A key that changed the chosen entry must show that entry's text and the selector's
        // status. A key that chose nothing must leave the status as it was.
        if (chosen != chosenBefore) {
            Expect(chosen >= 0 && after_.texts[role.text] == selector->itemText(chosen) && after_.info == role.status,
                   QStringLiteral("%1 chose entry %2 by key: text %3, status %4")
                       .arg(selector->objectName())
                       .arg(chosen)
                       .arg(Quoted(after_.texts[role.text]), Quoted(after_.info)));
        } else {
            Expect(after_.info == before_.info, QStringLiteral("status changed without a choice"));
        }
        return;
    }
    const int entry = rng_.Below(selector->count());
    Describe(QStringLiteral("choose entry %1 of %2 from its list").arg(entry).arg(selector->objectName()));
    selector->showPopup();
    QAbstractItemView* view = selector->view();
    // If the list does not show, the step fails without clicking.
    if (!WaitFor([&] { return view->isVisible(); })) {
        Fail(QStringLiteral("the list of %1 did not open").arg(selector->objectName()));
        return;
    }
    const QModelIndex item = view->model()->index(entry, 0);
    view->scrollTo(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(item).center());
    // Once the list closes, the offscreen platform has no active window; the next Step gives that
    // back to the main window.
    Expect(WaitFor([&] { return !view->isVisible(); }), QStringLiteral("the list stayed open"));
    TakeAfter();
    Snapshot expected = before_;
    AllowCommit(expected);
    expected.texts[role.text] = selector->itemText(entry);
    // The status changes only when a different entry is chosen than before.
    if (entry != chosenBefore) expected.info = role.status;
    Compare(expected);
    Expect(selector->ChosenIndex() == entry, QStringLiteral("chosen index %1").arg(selector->ChosenIndex()));
}

// Types into one of the two factor boxes, ed_np or ed_nm by a coin. A changed text must show the
// box's status; the same text again may leave the old status or show it.
void Monkey::TypeIntoFactor() {
    const bool yield = rng_.Percent(50);
    ui::EditBox* box = yield ? form_.ed_np : form_.ed_nm;
    const QString text = FactorText();
    Describe(QStringLiteral("type %1 into %2").arg(Quoted(text), box->objectName()));
    uitest::ReplaceText(box, text);
    TakeAfter();
    const uitest::TextIndex index = yield ? kYieldText : kTensileText;
    const QString status = yield ? kYieldStatus : kTensileStatus;
    Snapshot expected = Committed();
    expected.texts[index] = text;
    expected.info = after_.info;
    Compare(expected);
    if (text != before_.texts[index]) {
        Expect(after_.info == status, QStringLiteral("status %1 after a changed factor").arg(Quoted(after_.info)));
    } else {
        Expect(after_.info == status || after_.info == before_.info,
               QStringLiteral("status %1").arg(Quoted(after_.info)));
    }
}

// A click into a factor box commits the open grid editor and shows that box's status, and nothing
// else changes.
void Monkey::ClickEditBox() {
    const bool yield = rng_.Percent(50);
    ui::EditBox* box = yield ? form_.ed_np : form_.ed_nm;
    Describe(QStringLiteral("click %1").arg(box->objectName()));
    QTest::mouseClick(box, Qt::LeftButton);
    TakeAfter();
    Snapshot expected = Committed();
    expected.info = yield ? kYieldStatus : kTensileStatus;
    Compare(expected);
}

// Clicks one of the two group boxes; each sets its own status after committing the open editor.
void Monkey::ClickGroupBox() {
    const bool factors = rng_.Percent(50);
    Describe(factors ? QStringLiteral("click GroupBox1") : QStringLiteral("click GroupBox2"));
    if (factors) {
        uitest::ClickFactorsBox(form_);
    } else {
        uitest::ClickRowNumbersBox(form_);
    }
    TakeAfter();
    Snapshot expected = before_;
    AllowCommit(expected);
    expected.info = factors ? kFactorsStatus : kRowNumbersStatus;
    Compare(expected);
}

// Clicks the radio button with the same index as the design code. Choosing a code other than the
// current one writes its two factors into the boxes, marks it chosen and sets the status. Choosing
// the current code again changes nothing but the commit.
void Monkey::ChooseDesignCode() {
    const int index = rng_.Below(static_cast<int>(core::kDesignCodes.size()));
    const core::DesignCode& code = core::kDesignCodes[static_cast<std::size_t>(index)];
    QRadioButton* item = form_.RG_Norm->Item(index);
    Describe(QStringLiteral("choose design code %1").arg(index));
    uitest::ClickRadio(item);
    TakeAfter();
    Snapshot expected = Committed();
    if (index != before_.designCode) {
        expected.texts[kYieldText] = ui::ToQString(code.yieldFactor);
        expected.texts[kTensileText] = ui::ToQString(code.tensileFactor);
        expected.chosenCode = index;
        expected.info = kDesignCodeStatus;
    }
    Compare(expected);
}

// ---- Commands

void Monkey::AddRow() {
    Describe(
        QStringLiteral("press bb_main_add at row %1 of %2").arg(form_.sg_prop->Row()).arg(form_.sg_prop->RowCount()));
    QTest::mouseClick(form_.bb_main_add, Qt::LeftButton);
    TakeAfter();
    // After the button, the keys must be back with the table, not left on the button.
    Expect(QApplication::focusWidget() == form_.sg_prop, QStringLiteral("the table lost the keys to the button"));
    Snapshot expected = Committed();
    uitest::GridSnapshot& prop = expected.prop;
    // The expected table has a copy of the current row inserted below it and every row renumbered.
    // With 6 rows (a header and 5 data rows) and row 2 current, rows 0 to 2 stay and the new row 3
    // copies row 2. Old rows 3 to 5 become 4 to 6, row 3 becomes current, and the captions name
    // it.
    const int current = prop.row;
    const int rows = prop.rowCount + 1;
    std::vector<QStringList> cells;
    for (int r = 0; r < rows; ++r) {
        // Rows below the current one move down; the new row copies the current one.
        const int from = r <= current ? r : r - 1;
        cells.push_back(prop.cells.at(static_cast<std::size_t>(from)));
        if (r >= 1) cells.back()[0] = QString::number(r);
    }
    prop.cells = cells;
    prop.rowCount = rows;
    prop.row = current + 1;
    expected.info = StatusForColumn(prop.col);
    expected.addCaption = AddCaption(QString::number(current + 1));
    expected.delCaption = DeleteCaption(QString::number(current + 1));
    // The selectors are expected as ResetSelectors sets them for the new row count.
    ResetSelectors(expected, rows);
    Compare(expected);
    ExpectRowNumbers();
}

void Monkey::DeleteRow() {
    Describe(
        QStringLiteral("press bb_main_del at row %1 of %2").arg(form_.sg_prop->Row()).arg(form_.sg_prop->RowCount()));
    QTest::mouseClick(form_.bb_main_del, Qt::LeftButton);
    TakeAfter();
    // The status shows the delete status whether or not a row is deleted.
    Snapshot expected = Committed();
    expected.info = kDeleteStatus;
    uitest::GridSnapshot& prop = expected.prop;
    const int rows = prop.rowCount;
    const int current = prop.row;
    // At four rows or fewer nothing is deleted: never fewer than three data
    // rows, however many a loaded file left.
    if (rows > 4) {
        // The shrinking count moves the current cell before the renumbering:
        // the captions name what the new last row held then.
        const QString lastNumber = prop.Cell(0, rows - 2);
        // Rows below the current one move up and every row is renumbered. With 6 rows and row 2
        // current, rows 3 to 5 become 2 to 4 and row 2 stays current.
        std::vector<QStringList> cells;
        for (int r = 0; r < rows - 1; ++r) {
            cells.push_back(prop.cells.at(static_cast<std::size_t>(r < current ? r : r + 1)));
            if (r >= 1) cells.back()[0] = QString::number(r);
        }
        prop.cells = cells;
        prop.rowCount = rows - 1;
        // The selectors keep their lists and texts.
        if (current == rows - 1) {
            // Deleting the last row moves the current cell to the new last row. That brings the
            // status for its column and captions naming the number it held before renumbering,
            // kept in lastNumber.
            prop.row = rows - 2;
            expected.info = StatusForColumn(prop.col);
            expected.addCaption = AddCaption(lastNumber);
            expected.delCaption = DeleteCaption(lastNumber);
        }
    }
    Compare(expected);
    // A refused delete renumbers nothing (a loaded file may have left other texts).
    if (rows > 4) ExpectRowNumbers();
    // The table never ends below four rows through this gesture, or below its own count when it
    // had fewer.
    Expect(form_.sg_prop->RowCount() >= std::min(4, rows),
           QStringLiteral("%1 rows after deleting from %2").arg(form_.sg_prop->RowCount()).arg(rows));
}

void Monkey::Interpolate() {
    Describe(QStringLiteral("press BitBtn1 with selectors %1, %2, %3")
                 .arg(Quoted(before_.texts[kFirstRowText]), Quoted(before_.texts[kLastRowText]),
                      Quoted(before_.texts[kResultRowText])));
    QTest::mouseClick(form_.BitBtn1, Qt::LeftButton);
    // The boxes are taken right after the press, so the outcome below can be told from the single
    // box the command showed.
    const std::vector<ui::ShownMessage> shown = TakeMessages();
    TakeAfter();
    const Snapshot base = Committed();
    Snapshot expected = base;
    // A done interpolation whose line skips a measured row says so in the status line.
    const bool hinted = shown.empty() && after_.info.startsWith(QStringLiteral("Между строками "));
    // If the command finished without a box and wrote a status with the given prefix, that status
    // is taken as it stands; any other case expects kInterpolateStatus.
    expected.info = hinted ? after_.info : kInterpolateStatus;
    // The cells are taken from after at first, so Compare checks only the rest of the window; the
    // loop below then checks each changed cell separately.
    expected.prop.cells = after_.prop.cells;
    Compare(expected);

    // The single box, if any, decides the outcome. A check-input or out-of-range message refuses
    // the command, a list-index or overflow failure stops it, and any other box fails the step.
    enum class Outcome { Done, CheckInput, OutOfRange, ListIndex, Overflow } outcome = Outcome::Done;
    if (shown.size() > 1) Fail(QStringLiteral("%1 message boxes").arg(shown.size()));
    if (!shown.empty()) {
        const ui::ShownMessage& m = shown.front();
        if (m.kind == ui::ShownMessage::Kind::Message && m.text.startsWith(kCheckInputMessage + u'\n')) {
            outcome = Outcome::CheckInput;
        } else if (m.kind == ui::ShownMessage::Kind::Message && m.text.startsWith(kOutOfRangeMessage)) {
            outcome = Outcome::OutOfRange;
        } else if (m.kind == ui::ShownMessage::Kind::Failure && IsListIndexFailure(m.text)) {
            outcome = Outcome::ListIndex;
        } else if (m.kind == ui::ShownMessage::Kind::Failure && m.text == kOverflow) {
            outcome = Outcome::Overflow;
        } else {
            Fail(QStringLiteral("interpolation showed %1 %2").arg(KindName(m.kind), Quoted(m.text)));
            return;
        }
    }
    // Which cells changed, and how.
    int resultRow = -1;
    const uitest::GridSnapshot& a = after_.prop;
    for (int r = 0; r < a.rowCount; ++r) {
        for (int c = 0; c < a.colCount; ++c) {
            const QString was = base.prop.Cell(c, r);
            const QString now = a.Cell(c, r);
            if (was == now) continue;
            const QString where = QStringLiteral("cell (%1, %2): %3 -> %4").arg(c).arg(r).arg(Quoted(was), Quoted(now));
            // A refused or failed command writes nothing.
            if (outcome != Outcome::Done || c < 3 || c > 4) {
                Fail(QStringLiteral("interpolation changed ") + where);
                continue;
            }
            // All results must go to one row, so a change in a second row is reported together
            // with the first row's number.
            if (resultRow >= 0 && resultRow != r)
                Fail(QStringLiteral("results in two rows, %1 and ").arg(resultRow) + where);
            resultRow = r;
            // Results are written by the program, so they count as written texts; each must parse
            // as a number.
            Wrote(now);
            Expect(ParsesExtended(now), QStringLiteral("result is no number: ") + where);
        }
    }
}

// "Интерполировать", then a strength of one of the two rows it read typed
// anew: while the typed value is not the one the row had, the result row has
// a hint naming both rows, on its cell too; the command run again on it
// clears the hint.
void Monkey::RetypeInterpolationSource() {
    // Most times three rows are typed first, so that the command has what it needs.
    const ui::TextGrid& grid = *form_.sg_prop;
    // The typing below needs the table's usual frame: all its columns, one fixed row and column,
    // and at least three data rows to pick distinct ones from.
    const bool standard = grid.ColCount() == core::property_table::kColumns && grid.FixedCols() == 1 &&
                          grid.FixedRows() == 1 && grid.RowCount() >= 4;
    // Seven times in ten three distinct rows are prepared. The first two get temperatures low and
    // high and two strengths each, and the third gets a temperature strictly between them: with
    // low 100 and high 103 it gets 101 or 102. The selectors then name the rows in first, last,
    // result order.
    if (rng_.Percent(70) && standard) {
        // Each sub-gesture compares against before_, so the window is retaken after each one, as
        // Step does between steps.
        const auto next = [this] {
            TrackEditor();
            before_ = uitest::SnapshotOf(form_);
            editorBefore_ = editor_;
        };
        std::vector<int> rows;
        // Draws until three distinct data rows are found; standard guarantees that at least three
        // exist.
        while (rows.size() < 3) {
            const int r = rng_.Between(1, form_.sg_prop->RowCount() - 1);
            if (std::find(rows.begin(), rows.end(), r) == rows.end()) rows.push_back(r);
        }
        const int low = rng_.Between(-50, 400);
        const int high = low + rng_.Between(2, 300);
        const int between = rng_.Between(low + 1, high - 1);
        const int temperatures[3] = {low, high, between};
        for (int i = 0; i < 3 && errors_.isEmpty(); ++i) {
            TypeIntoCellAt(true, 2, rows[static_cast<std::size_t>(i)], QString::number(temperatures[i]), true);
            next();
            for (int c = 3; c < 5 && i < 2 && errors_.isEmpty(); ++c) {
                TypeIntoCellAt(true, c, rows[static_cast<std::size_t>(i)], QString::number(rng_.Between(100, 600)),
                               true);
                next();
            }
        }
        // The two rows in either order.
        if (rng_.Percent(50)) std::swap(rows[0], rows[1]);
        const SelectorRole roles[] = {{form_.CB_1, kFirstRowText, kSelectorStatus[0]},
                                      {form_.CB_2, kLastRowText, kSelectorStatus[1]},
                                      {form_.CB, kResultRowText, kSelectorStatus[2]}};
        for (int i = 0; i < 3 && errors_.isEmpty(); ++i) {
            TypeIntoSelectorAt(roles[i], QString::number(rows[static_cast<std::size_t>(i)]));
            next();
        }
        if (!errors_.isEmpty()) return;
    }
    // A selector text that is not a whole number gives -1, which inTable rejects.
    const auto rowOf = [](const QString& text) {
        bool ok = false;
        const int row = text.toInt(&ok);
        return ok ? row : -1;
    };
    const int resultRow = rowOf(before_.texts[kResultRowText]);
    const int firstRow = rowOf(before_.texts[kFirstRowText]);
    const int secondRow = rowOf(before_.texts[kLastRowText]);
    const core::CellStore& store = form_.sg_prop->Store();
    const auto inTable = [&](int row) { return row >= 1 && row < store.RowCount(); };
    // The result row's tag before the command. A new non-zero tag afterwards marks a fresh
    // interpolation; an unchanged or zero tag marks a refused or failed command.
    const std::uint64_t tagBefore = inTable(resultRow) ? store.RowTag(resultRow) : 0;
    Interpolate();
    if (!errors_.isEmpty() || !inTable(resultRow) || !inTable(firstRow) || !inTable(secondRow)) return;
    // A source's strength is retyped where the table shows it.
    if (grid.ColCount() != core::property_table::kColumns || grid.FixedCols() != 1 || grid.FixedRows() != 1) return;
    const std::uint64_t tag = store.RowTag(resultRow);
    if (tag == 0 || tag == tagBefore) return;  // refused or failed: nothing to go stale
    // Looks in the current checks for a stale-interpolation warning on the result row.
    const auto staleHint = [&]() -> std::optional<core::DataWarning> {
        for (const core::DataWarning& w : *form_.Checks->Current().warnings)
            if (w.kind == core::CheckKind::StaleInterpolation && w.row == resultRow) return w;
        return std::nullopt;
    };
    Expect(!staleHint(), QStringLiteral("a fresh interpolation of row %1 is hinted as stale").arg(resultRow));

    // One of the two source rows gets one of its strengths retyped. One time in five the text is
    // the one the cell already holds, so the value normally stays the same.
    const int source = rng_.Percent(50) ? firstRow : secondRow;
    const int col = rng_.Percent(50) ? core::property_table::kYieldColumn : core::property_table::kTensileColumn;
    const std::optional<double> was = core::CellValueOf(store.Cell(col, source));
    const std::optional<double> temperature = core::CellValueOf(store.Cell(2, source));
    const QString text = rng_.Percent(20) ? ui::ToQString(store.Cell(col, source)) : NumberText();
    TrackEditor();
    before_ = uitest::SnapshotOf(form_);
    editorBefore_ = editor_;
    TypeIntoCellAt(true, col, source, text, true);
    if (!errors_.isEmpty()) return;
    // Another row at the source's temperature may hold what the mark recorded: it is then the source.
    bool twin = false;
    for (int r = 1; r < store.RowCount(); ++r)
        twin = twin || (r != source && r != resultRow && core::CellValueOf(store.Cell(2, r)) == temperature);
    const std::optional<double> now = core::CellValueOf(store.Cell(col, source));
    const std::optional<core::DataWarning> hint = staleHint();
    ++counts_[QStringLiteral("(stale mark checked)")];
    // A changed value with no twin row must bring a warning naming the source row, and the result
    // row must show the hint on its temperature or strength cell. The same value back must bring
    // no warning; a twin with a changed value is not checked.
    if (!twin && now != was) {
        Expect(hint && hint->otherRow == source &&
                   hint->text.find(u"в строке " + core::IntToStr(source) + u" ") != std::u16string::npos,
               QStringLiteral("row %1 interpolated from %2 and %3 has no hint on the retyped row %4")
                   .arg(resultRow)
                   .arg(firstRow)
                   .arg(secondRow)
                   .arg(source));
        Expect(form_.sg_prop->MarkOf(col, resultRow).note.contains(QStringLiteral("заново")) ||
                   form_.sg_prop->MarkOf(2, resultRow).note.contains(QStringLiteral("заново")),
               QStringLiteral("the stale row %1 shows no hint").arg(resultRow));
    } else if (now == was) {
        Expect(!hint,
               QStringLiteral("row %1 hinted stale although row %2 holds its value again").arg(resultRow).arg(source));
    }
    // Running the command again on the same rows gives a new tag, and the warning must then be
    // gone. A refused or failed rerun leaves the tag as it was and is not checked.
    TrackEditor();
    before_ = uitest::SnapshotOf(form_);
    editorBefore_ = editor_;
    Interpolate();
    if (!errors_.isEmpty()) return;
    const std::uint64_t again = store.RowTag(resultRow);
    if (again != 0 && again != tag)
        Expect(!staleHint(), QStringLiteral("interpolating row %1 again left its stale hint").arg(resultRow));
}

void Monkey::ShowSigmaTab() {
    Describe(QStringLiteral("show the tab \"Допускаемые напряжения\" with factors %1, %2")
                 .arg(Quoted(before_.texts[kYieldText]), Quoted(before_.texts[kTensileText])));
    QTabBar* tabs = form_.PageControl1->tabBar();
    // The tab is clicked in the tab bar. sg_sigma is then taken from after and checked against the
    // first table below.
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
    const std::vector<ui::ShownMessage> shown = TakeMessages();
    TakeAfter();
    const Snapshot base = Committed();
    Snapshot expected = base;
    expected.page = 1;
    expected.sigma = after_.sigma;
    AllowSelection(expected, after_);
    Compare(expected);

    const uitest::GridSnapshot& sigma = after_.sigma;
    // sg_sigma must have as many rows as the first table.
    Expect(sigma.rowCount == after_.prop.rowCount,
           QStringLiteral("sg_sigma has %1 rows for %2").arg(sigma.rowCount).arg(after_.prop.rowCount));
    if (shown.size() > 1) Fail(QStringLiteral("%1 message boxes").arg(shown.size()));
    if (shown.empty()) {
        // Without a box, the first three columns copy the first table's stored texts, and the
        // stress column holds a number exactly where both strengths parse.
        for (int r = 1; r < sigma.rowCount; ++r) {
            for (int c = 0; c < 3; ++c) {
                const QString source = ui::ToQString(form_.sg_prop->Store().InTable(c, r));
                Expect(sigma.Cell(c, r) == source, QStringLiteral("sg_sigma (%1, %2) is %3, sg_prop holds %4")
                                                       .arg(c)
                                                       .arg(r)
                                                       .arg(Quoted(sigma.Cell(c, r)), Quoted(source)));
            }
            // A figure where both strengths are numbers, an empty cell (never 0) elsewhere.
            // Cells out of sight (columns an earlier file had) are no part of the table.
            const bool numbers = ParsesExtended(ui::ToQString(form_.sg_prop->Store().InTable(3, r))) &&
                                 ParsesExtended(ui::ToQString(form_.sg_prop->Store().InTable(4, r)));
            Expect(numbers ? ParsesExtended(sigma.Cell(3, r)) : sigma.Cell(3, r).isEmpty(),
                   QStringLiteral("allowable stress %1 in row %2").arg(Quoted(sigma.Cell(3, r))).arg(r));
        }
        return;
    }
    const ui::ShownMessage& m = shown.front();
    // A refusal of the factors is right only when one factor is not a positive number or when some
    // stress would overflow with them.
    if (m.kind == ui::ShownMessage::Kind::Message && m.text == kFactorsMessage) {
        const QString& np = before_.texts[kYieldText];
        const QString& nm = before_.texts[kTensileText];
        Expect(!PositiveNumber(np) || !PositiveNumber(nm) || SomeStressOverflows(form_.sg_prop->Store(), np, nm),
               QStringLiteral("factors refused although both are numbers above 0 giving stresses within range"));
        // Refused: the rows keep their texts but for the stress column, which
        // is cleared; the row count followed.
        const int rows = std::min(before_.sigma.rowCount, sigma.rowCount);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < sigma.colCount; ++c)
                if (c != 3 || r == 0)
                    Expect(sigma.Cell(c, r) == before_.sigma.Cell(c, r),
                           QStringLiteral("refused rebuild changed sg_sigma (%1, %2)").arg(c).arg(r));
        // After a refusal every stress cell below the header is empty.
        for (int r = 1; r < sigma.rowCount; ++r)
            Expect(sigma.Cell(3, r).isEmpty(),
                   QStringLiteral("refused rebuild left %1 in row %2").arg(Quoted(sigma.Cell(3, r))).arg(r));
    } else if (!(m.kind == ui::ShownMessage::Kind::Failure && m.text == kOverflow)) {
        Fail(QStringLiteral("showing the tab showed %1 %2").arg(KindName(m.kind), Quoted(m.text)));
    }
}

void Monkey::ShowPropTab() {
    Describe(QStringLiteral("show the tab \"Интерполирование свойств\""));
    QTabBar* tabs = form_.PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
    TakeAfter();
    // Leaving the stresses tab commits the open editor and changes only the page.
    Snapshot expected = Committed();
    expected.page = 0;
    Compare(expected);
}

// With the stresses tab current, undo or redo rebuilds sg_sigma, so its table is taken from after.
// The boxes such a rebuild may show, the factors message and the overflow failure, are removed
// from shown before the caller expects none.
void Monkey::StressesRebuilt(std::vector<ui::ShownMessage>& shown, Snapshot& expected) {
    if (form_.PageControl1->currentWidget() != form_.TS_Sigma) return;
    std::erase_if(shown, [](const ui::ShownMessage& m) {
        return (m.kind == ui::ShownMessage::Kind::Message && m.text == kFactorsMessage) ||
               (m.kind == ui::ShownMessage::Kind::Failure && m.text == kOverflow);
    });
    expected.sigma = after_.sigma;
    Expect(after_.sigma.rowCount == after_.prop.rowCount,
           QStringLiteral("sg_sigma has %1 rows for %2").arg(after_.sigma.rowCount).arg(after_.prop.rowCount));
}

// Undoing the last steps and redoing them gives back every text, list and count
// (the current cell too, unless the user moved it since the last step).
void Monkey::UndoAndRedo() {
    // Undoes one to three steps, then redoes them, by keys or by menu actions for the whole
    // gesture. The keys go to the grid of the current tab: the temperature grid on that tab, the
    // first grid elsewhere.
    const int steps = rng_.Between(1, 3);
    const bool keys = rng_.Percent(50);
    Describe(QStringLiteral("undo %1 steps and redo them%2").arg(steps).arg(keys ? " by keys" : " by menu"));
    ui::TextGrid* grid = form_.PageControl1->currentWidget() == form_.TS_Temp ? form_.TS_Temp->grid : form_.sg_prop;
    const auto run = [&](QAction* action, const QKeySequence& key) {
        // With an editor open the keys would reach the editor, so the actions run instead.
        if (!keys || grid->IsEditing()) {
            action->trigger();
            return;
        }
        grid->setFocus();
        QTest::keySequence(grid, key);
    };
    for (int i = 0; i < steps; ++i) run(form_.NUndo, QKeySequence(QStringLiteral("Ctrl+Z")));
    // The redo key is drawn for each step between the two shortcuts, so one gesture may use both.
    for (int i = 0; i < steps; ++i)
        run(form_.NRedo, QKeySequence(rng_.Percent(50) ? QStringLiteral("Ctrl+Y") : QStringLiteral("Ctrl+Shift+Z")));
    std::vector<ui::ShownMessage> shown = TakeMessages();
    TakeAfter();
    Snapshot expected = Committed();
    StressesRebuilt(shown, expected);
    ExpectMessages(shown, {});
    AllowSelection(expected, after_);
    // The tab of the last step redone comes to front.
    expected.page = after_.page;
    Compare(expected);
    // Undo and redo leave no cell editor open on the first grid.
    Expect(!form_.sg_prop->IsEditing(), QStringLiteral("the cell editor stayed open"));
}

// ---- The data source, the report's particulars, the units, the ODT report

// After a dialog's change (one step): undo gives base back and redo expected;
// the page may follow the change.
void Monkey::UndoAndRedoDialog(const Snapshot& base, Snapshot expected) {
    // Undo must give base back, with the selection and page as they came out and sg_sigma rebuilt
    // when it is on view. Redo must then give expected, checked as in UndoAndRedo.
    form_.NUndo->trigger();
    Snapshot undone = base;
    const Snapshot afterUndo = uitest::SnapshotOf(form_);
    AllowSelection(undone, afterUndo);
    undone.page = afterUndo.page;
    if (form_.PageControl1->currentWidget() == form_.TS_Sigma) undone.sigma = afterUndo.sigma;  // rebuilt
    for (const QString& d : uitest::Differences(undone, afterUndo)) Fail(QStringLiteral("after undo: ") + d);
    form_.NRedo->trigger();
    std::vector<ui::ShownMessage> shown = TakeMessages();
    TakeAfter();
    StressesRebuilt(shown, expected);
    ExpectMessages(shown, {});
    AllowSelection(expected, after_);
    expected.page = after_.page;
    Compare(expected);
}

// "Правка → Источник данных…" answered with other texts for some fields (a
// note of several lines, blanks, a character the code page lacks) or
// cancelled. OK with other texts is one step: the window holds them, undo
// gives the old ones back and redo the new; the file checks of Save and Load
// then take them (the window's snapshot and the file's content hold them).
void Monkey::EditSource() {
    static const QStringList kTexts[4] = {
        {"ГОСТ 34233.1-2017", "ПНАЭ Г-7-002-86", " РД 10-249-98 ", "", "   "},
        {"табл. Б.2", "п. 5.3", "№ 12", ""},
        {"лист, 4–20 мм", "поковка «КП 245»", "труба σ ≥ 10 мм", ""},
        {"", "две\nстроки", "по данным завода", "строка\n", "\n\nпосле пустых"},
    };
    // Pasted into a one-line field (Ctrl+V), several lines become one: each
    // line break a blank, as the file keeps it.
    static const QStringList kPasted = {"ГОСТ 34233.1-2017\nтабл. Б.2", "a\r\nb", "\n", "лист\r", "x\n\ny"};
    // The dialog is cancelled 15 times in 100; otherwise each of the four fields changes on a
    // coin.
    const bool cancel = rng_.Percent(15);
    QStringList texts = before_.source;
    std::array<bool, 3> pasted{};
    for (int i = 0; i < 4; ++i) {
        if (!rng_.Percent(50)) continue;
        // Only the three one-line fields are pasted, in three of ten of their changes; the note
        // field is always set directly.
        const bool paste = i < 3 && rng_.Percent(30);
        if (paste) pasted[static_cast<std::size_t>(i)] = true;
        texts[i] = paste ? rng_.Pick(kPasted) : rng_.Pick(kTexts[i]);
    }
    // What the line edits keep: each CR and each LF becomes a blank, so a pasted a, CR, LF, b ends
    // as "a  b" with two blanks. The note keeps its line breaks.
    QStringList entered = texts;
    for (int i = 0; i < 3; ++i)
        for (QChar& ch : entered[i])
            if (ch == u'\r' || ch == u'\n') ch = u' ';
    Describe(QStringLiteral("data source dialog, answers [%1]%2%3")
                 .arg(texts.join(QStringLiteral(" | ")), cancel ? QStringLiteral(", cancelled") : QString(),
                      pasted[0] || pasted[1] || pasted[2] ? QStringLiteral(", pasted with Ctrl+V") : QString()));
    bool answered = false;
    // A timer of this scope: it cannot fire after the gesture, whatever the action did.
    QTimer answer;
    answer.setSingleShot(true);
    // The timer's handler answers each visible dialog of that name: it fills the fields, pastes
    // where chosen, then accepts or rejects the dialog.
    QObject::connect(&answer, &QTimer::timeout, &form_, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (!dialog || dialog->objectName() != QStringLiteral("DataSourceDialog") || !dialog->isVisible()) continue;
            const char* names[] = {"ed_document", "ed_clause", "ed_product"};
            for (int i = 0; i < 3; ++i) {
                QLineEdit* edit = dialog->findChild<QLineEdit*>(QLatin1StringView(names[i]));
                if (!pasted[static_cast<std::size_t>(i)]) {
                    edit->setText(texts[i]);
                    continue;
                }
                // The paste goes through the clipboard and Ctrl+V into a fully selected field, and
                // the Expect below then checks what the field holds.
                QGuiApplication::clipboard()->setText(texts[i]);
                edit->setFocus();
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
                Expect(edit->text() == entered[i],
                       QStringLiteral("pasted %1 into %2, it holds %3")
                           .arg(Quoted(texts[i]), QLatin1StringView(names[i]), Quoted(edit->text())));
            }
            dialog->findChild<QPlainTextEdit*>(QStringLiteral("ed_note"))->setPlainText(texts[3]);
            answered = true;
            cancel ? dialog->reject() : dialog->accept();
        }
    });
    // The zero-delay timer fires once events are processed, which the dialog's loop does while the
    // dialog is open. answered then tells whether the handler found the dialog.
    answer.start(0);
    QAction* action = form_.findChild<QAction*>(QStringLiteral("NSource"));
    if (!action) return Fail(QStringLiteral("no NSource action"));
    {
        const uitest::ModalFocusLoss modal;
        action->trigger();
    }
    Expect(answered, QStringLiteral("the data source dialog did not open"));
    ExpectMessages(TakeMessages(), {});
    TakeAfter();
    const Snapshot base = Committed();  // the dialog took the focus
    Snapshot expected = base;
    // Only OK changes the texts, and then to what the fields held.
    if (!cancel) expected.source = entered;
    Compare(expected);
    // A cancel or an unchanged text makes no step to undo, so the undo check runs only after an
    // accepted change in a step without errors.
    if (cancel || entered == base.source || !errors_.isEmpty()) return;

    UndoAndRedoDialog(base, std::move(expected));
}

// "Правка → Реквизиты отчета…" answered with other texts for some fields
// (line breaks, markup, blanks, a character the code page lacks) or
// cancelled. OK with other texts is one step named "реквизиты отчета": the
// window holds them with each line break as a blank, undo gives the old ones
// back and redo the new; Save and Load then take them (the snapshot and the
// file's content hold them).
void Monkey::EditSignature() {
    // The first two fields draw from the first list, the rest from the second.
    static const QStringList kTexts[2] = {
        {"Сосуд В-1", "", "  ", "две\nстроки", "<b>&amp;</b>", "Łódź", "проект\r\n№ 5\r"},
        {"Иванов И. И.", "", "17.12.2026", "O'Brien & Co", "строка\n", "\u2028после"},
    };
    const bool cancel = rng_.Percent(15);
    QStringList typed = before_.signature;
    for (int i = 0; i < core::kSignatureFields; ++i)
        if (rng_.Percent(50)) typed[i] = rng_.Pick(kTexts[i < 2 ? 0 : 1]);
    Describe(QStringLiteral("report particulars dialog, answers [%1]%2")
                 .arg(typed.join(QStringLiteral(" | ")), cancel ? QStringLiteral(", cancelled") : QString()));
    bool answered = false;
    QTimer answer;
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, &form_, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (!dialog || dialog->objectName() != QStringLiteral("SignatureDialog") || !dialog->isVisible()) continue;
            const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>();
            if (edits.size() != core::kSignatureFields) return;
            for (int i = 0; i < core::kSignatureFields; ++i) edits[i]->setText(typed[i]);
            answered = true;
            cancel ? dialog->reject() : dialog->accept();
        }
    });
    answer.start(0);
    QAction* action = form_.findChild<QAction*>(QStringLiteral("NSignature"));
    if (!action) return Fail(QStringLiteral("no NSignature action"));
    {
        const uitest::ModalFocusLoss modal;
        action->trigger();
    }
    Expect(answered, QStringLiteral("the report particulars dialog did not open"));
    ExpectMessages(TakeMessages(), {});
    TakeAfter();
    const Snapshot base = Committed();  // the dialog took the focus
    Snapshot expected = base;
    QStringList entered;
    // The window keeps each text in the form core::OneLine gives it, so that form is expected.
    for (const QString& text : typed) entered << ui::ToQString(core::OneLine(ui::ToU16(text)));
    if (!cancel) expected.signature = entered;
    Compare(expected);
    if (cancel || entered == base.signature || !errors_.isEmpty()) return;

    // The undo item names the step just taken, with its accelerator mark.
    Expect(form_.NUndo->text() == QStringLiteral("&Отменить: реквизиты отчета"),
           QStringLiteral("the undo item reads %1").arg(Quoted(form_.NUndo->text())));
    UndoAndRedoDialog(base, std::move(expected));
}

// "Единицы" on the third tab: the figures are also shown in kgf/mm² or not.
// A view: nothing of the window changes, no step is made, and the tab shows
// the core's figures for its temperatures, in brackets with "МПа (кгс/мм²)".
void Monkey::ChooseUnits() {
    // Switching units only changes the view: the window's snapshot and the history's count stay
    // the same. Every figure on the tab is then recomputed through the core and compared, in
    // kgf/mm² form for entry 1.
    QComboBox* units = form_.TS_Temp->units;
    const int index = rng_.Below(units->count());
    Describe(QStringLiteral("choose the units %1").arg(Quoted(units->itemText(index))));
    const int steps = form_.History().Count();
    units->setCurrentIndex(index);
    QCoreApplication::processEvents();
    ExpectMessages(TakeMessages(), {});
    TakeAfter();
    Compare(before_);
    Expect(form_.History().Count() == steps, QStringLiteral("choosing the units made a step of the history"));
    form_.TS_Temp->Refresh();
    const ui::TextGrid& grid = *form_.TS_Temp->grid;
    std::vector<std::u16string> temperatures;
    for (int r = 1; r < grid.RowCount(); ++r)
        temperatures.push_back(grid.Cells(ui::TemperaturePage::kTemperatureColumn, r));
    const char16_t mark = form_.DecimalSeparator();
    const core::TemperatureTable figures = core::ComputeTemperatureTable(
        form_.sg_prop->Store(), ui::ToU16(form_.ed_np->text()), ui::ToU16(form_.ed_nm->text()), temperatures, mark);
    const bool kgf = index == 1;
    const auto shown = [&](const std::u16string& mpa) { return kgf ? core::WithKgfPerMm2(mpa, mark) : mpa; };
    for (int r = 1; r < grid.RowCount(); ++r) {
        // figures has one line per temperature, in the tab's row order from row 1.
        const core::TemperatureLine& line = figures.lines.at(static_cast<std::size_t>(r - 1));
        for (const auto& [col, text] : {std::pair{ui::TemperaturePage::kYieldColumn, &line.yield},
                                        std::pair{ui::TemperaturePage::kTensileColumn, &line.tensile},
                                        std::pair{ui::TemperaturePage::kStressColumn, &line.stress}}) {
            const std::u16string& cell = grid.Cells(col, r);
            if (cell != shown(*text))
                Fail(QStringLiteral("the tab's (%1, %2) shows %3 for %4")
                         .arg(col)
                         .arg(r)
                         .arg(Quoted(ui::ToQString(cell)), Quoted(ui::ToQString(shown(*text)))));
        }
    }
}

// "Файл → Экспорт в ODT…": the report of the window's data. Nothing of the
// window changes, and the document's text holds every figure of the design
// temperatures that has one.
void Monkey::ExportOdt() {
    // The save dialog is scripted to answer with this path while the block below runs.
    const QString path = Path(QStringLiteral("report.odt"));
    QFile::remove(path);
    Describe(QStringLiteral("export the report as %1").arg(path));
    {
        const uitest::ScopedScript script(ui::TSaveDialog::TestScript(), [&](QString& fileName) {
            const uitest::ModalFocusLoss modal;
            fileName = path;
            return true;
        });
        QAction* action = form_.findChild<QAction*>(QStringLiteral("NOdt"));
        if (!action) return Fail(QStringLiteral("no NOdt action"));
        action->trigger();
        capture_.answers.clear();
    }
    // A strength beyond the double range stops the report as it stops the
    // stresses tab: with the overflow failure, and no file.
    const bool beyondRange = StrengthBeyondRange();
    // The file was removed first: a new report file is written unasked.
    Boxes boxes;
    std::vector<ui::ShownMessage> shown = TakeMessages();
    // The overflow stop is accepted only when a strength is beyond range and the overflow failure
    // is the only box; in that case no report file may exist.
    const bool overflow = beyondRange && shown.size() == 1 && shown.back().kind == ui::ShownMessage::Kind::Failure &&
                          shown.back().text == kOverflow;
    if (overflow) boxes << qMakePair(ui::ShownMessage::Kind::Failure, kOverflow);
    ExpectMessages(shown, boxes);
    TakeAfter();
    Compare(Committed());
    if (overflow) {
        Expect(!QFileInfo::exists(path), QStringLiteral("a report stopped by an overflow was written"));
        return;
    }
    // unzip -p writes the archive's content.xml to standard output, and the document's text is
    // searched there.
    const externaltool::ToolRun unzip = externaltool::RunTool(
        QStringLiteral(INTERP_UNZIP),
        {QStringLiteral("-p"), externaltool::ToolPath(path), QStringLiteral("content.xml")}, 20'000);
    if (!unzip.finished || unzip.exitCode != 0)
        return Fail(QStringLiteral("the ODT report %1 cannot be unpacked").arg(path));
    const QString content = QString::fromUtf8(unzip.out);
    const core::TemperatureTable figures = core::ComputeTemperatureTable(
        form_.sg_prop->Store(), ui::ToU16(form_.ed_np->text()), ui::ToU16(form_.ed_nm->text()),
        form_.TS_Temp->Temperatures(), form_.DecimalSeparator());
    // Only lines that have figures are checked, and their stress figure only when the factors were
    // accepted.
    for (const core::TemperatureLine& line : figures.lines) {
        if (!line.hasFigures) continue;
        for (const std::u16string* text : {&line.yield, &line.tensile, &line.stress})
            if (figures.factors.accepted || text != &line.stress)
                Expect(content.contains(ui::ToQString(*text)),
                       QStringLiteral("the ODT report lacks %1 (at %2)")
                           .arg(Quoted(ui::ToQString(*text)), Quoted(ui::ToQString(line.temperature))));
    }
}

// ---- Paste and the Delete key

QString Monkey::ClipboardBlock(int rows, int cols) {
    // Builds clipboard text of rows lines: most of full width, one in five of 1 to cols cells. It
    // then ends the text in one of four ways: with CRLF breaks, with CR breaks, with a trailing
    // newline, or as formatted.
    core::TextBlock block(static_cast<std::size_t>(rows));
    for (auto& line : block) {
        const int width = rng_.Percent(80) ? cols : rng_.Between(1, cols);
        for (int c = 0; c < width; ++c) {
            QString text = CellText();
            // Tabs, line breaks and a leading quote would be the block's own marks.
            if (text.startsWith(u'"')) text.prepend(u'x');
            line.push_back(ui::ToU16(text));
        }
    }
    QString text = ui::ToQString(core::FormatTextBlock(block));
    switch (rng_.Below(4)) {
        case 0: text.replace(u'\n', QStringLiteral("\r\n")); break;
        case 1: text.replace(u'\n', u'\r'); break;
        case 2: text += u'\n'; break;  // the empty line spreadsheets end with
        default: break;
    }
    return text;
}

void Monkey::Paste() {
    ui::TextGrid& grid = *form_.sg_prop;
    // A paste into an open editor of the first grid pastes a block at the editor's cell.
    // editorBefore_ must agree that the editor belongs to that grid.
    const bool editing = grid.IsEditing() && editorBefore_ && editorBefore_->prop;
    // In an open editor a block of several cells is pasted at its cell.
    QString text = ClipboardBlock(rng_.Between(1, 5), rng_.Between(1, 4));
    // The paste into an editor is checked only for blocks of several cells, so up to 20 draws look
    // for one. The later draws are at least two rows of two cells.
    for (int tries = 0; editing && tries < 20; ++tries) {
        const core::TextBlock block = core::ParseTextBlock(ui::ToU16(text));
        if (block.size() > 1 || core::TextBlockWidth(block) > 1) break;
        text = ClipboardBlock(rng_.Between(2, 5), 2);
    }
    const int col = editing ? editorBefore_->col : grid.Col();
    const int row = editing ? editorBefore_->row : grid.Row();
    Describe(QStringLiteral("paste %1 at (%2, %3)%4")
                 .arg(Quoted(text))
                 .arg(col)
                 .arg(row)
                 .arg(editing ? QStringLiteral(" in the open editor") : QString()));
    QGuiApplication::clipboard()->setText(text);
    const core::TextBlock block = core::ParseTextBlock(ui::ToU16(text));
    if (!editing && !grid.hasFocus()) grid.setFocus();
    QTest::keyClick(editing ? QApplication::focusWidget() : &grid, Qt::Key_V, Qt::ControlModifier);
    TakeAfter();
    Snapshot expected = Committed();
    uitest::GridSnapshot& prop = expected.prop;
    // The table grows to fit the block: pasting three lines at row 4 of a 5-row table gives 7
    // rows, with rows 5 and 6 new.
    const int newRows = std::max(prop.rowCount, row + static_cast<int>(block.size()));
    while (static_cast<int>(prop.cells.size()) < newRows) {
        // An added row shows its number and the block's cells, nothing else.
        QStringList line(prop.colCount);
        line[0] = QString::number(prop.cells.size());
        prop.cells.push_back(line);
    }
    // Cells past the last column are dropped. Each pasted text is expected in its AsEntered form
    // and counts as written.
    for (std::size_t r = 0; r < block.size(); ++r)
        for (std::size_t c = 0; c < block[r].size() && col + static_cast<int>(c) < prop.colCount; ++c) {
            // A number keeps its digits, with the regional mark in the number columns.
            const int at = col + static_cast<int>(c);
            const QString entered = ui::ToQString(grid.AsEntered(at, block[r][c]));
            prop.SetCell(at, row + static_cast<int>(r), entered);
            Wrote(entered);
        }
    // A grown table is renumbered in full, and the selectors are reset for the new count.
    if (newRows > prop.rowCount) {
        for (int r = 1; r < newRows; ++r) prop.SetCell(0, r, QString::number(r));
        prop.rowCount = newRows;
        ResetSelectors(expected, newRows);
    }
    AllowSelection(expected, after_);
    Compare(expected);
    // A block paste closes the editor.
    Expect(!grid.IsEditing(), QStringLiteral("the editor stayed open after a block was pasted"));
}

void Monkey::DeleteKey() {
    ui::TextGrid& grid = *form_.sg_prop;
    // With an editor open, the gesture becomes a plain key press in the grid instead.
    if (grid.IsEditing()) {
        PressKey(true);
        return;
    }
    const ui::TextGrid::Range range = grid.SelectedRange();
    Describe(QStringLiteral("press Delete on (%1, %2)-(%3, %4)")
                 .arg(range.left)
                 .arg(range.top)
                 .arg(range.right)
                 .arg(range.bottom));
    if (!grid.hasFocus()) grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_Delete);
    TakeAfter();
    // Delete empties each data cell of the selected range, and nothing else may change.
    Snapshot expected = Committed();
    // The data cells: a loaded file may have left no fixed row or column.
    for (int r = std::max(range.top, before_.prop.fixedRows); r <= range.bottom; ++r)
        for (int c = std::max(range.left, before_.prop.fixedCols); c <= range.right; ++c)
            expected.prop.SetCell(c, r, QString());
    Compare(expected);
}

// ---- The temperature tab

void Monkey::ShowTempTab() {
    Describe(QStringLiteral("show the tab \"Свойства при температурах\""));
    QTabBar* tabs = form_.PageControl1->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(2).center());
    TakeAfter();
    Snapshot expected = Committed();
    expected.page = 2;
    AllowSelection(expected, after_);
    Compare(expected);
}

// ---- New and Cut

// "Новый": after the unsaved-changes question (answered "Нет"), the window as
// it was created, the page kept; the current file forgotten.
void Monkey::NewFile() {
    // Ctrl+N. A first box that asks must be the save question for the current file; with no
    // question, the window must have held the content in clean_. The expected window is the one as
    // created, on the page that was current, with row 1 current.
    Describe(QStringLiteral("N New (Ctrl+N)"));
    QTest::keyClick(&form_, Qt::Key_N, Qt::ControlModifier);
    std::vector<ui::ShownMessage> shown = TakeMessages();
    TakeAfter();
    const Snapshot base = Committed();
    if (!shown.empty() && shown.front().kind == ui::ShownMessage::Kind::Choice) {
        Expect(shown.front().text == SaveChangesQuestionFor(before_.currentFile),
               QStringLiteral("asked ") + Quoted(shown.front().text));
        shown.erase(shown.begin());
    } else {
        Expect(uitest::ContentOf(base) == clean_, QStringLiteral("New over unsaved work asked nothing"));
    }
    ExpectMessages(shown, {});
    Snapshot expected = fresh_;
    expected.page = base.page;
    // The stresses tab on view is rebuilt from the fresh table: row numbers, no figures.
    expected.sigma = base.page == 1 ? after_.sigma : base.sigma;
    // The rebuilt stress table keeps only its row numbers, in column 0.
    for (int r = 1; base.page == 1 && r < after_.sigma.rowCount; ++r)
        for (int c = 1; c < after_.sigma.colCount; ++c)
            Expect(after_.sigma.Cell(c, r).isEmpty(), QStringLiteral("New left sg_sigma (%1, %2)").arg(c).arg(r));
    AllowSelection(expected, after_);
    Expect(after_.prop.row == 1, QStringLiteral("New left row %1 current").arg(after_.prop.row));
    expected.prop.col = after_.prop.col;
    Compare(expected);
    Expect(form_.TS_Temp->Temperatures().empty(), QStringLiteral("New kept design temperatures"));
    // What New produced is now the content in clean_, over which the next New asks nothing.
    clean_ = uitest::ContentOf(expected);
}

// Ctrl+X or "Вырезать" (the grid's menu or "Правка") on the selected range of
// the property table: copied as Ctrl+C copies it, then emptied, one undo step.
void Monkey::Cut() {
    ui::TextGrid& grid = *form_.sg_prop;
    // The gesture returns before drawing a way, so rng_ gives no number in this case.
    if (grid.IsEditing()) {
        // The keys and items then cut text inside the editor.
        Describe(QStringLiteral("cut skipped: a cell editor is open"));
        return;
    }
    const ui::TextGrid::Range range = grid.SelectedRange();
    // The selection and its copied text are taken before the cut empties the cells.
    const std::u16string copied = grid.SelectedText();
    const int way = rng_.Below(3);
    Describe(QStringLiteral("cut (%1, %2)-(%3, %4) by %5")
                 .arg(range.left)
                 .arg(range.top)
                 .arg(range.right)
                 .arg(range.bottom)
                 .arg(way == 0   ? "Ctrl+X"
                      : way == 1 ? "NCut"
                                 : "the grid's menu"));
    // The clipboard is cleared first, so the check below proves that the cut itself wrote it.
    QGuiApplication::clipboard()->clear();
    if (way == 0) {
        if (!grid.hasFocus()) grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_X, Qt::ControlModifier);
    } else if (way == 1) {
        if (!grid.hasFocus()) grid.setFocus();
        form_.NCut->trigger();
    } else {
        // For the menu way, a zero-delay timer finds the open popup menu, triggers its cut item
        // and closes the menu. With no popup it does nothing.
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) return;
            for (QAction* action : menu->actions())
                if (action->text() == QStringLiteral("Вырезать")) action->trigger();
            menu->close();
        });
        grid.ShowClipboardMenu(grid.mapToGlobal(QPoint(5, 5)), grid.Col(), grid.Row());
    }
    ExpectMessages(TakeMessages(), {});
    TakeAfter();
    Expect(QGuiApplication::clipboard()->text() == ui::ToQString(copied),
           QStringLiteral("the clipboard holds %1").arg(Quoted(QGuiApplication::clipboard()->text())));
    Snapshot expected = before_;
    // The range's data cells: past the fixed row and column, where there are any.
    for (int r = std::max(range.top, expected.prop.fixedRows); r <= range.bottom && r < expected.prop.rowCount; ++r)
        for (int c = std::max(range.left, expected.prop.fixedCols); c <= range.right && c < expected.prop.colCount; ++c)
            expected.prop.SetCell(c, r, QString());
    AllowSelection(expected, after_);
    Compare(expected);
}

// Ctrl+X or "Правка → Вырезать" on the temperature tab: the selection copied
// as Ctrl+C copies it, then its temperatures emptied (the figures are computed).
void Monkey::CutTemperatures() {
    // The temperature tab's cut. An open editor is escaped first so the keys reach the grid.
    ui::TextGrid& grid = *form_.TS_Temp->grid;
    grid.setFocus();
    if (grid.IsEditing()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    const ui::TextGrid::Range range = grid.SelectedRange();
    const bool byKey = rng_.Percent(50);
    Describe(QStringLiteral("cut temperature rows %1-%2, columns %3-%4 by %5")
                 .arg(range.top)
                 .arg(range.bottom)
                 .arg(range.left)
                 .arg(range.right)
                 .arg(byKey ? "Ctrl+X" : "NCut"));
    const std::u16string copied = grid.SelectedText();
    QGuiApplication::clipboard()->clear();
    if (byKey) {
        QTest::keyClick(&grid, Qt::Key_X, Qt::ControlModifier);
    } else {
        form_.NCut->trigger();
    }
    ExpectMessages(TakeMessages(), {});
    TakeAfter();
    Expect(QGuiApplication::clipboard()->text() == ui::ToQString(copied),
           QStringLiteral("the clipboard holds %1").arg(Quoted(QGuiApplication::clipboard()->text())));
    Snapshot expected = Committed();
    // Temperatures are emptied only when the range includes the temperature column; row r of the
    // grid is entry r - 1 of the list.
    if (range.left <= 1)
        for (int r = range.top; r <= range.bottom; ++r) expected.temperatures[r - 1] = QString();
    Compare(expected);
}

// Types into column 1 of a random row: a number 85 times in 100, otherwise any cell text. The edit
// is always confirmed, so the cell is always expected in its AsEntered form, unlike in
// TypeIntoCellAt.
void Monkey::TypeTemperature() {
    ui::TextGrid& grid = *form_.TS_Temp->grid;
    const int row = rng_.Between(1, grid.RowCount() - 1);
    const QString text = rng_.Percent(85) ? NumberText() : CellText();
    Describe(QStringLiteral("type %1 into temperature row %2").arg(Quoted(text)).arg(row));
    // The raw text counts as written before typing, and the entered form after it.
    Wrote(text);
    uitest::ClickCell(grid, 1, row);
    if (grid.IsEditing()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    uitest::TypeText(text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Expect(WaitFor([&] { return !grid.IsEditing(); }), QStringLiteral("Return left the editor open"));
    TakeAfter();
    Snapshot expected = Committed();
    const QString entered = ui::ToQString(grid.AsEntered(1, ui::ToU16(text)));
    Wrote(entered);
    expected.temperatures[row - 1] = entered;
    Compare(expected);
}

void Monkey::AddTemperatureRow() {
    ui::TextGrid& grid = *form_.TS_Temp->grid;
    const int row = grid.Row();
    Describe(QStringLiteral("add a temperature row after row %1").arg(row));
    QTest::mouseClick(form_.TS_Temp->addButton, Qt::LeftButton);
    TakeAfter();
    Expect(QApplication::focusWidget() == &grid, QStringLiteral("the list lost the keys to the button"));
    Snapshot expected = Committed();
    // A copy of the current row goes in after it: with row 2 current, entry 1 is copied into a new
    // entry 2 and the later entries move down.
    expected.temperatures.insert(row, expected.temperatures.at(row - 1));
    Compare(expected);
}

void Monkey::DeleteTemperatureRow() {
    ui::TextGrid& grid = *form_.TS_Temp->grid;
    const int row = grid.Row();
    Describe(QStringLiteral("delete temperature row %1 of %2").arg(row).arg(grid.RowCount() - 1));
    QTest::mouseClick(form_.TS_Temp->deleteButton, Qt::LeftButton);
    TakeAfter();
    Snapshot expected = Committed();
    // A single remaining temperature is not deleted.
    if (expected.temperatures.size() > 1) expected.temperatures.removeAt(row - 1);
    Compare(expected);
}

void Monkey::PasteTemperatures() {
    ui::TextGrid& grid = *form_.TS_Temp->grid;
    const int row = grid.Row();
    // The block has one column four times in five, three otherwise; only each line's first cell
    // reaches the temperature column.
    const QString text = ClipboardBlock(rng_.Between(1, 6), rng_.Percent(80) ? 1 : 3);
    Describe(QStringLiteral("paste %1 into the temperatures at row %2").arg(Quoted(text)).arg(row));
    QGuiApplication::clipboard()->setText(text);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
    TakeAfter();
    Snapshot expected = Committed();
    const core::TextBlock block = core::ParseTextBlock(ui::ToU16(text));
    // Line i goes to entry row - 1 + i, and the list grows with empty entries as needed: four
    // lines at row 3 fill entries 2 to 5.
    for (std::size_t i = 0; i < block.size(); ++i) {
        const int at = row - 1 + static_cast<int>(i);
        const QString cell = block[i].empty() ? QString() : ui::ToQString(grid.AsEntered(1, block[i].front()));
        Wrote(cell);
        while (expected.temperatures.size() <= at) expected.temperatures << QString();
        expected.temperatures[at] = cell;
    }
    Compare(expected);
}

void Monkey::ClearTemperature() {
    ui::TextGrid& grid = *form_.TS_Temp->grid;
    const int row = grid.Row();
    Describe(QStringLiteral("press Delete on temperature row %1").arg(row));
    grid.setFocus();
    if (grid.IsEditing()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(&grid, Qt::Key_Delete);
    TakeAfter();
    Snapshot expected = Committed();
    const ui::TextGrid::Range range = grid.SelectedRange();
    // Only a range that reaches column 1 empties temperatures, entry r - 1 for grid row r.
    if (range.left <= 1)
        for (int r = range.top; r <= range.bottom; ++r) expected.temperatures[r - 1] = QString();
    Compare(expected);
}

// ---- Texts no gesture wrote

void Monkey::WroteContent(const uitest::FileContent& content) {
    // The texts a load brings in count as written, so the written-text check accepts them
    // afterwards.
    for (const QStringList& line : content.cells)
        for (const QString& text : line) Wrote(text);
    for (const QString& text : content.temperatures) Wrote(text);
}

void Monkey::CheckWrittenTexts() {
    // Texts that parse as unsigned integers, such as row numbers, pass without a record, and so do
    // empty ones. Any other shown text must have been written by a gesture, the set-up or a load.
    const auto check = [&](const QString& text, const QString& where) {
        bool number = false;
        text.toUInt(&number);
        if (number || text.isEmpty() || written_.count(text) > 0) return;
        Fail(QStringLiteral("%1 shows %2, which no gesture wrote").arg(where, Quoted(text)));
    };
    const ui::TextGrid& prop = *form_.sg_prop;
    // Every column of each row from 1, column 0 included; on the temperature tab only its
    // temperature column.
    for (int r = 1; r < prop.RowCount(); ++r)
        for (int c = 0; c < prop.ColCount(); ++c)
            check(ui::ToQString(prop.Cells(c, r)), QStringLiteral("sg_prop (%1, %2)").arg(c).arg(r));
    const ui::TextGrid& temp = *form_.TS_Temp->grid;
    for (int r = 1; r < temp.RowCount(); ++r)
        check(ui::ToQString(temp.Cells(1, r)), QStringLiteral("temperature row %1").arg(r));
}

void Monkey::About() {
    Describe(QStringLiteral("N About"));
    // About shows exactly one message, with the about text, and the window keeps everything but
    // the committed editor.
    form_.NAbout->trigger();
    ExpectMessages(TakeMessages(), {qMakePair(ui::ShownMessage::Kind::Message, AboutText())});
    TakeAfter();
    Compare(Committed());
}

void Monkey::OpenGuide() {
    Describe(QStringLiteral("F1 (the user guide)"));
    QList<QUrl> opened;
    // The URL opener is replaced during the key press, so nothing outside the test opens. Exactly
    // one local page, ending in guide/index.html and existing as a file, must be asked for.
    ui::TestUrlOpener() = [&opened](const QUrl& url) {
        opened << url;
        return true;
    };
    QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &form_;
    QTest::keyClick(target, Qt::Key_F1);
    // The hook is cleared again so a later step opens nothing through it.
    ui::TestUrlOpener() = nullptr;
    const QString page = opened.size() == 1 ? opened.front().toLocalFile() : QString();
    Expect(page.endsWith(QStringLiteral("/guide/index.html")) && QFileInfo(page).isFile(),
           QStringLiteral("F1 opened %1 pages, %2").arg(opened.size()).arg(page));
    ExpectMessages(TakeMessages(), {});
    TakeAfter();
    Snapshot expected = before_;
    AllowCommit(expected);
    Compare(expected);
}

void Monkey::Resize() {
    // Asks for a random size. The window must end at its fixed outer width whatever was asked, and
    // at the asked height unless that is below the minimum outer height less the frame.
    const int width = rng_.Between(400, 900);
    const int height = rng_.Between(200, 800);
    Describe(QStringLiteral("resize the window to %1 x %2").arg(width).arg(height));
    mayShrink_ = true;
    form_.resize(width, height);
    // The frame's share of the height: the minimum applies to the outer height, while the check
    // measures the inner one.
    const int frame = form_.frameGeometry().height() - form_.height();
    Expect(WaitFor([&] {
               return form_.frameGeometry().width() == ui::layout::kOuterWidth &&
                      form_.height() == std::max(height, ui::layout::kMinOuterHeight - frame);
           }),
           QStringLiteral("the window measures %1 x %2")
               .arg(form_.frameGeometry().width())
               .arg(form_.frameGeometry().height()));
    TakeAfter();
    Snapshot expected = before_;
    AllowCommit(expected);
    Compare(expected);
}

}  // namespace monkey

namespace {

// The offscreen platform says so whenever a popup or the window asks it for
// what it lacks; those lines would only drown the report.
QtMessageHandler g_previousHandler = nullptr;

// Drops the offscreen platform's unsupported-feature warnings and passes everything else to the
// handler installed before.
void QuietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("This plugin does not support"))) return;
    g_previousHandler(type, context, message);
}

}  // namespace

using namespace monkey;

class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void randomGestures_data();
    void randomGestures();
};

// The interval is shortened before any gesture, so the waits for an editor stay short.
void MonkeyTest::initTestCase() {
    // A short double-click interval: a click on a selected cell opens its
    // editor after it, and the monkey waits for that.
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(kDoubleClickMs);
    // The previous handler is kept both for QuietPlatform and for cleanupTestCase to restore.
    g_previousHandler = qInstallMessageHandler(QuietPlatform);
}

void MonkeyTest::cleanupTestCase() { qInstallMessageHandler(g_previousHandler); }

// A single data row. The seed and step count come from MONKEY_SEED and MONKEY_STEPS when each
// parses, and from kSeed and kSteps otherwise, so a replay runs exactly the printed stream.
void MonkeyTest::randomGestures_data() {
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("steps");
    bool seedGiven = false;
    const quint64 seed = qEnvironmentVariable("MONKEY_SEED").toULongLong(&seedGiven);
    bool stepsGiven = false;
    const int steps = qEnvironmentVariable("MONKEY_STEPS").toInt(&stepsGiven);
    QTest::newRow(seedGiven ? "replayed seed" : "fixed seed")
        << (seedGiven ? seed : kSeed) << (stepsGiven ? steps : kSteps);
}

// Runs one stream with a fresh temporary folder passed to the monkey. Each step runs in turn. The
// first step with errors, or after which the test has already failed, ends the run with the seed,
// the step, the errors, the last steps and a replay line.
void MonkeyTest::randomGestures() {
    QFETCH(quint64, seed);
    QFETCH(int, steps);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const uitest::WindowFixture window;
    uitest::MessageCapture& capture = window.Capture();
    capture.modal = true;
    TForm1& form = window.Form();
    QVERIFY(window.Show());

    const uitest::CrashNote note;
    Monkey monkey(form, capture, dir.path(), seed);
    QStringList recent;
    QElapsedTimer timer;
    timer.start();
    for (int step = 0; step < steps; ++step) {
        const QStringList errors = monkey.Step(step);
        recent << QStringLiteral("%1: %2").arg(step).arg(monkey.Description());
        // Only the last kReportedSteps descriptions are kept for the report.
        if (recent.size() > kReportedSteps) recent.removeFirst();
        if (!errors.isEmpty() || QTest::currentTestFailed()) {
            const QString report =
                QStringLiteral(
                    "seed %1, step %2 of %3: %4\n  %5\nlast steps:\n  %6\nreplay: MONKEY_SEED=%1 "
                    "MONKEY_STEPS=%7 MONKEY_TRACE=1")
                    .arg(seed)
                    .arg(step)
                    .arg(steps)
                    .arg(monkey.Description(), errors.join(QStringLiteral("\n  ")), recent.join(QStringLiteral("\n  ")))
                    .arg(step + 1);
            QFAIL(qPrintable(report));
        }
    }
    // A passing run prints its seed, step count, the seconds taken and the statistics.
    qInfo("monkey: seed %llu, %d steps in %.1f s: %s", static_cast<unsigned long long>(seed), steps,
          static_cast<double>(timer.elapsed()) / 1000.0, qPrintable(monkey.Statistics()));
}

QTEST_MAIN(MonkeyTest)
#include "MonkeyTest.moc"
