#pragma once
// Turnout tab: summary of the scope and one row per sub-territory.

#include "ventanas/ControlDatos.h"
#include "ventanas/Ventana.h"

#include <array>

class QFrame;
class QLabel;
class QPushButton;

namespace ui
{
class Rejilla;
class Boton3D;
class Cinta3D;
} // namespace ui

class F_Participacion : public Ventana<F_Participacion>
{
    Q_OBJECT
  public:
    explicit F_Participacion(QWidget *padre = nullptr);

    QLabel *Lb_Ambito = nullptr;
    QFrame *CabeceraFRM = nullptr;
    std::array<QLabel *, 6> Label1{}; // 4 and 5
    QFrame *sh_act = nullptr;
    QFrame *sh_ant = nullptr;
    std::array<QLabel *, 11> Label3{};
    std::array<QLabel *, 28> Participacion{};
    std::array<QFrame *, 8> Line1{}; // 0-3 and 5-7
    QLabel *Lb_pParticip = nullptr;
    ui::Rejilla *Grid_participacion = nullptr;
    ControlDatos Data1;
    std::array<QPushButton *, 6> col{}; // rulers: column widths
    QPushButton *row = nullptr;         // ruler: greatest grid height
    ui::Boton3D *BtComarcas = nullptr;
    std::array<ui::Cinta3D *, 6> ssTramo{};

    void BtComarcas_Click();
    void ssTramo_Click(int Index);

  protected:
    void alCargar() override;
};

// Loads the whole tab for the current scope and shows the window.
void CargaParticipacion();
// Summary labels, scope name, badge and the shared turnout arrays.
void CargaDatosParticipacion();
// SQL of the turnout grid for a scope level (empty text outside 0 to 5).
struct SentenciaSql {
    QString sql;
    QVariantList parametros;
};
SentenciaSql SqlRejillaParticipacion(int nivel);
