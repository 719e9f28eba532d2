/*
 * Shows a kept RGB32 image at the widget's origin on each repaint and reports mouse presses as
 * pulsado; limpia whitens the image and schedules a repaint.
 */
#include "maps/LienzoMapa.h"

#include <QMouseEvent>
#include <QPainter>

LienzoMapa::LienzoMapa(const QString &nombre, QSize tamano, QWidget *padre)
    : QWidget(padre), imagen_(tamano, QImage::Format_RGB32)
{
    setObjectName(nombre);
    resize(tamano);
    // A new QImage holds undefined pixels until filled.
    limpia();
}

void LienzoMapa::limpia()
{
    imagen_.fill(Qt::white);
    update();
}

QColor LienzoMapa::colorTrazo() const
{
    return palette().color(QPalette::WindowText);
}

void LienzoMapa::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, imagen_);
}

void LienzoMapa::mousePressEvent(QMouseEvent *e)
{
    emit pulsado(e->position());
}
