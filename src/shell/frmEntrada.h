#pragma once
// Splash window shown while the program starts; its hot spot starts the
// videos program.

#include "ventanas/CajaImagen.h"
#include "ventanas/Ventana.h"

#include <QFrame>
#include <array>

class frmEntrada : public Ventana<frmEntrada>
{
    Q_OBJECT
  public:
    explicit frmEntrada(QWidget *padre = nullptr);

    QFrame *Shape1 = nullptr;
    std::array<CajaImagen *, 3> lb{}; // 1 is the hot spot; 0 and 2 lie outside the picture
    CajaImagen *lbCerrar = nullptr;

    void lb_Click(int indice);
    void lbCerrar_Click();
    void MuestraVideos();

  protected:
    void alCargar() override;
    void paintEvent(QPaintEvent *e) override;

  private:
    QPixmap fondo_;
};
