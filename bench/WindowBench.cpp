// Benchmarks of the main window, each beside a baseline measured in the same
// run: loading and saving a property file of 1,000,000 rows against glibc
// iconv over the same bytes, repainting the property table of 1,000,000 rows
// against one of 10, the program's start-up against the same widgets from
// Qt's stock classes, and
// undoing a delete and a load on a table of 1,000,000 rows against fixed
// limits (time and heap in use, the latter as a multiple of the table's own),
// undo and redo of a 100,000-row paste and of a 100,000 x 4 Delete-key clear
// against the action itself, and the heap after 20 loads of 1,000,000 rows
// against the history's memory bound.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>

#include <malloc.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/Harness.h"
#include "bench/TableFile.h"
#include "bench/WindowFixture.h"
#include "bridge/QtText.h"
#include "ui/DataChecker.h"
#include "ui/Messages.h"
#include "ui/TextGrid.h"
#include "ui/U_Main.h"

extern char** environ;

namespace {

using bench::CheckLoaded;
using bench::Compare;
using bench::Median;
using bench::NewWindow;
using bench::Pair;
using bench::Report;
using bench::Require;
using bench::Seconds;

constexpr int kDataRows = 1'000'000;
constexpr int kSmallRows = 10;

template <class... Args>
void Note(const char* format, Args... args) {
    std::printf("    note: ");
    std::printf(format, args...);
    std::printf("\n");
    std::fflush(stdout);
}

// 1. LoadPropertyFile into a fresh window and the window settling after it
// (layout, the checks, the repaint: what the event loop does next) against
// reading the same file and converting its bytes whole with iconv. Both read
// the file (from the page cache); neither includes making the window.
bool Load(const std::string& path, std::unique_ptr<TForm1>& form) {
    bench::Iconv decoder("UTF-16LE", "CP1251");
    long long decoded = 0;
    const auto baseline = [&] {
        const bench::FileBytes bytes = bench::ReadWholeFile(path);
        const auto text = std::make_unique_for_overwrite<char16_t[]>(bytes.size);
        decoded = decoder.Convert(bytes.data.get(), bytes.size, text.get(), 2 * bytes.size);
        Require(decoded == static_cast<long long>(2 * bytes.size) && text[0] == u'1' && text[bytes.size - 1] == u'\n',
                "iconv decodes the whole file");
    };

    constexpr int kRuns = 5;
    std::vector<double> subject, load, base, settle;
    for (int i = 0; i <= kRuns; ++i) {
        form.reset();
        form = NewWindow();
        files::LoadResult result;
        const double s = Seconds([&] { result = form->LoadPropertyFile(path); });
        Require(result.loaded, "the benchmark file is accepted");
        // What the event loop does next (layout, scroll range, the checks, repaint).
        const double t = Seconds([] { QApplication::processEvents(); });
        Require(form->Checks->Current().numbers->rows.size() == kDataRows, "the checks ran on the loaded table");
        const double b = Seconds(baseline);
        if (i == 0) {
            CheckLoaded(*form, kDataRows);  // the warm-up run is the check
            continue;
        }
        subject.push_back(s + t);
        load.push_back(s);
        settle.push_back(t);
        base.push_back(b);
    }
    const Pair p{Median(subject), Median(base)};
    Note("file of %lld bytes; the load takes %.1f ms, the window settles in %.1f ms after it (both counted)",
         static_cast<long long>(decoded / 2), Median(load) * 1e3, Median(settle) * 1e3);
    return Report("Load, 5 x 1,000,000 cells, window settled", "read + iconv CP1251 -> UTF-16", p, 1.0);
}

void WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        Require(put > 0 || (put < 0 && errno == EINTR), "the baseline file is written");
        if (put <= 0) continue;
        data += put;
        size -= static_cast<std::size_t>(put);
    }
}

// 2. SavePropertyFile against converting the same texts (the file's text as
// UTF-16, line ends included) back with iconv and writing them to a file.
// The saver makes its file durable before it replaces the old one, so the
// baseline writes, fsyncs and closes too.
bool Save(TForm1& form, const std::string& path, const bench::TempFolder& folder) {
    const bench::FileBytes expected = bench::ReadWholeFile(path);
    const std::string saved = folder.File("saved.ani");
    const std::string plain = folder.File("baseline.ani");
    const std::u16string texts = bench::DecodeWithIconv(expected.View());

    bench::Iconv encoder("CP1251", "UTF-16LE");
    std::vector<double> syncs;
    const auto baseline = [&] {
        const auto bytes = std::make_unique_for_overwrite<char[]>(texts.size());
        const long long n = encoder.Convert(texts.data(), 2 * texts.size(), bytes.get(), texts.size());
        Require(n == static_cast<long long>(texts.size()), "iconv encodes one byte per character");
        const int fd = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        Require(fd >= 0, "the baseline file is created");
        WriteAll(fd, bytes.get(), texts.size());
        syncs.push_back(Seconds([fd] { Require(::fsync(fd) == 0, "the baseline file is synced"); }));
        Require(::close(fd) == 0, "the baseline file is closed");
    };
    const auto subject = [&] { form.SavePropertyFile(saved); };

    subject();
    baseline();
    Require(bench::ReadWholeFile(saved).View() == expected.View(), "the saved file has the loaded file's bytes");
    Require(bench::ReadWholeFile(plain).View() == expected.View(), "the baseline writes the same bytes");
    syncs.clear();

    const Pair p = Compare(subject, baseline, 5);
    Note("fsync takes %.1f ms of the baseline's time", Median(syncs) * 1e3);
    return Report("Save, 5 x 1,000,000 cells", "iconv UTF-16->CP1251, write, fsync", p, 3.0);
}

// Renders the whole grid (viewport, both headers, scroll bar) as Qt paints it
// on screen; returns the cells that were drawn.
std::set<std::pair<int, int>> RenderRecording(ui::TextGrid& grid, QImage& image) {
    std::set<std::pair<int, int>> drawn;
    const auto original = grid.OnDrawCell;
    grid.OnDrawCell = [&](QPainter& canvas, int col, int row, const QRect& rect) {
        drawn.insert({col, row});
        original(canvas, col, row, rect);
    };
    grid.render(&image);
    grid.OnDrawCell = original;
    return drawn;
}

// Every cell in sight was drawn: the data cells of every row and column that
// shows in the viewport, with their row numbers and column headers.
std::size_t CheckEveryVisibleCellDrawn(ui::TextGrid& grid, QImage& image) {
    const auto drawn = RenderRecording(grid, image);
    const QRect viewport = grid.viewport()->rect();
    const int modelRows = grid.RowCount() - grid.FixedRows();
    const int modelCols = grid.ColCount() - grid.FixedCols();
    const int firstRow = grid.rowAt(0);
    const int lastRow = grid.rowAt(viewport.height() - 1) < 0 ? modelRows - 1 : grid.rowAt(viewport.height() - 1);
    const int firstCol = grid.columnAt(0);
    const int lastCol = grid.columnAt(viewport.width() - 1) < 0 ? modelCols - 1 : grid.columnAt(viewport.width() - 1);
    Require(firstRow == 0 && firstCol == 0 && lastRow >= firstRow && lastCol >= firstCol, "the grid shows its top");
    for (int r = firstRow; r <= lastRow; ++r) {
        const int row = r + grid.FixedRows();
        Require(drawn.count({0, row}) == 1, "every row number in sight is drawn");
        for (int c = firstCol; c <= lastCol; ++c) {
            const int col = c + grid.FixedCols();
            Require(drawn.count({col, row}) == 1, "every data cell in sight is drawn");
            if (r == firstRow) Require(drawn.count({col, 0}) == 1, "every column header in sight is drawn");
        }
    }
    return drawn.size();
}

struct PaintFigure {
    Pair pair;
    std::size_t bigCells;
    std::size_t smallCells;
};

PaintFigure PaintBoth(TForm1& big, TForm1& small) {
    QApplication::processEvents();
    Require(big.sg_prop->size() == small.sg_prop->size(), "both grids have the same size");
    QImage image(big.sg_prop->size(), QImage::Format_ARGB32_Premultiplied);
    const std::size_t bigCells = CheckEveryVisibleCellDrawn(*big.sg_prop, image);
    const std::size_t smallCells = CheckEveryVisibleCellDrawn(*small.sg_prop, image);
    constexpr int kRepaints = 20;
    const auto paint = [&image](ui::TextGrid& grid) {
        return [&image, &grid] {
            for (int i = 0; i < kRepaints; ++i) grid.render(&image);
        };
    };
    Pair p = Compare(paint(*big.sg_prop), paint(*small.sg_prop), 15);
    p.subject /= kRepaints;
    p.baseline /= kRepaints;
    return {p, bigCells, smallCells};
}

// 6. A full repaint of the property table with 1,000,000 rows against one
// with 10. At the designed window size the 10-row table leaves part of the
// grid empty, so the figure is taken with the window at its smallest height,
// where both grids are full and draw the same cells; the designed size is
// printed as a note.
bool Paint(TForm1& big, const std::string& smallPath) {
    const auto small = NewWindow();
    Require(small->LoadPropertyFile(smallPath).loaded, "the small file is accepted");
    CheckLoaded(*small, kSmallRows);

    const PaintFigure designed = PaintBoth(big, *small);
    Note("designed size: %zu cells drawn with 1,000,000 rows in %.3f ms, %zu with 10 rows in %.3f ms (ratio %.2f)",
         designed.bigCells, designed.pair.subject * 1e3, designed.smallCells, designed.pair.baseline * 1e3,
         designed.pair.Ratio());

    for (TForm1* form : {&big, small.get()}) form->resize(form->width(), 1);  // held at the smallest height
    const PaintFigure smallest = PaintBoth(big, *small);
    Require(smallest.bigCells == smallest.smallCells, "at the smallest height both grids draw the same cells");
    Note("smallest height: %zu cells drawn in each grid", smallest.bigCells);
    Form1 = &big;
    return Report("Repaint of sg_prop, 1,000,000 rows", "the same, 10 rows", smallest.pair, 1.5);
}

// Runs a program to its end; its exit code, or 128 + signal.
int Run(const char* path, bool quiet) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    char* argv[] = {const_cast<char*>(path), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    Require(spawned == 0, "the start-up program can be started");
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) Require(errno == EINTR, "the start-up program can be waited for");
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs a start-up program, once more with its output shown when it fails.
void RunChecked(const char* path) {
    if (Run(path, true) == 0) return;
    Run(path, false);
    Require(false, "a start-up program shows its window and quits");
}

// Bytes of heap in use (arena and mapped blocks).
double HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// 8. Undo of a delete and of a load on the table of 1,000,000 rows in a fresh
// window. Memory is the heap in use after the undo less that of the window
// before it held the table, as a multiple of what the table took when loaded;
// a step that copied the table would hold more than two tables after it.
bool Undo(const std::string& path) {
    std::unique_ptr<TForm1> form = NewWindow();
    const double empty = HeapInUse();
    Require(form->LoadPropertyFile(path).loaded, "the benchmark file is accepted");
    QApplication::processEvents();
    const double table = HeapInUse() - empty;
    ui::TextGrid& prop = *form->sg_prop;
    bool ok = true;

    prop.SetRow(kDataRows / 2);
    form->bb_main_delClick();
    Require(prop.RowCount() == kDataRows, "the delete removes a row");
    const double deleteUndo = Seconds([&] { form->NUndoClick(); });
    QApplication::processEvents();
    const double afterDelete = HeapInUse() - empty;
    CheckLoaded(*form, kDataRows);
    ok &= bench::ReportLimit("Undo of Delete, 1,000,000 rows", deleteUndo * 1e3, "ms", 1000);
    ok &= bench::ReportLimit("  heap after it, in tables", afterDelete / table, "x", 2.0);

    Require(form->LoadPropertyFile(path).loaded, "the benchmark file is accepted again");
    QApplication::processEvents();
    const double loadUndo = Seconds([&] { form->NUndoClick(); });
    QApplication::processEvents();
    const double afterLoad = HeapInUse() - empty;
    CheckLoaded(*form, kDataRows);
    Require(prop.RowCount() == kDataRows + 1 && prop.Row() == kDataRows / 2, "the undo gives back the earlier table");
    ok &= bench::ReportLimit("Undo of Load over 1,000,000 rows", loadUndo * 1e3, "ms", 1000);
    ok &= bench::ReportLimit("  heap after it, in tables", afterLoad / table, "x", 2.0);
    Note("the table took %.0f MB of heap", table / 1e6);
    form.reset();
    Form1 = nullptr;
    return ok;
}

// 9. Undo and redo of a paste of 100,000 rows of 4 cells and of a Delete-key
// clear of as many cells, each against the action itself: a step costs what
// the change cost, the view refreshed once.
bool UndoCostsTheChange(const std::string& path100k) {
    constexpr int kRows = 100'000;
    bool ok = true;
    {
        std::unique_ptr<TForm1> form = NewWindow();
        QString text;
        for (int r = 0; r < kRows; ++r)
            text += QStringLiteral("Ст3\t%1\t%2.5\t%3\n").arg(r).arg(200 + r % 97).arg(r % 400);
        QGuiApplication::clipboard()->setText(text);
        ui::TextGrid& prop = *form->sg_prop;
        const double paste = Seconds([&] { form->sg_propPaste(1, 1); });
        Require(prop.RowCount() == kRows + 1 && prop.Cells(2, kRows) == u"99999", "the paste fills 100,000 rows");
        const double undo = Seconds([&] { form->NUndoClick(); });
        Require(prop.RowCount() == 4 && prop.Cells(2, 1).empty(), "the undo takes the paste back");
        const double redo = Seconds([&] { form->NRedoClick(); });
        Require(prop.RowCount() == kRows + 1 && prop.Cells(2, kRows) == u"99999", "the redo pastes again");
        ok &= Report("Undo of a paste of 100,000 rows", "the paste", {undo, paste}, 2.0);
        ok &= Report("Redo of a paste of 100,000 rows", "the paste", {redo, paste}, 2.0);
        form.reset();
    }
    {
        std::unique_ptr<TForm1> form = NewWindow();
        Require(form->LoadPropertyFile(path100k).loaded, "the 100,000-row file is accepted");
        QApplication::processEvents();
        ui::TextGrid& prop = *form->sg_prop;
        const std::u16string kept = prop.Cells(3, kRows);
        prop.selectionModel()->select(QItemSelection(prop.Model()->IndexOf(1, 1), prop.Model()->IndexOf(4, kRows)),
                                      QItemSelectionModel::ClearAndSelect);
        const double clear = Seconds([&] { form->sg_propClear(); });
        Require(prop.Cells(3, kRows).empty(), "the Delete key clears 100,000 x 4 cells");
        const double undo = Seconds([&] { form->NUndoClick(); });
        Require(prop.Cells(3, kRows) == kept, "the undo gives the cells back");
        const double redo = Seconds([&] { form->NRedoClick(); });
        Require(prop.Cells(3, kRows).empty(), "the redo clears them again");
        ok &= Report("Undo of a Delete-key clear, 100,000 x 4", "the clear", {undo, clear}, 2.0);
        ok &= Report("Redo of a Delete-key clear, 100,000 x 4", "the clear", {redo, clear}, 2.0);
        form.reset();
    }
    Form1 = nullptr;
    return ok;
}

// 10. Twenty loads of the 1,000,000-row file in one window: the heap in use
// stays within the table and the history's bound (4 times the table, or
// 1 GiB if that is more).
bool HistoryBound(const std::string& path) {
    std::unique_ptr<TForm1> form = NewWindow();
    const double empty = HeapInUse();
    Require(form->LoadPropertyFile(path).loaded, "the benchmark file is accepted");
    const double table = HeapInUse() - empty;
    for (int i = 1; i < 20; ++i) Require(form->LoadPropertyFile(path).loaded, "the benchmark file is accepted again");
    malloc_trim(0);
    const double heap = HeapInUse() - empty;
    const double bound = table + static_cast<double>(form->History().MemoryBudget());
    Note("after 20 loads: %.0f MB of heap, the history keeps %d steps of %.0f MB, the table %.0f MB", heap / 1e6,
         form->History().Count(), static_cast<double>(form->History().KeptBytes()) / 1e6, table / 1e6);
    const bool ok = bench::ReportLimit("Heap after 20 loads of 1,000,000 rows", heap / bound, "x bound", 1.0);
    form.reset();
    Form1 = nullptr;
    return ok;
}

// 11. Sizes a hostile file brings. A file of a few bytes that names
// 4,194,304 rows of 4 columns (the most the reader takes) and holds none:
// its load with the window settled, and a typed cell after it (the checks
// and the repaint included), each against a fixed limit, and the heap the
// table takes then. A cell of 5,000,000 characters without a blank: a full
// repaint of the grid showing it against the same grid with a short text.
bool Hostile(const bench::TempFolder& folder, const std::string& smallPath) {
    bool ok = true;
    {
        const std::string path = folder.File("rows.ani");
        {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            Require(fd >= 0, "the hostile file is created");
            const std::string bytes = "1.0\r\n1.5\r\n2.6\r\n1\r\n3\r\n2\r\n4\r\n4194304\r\n";
            WriteAll(fd, bytes.data(), bytes.size());
            Require(::close(fd) == 0, "the hostile file is closed");
        }
        std::unique_ptr<TForm1> form = NewWindow();
        const double empty = HeapInUse();
        const double load = Seconds([&] {
            Require(form->LoadPropertyFile(path).loaded, "the hostile file is accepted");
            QApplication::processEvents();
        });
        Require(form->sg_prop->RowCount() == 4'194'304 && form->sg_prop->ColCount() == 4,
                "the file's counts are taken");
        std::vector<double> typed;
        for (int i = 0; i < 5; ++i) {
            const QModelIndex at = form->sg_prop->Model()->IndexOf(2, 3);
            typed.push_back(Seconds([&] {
                form->sg_prop->Model()->setData(at, i % 2 == 0 ? QStringLiteral("20") : QString(), Qt::EditRole);
                QApplication::processEvents();
            }));
            Require(form->Checks->Current().numbers->rows[2].HasTemperature() == (i % 2 == 0),
                    "the checks see the typed cell");
        }
        const double heap = HeapInUse() - empty;
        ok &= bench::ReportLimit("Load of a file naming 4,194,304 rows", load * 1e3, "ms", 1000);
        ok &= bench::ReportLimit("  a typed cell after it (checks, repaint)", Median(typed) * 1e3, "ms", 100);
        ok &= bench::ReportLimit("  heap then", heap / 1e6, "MB", 400);
        form.reset();
    }
    {
        const auto big = NewWindow();
        const auto small = NewWindow();
        for (TForm1* form : {big.get(), small.get()})
            Require(form->LoadPropertyFile(smallPath).loaded, "the small file is accepted");
        std::u16string text(5'000'000, u'7');
        big->sg_prop->SetCell(1, 1, std::move(text));
        QApplication::processEvents();
        QImage image(big->sg_prop->size(), QImage::Format_ARGB32_Premultiplied);
        Require(CheckEveryVisibleCellDrawn(*big->sg_prop, image) == CheckEveryVisibleCellDrawn(*small->sg_prop, image),
                "both grids draw the same cells");
        const auto paint = [&image](ui::TextGrid& grid) { return [&image, &grid] { grid.render(&image); }; };
        const Pair p = Compare(paint(*big->sg_prop), paint(*small->sg_prop), 5);
        ok &= Report("Repaint of sg_prop with a 5,000,000-char cell", "the same with a short one", p, 1.5);
    }
    Form1 = nullptr;
    return ok;
}

// 7. Start-up to the window first shown against a window of the same widgets
// from Qt's stock classes (the baseline): whole processes, spawned and waited
// for in turns. A bare Qt program that shows an empty QMainWindow runs in the
// same turns, as a reference for what any window costs.
bool Startup() {
    const char* programs[] = {INTERP_STARTUP_WINDOW, INTERP_STARTUP_BARE, INTERP_STARTUP_STOCK};
    for (const char* program : programs) RunChecked(program);  // the check, and the warm-up
    constexpr int kRuns = 20;
    std::vector<double> times[3];
    for (int i = 0; i < kRuns; ++i)
        for (int p = 0; p < 3; ++p) times[p].push_back(Seconds([&] { RunChecked(programs[p]); }));
    const double window = Median(times[0]), bare = Median(times[1]), stock = Median(times[2]);
    Note("a bare Qt program with an empty QMainWindow starts in %.1f ms (the window takes %.2f of that)", bare * 1e3,
         window / bare);
    return Report("Start-up to the window first shown", "the same widgets, Qt's stock classes", {window, stock}, 1.2);
}

}  // namespace

// Runs every figure, or those named on the command line (load, save, paint,
// startup, undo, undocost, bound, hostile; save and paint load first). Start-up goes first, while this
// process is still small.
int main(int argc, char* argv[]) {
    std::set<std::string> figures(argv + 1, argv + argc);
    const auto wanted = [&figures](const char* name) { return figures.empty() || figures.count(name) > 0; };
    bench::UseOffscreenUnlessTold();
    bench::DropOffscreenWarnings();
    QApplication application(argc, argv);
    QApplication::setApplicationName(ui::ToQString(ui::kApplicationTitle));

    bool ok = true;
    if (wanted("startup")) ok &= Startup();
    if (!wanted("load") && !wanted("save") && !wanted("paint") && !wanted("undo") && !wanted("undocost") &&
        !wanted("bound") && !wanted("hostile"))
        return ok ? 0 : 1;

    Require(bench::DecodeWithIconv(bench::kGradeBytes[0]) == bench::kGrades[0] &&
                bench::DecodeWithIconv(bench::kGradeBytes[5]) == bench::kGrades[5],
            "the grades' bytes are their Windows-1251 texts");
    const bench::TempFolder folder;
    const std::string table = folder.File("table.ani");
    const std::string small = folder.File("small.ani");
    bench::WriteTableFile(table, kDataRows);
    bench::WriteTableFile(small, kSmallRows);

    if (wanted("undo")) ok &= Undo(table);
    if (wanted("undocost")) {
        const std::string rows100k = folder.File("rows100k.ani");
        bench::WriteTableFile(rows100k, 100'000);
        ok &= UndoCostsTheChange(rows100k);
    }
    if (wanted("bound")) ok &= HistoryBound(table);
    if (wanted("hostile")) ok &= Hostile(folder, small);
    if (wanted("load") || wanted("save") || wanted("paint")) {
        std::unique_ptr<TForm1> form;
        ok &= Load(table, form);
        if (wanted("save")) ok &= Save(*form, table, folder);
        if (wanted("paint")) ok &= Paint(*form, small);
    }
    Form1 = nullptr;
    return ok ? 0 : 1;
}
