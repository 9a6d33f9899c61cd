/*
 * Turns plot data into picture bytes through a fixed table of kinds, and serves the save dialog
 * from that same table. A file name's ending, matched in any case, picks the row whose writer is
 * called. The filters and the refusal message list the rows' texts in table order. The PNG row is
 * always present; the SVG row exists only when INTERP_PLOT_SVG is set.
 */
#include "ui/PictureTypes.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QStringList>
#if INTERP_PLOT_SVG
#include <QSvgGenerator>
#endif

#include <array>

namespace ui {

namespace {

// Twice the pixels of the size, for sharp lines when printed.
bool WritePng(const report::PlotData& plot, const QSize& size, QByteArray& bytes) {
    // With a device pixel ratio of 2, PaintPlot draws in the size's own units; for example, a
    // 400×300 size gives an 800×600 PNG.
    QImage image(size * 2, QImage::Format_ARGB32);
    image.setDevicePixelRatio(2.0);
    // Filled before painting so the parts the plot leaves bare come out white.
    image.fill(Qt::white);
    QPainter painter(&image);
    report::PaintPlot(painter, QRectF(QPointF(0, 0), QSizeF(size)), plot, 1.0);
    // Ending the painter first makes sure every stroke is in the image before it is encoded.
    painter.end();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG");
}

#if INTERP_PLOT_SVG
bool WriteSvg(const report::PlotData& plot, const QSize& size, QByteArray& bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    // A view box equal to the size maps painter units one-to-one onto SVG units.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QStringLiteral("Свойства при температурах"));
    svg.setDescription(plot.caption);
    QPainter painter(&svg);
    report::PaintPlot(painter, QRectF(QPointF(0, 0), QSizeF(size)), plot, 1.0);
    // The SVG is finished when the painter ends, so that result stands for success.
    return painter.end();
}
#endif

// clang-format off
constexpr std::array kPictureTypes = {
    PictureType{u".png", u"PNG (*.png)", &WritePng},
#if INTERP_PLOT_SVG
    PictureType{u".svg", u"SVG (*.svg)", &WriteSvg},
#endif
};
// clang-format on

}  // namespace

std::span<const PictureType> PictureTypes() { return kPictureTypes; }

const PictureType* PictureTypeOf(QStringView fileName) {
    for (const PictureType& type : kPictureTypes)
        if (fileName.endsWith(type.ending, Qt::CaseInsensitive)) return &type;
    return nullptr;
}

QString PictureFilters() {
    QStringList filters;
    for (const PictureType& type : kPictureTypes) filters << type.filter.toString();
    return filters.join(QStringLiteral(";;"));
}

QString UnknownPictureTypeMessage(const QString& fileName) {
    QStringList endings;
    for (const PictureType& type : kPictureTypes) endings << type.ending.toString();
    // The endings are listed in table order, for example ".png, .svg".
    return QStringLiteral("Неизвестный вид рисунка «%1»: имя рисунка должно оканчиваться на %2.")
        .arg(fileName, endings.join(QStringLiteral(", ")));
}

}  // namespace ui
