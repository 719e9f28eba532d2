#pragma once
// What the reports read of the windows they print: captions of labels found
// by name, and the rows of a window's recordset walked without moving the
// window's current record.

#include "platform/db/Recordset.h"

#include <QString>
#include <QVariant>
#include <functional>

class QLabel;
class QWidget;

// Caption of the window's label of that name ("" when the window or the
// label is missing).
[[nodiscard]] QString leyenda(const QWidget *ventana, const char *nombre);
[[nodiscard]] QString leyenda(const QLabel *etiqueta);

// Calls porFila on each record from the first to the last, then puts the
// bookmark back; an empty recordset is left as it was.
void recorreRegistros(db::Recordset &registros, const std::function<void(const db::Recordset &)> &porFila);

// A field formatted with a number pattern; Null gives "".
[[nodiscard]] QString cifra(const db::Recordset &r, const QString &campo, const QString &patron);
// The same for a fraction printed as a percentage (100 times the value).
[[nodiscard]] QString porciento(const db::Recordset &r, const QString &campo);
// A text field trimmed of blanks; Null gives "".
[[nodiscard]] QString textoCampo(const db::Recordset &r, const QString &campo);
