// Start-up: one copy only, settings and folders, the databases, the main
// window with its table windows, and the turnout tab.
#include "estado/Fallos.h"
#include "estado/General.h"
#include "maps/PintaMapas.h"
#include "platform/db/ArchivoJet.h"
#include "platform/db/Comprobacion.h"
#include "platform/db/Database.h"
#include "platform/settings/Ajustes.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Unidades.h"
#include "shell/ImagenesArranque.h"
#include "shell/InstanciaUnica.h"
#include "shell/Principal.h"
#include "shell/ServiciosPorDefecto.h"
#include "shell/frmEntrada.h"
#include "shell/frmMenu.h"
#include "simulation/Simulacion.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

namespace General
{

namespace
{

const QString kTituloVentanas = QStringLiteral("VORTANE2015");

void leeCarpeta(const char *valor, QString &carpeta, bool *vacia = nullptr)
{
    QString leido;
    const long r = settings::LeeValorRegistro(QLatin1String(valor), leido);
    const bool hay = r == settings::kExito && !leido.isEmpty();
    if (hay)
        carpeta = leido;
    if (vacia)
        *vacia = !hay;
}

// While a Jet file takes long to read (a damaged one may take the reader's
// whole minute), the splash window is up and painted, so the operator sees
// that the program is starting.
class AvisoLecturaLarga
{
  public:
    AvisoLecturaLarga()
    {
        db::estableceAvisoLectura([] {
            frmEntrada::carga()->show();
            QApplication::processEvents();
        });
    }
    ~AvisoLecturaLarga() { db::estableceAvisoLectura({}); }
    AvisoLecturaLarga(const AvisoLecturaLarga &) = delete;
    AvisoLecturaLarga &operator=(const AvisoLecturaLarga &) = delete;
};

// The checks of the databases opened at start-up, running while it goes on:
// the structure of each file from the moment its path is known, the codes of
// the election database once it is open.
std::unique_ptr<db::Comprobacion> estructuraElecciones;
std::unique_ptr<db::Comprobacion> estructuraIdiomas;
std::unique_ptr<db::Comprobacion> codigosElecciones;
std::unique_ptr<db::Comprobacion> contenidoIdiomas;
// In the order their findings are told: the structure's first, as it may
// spoil the codes too.
std::unique_ptr<db::Comprobacion> *const kComprobaciones[] = {&estructuraElecciones, &estructuraIdiomas,
                                                              &codigosElecciones, &contenidoIdiomas};

// Waits for the checks and ends them; throws the damage one of them found.
void esperaComprobaciones()
{
    for (auto *comprobacion : kComprobaciones)
        if (const std::unique_ptr<db::Comprobacion> hecha = std::move(*comprobacion))
            hecha->espera();
}

// Steps from the opening of the election database on: any failure ends start-up.
void arrancaVentanas()
{
    BaseElecciones = db::Database::abre(uneRuta(RutaDatos, FicheroElecciones), db::Modo::SoloLectura,
                                        ClaveBaseDatos(), EsquemaElecciones());
    BaseIdiomas = db::Database::abre(uneRuta(RutaDatos, QStringLiteral("idiomas.mdb")), db::Modo::SoloLectura,
                                     QString(), EsquemaIdiomas());
    // Damage that no query of start-up meets (a page the first views do not
    // read, a code that is not one) is looked for while start-up goes on,
    // and refuses the file before the first tab shows any of its figures.
    // So is a table or column the program reads and the file lacks, in
    // either format, and a table of scopes or texts without rows: each would
    // only show as blank figures or captions.
    codigosElecciones =
        std::make_unique<db::Comprobacion>(*BaseElecciones, CodigosElecciones(), false,
                                           db::Contenido{EsquemaElecciones(), {QStringLiteral("AMBITOS")}});
    contenidoIdiomas =
        std::make_unique<db::Comprobacion>(*BaseIdiomas, std::vector<db::ColumnaCodigo>{}, false,
                                           db::Contenido{EsquemaIdiomas(), {QStringLiteral("Textos")}});
    TablaTextos = std::make_shared<db::Tabla>(
        BaseIdiomas->abreTabla(QStringLiteral("Textos"), QStringLiteral("Primarykey")));
    TablaAmbitos = std::make_shared<db::Tabla>(
        BaseElecciones->abreTabla(QStringLiteral("AMBITOS"), QStringLiteral("PrimaryKey")));
    PintaMapas::InicializaTablasMapa();

    PartidoJudicialCargado = QStringLiteral("00000");
    IslaCargada = CircunscripcionCargada = QStringLiteral("000");
    NivelAmbitoSeleccionado = 0;
    for (auto *cache : {&ClavesCargadasParticipacion, &ClavesCargadasEscrutinio, &ClavesCargadasCandidatura,
                        &ClavesCargadasAnalisis})
        cache->fill(ClaveEnBlanco);
    CandidaturasCargadas.fill(QStringLiteral("000"));
    NombreAmbitoSeleccionado = QStringLiteral("TOTAL");
    FichaSeleccionada = 0;
    SubvistaParticipacion = 0;
    SubvistaParticipacionMostrada = -1;
    FichaMostrada = -1;

    CargaColores();
    CodigoAmbitoSeleccionado =
        CodigoAutonomia + CodigoProvincia + CodigoComarca + CodigoMunicipio + CodigoDistrito;
    if (servicios().BuscaCandidaturaGanadora)
        servicios().BuscaCandidaturaGanadora(QStringLiteral("0"));
    TituloAplicacion = QStringLiteral("Elecciones 2015");
    BotonComarcasPulsado = false;
    QGuiApplication::restoreOverrideCursor();

    frmMenu *menu = frmMenu::carga();
    menu->preparaData1();
    IdiomaAnterior.clear();
    VistasIncrustadas = false;
    IdiomaSeleccionado = QStringLiteral("Castellano");

    frmEntrada::carga()->show();
    InicializaTablasProvincias();
    Idioma::CargaTextosIdioma();
    QApplication::processEvents();
    // The splash window's close action may have ended the program meanwhile.
    menu = frmMenu::instancia();
    if (!menu) {
        for (auto *comprobacion : kComprobaciones)
            comprobacion->reset();
        return;
    }

    VistasIncrustadas = true;
    menu->setWindowTitle(Idioma::Texto(48));
    menu->show();
    menu->alActivar();
    servicios().cargaVentanasTabla();
    for (auto [ficha, subvista] : {std::pair{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}})
        if (QWidget *w = servicios().ventanaTabla(ficha, subvista)) {
            w->setParent(menu, Qt::Widget);
            w->hide();
        }
    esperaComprobaciones();
    MuestraVista();
    menu->activateWindow();
    menu->setFocus();
    frmEntrada::descarga();
    AvisaBaseAnalisisRenovada();
}

} // namespace

void TraeAlFrente()
{
    // What the operator must see first: a message still open (a start-up
    // error among them), else the main window, else the splash window.
    QWidget *frente = QApplication::activeModalWidget();
    if (!frente)
        frente = frmMenu::instancia();
    if (!frente)
        frente = frmEntrada::instancia();
    if (!frente)
        return;
    if (frente->isMinimized())
        frente->showNormal();
    frente->raise();
    frente->activateWindow();
}

void CierraBases()
{
    TablaAmbitos.reset();
    TablaTextos.reset();
    BaseElecciones.reset();
    BaseIdiomas.reset();
    BaseAnalisis.reset();
}

bool Main(int *codigoSalida)
{
    // The connections must close while the SQL layer still exists, not among the static destructors.
    static const bool cierreRegistrado = [] {
        qAddPostRoutine(CierraBases);
        return true;
    }();
    Q_UNUSED(cierreRegistrado);
    auto sal = [codigoSalida](int codigo) {
        if (codigoSalida)
            *codigoSalida = codigo;
        return false;
    };
    instalaServiciosPorDefecto(&serviciosPorDefecto);
    IniciaEstado();
    TituloAplicacion.clear();

    static InstanciaUnica *unica = nullptr;
    if (!unica && InstanciaUnicaActiva) {
        unica = new InstanciaUnica(kTituloVentanas, qApp);
        if (unica->hayOtra())
            return sal(0);
        QObject::connect(unica, &InstanciaUnica::activacionPedida, qApp, &TraeAlFrente);
    }

    IdiomaSeleccionado = QStringLiteral("Castellano");
    Idioma::AplicaIdiomaAQt();
    if (QScreen *pantalla = QGuiApplication::primaryScreen();
        pantalla && qRound(pantalla->logicalDotsPerInch()) != 1440 / ui::kTwipsPorPixel)
        ui::dialogos().mensaje(
            QStringLiteral("Esta aplicación no funcionará adecuadamente con fuentes grandes"),
            ui::IconoMensaje::Critico, ui::BotonesMensaje::Aceptar, TituloAplicacion);

    RutaDatos = uneRuta(CarpetaPrograma(), QStringLiteral("Datos/"));
    RutaMapas = uneRuta(CarpetaPrograma(), QStringLiteral("Mapas/"));
    RutaAyuda = uneRuta(CarpetaPrograma(), QStringLiteral("Ayuda/"));
    RutaVideos = uneRuta(CarpetaPrograma(), QStringLiteral("Videos/"));
    AnalisisConAnios = false;
    ImprimiendoDiputacion = false;
    PrevisualizarImpresion = false;
    bool sinDatos = false;
    leeCarpeta("BaseDatos", RutaDatos, &sinDatos);
    if (sinDatos)
        PrevisualizarImpresion = true;
    RutaAnalisis = RutaDatos;
    leeCarpeta("XXYY", RutaMapas);
    leeCarpeta("Ayuda", RutaAyuda);
    leeCarpeta("Videos", RutaVideos);
    QApplication::processEvents();

    FicheroElecciones = QStringLiteral("Vortane2015.mdb");
    // The structure check is the longest step of start-up's own work: it
    // starts before the analysis database is opened and linked.
    estructuraElecciones = std::make_unique<db::Comprobacion>(uneRuta(RutaDatos, FicheroElecciones));
    estructuraIdiomas = std::make_unique<db::Comprobacion>(uneRuta(RutaDatos, QStringLiteral("idiomas.mdb")));
    const AvisoLecturaLarga aviso;
    AbreBaseAnalisis();
    TramoEscrutinio = TramoParticipacion = TramoCandidatura = QStringLiteral("0");

    // Decoded while the databases open.
    PrecargaImagenesArranque();
    try {
        arrancaVentanas();
    } catch (...) {
        DescartaImagenesArranque();
        std::exception_ptr fallo = std::current_exception();
        RegistraFallo(fallo);
        // A step that tripped over a damaged file: what the check found there
        // says more (which file, and that it is damaged).
        try {
            esperaComprobaciones();
        } catch (...) {
            fallo = std::current_exception();
            RegistraFallo(fallo);
        }
        ui::dialogos().mensaje(QStringLiteral("Error: ") + TextoFallo(fallo), ui::IconoMensaje::Ninguno,
                               ui::BotonesMensaje::Aceptar);
        frmEntrada::descarga();
        return sal(1);
    }
    if (!frmMenu::instancia())
        return sal(0);
    return true;
}

} // namespace General
