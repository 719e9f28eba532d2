#pragma once
// Modal window with the previous election's count of the scope.

#include "ventanas/ControlDatos.h"
#include "ventanas/Ventana.h"

#include <QDialog>
#include <array>

class QFrame;
class QLabel;
class QPushButton;

namespace ui
{
class Rejilla;
class Boton3D;
} // namespace ui

class F_Escrutinio_Anterior : public Ventana<F_Escrutinio_Anterior, QDialog>
{
    Q_OBJECT
  public:
    explicit F_Escrutinio_Anterior(QWidget *padre = nullptr);

    // Loads the window afresh, shows it modally and unloads it when it closes.
    static void Cargar();

    QWidget *LaCaption = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Cerrar = nullptr;
    std::array<QFrame *, 2> ln{};
    QLabel *Lb_Ambito = nullptr;
    QWidget *pic_actual = nullptr;
    std::array<QLabel *, 5> Label1{}; // 4
    std::array<QLabel *, 9> Label3{};
    std::array<QLabel *, 21> Escrutinio{}; // 0-8, 18, 20
    std::array<QFrame *, 7> Line1{};
    QFrame *sh_cabecera = nullptr;
    QLabel *Lb_pParticip = nullptr;
    ui::Rejilla *Grid_Escrutinio = nullptr;
    std::array<QPushButton *, 8> col{}; // 0-3 and 7
    QPushButton *row = nullptr;
    ControlDatos Data1;
    QWidget *pMenuBotones = nullptr;
    ui::Boton3D *btAceptar = nullptr;

    void CargaEscrutinioAnterior();
    void CargaResumenEscrutinioAnterior();

  protected:
    void alCargar() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
};
