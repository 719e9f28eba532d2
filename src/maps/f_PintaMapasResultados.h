#pragma once
// Winners map window: each territory in the colour of its winning
// candidature, with a scrolling legend of the winners and their logos.

#include "ventanas/MarcoVista.h"
#include "ventanas/Ventana.h"

#include <array>

class QFrame;
class QLabel;
class QScrollBar;
class LienzoMapa;

class f_PintaMapasResultados : public Ventana<f_PintaMapasResultados>
{
    Q_OBJECT
  public:
    explicit f_PintaMapasResultados(QWidget *padre = nullptr);

    // Row pitch and box height of the legend, in pixels.
    static constexpr int AltoFila = 59;

    General::MarcoVista marco;
    QLabel *lb_selec = nullptr;
    QWidget *pContiene = nullptr;
    QScrollBar *scrollLeyenda = nullptr;
    QWidget *pLeyenda = nullptr;
    std::array<QFrame *, 22> ln{};
    std::array<QFrame *, 21> caja{};
    std::array<QLabel *, 22> logopar{};
    std::array<QLabel *, 22> lb_sigla{};
    QWidget *Picture1 = nullptr;
    LienzoMapa *pMapa = nullptr;

    // Lays out legend rows 0..NumFilasLeyenda from the legend tables.
    void MuestraLeyenda();

  protected:
    void alCargar() override;
    void alDescargar() override;
    void resizeEvent(QResizeEvent *e) override;
};
