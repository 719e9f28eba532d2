#pragma once
// Turnout bar chart: turnout at 14:00, at 18:00 and at the close rising from
// a common baseline and abstention hanging below it, for 2015 and 2011. The
// window measures in twips; PintaBarrasParticipacion (charts/Graficos.h)
// repaints it from the turnout arrays at every resize.

#include "charts/ControlesGrafico.h"
#include "ventanas/MarcoVista.h"
#include "ventanas/Ventana.h"

#include <array>

class QLabel;

class F_BarrasParticipacion : public Ventana<F_BarrasParticipacion>
{
    Q_OBJECT
  public:
    explicit F_BarrasParticipacion(QWidget *padre = nullptr);

    General::MarcoVista marco; // marco.Lb_Ambito is the design's lb_Ambito
    std::array<graficos::Forma *, 3> Line1{};
    std::array<graficos::Forma *, 3> Line2{};
    QWidget *Picture2 = nullptr;      // the percentage scale
    std::array<QLabel *, 3> Label1{}; // only 2 ("%")
    graficos::Forma *cabecera_act = nullptr;
    graficos::Forma *cabecera_ant = nullptr;
    std::array<QLabel *, 2> lb_anio{}; // objectName "lb_año(i)"
    // Index 0: 2015, 1: 2011, 2: the colour key.
    std::array<graficos::Forma *, 3> sh_1{}; // turnout at 14:00
    std::array<graficos::Forma *, 3> sh_2{}; // turnout at 18:00
    std::array<graficos::Forma *, 3> sh_p{}; // final turnout
    std::array<graficos::Forma *, 3> sh_a{}; // abstention
    // 0-3: 2015 at 14:00, 18:00, close, abstention; 4-7: the same for 2011.
    std::array<QLabel *, 8> lb{};
    QLabel *lb14 = nullptr;
    QLabel *lb18 = nullptr;
    QLabel *lbParti = nullptr;
    QLabel *lbAbste = nullptr;

  protected:
    void alCargar() override;
    void resizeEvent(QResizeEvent *e) override;
};
