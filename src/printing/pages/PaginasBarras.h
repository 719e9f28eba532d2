#pragma once
// Bar-chart pages: the turnout chart, the results bars of the count tab (and
// the further layouts of the same chart that no menu selects), and the bars
// of one candidature. Each is one portrait page.

#include "printing/pages/HojaImpresion.h"

#include <array>
#include <cstdint>
#include <functional>

class QWidget;

namespace paginas
{

// The results chart data as the count-tab chart window left it. Entry k,
// k = 0..UltimaBarra, in the window's order; -1 marks a missing share.
struct DatosGrafico {
    std::array<double, 13> PVotosActBarras{};
    std::array<double, 13> PVotosAntBarras{};
    std::int16_t UltimaBarra = -1;
    // The entry the window shows first (0, or 6 on its second six); the
    // pages leave it showing that page again.
    std::int16_t PrimeraBarraVentana = 0;
    // The window's row filler: row slot r then shows entry inicio + r.
    std::function<void(QWidget *ventana, std::int16_t inicio)> PintaBarrasEscrutinio;
};

// Twips per percentage point and top of the scale, chosen from entry 0.
struct EscalaBarras {
    int s = 132;
    double tope = 50;
    QString etiquetas;
};
[[nodiscard]] EscalaBarras EscalaDe(double primera);
// Length of a bar on that scale, at least minimo; a share above the top
// draws the whole scale (6600 twips), no further than the row's frame.
[[nodiscard]] double LargoBarra(double v, const EscalaBarras &e, double minimo);

void ImprimeBarrasParticipacion(HojaImpresion &hoja);
void ImprimeBarrasParticipacionCompacto(HojaImpresion &hoja);

void ImprimeBarrasEscrutinio(HojaImpresion &hoja, QWidget *ventana, const DatosGrafico &datos);
void ImprimeBarrasEscrutinioAntiguo1(HojaImpresion &hoja, QWidget *ventana, const DatosGrafico &datos);
void ImprimeBarrasEscrutinioAntiguo2(HojaImpresion &hoja, QWidget *ventana, const DatosGrafico &datos);
void ImprimeBarrasEscrutinioAntiguo3(HojaImpresion &hoja, QWidget *ventana, const DatosGrafico &datos);
void ImprimeBarrasEscrutinioAntiguo4(HojaImpresion &hoja, QWidget *ventana, const DatosGrafico &datos);

void PintaEscalaBarras(impresion::ControlImpresion &vs, double x, double y);
void PintaEscalaBarrasComparada(impresion::ControlImpresion &vs, const DatosGrafico &datos, int k, int s,
                                double x, double y);
void PintaEscalaBarrasCorta(impresion::ControlImpresion &vs, const DatosGrafico &datos, int k, double x,
                            double y);
void PintaCeldasCabecera(impresion::ControlImpresion &vs, double y);

void ImprimeBarrasCandidatura(HojaImpresion &hoja, QWidget *ventana);

} // namespace paginas
