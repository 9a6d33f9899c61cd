#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "report/ReportTypes.h"

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#include <stdlib.h>
#endif

namespace app {

namespace {

// Texts the toolkit's translations do not carry.
const char16_t kDescription[] =
    u"Интерполирование механических свойств стали по температуре и расчёт допускаемых напряжений.\n"
    u"\n"
    u"Коды завершения:\n"
    u"  0  все величины получены;\n"
    u"  1  файл не удалось прочитать или отчет записать;\n"
    u"  2  неверные аргументы;\n"
    u"  3  сделано, но файл поврежден или часть величин не получена.";
const char16_t kFileArgument[] = u"файл.ani";
const char16_t kFileDescription[] =
    u"Файл свойств: загружается при запуске окна, или из него строятся отчет и величины (--report, --at).";
const char16_t kReportDescription[] = u"Записать отчет и завершить работу; вид отчета по окончанию имени: %1.";
const char16_t kReportValue[] = u"отчет";
const char16_t kAtDescription[] =
    u"Напечатать величины при температуре (можно указать несколько раз), разделенные табуляцией.";
const char16_t kAtValue[] = u"температура";
const char16_t kTooManyFiles[] = u"Укажите не более одного файла.";
const char16_t kOneFileForBatch[] = u"Нужен ровно один файл свойств (*.ani)";
const char16_t kReportTwice[] = u"Параметр --report указан более одного раза.";
const char16_t kTryHelp[] = u"Справка: %1 --help";

// The toolkit's own options: the window's application takes them out of
// the arguments; with a value, and without.
const char* const kToolkitValueOptions[] = {"platform",
                                            "platformpluginpath",
                                            "platformtheme",
                                            "plugin",
                                            "qwindowgeometry",
                                            "qwindowicon",
                                            "qwindowtitle",
                                            "session",
                                            "display",
                                            "name",
                                            "title",
                                            "visual",
                                            "geometry",
                                            "style",
                                            "stylesheet",
                                            "qmljsdebugger",
                                            "font",
                                            "background",
                                            "foreground",
                                            "button",
                                            "fn",
                                            "bg",
                                            "fg",
                                            "btn"};
const char* const kToolkitFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

QString Text(const char16_t* text) { return QString::fromUtf16(text); }

// The kinds of report for --help: ".pdf (PDF), .odt (ODT)".
QString ReportTypesText() {
    QStringList types;
    for (const report::ReportType& type : report::ReportTypes())
        types << type.ending.toString() + QStringLiteral(" (") + type.name.toString() + u')';
    return types.join(QStringLiteral(", "));
}

constexpr char16_t kEscapedByte = 0xDC80;  // + a byte of no UTF-8 sequence, 0x80 .. 0xFF

}  // namespace

ParseOutcome ParseCommandLine(const QStringList& arguments, const QString& version, StartOptions& options) {
    QCommandLineParser parser;
    // Single-dash words are options, as the toolkit's own (-platform, -style).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(Text(kDescription));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption showVersion = parser.addVersionOption();
    const QCommandLineOption report(QStringLiteral("report"), Text(kReportDescription).arg(ReportTypesText()),
                                    Text(kReportValue));
    const QCommandLineOption at(QStringLiteral("at"), Text(kAtDescription), Text(kAtValue));
    parser.addOption(report);
    parser.addOption(at);
    for (const char* name : kToolkitValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kToolkitFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(Text(kFileArgument), Text(kFileDescription),
                                 QStringLiteral("[%1]").arg(Text(kFileArgument)));

    const QString program = arguments.isEmpty() ? QStringLiteral("interpolation") : arguments.front();
    const auto usageError = [&](const QString& message) {
        return ParseOutcome{false, kUsageExitCode, message + u'\n' + Text(kTryHelp).arg(program) + u'\n'};
    };
    if (!parser.parse(arguments)) return usageError(parser.errorText());
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))
        return ParseOutcome{false, kDoneExitCode, parser.helpText()};
    if (parser.isSet(showVersion))
        return ParseOutcome{false, kDoneExitCode, QCoreApplication::applicationName() + u' ' + version + u'\n'};

    const QStringList reports = parser.values(report);
    if (reports.size() > 1) return usageError(Text(kReportTwice));
    options.report = reports.isEmpty() ? QString() : reports.front();
    if (!reports.isEmpty() && options.report.isNull()) options.report = QStringLiteral("");
    // Refused before anything is read or written: no report under a name that says another kind.
    if (!options.report.isNull() && !report::ReportTypeOf(options.report))
        return usageError(report::UnknownReportTypeMessage(options.report));
    options.at.clear();
    for (const QString& t : parser.values(at)) options.at.push_back(t);

    const QStringList files = parser.positionalArguments();
    if (options.Batch() && files.size() != 1) return usageError(Text(kOneFileForBatch));
    if (files.size() > 1) return usageError(Text(kTooManyFiles));
    options.file = files.isEmpty() ? QString() : files.front();
    return ParseOutcome{};
}

QStringList ArgumentsOf(int argc, char** argv) {
    QStringList arguments;
#ifdef _WIN32
    // The argv main gets (from the C run-time, or from the toolkit's entry
    // point of a window program) is the command line in the ANSI code page,
    // which lacks most letters: the program's arguments are taken from the
    // wide command line, when it splits into as many.
    int count = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        if (count == argc)
            for (int i = 0; i < count; ++i) arguments << QString::fromWCharArray(wide[i]);
        LocalFree(wide);
        if (count == argc) return arguments;
    }
#endif
    for (int i = 0; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8(bytes);
        if (utf8.hasError()) {
            // Byte for byte: ASCII as it is, every other byte escaped.
            text.clear();
            for (const char c : bytes) {
                const auto byte = static_cast<unsigned char>(c);
                text += byte < 0x80 ? QChar(byte) : QChar(static_cast<char16_t>(kEscapedByte - 0x80 + byte));
            }
        }
        arguments << text;
    }
    return arguments;
}

std::string NativeName(const QString& argument) {
    const bool escaped = std::any_of(argument.begin(), argument.end(), [](QChar c) {
        return c.unicode() >= kEscapedByte && c.unicode() <= kEscapedByte + 0x7F;
    });
#ifdef _WIN32
    // The files layer takes UTF-8 there (ui::ToNativePath).
    if (!escaped) return argument.toStdString();
#else
    if (!escaped) return QFile::encodeName(argument).toStdString();
#endif
    std::string bytes;
    for (const QChar c : argument)
        bytes.push_back(static_cast<char>(c.unicode() < 0x80 ? c.unicode() : c.unicode() - kEscapedByte + 0x80));
    return bytes;
}

std::string AbsoluteNativeName(const QString& argument) {
#ifdef _WIN32
    // Wide arguments there: never escaped.
    return NativeName(QFileInfo(argument).absoluteFilePath());
#else
    // On the bytes: QFileInfo takes a name as text. Without a current folder
    // the name stays as given (the load then says what is wrong with it).
    const std::filesystem::path name(NativeName(argument));
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(name, error);
    return (error ? name : absolute.lexically_normal()).string();
#endif
}

}  // namespace app
