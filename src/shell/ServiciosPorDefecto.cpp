/*
 * Builds the services table the running program uses, filling each entry with a lambda that
 * forwards to the real subsystem procedure or window. The table-window entries are filled first by
 * serviciosTablasPorDefecto, and the simulation, pop-up chart and map, printing, export and menu
 * entries are set after them. Pop-up windows are chosen by view mode and tab index and loaded
 * through their class's static carga. descargaEmergente looks for the class whose current instance
 * is the given widget and unloads only that class. Entries that read the main window return null
 * or an empty pixmap while no frmMenu instance exists.
 */
#include "shell/ServiciosPorDefecto.h"

#include "charts/F_BarrasCandidatura.h"
#include "charts/F_BarrasEscrutinio.h"
#include "charts/F_BarrasParticipacion.h"
#include "charts/F_TARTA.h"
#include "estado/General.h"
#include "export/copia.h"
#include "maps/PintaMapas.h"
#include "maps/f_PintaMapas.h"
#include "maps/f_PintaMapasCandidaturas.h"
#include "maps/f_PintaMapasResultados.h"
#include "printing/F_Imprimir.h"
#include "shell/Principal.h"
#include "shell/frmMenu.h"
#include "simulation/Simulacion.h"

namespace General
{

namespace
{

// Forwards to the class's static loader as a plain QWidget pointer, so one switch can return any
// of the pop-up classes.
template <class W> QWidget *carga()
{
    return W::carga();
}

// Unloads W only when w is W's current instance. The bool result lets callers chain classes with
// ||, so the search stops at the first class that matches. A widget that no class owns unloads
// nothing.
template <class W> bool descargaSiEs(QWidget *w)
{
    if (W::instancia() != w)
        return false;
    W::descarga();
    return true;
}

} // namespace

Servicios serviciosPorDefecto()
{
    Servicios s;
    serviciosTablasPorDefecto(s);
    s.PreparaSimulacion = [] { General::PreparaSimulacion(); };
    s.CalculaDistancia = [] { General::CalculaDistancia(); };
    // The mode picks the family of pop-up and ficha picks the tab. For example, VistaBarras with
    // ficha 1 loads F_BarrasEscrutinio. VistaTarta ignores ficha. Any other pair returns null and
    // loads nothing.
    s.cargaEmergente = [](int modo, int ficha) -> QWidget * {
        switch (modo) {
        case VistaMapa:
            if (ficha == 0)
                return carga<f_PintaMapas>();
            if (ficha == 1)
                return carga<f_PintaMapasResultados>();
            if (ficha == 2)
                return carga<f_PintaMapasCandidaturas>();
            return nullptr;
        case VistaBarras:
            if (ficha == 0)
                return carga<F_BarrasParticipacion>();
            if (ficha == 1)
                return carga<F_BarrasEscrutinio>();
            if (ficha == 2)
                return carga<F_BarrasCandidatura>();
            return nullptr;
        case VistaTarta:
            return carga<F_TARTA>();
        default:
            return nullptr;
        }
    };
    s.descargaEmergente = [](QWidget *w) {
        // Because || short-circuits, at most one window is unloaded, and F_TARTA is tried last.
        descargaSiEs<f_PintaMapas>(w) || descargaSiEs<f_PintaMapasResultados>(w) ||
            descargaSiEs<f_PintaMapasCandidaturas>(w) || descargaSiEs<F_BarrasParticipacion>(w) ||
            descargaSiEs<F_BarrasEscrutinio>(w) || descargaSiEs<F_BarrasCandidatura>(w) ||
            descargaSiEs<F_TARTA>(w);
    };
    s.CargaMapa = [](QWidget *pMapa, const QString &clave, bool porNivel) {
        PintaMapas::CargaMapa(pMapa, clave, porNivel);
    };
    s.muestraImprimirModal = [] {
        // exec runs only while the loaded window is still the current instance. The descarga that
        // follows runs in every case, so the dialog never outlives the call.
        F_Imprimir *w = F_Imprimir::carga();
        if (F_Imprimir::instancia() == w) // the load handler may have unloaded it
            w->exec();
        F_Imprimir::descarga();
    };
    s.cargaImprimir = [] {
        // Follows the same load, check and unload road as the modal entry, but without exec. The
        // window is moved to y = -666 (integer -10000/15), keeping its x, before it is unloaded.
        F_Imprimir *w = F_Imprimir::carga();
        if (F_Imprimir::instancia() == w)
            w->move(w->x(), -10000 / 15);
        F_Imprimir::descarga();
    };
    s.CopiaHojaParticipacion = [](std::int16_t &modo) { copia::CopiaHojaParticipacion(modo); };
    s.CopiaHojaEscrutinio = [](std::int16_t &modo) { copia::CopiaHojaEscrutinio(modo); };
    s.CopiaHojaCandidatura = [](std::int16_t &modo) { copia::CopiaHojaCandidatura(modo); };
    s.CapturaFormulario = [](QWidget *w) { return copia::CapturaFormulario(w); };
    s.CopiaOGuardaImagen = [](QWidget *w, std::int16_t modo) { copia::CopiaOGuardaImagen(w, modo); };
    s.MuestraVistaAvisando = [] { return MuestraVistaAvisando(); };
    s.EjecutaOpcionMenu = [](int icono) { EjecutaOpcionMenu(icono); };
    s.ImprimeInforme = [] { ImprimeInforme(); };
    s.HabilitaIcono = [](int icono, bool habilitado) { HabilitaIcono(icono, habilitado); };
    s.datosPartidos = []() -> db::Recordset * {
        // Data1 and logoPic belong to the main window, so these two entries give null while
        // frmMenu has no instance.
        frmMenu *menu = frmMenu::instancia();
        return menu ? &menu->Data1 : nullptr;
    };
    s.logoMenu = []() -> QLabel * {
        frmMenu *menu = frmMenu::instancia();
        return menu ? menu->logoPic : nullptr;
    };
    s.imagenMenu = [](int indice) {
        frmMenu *menu = frmMenu::instancia();
        // With no menu, the result is a default-constructed, empty QPixmap.
        return menu ? menu->ListaMenu.imagen(indice) : QPixmap();
    };
    return s;
}

} // namespace General
