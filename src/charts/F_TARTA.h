#pragma once
// Seat hemicycle of a municipio: the 2015 councillors as sectors of a half
// ring in the count grid's order, with a legend of colour boxes and siglas.
// The data (module Escrutinio) is loaded when the window loads, before it
// opens, and drawn once, at the first resize; the pictures keep their drawing.

#include "ventanas/MarcoVista.h"
#include "ventanas/Ventana.h"

class LienzoMapa;

class F_TARTA : public Ventana<F_TARTA>
{
    Q_OBJECT
  public:
    explicit F_TARTA(QWidget *padre = nullptr);

    General::MarcoVista marco;
    QWidget *Picture4 = nullptr;
    LienzoMapa *Picture3 = nullptr; // 2015 legend
    LienzoMapa *Picture1 = nullptr; // 2015 hemicycle
    LienzoMapa *Picture7 = nullptr; // 2011 legend (stays blank)
    LienzoMapa *Picture2 = nullptr; // 2011 hemicycle (stays blank)

  protected:
    void alCargar() override;
    void resizeEvent(QResizeEvent *e) override;

  private:
    bool primerRedimensionado_ = false;
};
