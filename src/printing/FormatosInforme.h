#pragma once
// Column-heading formats of the table reports whose figure columns stand
// under year bands. They are written once, here, so that the heading
// (PintaEncabezado) lays each band exactly over the columns it names.
// W is the printable width in twips.

#include <QString>

namespace FormatosInforme
{

// Turnout: name, then 2015 voters and %, a gap, 2011 voters and %.
[[nodiscard]] QString Participacion(int W);
// Count and seats: name, votes, %, seats.
[[nodiscard]] QString Escrutinio(int W);
// One candidature by territory: territory, votes, %, seats.
[[nodiscard]] QString Candidatura(int W);
// Seat simulation: name, real votes, % and seats, a gap, the simulated ones.
[[nodiscard]] QString Analisis(int W);
// Both elections side by side (the provincial council, the compared count):
// name, 2015 votes, % and seats, a gap, the 2011 ones.
[[nodiscard]] QString Comparado(int W);

// The stretch of a format from the left edge of column 'primera' to the
// right edge of column 'ultima' (counted from 0), in twips from the left
// edge of the table.
struct Tramo {
    int izquierda = 0;
    int derecha = 0;
};
[[nodiscard]] Tramo TramoColumnas(const QString &formato, int primera, int ultima);

} // namespace FormatosInforme
