#pragma once
// Hemicycle pages: the seats of each candidature as sectors of a half ring,
// with a legend of colour boxes and names.

#include "printing/pages/HojaImpresion.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace paginas
{

// One entry of the count grid in the hemicycle data.
struct EntradaHemiciclo {
    std::int16_t escanos = 0;
    std::int32_t color = 0; // as stored (palette bit set)
    QString sigla;          // as stored, blank-padded
};

// The hemicycle data as the hemicycle window left it: entradas[e][i - 1] is
// entry i of election e (1 current, 2 previous); total[e] their seat totals.
struct DatosHemiciclo {
    std::array<std::vector<EntradaHemiciclo>, 3> entradas;
    std::array<std::int16_t, 3> total{};
};

// Point text of the print control's filled polygon: one blank, then each
// coordinate as its whole part with a blank before it.
[[nodiscard]] QString TextoPunto(double x, double y);

void ImprimeHemiciclo(HojaImpresion &hoja, const DatosHemiciclo &datos);
void ImprimeHemicicloComparado(HojaImpresion &hoja, const DatosHemiciclo &datos);
void ImprimeHemicicloComparadoSimple(HojaImpresion &hoja, const DatosHemiciclo &datos);
void PintaSemicirculo(HojaImpresion &hoja);

} // namespace paginas
