/*
 * Turns the print control's set-corners-then-draw steps into single calls for rectangles, lines,
 * pictures and one-row tables. It also reads a window's controls by object name: a label's text, a
 * shown label's picture and a box's fill colour. Each drawing helper writes the four corner fields
 * before its draw call, which takes its geometry from them.
 */
#include "printing/pages/Dibujo.h"

#include "charts/ControlesGrafico.h"
#include "platform/ui/Unidades.h"

#include <QLabel>
#include <QWidget>
#include <cmath>

namespace paginas
{

namespace
{
// Draw calls read their geometry from X1, Y1, X2 and Y2, so these are set before every call.
void esquinas(impresion::ControlImpresion &vs, double x1, double y1, double x2, double y2)
{
    vs.X1 = x1;
    vs.Y1 = y1;
    vs.X2 = x2;
    vs.Y2 = y2;
}
} // namespace

void rectangulo(impresion::ControlImpresion &vs, double x1, double y1, double x2, double y2)
{
    esquinas(vs, x1, y1, x2, y2);
    vs.dibuja(2);
}

void linea(impresion::ControlImpresion &vs, double x1, double y1, double x2, double y2)
{
    esquinas(vs, x1, y1, x2, y2);
    vs.dibuja(1);
}

void imagen(impresion::ControlImpresion &vs, const QImage &img, double x1, double y1, double x2, double y2)
{
    esquinas(vs, x1, y1, x2, y2);
    vs.dibujaImagen(img);
}

void filaTabla(impresion::ControlImpresion &vs, double y, const QString &formato, const QStringList &celdas)
{
    vs.setYActual(y);
    vs.tabla(formato, {celdas});
}

QString ancho(double twips)
{
    // Rounds halves to the even neighbour under the default rounding mode: 2.5 gives "2" and 3.5
    // gives "4".
    return QString::number(static_cast<long long>(std::nearbyint(twips)));
}

QWidget *control(QWidget *ventana, const QString &nombre)
{
    if (!ventana)
        return nullptr;
    // The window itself is tried first, then any descendant; no match gives null.
    if (ventana->objectName() == nombre)
        return ventana;
    return ventana->findChild<QWidget *>(nombre);
}

QString textoDe(QWidget *ventana, const QString &nombre)
{
    if (auto *l = qobject_cast<QLabel *>(control(ventana, nombre)))
        return l->text();
    return {};
}

QImage imagenVisible(QWidget *c)
{
    auto *l = qobject_cast<QLabel *>(c);
    if (!l || l->isHidden())
        return {};
    return l->pixmap().toImage();
}

std::int32_t colorFondo(QWidget *c)
{
    if (!c)
        return 0;
    // The chart windows' shapes keep their fill apart from the palette.
    if (auto *forma = qobject_cast<graficos::Forma *>(c))
        return forma->colorRelleno();
    return std::int32_t(ui::bgrDeColor(c->palette().color(c->backgroundRole())));
}

} // namespace paginas
