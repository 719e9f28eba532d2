#pragma once
// Draws recorded pages (ListaDibujo.h) on any target: a painter whose
// coordinates are twips, a printer at its full page, a PDF file, an image.

#include "platform/print/ListaDibujo.h"

#include <QFont>

class QIODevice;
class QPainter;
class QPrinter;

namespace impresion
{

// The font of a text element in twips units (its pixel size is the point
// size in twips), so painters scaled to twips draw it at its true size.
// Measuring (ControlImpresion) uses the same font.
[[nodiscard]] QFont fuenteEnTwips(const Fuente &f);

// Draws the page into a painter whose coordinate system is twips from the
// paper's corner (the caller sets the scale).
void dibujaPagina(QPainter &pintor, const Pagina &pagina);

// The page as an image at the given resolution (dots per inch), white paper.
[[nodiscard]] QImage imagenPagina(const Pagina &pagina, double puntosPorPulgada);

// Sends the pages to a printer at its full page, one sheet per page, in the
// orientation of the first page. False with a reason when the printer cannot
// be opened or reports an error.
[[nodiscard]] bool imprimePaginas(QPrinter &impresora, const QList<Pagina> &paginas,
                                  QString *error = nullptr);

// Writes the pages as a PDF document to an open device.
[[nodiscard]] bool escribePdf(QIODevice &destino, const QList<Pagina> &paginas, QString *error = nullptr);

// The same, into a file written whole or not at all (ficheros::guarda).
[[nodiscard]] bool guardaPdf(const QString &ruta, const QList<Pagina> &paginas, QString *error = nullptr);

} // namespace impresion
