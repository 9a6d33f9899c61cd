#include "app/Batch.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "core/TemperatureList.h"
#include "files/FileCommands.h"
#include "files/TableTarget.h"
#include "report/QtText.h"
#include "report/Report.h"

namespace app {

namespace {

namespace pt = core::property_table;

using report::ToQString;
using report::ToU16;

void Err(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::fwrite(bytes.data(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

struct Request {
    QString report;
    std::vector<std::u16string> at;
    QString file;
};

// Parses the options; an error text when they are wrong.
std::optional<Request> Parse(const QStringList& args, QString& error) {
    Request request;
    bool batch = false;
    QStringList files;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        const auto value = [&](const QString& name, QString& out) {
            if (arg.startsWith(name + QLatin1Char('='))) {
                out = arg.mid(name.size() + 1);
                return true;
            }
            if (arg == name) {
                if (i + 1 >= args.size()) {
                    error = QStringLiteral("После %1 нужно значение").arg(name);
                    return false;
                }
                out = args[++i];
                return true;
            }
            return false;
        };
        QString text;
        if (value(QStringLiteral("--report"), text)) {
            batch = true;
            request.report = text;
        } else if (value(QStringLiteral("--at"), text)) {
            batch = true;
            request.at.push_back(ToU16(text));
        } else if (!error.isEmpty()) {
            return std::nullopt;
        } else if (!arg.startsWith(QLatin1String("--")) || arg == QLatin1String("--")) {
            if (arg != QLatin1String("--")) files << arg;
        }
    }
    if (!error.isEmpty()) return std::nullopt;
    if (!batch) return Request{};
    if (files.size() != 1) {
        error = QStringLiteral("Нужен ровно один файл свойств (*.ani)");
        return std::nullopt;
    }
    if (request.report.isNull() && request.at.empty()) return Request{};
    request.file = files.front();
    return request;
}

bool Load(const QString& path, files::TableTarget& target) {
    try {
        const files::LoadResult result = files::LoadPropertyFile(QFile::encodeName(path).toStdString(), target);
        if (!result.loaded) {
            Err(path + QStringLiteral(": ") + ToQString(files::VersionMismatchMessage(result.firstLine)));
            return false;
        }
        if (!result.temperatureProblem.empty()) Err(path + QStringLiteral(": ") + ToQString(result.temperatureProblem));
        return true;
    } catch (const std::exception& e) {
        Err(path + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        return false;
    }
}

void PrintFigures(const files::TableTarget& target, const std::vector<std::u16string>& temperatures,
                  char16_t separator) {
    const core::TemperatureTable figures = core::ComputeTemperatureTable(
        target.table, target.texts.yieldFactor, target.texts.tensileFactor, temperatures, separator);
    QString out = ToQString(pt::kTemperatureHeading) + QLatin1Char('\t') + ToQString(pt::kYieldHeading) +
                  QLatin1Char('\t') + ToQString(pt::kTensileHeading) +
                  QStringLiteral("\tДоп. напряжение, МПа\tОткуда\n");
    for (const core::TemperatureLine& line : figures.lines) {
        // A number is written with the regional mark, like every figure.
        const QString temperature =
            line.isNumber ? ToQString(core::FloatToStr(line.temperatureValue, separator)) : ToQString(line.temperature);
        out += temperature + QLatin1Char('\t') + ToQString(line.yield) + QLatin1Char('\t') + ToQString(line.tensile) +
               QLatin1Char('\t') + ToQString(line.stress) + QLatin1Char('\t') + ToQString(line.note) +
               QLatin1Char('\n');
    }
    const QByteArray bytes = out.toUtf8();
    std::fwrite(bytes.data(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fflush(stdout);
    const std::u16string note = core::SkippedRowsNote(figures.skipped, 20);
    if (!note.empty()) Err(ToQString(note));
    if (!figures.factors.accepted) Err(ToQString(core::kCheckFactorsMessage));
}

}  // namespace

std::optional<int> RunBatch(int& argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QString error;
    const std::optional<Request> request = Parse(args, error);
    if (!request) {
        Err(error);
        Err(QStringLiteral("Использование: interpolation [--report ОТЧЕТ.pdf] [--at ТЕМПЕРАТУРА ...] ФАЙЛ.ani"));
        return 2;
    }
    if (request->file.isEmpty()) return std::nullopt;

    files::TableTarget target;
    if (!Load(request->file, target)) return 1;
    const char16_t separator = report::SystemDecimalSeparator();
    if (!request->at.empty()) PrintFigures(target, request->at, separator);
    if (request->report.isNull()) return 0;

    // Fonts and the PDF writer need a GUI application, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    try {
        const report::ReportData data =
            report::MakeReportData(target.table, target.texts.yieldFactor, target.texts.tensileFactor,
                                   target.temperatures, request->file, separator, QDateTime::currentDateTime());
        if (!report::WriteReportPdf(request->report, data)) {
            Err(request->report + QStringLiteral(": не удалось записать отчет"));
            return 1;
        }
    } catch (const std::exception& e) {
        Err(QString::fromUtf8(e.what()));
        return 1;
    }
    return 0;
}

}  // namespace app
