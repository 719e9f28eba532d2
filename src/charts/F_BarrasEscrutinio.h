#pragma once
// Count bar chart: the leading candidatures of the scope as bars of their
// 2015 share, six to a page, with an "Otros" entry for the rest; two pages
// at the total level. The printed bar-chart page reads its slots (Logo,
// Lb_Partido, the colours of Votos_act(0) and Votos_ant(0)) after having
// PintaBarrasEscrutinio refill them.

#include "charts/ControlesGrafico.h"
#include "ventanas/MarcoVista.h"
#include "ventanas/Ventana.h"

#include <array>

class QLabel;
namespace ui
{
class Boton3D;
}

class F_BarrasEscrutinio : public Ventana<F_BarrasEscrutinio>
{
    Q_OBJECT
  public:
    explicit F_BarrasEscrutinio(QWidget *padre = nullptr);

    General::MarcoVista marco; // marco.Lb_Ambito is the design's lb_Ambito
    QWidget *Picture1 = nullptr;
    // Row slots 0 to 5; element 6 of the bars is the hidden year legend.
    std::array<QLabel *, 6> Logo{};
    std::array<graficos::Forma *, 6> Shape1{};
    std::array<graficos::Forma *, 7> Votos_act{};
    std::array<graficos::Forma *, 7> Votos_ant{};
    std::array<QLabel *, 6> Lb_Partido{};
    std::array<QLabel *, 6> Lb_Votos_act{};
    std::array<QLabel *, 6> Lb_Votos_ant{};
    std::array<graficos::LineaPunteada *, 60> Line2{};
    std::array<QLabel *, 10> Label5{}; // Label5(90) to Label5(99)
    std::array<QLabel *, 2> Lb_anio{}; // objectName "Lb_año(i)"
    QWidget *pMenuBotones = nullptr;
    std::array<ui::Boton3D *, 5> MenuIconos{}; // only 3 (page 1) and 4 (page 2)
    QLabel *lb_anterior = nullptr;
    QLabel *lb_siguiente = nullptr;

    // Buttons of the window: 3 page 1, 4 page 2; 0 save and 1 copy the chart
    // box as a picture; 2 prints.
    void EjecutaIconoBarras(int indice);
    // Shows the page of six entries that starts at 'primera' (0 or 6) and
    // sets the page icons and links from it: the one place that turns the
    // chart's pages.
    void MuestraGrupo(std::int16_t primera);
    // First entry of the page shown: 0, or 6 on the second page.
    std::int16_t PrimeraBarra = 0;

  protected:
    void alCargar() override;
};
