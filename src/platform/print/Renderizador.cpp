/*
 * Draws pages of elements given in twips (text, lines, rectangles, ellipses, polygons, images and
 * recorded pictures) with a QPainter, and from there onto an image, a printer or a PDF saved
 * through ficheros::guarda. dibujaPagina is the shared core: every caller first scales the painter
 * from twips to its target's dots by resolution / kTwipsPorPulgada, then has it draw one page in
 * twips. From the painter's transform it works out how many twips one dot covers, so patterned
 * lines stay visible at any scale. It saves and restores the painter around each page, so nothing
 * set for one page carries into the next.
 */
#include "platform/print/Renderizador.h"
#include "platform/ficheros/FicheroSeguro.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <cmath>

namespace impresion
{

namespace
{

// Width of a dotted or dashed line given as 0 (the thinnest), in twips:
// about half a point. Its pattern is measured in line widths, so a cosmetic
// line of one device dot would repeat every few dots and print solid at a
// printer's resolution.
constexpr double kAnchoTrazos = 10;

// twipsPorPunto: the size of one dot of the target, so a patterned line
// stays at least one dot wide (and its dots visible) in a small preview.
QPen penDe(const Pluma &p, double twipsPorPunto)
{
    // Styles 1 to 4 pick Qt's dash patterns and 5 draws no line; any other value, 0 and negatives
    // included, draws solid.
    Qt::PenStyle estilo = Qt::SolidLine;
    switch (p.estilo) {
    case 1:
        estilo = Qt::DashLine;
        break;
    case 2:
        estilo = Qt::DotLine;
        break;
    case 3:
        estilo = Qt::DashDotLine;
        break;
    case 4:
        estilo = Qt::DashDotDotLine;
        break;
    case 5:
        estilo = Qt::NoPen;
        break;
    default:
        break;
    }
    if (estilo == Qt::SolidLine || estilo == Qt::NoPen) {
        // Width 0 is the thinnest line of the target.
        QPen pen(p.color, p.ancho, estilo);
        // Only a width of 0 or less is cosmetic; a positive width is in twips and grows or shrinks
        // with the painter's scale.
        pen.setCosmetic(p.ancho <= 0);
        return pen;
    }
    // With no width given, the pattern is at least kAnchoTrazos wide, or one dot if that is wider:
    // where twipsPorPunto is 30 (a small preview), the width is 30.
    QPen pen(p.color, p.ancho > 0 ? p.ancho : qMax(kAnchoTrazos, twipsPorPunto), estilo);
    // Square ends would lengthen each dot by a width and close the gaps.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

QBrush brushDe(const Brocha &b)
{
    static const Qt::BrushStyle estilos[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                             Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                             Qt::CrossPattern, Qt::DiagCrossPattern};
    // Any style outside 0 to 7 falls back to a solid fill rather than reading past the table.
    const Qt::BrushStyle estilo = b.estilo >= 0 && b.estilo < 8 ? estilos[b.estilo] : Qt::SolidPattern;
    return QBrush(b.color, estilo);
}

QPageLayout disposicion(const Pagina &p)
{
    // The page size in twips is in the page's own orientation; QPageSize
    // wants it upright.
    QSizeF vertical = p.tamano;
    // A landscape page of 15840 x 12240 twips becomes 12240 x 15840 here; the orientation is given
    // separately below.
    if (vertical.width() > vertical.height())
        vertical.transpose();
    const QPageSize papel(vertical / kTwipsPorPulgada, QPageSize::Inch, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(papel, p.orientacion == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

} // namespace

QFont fuenteEnTwips(const Fuente &f)
{
    QFont fuente(f.familia);
    // A point is 20 twips, so 12 points gives a pixel size of 240, which the painter's scale turns
    // into dots; the size is kept at 1 or more.
    fuente.setPixelSize(qMax(1, qRound(f.puntos * 20.0)));
    fuente.setBold(f.negrita);
    fuente.setItalic(f.cursiva);
    fuente.setHintingPreference(QFont::PreferNoHinting);
    return fuente;
}

void dibujaPagina(QPainter &pintor, const Pagina &pagina)
{
    pintor.save();
    // The determinant is the area scale of the transform, so its square root is dots per twip
    // along a side, whatever the rotation: a scale of 0.5 on each axis gives 0.25, root 0.5, so
    // twipsPorPunto is 2.
    const double puntosPorTwip = std::sqrt(std::abs(pintor.deviceTransform().determinant()));
    // A degenerate transform gives 0 here, and penDe then falls back to kAnchoTrazos.
    const double twipsPorPunto = puntosPorTwip > 0 ? 1 / puntosPorTwip : 0;
    const auto pluma = [twipsPorPunto](const Pluma &p) { return penDe(p, twipsPorPunto); };
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Elemento &e : pagina.elementos) {
        switch (e.tipo) {
        case Elemento::Texto: {
            pintor.setFont(fuenteEnTwips(e.fuente));
            pintor.setPen(e.colorTexto);
            // The text may run past its box; only a non-null recorte clips it.
            const int banderas = e.alineacion | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
            if (!e.recorte.isNull()) {
                pintor.save();
                // The clip sits inside its own save and restore, so it does not reach the elements
                // drawn after it.
                pintor.setClipRect(e.recorte, Qt::IntersectClip);
                pintor.drawText(e.caja, banderas, e.texto);
                pintor.restore();
            } else {
                pintor.drawText(e.caja, banderas, e.texto);
            }
            break;
        }
        case Elemento::Linea:
            pintor.setPen(pluma(e.pluma));
            pintor.drawLine(e.linea);
            break;
        case Elemento::Rectangulo:
            pintor.setPen(pluma(e.pluma));
            pintor.setBrush(brushDe(e.brocha));
            pintor.drawRect(e.caja);
            break;
        case Elemento::Elipse:
            pintor.setPen(pluma(e.pluma));
            pintor.setBrush(brushDe(e.brocha));
            pintor.drawEllipse(e.caja);
            break;
        case Elemento::Poligono: {
            QPainterPath camino;
            // Winding fill paints the areas where the polygon crosses itself instead of leaving
            // them as holes.
            camino.setFillRule(Qt::WindingFill);
            camino.addPolygon(e.poligono);
            camino.closeSubpath();
            pintor.setPen(pluma(e.pluma));
            pintor.setBrush(brushDe(e.brocha));
            pintor.drawPath(camino);
            break;
        }
        case Elemento::Imagen:
            pintor.drawImage(e.caja, e.imagen);
            break;
        case Elemento::Dispositivo: {
            pintor.save();
            // One unit of the picture covers kTwipsPorPulgada / puntosPorPulgada twips; a
            // resolution of 0 or less is read as 1 so the division never fails.
            const double escala = kTwipsPorPulgada / qMax(1, e.puntosPorPulgada);
            pintor.scale(escala, escala);
            // Replaying a picture scales it by the ratio of the target's
            // resolution to the picture's; the units here are already set.
            if (QPaintDevice *d = pintor.device(); d && d->logicalDpiX() > 0 && d->logicalDpiY() > 0)
                pintor.scale(double(e.dibujo.logicalDpiX()) / d->logicalDpiX(),
                             double(e.dibujo.logicalDpiY()) / d->logicalDpiY());
            pintor.drawPicture(0, 0, e.dibujo);
            pintor.restore();
            break;
        }
        }
    }
    pintor.restore();
}

QImage imagenPagina(const Pagina &pagina, double puntosPorPulgada)
{
    const double escala = puntosPorPulgada / kTwipsPorPulgada;
    QImage imagen(qMax(1, qRound(pagina.tamano.width() * escala)),
                  qMax(1, qRound(pagina.tamano.height() * escala)), QImage::Format_RGB32);
    // The image carries its resolution in dots per metre (0.0254 m to the inch): 300 dpi gives
    // 11811.
    imagen.setDotsPerMeterX(qRound(puntosPorPulgada / 0.0254));
    imagen.setDotsPerMeterY(qRound(puntosPorPulgada / 0.0254));
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    pintor.scale(escala, escala);
    dibujaPagina(pintor, pagina);
    return imagen;
}

bool imprimePaginas(QPrinter &impresora, const QList<Pagina> &paginas, QString *error)
{
    // No pages prints nothing and succeeds; escribePdf treats the same case as an error.
    if (paginas.isEmpty())
        return true;
    // The origin is the paper's corner, not the printable area's; the first page's orientation
    // applies to the whole job.
    impresora.setFullPage(true);
    impresora.setPageOrientation(paginas.first().orientacion == 1 ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
    QPainter pintor;
    if (!pintor.begin(&impresora)) {
        if (error)
            *error = QStringLiteral("cannot open printer \"%1\"").arg(impresora.printerName());
        return false;
    }
    const double escala = impresora.resolution() / kTwipsPorPulgada;
    for (qsizetype i = 0; i < paginas.size(); ++i) {
        // A page that cannot be started ends the loop; the outcome then rests on end() and the
        // printer's state.
        if (i > 0 && !impresora.newPage())
            break;
        pintor.save();
        pintor.scale(escala, escala);
        dibujaPagina(pintor, paginas[i]);
        pintor.restore();
    }
    const bool ok = pintor.end() && impresora.printerState() != QPrinter::Error &&
                    impresora.printerState() != QPrinter::Aborted;
    if (!ok && error)
        *error = QStringLiteral("printer \"%1\" reported an error").arg(impresora.printerName());
    return ok;
}

bool escribePdf(QIODevice &destino, const QList<Pagina> &paginas, QString *error)
{
    if (paginas.isEmpty()) {
        if (error)
            *error = QStringLiteral("the document has no pages");
        return false;
    }
    QPdfWriter pdf(&destino);
    // This resolution is also the one the scale below is taken from.
    pdf.setResolution(1200);
    pdf.setPageLayout(disposicion(paginas.first()));
    QPainter pintor;
    if (!pintor.begin(&pdf)) {
        if (error)
            *error = QStringLiteral("cannot start the PDF document");
        return false;
    }
    const double escala = pdf.resolution() / kTwipsPorPulgada;
    for (qsizetype i = 0; i < paginas.size(); ++i) {
        if (i > 0) {
            // Each later page's size and orientation is set before newPage so that the new page
            // takes them; the first page's is set before the painter begins.
            pdf.setPageLayout(disposicion(paginas[i]));
            pdf.newPage();
        }
        pintor.save();
        pintor.scale(escala, escala);
        dibujaPagina(pintor, paginas[i]);
        pintor.restore();
    }
    if (!pintor.end()) {
        if (error)
            *error = QStringLiteral("cannot finish the PDF document");
        return false;
    }
    return true;
}

bool guardaPdf(const QString &ruta, const QList<Pagina> &paginas, QString *error)
{
    try {
        // guarda gets the writer and reports its failures by throwing ErrorFichero, which becomes
        // the false return and the message here.
        ficheros::guarda(ruta, [&paginas](QIODevice &destino, QString *motivo) {
            return escribePdf(destino, paginas, motivo);
        });
    } catch (const ficheros::ErrorFichero &e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
    return true;
}

} // namespace impresion
