// Start of a session: texts of the language, the scope back to the total and
// the turnout tab in front.
#include "estado/General.h"
#include "estado/Servicios.h"
#include "shell/Principal.h"
#include "shell/frmMenu.h"
#include "simulation/F_Analisis.h"
#include "ventanas/Controles.h"

#include "ventanas/Formularios.h"

namespace General
{

void IniciaSesion()
{
    // The texts of the language are loaded first, because the title and the analysis tooltip below
    // are read through Idioma::Texto.
    Idioma::CargaTextosIdioma();
    DesgloseComarcas = false;
    frmMenu *menu = frmMenu::instancia();
    // The menu may not exist yet. Every step that touches it is skipped then, but the globals are
    // still reset.
    if (menu)
        menu->preparaData1();
    NivelAmbitoSeleccionado = 0;
    // Both slots of every loaded-key cache are blanked, so the next display of any view loads its
    // figures again instead of reusing the previous session's.
    for (auto *cache : {&ClavesCargadasEscrutinio, &ClavesCargadasParticipacion, &ClavesCargadasCandidatura,
                        &ClavesCargadasAnalisis}) {
        (*cache)[0] = ClaveEnBlanco;
        (*cache)[1] = ClaveEnBlanco;
    }
    CandidaturasCargadas[0] = CandidaturasCargadas[1] = QStringLiteral("000");
    TramoSeleccionado = QStringLiteral("0");
    CodigoAutonomia = AutonomiaPorDefecto;
    CodigoProvincia = QStringLiteral("00");
    CodigoComarca = QStringLiteral("00");
    CodigoMunicipio = QStringLiteral("000");
    CodigoDistrito = QStringLiteral("00");
    FichaSeleccionada = 0;
    SubvistaParticipacion = 0;
    // Setting -1, which matches no tab or subview, makes MuestraVista treat everything as not yet
    // shown. It also means a click on tab 0 passes clicFicha's "already in front" test.
    SubvistaParticipacionMostrada = -1;
    FichaMostrada = -1;
    // The scope code is the concatenation of the parts: the default autonomy followed by "00",
    // "00", "000" and "00".
    CodigoAmbitoSeleccionado =
        CodigoAutonomia + CodigoProvincia + CodigoComarca + CodigoMunicipio + CodigoDistrito;
    if (servicios().BuscaCandidaturaGanadora)
        servicios().BuscaCandidaturaGanadora(QStringLiteral("0"));
    TituloAplicacion = Idioma::Texto(9010);
    if (menu) {
        menu->setWindowTitle(Idioma::Texto(9010));
        controles::colorTexto(menu->lbMenu[0], ColorMenuSeleccionado);
        menu->lbMenu[0]->setCursor(cursorMano());
        menu->ponImagenFicha(0, 5);
        menu->lbMenu[0]->setEnabled(true);
        // Tab 0 shows picture 5 as selected, and tabs 1 to 3 show pictures 2 to 4. These are the
        // same pictures frmMenu::alCargar sets.
        for (int i = 1; i <= 3; ++i) {
            controles::colorTexto(menu->lbMenu[i], ColorMenuNormal);
            menu->lbMenu[i]->setEnabled(true);
            menu->ponImagenFicha(i, i + 1);
        }
    }
    ModoVistaSeleccionado = 0;
    if (menu) {
        // Each existing table window is re-parented into the menu as a plain child widget, so it
        // lies inside the main window. Pairs with no window are skipped.
        for (auto [ficha, subvista] : {std::pair{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}})
            if (QWidget *w = servicios().ventanaTabla(ficha, subvista))
                w->setParent(menu, Qt::Widget);
    }
    if (F_Analisis *analisis = F_Analisis::instancia())
        analisis->Cambio->setToolTip(Idioma::Texto(10600));
    BotonComarcasPulsado = false;
    // Runs last, so the view is drawn with all of the state reset above.
    MuestraVista();
}

} // namespace General
