#pragma once
// Small drawing steps the chart and map pages share.

#include "platform/print/ControlImpresion.h"

#include <QImage>
#include <QString>
#include <cstdint>

class QWidget;

namespace paginas
{

// Rectangle (1) or line (2) between two corners, with the pen and brush in force.
void rectangulo(impresion::ControlImpresion &vs, double x1, double y1, double x2, double y2);
void linea(impresion::ControlImpresion &vs, double x1, double y1, double x2, double y2);
// A picture stretched into a rectangle.
void imagen(impresion::ControlImpresion &vs, const QImage &img, double x1, double y1, double x2, double y2);
// One table row at current Y = y: the format, then the cells.
void filaTabla(impresion::ControlImpresion &vs, double y, const QString &formato, const QStringList &celdas);
// Decimal text of a whole twip count, as the table formats write widths.
[[nodiscard]] QString ancho(double twips);

// What a page reads of a window's control, found by its name.
[[nodiscard]] QWidget *control(QWidget *ventana, const QString &nombre);
[[nodiscard]] QString textoDe(QWidget *ventana, const QString &nombre);
// The picture of a picture box, or null when it is hidden or empty.
[[nodiscard]] QImage imagenVisible(QWidget *control);
// Back colour of a box as a packed colour.
[[nodiscard]] std::int32_t colorFondo(QWidget *control);

} // namespace paginas
