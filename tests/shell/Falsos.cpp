/*
 * Records which loads, unloads, map, print, copy and capture calls the shell's dispatchers make,
 * and in what order: instala puts handlers into General::servicios(), and each handler appends a
 * text to llamadas. instala first resets the shared state and builds the five named table widgets.
 * With conMenu it also loads the main window and reparents the tables into it. The hooks
 * alCargarMapa, alImprimir and alCapturar let a test run code inside those calls. retira deletes
 * the pop-ups, the main window and the tables, and restores the services; it must follow instala
 * because every handler captures this.
 */
#include "Falsos.h"

#include "maps/PintaMapas.h"
#include "platform/ui/DialogosGuionados.h"
#include "shell/Cierre.h"
#include "shell/General.h"
#include "shell/MarcoVista.h"
#include "shell/Servicios.h"
#include "shell/frmMenu.h"

#include <QApplication>

namespace pruebas
{

namespace
{

// Object names of the five table widgets, in the slot order that indiceTabla returns.
const char *const kNombresTabla[5] = {"F_Participacion", "F_Escrutinio", "F_Candidatura", "F_Analisis",
                                      "F_Distancia"};

// Maps a tab and subview to a slot in tablas. Tabs 0 to 2 with subview 0 give 0 to 2, and tab 3
// with subview 0 or 1 gives 3 or 4; for example (3,1) gives 4. Any other pair gives -1.
int indiceTabla(int ficha, int subvista)
{
    if (ficha >= 0 && ficha <= 2 && subvista == 0)
        return ficha;
    if (ficha == 3 && (subvista == 0 || subvista == 1))
        return 3 + subvista;
    return -1;
}

// Mode 3 always gives F_TARTA, whatever the tab. Mode 1 takes the map name for tabs 0 to 2, and
// every other mode takes the bar name, so (2,2) gives F_BarrasCandidatura. A tab outside 0 to 2
// yields an empty string, which cargaEmergente treats as no window.
QString nombreEmergente(int modo, int ficha)
{
    static const char *const mapas[3] = {"f_PintaMapas", "f_PintaMapasResultados",
                                         "f_PintaMapasCandidaturas"};
    static const char *const barras[3] = {"F_BarrasParticipacion", "F_BarrasEscrutinio",
                                          "F_BarrasCandidatura"};
    if (modo == 3)
        return QStringLiteral("F_TARTA");
    if (ficha < 0 || ficha > 2)
        return {};
    return QLatin1String(modo == 1 ? mapas[ficha] : barras[ficha]);
}

} // namespace

QStringList Falsos::mensajes() const
{
    QStringList l;
    // Only message-box calls recorded by the scripted dialogs are kept, in the order they were
    // made.
    for (const auto &m : dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje))
        l << m.texto;
    return l;
}

QWidget *emergente(const QString &nombre)
{
    // If several pop-ups share a name, the first one in the list wins.
    for (QWidget *w : General::ventanasEmergentes())
        if (w->objectName() == nombre)
            return w;
    return nullptr;
}

void Falsos::instala(bool conMenu)
{
    General::IniciaEstado();
    dialogos = &ui::instalaDialogosGuionados();
    General::Servicios &s = General::servicios();
    // The tables are created without a parent; they become children of the main window only when
    // conMenu is set.
    for (int i = 0; i < 5; ++i) {
        tablas[i] = new QWidget;
        tablas[i]->setObjectName(QLatin1String(kNombresTabla[i]));
    }
    // Builds a loader that records its name and shows the table at that slot. It keeps the raw
    // name pointer, which the string literals passed below outlive.
    auto carga = [this](const char *nombre, int tabla) {
        return [this, nombre, tabla] {
            llamadas << QLatin1String(nombre);
            tablas[tabla]->setVisible(true);
        };
    };
    s.CargaParticipacion = carga("CargaParticipacion", 0);
    s.CargaEscrutinio = carga("CargaEscrutinio", 1);
    // An empty ganador leaves the selected candidature as it was.
    s.CargaCandidaturaPorAmbitos = [this] {
        llamadas << QStringLiteral("CargaCandidaturaPorAmbitos");
        if (!ganador.isEmpty())
            General::CandidaturaSeleccionada = ganador;
    };
    s.PreparaSimulacion = carga("PreparaSimulacion", 3);
    s.CalculaDistancia = carga("CalculaDistancia", 4);
    s.BuscaCandidaturaGanadora = [this](const QString &) {
        llamadas << QStringLiteral("BuscaCandidaturaGanadora");
    };
    // Returns nullptr for any pair that indiceTabla rejects. It also returns nullptr after
    // descargaVentanasTabla, because the QPointer slots clear themselves when their widgets are
    // deleted.
    s.ventanaTabla = [this](int ficha, int subvista) -> QWidget * {
        const int i = indiceTabla(ficha, subvista);
        return i < 0 ? nullptr : tablas[i].data();
    };
    s.cargaVentanasTabla = [this] { llamadas << QStringLiteral("cargaVentanasTabla"); };
    s.descargaVentanasTabla = [this] {
        llamadas << QStringLiteral("descargaVentanasTabla");
        // Deleting through data() leaves each QPointer null, so the later delete in retira does
        // nothing for these slots.
        for (auto &t : tablas)
            delete t.data();
    };
    s.cargaEmergente = [this](int modo, int ficha) -> QWidget * {
        const QString nombre = nombreEmergente(modo, ficha);
        if (nombre.isEmpty())
            return nullptr;
        llamadas << QStringLiteral("carga ") + nombre;
        auto *w = new QWidget;
        w->setObjectName(nombre);
        // Names that start with f_PintaMapasR, or that do not start with a lowercase f, get a
        // frame named PictureDestino; the rest get pictureDestino. So every F_ name and
        // f_PintaMapasResultados take PictureDestino, while f_PintaMapas and
        // f_PintaMapasCandidaturas take pictureDestino.
        General::creaMarcoVista(w,
                                nombre.startsWith(QLatin1String("f_PintaMapasR")) || !nombre.startsWith('f')
                                    ? QStringLiteral("PictureDestino")
                                    : QStringLiteral("pictureDestino"));
        if (nombre == QLatin1String("F_BarrasParticipacion"))
            General::ponEscalaVentana(w, 1);
        if (modo == 1) {
            // As the map windows' load handler does.
            PintaMapas::CodigoAmbitoMapa = General::CodigoAmbitoSeleccionado;
            // Map pop-ups get a child named pMapa, so there is a widget for CargaMapa to receive.
            auto *pMapa = new QWidget(w);
            pMapa->setObjectName(QStringLiteral("pMapa"));
        }
        if (nombre == QLatin1String("f_PintaMapasCandidaturas")) {
            for (int i = 0; i < 3; ++i) {
                auto *b = new QWidget(w);
                b->setObjectName(QStringLiteral("btTipoMapa(%1)").arg(i));
                // Of the three map-type buttons, the third (index 2) is created hidden.
                b->setVisible(i != 2);
            }
        }
        return w;
    };
    // The name is recorded before the delete, while the widget still exists.
    s.descargaEmergente = [this](QWidget *w) {
        llamadas << QStringLiteral("descarga ") + w->objectName();
        delete w;
    };
    s.CargaMapa = [this](QWidget *pMapa, const QString &clave, bool porNivel) {
        // A null map widget is logged as "-", and porNivel as 1 or 0.
        llamadas << QStringLiteral("CargaMapa %1 %2 %3")
                        .arg(pMapa ? pMapa->objectName() : QStringLiteral("-"), clave,
                             porNivel ? QStringLiteral("1") : QStringLiteral("0"));
        if (alCargarMapa)
            alCargarMapa();
    };
    // The modal print dialog and the print job share this builder, so a test's alImprimir runs
    // inside either one.
    auto trabajo = [this](const char *nombre) {
        return [this, nombre] {
            llamadas << QLatin1String(nombre);
            if (alImprimir)
                alImprimir();
        };
    };
    s.muestraImprimirModal = trabajo("muestraImprimirModal");
    s.cargaImprimir = trabajo("cargaImprimir");
    s.CopiaHojaParticipacion = [this](std::int16_t &m) {
        llamadas << QStringLiteral("CopiaHojaParticipacion %1").arg(m);
    };
    s.CopiaHojaEscrutinio = [this](std::int16_t &m) {
        llamadas << QStringLiteral("CopiaHojaEscrutinio %1").arg(m);
    };
    s.CopiaHojaCandidatura = [this](std::int16_t &m) {
        llamadas << QStringLiteral("CopiaHojaCandidatura %1").arg(m);
    };
    s.CapturaFormulario = [this](QWidget *w) {
        llamadas << QStringLiteral("CapturaFormulario ") + w->objectName();
        if (alCapturar)
            alCapturar();
        // Returns a small filled pixmap so that callers receive a non-null capture.
        QPixmap p(8, 8);
        p.fill(Qt::red);
        return p;
    };
    s.CopiaOGuardaImagen = [this](QWidget *w, std::int16_t modo) {
        llamadas << QStringLiteral("CopiaOGuardaImagen %1 %2").arg(w->objectName()).arg(modo);
    };

    // Without conMenu the tables stay top-level and VistasIncrustadas is left unchanged.
    if (!conMenu)
        return;
    frmMenu *menu = frmMenu::carga();
    for (auto &t : tablas) {
        // Qt::Widget makes each table an embedded child of the menu. hide keeps the tables out of
        // sight until a loader shows one.
        t->setParent(menu, Qt::Widget);
        t->hide();
    }
    General::VistasIncrustadas = true;
}

void Falsos::retira()
{
    // Pop-ups are deleted directly rather than through descargaEmergente, so no "descarga" entries
    // are recorded here.
    for (QWidget *w : General::ventanasEmergentes())
        delete w;
    General::VistasIncrustadas = false;
    // Unloading the main window would end the program: delete it instead.
    delete frmMenu::instancia();
    // Tables already deleted, by descargaVentanasTabla or as children of the deleted menu, are
    // null by now, so each is deleted at most once.
    for (auto &t : tablas)
        delete t.data();
    General::restableceServicios();
    ui::estableceDialogos(nullptr);
    // Emptied so that the next instala starts with no recorded calls.
    llamadas.clear();
}

} // namespace pruebas
