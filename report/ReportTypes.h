#pragma once
// The kinds of report the program writes, one row each: the command line's
// --report takes the kind from the name's ending, the window's menu has an
// export item and save dialog per row, and --help and the manual page name
// the rows. A new kind is one row here.

#include <QString>
#include <QStringView>

#include <span>
#include <string>

#include "report/Report.h"

namespace report {

// Writes the report to a file named in the system's bytes; false, and why in
// reason when given, when it cannot be written (report/WholeFile.h).
using ReportWriter = bool (*)(const std::string& nativePath, const ReportData& data, QString* reason,
                              const ReportProgress& progress);

struct ReportType {
    QStringView ending;      // with its dot, in lower case; matched in any case
    QStringView name;        // in --help and the menu: "PDF", "ODT"
    QStringView filter;      // the save dialog's filter
    QStringView menuText;    // the file menu's item
    QStringView objectName;  // of the menu's action
    QStringView manualName;  // in the manual page (English)
    ReportWriter write;
};

std::span<const ReportType> ReportTypes();

// The kind a report's file name asks for by its ending; null for any other name.
const ReportType* ReportTypeOf(QStringView fileName);

// The endings known, for messages and help: ".pdf, .odt".
QString KnownReportEndings();

// Why no report is written under fileName, whose ending names no kind.
QString UnknownReportTypeMessage(const QString& fileName);

}  // namespace report
