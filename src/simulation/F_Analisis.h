#pragma once
// Seat simulation window of the analysis tab (placeholder: frame, scope
// caption and the button to the distance view).

#include "platform/ui/Boton3D.h"
#include "ventanas/MarcoVista.h"
#include "ventanas/Ventana.h"

class QSpinBox;

class F_Analisis : public Ventana<F_Analisis>
{
    Q_OBJECT
  public:
    explicit F_Analisis(QWidget *padre = nullptr);
    General::MarcoVista marco;
    ui::Boton3D *Bt_Distancia = nullptr;
    QSpinBox *Cambio = nullptr; // vote-moving up-down control

  protected:
    void alCargar() override;
};
