#pragma once
// The shell's own procedures of module General: start-up and session, and
// the view and toolbar dispatchers. Subsystems reach the dispatchers only
// through the services table (estado/Servicios.h).

namespace General
{

// Entry procedure. Needs a QApplication. Returns false when the program must
// end at once (second copy, failed start-up step); then the exit code is in
// *codigoSalida.
bool Main(int *codigoSalida = nullptr);
// Another copy was started: brings this one to the front (its open message
// first, so a copy stuck on a start-up error shows that error).
void TraeAlFrente();
// Releases the open databases; Main has it run when the application object goes away.
void CierraBases();
// Whether Main looks for a running copy (tests that start the shell turn it off).
inline bool InstanciaUnicaActiva = true;

void IniciaSesion();

void MuestraVista();
// MuestraVista for an operator's click: a view that fails to load is reported,
// no table window stays in front with half-loaded figures, and the next
// display loads it again. False when it failed.
bool MuestraVistaAvisando();
void ActualizaIconos();
void HabilitaIcono(int icono, bool habilitado);
void CierraGraficos();
void EjecutaOpcionMenu(int icono);
void ImprimeInforme();

} // namespace General
