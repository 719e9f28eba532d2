#pragma once
// A printed page as a display list: what was drawn on it, in order, in twips
// from the paper's top-left corner. The control records pages this way, and
// one renderer (Renderizador.h) draws them into the preview, a printer, a PDF
// file or an image, so every target shows the same page.

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QPicture>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace impresion
{

struct Fuente {
    QString familia = QStringLiteral("Arial");
    double puntos = 10;
    bool negrita = false;
    bool cursiva = false;
    bool operator==(const Fuente &) const = default;
};

// Pen and brush styles keep the control's codes.
// Pen: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none, 6 solid.
// Brush: 0 solid, 1 hollow, 2 horizontal, 3 vertical, 4 and 5 diagonal,
// 6 cross, 7 diagonal cross.
struct Pluma {
    QColor color = Qt::black;
    double ancho = 0; // twips; 0 is the thinnest line the target can draw
    int estilo = 0;
};
struct Brocha {
    QColor color = Qt::white;
    int estilo = 0;
};

struct Elemento {
    enum Tipo { Texto, Linea, Rectangulo, Elipse, Poligono, Imagen, Dispositivo };
    Tipo tipo = Texto;

    // Texto: one line of text in the box caja (its height is the line height),
    // placed by alineacion (Qt::AlignLeft, AlignRight or AlignHCenter) and cut
    // at recorte when that is not null (a table cell).
    QString texto;
    Fuente fuente;
    QColor colorTexto = Qt::black;
    int alineacion = Qt::AlignLeft;
    QRectF recorte;

    // Texto, Rectangulo, Elipse, Imagen: the box.
    QRectF caja;
    // Linea.
    QLineF linea;
    // Poligono: closed and filled with the winding rule.
    QPolygonF poligono;
    // Shapes.
    Pluma pluma;
    Brocha brocha;
    // Imagen: drawn stretched into caja.
    QImage imagen;
    // Dispositivo: drawing recorded in device units of puntosPorPulgada per
    // inch, with its origin at the paper's corner.
    QPicture dibujo;
    int puntosPorPulgada = 600;
};

struct Pagina {
    QSizeF tamano;       // twips, in the page's orientation
    int orientacion = 0; // 0 portrait, 1 landscape
    QList<Elemento> elementos;
};

inline constexpr double kTwipsPorPulgada = 1440.0;

} // namespace impresion
