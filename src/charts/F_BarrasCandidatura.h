#pragma once
// One-candidature bar chart window (placeholder: shows its frame).

#include "ventanas/MarcoVista.h"
#include "ventanas/Ventana.h"

class F_BarrasCandidatura : public Ventana<F_BarrasCandidatura>
{
    Q_OBJECT
  public:
    explicit F_BarrasCandidatura(QWidget *padre = nullptr);
    General::MarcoVista marco;

  protected:
    void alCargar() override;
};
