#pragma once
// The report as an OpenDocument text (*.odt), for the calculation note that
// engineers write in a word processor: the same parts as the PDF, headings
// as headings, tables as tables, the plot as an embedded picture.

#include <QString>

#include <memory>

#include "report/Report.h"

class QTextDocument;

namespace report {

// The report as a rich-text document (what the ODF writer writes).
std::unique_ptr<QTextDocument> MakeReportDocument(const ReportData& data);

// Writes the document through a temporary file beside path, replacing path
// only when complete; false when it cannot be written.
bool WriteReportOdt(const QString& path, const ReportData& data);

}  // namespace report
