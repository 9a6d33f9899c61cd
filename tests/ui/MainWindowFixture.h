#pragma once
// What the main-window tests share: a fresh window for every test function
// (Start in init, Stop in cleanup), a scratch folder, and the gestures and
// readings they all use.

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "UiTestSupport.h"
#include "WindowSnapshot.h"
#include "bridge/QtText.h"
#include "ui/U_Main.h"

namespace uitest {

class MainWindowFixture : public QObject {
protected:
    void Start() {
        QVERIFY(dir.isValid());
        window = std::make_unique<uitest::WindowFixture>();
        form = &window->Form();
        capture = &window->Capture();
    }

    void Stop() {
        form = nullptr;
        capture = nullptr;
        window.reset();
    }

    // A property file with the given settings and counts; column 0 holds the row
    // numbers, every other cell "cR" for column c and row R.
    static QByteArray PropertyFileWith(const QString& np, const QString& nm, int cols, int rows) {
        return uitest::FileBytes({.texts = {np.toStdString(), nm.toStdString(), "1", "3", "2"},
                                  .colCount = cols,
                                  .rowCount = rows,
                                  .cell = uitest::NumberedCell});
    }

    bool ShowWindow() { return window->Show(); }
    QString Num(QString pointText) const { return pointText.replace(u'.', QChar(form->DecimalSeparator())); }
    QString Cell(const ui::TextGrid& grid, int col, int row) const { return ui::ToQString(grid.Cells(col, row)); }
    void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    void ShowSigmaTab() {
        QTabBar* tabs = form->PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
        QCOMPARE(form->PageControl1->currentWidget(), form->TS_Sigma);
    }

    void ShowPropTab() {
        QTabBar* tabs = form->PageControl1->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
        QCOMPARE(form->PageControl1->currentWidget(), form->TS_Prop);
    }

    void LoadByMenu(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("load.ani"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        window->LoadByMenu(path);
    }

    std::unique_ptr<uitest::WindowFixture> window;
    TForm1* form = nullptr;                     // window's
    uitest::MessageCapture* capture = nullptr;  // window's
    QTemporaryDir dir;
};

}  // namespace uitest
