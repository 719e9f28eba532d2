#include "platform/ui/ListaImagenes.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

namespace ui
{

QImage ListaImagenes::dibuja(const QString &base)
{
    // Drawn into a QImage, which unlike a QPixmap may be made on any thread;
    // the pixmap made from it has the pixels of one painted directly.
    const QString svg = base + QStringLiteral(".svg");
    if (QFileInfo::exists(svg)) {
        QSvgRenderer renderer(svg);
        if (!renderer.isValid())
            return {};
        const QSize tam = renderer.defaultSize().isValid() ? renderer.defaultSize() : QSize(32, 32);
        QImage imagen(tam, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        QPainter p(&imagen);
        renderer.render(&p);
        p.end();
        return imagen;
    }
    const QString png = base + QStringLiteral(".png");
    if (QFileInfo::exists(png))
        return QImage(png);
    return {};
}

ListaImagenes::ListaImagenes(const QString &nombre)
{
    cargaCarpeta(QStringLiteral(":/imagenes/") + nombre);
}

int ListaImagenes::cargaCarpeta(const QString &carpeta)
{
    // Pictures go to the index their file name gives, so a missing file
    // leaves an empty slot instead of shifting every later picture.
    int mayor = 0;
    const QStringList ficheros =
        QDir(carpeta).entryList({QStringLiteral("*.svg"), QStringLiteral("*.png")}, QDir::Files);
    for (const QString &f : ficheros) {
        bool ok = false;
        const int n = QFileInfo(f).completeBaseName().toInt(&ok);
        if (ok && n > mayor)
            mayor = n;
    }
    const int base = cuenta();
    for (int i = 1; i <= mayor; ++i)
        imagenes_.append({carpeta + u'/' + QString::number(i), {}, false});
    return cuenta() - base;
}

int ListaImagenes::agrega(const QPixmap &imagen)
{
    imagenes_.append({QString(), imagen, true});
    return int(imagenes_.size());
}

QPixmap ListaImagenes::imagen(int i) const
{
    if (i < 1 || i > imagenes_.size())
        return {};
    const Entrada &e = imagenes_[i - 1];
    if (!e.cargada) {
        e.imagen = QPixmap::fromImage(dibuja(e.base));
        e.cargada = true;
    }
    return e.imagen;
}

void ListaImagenes::ponDibujada(int i, const QImage &imagen)
{
    if (i < 1 || i > imagenes_.size())
        return;
    Entrada &e = imagenes_[i - 1];
    e.imagen = QPixmap::fromImage(imagen);
    e.cargada = true;
}

} // namespace ui
