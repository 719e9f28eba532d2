#pragma once
// Seat hemicycle window (placeholder: shows its frame).

#include "ventanas/MarcoVista.h"
#include "ventanas/Ventana.h"

class F_TARTA : public Ventana<F_TARTA>
{
    Q_OBJECT
  public:
    explicit F_TARTA(QWidget *padre = nullptr);
    General::MarcoVista marco;

  protected:
    void alCargar() override;
};
