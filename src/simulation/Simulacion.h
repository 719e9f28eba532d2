#pragma once
// Seat simulation services (placeholder until the simulation is built: the
// analysis database is opened and linked; the loaders only show their windows).

#include <QString>
#include <cstdint>

class QWidget;
namespace ui
{
class Boton3D;
}

namespace General
{

// Opens analisis.mdb in RutaAnalisis and links CANDIDATURAS and RESULTADOS of
// the election database into it. Every step ignores its own failure.
void AbreBaseAnalisis();
// Loads the simulation view of the current scope into F_Analisis and shows it.
void PreparaSimulacion();
// Loads the distance to the last seat into F_Distancia and shows it.
void CalculaDistancia();
// The button of an analysis window that switches the tab to the other
// sub-view, `destino` (0 simulation, 1 distance); a click during another
// action is dropped and a failed load is reported.
ui::Boton3D *creaBotonSubvistaAnalisis(QWidget *ventana, const QString &nombre, const QString &texto,
                                       std::int16_t destino);

} // namespace General
