// View dispatcher: which table window the main window shows, the per-view
// key caches that spare reloads, and the toolbar's enabling rules.
#include "estado/Fallos.h"
#include "estado/General.h"
#include "estado/Idioma.h"
#include "estado/Servicios.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogos.h"
#include "shell/Cierre.h"
#include "shell/Principal.h"
#include "shell/frmMenu.h"
#include "ventanas/Controles.h"

#include <exception>
#include <memory>
#include <optional>

namespace General
{

namespace
{

QWidget *ventanaTabla(int ficha, int subvista)
{
    return servicios().ventanaTabla ? servicios().ventanaTabla(ficha, subvista) : nullptr;
}

void ponVisible(int ficha, int subvista, bool visible)
{
    if (QWidget *w = ventanaTabla(ficha, subvista))
        w->setVisible(visible);
}

void llama(const std::function<void()> &f)
{
    if (!f)
        return;
    // A tab load issues many reads: one read transaction for all of them. The
    // database is held so the transaction outlives no connection. The file is
    // read first: a lock that another program holds on it (the feeding system
    // writes it at any time) is met there, after one wait, before the loader
    // has touched its window.
    const std::shared_ptr<db::Database> base = BaseElecciones;
    std::optional<db::LecturaAgrupada> lectura;
    if (base) {
        lectura.emplace(*base);
        lectura->asegura();
    }
    f();
}

// The view in front could not be loaded: no window stands for the scope.
bool sinVista = false;

// Nothing of a view loaded before may be printed, copied or charted in its
// place: the icons that act on the view's figures stay off, and the empty
// area says why, until a view is in front again. Only the loaders write the
// counted percentage, so one that stands for the scope before goes too.
void dejaSinVista(const QString &motivo)
{
    sinVista = true;
    for (int icono :
         {IconoImprimir, IconoPrevia, IconoCopiar, IconoGuardar, IconoTarta, IconoMapa, IconoBarras})
        HabilitaIcono(icono, false);
    controles::retiraEscrutadoAjeno();
    if (frmMenu *menu = frmMenu::instancia()) {
        menu->AvisoVista->setText(
            motivo + QStringLiteral("\n\n") +
            Idioma::Literal(QStringLiteral("Pulse la ficha para volver a cargarla."),
                            QStringLiteral("Premeu la fitxa per tornar-la a carregar.")));
        menu->AvisoVista->show();
    }
}

// A view is in front again: print and preview come back (the dispatcher's
// rules gave the other icons their state) and the area's note goes.
void vuelveVista()
{
    if (!sinVista)
        return;
    sinVista = false;
    HabilitaIcono(IconoImprimir, true);
    HabilitaIcono(IconoPrevia, true);
    if (frmMenu *menu = frmMenu::instancia())
        menu->AvisoVista->hide();
}

// Sub-views index arrays of three.
int acota(std::int16_t subvista)
{
    return subvista < 0 ? 0 : (subvista > 2 ? 2 : subvista);
}

} // namespace

void HabilitaIcono(int icono, bool habilitado)
{
    frmMenu *menu = frmMenu::instancia();
    if (!menu || icono < 0 || icono > 8)
        return;
    menu->menuIconos[icono]->setEnabled(habilitado);
    menu->ponImagenIcono(icono, habilitado ? icono + 1 : icono + 10);
}

void ActualizaIconos()
{
    const int ficha = FichaSeleccionada;
    const int nivel = NivelAmbitoSeleccionado;
    HabilitaIcono(IconoCopiar, ficha != FichaAnalisis);
    HabilitaIcono(IconoGuardar, ficha != FichaAnalisis);
    HabilitaIcono(IconoTarta, nivel == NivelMunicipio && ficha == FichaEscrutinio);
    HabilitaIcono(IconoMapa, nivel != NivelDistrito && ficha != FichaAnalisis);
    HabilitaIcono(IconoBarras, ficha == FichaParticipacion || ficha == FichaEscrutinio);
    if (ficha == FichaEscrutinio && SubvistaEscrutinio == 0)
        ReiniciaSeleccionDiputacion(frmMenu::instancia());
    // The distance view exists only for a municipio.
    if (ficha == FichaAnalisis && SubvistaAnalisis != 0 && nivel != NivelMunicipio)
        SubvistaAnalisis = 0;
}

void MuestraVista()
{
    ImprimiendoMapa = ImprimiendoGrafico = ImprimiendoDiputacion = ImprimiendoTarta = false;
    ActualizaIconos();

    // The window shown so far goes (a sub-view without a window has nothing to hide).
    if (FichaMostrada >= FichaParticipacion && FichaMostrada <= FichaAnalisis) {
        const std::int16_t mostradas[4] = {SubvistaParticipacionMostrada, SubvistaEscrutinioMostrada,
                                           SubvistaCandidaturaMostrada, SubvistaAnalisisMostrada};
        ponVisible(FichaMostrada, mostradas[FichaMostrada], false);
    }

    CompruebaBarcelona();
    const QString &clave = CodigoAmbitoSeleccionado;
    const int nivel = NivelAmbitoSeleccionado;
    Servicios &s = servicios();

    switch (FichaSeleccionada) {
    case FichaParticipacion: {
        if (nivel >= NivelMunicipio)
            SubvistaParticipacion = 0;
        const int sv = acota(SubvistaParticipacion);
        if (FichaMostrada == FichaParticipacion && SubvistaParticipacion == SubvistaParticipacionMostrada) {
            ponVisible(0, 0, true);
        } else if (ClavesCargadasParticipacion[sv] != clave) {
            if (sv == 0) {
                AmbitoCambiado = true;
                llama(s.CargaParticipacion);
            }
            ClavesCargadasParticipacion[sv] = clave;
        } else {
            ponVisible(0, 0, true);
        }
        break;
    }
    case FichaEscrutinio: {
        if (nivel == NivelMunicipio)
            SubvistaEscrutinio = 0;
        const int sv = acota(SubvistaEscrutinio);
        if (FichaMostrada == FichaEscrutinio && SubvistaEscrutinio == SubvistaEscrutinioMostrada) {
            ponVisible(1, 0, true);
        } else if (ClavesCargadasEscrutinio[sv] != clave) {
            if (sv == 0)
                llama(s.CargaEscrutinio);
            ClavesCargadasEscrutinio[sv] = clave;
        } else {
            ponVisible(1, 0, true);
        }
        break;
    }
    case FichaCandidaturas: {
        if (nivel == NivelMunicipio)
            SubvistaCandidatura = 0;
        const int sv = acota(SubvistaCandidatura);
        if (FichaMostrada == FichaCandidaturas && SubvistaCandidatura == SubvistaCandidaturaMostrada &&
            CandidaturasCargadas[sv] == CandidaturaSeleccionada) {
            ponVisible(2, 0, true);
        } else if (CandidaturasCargadas[sv] != CandidaturaSeleccionada ||
                   ClavesCargadasCandidatura[sv] != clave) {
            if (sv == 0) {
                llama(s.CargaCandidaturaPorAmbitos);
                ponVisible(2, 0, true);
            }
            // The loader may have replaced the selection by the scope's winner.
            ClavesCargadasCandidatura[sv] = CodigoAmbitoSeleccionado;
            CandidaturasCargadas[sv] = CandidaturaSeleccionada;
        } else {
            ponVisible(2, 0, true);
        }
        break;
    }
    case FichaAnalisis: {
        const int sv = acota(SubvistaAnalisis);
        if (FichaMostrada == FichaAnalisis && SubvistaAnalisis == SubvistaAnalisisMostrada) {
            ponVisible(3, sv, true);
        } else if (ClavesCargadasAnalisis[sv] != clave) {
            if (sv == 0)
                llama(s.PreparaSimulacion);
            else if (sv == 1)
                llama(s.CalculaDistancia);
            ClavesCargadasAnalisis[sv] = CodigoAmbitoSeleccionado;
        } else {
            ponVisible(3, sv, true);
        }
        break;
    }
    default:
        break;
    }

    if (frmMenu *menu = frmMenu::instancia())
        menu->btSelAmbito->setEnabled(!(FichaSeleccionada == FichaAnalisis && SubvistaAnalisis == 1));
    vuelveVista();

    FichaMostrada = FichaSeleccionada;
    SubvistaParticipacionMostrada = SubvistaParticipacion;
    SubvistaEscrutinioMostrada = SubvistaEscrutinio;
    SubvistaCandidaturaMostrada = SubvistaCandidatura;
    SubvistaAnalisisMostrada = SubvistaAnalisis;
}

bool MuestraVistaAvisando()
{
    (void)TomaFalloOmitido();
    std::exception_ptr fallo;
    bool cargada = true;
    try {
        MuestraVista();
        // A loader that skipped a failing step shows what it could read.
        fallo = TomaFalloOmitido();
    } catch (...) {
        fallo = std::current_exception();
        cargada = false;
    }
    if (!fallo)
        return true;
    RegistraFallo(fallo);
    // Shown with what could be read, or not at all: either way the next
    // display of the view loads it again. A loader may have noted its key
    // before it failed (the simulation's does), so the key goes whatever
    // the outcome: a failure that has passed, a lock released, say, then
    // shows the figures instead of an empty window.
    std::array<QString, 3> *caches[4] = {&ClavesCargadasParticipacion, &ClavesCargadasEscrutinio,
                                         &ClavesCargadasCandidatura, &ClavesCargadasAnalisis};
    const std::int16_t subvistas[4] = {SubvistaParticipacion, SubvistaEscrutinio, SubvistaCandidatura,
                                       SubvistaAnalisis};
    if (FichaSeleccionada >= FichaParticipacion && FichaSeleccionada <= FichaAnalisis)
        (*caches[FichaSeleccionada])[acota(subvistas[FichaSeleccionada])] = ClaveEnBlanco;
    const QString texto =
        QStringLiteral("No se han podido cargar los datos de la ficha.\n%1").arg(TextoFallo(fallo));
    if (!cargada) {
        // Whatever the failed loader filled must not pass for the view's figures.
        for (auto [ficha, subvista] : VistasTabla)
            ponVisible(ficha, subvista, false);
        FichaMostrada = -1;
        if (frmMenu *menu = frmMenu::instancia())
            menu->btSelAmbito->setEnabled(true);
        if (FichaSeleccionada == FichaAnalisis && SubvistaAnalisis == 1 &&
            ClavesCargadasAnalisis[0] == CodigoAmbitoSeleccionado) {
            // The distance view gives way to the simulation of the same scope,
            // whose button asks for it again.
            SubvistaAnalisis = SubvistaAnalisisMostrada = 0;
            FichaMostrada = FichaAnalisis;
            ponVisible(FichaAnalisis, 0, true);
            vuelveVista();
        } else {
            dejaSinVista(texto);
        }
    }
    ui::dialogos().mensaje(texto, ui::IconoMensaje::Exclamacion);
    return cargada;
}

void CierraGraficos()
{
    for (QWidget *w : ventanasEmergentes())
        cierraEmergente(w);
    ModoVistaSeleccionado = VistaTablas;
    frmMenu *menu = frmMenu::instancia();
    if (!menu)
        return;
    menu->ponImagenIcono(IconoVolver, 19);
    if (FichaSeleccionada == FichaAnalisis)
        return;
    // Each picture by its icon's state, which the dispatch left (a tab that
    // could not be loaded leaves them off).
    menu->ponImagenIcono(IconoMapa, menu->menuIconos[IconoMapa]->isEnabled() ? 7 : 16);
    if (FichaSeleccionada != FichaCandidaturas)
        menu->ponImagenIcono(IconoBarras, menu->menuIconos[IconoBarras]->isEnabled() ? 8 : 17);
    menu->ponImagenIcono(IconoTarta, menu->menuIconos[IconoTarta]->isEnabled() ? 6 : 15);
}

} // namespace General
