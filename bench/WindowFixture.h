#pragma once
// The real main window for the benchmarks, made as the tests make it (offscreen
// when no platform is named), and the check of a loaded benchmark table.

#include <QApplication>

#include <cstdlib>
#include <memory>

#include "bench/Harness.h"
#include "bench/TableFile.h"
#include "core/NumberText.h"
#include "ui/U_Main.h"

namespace bench {

// Call before the QApplication is made.
inline void UseOffscreenUnlessTold() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }

// The offscreen platform warns at every window shown that it cannot pass on
// size hints; that says nothing about the benchmark and is dropped.
inline void DropOffscreenWarnings() {
    static QtMessageHandler next = nullptr;
    next = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.contains(QLatin1StringView("propagateSizeHints"))) return;
        next(type, context, text);
    });
}

// A window as the program makes it, shown and settled.
inline std::unique_ptr<TForm1> NewWindow() {
    auto form = std::make_unique<TForm1>();
    Form1 = form.get();
    form->show();
    QApplication::processEvents();
    return form;
}

// The window holds the benchmark table of dataRows rows and columns columns.
inline void CheckLoaded(const TForm1& form, int dataRows, int columns = kColumns) {
    Require(form.sg_prop->RowCount() == dataRows + 1 && form.sg_prop->ColCount() == columns,
            "the load sets the counts");
    Require(form.ed_np->text() == QStringLiteral("1.5") && form.ed_nm->text() == QStringLiteral("2.6") &&
                form.CB_1->Text() == QStringLiteral("1") && form.CB_2->Text() == QStringLiteral("3") &&
                form.CB->Text() == QStringLiteral("2"),
            "the load sets the control texts");
    for (const int row : {1, 2, 3, 6, dataRows / 2 + 1, dataRows - 1, dataRows})
        for (int col = 0; col < columns; ++col)
            Require(form.sg_prop->Cells(col, row) == DecodeWithIconv(CellBytes(col, row)),
                    "loaded cells read as written");
    Require(form.sg_prop->Cells(1, 6) == u"12Х18Н10Т" && form.sg_prop->Cells(1, 1) == u"09Г2С" &&
                form.sg_prop->Cells(0, dataRows) == core::IntToStr(dataRows),
            "grades and row numbers come back as Cyrillic and decimal texts");
}

}  // namespace bench
