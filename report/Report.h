#pragma once
// The calculation report: title, date, file, steel grade(s), design code and
// factors, the property table, the design temperatures with their figures,
// the allowable-stress table with both quotients and which one governs, the
// plot, and page numbers; a table that runs over a page goes on with its
// header repeated. Built from data (ReportData), never from widgets, so the
// window's print and PDF commands and the command line share it.

#include <QByteArray>
#include <QDateTime>
#include <QPagedPaintDevice>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "core/CellStore.h"
#include "core/TemperatureList.h"
#include "report/Plot.h"

namespace report {

// A table: its headings and its rows of texts, as they are to be printed.
struct ReportTable {
    QStringList headings;
    std::vector<qreal> widths;  // shares of the text width, one per column
    std::vector<QStringList> rows;
};

struct ReportData {
    QString fileName;  // empty for a table never saved
    QDateTime created;
    QString grades;
    QString designCode;
    QString yieldFactor;  // the factor texts as typed
    QString tensileFactor;
    ReportTable properties;
    ReportTable temperatures;
    QString temperatureNote;  // skipped rows, refused factors
    ReportTable stresses;
    PlotData plot;
};

// The report's data from the property table, the factor texts, the list of
// temperatures and the file name. Every number is written with the
// separator: typed texts that are numbers have their mark changed
// (core::WithDecimalMark), other texts stay as typed.
ReportData MakeReportData(const core::CellStore& table, std::u16string_view yieldFactor,
                          std::u16string_view tensileFactor, const std::vector<std::u16string>& temperatures,
                          const QString& fileName, char16_t separator, const QDateTime& created);

// The design code whose factors the texts are (by value), or a note that
// they were set by the user.
QString DesignCodeOf(std::u16string_view yieldFactor, std::u16string_view tensileFactor);

// Lays the report out on A4 pages of device and paints it; returns the page count.
int PaintReport(QPagedPaintDevice& device, const ReportData& data);

// Writes the report as a PDF file (A4, fonts embedded) the way WriteWholeFile
// writes; false, and why in reason when given, when the file cannot be written.
bool WriteReportPdf(const QString& path, const ReportData& data, QString* reason = nullptr);
// The same for a name in the system's bytes.
bool WriteReportPdf(const std::string& nativePath, const ReportData& data, QString* reason = nullptr);
// The report's PDF bytes; empty when it could not be laid out.
QByteArray ReportPdf(const ReportData& data);

}  // namespace report
