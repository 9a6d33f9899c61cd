#pragma once
// The property file (*.ani): the version line, five control texts, the
// property table's column and row counts and its cells column by column, every
// line ending in CR LF, texts in Windows-1251. After the last cell an
// optional block may hold the list of design temperatures (its format is in
// files/TemperatureBlock.h), and after that one the data source
// (files/DataSourceBlock.h), then the report's particulars
// (files/SignatureBlock.h) and the chosen design code
// (files/DesignCodeBlock.h). Each of these blocks is optional and starts with
// its marker line; a reader looks at the next line's marker before it takes it.

#include <optional>
#include <string>
#include <vector>

#include "core/DataSource.h"
#include "core/ReportSignature.h"

namespace files {

// The version line every file starts with, the version of the file's
// layout: files with another line are refused. It is not the program's
// version (core::kProgramVersion), which may change while the layout stays.
inline constexpr char16_t kFormatVersion[] = u"1.0";

// Counts a file may set; larger ones are refused like a count that is not a
// number, with code 106 and a message that names the limit (well above any
// real table, low enough to keep memory bounded). kMaxCellCount bounds
// ColCount x (RowCount - 1).
inline constexpr int kMaxColCount = 64;
inline constexpr int kMaxRowCount = 4'194'304;
inline constexpr long long kMaxCellCount = 16'777'216;

// The five control texts, in file order: the safety factors on the yield and
// the tensile strength (ed_np, ed_nm) and the row numbers of the
// interpolation's first, second and result row (CB_1, CB_2, CB).
enum class Control { YieldFactor, TensileFactor, FirstRow, SecondRow, ResultRow };
inline constexpr Control kControlsInFileOrder[] = {Control::YieldFactor, Control::TensileFactor, Control::FirstRow,
                                                   Control::SecondRow, Control::ResultRow};

// What the reader and writer see of the window. The window implements it so
// that each value reaches its control as the window's own code would set it.
class PropertyFileTarget {
public:
    virtual ~PropertyFileTarget() = default;

    virtual std::u16string Text(Control control) const = 0;
    virtual void SetText(Control control, const std::u16string& text) = 0;

    virtual int ColCount() const = 0;
    virtual int RowCount() const = 0;
    virtual void SetColCount(int count) = 0;
    virtual void SetRowCount(int count) = 0;

    virtual const std::u16string& Cell(int col, int row) const = 0;
    virtual void SetCell(int col, int row, std::u16string text) = 0;
    // Cells (col, r) for fromRow <= r < toRow all become empty.
    virtual void ClearColumn(int col, int fromRow, int toRow) = 0;

    // The design temperatures (one text each), kept in the optional block
    // after the cells; a target without a list keeps these defaults.
    virtual std::vector<std::u16string> Temperatures() const { return {}; }
    // Set at the end of every load that read the cells: the file's list, or
    // an empty one for a file without it.
    virtual void SetTemperatures(std::vector<std::u16string> texts) { static_cast<void>(texts); }

    // Where the data came from, kept in the optional block after the
    // temperatures (files/DataSourceBlock.h); set at the end of every load
    // that read the cells, empty for a file without it.
    virtual core::DataSource Source() const { return {}; }
    virtual void SetSource(core::DataSource source) { static_cast<void>(source); }

    // The report's particulars, kept in the optional block after the data
    // source (files/SignatureBlock.h); set at the end of every load that read
    // the cells, empty for a file without it.
    virtual core::ReportSignature Signature() const { return {}; }
    virtual void SetSignature(core::ReportSignature signature) { static_cast<void>(signature); }
    // The design code chosen (an index in core::kDesignCodes; nullopt: none,
    // the factors say it), kept in the optional block after the data source
    // when the factors alone would name another (core::DesignCodeToKeep); set
    // at the end of every load that read the cells, nullopt for a file
    // without the block.
    virtual std::optional<int> DesignCode() const { return std::nullopt; }
    virtual void SetDesignCode(std::optional<int> code) { static_cast<void>(code); }
};

// Writes the file through OutputFile (FileSystem.h: how an existing file is
// replaced and what a failed save leaves). A CR or LF inside a text is
// written as a blank. Throws EInOutError. path is native (UTF-8).
void SavePropertyFile(const std::string& path, const PropertyFileTarget& source);

// The last line of a loaded file when it had no line end (the writer ends
// every line, so the file was probably cut inside it) and nothing was missing
// before it: which value it was and the text taken from it.
struct CutLine {
    enum class Part { None, Cell, TemperatureMarker, Temperature };
    Part part = Part::None;
    long long line = 0;  // from 1
    int col = 0;         // Cell: where the text went
    int row = 0;
    int index = 0;  // Temperature: which text of the list, from 1
    std::u16string text;
};

struct LoadResult {
    bool loaded = false;       // false: refused for its version line
    std::u16string firstLine;  // the first line as read
    // A loaded file that ended before its last value (the writer writes every
    // line, so it was cut off): the line, from 1, on which it ended; every
    // value from there on was left empty (a count as 0). 0 for a whole file.
    long long endedAtLine = 0;
    std::u16string temperatureProblem;  // a damaged temperature block (message text); empty otherwise
    std::u16string sourceProblem;       // a damaged data-source block (message text); empty otherwise
    std::u16string signatureProblem;    // a damaged block of the report's particulars; empty otherwise
    std::u16string designCodeProblem;   // a damaged design-code block (message text); empty otherwise
    CutLine cutLine;                    // part None for a whole last line
};

// Reads the file in blocks, never past the last cell but for the optional
// blocks that may follow it, into the target: the five texts and the counts
// once both counts are taken, then each cell after its line was checked.
// Throws EInOutError; a failure after the version line says in its message
// that the file was not loaded (the window puts back what was set before it,
// a failing count sets nothing). Once the file is exhausted the rest of each
// column is cleared with ClearColumn, however large the counts.
LoadResult LoadPropertyFile(const std::string& path, PropertyFileTarget& target);

}  // namespace files
