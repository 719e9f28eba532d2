/*
 * Start-up window: a fixed-size, frameless window that paints a preloaded background under three
 * picture boxes and an exit box. Clicking box 0 unloads the window. When a language had been
 * chosen before, it then starts a new session and restores the main menu. Boxes 1 and 2 look for
 * the videos program under RutaVideos, then either open it through the desktop or tell the
 * operator to insert the disc. The exit box closes the view windows, unloads this window and the
 * menu, and ends the program.
 */
#include "shell/frmEntrada.h"

#include "estado/General.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Unidades.h"
#include "shell/Cierre.h"
#include "shell/ImagenesArranque.h"
#include "shell/Principal.h"
#include "shell/frmMenu.h"
#include "ventanas/Formularios.h"

#include <QFile>
#include <QPainter>

#include <filesystem>
#include <system_error>

using namespace General;
using ui::tw;

frmEntrada::frmEntrada(QWidget *padre) : Ventana(padre)
{
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    // Sizes and positions are designed in twips and converted to pixels by tw.
    setFixedSize(tw(9840), tw(6165));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    fondo_ = FondoFijo(ImagenPrecargada(QStringLiteral(":/imagenes/frmEntrada/fondo.png")));

    // A box frame drawn round the whole window. It lets mouse events through, so the picture boxes
    // beneath it still receive clicks.
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setGeometry(0, 0, width(), height());
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);

    // For each box: left, top, width and height in twips, in the same index order as textos.
    static const int geo[3][4] = {
        {10860, 3075, 3570, 315}, {4830, 4875, 1755, 540}, {10860, 3480, 3570, 300}};
    static const char *const textos[3] = {"Entrada a la aplicación", "", "Vídeos jornada electoral"};
    for (int i = 0; i < 3; ++i) {
        lb[i] = new CajaImagen(nombreElemento("lb", i), this);
        lb[i]->setGeometry(ui::twRect(geo[i][0], geo[i][1], geo[i][2], geo[i][3]));
        lb[i]->setText(QString::fromUtf8(textos[i]));
        // The lambda captures the index, so lb_Click serves all three boxes.
        connect(lb[i], &CajaImagen::clicked, this, [this, i] { lb_Click(i); });
    }
    lbCerrar = new CajaImagen(QStringLiteral("lbCerrar"), this);
    lbCerrar->setGeometry(ui::twRect(10830, 225, 1560, 225));
    lbCerrar->setText(QStringLiteral("Salir"));
    connect(lbCerrar, &CajaImagen::clicked, this, &frmEntrada::lbCerrar_Click);
}

void frmEntrada::alCargar()
{
    CentraFormulario(this);
    const QCursor mano = cursorMano();
    for (QWidget *w : {static_cast<QWidget *>(lbCerrar), static_cast<QWidget *>(lb[0]),
                       static_cast<QWidget *>(lb[1]), static_cast<QWidget *>(lb[2])})
        w->setCursor(mano);
}

void frmEntrada::paintEvent(QPaintEvent *e)
{
    fondo_.pinta(*this);
    Ventana::paintEvent(e);
}

void frmEntrada::lb_Click(int indice)
{
    // The language is set to Castellano before either road, including the videos road.
    IdiomaSeleccionado = QStringLiteral("Castellano");
    if (indice != 0) {
        MuestraVideos();
        return;
    }
    // Language entry.
    const bool habiaIdioma = !IdiomaAnterior.isEmpty();
    const QString idioma = IdiomaSeleccionado;
    frmEntrada::descarga();
    if (habiaIdioma) {
        IniciaSesion();
        if (frmMenu *menu = frmMenu::instancia())
            menu->showNormal();
    }
    IdiomaAnterior = idioma;
}

namespace
{

enum class Programa { Presente, Ausente, Inalcanzable };

// Where the videos program stands. Only "no such file or folder" means the
// program is missing from a disk that answers; any other failure to look the
// path up (no medium in the drive, an input/output error, a mount that
// cannot be made, no permission) means the disk itself cannot be reached.
Programa buscaPrograma(const QString &ruta)
{
    // The error_code overload never throws. A failed lookup is reported through the returned
    // status type instead.
    std::error_code error;
    const std::filesystem::file_status estado =
        std::filesystem::status(std::filesystem::path(QFile::encodeName(ruta).toStdString()), error);
    // In std::filesystem, a missing path gives not_found, and any other lookup failure gives none.
    // A directory at the program's path counts as absent, and any other existing file type counts
    // as present.
    switch (estado.type()) {
    case std::filesystem::file_type::none:
        return Programa::Inalcanzable;
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::directory:
        return Programa::Ausente;
    default:
        return Programa::Presente;
    }
}

} // namespace

void frmEntrada::MuestraVideos()
{
    // The program path is videos.exe joined to RutaVideos.
    const QString programa = uneRuta(RutaVideos, QStringLiteral("videos.exe"));
    switch (buscaPrograma(programa)) {
    case Programa::Inalcanzable:
        // Both missing cases only show a message and return, so nothing is launched unless the
        // lookup finds the program.
        ui::dialogos().mensaje(
            QStringLiteral("Introduzca el CDROM original para visualizar los vídeos de las ruedas de prensa"),
            ui::IconoMensaje::Informacion);
        return;
    case Programa::Ausente:
        ui::dialogos().mensaje(
            QStringLiteral("Introduzca el CDROM original para visualizar los vídeos de la jornada electoral"),
            ui::IconoMensaje::Informacion);
        return;
    case Programa::Presente:
        break;
    }
    // The desktop's "open", as for the help page; a refused launch is not reported.
    ui::dialogos().abrirDocumento(programa);
}

void frmEntrada::lbCerrar_Click()
{
    // The order is: view windows, if embedded, then this window, then the menu if it exists, then
    // the end of the program.
    if (VistasIncrustadas)
        cierraVentanasDeVista(false);
    frmEntrada::descarga();
    if (frmMenu::instancia())
        frmMenu::descarga();
    terminaPrograma();
}
