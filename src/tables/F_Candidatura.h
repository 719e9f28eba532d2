#pragma once
// Candidatures tab: one candidature across the sub-territories of the scope.

#include "tables/F_Participacion.h" // SentenciaSql
#include "ventanas/ControlDatos.h"
#include "ventanas/Ventana.h"

#include <array>

class QFrame;
class QLabel;
class QPushButton;

namespace ui
{
class Rejilla;
class Boton3D;
class Cinta3D;
} // namespace ui

// Vote share of the selected candidature in the scope last loaded (element 0;
// 2015 and 2011); -1 when not available.
inline std::array<double, 7> PVotosActCandidatura{-1, -1, -1, -1, -1, -1, -1};
inline std::array<double, 7> PVotosAntCandidatura{-1, -1, -1, -1, -1, -1, -1};

class F_Candidatura : public Ventana<F_Candidatura>
{
    Q_OBJECT
  public:
    explicit F_Candidatura(QWidget *padre = nullptr);

    QLabel *Lb_Ambito = nullptr;
    QLabel *Lb_cAmbito = nullptr;
    QLabel *LogoPar = nullptr;
    QWidget *pic_actual = nullptr;
    std::array<QLabel *, 6> Label1{}; // 4 (inside pic_actual) and 5
    std::array<QLabel *, 13> Label3{};
    std::array<QLabel *, 6> Escrutinio{};
    QLabel *lb_nombre_ambito = nullptr;
    std::array<QFrame *, 3> Line1{};
    ui::Rejilla *grid_candidaturas = nullptr;
    ControlDatos Data1;
    std::array<QPushButton *, 8> col{}; // 0-3 and 7
    QPushButton *row = nullptr;
    ui::Boton3D *BtComarcas = nullptr;
    std::array<ui::Cinta3D *, 6> ssTramo{};
    QLabel *Picture1 = nullptr;
    QFrame *CabeceraFRM = nullptr;
    QFrame *sh_cabecera = nullptr;

    void BtComarcas_Click();
    void ssTramo_Click(int Index);

  protected:
    void alCargar() override;
};

void CargaCandidaturaPorAmbitos();
void CargaCabeceraCandidatura();
// The selected candidature's RESULTADOS row in the scope, for the CLAVE given.
SentenciaSql ComponeSqlResultadoCandidatura(const QString &clave);
// Makes the scope's winner (GANADOR_ACT = 1) the selected candidature.
void BuscaCandidaturaGanadora(const QString &clave);
// SQL of the candidature grid for a scope level.
SentenciaSql SqlRejillaCandidatura(int nivel);
