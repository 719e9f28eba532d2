#pragma once
// Small builders of the controls the three map windows are made of, placed
// in pixels from their designed twips.

#include <QFont>
#include <QString>
#include <cstdint>

class QFrame;
class QLabel;
class QWidget;

namespace mapas
{

QFont fuenteVerdana(double puntos, bool negrita = false);

// Transparent label with a design caption.
QLabel *etiqueta(QWidget *padre, const QString &nombre, int x, int y, int ancho, int alto,
                 const QFont &fuente, const QString &texto = {});
// Solid box (picture box or shape) whose back colour the painters set.
QFrame *caja(QWidget *padre, const QString &nombre, int x, int y, int ancho, int alto);
// Horizontal rule one pixel high.
QFrame *linea(QWidget *padre, const QString &nombre, int x1, int x2, int y);
// Back colour of a box, from a packed colour (palette bit ignored).
void ponFondo(QWidget *w, std::int32_t bgr);
// Text colour of a label, from a packed colour.
void ponColorTexto(QWidget *w, std::int32_t bgr);
// White, borderless picture box.
QWidget *marcoBlanco(QWidget *padre, const QString &nombre, int x, int y, int ancho, int alto);

} // namespace mapas
