#pragma once

#include <QStringView>
#include <QVariant>

struct sqlite3;

namespace db
{

// Leading number of a value, as the old engine's VAL read it: leading blanks
// skipped, optional sign, digits, optional '.' and digits; anything else ends
// the number. No number (or NULL) gives 0. Integral results are qlonglong,
// the rest double.
[[nodiscard]] QVariant val(const QVariant &valor);

// Spanish order without regard to case and accents ("Abrera" < "Àger" <
// "Éller"; "ñ" after "n"). Strings that differ only in accents or case are
// still ordered (unaccented, then upper case first), so the order is total.
// Returns <0, 0 or >0.
[[nodiscard]] int comparaEspanol(QStringView a, QStringView b);

// Registers VAL and the ESPANOL collation on a raw connection.
void registraJet(sqlite3 *conexion);

} // namespace db
