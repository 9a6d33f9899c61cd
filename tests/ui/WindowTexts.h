#pragma once
// The texts the main window shows, as the window tests expect them: status
// line, row-button captions, message boxes and failures, and the list of
// the boxes the window can show at all.

#include <QRegularExpression>
#include <QString>

#include "ui/Messages.h"
#include "ui/U_Main.h"

namespace uitest::texts {

// "информационных характер.В" (sic: ending and missing blank) is kept as designed.
inline const QString kGradeStatus = QStringLiteral(
    "Ячейка временно носит информационных характер.В новой версии добавится возможность выбирать сталь из базы "
    "данных.");
inline const QString kTemperatureStatus = QStringLiteral("Ввод температуры для интерполирования. ");
inline const QString kValuesStatus = QStringLiteral("Значения для интерполирования. ");
inline const QString kDesignCodeStatus =
    QStringLiteral("Выбор нормативного документа для определения коэффициентов запаса");
inline const QString kFactorsStatus = QStringLiteral("Коэффициенты запаса для определения допускаемых напряжений");
inline const QString kYieldStatus = QStringLiteral("Коэффициент запаса по пределу текучести");
inline const QString kTensileStatus = QStringLiteral("Коэффициент запаса по пределу прочности");
inline const QString kRowNumbersStatus = QStringLiteral("Номера строк для интерполирования");
// CB_1, CB_2, CB.
inline const QString kSelectorStatus[] = {QStringLiteral("Номер строки с начальными значениями для интерполирования"),
                                          QStringLiteral("Номер строки с конечными значениями для интерполирования"),
                                          QStringLiteral("Номер строки для вывода результатов интерполирования")};
inline const QString kInterpolateStatus = QStringLiteral("Интерполирование");
inline const QString kDeleteStatus = QStringLiteral("Удаление текущей строки ");

inline const QString kCheckInputMessage = QStringLiteral("Проверьте исходные данные");
inline const QString kOutOfRangeMessage =
    QStringLiteral("Температура строки результата должна лежать строго между температурами первой и второй строк.\n");
inline const QString kFactorsMessage = QStringLiteral("Проверьте значения коэффициентов запаса!");
// "Сохранить изменения?" for a window without a file, and for one with its file's name.
inline const QString kSaveChangesQuestion =
    QStringLiteral("Сохранить изменения? Данные ещё не сохранены ни в одном файле.");
inline QString SaveChangesQuestion(const QString& fileName) {
    return QStringLiteral("Сохранить изменения в файле %1?").arg(fileName);
}

// Failures: the number rules and the file layer.
inline const QString kOverflow = QStringLiteral("Floating point overflow.");
inline const QString kFileNotFound = QStringLiteral("File not found.");
inline const QString kAccessDenied = QStringLiteral("File access denied.");
inline const QString kPathNotFound = QStringLiteral("Путь не найден.");
inline const QString kInvalidNumeric = QStringLiteral("Invalid numeric input.");
// What a failure after the version line adds: the file was refused whole.
inline const QString kNothingLoaded = QStringLiteral(" Файл не загружен.");
inline const QString kTooManyColumns = QStringLiteral("Слишком много столбцов в файле (не более 64).");
inline const QString kTooManyRows = QStringLiteral("Слишком много строк в файле (не более 4194304).");

// The status text a select-cell notification writes for a column.
inline QString StatusForColumn(int col) {
    switch (col) {
        case 1: return kGradeStatus;
        case 2: return kTemperatureStatus;
        case 3:
        case 4: return kValuesStatus;
        default: return QString();
    }
}

// The failure a row number outside the table shows: "List index out of bounds (-<n>)".
inline bool IsListIndexFailure(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^List index out of bounds \\(-\\d+\\)$"));
    return pattern.match(text).hasMatch();
}

inline QString AddCaption(const QString& number) { return QStringLiteral("Добавить после №") + number; }
inline QString DeleteCaption(const QString& number) { return QStringLiteral("Удалить строку с номером №") + number; }

inline QString AboutText() {
    return QStringLiteral("Интерполирование физико-механических свойств. Версия 1.0. ") + SiteAddress;
}

inline QString VersionMessage(const QString& firstLine) {
    return QStringLiteral("Обновите версию программы на сайте ") + SiteAddress +
           QStringLiteral(". Версия программы - ") + ProgramVersion + QStringLiteral(", версия файла - ") + firstLine;
}

// A file whose first line is no version number.
inline QString NotPropertyFileMessage(const QString& path) {
    return QStringLiteral("Файл «%1» не является файлом свойств (*.ani).").arg(path);
}

// A loaded file that ended on this line before its last value.
inline QString EndedEarlyMessage(int line) {
    return QStringLiteral("Файл закончился раньше времени (строка %1): недостающие значения оставлены пустыми.")
        .arg(line);
}

// The boxes the window can show at all; anything else fails the run.
inline bool IsKnownMessage(const ui::ShownMessage& m) {
    static const QRegularExpression endedEarly(QStringLiteral(
        "^Файл закончился раньше времени \\(строка [1-9]\\d*\\): недостающие значения оставлены пустыми\\.$"));
    static const QRegularExpression notPropertyFile(
        QStringLiteral("^Файл «.*» не является файлом свойств \\(\\*\\.ani\\)\\.$"));
    static const QRegularExpression cutLine(
        QStringLiteral("^Файл, возможно, обрезан: его последняя строка \\([1-9]\\d*\\) не закончена\\. Строка .*: "
                       "загружено «.*»\\.$"));
    // A load refused after its version line says that nothing was loaded.
    static const QStringList failures{kOverflow,
                                      kFileNotFound,
                                      kAccessDenied,
                                      kPathNotFound,
                                      kInvalidNumeric + kNothingLoaded,
                                      kTooManyColumns + kNothingLoaded,
                                      kTooManyRows + kNothingLoaded};
    switch (m.kind) {
        case ui::ShownMessage::Kind::Message:
            return m.text.startsWith(kCheckInputMessage + u'\n') || m.text.startsWith(kOutOfRangeMessage) ||
                   m.text == kFactorsMessage || m.text == AboutText() || m.text.startsWith(VersionMessage(QString())) ||
                   endedEarly.match(m.text).hasMatch() || notPropertyFile.match(m.text).hasMatch() ||
                   cutLine.match(m.text).hasMatch();
        case ui::ShownMessage::Kind::Failure: return IsListIndexFailure(m.text) || failures.contains(m.text);
        case ui::ShownMessage::Kind::Choice:
            return m.text == kSaveChangesQuestion ||
                   (m.text.startsWith(QStringLiteral("Сохранить изменения в файле ")) && m.text.endsWith(u'?'));
        case ui::ShownMessage::Kind::Question:
            return (m.text.startsWith(QStringLiteral("Файл ")) &&
                    (m.text.endsWith(QStringLiteral(" уже существует. Заменить его?")) ||
                     m.text.endsWith(QStringLiteral(" не существует. Создать его?")))) ||
                   (m.text.startsWith(QStringLiteral("Этих символов нет в кодировке файла")) &&
                    m.text.endsWith(QStringLiteral("Сохранить с заменами?")));
    }
    return false;
}

}  // namespace uitest::texts
