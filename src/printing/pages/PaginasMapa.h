#pragma once
// Map pages: the loaded map drawn into the page and a legend that repeats
// the map window's legend, on one landscape page.

#include "printing/pages/HojaImpresion.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <cstdint>

class f_PintaMapas;
class f_PintaMapasResultados;
class f_PintaMapasCandidaturas;

namespace paginas
{

// The printed map is drawn on a surface of this many units per inch,
// whatever the printer's resolution, so preview, PDF and every printer place
// it alike.
inline constexpr int ResolucionMapaImpreso = 600;

// Where a pixel of the map picture lands on that surface: 8 units a pixel,
// MargenMapaImpreso + one inch from the left, 120 units + two inches down.
[[nodiscard]] QPoint PuntoMapaImpreso(QPoint pixel);

// Fills every territory of the loaded map in ColorTerritorio and outlines it
// in black, then the enclave in white. Leaves pen style and current Y alone.
void PintaMapaImpresora(HojaImpresion &hoja);

void ImprimeMapaParticipacion(HojaImpresion &hoja, f_PintaMapas *ventana);
void ImprimeMapaResultados(HojaImpresion &hoja, f_PintaMapasResultados *ventana);
void ImprimeMapaCandidaturaPromedio(HojaImpresion &hoja, f_PintaMapasCandidaturas *ventana);
void ImprimeMapaCandidaturaVariacion(HojaImpresion &hoja, f_PintaMapasCandidaturas *ventana);
void ImprimeMapaCandidaturaMasVotada(HojaImpresion &hoja, f_PintaMapasCandidaturas *ventana);

// The candidature line (logo and name) whose top is y; leaves 10 pt bold.
void PintaLogoCandidatura(HojaImpresion &hoja, f_PintaMapasCandidaturas *ventana, std::int16_t y);

// Row layout of the winners legend: every row is printed. Up to 16 rows keep
// a pitch of 400 twips; more rows share the height of 16 rows, so the last
// one stays on the page.
struct PasoLeyenda {
    double paso = 400;   // between row tops
    double alto = 300;   // swatch height
    double texto = 42.5; // text below the row top
};
[[nodiscard]] PasoLeyenda PasoLeyendaGanadores(int filas);

// Fixed masks over a printed map (no page uses them).
void PintaMascarasMapa(HojaImpresion &hoja);
// One small map picture by kind ("P", "E", "R1", "R2", "R3") and the class
// of the last territory; pictures of 120 by 135 twips, enlarged 1.3 times.
// An index outside the pictures draws nothing.
void PintaMapitaImpreso(HojaImpresion &hoja, const QString &clase, const QList<QImage> &mapitas);
[[nodiscard]] int IndiceMapita(const QString &clase, int claseUltimo);

} // namespace paginas
