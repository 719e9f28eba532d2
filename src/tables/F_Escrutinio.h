#pragma once
// Count and seats tab: summary of the count and one row per candidature.

#include "platform/db/Recordset.h"
#include "platform/grid/Rejilla.h"
#include "ventanas/ControlDatos.h"
#include "ventanas/Ventana.h"

#include <QVector>
#include <array>

class QFrame;
class QLabel;
class QPushButton;

namespace ui
{
class Boton3D;
class Cinta3D;
} // namespace ui

class F_Escrutinio : public Ventana<F_Escrutinio>
{
    Q_OBJECT
  public:
    explicit F_Escrutinio(QWidget *padre = nullptr);

    QLabel *Lb_Ambito = nullptr;
    QFrame *CabeceraFRM = nullptr;
    QWidget *pic_actual = nullptr;
    std::array<QLabel *, 6> Label1{}; // 4 (inside pic_actual) and 5
    std::array<QLabel *, 9> Label3{};
    std::array<QLabel *, 26> Escrutinio{};
    std::array<QFrame *, 7> Line1{};
    QFrame *sh_cabecera = nullptr;
    QLabel *Lb_pParticip = nullptr;
    ui::Rejilla *Grid_Escrutinio = nullptr;
    std::array<QPushButton *, 8> col{}; // 0-3 and 7
    QPushButton *row = nullptr;
    ControlDatos Data1;
    ui::Boton3D *bt_anterior = nullptr;
    std::array<ui::Cinta3D *, 6> ssTramo{};

    void bt_anterior_Click();
    void ssTramo_Click(int Index);

  protected:
    void alCargar() override;
};

void CargaEscrutinio();
void CargaResumenEscrutinio();
// Columns of the count grid, this election's and the previous one's alike.
[[nodiscard]] QVector<ui::ColumnaRejilla> ColumnasEscrutinio();
// The selected scope's ESCRUTINIO row at its level, in the selected band
// when a band filter applies, with the listed columns.
[[nodiscard]] db::Recordset FilaEscrutinio(const QString &columnas);
// Text of the "no candidatures" message by scope level (level 0: none).
[[nodiscard]] QString TextoSinCandidaturas(int nivel);
