// The report from the window: "Реквизиты отчета…" is one undo step that goes
// with the file, the report's head says whether it shows the file's data,
// and a long report shows its progress, whose "Отмена" writes nothing and
// closes the print preview.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "UiTestSupport.h"
#include "WindowSnapshot.h"
#include "core/NumberText.h"
#include "core/PropertyTable.h"
#include "tests/ExternalTool.h"
#include "bridge/QtText.h"
#include "report/ReportTypes.h"
#include "ui/ReportCommands.h"
#include "ui/U_Main.h"

namespace {

// Answers the particulars dialog once it is open: the six texts, then OK or Отмена.
void AnswerSignatureDialog(const QStringList& texts, bool ok = true) {
    QTimer::singleShot(0, [texts, ok] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (!dialog || dialog->objectName() != QStringLiteral("SignatureDialog")) continue;
            const char* names[] = {"ed_object",         "ed_number",  "ed_performed",
                                   "ed_performed_date", "ed_checked", "ed_checked_date"};
            for (int i = 0; i < 6; ++i)
                dialog->findChild<QLineEdit*>(QLatin1StringView(names[i]))->setText(texts.value(i));
            ok ? dialog->accept() : dialog->reject();
        }
    });
}

// A table of rows rows, 20 °C and up.
void Fill(TForm1& form, int rows) {
    form.sg_prop->SetRowCount(rows + 1);
    form.sg_prop->EditCells([rows](core::CellStore& cells) {
        core::property_table::Renumber(cells);
        for (int r = 1; r <= rows; ++r) {
            cells.SetCell(1, r, u"20");
            cells.SetCell(2, r, core::FloatToStr(20 + r, u'.'));
            cells.SetCell(3, r, u"245");
            cells.SetCell(4, r, u"410");
        }
    });
}

QString Joined(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

// Presses "Отмена" of the report's progress dialog once it shows; counts the
// times it was seen.
class CancelWhenShown {
public:
    CancelWhenShown() {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QProgressDialog*>(w);
                if (!dialog || dialog->objectName() != QStringLiteral("ReportProgress") || !dialog->isVisible())
                    continue;
                ++seen;
                if (!cancelled) {
                    cancelled = true;
                    label = dialog->labelText();
                    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
                    if (!buttons.isEmpty()) button = buttons.front()->text();
                    dialog->cancel();
                }
            }
        });
        timer_.start(50);
    }
    int seen = 0;
    bool cancelled = false;
    QString label;
    QString button;

private:
    QTimer timer_;
};

// Rows enough for a report of some seconds: the progress dialog shows after one.
constexpr int kLongTable = 30'000;

}  // namespace

class ReportWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        window = std::make_unique<uitest::WindowFixture>();
        form = &window->Form();
    }
    void cleanup() {
        form = nullptr;
        window.reset();
    }

    void particularsAreOneUndoStepAndGoWithTheFile();
    void cancelledDialogChangesNothing();
    void reportOfUnsavedEditsSaysSo();
    void cancelledExportKeepsTheEarlierFile_data();
    void cancelledExportKeepsTheEarlierFile();
    void cancelledPreviewCloses();

private:
    std::unique_ptr<uitest::WindowFixture> window;
    TForm1* form = nullptr;
};

void ReportWindowTest::particularsAreOneUndoStepAndGoWithTheFile() {
    QAction* action = form->findChild<QAction*>(QStringLiteral("NSignature"));
    QVERIFY(action);
    QCOMPARE(action->text().remove(u'&'), QStringLiteral("Реквизиты отчета…"));
    // A line break pasted into a one-line field is a blank, as entered.
    AnswerSignatureDialog({QStringLiteral("Сосуд\r\nВ-1"), QStringLiteral("РР-1"), QStringLiteral("Иванов И. И."),
                           QStringLiteral("17.12.2026"), QString(), QString()});
    action->trigger();
    const core::ReportSignature entered{u"Сосуд В-1", u"РР-1", u"Иванов И. И.", u"17.12.2026", u"", u""};
    QCOMPARE(form->Signature(), entered);
    QVERIFY(form->Modified());
    QCOMPARE(form->NUndo->text(), QStringLiteral("&Отменить: реквизиты отчета"));
    form->NUndoClick();
    QVERIFY(form->Signature().Empty());
    QVERIFY(!form->Modified());
    QCOMPARE(form->NRedo->text(), QStringLiteral("По&вторить: реквизиты отчета"));
    form->NRedoClick();
    QCOMPARE(form->Signature(), entered);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.ani"));
    window->SaveAsByMenu(path);
    QVERIFY(!form->Modified());
    QVERIFY(
        uitest::ReadFile(path).endsWith(QByteArray("@SIGN\r\n6\r\n\xD1\xEE\xF1\xF3\xE4 \xC2-1\r\n\xD0\xD0-1\r\n"
                                                   "\xC8\xE2\xE0\xED\xEE\xE2 \xC8. \xC8.\r\n17.12.2026\r\n\r\n\r\n")));
    uitest::WindowFixture other;
    other.LoadByMenu(path);
    QCOMPARE(other.Form().Signature(), entered);
    QCOMPARE(ui::ReportDataOf(other.Form()).signature, entered);
    // Undoing the load takes them back with the table; "Новый" empties them.
    other.Form().NUndoClick();
    QVERIFY(other.Form().Signature().Empty());
    form->NNewClick();
    QVERIFY(form->Signature().Empty());
}

void ReportWindowTest::cancelledDialogChangesNothing() {
    const int steps = form->History().Count();
    AnswerSignatureDialog({QStringLiteral("x")}, false);
    form->findChild<QAction*>(QStringLiteral("NSignature"))->trigger();
    QVERIFY(form->Signature().Empty());
    QCOMPARE(form->History().Count(), steps);
    QVERIFY(!form->Modified());
}

// The fault this came from: a PDF of a retyped figure was headed with the
// file's name and time alone, as if it showed the file.
void ReportWindowTest::reportOfUnsavedEditsSaysSo() {
    const QString warning = QStringLiteral("Внимание: отчет показывает несохраненные изменения");
    QVERIFY(window->Show());
    QVERIFY(!ui::ReportDataOf(*form).unsavedChanges);
    QVERIFY(ui::ReportDataOf(*form).fileName.isEmpty());
    Fill(*form, 3);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r300.ani"));
    window->SaveAsByMenu(path);
    report::ReportData data = ui::ReportDataOf(*form);
    QVERIFY(!data.unsavedChanges);
    QCOMPARE(data.fileName, path);
    uitest::TypeIntoCell(*form->sg_prop, 3, 2, QStringLiteral("250"));
    data = ui::ReportDataOf(*form);  // closes the editor first
    QVERIFY(data.unsavedChanges);
    QCOMPARE(data.properties.rows[1][3], QStringLiteral("250"));

    const QString pdf = dir.filePath(QStringLiteral("r300.pdf"));
    {
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {pdf});
        ui::ExportReport(*form, *report::ReportTypeOf(pdf));
    }
    const QString text = Joined(externaltool::PdfText(pdf, false));
    QVERIFY2(text.contains(Joined(QStringLiteral("Файл: ") + path)), qPrintable(text.left(300)));
    QVERIFY(text.contains(Joined(warning)));
    // Undone to the file's state: the head has no warning.
    form->NUndoClick();
    QVERIFY(!ui::ReportDataOf(*form).unsavedChanges);
}

void ReportWindowTest::cancelledExportKeepsTheEarlierFile_data() {
    QTest::addColumn<bool>("odt");
    QTest::addColumn<bool>("earlier");
    QTest::newRow("PDF over an earlier file") << false << true;
    QTest::newRow("PDF, new file") << false << false;
    QTest::newRow("ODT over an earlier file") << true << true;
}

void ReportWindowTest::cancelledExportKeepsTheEarlierFile() {
    QFETCH(bool, odt);
    QFETCH(bool, earlier);
    QVERIFY(window->Show());
    Fill(*form, kLongTable);
    QTemporaryDir dir;
    const QString path = dir.filePath(odt ? QStringLiteral("r.odt") : QStringLiteral("r.pdf"));
    const QByteArray bytes("an earlier report\r\n");
    if (earlier) uitest::WriteFileIn(dir, QFileInfo(path).fileName(), bytes);
    const qsizetype files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size();
    CancelWhenShown cancel;
    {
        uitest::DialogAnswers save(ui::TSaveDialog::TestScript(), {path});
        ui::ExportReport(*form, *report::ReportTypeOf(path));
    }
    QVERIFY(cancel.cancelled);
    QCOMPARE(cancel.label, QStringLiteral("Отчет готовится…"));
    QCOMPARE(cancel.button, QStringLiteral("Отмена"));
    if (earlier) {
        QCOMPARE(uitest::ReadFile(path), bytes);
    } else {
        QVERIFY(!QFile::exists(path));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), files);
    // A cancel is no failure: no box says the file could not be written.
    QVERIFY2(window->Capture().Messages().filter(QStringLiteral("Не удалось")).isEmpty(),
             qPrintable(window->Capture().Messages().join(u'\n')));
    QVERIFY(window->Capture().Failures().isEmpty());
}

void ReportWindowTest::cancelledPreviewCloses() {
    QVERIFY(window->Show());
    Fill(*form, kLongTable);
    CancelWhenShown cancel;
    // Should the preview open all the same, it is closed, and the test fails below.
    bool previewShown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &closer, [&previewShown] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
            if (!preview || !preview->isVisible()) continue;
            previewShown = true;
            QTimer::singleShot(2000, preview, &QDialog::reject);
        }
    });
    closer.start(500);
    QElapsedTimer clock;
    clock.start();
    form->findChild<QAction*>(QStringLiteral("NPrint"))->trigger();
    QVERIFY(cancel.cancelled);
    QVERIFY(window->Capture().Failures().isEmpty());
    // Closed at once: not left up for the user (nor for the closer above).
    QVERIFY2(clock.elapsed() < 60'000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!previewShown || clock.elapsed() < 2000);
}

QTEST_MAIN(ReportWindowTest)
#include "ReportWindowTest.moc"
