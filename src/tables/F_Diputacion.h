/*
 * Declares a window built on Ventana<F_Diputacion> whose widgets are public pointers, set to null
 * here and filled in by the constructor. It also holds a ControlDatos for its grid's rows, a
 * demarcation loader, the click handlers, and the alCargar and eventFilter overrides. Callers
 * outside the class can reach them directly.
 */
#pragma once
// Results of a provincial institution by demarcation, with its picker.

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
} // namespace ui

class F_Diputacion : public Ventana<F_Diputacion>
{
    Q_OBJECT
  public:
    // With no parent given, the window is created as a top-level widget.
    explicit F_Diputacion(QWidget *padre = nullptr);

    QWidget *LaCaption = nullptr;
    QLabel *Cerrar = nullptr;
    QLabel *Lb_Ambito = nullptr;
    QFrame *lcabecera = nullptr;
    std::array<QLabel *, 5> Label1{}; // 4
    QLabel *lb_anterior = nullptr;
    std::array<QLabel *, 14> Lb_Eti{};
    std::array<QLabel *, 26> Diputacion{};
    std::array<QFrame *, 8> Line2{};
    QLabel *Lb_pParticip = nullptr;
    ui::Rejilla *Grid_diputacion = nullptr;
    std::array<QPushButton *, 7> col{};
    QPushButton *Row = nullptr;
    ControlDatos Data1;
    ui::Boton3D *Bt_Boton1 = nullptr;
    ui::Boton3D *Bt_Boton2 = nullptr;
    ui::Boton3D *Bt_Boton3 = nullptr;
    std::array<QLabel *, 4> menuIconos{};
    QWidget *pPie = nullptr;

    // Loads one demarcation; nothing when it is the one already shown.
    void CargaDiputacion(const QString &codigo);
    void SeleccionaDemarcacion();
    void Bt_Boton1_Click();
    void Bt_Boton2_Click();
    void Bt_Boton3_Click();
    void menuIconos_Click(int index);

  protected:
    void alCargar() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};
