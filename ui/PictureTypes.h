#pragma once
// The kinds of picture "Сохранить график…" writes, one row each, as
// report/ReportTypes.h lists the reports: the save dialog's filters are the
// rows', a name's ending picks its row, and a name of any other ending is
// refused. PNG always; SVG when the program is built with Qt Svg.

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringView>

#include <span>

#include "report/Plot.h"

namespace ui {

// The plot painted into bytes of the kind at size (in pixels of the screen);
// false when it cannot be encoded.
using PictureWriter = bool (*)(const report::PlotData& plot, const QSize& size, QByteArray& bytes);

struct PictureType {
    QStringView ending;  // with its dot, in lower case; matched in any case
    QStringView filter;  // the save dialog's filter
    PictureWriter write;
};

std::span<const PictureType> PictureTypes();

// The kind a picture's file name asks for by its ending; null for any other name.
const PictureType* PictureTypeOf(QStringView fileName);

// The save dialog's filters, ";;" between them: "PNG (*.png);;SVG (*.svg)".
QString PictureFilters();

// Why no picture is written under fileName, whose ending names no kind.
QString UnknownPictureTypeMessage(const QString& fileName);

}  // namespace ui
