#pragma once
// Distance-to-the-last-seat window of the analysis tab: per candidature of
// the municipio, its votes and seats, votes per seat won, votes per seat with
// one seat more, and the votes it lacks to reach the last seat allocated.
// The distance report reads these controls by name.

#include "platform/grid/Rejilla.h"
#include "ventanas/ControlDatos.h"
#include "ventanas/Redimensionado.h"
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

class F_Distancia : public Ventana<F_Distancia>
{
    Q_OBJECT
  public:
    explicit F_Distancia(QWidget *padre = nullptr);

    QLabel *Lb_Ambito = nullptr;
    QLabel *Lb_Nombre_Forma = nullptr;
    std::array<QLabel *, 3> Label3{};
    QLabel *Lb_Censo_r = nullptr;
    QLabel *Lb_vvotos_r = nullptr;
    QLabel *Lb_pvotos_r = nullptr;
    QLabel *Lb_esca_r = nullptr;
    QLabel *Lb_pParticip = nullptr;
    std::array<QLabel *, 5> cabecera{};
    ui::Rejilla *Grid_votos = nullptr;
    QPushButton *row = nullptr;
    std::array<QPushButton *, 7> col{};
    std::array<QFrame *, 5> Line1{}; // 1 to 4
    ui::Boton3D *Bt_Reparto = nullptr;
    ctlResizer *ctlResizer1 = nullptr;
    QFrame *CabeceraFRM = nullptr;
    // Under the grid, shown only when the municipio elects its council on
    // open lists: why no distance is given.
    QLabel *Lb_listas_abiertas = nullptr;
    // The municipio loaded elects its council on open lists: the rows give
    // its votes and the seats elected, with no quotient or distance.
    bool ListasAbiertas = false;
    // The grid's rows: the distance query on VOTOS_ESCAÑO.
    ControlDatos Data1;

    // Columns of the distance grid.
    [[nodiscard]] static QVector<ui::ColumnaRejilla> ColumnasDistancia();

  protected:
    void alCargar() override;
    bool event(QEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

  private:
    void ponRotulos();
};
