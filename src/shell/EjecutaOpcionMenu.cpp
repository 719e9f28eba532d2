// Toolbar dispatcher: print, preview, copy, save, the switch between the
// tables and the map, bar-chart and hemicycle views, and help.
#include "estado/Fallos.h"
#include "estado/General.h"
#include "estado/Servicios.h"
#include "maps/PintaMapas.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/Dialogos.h"
#include "shell/Cierre.h"
#include "shell/Principal.h"
#include "shell/frmMenu.h"
#include "ventanas/Formularios.h"
#include "ventanas/MarcoVista.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <array>
#include <exception>

namespace General
{

namespace
{

// Maps a view mode and tab to the object name of its pop-up. VistaTarta ignores the tab. Maps and
// bar charts have one window per tab 0 to 2. Any other tab or mode gives nullptr. For example,
// VistaMapa with tab 1 gives "F_PINTAMAPASRESULTADOS".
const char *nombreEmergente(int modo, int ficha)
{
    static const char *const mapas[3] = {"F_PINTAMAPAS", "F_PINTAMAPASRESULTADOS",
                                         "F_PINTAMAPASCANDIDATURAS"};
    static const char *const barras[3] = {"F_BARRASPARTICIPACION", "F_BARRASESCRUTINIO",
                                          "F_BARRASCANDIDATURA"};
    if (modo == VistaTarta)
        return "F_TARTA";
    if (ficha < 0 || ficha > 2)
        return nullptr;
    if (modo == VistaMapa)
        return mapas[ficha];
    if (modo == VistaBarras)
        return barras[ficha];
    return nullptr;
}

// The open pop-up window of a view over the current tab.
QWidget *ventanaDeVista(int modo)
{
    const char *nombre = nombreEmergente(modo, FichaSeleccionada);
    if (!nombre)
        return nullptr;
    // The name is upper-cased to match the all-caps names above; the first match wins.
    for (QWidget *w : ventanasEmergentes())
        if (w->objectName().toUpper() == QLatin1String(nombre))
            return w;
    return nullptr;
}

void procesaEventos()
{
    QApplication::processEvents();
}

void habilita(int icono, bool habilitado)
{
    // Does nothing without a main window; icono indexes menuIconos unchecked, so it must be one of
    // the nine icons.
    if (frmMenu *menu = frmMenu::instancia())
        menu->menuIconos[icono]->setEnabled(habilitado);
}

// Icons 4 to 7: the icon of the view in front shows its selected picture,
// the others the picture of their enabled state.
void repintaIconosVista()
{
    frmMenu *menu = frmMenu::instancia();
    if (!menu)
        return;
    // Both tables are indexed by ModoVistaSeleccionado, so the mode must lie in 0 to 3 in the
    // order of this list.
    static const int iconoDeVista[4] = {IconoVolver, IconoMapa, IconoBarras, IconoTarta};
    static const int seleccionada[4] = {19, 21, 22, 20};
    const int actual = iconoDeVista[ModoVistaSeleccionado];
    for (int i = IconoVolver; i <= IconoBarras; ++i) {
        if (i == actual)
            menu->ponImagenIcono(i, seleccionada[ModoVistaSeleccionado]);
        else
            menu->ponImagenIcono(i, menu->menuIconos[i]->isEnabled() ? i + 1 : i + 10);
    }
}

void haciaDentro(QWidget *w)
{
    frmMenu *menu = frmMenu::instancia();
    if (!w)
        return;
    // Without a main window the pop-up is only shown and raised, left where it is; a null window
    // does nothing.
    if (menu)
        w->setParent(menu, Qt::Widget);
    w->show();
    w->raise();
}

void habilitaAmbito(bool habilitado)
{
    if (frmMenu *menu = frmMenu::instancia())
        menu->btSelAmbito->setEnabled(habilitado);
}

// What a failed action puts back: the toolbar, the view and the scope button
// as they were before the click.
struct EstadoBarra {
    // Nine icons are saved, the same range EjecutaOpcionMenu accepts.
    std::int16_t modo = 0;
    std::array<bool, 9> habilitados{};
    std::array<int, 9> imagenes{};
    bool ambito = true;
    bool mapa = false, grafico = false, tarta = false;

    static EstadoBarra toma()
    {
        EstadoBarra e;
        e.modo = ModoVistaSeleccionado;
        e.mapa = ImprimiendoMapa;
        e.grafico = ImprimiendoGrafico;
        e.tarta = ImprimiendoTarta;
        // Without a main window only the view mode and report flags are saved; restaura then puts
        // back just those.
        if (frmMenu *menu = frmMenu::instancia()) {
            for (int i = 0; i < 9; ++i) {
                e.habilitados[i] = menu->menuIconos[i]->isEnabled();
                e.imagenes[i] = menu->imagenIcono(i);
            }
            e.ambito = menu->btSelAmbito->isEnabled();
        }
        return e;
    }
    void restaura() const
    {
        ModoVistaSeleccionado = modo;
        ImprimiendoMapa = mapa;
        ImprimiendoGrafico = grafico;
        ImprimiendoTarta = tarta;
        if (frmMenu *menu = frmMenu::instancia()) {
            for (int i = 0; i < 9; ++i) {
                menu->menuIconos[i]->setEnabled(habilitados[i]);
                menu->ponImagenIcono(i, imagenes[i]);
            }
            menu->btSelAmbito->setEnabled(ambito);
        }
    }
};

// The report flag of a pop-up view; the tables have none (nullptr).
bool *flagDeVista(int modo)
{
    switch (modo) {
    case VistaMapa:
        return &ImprimiendoMapa;
    case VistaBarras:
        return &ImprimiendoGrafico;
    case VistaTarta:
        return &ImprimiendoTarta;
    default:
        return nullptr;
    }
}

void caminoImprimir(int modo)
{
    habilita(IconoImprimir, false);
    // Without a printer nothing is printed, but the icon is still enabled again. If ImprimeInforme
    // throws, the flag and icon are left set; EjecutaOpcionMenu's snapshot puts both back.
    if (HayImpresora()) {
        bool *flag = flagDeVista(modo);
        if (flag)
            *flag = true;
        ImprimeInforme();
        if (flag)
            *flag = false;
    }
    habilita(IconoImprimir, true);
}

void caminoPrevia(int modo)
{
    habilita(IconoPrevia, false);
    if (HayImpresora()) {
        // Set before the modal print window opens, as ImprimeInforme does for its preview path.
        VistaPreviaActiva = true;
        bool *flag = flagDeVista(modo);
        if (flag)
            *flag = true;
        servicios().muestraImprimirModal();
        // The print window clears the map flag itself when it unloads.
        if (modo == VistaBarras || modo == VistaTarta)
            *flag = false;
    }
    habilita(IconoPrevia, true);
}

void caminoHoja(int icono)
{
    // Mode 0 copies and mode 1 saves. A tab other than the three does nothing, but the icon still
    // comes back enabled.
    std::int16_t modoCopia = icono == IconoCopiar ? 0 : 1;
    habilita(icono, false);
    Servicios &s = servicios();
    switch (FichaSeleccionada) {
    case FichaParticipacion:
        s.CopiaHojaParticipacion(modoCopia);
        break;
    case FichaEscrutinio:
        s.CopiaHojaEscrutinio(modoCopia);
        break;
    case FichaCandidaturas:
        s.CopiaHojaCandidatura(modoCopia);
        break;
    default:
        break;
    }
    habilita(icono, true);
}

void caminoImagen(int icono, int modo)
{
    const std::int16_t modoCopia = icono == IconoCopiar ? 0 : 1;
    habilita(icono, false);
    // Pending events run first, except when a VistaTarta picture is being saved.
    if (!(modo == VistaTarta && modoCopia == 1))
        procesaEventos();
    QWidget *w = ventanaDeVista(modo);
    // No pop-up for the current view and tab: nothing is captured and the icon comes back at once.
    if (!w) {
        habilita(icono, true);
        return;
    }
    // The window's own scale is kept so restaura can return it after the capture at scale 3.
    const int escala = escalaVentana(w);
    ponEscalaVentana(w, 3);
    QWidget *volver = w->findChild<QWidget *>(QStringLiteral("volver"));
    std::array<QWidget *, 3> botones{};
    std::array<bool, 3> visibles{};
    const bool candidaturas = w->objectName().toUpper() == QLatin1String("F_PINTAMAPASCANDIDATURAS");
    // Put back what the capture hid, also when the capture or the export fails.
    auto restaura = [&] {
        for (int i = 0; i < 3; ++i)
            if (botones[i])
                botones[i]->setVisible(visibles[i]);
        if (volver)
            volver->show();
        ponEscalaVentana(w, escala);
    };
    if (volver)
        volver->hide();
    if (candidaturas) {
        for (int i = 0; i < 3; ++i) {
            botones[i] = w->findChild<QWidget *>(QStringLiteral("btTipoMapa(%1)").arg(i));
            if (botones[i]) {
                // isVisibleTo records whether each button was shown inside w, so restaura reshows
                // only those that were.
                visibles[i] = botones[i]->isVisibleTo(w);
                botones[i]->hide();
            }
        }
    }
    try {
        // Lets the hidden controls and the new scale repaint before the window is captured.
        procesaEventos();
        const QPixmap imagen = servicios().CapturaFormulario(w);
        // The picture also goes into the window's target label when it has one.
        if (QLabel *destino = destinoImagen(w))
            destino->setPixmap(imagen);
        servicios().CopiaOGuardaImagen(w, modoCopia);
        procesaEventos();
    } catch (...) {
        restaura();
        // Rethrown so EjecutaOpcionMenu restores the toolbar and reports the failure.
        throw;
    }
    restaura();
    if (modo == VistaMapa || modo == VistaBarras)
        procesaEventos();
    habilita(icono, true);
}

void caminoAbrir(int nuevo)
{
    const int desde = ModoVistaSeleccionado;
    // Coming from the tables there is no pop-up to close.
    QWidget *anterior = desde != VistaTablas ? ventanaDeVista(desde) : nullptr;
    if (desde == VistaTarta)
        habilitaAmbito(true);
    // The scope button is disabled only when VistaTarta opens from the tables. Leaving VistaTarta
    // for any view enables it again.
    if (nuevo == VistaTarta && desde == VistaTablas)
        habilitaAmbito(false);
    // The mode and icons change before the window loads. If loading fails, EjecutaOpcionMenu's
    // snapshot returns them.
    ModoVistaSeleccionado = static_cast<std::int16_t>(nuevo);
    if (nuevo == VistaBarras)
        habilita(IconoBarras, false);
    repintaIconosVista();

    Servicios &s = servicios();
    QWidget *nueva = nullptr;
    try {
        if (nuevo == VistaMapa) {
            // The map level follows the selected scope before the map window loads, and the map is
            // drawn for CodigoAmbitoSeleccionado.
            PintaMapas::NivelMapa = NivelAmbitoSeleccionado;
            nueva = s.cargaEmergente(VistaMapa, FichaSeleccionada);
            if (nueva) {
                QWidget *pMapa = nueva->findChild<QWidget *>(QStringLiteral("pMapa"));
                s.CargaMapa(pMapa, CodigoAmbitoSeleccionado, true);
                haciaDentro(nueva);
            }
        } else if (nuevo == VistaBarras) {
            nueva = s.cargaEmergente(VistaBarras, FichaSeleccionada);
            haciaDentro(nueva);
            habilita(IconoBarras, true);
        } else if (nuevo == VistaTarta && NivelAmbitoSeleccionado == NivelMunicipio) {
            nueva = s.cargaEmergente(VistaTarta, FichaSeleccionada);
            haciaDentro(nueva);
        }
    } catch (...) {
        // A window loaded by this call is closed on failure, unless it is the very window being
        // left.
        if (nueva && nueva != anterior)
            cierraEmergente(nueva);
        throw;
    }
    // The window of the view left is closed once the new view is in front.
    cierraEmergente(anterior);
    // The map may settle on another scope than the one selected. The selection then follows the
    // map, and MuestraVista redraws for it.
    if (nuevo == VistaMapa && nueva && PintaMapas::CodigoAmbitoMapa != CodigoAmbitoSeleccionado) {
        CodigoAmbitoSeleccionado = PintaMapas::CodigoAmbitoMapa;
        MuestraVista();
    }
}

void caminoVolver()
{
    QWidget *anterior = ventanaDeVista(ModoVistaSeleccionado);
    if (ModoVistaSeleccionado == VistaTarta)
        habilitaAmbito(true);
    ModoVistaSeleccionado = VistaTablas;
    repintaIconosVista();
    // The old window closes after the mode is back on the tables.
    cierraEmergente(anterior);
}

void caminoAyuda()
{
    habilita(IconoAyuda, false);
    {
        // The wait cursor lasts until the end of this block.
        ui::CursorEspera espera;
        const QString pagina = uneRuta(RutaAyuda, QStringLiteral("inicio.html"));
        // A machine without a browser or launcher refuses the page: say so
        // rather than leave the click without an answer.
        QString problema;
        if (!QFile::exists(pagina))
            problema = Idioma::Literal(QStringLiteral("No se ha encontrado la página de ayuda:\n%1"),
                                       QStringLiteral("No s'ha trobat la pàgina d'ajuda:\n%1"));
        else if (!ui::dialogos().abrirDocumento(pagina))
            problema = Idioma::Literal(
                QStringLiteral(
                    "No se ha podido abrir la página de ayuda:\n%1\n\nNo hay ningún navegador que la "
                    "abra."),
                QStringLiteral("No s'ha pogut obrir la pàgina d'ajuda:\n%1\n\nNo hi ha cap navegador que "
                               "l'obri."));
        if (!problema.isEmpty()) {
            // The wait cursor is put back before the message, so the message is not shown with it.
            espera.restaura();
            // Each text holds %1, which is filled with the page's path.
            ui::dialogos().mensaje(problema.arg(pagina), ui::IconoMensaje::Informacion);
        }
    }
    habilita(IconoAyuda, true);
}

} // namespace

void EjecutaOpcionMenu(int icono)
{
    // A click that arrives while an action lets events run is dropped.
    const AccionExclusiva accion;
    // The guard is held for the whole call. Icons outside 0 to 8 are ignored.
    if (accion.ocupada() || icono < 0 || icono > 8)
        return;

    if (icono == IconoAyuda) {
        // Help runs outside the try below, so its failures are not caught or restored here.
        caminoAyuda();
        return;
    }
    const int modo = ModoVistaSeleccionado;
    // Taken before any step touches the toolbar, so a failure returns it to how it was before the
    // click.
    const EstadoBarra antes = EstadoBarra::toma();
    try {
        switch (icono) {
        case IconoImprimir:
            caminoImprimir(modo);
            break;
        case IconoPrevia:
            caminoPrevia(modo);
            break;
        case IconoCopiar:
        case IconoGuardar:
            // In the tables, copy and save act on the tab's sheet; in a pop-up view they act on
            // its picture.
            if (modo == VistaTablas)
                caminoHoja(icono);
            else
                caminoImagen(icono, modo);
            break;
        case IconoVolver:
            if (modo != VistaTablas)
                caminoVolver();
            break;
        case IconoTarta:
            if (modo != VistaTarta)
                caminoAbrir(VistaTarta);
            break;
        case IconoMapa:
            if (modo != VistaMapa)
                caminoAbrir(VistaMapa);
            break;
        case IconoBarras:
            if (modo != VistaBarras)
                caminoAbrir(VistaBarras);
            break;
        default:
            break;
        }
    } catch (...) {
        // A failing service leaves the program running, as it was before the click.
        antes.restaura();
        InformaFallo(std::current_exception());
    }
}

void ImprimeInforme()
{
    // Main sets PrevisualizarImpresion when no database folder is configured. Then even printing
    // goes through the modal preview; otherwise the print window is loaded directly.
    if (PrevisualizarImpresion) {
        VistaPreviaActiva = true;
        servicios().muestraImprimirModal();
    } else {
        VistaPreviaActiva = false;
        servicios().cargaImprimir();
    }
}

} // namespace General
