#pragma once
// What a copied range offers on the clipboard: tab-separated text of the
// cells as shown, and an HTML table whose cells carry their numeric values
// and number formats, so spreadsheets paste numbers rather than text.

#include "platform/sheet/Hoja.h"

#include <QString>

class QMimeData;

namespace hoja
{

// Rows end with "\n", cells are separated by "\t"; tabs and line breaks
// inside a cell become blanks.
[[nodiscard]] QString textoTabulado(const Hoja &hoja, const Rango &rango);
[[nodiscard]] QString tablaHtml(const Hoja &hoja, const Rango &rango);
// Both of them, for QClipboard::setMimeData (the caller owns the result).
[[nodiscard]] QMimeData *datosRango(const Hoja &hoja, const Rango &rango);
// Replaces the clipboard's content by the range.
void copiaAlPortapapeles(const Hoja &hoja, const Rango &rango);

} // namespace hoja
