#pragma once
// Seat simulation window of the analysis tab: the real figures of the scope
// beside the simulated ones, one grid row per candidature, vote moves with
// the up/down control, the allocation and the percentage recomputation.
// The analysis report reads these controls by name.

#include "platform/grid/Rejilla.h"
#include "platform/ui/CajaNumerica.h"
#include "platform/ui/SubeBaja.h"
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
}

class F_Analisis : public Ventana<F_Analisis>
{
    Q_OBJECT
  public:
    explicit F_Analisis(QWidget *padre = nullptr);

    QLabel *Lb_Ambito = nullptr;
    QLabel *Lb_Nombre_Forma = nullptr;
    std::array<QLabel *, 6> Label1{}; // 4 and 5
    QFrame *sh_act = nullptr;
    QFrame *sh_ant = nullptr;
    std::array<QLabel *, 12> Label3{};
    QLabel *Lb_Censo_r = nullptr;
    QLabel *Lb_censo_s = nullptr;
    QLabel *Lb_vvotos_r = nullptr;
    QLabel *Lb_pvotos_r = nullptr;
    QLabel *Lb_vvotos_s = nullptr;
    QLabel *Lb_pvotos_s = nullptr;
    QLabel *Lb_concejales_r = nullptr;
    ui::CajaNumerica *esca_a_elegir = nullptr;
    QLabel *Lb_concejales_s = nullptr;
    QLabel *lb_exclusion = nullptr;
    ui::CajaNumerica *exclusion = nullptr;
    ui::SubeBaja *Cambio = nullptr;
    QLabel *Label = nullptr;
    ui::CajaNumerica *incremento = nullptr;
    QLabel *Lb_votos_a = nullptr;
    QLabel *Lb_pvotos_a = nullptr;
    QLabel *Lb_pParticip = nullptr;
    ui::Rejilla *Grid_analisis = nullptr;
    QPushButton *row = nullptr;
    std::array<QPushButton *, 8> col{};
    std::array<QFrame *, 7> Line1{};
    ui::Boton3D *Bt_Distancia = nullptr;
    ui::Boton3D *Bt_Concejales = nullptr;
    ui::Boton3D *Bt_Porcentaje = nullptr;
    QFrame *CabeceraFRM = nullptr;
    // Under the grid, shown only when the scope elects its council on open
    // lists: why its seats are not allocated.
    QLabel *Lb_listas_abiertas = nullptr;
    // The scope loaded elects its council on open lists: its seats are the
    // ones elected, whatever votes are moved, and are never allocated.
    bool ListasAbiertas = false;
    // The grid's rows: the query on SIMULACION. Its recordset follows every
    // change written through the grid.
    ControlDatos Data1;

    // Columns of the simulation grid.
    [[nodiscard]] static QVector<ui::ColumnaRejilla> ColumnasAnalisis();

    void esca_a_elegir_OutOfRange();
    void exclusion_OutOfRange();
    void Cambio_UpClick();
    void Cambio_DownClick();
    void Bt_Concejales_Click();
    void Bt_Porcentaje_Click();
    void RecalculaPorcentajesSimulacion();

    // Shows the rows of Data1's recordset in the grid, the first one current.
    void vinculaFilas();
    // Row of the grid's current record (-1 when the grid is empty).
    [[nodiscard]] int filaActual() const;
    // Writes one field of a grid row to SIMULACION and to Data1's recordset.
    // Throws db::Error, changing nothing, when the row cannot be written.
    void escribe(int fila, const QString &campo, const QVariant &valor);
    // Difference labels of the current row.
    void MuestraDiferencias();

  protected:
    void alCargar() override;
    void keyPressEvent(QKeyEvent *evento) override;

  private:
    void mueveVotos(bool subir);
    void releeFilas();
};
