#pragma once
// Turnout bar chart window (placeholder: shows its frame). Its scale is twips.

#include "ventanas/MarcoVista.h"
#include "ventanas/Ventana.h"

class F_BarrasParticipacion : public Ventana<F_BarrasParticipacion>
{
    Q_OBJECT
  public:
    explicit F_BarrasParticipacion(QWidget *padre = nullptr);
    General::MarcoVista marco;

  protected:
    void alCargar() override;
};
