#pragma once
// The report as an OpenDocument text (*.odt), for the calculation note that
// engineers write in a word processor: the same parts as the PDF, headings
// as headings (with outline levels, for the navigator and a table of
// contents), tables as tables with their heading row repeated on every page,
// the plot as an embedded picture, and "Страница N из M" in the footer as
// fields. The package is written here (content, styles, meta, manifest),
// not by the toolkit, whose writer knows no headings or footers.

#include <QByteArray>
#include <QString>

#include <string>

#include "report/Report.h"

namespace report {

// The package's bytes.
// progress as for WriteReportPdf: a cancelled report throws ReportCancelled.
QByteArray ReportOdt(const ReportData& data, const ReportProgress& progress = {});

// Writes the document as every report is written (report/WholeFile.h): a
// failed write leaves an earlier file as it was. False, and when reason is
// given why, when it cannot be written. nativePath in the system's bytes.
bool WriteReportOdt(const std::string& nativePath, const ReportData& data, QString* reason = nullptr,
                    const ReportProgress& progress = {});
// The same for a name as the toolkit gives it (a file dialog's).
bool WriteReportOdt(const QString& path, const ReportData& data, QString* reason = nullptr,
                    const ReportProgress& progress = {});

}  // namespace report
