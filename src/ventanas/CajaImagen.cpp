/*
 * A QLabel that keeps its source picture and shows it stretched to the box's current size. It
 * turns raw mouse events into the pulsado, movido and soltado signals, plus clicked for a left
 * press and release inside the box. Two free helpers supply a numbered grey tile when an image
 * list lacks a picture, and a shared hand cursor.
 */
#include "ventanas/CajaImagen.h"

#include "platform/ui/ListaImagenes.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPainter>

CajaImagen::CajaImagen(const QString &nombre, QWidget *padre) : QLabel(padre)
{
    setObjectName(nombre);
    setAlignment(Qt::AlignCenter);
}

void CajaImagen::setImagen(const QPixmap &imagen)
{
    imagen_ = imagen;
    if (imagen.isNull())
        clear();
    else
        setPixmap(imagen.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void CajaImagen::mousePressEvent(QMouseEvent *e)
{
    dentro_ = true;
    emit pulsado(e->buttons(), e->position().toPoint());
}

void CajaImagen::mouseMoveEvent(QMouseEvent *e)
{
    emit movido(e->buttons(), e->position().toPoint());
}

void CajaImagen::mouseReleaseEvent(QMouseEvent *e)
{
    // A click needs the press to have started on this box, the release point inside its rect and
    // the released button to be the left one. A drag that leaves the box and comes back before
    // release still counts.
    const bool clic = dentro_ && rect().contains(e->position().toPoint()) && e->button() == Qt::LeftButton;
    dentro_ = false;
    // Buttons as they were while pressed: the released one included.
    emit soltado(e->buttons() | e->button(), e->position().toPoint());
    if (clic && isEnabled())
        emit clicked();
}

QPixmap imagenDeLista(const ui::ListaImagenes &lista, int i, QSize tam)
{
    QPixmap p = lista.imagen(i);
    if (!p.isNull())
        return p;
    // An invalid or empty size falls back to 32x32, so tam (0, 0) for index 7 gives a 32x32 grey
    // tile reading "7".
    QPixmap sust(tam.isValid() && !tam.isEmpty() ? tam : QSize(32, 32));
    sust.fill(QColor(90, 90, 90));
    QPainter pintor(&sust);
    pintor.setPen(Qt::white);
    // Shrinking by one pixel keeps the right and bottom edges of the 1-pixel border inside the
    // pixmap.
    pintor.drawRect(sust.rect().adjusted(0, 0, -1, -1));
    pintor.drawText(sust.rect(), Qt::AlignCenter, QString::number(i));
    return sust;
}

QCursor cursorMano()
{
    static const QCursor mano(QIcon(QStringLiteral(":/imagenes/comun/mano.svg")).pixmap(32, 32), 12, 1);
    return mano;
}
