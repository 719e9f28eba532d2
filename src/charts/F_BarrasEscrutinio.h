#pragma once
// Count bar chart window (placeholder: shows its frame).

#include "shell/MarcoVista.h"
#include "shell/Ventana.h"

class F_BarrasEscrutinio : public Ventana<F_BarrasEscrutinio>
{
    Q_OBJECT
  public:
    explicit F_BarrasEscrutinio(QWidget *padre = nullptr);
    General::MarcoVista marco;

  protected:
    void alCargar() override;
};
