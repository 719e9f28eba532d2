#pragma once
// Seat simulation services (placeholder until the simulation is built: the
// analysis database is opened and linked; the loaders only show their windows).

namespace General
{

// Opens analisis.mdb in RutaAnalisis and links CANDIDATURAS and RESULTADOS of
// the election database into it. Every step ignores its own failure.
void AbreBaseAnalisis();
// Loads the simulation view of the current scope into F_Analisis and shows it.
void PreparaSimulacion();
// Loads the distance to the last seat into F_Distancia and shows it.
void CalculaDistancia();

} // namespace General
