#pragma once
// The services the shell's dispatchers call in other subsystems, and the few
// the subsystems call back in the shell, gathered in one replaceable table:
// the dispatchers can be driven against recording fakes, and no subsystem
// includes a shell header. The shell installs the defaults, which call the
// real procedures and windows by name (instalaServiciosPorDefecto); tests
// swap single entries and call restableceServicios() when done.

#include <QPixmap>
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>

class QLabel;
class QWidget;

namespace db
{
class Recordset;
}

namespace General
{

// The five table views as (tab, sub-view), in start-up order.
inline constexpr std::pair<int, int> VistasTabla[5] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}};

struct Servicios {
    // Loaders of the table views (each fills and shows its window).
    std::function<void()> CargaParticipacion;
    std::function<void()> CargaEscrutinio;
    std::function<void()> CargaCandidaturaPorAmbitos;
    std::function<void()> PreparaSimulacion;
    std::function<void()> CalculaDistancia;
    // Winner of the scope for the given band becomes the selected candidature.
    std::function<void(const QString &tramo)> BuscaCandidaturaGanadora;

    // Table window of a tab and sub-view (nullptr when there is none or it is
    // not loaded); cargaVentanasTabla loads the five of them, in start-up order.
    std::function<QWidget *(int ficha, int subvista)> ventanaTabla;
    std::function<void()> cargaVentanasTabla;
    // Unloads the five table windows, in start-up order.
    std::function<void()> descargaVentanasTabla;

    // Pop-up window of a view (1 map, 2 bar chart, 3 hemicycle) and tab:
    // cargaEmergente loads it (running its load handler) and returns it;
    // descargaEmergente runs its unload handler and deletes it.
    std::function<QWidget *(int modo, int ficha)> cargaEmergente;
    std::function<void(QWidget *)> descargaEmergente;
    std::function<void(QWidget *pMapa, const QString &clave, bool porNivel)> CargaMapa;

    // Print window: shown modally as a preview, or loaded to print at once and unloaded.
    std::function<void()> muestraImprimirModal;
    std::function<void()> cargaImprimir;

    // Exports.
    std::function<void(std::int16_t &modo)> CopiaHojaParticipacion;
    std::function<void(std::int16_t &modo)> CopiaHojaEscrutinio;
    std::function<void(std::int16_t &modo)> CopiaHojaCandidatura;
    std::function<QPixmap(QWidget *)> CapturaFormulario;
    std::function<void(QWidget *, std::int16_t modo)> CopiaOGuardaImagen;

    // Called back in the shell by the windows of the subsystems.
    // The view dispatcher for an operator's click (false when the view failed).
    std::function<bool()> MuestraVistaAvisando;
    // The toolbar dispatcher (the view frames' back button is icon "Volver").
    std::function<void(int icono)> EjecutaOpcionMenu;
    // Prints the report the selection flags ask for, or previews it.
    std::function<void()> ImprimeInforme;
    // Enables or disables one toolbar icon of the main window.
    std::function<void(int icono, bool habilitado)> HabilitaIcono;
    // The main window's data control over PARTIDOS, its hidden logo picture,
    // and a picture of its menu image list (null when the main window is not loaded).
    std::function<db::Recordset *()> datosPartidos;
    std::function<QLabel *()> logoMenu;
    std::function<QPixmap(int indice)> imagenMenu;
};

Servicios &servicios();
// Back to the installed defaults (an empty table when none were installed).
void restableceServicios();
// Installs the procedure that builds the default table, and applies it to a
// table that has none yet.
void instalaServiciosPorDefecto(Servicios (*porDefecto)());

} // namespace General
