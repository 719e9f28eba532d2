/*
 * Main window. It builds four tabs with hidden caption labels, a scope button, nine toolbar icons,
 * the counted badge, a hidden logo, a notice label and an off-screen export host, all placed in
 * twips over a preloaded background. Loading fixes and centres the window and marks tab 0 as
 * selected. Activation rewrites captions and tooltips in Spanish or Catalan. Tab and scope clicks
 * each run under an AccionExclusiva: they close the charts, update the selection globals and
 * redisplay through MuestraVistaAvisando. Closing the window goes through cierraPorOperador, and
 * unloading ends the program.
 */
#include "shell/frmMenu.h"

#include "estado/General.h"
#include "estado/Servicios.h"
#include "platform/db/Database.h"
#include "platform/ui/Unidades.h"
#include "shell/Cierre.h"
#include "shell/ImagenesArranque.h"
#include "shell/Principal.h"
#include "shell/frmSeleccion.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

using namespace General;
using ui::tw;

namespace
{

// Only the position is set here. Callers size the label afterwards with adjustSize.
QLabel *etiqueta(QWidget *padre, const QString &nombre, const QString &texto, QPoint pos)
{
    auto *l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    l->move(pos);
    return l;
}

} // namespace

frmMenu::frmMenu(QWidget *padre) : Ventana(padre)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::colorBGR(0x404040));
    setPalette(pal);
    // Each image list is created under a name and then filled with the preloaded images kept under
    // that same name.
    listaIconos = ui::ListaImagenes(QStringLiteral("listaIconos"));
    ListaMenu = ui::ListaImagenes(QStringLiteral("ListaMenu"));
    TomaImagenesPrecargadas(listaIconos, QStringLiteral("listaIconos"));
    TomaImagenesPrecargadas(ListaMenu, QStringLiteral("ListaMenu"));

    // Left edges and widths of tabs 0 to 3, in twips.
    static const int izqFichas[4] = {3555, 5565, 7515, 9480};
    static const int anchoFichas[4] = {1995, 1950, 1950, 2055};
    QFont fuenteMenu = ui::fuenteArial(9, true);
    for (int i = 0; i < 4; ++i) {
        MenuFichas[i] = new CajaImagen(nombreElemento("MenuFichas", i), this);
        MenuFichas[i]->setGeometry(ui::twRect(izqFichas[i], 1050, anchoFichas[i], 555));
        MenuFichas[i]->setCursor(cursorMano());
        // The tab picture and its hidden caption both call clicFicha with the same index.
        connect(MenuFichas[i], &CajaImagen::clicked, this, [this, i] { clicFicha(i); });
        lbMenu[i] = new CajaImagen(nombreElemento("lbMenu", i), this);
        lbMenu[i]->setFont(fuenteMenu);
        // Designed beyond the window's width: never seen.
        lbMenu[i]->setGeometry(ui::twRect(16035, 1050 + 300 * i, 1995, 255));
        lbMenu[i]->setCursor(cursorMano());
        connect(lbMenu[i], &CajaImagen::clicked, this, [this, i] { clicFicha(i); });
    }
    lbMenu[0]->setText(QStringLiteral("PARTICIPACIÓN"));
    lbMenu[1]->setText(QStringLiteral("ESCRUTINIO"));
    lbMenu[2]->setText(QStringLiteral("CANDIDATURAS"));
    lbMenu[3]->setText(QStringLiteral("ANÁLISIS"));

    btSelAmbito = new CajaImagen(QStringLiteral("btSelAmbito"), this);
    btSelAmbito->setGeometry(ui::twRect(435, 1605, 3210, 690));
    btSelAmbito->setCursor(cursorMano());
    btSelAmbito->setImagen(ImagenPrecargada(QStringLiteral(":/imagenes/frmMenu/btSelAmbito.svg")));
    connect(btSelAmbito, &CajaImagen::clicked, this, &frmMenu::clicSelAmbito);
    // The pressed and released signals drive the scope button's pressed look in pulsaAmbito.
    connect(btSelAmbito, &CajaImagen::pulsado, this, [this] { pulsaAmbito(true); });
    connect(btSelAmbito, &CajaImagen::soltado, this, [this] { pulsaAmbito(false); });

    // Left edges of icons 0 to 8. Icon 8 sits apart and is 1065 twips wide, while the others are
    // 945.
    static const int izqIconos[9] = {3630, 4560, 5490, 6420, 7350, 8280, 9210, 10140, 13845};
    for (int i = 0; i < 9; ++i) {
        menuIconos[i] = new CajaImagen(nombreElemento("menuIconos", i), this);
        menuIconos[i]->setGeometry(ui::twRect(izqIconos[i], 1605, i == 8 ? 1065 : 945, 690));
        menuIconos[i]->setCursor(cursorMano());
        // Icon i starts with picture i+1 of listaIconos, and alCargar later replaces icon 4's
        // picture.
        ponImagenIcono(i, i + 1);
        connect(menuIconos[i], &CajaImagen::clicked, this, [this, i] { clicIcono(i); });
        connect(menuIconos[i], &CajaImagen::pulsado, this, [this, i] { pulsaIcono(i, true); });
        connect(menuIconos[i], &CajaImagen::soltado, this, [this, i] { pulsaIcono(i, false); });
    }

    pEscrutado = new QWidget(this);
    pEscrutado->setObjectName(QStringLiteral("pEscrutado"));
    pEscrutado->setGeometry(ui::twRect(11085, 1605, 2760, 690));
    pEscrutado->setAutoFillBackground(true);
    QPalette pe = pEscrutado->palette();
    pe.setColor(QPalette::Window, ui::colorBGR(RGB(55, 118, 189)));
    pe.setColor(QPalette::WindowText, Qt::white);
    pEscrutado->setPalette(pe);
    lb_escrutado = etiqueta(pEscrutado, QStringLiteral("lb_escrutado"), QStringLiteral("Escrutado "),
                            QPoint(tw(675), tw(105)));
    lb_escrutado->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Escrutado =
        etiqueta(pEscrutado, QStringLiteral("Escrutado"), QStringLiteral("100%"), QPoint(tw(1620), tw(90)));
    titulo = etiqueta(pEscrutado, QStringLiteral("titulo"), QStringLiteral("Resultados provisionales"),
                      QPoint(tw(330), tw(375)));
    // Each label is sized to its text. Escrutado is then given a minimum width and sized again, so
    // it never becomes narrower than 1100 twips.
    for (QLabel *l : {lb_escrutado, Escrutado, titulo}) {
        l->setFont(ui::fuenteArial(9, true));
        l->adjustSize();
    }
    Escrutado->setMinimumWidth(tw(1100));
    Escrutado->adjustSize();

    logoPic = new QLabel(this);
    logoPic->setObjectName(QStringLiteral("logoPic"));
    logoPic->move(tw(165), tw(1320));
    logoPic->hide();
    // In the view area, where the table windows lie (inset from their frame).
    AvisoVista = new QLabel(this);
    AvisoVista->setObjectName(QStringLiteral("AvisoVista"));
    AvisoVista->setGeometry(ui::twRect(1845, 3300, 11640, 2400));
    AvisoVista->setFont(ui::fuenteArial(9, true));
    AvisoVista->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    AvisoVista->setWordWrap(true);
    AvisoVista->hide();
    HojaCopia = new QWidget(this);
    HojaCopia->setObjectName(QStringLiteral("HojaCopia"));
    // Placed 10000 twips above the window and hidden, so the export host never appears on screen.
    HojaCopia->setGeometry(0, tw(-10000), 10, 10);
    HojaCopia->hide();
    // The bitmap copy of the background: the SVG already drawn at the window's
    // size. Taken last, so that the controls above are built while a worker
    // thread may still be decoding it.
    fondo_ = FondoFijo(ImagenPrecargada(QStringLiteral(":/imagenes/frmMenu/fondo.png")));
}

void frmMenu::alCargar()
{
    // Both pressed states are reset to up on each load, so a press left down earlier cannot block
    // the next one.
    estadoIconos = -1;
    estadoAmbito = -1;
    const QSize tam(tw(15360), tw(10800));
    setFixedSize(tam);
    // Without a primary screen, a 1280×1024 rectangle is used for centring.
    const QRect pantalla = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                                            : QRect(0, 0, 1280, 1024);
    // The left is centred even when that makes it negative: the window keeps its full size.
    const int arriba = pantalla.height() > tam.height() ? (pantalla.height() - tam.height()) / 2 : 0;
    const int izquierda = (pantalla.width() - tam.width()) / 2;
    move(izquierda, arriba);

    for (int i = 0; i < 4; ++i) {
        QPalette p = lbMenu[i]->palette();
        p.setColor(QPalette::WindowText, ui::colorBGR(i == 0 ? ColorMenuSeleccionado : ColorMenuNormal));
        lbMenu[i]->setPalette(p);
        // Tab 0 shows picture 5 as selected, and tabs 1 to 3 show pictures 2 to 4, matching
        // IniciaSesion.
        ponImagenFicha(i, i == 0 ? 5 : i + 1);
    }
    // Icon 4 is given picture 19 here, replacing the 5 set in the constructor.
    ponImagenIcono(4, 19);
}

void frmMenu::preparaData1()
{
    // Without an election database, Data1 is an empty recordset, so readers of datosPartidos see
    // no rows.
    Data1 = BaseElecciones
                ? BaseElecciones->consulta(QStringLiteral("SELECT * FROM PARTIDOS ORDER BY CANDIDATURA"))
                : db::Recordset();
}

void frmMenu::ponImagenIcono(int icono, int imagen)
{
    // The picture index is stored so that imagenIcono can report it. The image is fitted to the
    // icon box's current size.
    imagenIconos_[icono] = imagen;
    menuIconos[icono]->setImagen(imagenDeLista(listaIconos, imagen, menuIconos[icono]->size()));
}

void frmMenu::ponImagenFicha(int ficha, int imagen)
{
    imagenFichas_[ficha] = imagen;
    MenuFichas[ficha]->setImagen(imagenDeLista(ListaMenu, imagen, MenuFichas[ficha]->size()));
}

void frmMenu::changeEvent(QEvent *e)
{
    // alActivar runs only when the window gains activation, not when it loses it, so captions
    // follow the language each time the window comes to the front.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        alActivar();
    Ventana::changeEvent(e);
}

void frmMenu::alActivar()
{
    // Any language that is not Catalan is treated as Spanish.
    const bool castellano = !Idioma::EsCatalan();
    static const char *const es[4] = {"PARTICIPACIÓN", "ESCRUTINIO", "CANDIDATURAS", "ANÁLISIS"};
    static const char *const ca[4] = {"PARTICIPACIÓ", "ESCRUTINI", "CANDIDATURES", "ANÀLISI"};
    for (int i = 0; i < 4; ++i)
        lbMenu[i]->setText(QString::fromUtf8(castellano ? es[i] : ca[i]));
    // The badge texts are changed only on the Catalan road. The Spanish ones are those set in the
    // constructor.
    if (castellano) {
        btSelAmbito->setToolTip(QStringLiteral("Selección de ámbito / candidatura"));
    } else {
        btSelAmbito->setToolTip(QStringLiteral("Àmbit / Candidatura"));
        lb_escrutado->setText(QStringLiteral("Escrutat"));
        titulo->setText(QStringLiteral("Resultats provisionals"));
    }
    QPalette p = btSelAmbito->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    btSelAmbito->setPalette(p);
    // Text numbers of the tooltips for icons 0 to 8, read in the current language.
    static const int textos[9] = {1001, 1007, 1002, 1003, 1014, 1008, 1009, 1010, 1011};
    for (int i = 0; i < 9; ++i)
        menuIconos[i]->setToolTip(Idioma::Texto(textos[i]));
    static const char *const fichas[4] = {"Ficha de participación", "Ficha de escrutinio",
                                          "Ficha de candidaturas", "Ficha de análisis"};
    for (int i = 0; i < 4; ++i)
        MenuFichas[i]->setToolTip(QString::fromUtf8(fichas[i]));
}

void frmMenu::resizeEvent(QResizeEvent *e)
{
    // The scope button is made visible again on every resize.
    btSelAmbito->setVisible(true);
    Ventana::resizeEvent(e);
}

void frmMenu::paintEvent(QPaintEvent *e)
{
    fondo_.pinta(*this);
    Ventana::paintEvent(e);
}

void frmMenu::clicFicha(int indice)
{
    // The tab in front changes nothing; one whose view could not be loaded
    // (nothing shown, FichaMostrada -1) loads it again.
    const AccionExclusiva accion;
    // While another exclusive action is running, the click is dropped.
    if (accion.ocupada() || indice == FichaMostrada)
        return;
    // Every tab is first reset to the normal colour and picture i+1. The clicked tab then gets the
    // selected colour and picture indice+5; for example, tab 2 gets picture 7.
    for (int i = 0; i < 4; ++i) {
        QPalette p = lbMenu[i]->palette();
        p.setColor(QPalette::WindowText, ui::colorBGR(ColorMenuNormal));
        lbMenu[i]->setPalette(p);
        ponImagenFicha(i, i + 1);
    }
    QPalette p = lbMenu[indice]->palette();
    p.setColor(QPalette::WindowText, ui::colorBGR(ColorMenuSeleccionado));
    lbMenu[indice]->setPalette(p);
    ponImagenFicha(indice, indice + 5);
    // The charts are closed before FichaSeleccionada changes and the new view is shown.
    CierraGraficos();
    FichaSeleccionada = static_cast<std::int16_t>(indice);
    MuestraVistaAvisando();
    // Keyboard focus returns to the main window after the view is shown.
    setFocus();
}

void frmMenu::clicSelAmbito()
{
    const AccionExclusiva accion;
    if (accion.ocupada())
        return;
    // Both chosen values are cleared first, so an empty value after frmSeleccion returns means
    // nothing was chosen there.
    CandidaturaElegida.clear();
    CodigoAmbitoElegido.clear();
    bool cambiado = false;
    // The breakdown flag is saved, so toggling it on its own also counts as a change.
    const bool desgloseAntes = DesgloseComarcas;
    DescomponeCodigoAmbito();
    CierraGraficos();
    frmSeleccion::Cargar();
    // A candidature equal to the current one is not a change. A new one is stored through fija
    // with 4 and forces a redisplay, because -1 matches no tab.
    if (!CandidaturaElegida.isEmpty() && CandidaturaElegida != CandidaturaSeleccionada) {
        CandidaturaSeleccionada = fija(CandidaturaElegida, 4);
        FichaMostrada = -1;
        cambiado = true;
    }
    if (!CodigoAmbitoElegido.isEmpty() || DesgloseComarcas != desgloseAntes) {
        FichaMostrada = -1;
        if (!CodigoAmbitoElegido.isEmpty())
            CodigoAmbitoSeleccionado = fija(CodigoAmbitoElegido, 11);
        AmbitoCambiado = true;
        cambiado = true;
    }
    // AjustaUniprovincial runs whether or not anything changed.
    AjustaUniprovincial();
    if (!cambiado)
        return;
    // Only the current subview's slot in each cache is blanked, so every view reloads the new
    // selection the next time it is shown.
    ClavesCargadasParticipacion[SubvistaParticipacion] = ClaveEnBlanco;
    ClavesCargadasEscrutinio[SubvistaEscrutinio] = ClaveEnBlanco;
    ClavesCargadasCandidatura[SubvistaCandidatura] = ClaveEnBlanco;
    ClavesCargadasAnalisis[SubvistaAnalisis] = ClaveEnBlanco;
    MuestraVistaAvisando();
}

void frmMenu::clicIcono(int indice)
{
    // The icon's index is passed as it stands to EjecutaOpcionMenu.
    EjecutaOpcionMenu(indice);
}

void frmMenu::pulsaIcono(int indice, bool abajo)
{
    // One pressed state serves all nine icons: a second press moves nothing.
    const int paso = std::max(1, tw(10));
    // A press moves the icon down and right by the step and sets 99. A release moves it back only
    // when the state is 99, so a press or release without its pair moves nothing.
    if (abajo && estadoIconos == -1) {
        menuIconos[indice]->move(menuIconos[indice]->pos() + QPoint(paso, paso));
        estadoIconos = 99;
    } else if (!abajo && estadoIconos == 99) {
        menuIconos[indice]->move(menuIconos[indice]->pos() - QPoint(paso, paso));
        estadoIconos = -1;
    }
}

void frmMenu::pulsaAmbito(bool abajo)
{
    // The same pressed look as the icons, with a 15-twip step and its own state.
    const int paso = std::max(1, tw(15));
    if (abajo && estadoAmbito == -1) {
        btSelAmbito->move(btSelAmbito->pos() + QPoint(paso, paso));
        estadoAmbito = 99;
    } else if (!abajo && estadoAmbito == 99) {
        btSelAmbito->move(btSelAmbito->pos() - QPoint(paso, paso));
        estadoAmbito = -1;
    }
}

void frmMenu::closeEvent(QCloseEvent *e)
{
    // cierraPorOperador sets cerrando_ before unloading, so the close caused by that unload is
    // accepted here instead of being redirected again.
    if (cerrando_) {
        e->accept();
        return;
    }
    // The window unloads itself after the pop-ups and the table windows.
    e->ignore();
    // The operator's close is ignored here and replaced by the ordered shutdown below.
    cierraPorOperador();
}

void frmMenu::cierraPorOperador()
{
    // The view windows are closed before cerrando_ is set and the window unloads itself.
    cierraVentanasDeVista(true);
    cerrando_ = true;
    frmMenu::descarga();
}

void frmMenu::alDescargar()
{
    // Unloading by any road closes the embedded view windows, if there are any, and then ends the
    // program.
    if (VistasIncrustadas)
        cierraVentanasDeVista(false);
    terminaPrograma();
}
