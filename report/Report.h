#pragma once
// The calculation report: title, date, program version, file and its
// modification time, where the data came from, steel grade(s), design code
// and factors, the property table (interpolated rows marked), the checks'
// hints on the data, the design temperatures (ascending, each once) with
// their figures and [σ]20/[σ]t, every step behind each figure, the
// allowable-stress table with both quotients and which one governs, the plot,
// and page numbers; a table that runs over a page goes on with its header
// repeated, and every text wraps inside its cell or line. Built from data (ReportData), never from widgets, so the
// window's print and PDF commands and the command line share it.

#include <QByteArray>
#include <QDateTime>
#include <QPagedPaintDevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/CellStore.h"
#include "core/DataSource.h"
#include "core/ReportSignature.h"
#include "core/TemperatureList.h"
#include "report/Plot.h"

namespace report {

// A table: its headings and its rows of texts, as they are to be printed.
struct ReportTable {
    QStringList headings;
    std::vector<qreal> widths;  // shares of the text width, one per column
    std::vector<QStringList> rows;
};

// The steps behind the figures at one design temperature.
struct ReportSteps {
    QString title;
    QStringList lines;
};

// What the report shows beside the table and the factors.
struct ReportOptions {
    core::DataSource source;
    bool kgf = false;  // strengths and stresses also in kgf/mm², in brackets
    // The file's name as the files layer takes it (ToNativePath), for its
    // modification time: where names are bytes, a name that is no text in
    // the system's encoding shows with replacement marks, and that text names
    // no file. Empty: the shown name's own.
    std::string nativeFileName = {};
    // The design code chosen (core/DesignCodes.h), named while the factors
    // are its own; nullopt: the code the factors say.
    std::optional<int> designCode = {};
    // The data differ from the file they are bound to (the window's unsaved
    // changes): the head says the report shows unsaved changes.
    bool unsavedChanges = false;
    // The object, the document's number and who signs (blank lines when empty).
    core::ReportSignature signature = {};
};

struct ReportData {
    QString fileName;             // absolute; empty for a table never saved
    bool unsavedChanges = false;  // the data differ from the file's
    core::ReportSignature signature;
    QDateTime created;
    QString programVersion;
    QString fileModified;  // the file's modification time; empty when there is no file
    QString source;        // where the data came from; empty when not given
    QStringList warnings;  // the checks' hints on the table
    QString stressAt20;    // "[σ]20 = … МПа", or why there is none
    std::vector<ReportSteps> steps;
    QString grades;
    QString designCode;
    QString yieldFactor;  // the factor texts as typed
    QString tensileFactor;
    ReportTable properties;
    QStringList interpolation;  // for each interpolated row, the rows it came from
    ReportTable temperatures;
    QString temperaturesMissing;  // why there are no figures at the design temperatures; empty: none were given
    QString temperatureNote;      // skipped rows, refused factors
    ReportTable stresses;
    QString stressNote;  // rows without a stress and why
    PlotData plot;
};

// The report's data from the property table, the factor texts, the list of
// temperatures and the file name. Every number is written with the
// separator: typed texts that are numbers have their mark changed
// (core::WithDecimalMark), other texts stay as typed.
ReportData MakeReportData(const core::CellStore& table, std::u16string_view yieldFactor,
                          std::u16string_view tensileFactor, const std::vector<std::u16string>& temperatures,
                          const QString& fileName, char16_t separator, const QDateTime& created,
                          const ReportOptions& options);
// The same with no data source and the figures in MPa only.
ReportData MakeReportData(const core::CellStore& table, std::u16string_view yieldFactor,
                          std::u16string_view tensileFactor, const std::vector<std::u16string>& temperatures,
                          const QString& fileName, char16_t separator, const QDateTime& created);

// The design code in effect for the texts (core::DesignCodeInEffect; chosen
// while the factors are its own, else the one whose factors they are, by
// value), or a note that they were set by the user.
QString DesignCodeOf(std::u16string_view yieldFactor, std::u16string_view tensileFactor,
                     std::optional<int> chosen = std::nullopt);

// The report's parts in their order, for each form of the report (pages,
// an OpenDocument text): the texts by kind, the headings, the tables and the plot.
class ReportSink {
public:
    enum class TextKind { Title, Head, HeadLast, Body, Note, Item, StepTitle, StepLine };
    virtual ~ReportSink() = default;
    virtual void Text(TextKind kind, const QString& text) = 0;
    virtual void Heading(const QString& text) = 0;
    virtual void Table(const ReportTable& table) = 0;
    virtual void Plot(const QString& heading, const PlotData& plot) = 0;
    // The signature lines at the end, kept together ("Выполнил", "Проверил").
    virtual void Signatures(const QStringList& lines) {
        for (const QString& line : lines) Text(TextKind::Body, line);
    }
};
void LayReport(ReportSink& out, const ReportData& data);

// The widths of a table's columns that add up to total: each at least its
// longest word plus padding (of the heading, and of the cells while those
// fit), so that no word breaks inside; the rest shared by the table's
// shares. Where the cells' words do not all fit, their figures still keep
// their widths ("6,66666666666667E29" whole) and only the other words may
// break; where even those do not, a figure breaks only before its exponent
// (WithReadableBreaks). figuresReadable, when given, says whether the figures
// fit so (else they break wherever a line ends). wordWidth measures a word of
// a heading (true) or of a cell.
std::vector<qreal> ColumnWidths(const ReportTable& table, qreal total, qreal padding,
                                const std::function<qreal(const QString& word, bool heading)>& wordWidth,
                                bool* figuresReadable = nullptr);

// A cell's text as laid out in a column of width (padding included): a figure
// too wide for it is broken before its exponent ("6,66666666666667", "E29"
// on the next line), where it stays readable, not wherever the line ends.
QString WithReadableBreaks(const QString& text, qreal width, qreal padding,
                           const std::function<qreal(const QString& word, bool heading)>& wordWidth);

// How far a long report has come, for a progress dialog: told now and then
// the work done and the whole, in the same units (a few hundred times per
// report at most); answering false cancels the report, which then throws
// ReportCancelled out of the call that makes it. Empty: no one is told.
using ReportProgress = std::function<bool(long long done, long long total)>;
struct ReportCancelled {};

// Lays the report out on A4 pages of device and paints it; returns the page
// count. The layout is measured at the PDF's resolution whatever the
// device's, so that print and PDF break their pages alike.
int PaintReport(QPagedPaintDevice& device, const ReportData& data, const ReportProgress& progress = {});

// Writes the report as a PDF file (A4, fonts embedded) the way WriteWholeFile
// writes (made whole in memory first: a cancelled report writes nothing);
// false, and why in reason when given, when the file cannot be written.
bool WriteReportPdf(const QString& path, const ReportData& data, QString* reason = nullptr,
                    const ReportProgress& progress = {});
// The same for a name in the system's bytes.
bool WriteReportPdf(const std::string& nativePath, const ReportData& data, QString* reason = nullptr,
                    const ReportProgress& progress = {});
// The report's PDF bytes; empty when it could not be laid out.
QByteArray ReportPdf(const ReportData& data, const ReportProgress& progress = {});

// Counts the work of a report for its ReportProgress: ticks as parts are
// laid out, telling the progress whenever another 1/500 of the whole is done.
class ProgressCounter {
public:
    // total: the units the whole report takes (ReportWork, times the passes).
    ProgressCounter(const ReportProgress& progress, long long total);
    void Tick(long long units = 1) {
        done_ += units;
        if (done_ >= next_) Tell();
    }
    // Tells the progress now (also at the end of a pass); throws ReportCancelled.
    void Tell();
    // All done: tells the whole (a cancel pressed meanwhile still holds).
    void Finish() {
        done_ = total_;
        Tell();
    }

private:
    const ReportProgress& progress_;
    long long total_;
    long long step_;
    long long done_ = 0;
    long long next_ = 0;
};
// A pass over the report's parts in ticks: its table rows and listed lines.
long long ReportWork(const ReportData& data);

}  // namespace report
