#pragma once
// One-candidature bar chart: the 2015 and 2011 vote share of the selected
// candidature in the scope as two vertical bars on a 0-100 % scale, with its
// logo and the headings of the candidatures tab. Repainted at every resize.
// No toolbar button opens it today; the printed candidature bars page reads
// LogoPar, Lb_Denominacion, lb_Ambito, Label1(5..10) and Shape2's colours.

#include "charts/ControlesGrafico.h"
#include "ventanas/MarcoVista.h"
#include "ventanas/Ventana.h"

#include <array>

class QLabel;

class F_BarrasCandidatura : public Ventana<F_BarrasCandidatura>
{
    Q_OBJECT
  public:
    explicit F_BarrasCandidatura(QWidget *padre = nullptr);

    // In pixels of Picture1: the bars stand on y 342 and 100 % reaches y 112.
    static constexpr int BaseBarras = 342;
    static constexpr int AltoBarras = 230;

    General::MarcoVista marco;           // marco.Lb_Ambito is the design's lb_Ambito
    std::array<QWidget *, 2> Picture3{}; // year bands
    std::array<QLabel *, 2> Label2{};    // "2015", "2011"
    QWidget *Picture1 = nullptr;
    QLabel *LogoPar = nullptr;
    QLabel *Lb_Denominacion = nullptr;
    std::array<QLabel *, 12> Label1{}; // 4 to 11: scale captions and "%"
    graficos::Forma *Line2 = nullptr;  // Line2(0), the axis
    std::array<graficos::Forma *, 3> Line3{};
    std::array<graficos::Forma *, 2> Line4{};
    std::array<graficos::Forma *, 2> Shape2{}; // 2015 and 2011 bars
    std::array<QLabel *, 2> Lb_pvot{};

    // Repaints the chart from the two shares and the candidatures window.
    void Pinta();

  protected:
    void alCargar() override;
    void resizeEvent(QResizeEvent *e) override;
};
