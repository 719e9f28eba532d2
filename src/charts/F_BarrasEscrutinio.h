#pragma once
// Count bar chart window (placeholder: shows its frame).

#include "ventanas/MarcoVista.h"
#include "ventanas/Ventana.h"

class F_BarrasEscrutinio : public Ventana<F_BarrasEscrutinio>
{
    Q_OBJECT
  public:
    explicit F_BarrasEscrutinio(QWidget *padre = nullptr);
    General::MarcoVista marco;

  protected:
    void alCargar() override;
};
