#pragma once
// Turnout map window: the map of the scope coloured in four classes around
// the scope's mean turnout, with its legend.

#include "ventanas/MarcoVista.h"
#include "ventanas/Ventana.h"

#include <array>

class QFrame;
class QLabel;
class LienzoMapa;

class f_PintaMapas : public Ventana<f_PintaMapas>
{
    Q_OBJECT
  public:
    explicit f_PintaMapas(QWidget *padre = nullptr);

    General::MarcoVista marco;
    QLabel *Label2 = nullptr;           // "Media = "
    QLabel *MediaP = nullptr;           // the mean
    std::array<QFrame *, 4> P_Media{};  // classes 1..4, top to bottom
    std::array<QLabel *, 4> Lb_Media{}; // texts, index 3 at the top
    QLabel *lb_selec = nullptr;
    QWidget *Picture1 = nullptr;
    LienzoMapa *pMapa = nullptr;

  protected:
    void alCargar() override;
    void alDescargar() override;
};
