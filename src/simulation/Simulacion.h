#pragma once
// Seat simulation services: the analysis database, the simulation and
// distance loads of the analysis tab, and the D'Hondt allocation of the
// simulation grid.

#include <QString>
#include <cstdint>

class QWidget;
namespace db
{
class Error;
}
namespace ui
{
class Boton3D;
}

namespace General
{

// Opens "analisis.mdb" in RutaAnalisis (creating it with its working tables
// when there is none) and links CANDIDATURAS and RESULTADOS of the election
// database into it, read-only. Reports nothing: when the file can be neither
// opened nor created, or the election tables cannot be linked into it,
// BaseAnalisis stays unset and MotivoSinBaseAnalisis says why; the analysis
// tab tells the operator.
// A damaged file, or one in the Jet format, is moved aside (see
// BaseAnalisisApartada) and a fresh one created in its place. A file held by
// another program is left where it is: MotivoSinBaseAnalisis says it is
// locked.
void AbreBaseAnalisis();
inline QString MotivoSinBaseAnalisis;
// Where AbreBaseAnalisis kept the file it replaced ("" when none), and
// whether that file was in the Jet format rather than damaged.
inline QString BaseAnalisisApartada;
inline bool BaseAnalisisApartadaJet = false;
// Tells the operator, once, that the analysis database was damaged (or in a
// format the simulation does not write) and replaced, and where the old
// file was kept; nothing when it was not.
void AvisaBaseAnalisisRenovada();
// The password of the election database as the links give it: the setting
// ClaveEnlaceElecciones, else the one start-up opens the database with.
[[nodiscard]] QString ClaveEnlaceElecciones();

// Loads the simulation view of the current scope into F_Analisis and shows it.
void PreparaSimulacion();
// Allocates the seats of the simulation grid by D'Hondt with the seats to
// elect and the threshold of F_Analisis; a value typed in either field and
// not yet checked gets the field's own check first. Every row's simulated
// percentage follows its simulated votes. A municipio of open lists keeps
// its seats elected: nothing is allocated, only the percentages are
// rewritten. Throws db::Error, and
// Analisis::EscanosFueraDeRango for a seat count it cannot allocate.
void RepartoConcejales();
// Loads the distance to the last seat of the current municipio into
// F_Distancia and shows it.
void CalculaDistancia();

// Councils of municipios of up to 250 inhabitants (population band "1") are
// elected on open lists: each voter marks candidates and the most voted
// ones are elected. Their list votes are sums of candidate votes, not
// ballots, and no D'Hondt allocation of them gives those councils, so both
// analysis views show the councillors elected and say why, in these words.
[[nodiscard]] QString TextoListasAbiertas();

// The button of an analysis window that switches the tab to the other
// sub-view, `destino` (0 simulation, 1 distance); a click during another
// action is dropped and a failed load is reported.
ui::Boton3D *creaBotonSubvistaAnalisis(QWidget *ventana, const QString &nombre, const QString &texto,
                                       std::int16_t destino);

// Tells the operator that a change of the simulation could not be stored,
// and that the file is locked when another program holds it (the detail
// goes to standard error).
void AvisaFalloSimulacion(const db::Error &error);

} // namespace General
