#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace app {

namespace {

// Texts the toolkit's translations do not carry.
const char16_t kDescription[] =
    u"Интерполирование механических свойств стали по температуре и расчёт допускаемых напряжений.";
const char16_t kFileArgument[] = u"файл.ani";
const char16_t kFileDescription[] = u"Файл свойств, загружаемый при запуске.";
const char16_t kTooManyFiles[] = u"Укажите не более одного файла.";
const char16_t kTryHelp[] = u"Справка: %1 --help";

QString Text(const char16_t* text) { return QString::fromUtf16(text); }

}  // namespace

ParseOutcome ParseCommandLine(const QStringList& arguments, const QString& version, StartOptions& options) {
    QCommandLineParser parser;
    parser.setApplicationDescription(Text(kDescription));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption showVersion = parser.addVersionOption();
    parser.addPositionalArgument(Text(kFileArgument), Text(kFileDescription),
                                 QStringLiteral("[%1]").arg(Text(kFileArgument)));

    const QString program = arguments.isEmpty() ? QStringLiteral("interpolation") : arguments.front();
    const auto usageError = [&](const QString& message) {
        return ParseOutcome{false, kUsageExitCode, message + u'\n' + Text(kTryHelp).arg(program) + u'\n'};
    };
    if (!parser.parse(arguments)) return usageError(parser.errorText());
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))
        return ParseOutcome{false, 0, parser.helpText()};
    if (parser.isSet(showVersion))
        return ParseOutcome{false, 0, QCoreApplication::applicationName() + u' ' + version + u'\n'};

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) return usageError(Text(kTooManyFiles));
    options.file = files.isEmpty() ? QString() : files.front();
    return ParseOutcome{};
}

}  // namespace app
