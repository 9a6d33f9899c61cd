/*
 * Holds the report kinds as one fixed table, each row with its ending, its texts and its writer,
 * and answers every question from it: the whole table, the kind a file name's ending picks, and
 * the list of endings used in messages.
 */
#include "report/ReportTypes.h"

#include <QStringList>

#include <array>

#include "report/OdtReport.h"

namespace report {

namespace {

// clang-format off
constexpr std::array<ReportType, 2> kReportTypes = {{
    {u".pdf", u"PDF", u"PDF (*.pdf)", u"&Экспорт в PDF…", u"NPdf", u"a PDF file", static_cast<ReportWriter>(&WriteReportPdf)},
    {u".odt", u"ODT", u"OpenDocument (*.odt)", u"Экспорт в &ODT…", u"NOdt", u"an OpenDocument text (ODT)", static_cast<ReportWriter>(&WriteReportOdt)},
}};
// clang-format on

}  // namespace

std::span<const ReportType> ReportTypes() { return kReportTypes; }

// Rows are tried in table order and the first matching ending wins, so "Report.PDF" gives the PDF
// row, while a name with no known ending gives null.
const ReportType* ReportTypeOf(QStringView fileName) {
    for (const ReportType& type : kReportTypes)
        if (fileName.endsWith(type.ending, Qt::CaseInsensitive)) return &type;
    return nullptr;
}

QString KnownReportEndings() {
    QStringList endings;
    for (const ReportType& type : kReportTypes) endings << type.ending.toString();
    return endings.join(QStringLiteral(", "));
}

QString UnknownReportTypeMessage(const QString& fileName) {
    return QStringLiteral("Неизвестный вид отчета «%1»: имя отчета должно оканчиваться на %2.")
        .arg(fileName, KnownReportEndings());
}

}  // namespace report
