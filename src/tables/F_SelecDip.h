/*
 * A dialog on the Ventana base whose controls are public fields: a caption widget, a close label,
 * the grid table1 with its data control Data1, and a button panel with btAceptar.
 * controles::barraTitulo and controles::cierre make the window the event filter of controls with
 * these names, and eventFilter is the override that receives those events.
 */
#pragma once
// Modal list from which the provincial-council window picks a demarcation.

#include "ventanas/ControlDatos.h"
#include "ventanas/Ventana.h"

#include <QDialog>

class QLabel;

namespace ui
{
class Rejilla;
class Boton3D;
} // namespace ui

class F_SelecDip : public Ventana<F_SelecDip, QDialog>
{
    Q_OBJECT
  public:
    explicit F_SelecDip(QWidget *padre = nullptr);

    QWidget *LaCaption = nullptr;
    QLabel *Cerrar = nullptr;
    ui::Rejilla *table1 = nullptr;
    QWidget *pMenubotones = nullptr;
    ui::Boton3D *btAceptar = nullptr;
    ControlDatos Data1;

    void btAceptar_Click();
    void Cerrar_Click();

  protected:
    void alCargar() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};
