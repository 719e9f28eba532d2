/*
 * Builds the print window: a white header strip (pMenu) holds three buttons, the page label and
 * two rules, and the print control vs fills the area below it. alCargar sets the texts and runs
 * Trabajo. Trabajo may show the print dialog with the main window disabled, reports a failing
 * server or a cancel, then sets margins and calls GeneraDocumento, turning an exception into a
 * message. While the document is made, vs raises paginaIniciada, which vs_NewPage uses to count
 * pages and paint headers, and error, which vs_Error turns into a message. s_resultado,
 * PaginaActual, VistaPreviaActiva and OmitirEncabezado are shared flags that these methods set and
 * read in that order.
 */
#include "printing/F_Imprimir.h"

#include "estado/Fallos.h"
#include "estado/General.h"
#include "estado/Idioma.h"
#include "platform/format/Formato.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Unidades.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QToolButton>
#include <exception>

using namespace General;
using Idioma::Texto;

namespace
{

// A picture box of the design: hidden, w x h pixels, holding an SVG drawn at
// `detalle` times its size so it stays sharp on paper.
QLabel *cajaLogo(QWidget *padre, const QString &nombre, int w, int h, int detalle)
{
    auto *l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setGeometry(0, 0, w, h);
    l->setScaledContents(true);
    // The picture is detalle times the box's size and the label scales it down, so the 180 x 66
    // printer logo at detalle 6 is drawn at 1080 x 396.
    QImage imagen(w * detalle, h * detalle, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QSvgRenderer svg(QStringLiteral(":/imagenes/F_Imprimir/%1.svg").arg(nombre));
    // A missing or unreadable SVG leaves a transparent picture, not a null pixmap.
    if (svg.isValid()) {
        QPainter p(&imagen);
        svg.render(&p);
    }
    l->setPixmap(QPixmap::fromImage(imagen));
    l->hide();
    return l;
}

QFrame *regla(QWidget *padre, const QString &nombre, int y, const QColor &color, int grosor)
{
    auto *f = new QFrame(padre);
    f->setObjectName(nombre);
    // The rule starts at tw(135) = 9 px and is a fixed 4000 px wide, wider than the window; a y of
    // 420 twips places it at 28 px.
    f->setGeometry(ui::tw(135), ui::tw(y), 4000, grosor);
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, color);
    f->setPalette(pal);
    return f;
}

// A job the print server did not take names the printer and why, with the
// server's own reason when it refused it; one it had in full but did not
// confirm may still print, and says so. Any other printer failure keeps the
// plain text.
QString textoEnvioFallido(const impresion::ControlImpresion &vs)
{
    int motivo = 0;
    // Aceptado and SinConfirmar return their own text; the other three pick the reason line that
    // follows the printer's name.
    switch (vs.envioFallido()) {
    case impresion::Envio::Aceptado:
        return Texto(49);
    case impresion::Envio::SinConfirmar:
        return TextoTrabajoSinConfirmar(vs.colaFallida());
    case impresion::Envio::SinConexion:
        motivo = 11410;
        break;
    case impresion::Envio::SinRespuesta:
        motivo = 11420;
        break;
    case impresion::Envio::Rechazado:
        motivo = 11430;
        break;
    }
    QString texto = Texto(11400) + QStringLiteral(": ") + vs.colaFallida() + u'\n' + Texto(motivo);
    // The server's reply is appended only when it sent one.
    if (!vs.respuestaServidor().isEmpty())
        texto += u'\n' + TextoRespuestaServidor(vs.respuestaServidor());
    return texto;
}

} // namespace

QWidget *VentanaPrincipal()
{
    // The main menu is found by its object name; the result is null when no such window exists.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmMenu"))
            return w;
    return nullptr;
}

F_Imprimir::F_Imprimir(QWidget *padre) : Ventana(padre), listaMapas(QStringLiteral("listaMapas"))
{
    setWindowState(Qt::WindowMaximized);
    // Until the window is shown, width() and height() read 1024 x 740 for the layout below;
    // resizeEvent later fits pMenu and vs to the real size.
    resize(1024, 740);

    pMenu = new QWidget(this);
    pMenu->setObjectName(QStringLiteral("pMenu"));
    pMenu->setAutoFillBackground(true);
    QPalette blanco = pMenu->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    pMenu->setPalette(blanco);
    // The header is tw(585) = 39 px high.
    pMenu->setGeometry(0, 0, width(), ui::tw(585));

    // The print button's picture comes from its own file; the page buttons start with listaMapas
    // pictures 1 and 4, which MuestraPagina then swaps.
    const QPixmap imagenes[3] = {QPixmap(QStringLiteral(":/imagenes/F_Imprimir/Cmd(0).svg")),
                                 listaMapas.imagen(1), listaMapas.imagen(4)};
    const int xs[3] = {165, 540, 915};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QToolButton(pMenu);
        b->setObjectName(nombreElemento("Cmd", i));
        // twRect(165, 30, 360, 360) gives 24 x 24 px at (11, 2), holding a 20 px icon.
        b->setGeometry(ui::twRect(xs[i], 30, 360, 360));
        b->setAutoRaise(true);
        b->setIcon(imagenes[i]);
        b->setIconSize(QSize(ui::tw(300), ui::tw(300)));
        b->setCursor(Qt::PointingHandCursor);
        // i is captured by value, so each button passes its own index.
        connect(b, &QToolButton::clicked, this, [this, i] { Cmd_Click(i); });
        Cmd[i] = b;
    }

    Lb_pagina = new QLabel(QStringLiteral("1 de 1"), pMenu);
    Lb_pagina->setObjectName(QStringLiteral("Lb_pagina"));
    Lb_pagina->setFont(QFont(QStringLiteral("Verdana"), 8));
    Lb_pagina->setGeometry(ui::tw(1545), ui::tw(120), ui::tw(3000), ui::tw(240));

    Line1[0] = regla(pMenu, nombreElemento("Line1", 0), 420, Qt::black, 1);
    Line1[1] = regla(pMenu, nombreElemento("Line1", 1), 465, QColor(192, 192, 192), 2);

    vs = new impresion::ControlImpresion(this);
    vs->setObjectName(QStringLiteral("vs"));
    // vs starts 2 px below the header.
    vs->setGeometry(10, ui::tw(585) + 2, width() - 20, height() - ui::tw(585) - 12);
    connect(vs, &impresion::ControlImpresion::paginaIniciada, this, &F_Imprimir::vs_NewPage);
    connect(vs, &impresion::ControlImpresion::error, this, &F_Imprimir::vs_Error);

    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    // The bar stays hidden; a change of its value goes through MuestraPagina, which clamps it to
    // the pages that exist.
    HScroll1->setRange(1, 20);
    HScroll1->setValue(1);
    HScroll1->hide();
    connect(HScroll1, &QScrollBar::valueChanged, this, &F_Imprimir::HScroll1_Change);

    logoElecciones = cajaLogo(this, QStringLiteral("logoElecciones"), 180, 66, 2);
    // The printer variants are drawn at 6 times their size rather than 2, for the paper.
    logoEleccionesImpresora = cajaLogo(this, QStringLiteral("logoEleccionesImpresora"), 180, 66, 6);
    logoCliente = cajaLogo(this, QStringLiteral("logoCliente"), 159, 50, 2);
    logoClienteImpresora = cajaLogo(this, QStringLiteral("logoClienteImpresora"), 159, 50, 6);
    // No document yet: page 1 of 1, neither page button.
    MuestraPagina(1);
}

void F_Imprimir::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    const int ancho = width();
    const int alto = height();
    if (pMenu)
        pMenu->setFixedWidth(ancho);
    if (vs && ancho > 0 && alto > 0) {
        const int arriba = ui::tw(585) + 2;
        // For a 1024 x 740 window, vs sits at y = 41 and measures 1004 x 689; qMax keeps both
        // sides at least 1 px.
        vs->setGeometry(10, arriba, qMax(1, ancho - 20), qMax(1, alto - arriba - 10));
    }
}

void F_Imprimir::alCargar()
{
    // The result starts as done, and only a failure or a cancel below lowers it.
    s_resultado = Resultado::Hecho;
    // 1-3: captions and tooltips; the hourglass while the job runs.
    Cmd[0]->setToolTip(Texto(1001));
    Cmd[1]->setToolTip(Texto(1004));
    Cmd[2]->setToolTip(Texto(1005));
    vs->tituloCancelacion = Texto(11100) + QStringLiteral(" ...");
    vs->botonCancelacion = Texto(8020);
    vs->lineaCancelacion1.clear();
    vs->lineaCancelacion2.clear();
    setWindowTitle(Texto(4010));
    ui::CursorEspera espera;
    // 4-5.
    vs->setEspacioTablaX(30);
    vs->setEspacioTablaY(30);
    // An error code already set after the table spacing means no job is run: the result is a
    // failure and the window unloads.
    if (vs->codigoError() != 0) {
        s_resultado = Resultado::Fallido;
        // The pointer is given back before unloading; the guard's destructor then does nothing.
        espera.restaura();
        F_Imprimir::descarga();
        return;
    }
    // In preview the document is made straight away; otherwise the print dialog is asked first.
    Trabajo(!VistaPreviaActiva);
}

bool F_Imprimir::Trabajo(bool conDialogo)
{
    m_huboError = false;
    // OmitirEncabezado makes the first paginaIniciada skip the header, and vs_NewPage clears it
    // again. The settings are applied once more after the dialog, whatever the dialog changed on
    // vs.
    const auto prepara = [this] {
        OmitirEncabezado = true;
        vs->setVistaPrevia(VistaPreviaActiva);
        vs->setPaginaVista(1);
        vs->setOrientacion(ImprimiendoMapa ? 1 : 0);
    };
    prepara();
    if (conDialogo) {
        bool aceptado = false;
        {
            // The main window is enabled again however the dialog ends.
            const QPointer<QWidget> menu = VentanaPrincipal();
            if (menu)
                menu->setEnabled(false);
            const auto rehabilita = qScopeGuard([&menu] {
                if (menu)
                    menu->setEnabled(true);
            });
            aceptado = vs->dialogoImprimir(0);
        }
        // The server failure is checked before aceptado, so a dialog closed because of the server
        // shows this message instead of the "not launched" one.
        if (const impresion::Sondeo *servidor = vs->servidorFallido()) {
            // Nothing was sent: the server is named, as the printer check
            // names it, whichever printer was chosen.
            QWidget *menu = VentanaPrincipal();
            ui::dialogos().mensaje(
                TextoServidorNoDisponible(servidor->servidor, servidor->estado, servidor->respuesta),
                ui::IconoMensaje::Exclamacion, ui::BotonesMensaje::Aceptar,
                menu ? menu->windowTitle() : TituloAplicacion);
            s_resultado = Resultado::Fallido;
            return false;
        }
        if (!aceptado) {
            ui::dialogos().mensaje(QStringLiteral("No se ha lanzado el informe"),
                                   ui::IconoMensaje::Informacion);
            s_resultado = Resultado::Cancelado;
            return false;
        }
    }
    prepara();
    vs->setMargenIzquierdo(500);
    vs->setMargenDerecho(500);
    vs->setMargenSuperior(200);
    // Each new document is viewed from page 1.
    PaginaActual = 1;
    try {
        // Errors that vs reports through vs_Error while the document is made also set m_huboError,
        // so both kinds end as a failure.
        GeneraDocumento();
    } catch (...) {
        // A report that cannot read its figures: nothing half-printed goes out.
        const std::exception_ptr fallo = std::current_exception();
        RegistraFallo(fallo);
        vs->abandonaDocumento();
        ui::dialogos().mensaje(
            QStringLiteral("No se ha podido preparar el informe.\n%1").arg(TextoFallo(fallo)),
            ui::IconoMensaje::Critico, ui::BotonesMensaje::Aceptar, TituloAplicacion);
        m_huboError = true;
    }
    if (m_huboError)
        s_resultado = Resultado::Fallido;
    return !m_huboError;
}

void F_Imprimir::alDescargar()
{
    // Cleared on unload so that the next report does not start with them still set.
    ImprimiendoMapa = false;
    ImprimiendoDiputacion = false;
}

void F_Imprimir::MuestraPagina(int pagina)
{
    // A run without a document still reads page 1 of 1.
    const int total = qMax(1, int(vs->paginas().size()));
    // With 3 pages, page 0 becomes 1 and page 5 becomes 3; a run without pages keeps the total at
    // 1.
    PaginaActual = std::int16_t(qBound(1, pagina, total));
    vs->setPaginaVista(PaginaActual);
    Lb_pagina->setText(Texto(11) + u' ' + fmt::formatea(PaginaActual, QStringLiteral("###")) + u' ' +
                       Texto(12) + u' ' + fmt::formatea(total, QStringLiteral("###")));
    Lb_pagina->show();
    const bool anterior = PaginaActual > 1;
    const bool siguiente = PaginaActual < total;
    // An enabled page button shows picture 2 or 4, a disabled one picture 1 or 3.
    HabilitaBoton(1, anterior, anterior ? 2 : 1);
    HabilitaBoton(2, siguiente, siguiente ? 4 : 3);
}

void F_Imprimir::HabilitaBoton(int index, bool habilitado, int imagen)
{
    Cmd[index]->setEnabled(habilitado);
    // A picture of 0 or less keeps the current icon.
    if (imagen > 0)
        Cmd[index]->setIcon(listaMapas.imagen(imagen));
}

void F_Imprimir::Cmd_Click(int index)
{
    switch (index) {
    case 0: {
        ui::CursorEspera espera;
        // The preview document does not change: its page stays in view.
        const int pagina = PaginaActual;
        const bool previa = VistaPreviaActiva;
        VistaPreviaActiva = false;
        Trabajo(true);
        VistaPreviaActiva = previa;
        vs->setVistaPrevia(true);
        MuestraPagina(pagina);
        break;
    }
    case 1:
        MuestraPagina(PaginaActual - 1);
        break;
    case 2:
        MuestraPagina(PaginaActual + 1);
        break;
    default:
        break;
    }
}

void F_Imprimir::EjecutaBotonSinDialogo(int index)
{
    if (index == 0) {
        // The document is printed directly: no dialog, none of Trabajo's margin or page set-up,
        // and no catch around GeneraDocumento.
        ui::CursorEspera espera;
        const int pagina = PaginaActual;
        OmitirEncabezado = true;
        vs->setVistaPrevia(false);
        GeneraDocumento();
        vs->setVistaPrevia(true);
        MuestraPagina(pagina);
        return;
    }
    Cmd_Click(index);
}

void F_Imprimir::HScroll1_Change()
{
    MuestraPagina(HScroll1->value());
}

void F_Imprimir::vs_NewPage()
{
    ++NumPaginas;
    if (!OmitirEncabezado) {
        // Painting the header and the table head changes the text style, so the style in use is
        // saved and restored for the page's own text.
        const bool negrita = vs->negrita();
        const bool cursiva = vs->cursiva();
        PintaEncabezado(-1);
        PintaCabeceraTabla(-1);
        vs->setNegrita(negrita);
        vs->setCursiva(cursiva);
    }
    // Only the page right after the flag was set skips the header.
    OmitirEncabezado = false;
}

void F_Imprimir::vs_Error()
{
    m_huboError = true;
    int texto = 55;
    // Codes 4 and 7 share one text, and any code not listed gives text 55.
    switch (vs->codigoError()) {
    case 1:
        texto = 49;
        break;
    case 2:
        texto = 50;
        break;
    case 3:
        texto = 51;
        break;
    case 4:
    case 7:
        texto = 52;
        break;
    case 5:
        texto = 53;
        break;
    case 6:
        texto = 54;
        break;
    default:
        break;
    }
    QString mensaje = Texto(texto);
    const ficheros::ErrorFichero *fichero = vs->ficheroFallido();
    // For code 1, a file that could not be saved takes precedence over a failed send.
    if (texto == 49 && fichero)
        mensaje = TextoFicheroNoGuardado(*fichero);
    else if (texto == 49)
        mensaje = textoEnvioFallido(*vs);
    // A job that may still print is a warning, not a failure.
    const bool sinConfirmar = texto == 49 && !fichero && vs->envioFallido() == impresion::Envio::SinConfirmar;
    QWidget *menu = VentanaPrincipal();
    ui::dialogos().mensaje(mensaje, sinConfirmar ? ui::IconoMensaje::Exclamacion : ui::IconoMensaje::Critico,
                           ui::BotonesMensaje::Aceptar, menu ? menu->windowTitle() : TituloAplicacion);
}

void F_Imprimir::NoHaceNada(std::int16_t &) {}
