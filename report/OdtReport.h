#pragma once
// The report as an OpenDocument text (*.odt), for the calculation note that
// engineers write in a word processor: the same parts as the PDF, headings
// as headings, tables as tables, the plot as an embedded picture.

#include <QString>

#include <memory>
#include <string>

#include "report/Report.h"

class QTextDocument;

namespace report {

// The report as a rich-text document (what the ODF writer writes).
std::unique_ptr<QTextDocument> MakeReportDocument(const ReportData& data);

// Writes the document as every report is written (report/WholeFile.h): a
// failed write leaves an earlier file as it was. False, and when reason is
// given why, when it cannot be written. nativePath in the system's bytes.
// progress as for WriteReportPdf: a cancelled report writes nothing.
bool WriteReportOdt(const std::string& nativePath, const ReportData& data, QString* reason = nullptr,
                    const ReportProgress& progress = {});
// The same for a name as the toolkit gives it (a file dialog's).
bool WriteReportOdt(const QString& path, const ReportData& data, QString* reason = nullptr,
                    const ReportProgress& progress = {});

}  // namespace report
