#pragma once
// What a copied range offers on the clipboard: tab-separated text of the
// cells as shown; an HTML table whose cells carry their numeric values and
// number formats, so spreadsheets paste numbers rather than text; and the
// range as a BIFF8 workbook. Some spreadsheets read only the shown text of
// HTML cells, under the locale of the session pasting (grouping marks and
// decimal commas then turn figures into other numbers or text): they take the
// workbook, which holds the values and formats themselves.

#include "platform/sheet/Hoja.h"

#include <QString>

class QMimeData;

namespace hoja
{

// Rows end with "\n", cells are separated by "\t"; tabs and line breaks
// inside a cell become blanks.
[[nodiscard]] QString textoTabulado(const Hoja &hoja, const Rango &rango);
[[nodiscard]] QString tablaHtml(const Hoja &hoja, const Rango &rango);
// The range alone, moved to A1: its cells, widths and the parts of merges
// inside it.
[[nodiscard]] Hoja hojaDelRango(const Hoja &hoja, const Rango &rango);
// The clipboard type of the workbook, as office suites name BIFF8 on X11.
inline const QString TipoLibroBiff8 =
    QStringLiteral("application/x-openoffice-biff-8;windows_formatname=\"Biff8\"");
// The three of them, for QClipboard::setMimeData (the caller owns the result).
[[nodiscard]] QMimeData *datosRango(const Hoja &hoja, const Rango &rango);
// Replaces the clipboard's content by the range.
void copiaAlPortapapeles(const Hoja &hoja, const Rango &rango);

} // namespace hoja
