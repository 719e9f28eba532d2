// Procedures shared by the windows: standard frame, grid sizing, centring,
// translation by tag, the language reset and the candidature logos.
#include "ventanas/Formularios.h"
#include "estado/Fallos.h"
#include "estado/General.h"
#include "estado/Idioma.h"
#include "estado/Servicios.h"
#include "platform/db/Database.h"
#include "platform/db/Jet.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/ListaImagenes.h"
#include "platform/ui/Unidades.h"
#include "ventanas/CajaImagen.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace General
{

namespace
{

// findChild searches all descendants and returns the first exact name match, or null when there is
// none.
template <class T = QWidget> T *control(QWidget *ventana, const QString &nombre)
{
    return ventana->findChild<T *>(nombre);
}

// The first child in findChildren order whose name matches ignoring case, so "Row" and "ROW" are
// also found.
QWidget *controlSinMayusculas(QWidget *ventana, const QString &nombre)
{
    for (QWidget *w : ventana->findChildren<QWidget *>())
        if (w->objectName().compare(nombre, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

// Sets only WindowText and does not check for null, so callers pass an existing widget.
void colorTexto(QWidget *w, std::int32_t bgr)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ui::colorBGR(bgr));
    w->setPalette(p);
}

QPixmap imagenVolver()
{
    // Picture 10 in Catalan and 9 otherwise. The menu service is tried first; when it is absent or
    // returns a null pixmap, the ListaMenu image list is used.
    const int indice = Idioma::EsCatalan() ? 10 : 9;
    if (servicios().imagenMenu)
        if (const QPixmap imagen = servicios().imagenMenu(indice); !imagen.isNull())
            return imagen;
    return ui::ListaImagenes(QStringLiteral("ListaMenu")).imagen(indice);
}

} // namespace

void FormateaVentana(QWidget *ventana)
{
    if (!ventana)
        return;
    // Only the window itself is placed in twips; the child controls below are placed in pixels.
    ventana->setGeometry(ui::twRect(1245, 2700, 12840, 7500));
    // Same geometry in every window: in pixels, whatever scale the window draws in.
    if (QWidget *borde = control(ventana, QStringLiteral("shborde"))) {
        borde->setGeometry(0, 0, 856, 500);
        if (auto *marco = qobject_cast<QFrame *>(borde))
            marco->setFrameShape(QFrame::NoFrame);
    }
    if (QWidget *volver = control(ventana, QStringLiteral("volver"))) {
        volver->setCursor(cursorMano());
        // CajaImagen is tested before QLabel because it derives from QLabel, and only setImagen
        // keeps the picture and scales it to the box.
        if (auto *caja = qobject_cast<CajaImagen *>(volver))
            caja->setImagen(imagenVolver());
        else if (auto *etiqueta = qobject_cast<QLabel *>(volver))
            etiqueta->setPixmap(imagenVolver());
        volver->setToolTip(Idioma::Texto(11300));
        volver->move(770, 4);
    }
    if (QWidget *ambito = control(ventana, QStringLiteral("Lb_Ambito"))) {
        colorTexto(ambito, ColorTitulo);
        // Only x is forced, to 10; the label keeps its design y.
        ambito->move(10, ambito->y());
    }
    if (QWidget *tituloVentana = control(ventana, QStringLiteral("lbtitulo")))
        colorTexto(tituloVentana, RGB(0, 0, 0));
    if (QWidget *cabecera = control(ventana, QStringLiteral("CabeceraFRM"))) {
        cabecera->setAutoFillBackground(true);
        QPalette p = cabecera->palette();
        p.setColor(QPalette::Window, ui::colorBGR(ColorCabeceraVentana));
        cabecera->setPalette(p);
        cabecera->setGeometry(10, 36, 830, 2);
    }
}

void AjustaGrid(QWidget *ventana, QWidget *grid, std::int32_t filas)
{
    auto *tabla = qobject_cast<QTableView *>(grid);
    if (!ventana || !tabla)
        throw std::invalid_argument("AjustaGrid necesita una rejilla");
    tabla->resize(0, tabla->height());
    // Rows times the default row height: 10 rows of 20 px give 200.
    const int alto = tabla->verticalHeader()->defaultSectionSize() * filas;
    QApplication::processEvents();
    const int columnas = tabla->model() ? tabla->model()->columnCount() : 0;
    // Columns 0 to count - 2 take the widths of rulers col(i), and the last column is left as it
    // is. With 5 columns, col(0) to col(3) are read. A missing ruler throws after the earlier
    // columns have already been resized.
    for (int i = 0; i <= columnas - 2; ++i) {
        QWidget *regla = control(ventana, QStringLiteral("col(%1)").arg(i));
        if (!regla)
            throw std::runtime_error(QStringLiteral("Falta el control col(%1)").arg(i).toStdString());
        tabla->setColumnWidth(i, regla->width());
    }
    // The table reaches to 5 pixels short of the window's right edge.
    tabla->resize(ventana->width() - 5 - tabla->x(), tabla->height());
    QWidget *fila = controlSinMayusculas(ventana, QStringLiteral("row"));
    if (!fila)
        throw std::runtime_error("Falta el control row");
    // The row ruler's height caps the table: with alto 200 and a ruler 150 high, the table is 150
    // high with a vertical bar. With alto 120 it is 120 high with no bar.
    if (alto > fila->height()) {
        tabla->resize(tabla->width(), fila->height());
        tabla->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else {
        tabla->resize(tabla->width(), alto);
        tabla->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    tabla->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabla->setVisible(true);
}

void CentraFormulario(QWidget *ventana)
{
    // With no screen at all, a 1280x1024 area is assumed. On a 1920x1080 screen at the origin, an
    // 856x500 window goes to (532, 290).
    QScreen *pantalla = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    const QRect area = pantalla ? pantalla->geometry() : QRect(0, 0, 1280, 1024);
    // A window larger than the screen gets a negative top or left.
    ventana->move(area.x() + (area.width() - ventana->width()) / 2,
                  area.y() + (area.height() - ventana->height()) / 2);
}

void TraduceFormulario(QWidget *ventana)
{
    if (!ventana || !TablaTextos)
        return;
    for (QWidget *w : ventana->findChildren<QWidget *>()) {
        auto *etiqueta = qobject_cast<QLabel *>(w);
        auto *boton = qobject_cast<ui::Boton3D *>(w);
        // Only labels and Boton3D buttons are translated, and Cinta3D controls are skipped even
        // when they pass the other casts.
        if ((!etiqueta && !boton) || qobject_cast<ui::Cinta3D *>(w))
            continue;
        // Tags of zero or below mean the control has no translatable caption.
        const int numero = db::val(w->property("tag")).toInt();
        if (numero <= 0)
            continue;
        // The text is looked up by the tag number and the window's object name; with no text, the
        // design caption stays.
        const std::optional<QString> texto = Idioma::TextoDeFila(numero, ventana->objectName());
        if (!texto)
            continue;
        if (etiqueta)
            etiqueta->setText(*texto);
        else
            boton->setText(*texto);
    }
}

bool HayImpresora()
{
    const impresion::Sondeo s = ui::dialogos().hayImpresora();
    // A printer queue answers the question with no message shown.
    if (s.hayCola())
        return true;
    // A server that holds the connection without answering, one that
    // answers with an error ("busy"), or one that the configuration names and
    // that cannot be reached, is there but unusable for now: say which (and
    // the server's reason), not that there is no printer. No report has
    // failed yet, so a warning.
    if (s.noAtiende() || (s.estado == impresion::EstadoServidor::SinConexion && s.nombrado)) {
        // The server's reason goes to stderr, and the user sees a warning that names the server
        // and its state.
        std::fprintf(stderr, "print: %s\n", qPrintable(s.motivo()));
        ui::dialogos().mensaje(General::TextoServidorNoDisponible(s.servidor, s.estado, s.respuesta),
                               ui::IconoMensaje::Exclamacion, ui::BotonesMensaje::Aceptar);
        return false;
    }
    // One without queues, or no server named and no local scheduler: the
    // default printer's name cannot be read.
    if (!s.responde())
        std::fprintf(stderr, "print: %s\n", qPrintable(s.motivo()));
    // Every remaining case ends with information message 9999 and false; the reason is logged only
    // when the server did not respond.
    ui::dialogos().mensaje(Idioma::Texto(9999), ui::IconoMensaje::Informacion, ui::BotonesMensaje::Aceptar);
    return false;
}

int CargaAnagrama(QWidget *, QWidget *destino, const QString &candidatura, const QString &alternativa)
{
    // Both services are optional; if either is missing, 0 is returned without touching any label.
    db::Recordset *datos = servicios().datosPartidos ? servicios().datosPartidos() : nullptr;
    QLabel *logoPic = servicios().logoMenu ? servicios().logoMenu() : nullptr;
    if (!datos || !logoPic)
        return 0;
    // The menu logo is cleared before the search, so any later return of 0 leaves it empty.
    logoPic->clear();
    db::Recordset &partidos = *datos;
    // First row of the code in CANDIDATURA order, as the data control finds it.
    auto busca = [&partidos](const QString &codigo) {
        for (int i = 0; i < partidos.recordCount(); ++i)
            if (partidos.valor(i, QStringLiteral("CANDIDATURA")).toString() == codigo) {
                // setBookmark moves the current row of the shared recordset, and that position
                // stays for its other readers too.
                partidos.setBookmark(i);
                return true;
            }
        return false;
    };
    // The alternative code is tried only when the candidature code is not found.
    if (!busca(candidatura) && !busca(alternativa))
        return 0;
    // Read from the row the bookmark just selected.
    const QVariant anagrama = partidos.valor(QStringLiteral("Anagrama"));
    if (anagrama.isNull() || !anagrama.isValid())
        return 0;
    QPixmap logo;
    logo.loadFromData(anagrama.toByteArray());
    logoPic->setPixmap(logo);
    logoPic->adjustSize();
    // Other widget types get nothing; only the menu logo is set.
    if (auto *etiqueta = qobject_cast<QLabel *>(destino)) {
        if (auto *caja = qobject_cast<CajaImagen *>(destino))
            caja->setImagen(logo);
        else
            etiqueta->setPixmap(logo);
    }
    return 1;
}

} // namespace General
