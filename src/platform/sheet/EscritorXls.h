#pragma once
// The sheet as a genuine .xls file: a BIFF8 workbook of one worksheet inside
// an OLE2 compound file. Numbers are stored as numbers (RK or NUMBER records)
// with their number formats, text as Unicode shared strings; fonts, fills,
// alignment, column widths and merged cells go with them.

#include "platform/sheet/Hoja.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace hoja
{

// The BIFF8 "Workbook" stream alone (what goes inside the compound file).
[[nodiscard]] QByteArray libroBiff8(const Hoja &hoja);

// Writes the whole .xls file to the device; false with the reason in *error.
[[nodiscard]] bool escribeXls(const Hoja &hoja, QIODevice &destino, QString *error = nullptr);

// Writes the file whole or not at all (ficheros::FicheroSeguro): a failure
// leaves any earlier file at that path as it was and throws
// ficheros::ErrorFichero with the path and the cause.
void guardaXls(const Hoja &hoja, const QString &ruta);

} // namespace hoja
