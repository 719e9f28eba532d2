#pragma once
// Distance-to-the-last-seat window of the analysis tab (placeholder: frame,
// scope caption, the button back to the simulation and the resize grip).

#include "platform/ui/Boton3D.h"
#include "ventanas/MarcoVista.h"
#include "ventanas/Redimensionado.h"
#include "ventanas/Ventana.h"

class F_Distancia : public Ventana<F_Distancia>
{
    Q_OBJECT
  public:
    explicit F_Distancia(QWidget *padre = nullptr);
    General::MarcoVista marco;
    ui::Boton3D *Bt_Reparto = nullptr;
    ctlResizer *ctlResizer1 = nullptr;

  protected:
    void alCargar() override;
};
