/*
 * Builds map window controls as children of the given parent, which then owns and deletes them,
 * each with an object name so it can be found by name and a geometry in pixels. Colours go through
 * the widget palette: ponFondo sets the Window role, which shows only on widgets that fill their
 * background, as caja and marcoBlanco do.
 */
#include "maps/ControlesMapa.h"

#include "platform/ui/Unidades.h"

#include <QFrame>
#include <QLabel>

namespace mapas
{

QFont fuenteVerdana(double puntos, bool negrita)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

QLabel *etiqueta(QWidget *padre, const QString &nombre, int x, int y, int ancho, int alto,
                 const QFont &fuente, const QString &texto)
{
    auto *l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    l->setFont(fuente);
    l->setGeometry(x, y, ancho, alto);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

QFrame *caja(QWidget *padre, const QString &nombre, int x, int y, int ancho, int alto)
{
    auto *f = new QFrame(padre);
    f->setObjectName(nombre);
    f->setFrameShape(QFrame::NoFrame);
    f->setAutoFillBackground(true);
    f->setGeometry(x, y, ancho, alto);
    return f;
}

QFrame *linea(QWidget *padre, const QString &nombre, int x1, int x2, int y)
{
    // Both ends are inclusive: x1 10 and x2 20 give a rule 11 pixels wide.
    auto *f = caja(padre, nombre, x1, y, x2 - x1 + 1, 1);
    ponFondo(f, 0x808080);
    return f;
}

void ponFondo(QWidget *w, std::int32_t bgr)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ui::colorBGR(bgr));
    w->setPalette(p);
}

void ponColorTexto(QWidget *w, std::int32_t bgr)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ui::colorBGR(bgr));
    // The disabled group is set too, so a disabled label keeps its colour.
    p.setColor(QPalette::Disabled, QPalette::WindowText, ui::colorBGR(bgr));
    w->setPalette(p);
}

QWidget *marcoBlanco(QWidget *padre, const QString &nombre, int x, int y, int ancho, int alto)
{
    auto *w = new QWidget(padre);
    w->setObjectName(nombre);
    w->setGeometry(x, y, ancho, alto);
    w->setAutoFillBackground(true);
    ponFondo(w, 0xFFFFFF);
    return w;
}

} // namespace mapas
