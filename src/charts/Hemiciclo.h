#pragma once
// The seat hemicycle: loading of the hemicycle arrays (module Escrutinio)
// from the count grid, and the painters of the half ring and its legend.
//
// The painters draw in pixels of the hemicycle's pictures (405 x 237 for the
// ring, 344 x 237 for the legend) with the painter's font, so one painter
// serves the window, its captured picture and pixel tests.

#include <QString>
#include <cstdint>
#include <vector>

class QPainter;

namespace db
{
class Recordset;
}

// Half turn as the drawings use it (3.141596, not pi).
inline constexpr double MedioGiroHemiciclo = 3.141596;
// Smallest angle drawn, so the right radius of the last sector shows.
inline constexpr double AnguloMinimoHemiciclo = 0.00001;

// Fills the hemicycle arrays from the rows of the count grid (read through a
// copy: the grid's current row stays where it was), looking up each row's
// colour and sigla in CANDIDATURAS. A row without a palette colour (COLOR 0)
// gets a random colour from a sequence that starts afresh at every load, so
// a scope always looks the same; a Null or unknown COLOR, or a code missing
// from CANDIDATURAS, gets the no-colour grey and an empty sigla.
void CargaDatosHemiciclo(const db::Recordset &filas);
// The same from the count window's grid (F_Escrutinio.Data1); nothing loaded
// (no rows) when that window is not there.
void CargaDatosHemiciclo();

// One sector of the half ring: angles in radians, counter-clockwise from the
// right end.
struct SectorHemiciclo {
    int fila;           // row of the arrays
    double desde;       // end angle (smaller)
    double hasta;       // start angle (larger)
    std::int32_t color; // ColorHemiciclo as stored
};
// Sectors of election 1 (2015) or 2 (2011), in grid order from the left end;
// none when the election has no seats.
[[nodiscard]] std::vector<SectorHemiciclo> SectoresHemiciclo(int eleccion);

// Draws the half ring of election 1 when texto is "2015", else of election 2,
// and prints texto inside it. Nothing at all when that election has no seats.
void PintaHemiciclo(QPainter &p, const QString &texto);

// Legend of election 1 for 2015, of election 2 for 2011: a colour box, the
// sigla and a grey rule for every row with seats; any other year draws nothing.
void PintaLeyendaHemiciclo(QPainter &p, std::int16_t anio);
