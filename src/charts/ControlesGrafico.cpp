/*
 * Paints the two chart controls declared in the header. Forma fills its whole rectangle and then
 * outlines it, doing each only when a BGR colour is set; each setter repaints. LineaPunteada
 * blacks out every other pixel of a one-pixel column, starting at its top row.
 */
#include "charts/ControlesGrafico.h"

#include "platform/ui/Unidades.h"

#include <QPainter>

namespace graficos
{

Forma::Forma(const QString &nombre, QWidget *padre, QRect geometria) : QWidget(padre)
{
    setObjectName(nombre);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(geometria);
}

void Forma::ponRelleno(std::optional<std::int32_t> bgr)
{
    relleno_ = bgr;
    update();
}

void Forma::ponBorde(std::optional<std::int32_t> bgr)
{
    borde_ = bgr;
    update();
}

void Forma::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (relleno_)
        p.fillRect(rect(), ui::colorBGR(*relleno_));
    if (borde_) {
        p.setPen(ui::colorBGR(*borde_));
        p.setBrush(Qt::NoBrush);
        // The rectangle shrinks by one on the right and bottom so that the pen's outline falls
        // inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

LineaPunteada::LineaPunteada(const QString &nombre, QWidget *padre, int x, int y1, int y2) : QWidget(padre)
{
    setObjectName(nombre);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The height is y2 - y1 + 1 so that both end rows are drawn: y1 = 19 and y2 = 56 give 38
    // pixels and 19 dots.
    setGeometry(x, y1, 1, y2 - y1 + 1);
}

void LineaPunteada::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (int y = 0; y < height(); y += 2)
        p.fillRect(0, y, 1, 1, Qt::black);
}

} // namespace graficos
