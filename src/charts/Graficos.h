#pragma once
// The chart data of module General and the painters of the bar charts.
//
// Top-candidature arrays: written only by CargaDatosGrafico when the count
// bar chart opens; read by PintaBarrasEscrutinio and by the printed bar-chart
// pages, so they outlive the window and hold the entries of the chart last
// opened. Entry k, for k = 0 to UltimaBarra, in the count grid's order:
//
//   PVotosActBarras[k]     2015 vote share in percent, the grid's pVotos_act
//                          as read; -1 when Null. QVariant, 0 to 12.
//   PVotosAntBarras[k]     2011 share (pVotos_ANT) as single; -1 when Null.
//   DenominacionBarras[k]  the grid's Denominacion ("> " and the name); a
//                          Null name stays Null. QVariant, 0 to 12.
//   CandidaturaBarras[k]   CANDIDATURA code.
//   AgrEstatalBarras[k]    AGR_ESTATAL code.
//   UltimaBarra            index of the last valid entry; -1 when the grid
//                          had no rows (no entries: nothing is drawn).
//
// At the total level entries 0 to 10 are the first eleven rows, at any other
// level entries 0 to 4 the first five; when more rows remain, one more entry
// "Otros" with codes "9999" holds their share worked out from their votes
// (VOTOS_ACT, VOTOS_ANT; Null counted as 0) over the scope's valid votes, the
// whole of the other entries' shares: a sum of shares would add up their
// roundings, and many small lists round to 0. At most entries 0 to 11 are
// filled; entries after UltimaBarra keep an earlier load and are never data.

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <optional>

class QWidget;

namespace db
{
class Recordset;
}

namespace General
{

inline constexpr int MaxBarras = 12; // declared bounds 0 to 12

inline std::array<QVariant, MaxBarras + 1> PVotosActBarras;
inline std::array<float, MaxBarras + 1> PVotosAntBarras{};
inline std::array<QVariant, MaxBarras + 1> DenominacionBarras;
inline std::array<QString, MaxBarras + 1> CandidaturaBarras;
inline std::array<QString, MaxBarras + 1> AgrEstatalBarras;
inline std::int16_t UltimaBarra = -1;

// Code and name of the summed entry.
inline const QString CodigoOtrosBarras = QStringLiteral("9999");
inline const QString NombreOtrosBarras = QStringLiteral("Otros");

// Valid votes (to candidatures and blank) of 2015 and 2011: the whole that
// the shares of the count grid are of. Missing when not known.
struct VotosValidos {
    std::optional<qint64> actual, anterior;
};
// Those of the selected scope, from its count row; missing without one.
[[nodiscard]] VotosValidos VotosValidosAmbito();

// Fills the top-candidature arrays from the rows of the count grid (read
// through a copy, so the grid's current row stays where it was) for the
// level NivelAmbitoSeleccionado. Columns pVotos_act, pVotos_ANT, VOTOS_ACT,
// VOTOS_ANT, Denominacion, CANDIDATURA and AGR_ESTATAL, by name without
// regard to case; validos is the whole of the grid's shares ("Otros" is -1
// in a year without it).
void CargaDatosGrafico(const db::Recordset &filas, const VotosValidos &validos);

// Scale of a page of the count bar chart, chosen from its first entry alone.
struct EscalaBarras {
    int pixelesPorPunto; // 8, or 4 when a share of the first entry is above 51
    double tope;         // the share drawn at full length: 51 or 100
    int paso;            // percentage points per grid line and caption: 5 or 10
};
[[nodiscard]] EscalaBarras EscalaDeBarras(int primera);
// Width in pixels of the 2015 bar of a share on that scale (the cap for a
// share above it).
[[nodiscard]] int LargoBarra(const EscalaBarras &escala, double porcentaje);

// Indexes of the ten dotted grid lines (Line2) of each row slot, left to right.
inline constexpr int LineasRejillaBarras[6][10] = {
    {0, 1, 2, 3, 4, 30, 36, 47, 53, 59},      {5, 6, 7, 8, 9, 31, 37, 46, 52, 58},
    {10, 11, 12, 13, 14, 32, 38, 45, 51, 57}, {15, 16, 17, 18, 19, 33, 39, 44, 50, 56},
    {20, 21, 22, 23, 24, 34, 40, 43, 49, 55}, {25, 26, 27, 28, 29, 35, 41, 42, 48, 54},
};

// Fills the six row slots of a count bar-chart window (any window with
// controls named Label5(90..99), Lb_Partido(c), Line2(n), Shape1(c), Logo(c),
// Votos_act(c) and Lb_Votos_act(c)) from the arrays, slot c showing entry
// primera + c; slots past the last entry are hidden. primera is 0 or 6.
void PintaBarrasEscrutinio(QWidget *ventana, const std::int16_t &primera);

// Paints the loaded turnout bar chart from the turnout arrays of the scope.
void PintaBarrasParticipacion();

} // namespace General
