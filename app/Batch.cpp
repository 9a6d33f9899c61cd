#include "app/Batch.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Console.h"
#include "bridge/QtText.h"
#include "core/DataChecks.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "core/TemperatureList.h"
#include "files/FileCommands.h"
#include "files/TableTarget.h"
#include "report/Report.h"
#include "report/ReportTypes.h"

namespace app {

namespace {

namespace pt = core::property_table;

using report::ToQString;
using report::ToU16;

void Err(const QString& text) { Print(stderr, text + QLatin1Char('\n')); }

// Loads the file; nullopt when it could not be read, else whether it was damaged.
std::optional<bool> Load(const QString& path, files::TableTarget& target) {
    try {
        const std::string native = NativeName(path);
        const files::LoadResult result = files::LoadPropertyFile(native, target);
        if (!result.loaded) {
            Err(path + QStringLiteral(": ") + ToQString(files::RefusedLoadMessage(native, result.firstLine)));
            return std::nullopt;
        }
        // The window's messages about a damaged file, in its order.
        const std::vector<std::u16string> warnings = files::LoadWarnings(result);
        for (const std::u16string& warning : warnings) Err(path + QStringLiteral(": ") + ToQString(warning));
        return !warnings.empty();
    } catch (const std::exception& e) {
        Err(path + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

// Every figure asked for was given: the factors were accepted and every
// temperature typed has its figures.
bool AllFigures(const core::TemperatureTable& figures) {
    return figures.factors.accepted &&
           std::all_of(figures.lines.begin(), figures.lines.end(),
                       [](const core::TemperatureLine& line) { return line.hasFigures || line.temperature.empty(); });
}

// Prints a line per temperature; true when every figure was given.
bool PrintFigures(const files::TableTarget& target, const std::vector<std::u16string>& temperatures,
                  char16_t separator) {
    const core::TemperatureTable figures = core::ComputeTemperatureTable(
        target.table, target.texts.yieldFactor, target.texts.tensileFactor, temperatures, separator);
    QString out;
    for (int c = 1; c < pt::kFigureColumns; ++c)
        out += ToQString(pt::kFigureColumnList[c].heading) + QLatin1Char(c + 1 < pt::kFigureColumns ? '\t' : '\n');
    for (const core::TemperatureLine& line : figures.lines) {
        // A number is written with the regional mark, like every figure.
        const QString temperature =
            line.isNumber ? ToQString(core::FloatToStr(line.temperatureValue, separator)) : ToQString(line.temperature);
        // The figures as the report shows them: "169,0", "253,50".
        const core::ShownFigures shown = core::ShownFiguresOf(line, target.table, separator);
        out += temperature + QLatin1Char('\t') + ToQString(shown.yield) + QLatin1Char('\t') + ToQString(shown.tensile) +
               QLatin1Char('\t') + ToQString(shown.stress) + QLatin1Char('\t') + ToQString(line.note) +
               QLatin1Char('\n');
    }
    Print(stdout, out);
    const std::u16string note = core::SkippedRowsNote(figures.skipped, figures.skippedCount, 20);
    if (!note.empty()) Err(ToQString(note));
    if (!figures.factors.accepted) Err(ToQString(core::kCheckFactorsMessage));
    return AllFigures(figures);
}

// The report would be written over the file it is made from (also through
// a link, "./" or another relative name).
bool IsTheInput(const QString& report, const QString& input) {
    return report::SameFile(NativeName(report), NativeName(input));
}

}  // namespace

int RunBatch(const StartOptions& options) {
    if (!options.report.isNull() && IsTheInput(options.report, options.file)) {
        Err(options.report + QStringLiteral(": это файл свойств, из которого строится отчет; укажите другое имя"));
        return kUsageExitCode;
    }
    try {
        files::TableTarget target;
        const std::optional<bool> damaged = Load(options.file, target);
        if (!damaged) return kFailureExitCode;
        bool complete = !*damaged;
        const char16_t separator = report::SystemDecimalSeparator();
        // Hints on the data, never a failure: a script must not stop on a table that is right.
        for (const std::u16string& line :
             core::WarningLines(core::CheckData(target.table, separator, target.source.interpolated), 50))
            Err(QStringLiteral("Замечание к данным: ") + ToQString(line));
        if (!options.at.empty()) {
            std::vector<std::u16string> temperatures;
            for (const QString& t : options.at) temperatures.push_back(ToU16(t));
            complete = PrintFigures(target, temperatures, separator) && complete;
        }
        if (!options.report.isNull()) {
            // The file named as the window names it: a name that is no text
            // in the system's encoding with replacement marks.
            report::ReportOptions reportOptions;
            reportOptions.source = target.source;
            reportOptions.signature = target.signature;
            // The file's absolute name, as the window gives it.
            reportOptions.nativeFileName = AbsoluteNativeName(options.file);
            reportOptions.designCode = target.designCode;
            const report::ReportData data =
                report::MakeReportData(target.table, target.texts.yieldFactor, target.texts.tensileFactor,
                                       target.temperatures, report::FromNativePath(reportOptions.nativeFileName),
                                       separator, QDateTime::currentDateTime(), reportOptions);
            // The report's list of temperatures, as the tab shows it.
            const core::TemperatureTable listed = core::ComputeTemperatureTable(
                target.table, target.texts.yieldFactor, target.texts.tensileFactor, target.temperatures, separator);
            if (!listed.factors.accepted && options.at.empty()) Err(ToQString(core::kCheckFactorsMessage));
            complete = AllFigures(listed) && complete;
            QString reason;
            // The kind of report by the name's ending (the command line refused any other).
            const report::ReportType* type = report::ReportTypeOf(options.report);
            if (!type || !type->write(NativeName(options.report), data, &reason, {})) {
                Err(options.report + QStringLiteral(": не удалось записать отчет") +
                    (reason.isEmpty() ? QString() : QStringLiteral(" (") + reason + QLatin1Char(')')));
                return kFailureExitCode;
            }
        }
        return complete ? kDoneExitCode : kIncompleteExitCode;
    } catch (const std::exception& e) {
        Err(QString::fromUtf8(e.what()));
        return kFailureExitCode;
    }
}

}  // namespace app
