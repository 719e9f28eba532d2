#pragma once
// Print and preview window (placeholder until the reports are built: loading
// it runs no job; shown modally it is an empty preview the operator closes).

#include "ventanas/Ventana.h"

class F_Imprimir : public Ventana<F_Imprimir, QDialog>
{
    Q_OBJECT
  public:
    explicit F_Imprimir(QWidget *padre = nullptr);

  protected:
    void alCargar() override;
    void alDescargar() override;
};
