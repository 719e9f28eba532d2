#pragma once
// Candidature map window: how the selected candidature did in each territory,
// in one of three modes (share against its mean, change against 2011, most
// voted now and before), with one legend panel per mode.

#include "platform/ui/Boton3D.h"
#include "ventanas/MarcoVista.h"
#include "ventanas/Ventana.h"

#include <array>

class QFrame;
class QLabel;
class LienzoMapa;

class f_PintaMapasCandidaturas : public Ventana<f_PintaMapasCandidaturas>
{
    Q_OBJECT
  public:
    explicit f_PintaMapasCandidaturas(QWidget *padre = nullptr);

    General::MarcoVista marco;
    QLabel *lb_selec = nullptr;
    QLabel *LogoPar = nullptr;
    QLabel *lb_candi = nullptr;
    // Mode 1 legend.
    QWidget *pLeyendaPorcentaje = nullptr;
    std::array<QFrame *, 4> P_Media{};
    std::array<QLabel *, 4> Lb_Media{};
    QLabel *Label2 = nullptr;
    QLabel *MediaP = nullptr;
    // Mode 2 legend.
    QWidget *pLeyendaSubeBaja = nullptr;
    std::array<QFrame *, 6> P_Var{};
    std::array<QLabel *, 6> Lb_Var{};
    QLabel *cVariacion = nullptr;
    QLabel *M_votos = nullptr;
    // Mode 3 legend.
    QWidget *pGanaPierde = nullptr;
    std::array<QFrame *, 4> P_Comp{};
    std::array<QLabel *, 12> Label19{};
    QLabel *Lb_Anios = nullptr;
    QLabel *Label24 = nullptr;
    QLabel *Label25 = nullptr;
    // Mode buttons.
    QWidget *Picture2 = nullptr;
    std::array<ui::Boton3D *, 3> btTipoMapa{};
    QLabel *Label1 = nullptr;
    QWidget *Picture1 = nullptr;
    LienzoMapa *pMapa = nullptr;

    // Click of btTipoMapa(indice): repaints the loaded map in mode indice + 1.
    void PulsaTipoMapa(int indice);

  protected:
    void alCargar() override;
    void alDescargar() override;
    void resizeEvent(QResizeEvent *e) override;

  private:
    // Title followed by " - " and the text of each disabled mode button.
    void reconstruyeTitulo(bool mayusculas);
};
