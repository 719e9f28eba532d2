/*
 * Runs a modal, frameless dialog where the operator picks an electoral scope (all, an autonomía, a
 * provincia or a municipio) and, on the candidatures tab, a candidature counted there. Cargar
 * loads the window; alCargar copies the main window's codes into the *Marcada fields, sets the
 * AMBITOS queries and reads the scope lists; the first show runs primeraVista, which puts each
 * list on the current scope and checks the matching option. Option clicks and list row changes
 * rewrite the marked codes, re-read the other lists and reload the candidature list, each inside
 * an Accion so that failures kept along the way are reported once. consultaFallida_ stops further
 * queries after a failure, while claveLista_ and claveRotulo_ record which scope the candidature
 * list and its caption belong to. btAceptar_Click checks the pick against the Escrutinio table
 * before writing CodigoAmbitoElegido and the candidature; cancel and close clear them; all three
 * end through termina.
 */
#include "shell/frmSeleccion.h"

#include "estado/Fallos.h"
#include "estado/General.h"
#include "estado/Servicios.h"
#include "platform/db/Database.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Unidades.h"
#include "shell/frmMenu.h"
#include "ventanas/Formularios.h"
#include "ventanas/LaCaption.h"

#include <QApplication>
#include <QFile>
#include <utility>

using namespace General;
using ui::tw;

namespace
{

// Column order is relied on by index elsewhere: 0 autonomía, 1 provincia, 2 comarca, 3 municipio,
// 4 distrito, 5 name (nombreDe), 6 tramo (btAceptar_Click), so reordering these fields breaks
// every columna() call.
const char *const kCamposAmbito = "AUTONOMIA, PROVINCIA, COMARCA, MUNICIPIO, DISTRITO, NOMBRE, TRAMO";

// Reads column 5 of kCamposAmbito (NOMBRE) through the list's columna and trims the padding.
QString nombreDe(const ListaDatos *lista)
{
    return lista->columna(5).toString().trimmed();
}

void informa(const QString &texto)
{
    // One Aceptar button and a title of a single space.
    ui::dialogos().mensaje(texto, ui::IconoMensaje::Informacion, ui::BotonesMensaje::Aceptar,
                           QStringLiteral(" "));
}

} // namespace

// A click or a pick sets off other handlers (the option's click, the
// candidature list's load). The first failure any of them keeps is told when
// the outermost one ends: once for the action, and not again by the
// application object after the click.
class frmSeleccion::Accion
{
  public:
    // exterior_ is true only when no action is already running on this window; only that outermost
    // action resets consultaFallida_, so the handlers it sets off share one failure state.
    // Example: a row change in the autonomías list is outer, while the op_Click and
    // CargaListaCandidaturas it runs are nested.
    explicit Accion(frmSeleccion *ventana) : ventana_(ventana), exterior_(!ventana->enAccion_)
    {
        if (!exterior_)
            return;
        ventana_->enAccion_ = true;
        ventana_->consultaFallida_ = false;
    }
    // Nested actions leave everything as is; the outermost one clears enAccion_ and reports the
    // failure kept during the action, if any.
    ~Accion()
    {
        if (!exterior_)
            return;
        ventana_->enAccion_ = false;
        if (const std::exception_ptr fallo = TomaFalloOmitido())
            InformaFallo(fallo);
    }
    // A copy would run this destructor twice and report or clear the window's state twice.
    Accion(const Accion &) = delete;
    Accion &operator=(const Accion &) = delete;

  private:
    frmSeleccion *ventana_;
    bool exterior_;
};

frmSeleccion::frmSeleccion(QWidget *padre) : Ventana(padre)
{
    // No system title bar: LaCaption draws the title and drags the window.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    resize(tw(6060), tw(10245));

    LaCaption = new CajaImagen(QStringLiteral("LaCaption"), this);
    LaCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LaCaption->setContentsMargins(LaCaption::kPosicionTexto.x(), LaCaption::kPosicionTexto.y(), 0, 0);
    LaCaption->setFont(ui::fuenteArial(11.25, true));
    // Builds one handler per phase (1 press, 2 move, 3 release) so that LaCaption::ArrastraVentana
    // gets every step of a drag.
    auto arrastra = [this](int fase) {
        return [this, fase](Qt::MouseButtons b, QPoint) { LaCaption::ArrastraVentana(b, fase, this); };
    };
    connect(LaCaption, &CajaImagen::pulsado, this, arrastra(1));
    connect(LaCaption, &CajaImagen::movido, this, arrastra(2));
    connect(LaCaption, &CajaImagen::soltado, this, arrastra(3));
    // A child of the caption, so it sits on the title bar; alCargar places it once the window
    // width is known.
    Cerrar = new CajaImagen(QStringLiteral("Cerrar"), LaCaption);
    Cerrar->resize(tw(195), tw(195));
    Cerrar->setImagen(QPixmap(QStringLiteral(":/imagenes/comun/cerrar.svg")));
    Cerrar->setCursor(Qt::PointingHandCursor);
    connect(Cerrar, &CajaImagen::clicked, this, &frmSeleccion::Cerrar_Click);

    // A box drawn over the body that lets mouse clicks through to the controls under it; alCargar
    // sets its geometry.
    sh = new QFrame(this);
    sh->setObjectName(QStringLiteral("sh"));
    sh->setFrameShape(QFrame::Box);
    sh->setAttribute(Qt::WA_TransparentForMouseEvents);

    lbAmbito = new QLabel(this);
    lbAmbito->setObjectName(QStringLiteral("lbAmbito"));
    lbAmbito->move(tw(195), tw(465));
    lbAmbito->setFont(ui::fuenteArial(9.75));

    // Each row is the left, top, width and height of one option, in the order ui::twRect takes
    // them.
    static const int geoOp[4][4] = {
        {150, 945, 5865, 255}, {165, 1380, 2640, 255}, {165, 5070, 2370, 255}, {2760, 1380, 3240, 255}};
    for (int i = 0; i < 4; ++i) {
        op[i] = new QRadioButton(this);
        op[i]->setObjectName(nombreElemento("op", i));
        op[i]->setGeometry(ui::twRect(geoOp[i][0], geoOp[i][1], geoOp[i][2], geoOp[i][3]));
        op[i]->setFont(ui::fuenteArial(11.25, true));
    }
    // Checked before the signals are connected, so construction runs no op_Click.
    op[0]->setChecked(true);
    for (int i = 0; i < 4; ++i) {
        // toggled fires for the option being unchecked too; only the newly checked one runs
        // op_Click, so a change runs it once.
        connect(op[i], &QRadioButton::toggled, this, [this, i](bool marcado) {
            if (marcado)
                op_Click(i);
        });
        // A click on the option already selected runs no handler, yet it is
        // the operator's way to have a candidature list that a lock kept
        // from loading read for the scope shown.
        connect(op[i], &QAbstractButton::pressed, this, [this, i] { opcionYaElegida_ = op[i]->isChecked(); });
        // pressed comes before the click changes the check, so a click that moves the selection
        // finds the flag false; std::exchange also resets it for the next click.
        connect(op[i], &QAbstractButton::clicked, this, [this] {
            if (std::exchange(opcionYaElegida_, false) && FichaSeleccionada == FichaCandidaturas &&
                !listaAlDia())
                CargaListaCandidaturas();
        });
    }

    // The scope lists show only the name, while every column of kCamposAmbito stays readable
    // through columna.
    const QStringList nombre{QStringLiteral("NOMBRE")};
    TListaAutonomias = new ListaDatos(QStringLiteral("TListaAutonomias"), this, nombre, nombre);
    TListaAutonomias->setGeometry(ui::twRect(180, 1695, 2460, 3120));
    TListaProvincias = new ListaDatos(QStringLiteral("TListaProvincias"), this, nombre, nombre);
    TListaProvincias->setGeometry(ui::twRect(165, 5355, 2475, 4320));
    TListaMunicipios = new ListaDatos(QStringLiteral("TListaMunicipios"), this, nombre, nombre);
    TListaMunicipios->setGeometry(ui::twRect(2745, 1695, 3180, 7980));
    // Parked above the window: the operator never sees it.
    TListaDistritos = new ListaDatos(QStringLiteral("TListaDistritos"), this, nombre, nombre);
    TListaDistritos->setGeometry(ui::twRect(5220, -10000, 2460, 6570));
    // Each handler marks the level of its list and re-reads the others.
    connect(TListaAutonomias, &ListaDatos::filaCambiada, this, &frmSeleccion::TListaAutonomias_Cambio);
    connect(TListaProvincias, &ListaDatos::filaCambiada, this, &frmSeleccion::TListaProvincias_Cambio);
    connect(TListaMunicipios, &ListaDatos::filaCambiada, this, &frmSeleccion::TListaMunicipios_Cambio);
    connect(TListaDistritos, &ListaDatos::filaCambiada, this, &frmSeleccion::TListaDistritos_Cambio);

    lbCandidatura = new QLabel(this);
    lbCandidatura->setObjectName(QStringLiteral("lbCandidatura"));
    lbCandidatura->setGeometry(ui::twRect(6285, 510, 5895, 690));
    lbCandidatura->setFont(ui::fuenteArial(9));
    lbCandidatura->setWordWrap(true);
    // Field names first, header texts second.
    TLista = new ListaDatos(QStringLiteral("TLista"), this,
                            {QStringLiteral("DENOMINACION"), QStringLiteral("SIGLA")},
                            {QStringLiteral("DENOMINACIÓN"), QStringLiteral("SIGLA")});
    TLista->setGeometry(ui::twRect(6255, 1305, 6045, 8370));
    // Both shown columns fit beside the vertical scroll bar.
    TLista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TLista->setColumnWidth(0, tw(6045) - 120);
    TLista->alturaFilas(tw(1110));
    connect(TLista, &ListaDatos::filaCambiada, this, &frmSeleccion::MuestraCandidaturaElegida);

    pMenuBotones = new QWidget(this);
    pMenuBotones->setObjectName(QStringLiteral("pMenuBotones"));
    btAceptar = new ui::Boton3D(QStringLiteral("btAceptar"), pMenuBotones);
    btAceptar->resize(tw(1545), tw(405));
    btCancelar = new ui::Boton3D(QStringLiteral("btCancelar"), pMenuBotones);
    btCancelar->resize(tw(1560), tw(405));
    connect(btAceptar, &QAbstractButton::clicked, this, &frmSeleccion::btAceptar_Click);
    connect(btCancelar, &QAbstractButton::clicked, this, &frmSeleccion::btCancelar_Click);

    // A hidden scratch label: CargaListaCandidaturas has each logo loaded into it and copies the
    // pixmap out.
    pLogo = new QLabel(this);
    pLogo->setObjectName(QStringLiteral("pLogo"));
    pLogo->resize(tw(660), tw(630));
    pLogo->hide();
}

void frmSeleccion::Cargar()
{
    // Drops any failure kept before this opening so that only failures of the loading are
    // reported.
    QApplication::processEvents();
    (void)TomaFalloOmitido();
    frmSeleccion *w = carga(frmMenu::instancia());
    // Lists that could not be read leave nothing to choose from: say why instead.
    if (const std::exception_ptr fallo = TomaFalloOmitido()) {
        descarga();
        InformaFallo(fallo);
        return;
    }
    // ejecutaModal, when set, runs the window instead of exec.
    if (ejecutaModal)
        ejecutaModal(w);
    else
        w->exec();
    // Reached once the window closes, whichever button ended it.
    descarga();
}

// Runs during loading, before the window is shown.
void frmSeleccion::alCargar()
{
    // What the opening takes from the main window's selection.
    AutonomiaMarcada = CodigoAutonomia;
    ProvinciaMarcada = CodigoProvincia;
    ComarcaMarcada = CodigoComarca;
    MunicipioMarcado = CodigoMunicipio;
    DistritoMarcado = CodigoDistrito;
    CandidaturaMarcada = CandidaturaSeleccionada;
    // Kept true until primeraVista ends, so op_Click leaves the marked codes and lists alone and
    // list handlers skip the candidature load while lists are positioned.
    CargandoSeleccion = true;
    DesgloseComarcasInicial = DesgloseComarcas;
    // NivelAnterior equal to NivelMarcado means op_Click reloads candidatures only when the level
    // actually changes.
    NivelMarcado = NivelAnterior = NivelAmbitoSeleccionado;
    // No candidature list or caption counts as belonging to any scope yet.
    claveLista_.clear();
    claveRotulo_.clear();

    for (ListaDatos *l : {TListaAutonomias, TListaProvincias, TListaMunicipios, TLista})
        l->colorEncabezado(ColorFondoEncabezado, ColorTextoEncabezado);
    // The hidden distritos list gets black header text.
    TListaDistritos->colorEncabezado(ColorFondoEncabezado, RGB(0, 0, 0));

    op[0]->setText(Idioma::Texto(11200));
    op[1]->setText(QStringLiteral("Autonomías"));
    op[2]->setText(QStringLiteral("Provincias"));
    op[3]->setText(QStringLiteral("Municipios"));
    btAceptar->setText(Idioma::Texto(5010));
    btCancelar->setText(Idioma::Texto(8020));
    Cerrar->setToolTip(Idioma::Texto(5030));

    // Autonomías are the rows of autonomía level only: comarca rows share PROVINCIA '00'.
    TListaAutonomias->setConsulta(
        QStringLiteral(
            "SELECT %1 FROM AMBITOS WHERE PROVINCIA = '00' AND AUTONOMIA <> '00' AND COMARCA = '00' "
            "AND MUNICIPIO = '000' AND DISTRITO = '00' ORDER BY NOMBRE COLLATE ESPANOL, AUTONOMIA")
            .arg(QLatin1String(kCamposAmbito)));
    TListaProvincias->setConsulta(
        QStringLiteral(
            "SELECT %1 FROM AMBITOS WHERE PROVINCIA <> '00' AND AUTONOMIA <> '00' AND MUNICIPIO = '000' "
            "ORDER BY NOMBRE COLLATE ESPANOL, AUTONOMIA, PROVINCIA, COMARCA")
            .arg(QLatin1String(kCamposAmbito)));
    QString municipios =
        QStringLiteral("SELECT %1 FROM AMBITOS WHERE MUNICIPIO <> '000' AND DISTRITO = '00' ")
            .arg(QLatin1String(kCamposAmbito));
    QVariantList parametros;
    // A tramo of "0" means no filter; any other value keeps only that tramo's municipios, bound to
    // the ? placeholder.
    if (TramoSeleccionado != QLatin1String("0")) {
        municipios += QStringLiteral("AND TRAMO = ? ");
        parametros << TramoSeleccionado;
    }
    municipios += QStringLiteral("ORDER BY NOMBRE COLLATE ESPANOL, AUTONOMIA, PROVINCIA, MUNICIPIO");
    TListaMunicipios->setConsulta(municipios, parametros);
    TListaDistritos->setConsulta(
        QStringLiteral(
            "SELECT %1 FROM AMBITOS WHERE DISTRITO <> '00' ORDER BY NOMBRE COLLATE ESPANOL, MUNICIPIO, "
            "DISTRITO")
            .arg(QLatin1String(kCamposAmbito)));
    // A list that cannot be read ends the opening (Cargar says why).
    for (ListaDatos *l : {TListaAutonomias, TListaProvincias, TListaMunicipios, TListaDistritos})
        refrescaLista(l);

    // Default width holds the scope lists only; the candidatures tab widens the window to 12600 so
    // TLista, placed from 6255, is visible.
    int ancho = 6060;
    if (FichaSeleccionada != FichaCandidaturas) {
        titulo_ = Idioma::Texto(305);
    } else {
        ancho = 12600;
        titulo_ = Idioma::Texto(307);
        // The candidatures window names the scope only when it was loaded
        // for it: a load that failed left the scope before on it.
        QWidget *candidatura =
            ClavesCargadasCandidatura[0] == CodigoAmbitoSeleccionado && servicios().ventanaTabla
                ? servicios().ventanaTabla(FichaCandidaturas, 0)
                : nullptr;
        if (auto *ambito =
                candidatura ? candidatura->findChild<QLabel *>(QStringLiteral("Lb_Ambito")) : nullptr) {
            lbCandidatura->setText(ambito->text());
            // Records which scope the caption names, so retiraRotuloAjeno can clear it once
            // another scope is picked.
            claveRotulo_ = claveMarcada();
        }
    }
    setWindowTitle(titulo_);
    const int px = tw(ancho);
    resize(px, height());
    LaCaption->setGeometry(0, 0, px, tw(390));
    pMenuBotones->setGeometry(0, tw(9810), px, tw(435));
    sh->setGeometry(0, tw(360), px, tw(9585));
    // Both buttons are placed from the right edge, so they follow the width chosen above.
    btAceptar->move(tw(ancho - 3255), 0);
    btCancelar->move(tw(ancho - 1695), 0);
    Cerrar->move(px - 21, tw(75));

    LaCaption::PintaBarraTitulo(this);
    pMenuBotones->setAutoFillBackground(true);
    QPalette p = pMenuBotones->palette();
    p.setColor(QPalette::Window, ui::colorBGR(RGB(159, 159, 159)));
    pMenuBotones->setPalette(p);

    // Shows the raw selected code until primeraVista writes the scope's name.
    lbAmbito->setText(CodigoAmbitoSeleccionado);
    lbAmbito->adjustSize();
    CentraFormulario(this);
}

// Positioning waits for the first show so the processEvents calls in primeraVista paint a visible
// window.
void frmSeleccion::showEvent(QShowEvent *e)
{
    Ventana::showEvent(e);
    // vistaHecha_ keeps a later show from repositioning the lists.
    if (!vistaHecha_)
        primeraVista();
}

void frmSeleccion::seleccionaOpcion(int indice)
{
    op[indice]->setChecked(true); // runs op_Click only when it was not selected
}

// The list change handlers write the marked codes even while CargandoSeleccion is set, so
// refreshes during alCargar may have moved them; they are taken again from the main selection
// here.
void frmSeleccion::primeraVista()
{
    // Failures of the positioning and of the candidature load are reported once, when this
    // function returns.
    const Accion accion(this);
    vistaHecha_ = true;
    LaCaption->setText(titulo_.trimmed());
    QApplication::processEvents();
    CargandoSeleccion = true;
    AutonomiaMarcada = CodigoAutonomia;
    ProvinciaMarcada = CodigoProvincia;
    ComarcaMarcada = CodigoComarca;
    MunicipioMarcado = CodigoMunicipio;
    DistritoMarcado = CodigoDistrito;

    // The tests below compare with the main selection as it was on entry, not with fields the
    // handlers rewrite while rows move.
    const QString a = CodigoAutonomia, p = CodigoProvincia, c = CodigoComarca, m = CodigoMunicipio,
                  d = CodigoDistrito;
    QString prefijo;
    QString nombre;
    // Moves the list to the first row passing prueba (its row change handler runs) and takes its
    // name; when no row passes, the list stays where it was and nombre keeps what it held. The
    // option is then selected, running op_Click only if it was not already checked.
    auto posiciona = [&](ListaDatos *lista, const std::function<bool(const db::Recordset &, int)> &prueba,
                         const QString &texto, int opcion) {
        if (lista->buscaPrimera(prueba)) {
            nombre = nombreDe(lista);
            lista->ponTexto(nombre);
        }
        prefijo = texto + QStringLiteral(": ");
        lbAmbito->setText(prefijo);
        seleccionaOpcion(opcion);
    };
    // The whole: municipio, provincia and autonomía all at their zero values.
    if (m == QLatin1String("000") && p == QLatin1String("00") && a == QLatin1String("00")) {
        prefijo = Idioma::Texto(10800);
        lbAmbito->setText(prefijo);
        seleccionaOpcion(0);
    }
    // An autonomía: provincia and municipio zero, autonomía set; matched on column 0.
    if (m == QLatin1String("000") && p == QLatin1String("00") && a != QLatin1String("00"))
        posiciona(
            TListaAutonomias, [&](const db::Recordset &r, int f) { return r.valor(f, 0).toString() == a; },
            Idioma::Texto(100), 1);
    // A provincia: comarca, municipio and distrito zero; matched on column 1.
    if (c == QLatin1String("00") && m == QLatin1String("000") && p != QLatin1String("00") &&
        d == QLatin1String("00"))
        posiciona(
            TListaProvincias, [&](const db::Recordset &r, int f) { return r.valor(f, 1).toString() == p; },
            Idioma::Texto(110), 2);
    // A municipio outside any distrito; matched on columns 1 and 3 together.
    if (m != QLatin1String("000") && p != QLatin1String("00") && d == QLatin1String("00"))
        posiciona(
            TListaMunicipios,
            [&](const db::Recordset &r, int f) {
                return r.valor(f, 1).toString() == p && r.valor(f, 3).toString() == m;
            },
            Idioma::Texto(120), 3);
    // The option's click may already have written the name: the label ends with it once.
    if (!prefijo.isEmpty())
        lbAmbito->setText(prefijo + nombre.trimmed());
    else
        lbAmbito->setText(CodigoAmbitoSeleccionado);
    lbAmbito->adjustSize();
    lbAmbito->repaint();
    QApplication::processEvents();
    // Loaded only now, so the list is read for the scope just positioned.
    if (FichaSeleccionada == FichaCandidaturas)
        CargaListaCandidaturas();
    // From here on, option clicks rewrite the marked codes and re-read lists.
    CargandoSeleccion = false;
}

// A list that cannot be read ends the queries of the opening or of the
// action: the next ones would only meet the same failure, a lock each after
// its own wait. The list keeps its rows, so every option still has a current
// row to read once the lock is gone.
void frmSeleccion::refrescaLista(ListaDatos *lista)
{
    // consultaFallida_ is reset only by the outermost Accion, so once set every later refresh in
    // that action is skipped.
    if (consultaFallida_)
        return;
    try {
        lista->refresca();
    } catch (const std::exception &) {
        consultaFallida_ = true;
        AnotaFalloOmitido(std::current_exception());
    }
}

QString frmSeleccion::claveMarcada() const
{
    // Five codes joined in a fixed order; with their usual widths of 2, 2, 2, 3 and 2 characters
    // the key is 11 characters long.
    return AutonomiaMarcada + ProvinciaMarcada + ComarcaMarcada + MunicipioMarcado + DistritoMarcado;
}

bool frmSeleccion::listaAlDia() const
{
    // An empty key means the list was never read or was emptied, so it is never current.
    return !claveLista_.isEmpty() && claveLista_ == claveMarcada();
}

// The scope's name above the candidature list stays only while that scope is
// the one picked: a list that is not read for another pick (a lock, nothing
// counted there) leaves the place empty rather than naming the scope before.
void frmSeleccion::retiraRotuloAjeno()
{
    // A caption with an empty key names a candidature rather than a scope; retiraListaAjena
    // handles that case.
    if (!claveRotulo_.isEmpty() && claveRotulo_ != claveMarcada()) {
        lbCandidatura->clear();
        claveRotulo_.clear();
    }
}

// The candidature list shows the picked scope's candidatures or none: one
// that could not be read for it (a lock) is emptied rather than left on
// another scope's rows. A candidature's name above it goes with its rows.
void frmSeleccion::retiraListaAjena()
{
    // Rows read for another scope are dropped and the key cleared, so listaAlDia stays false until
    // a successful read.
    if (!listaAlDia()) {
        TLista->vacia();
        claveLista_.clear();
    }
    // The caption is cleared only when no row is current and it does not name the picked scope.
    if (TLista->filaActual() < 0 && claveRotulo_.isEmpty())
        lbCandidatura->clear();
}

void frmSeleccion::op_Click(int indice)
{
    // Nested inside the list handler that checked the option, or outermost when the operator
    // clicks it.
    const Accion accion(this);
    switch (indice) {
    case 0:
        // The whole: the comarca and, outside loading, every other code go back to their zero
        // values.
        ComarcaMarcada = QStringLiteral("00");
        paso([this] { lbAmbito->setText(Idioma::Texto(10800).trimmed()); });
        NivelMarcado = 0;
        // Outside loading, the codes come from the option's list at its current row and the other
        // lists are re-read.
        if (!CargandoSeleccion) {
            AutonomiaMarcada = QStringLiteral("00");
            ProvinciaMarcada = QStringLiteral("00");
            MunicipioMarcado = QStringLiteral("000");
            DistritoMarcado = QStringLiteral("00");
            refrescaLista(TListaAutonomias);
            refrescaLista(TListaProvincias);
            refrescaLista(TListaMunicipios);
        }
        break;
    case 1:
        ComarcaMarcada = QStringLiteral("00");
        paso([this] {
            lbAmbito->setText(Idioma::Texto(100) + QStringLiteral(": ") + nombreDe(TListaAutonomias));
        });
        NivelMarcado = 1;
        if (!CargandoSeleccion) {
            paso([this] { AutonomiaMarcada = TListaAutonomias->columna(0).toString(); });
            paso([this] { ProvinciaMarcada = TListaAutonomias->columna(1).toString(); });
            MunicipioMarcado = QStringLiteral("000");
            DistritoMarcado = QStringLiteral("00");
            refrescaLista(TListaMunicipios);
            refrescaLista(TListaProvincias);
            refrescaLista(TListaDistritos);
        }
        paso([this] { TListaAutonomias->ponTexto(nombreDe(TListaAutonomias)); });
        break;
    case 2:
        ComarcaMarcada = QStringLiteral("00");
        paso([this] { lbAmbito->setText(QStringLiteral("Provincia: ") + nombreDe(TListaProvincias)); });
        NivelMarcado = 2;
        if (!CargandoSeleccion) {
            paso([this] { AutonomiaMarcada = TListaProvincias->columna(0).toString(); });
            paso([this] { ProvinciaMarcada = TListaProvincias->columna(1).toString(); });
            MunicipioMarcado = QStringLiteral("000");
            DistritoMarcado = QStringLiteral("00");
            refrescaLista(TListaAutonomias);
            refrescaLista(TListaMunicipios);
        }
        paso([this] { TListaProvincias->ponTexto(nombreDe(TListaProvincias)); });
        break;
    case 3:
        paso([this] {
            lbAmbito->setText(Idioma::Texto(120) + QStringLiteral(": ") + nombreDe(TListaMunicipios));
        });
        NivelMarcado = 3;
        if (!CargandoSeleccion) {
            paso([this] { AutonomiaMarcada = TListaMunicipios->columna(0).toString(); });
            paso([this] { ProvinciaMarcada = TListaMunicipios->columna(1).toString(); });
            paso([this] { ComarcaMarcada = TListaMunicipios->columna(2).toString(); });
            paso([this] { MunicipioMarcado = TListaMunicipios->columna(3).toString(); });
            DistritoMarcado = QStringLiteral("00");
            refrescaLista(TListaAutonomias);
            refrescaLista(TListaProvincias);
        }
        paso([this] { TListaMunicipios->ponTexto(nombreDe(TListaMunicipios)); });
        break;
    default:
        return;
    }
    lbAmbito->adjustSize();
    // A new row at the same level is loaded by the list handlers, not here.
    if (FichaSeleccionada == FichaCandidaturas && NivelAnterior != NivelMarcado)
        CargaListaCandidaturas();
    // Remembered for the next click's comparison.
    NivelAnterior = NivelMarcado;
}

void frmSeleccion::TListaAutonomias_Cambio()
{
    // The option selected below runs op_Click nested in this action.
    const Accion accion(this);
    paso([this] {
        lbAmbito->setText(Idioma::Texto(100) + QStringLiteral(": ") + nombreDe(TListaAutonomias));
    });
    paso([this] { AutonomiaMarcada = TListaAutonomias->columna(0).toString(); });
    // Lower levels go back to their zero values: an autonomía picks none of its provincias or
    // municipios.
    ProvinciaMarcada = QStringLiteral("00");
    ComarcaMarcada = QStringLiteral("00");
    MunicipioMarcado = QStringLiteral("000");
    DistritoMarcado = QStringLiteral("00");
    NivelMarcado = 1;
    // During positioning the load is left to primeraVista.
    if (!CargandoSeleccion && FichaSeleccionada == FichaCandidaturas)
        CargaListaCandidaturas();
    // Runs op_Click only if option 1 was not already checked.
    seleccionaOpcion(1);
    // Skipped after a failure earlier in this action.
    refrescaLista(TListaProvincias);
    refrescaLista(TListaMunicipios);
    lbAmbito->adjustSize();
}

void frmSeleccion::TListaProvincias_Cambio()
{
    const Accion accion(this);
    paso([this] {
        lbAmbito->setText(Idioma::Texto(110) + QStringLiteral(": ") + nombreDe(TListaProvincias));
    });
    paso([this] { AutonomiaMarcada = TListaProvincias->columna(0).toString(); });
    paso([this] { ProvinciaMarcada = TListaProvincias->columna(1).toString(); });
    ComarcaMarcada = QStringLiteral("00");
    MunicipioMarcado = QStringLiteral("000");
    DistritoMarcado = QStringLiteral("00");
    NivelMarcado = 2;
    if (!CargandoSeleccion && FichaSeleccionada == FichaCandidaturas)
        CargaListaCandidaturas();
    seleccionaOpcion(2);
    refrescaLista(TListaAutonomias);
    refrescaLista(TListaMunicipios);
    lbAmbito->adjustSize();
}

void frmSeleccion::TListaMunicipios_Cambio()
{
    const Accion accion(this);
    paso([this] {
        lbAmbito->setText(Idioma::Texto(120) + QStringLiteral(": ") + nombreDe(TListaMunicipios));
    });
    paso([this] { AutonomiaMarcada = TListaMunicipios->columna(0).toString(); });
    paso([this] { ProvinciaMarcada = TListaMunicipios->columna(1).toString(); });
    paso([this] { ComarcaMarcada = TListaMunicipios->columna(2).toString(); });
    paso([this] { MunicipioMarcado = TListaMunicipios->columna(3).toString(); });
    DistritoMarcado = QStringLiteral("00");
    NivelMarcado = 3;
    if (!CargandoSeleccion && FichaSeleccionada == FichaCandidaturas)
        CargaListaCandidaturas();
    seleccionaOpcion(3);
    refrescaLista(TListaAutonomias);
    refrescaLista(TListaProvincias);
    lbAmbito->adjustSize();
}

void frmSeleccion::TListaDistritos_Cambio()
{
    const Accion accion(this);
    paso(
        [this] { lbAmbito->setText(Idioma::Texto(125) + QStringLiteral(": ") + nombreDe(TListaDistritos)); });
    // Autonomía, provincia and municipio are set here rather than read from the row; comarca and
    // distrito come from columns 2 and 4.
    AutonomiaMarcada = AutonomiaPorDefecto;
    ProvinciaMarcada = QStringLiteral("08");
    paso([this] { ComarcaMarcada = TListaDistritos->columna(2).toString(); });
    MunicipioMarcado = QStringLiteral("019");
    paso([this] { DistritoMarcado = TListaDistritos->columna(4).toString(); });
    NivelMarcado = 4;
    if (!CargandoSeleccion && FichaSeleccionada == FichaCandidaturas)
        CargaListaCandidaturas();
    // No other list is re-read.
    seleccionaOpcion(3);
}

void frmSeleccion::btAceptar_Click()
{
    try {
        // The codes are rebuilt from the checked option and its list's current row, not from what
        // the handlers marked.
        AutonomiaMarcada = QStringLiteral("00");
        ProvinciaMarcada = QStringLiteral("00");
        ComarcaMarcada = QStringLiteral("00");
        MunicipioMarcado = QStringLiteral("000");
        DistritoMarcado = QStringLiteral("00");
        // clave is the first field of the Escrutinio key: 0 for the whole and autonomías, 1 for
        // provincias, 3 for municipios.
        int clave = 0;
        int nivel = 0;
        if (op[0]->isChecked())
            nivel = 0;
        if (op[1]->isChecked()) {
            nivel = 1;
            AutonomiaMarcada = TListaAutonomias->columna(0).toString();
        }
        if (op[2]->isChecked()) {
            nivel = 2;
            clave = 1;
            AutonomiaMarcada = TListaProvincias->columna(0).toString();
            ProvinciaMarcada = TListaProvincias->columna(1).toString();
        }
        if (op[3]->isChecked()) {
            nivel = 3;
            clave = 3;
            AutonomiaMarcada = TListaMunicipios->columna(0).toString();
            ProvinciaMarcada = TListaMunicipios->columna(1).toString();
            ComarcaMarcada = TListaMunicipios->columna(2).toString();
            MunicipioMarcado = TListaMunicipios->columna(3).toString();
            // Column 6 is TRAMO; with a tramo active, a municipio of another tramo is refused and
            // the dialog stays open.
            if (TramoSeleccionado != QLatin1String("0") &&
                TListaMunicipios->columna(6).toString() != TramoSeleccionado) {
                informa(QStringLiteral("El municipio seleccionado no es del tramo activo"));
                return;
            }
        }
        // Thrown so the catch below logs and shows it like any other failure.
        if (!BaseElecciones)
            throw db::Error(QStringLiteral("La base de datos de elecciones no está abierta"));
        db::Tabla escrutinio;
        bool hallado;
        // A municipio is sought through the Clave index with four fields; every other level
        // through Primarykey with seven, ending in "0".
        if (MunicipioMarcado != QLatin1String("000")) {
            escrutinio = BaseElecciones->abreTabla(QStringLiteral("Escrutinio"), QStringLiteral("Clave"));
            hallado = escrutinio.seek({clave, AutonomiaMarcada, ProvinciaMarcada, MunicipioMarcado});
        } else {
            escrutinio =
                BaseElecciones->abreTabla(QStringLiteral("Escrutinio"), QStringLiteral("Primarykey"));
            hallado = escrutinio.seek({clave, AutonomiaMarcada, ProvinciaMarcada, ComarcaMarcada,
                                       MunicipioMarcado, DistritoMarcado, QStringLiteral("0")});
        }
        // No Escrutinio row for the scope: told, and the dialog stays open.
        if (!hallado) {
            informa(QStringLiteral("ÁMBITO ") + Idioma::Texto(130));
            return;
        }
        // A Null count passes: only a scope known to be uncounted is refused.
        if (FichaSeleccionada != FichaParticipacion && !escrutinio.esNulo(QStringLiteral("PCENSO_ACT")) &&
            escrutinio.valor(QStringLiteral("PCENSO_ACT")).toDouble() == 0) {
            informa(Idioma::Texto(130));
            return;
        }
        // A lock may have kept the candidature list on another scope's rows:
        // it is read for this scope and shown before any candidature is
        // accepted from it (a lock still held is told again).
        if (FichaSeleccionada == FichaCandidaturas && !listaAlDia()) {
            CargaListaCandidaturas();
            return;
        }
        // Results are written only once every check has passed.
        CodigoAmbitoElegido = claveMarcada();
        // An accepted scope turns the comarca breakdown off.
        DesgloseComarcas = false;
        NivelAmbitoSeleccionado = static_cast<std::int16_t>(nivel);
        if (FichaSeleccionada == FichaCandidaturas) {
            const int fila = TLista->filaActual();
            // With no current row the candidature is empty and CandidaturaAlternativa keeps
            // whatever value it had.
            CandidaturaElegida =
                fila < 0 ? QString()
                         : TLista->registros().valor(fila, QStringLiteral("AGR_ESTATAL")).toString();
            if (fila >= 0)
                CandidaturaAlternativa =
                    TLista->registros().valor(fila, QStringLiteral("AGR_AUTONOMICA")).toString();
        } else {
            CandidaturaElegida.clear();
        }
        termina();
    } catch (...) {
        // Any failure is logged and shown; the dialog stays open for another try.
        RegistraFallo(std::current_exception());
        ui::dialogos().mensaje(QStringLiteral("Error: ") + TextoFallo(std::current_exception()),
                               ui::IconoMensaje::Critico);
    }
}

void frmSeleccion::btCancelar_Click()
{
    // An empty CodigoAmbitoElegido is what a cancelled selection leaves; DesgloseComarcas stays as
    // it is.
    CandidaturaElegida.clear();
    CodigoAmbitoElegido.clear();
    termina();
}

void frmSeleccion::Cerrar_Click()
{
    CandidaturaElegida.clear();
    CodigoAmbitoElegido.clear();
    // Unlike cancel, closing restores the comarca breakdown as it was at opening.
    DesgloseComarcas = DesgloseComarcasInicial;
    termina();
}

void frmSeleccion::termina()
{
    // Set even when the window is not yet shown; done is called only on a visible window, and
    // every exit returns Accepted.
    terminado_ = true;
    if (isVisible())
        done(QDialog::Accepted);
}

void frmSeleccion::CargaListaCandidaturas()
{
    const Accion accion(this);
    // Clears a caption naming an earlier scope before anything is read.
    retiraRotuloAjeno();
    // After a failed query the list is not read: loading it would wait for
    // the same lock again. It shows nothing until it is read for the scope
    // (the accept reads it first, listaAlDia).
    if (consultaFallida_) {
        retiraListaAjena();
        return;
    }
    ui::CursorEspera espera;
    QString sql = QStringLiteral("SELECT CA.SIGLA, CA.DENOMINACION, CA.AGR_ESTATAL, CA.CANDIDATURA, "
                                 "CA.AGR_AUTONOMICA, CA.AGR_PROVINCIAL "
                                 "FROM RESULTADOS AS RL, CANDIDATURAS AS CA "
                                 "WHERE RL.AUTONOMIA = ? AND RL.PROVINCIA = ? AND RL.COMARCA = ? AND "
                                 "RL.MUNICIPIO = ? AND RL.DISTRITO = ? ");
    // Bound in the order of the five placeholders; a tramo, when added, follows them.
    QVariantList parametros{AutonomiaMarcada, ProvinciaMarcada, ComarcaMarcada, MunicipioMarcado,
                            DistritoMarcado};
    // With the tramo filter on, the scopes above a municipio are always filtered; a municipio only
    // when a tramo other than "0" is selected.
    if (FiltroTramoActivo &&
        (MunicipioMarcado == QLatin1String("000") || TramoSeleccionado != QLatin1String("0"))) {
        sql += QStringLiteral("AND RL.TRAMO = ? ");
        parametros << TramoSeleccionado;
    }
    // Candidatures come most voted first, ties by code.
    sql += QStringLiteral("AND VAL(RL.CANDIDATURA) < 6000 AND CA.CANDIDATURA = RL.CANDIDATURA "
                          "ORDER BY RL.VOTOS_ACT DESC, RL.CANDIDATURA");
    TLista->setConsulta(sql, parametros);
    bool vacia = false;
    try {
        TLista->refresca();
        // Recorded only after a successful read, so a failed read never makes listaAlDia true.
        claveLista_ = claveMarcada();
        vacia = TLista->registros().vacio();
    } catch (const db::Error &e) {
        // A file another program holds is not a scope with nothing counted:
        // the action tells the lock, naming the file, and runs no more queries.
        if (e.motivo() == db::Error::Motivo::Bloqueada) {
            consultaFallida_ = true;
            AnotaFalloOmitido(std::current_exception());
            retiraListaAjena();
            return;
        }
        // Any other read failure is treated like an empty result: the list is emptied and "No
        // escrutado" is shown.
        vacia = true;
    } catch (const std::exception &) {
        vacia = true;
    }
    if (vacia) {
        retiraListaAjena();
        // The normal cursor returns before the message box opens.
        espera.restaura();
        ui::dialogos().mensaje(QStringLiteral("No escrutado"), ui::IconoMensaje::Informacion,
                               ui::BotonesMensaje::Aceptar, TituloAplicacion);
        return;
    }
    // Logos are keyed by trimmed SIGLA; pLogo is cleared for each row so a row without a logo
    // never takes the previous row's image, and only a nonzero return with a non-null pixmap is
    // kept.
    QHash<QString, QPixmap> logos;
    const db::Recordset &filas = TLista->registros();
    for (int f = 0; f < filas.recordCount(); ++f) {
        pLogo->clear();
        if (CargaAnagrama(this, pLogo, filas.valor(f, QStringLiteral("CANDIDATURA")).toString(),
                          filas.valor(f, QStringLiteral("AGR_ESTATAL")).toString()) != 0 &&
            !pLogo->pixmap().isNull())
            logos.insert(filas.valor(f, QStringLiteral("SIGLA")).toString().trimmed(), pLogo->pixmap());
    }
    // Column 1 is the SIGLA column, whose values select the images.
    TLista->ponImagenesValor(1, logos);
    // The candidature marked before stays selected when present in the new rows; otherwise the
    // first row is taken.
    if (!TLista->buscaPrimera([this](const db::Recordset &r, int f) {
            return r.valor(f, QStringLiteral("AGR_ESTATAL")).toString() == CandidaturaMarcada;
        }))
        TLista->ponFila(0);
    CargandoSeleccion = false;
    espera.restaura();
    // Shows and marks the current row's candidature.
    MuestraCandidaturaElegida();
}

void frmSeleccion::MuestraCandidaturaElegida()
{
    const int fila = TLista->filaActual();
    // An empty list leaves the caption and the marked candidature unchanged.
    if (fila < 0)
        return;
    const QString denominacion = TLista->registros().valor(fila, QStringLiteral("Denominacion")).toString();
    TLista->ponTexto(denominacion);
    lbCandidatura->setText(denominacion);
    // The caption now names a candidature, not a scope, so retiraRotuloAjeno leaves it and
    // retiraListaAjena clears it along with the rows.
    claveRotulo_.clear();
    CandidaturaMarcada = TLista->registros().valor(fila, QStringLiteral("AGR_ESTATAL")).toString();
}
