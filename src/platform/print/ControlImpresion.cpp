/*
 * Records a document as pages of drawing elements measured in twips, and either shows it in this
 * widget as a preview or hands it to a printer. iniciaDocumento picks the preview list or the
 * print list of pages by m_vistaPrevia and starts the first page. The drawing calls (imprime,
 * dibuja, tabla, ...) go through anade, which appends to the last page of that list, and they move
 * the cursor m_x/m_y, starting a new page when the bottom margin would be passed. terminaDocumento
 * repaints the preview, or takes the pages in the dialog's range and sends them as a PDF to a
 * queue, saves them to the chosen file, or paints them on the printer. Failures set m_codigoError,
 * emit error() and keep the details for the caller, while impresora and dialogoImprimir keep Qt's
 * requests to the print server within a bound.
 */
#include "platform/print/ControlImpresion.h"

#include "platform/print/PlazoPeticionesQt.h"
#include "platform/print/Renderizador.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Unidades.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QtDebug>

namespace impresion
{

namespace
{

// Greedy word wrap; a word wider than the width keeps a line of its own.
QStringList parteEnLineas(const QString &linea, double ancho, const QFontMetricsF &fm)
{
    // A line that fits, or any line when the width is not positive, is returned whole. Example:
    // width 100, words "aa bb cc" of 40 each and a space of 10: "aa bb" is 90 and stays, "aa bb
    // cc" is 140, so the result is "aa bb" and "cc".
    if (ancho <= 0 || fm.horizontalAdvance(linea) <= ancho)
        return {linea};
    QStringList lineas;
    QString actual;
    for (const QString &palabra : linea.split(u' ')) {
        const QString prueba = actual.isEmpty() ? palabra : actual + u' ' + palabra;
        // The test on an empty line keeps a word wider than the width on a line of its own instead
        // of emitting an empty line before it.
        if (!actual.isEmpty() && fm.horizontalAdvance(prueba) > ancho) {
            lineas.append(actual);
            actual = palabra;
        } else {
            actual = prueba;
        }
    }
    lineas.append(actual);
    return lineas;
}

// Any value other than Derecha or Centro aligns left.
int alineacionQt(Alineacion a)
{
    switch (a) {
    case Alineacion::Derecha:
        return Qt::AlignRight;
    case Alineacion::Centro:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

// Rounded to whole twips: a side of 25.4 mm gives exactly kTwipsPorPulgada.
double twipsDe(double milimetros)
{
    return std::round(milimetros / 25.4 * kTwipsPorPulgada);
}

} // namespace

// The settings a table row is drawn with, its colours already turned from their BGR integers into
// QColor.
struct ControlImpresion::Estilo {
    Fuente fuente;
    QColor colorTexto;
    double espacioX;
    double espacioY;
    int borde;
    QColor colorPluma;
};

ControlImpresion::ControlImpresion(QWidget *padre) : QWidget(padre)
{
    // paintEvent fills the whole rectangle itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ControlImpresion::~ControlImpresion() = default;

// An orientation of 1 swaps the paper's sides; any other value keeps them as QPageSize gives them.
double ControlImpresion::anchoPagina() const
{
    const QSizeF mm = m_papel.size(QPageSize::Millimeter);
    return twipsDe(m_orientacion == 1 ? mm.height() : mm.width());
}

double ControlImpresion::altoPagina() const
{
    const QSizeF mm = m_papel.size(QPageSize::Millimeter);
    return twipsDe(m_orientacion == 1 ? mm.width() : mm.height());
}

// Resets only the drawing settings; the pages are left alone. The cursor goes to the left margin
// and to y 0, not to the top margin as a new page does.
void ControlImpresion::restableceAjustes()
{
    m_fuente = Fuente{};
    m_colorTexto = 0;
    m_alineacion = 0;
    m_x = m_margenIzq;
    m_y = 0;
    m_bordeTabla = 0;
    m_espacioX = m_espacioY = 30;
    m_colorBrocha = 0;
    m_estiloBrocha = 0;
    m_colorPluma = 0;
    m_estiloPluma = 0;
    m_anchoPluma = 0;
    X1 = Y1 = X2 = Y2 = 0;
    m_paginacion = true;
    textoPagina.clear();
}

void ControlImpresion::setPaginaVista(int n)
{
    // Kept between 1 and the number of preview pages; with none it is 1.
    m_paginaVista = qBound(1, n, qMax(1, int(m_paginasVista.size())));
    update();
}

ControlImpresion::Estilo ControlImpresion::estiloActual() const
{
    return Estilo{m_fuente,     ui::colorBGR(m_colorTexto), m_espacioX, m_espacioY,
                  m_bordeTabla, ui::colorBGR(m_colorPluma)};
}

Pluma ControlImpresion::plumaActual() const
{
    return Pluma{ui::colorBGR(m_colorPluma), m_anchoPluma, m_estiloPluma};
}

Brocha ControlImpresion::brochaActual() const
{
    return Brocha{ui::colorBGR(m_colorBrocha), m_estiloBrocha};
}

// Which list this is was fixed when the document started, so a change of m_vistaPrevia while it is
// open does not split its pages between the two lists.
QList<Pagina> &ControlImpresion::enCurso()
{
    return m_documentoParaVista ? m_paginasVista : m_paginasImpresas;
}

Pagina *ControlImpresion::paginaActual()
{
    QList<Pagina> &paginas = enCurso();
    // Null before the first page, and anade then drops the element.
    return paginas.isEmpty() ? nullptr : &paginas.last();
}

void ControlImpresion::anade(Elemento e)
{
    if (Pagina *p = paginaActual())
        p->elementos.append(std::move(e));
}

void ControlImpresion::fallo(int codigo)
{
    // The code is stored before the signal so that its handlers can read it.
    m_codigoError = codigo;
    emit error();
}

bool ControlImpresion::requiereDocumento()
{
    // Every drawing call goes through this: with no open document it reports kErrorSinDocumento
    // and draws nothing.
    if (m_abierto)
        return true;
    fallo(kErrorSinDocumento);
    return false;
}

// Whether a block of this height from m_y ends above the bottom margin. Example: with a page 1000
// high and a margin of 100, m_y 800 with 60 fits (860), while m_y 850 does not (910).
bool ControlImpresion::cabe(double alto) const
{
    return m_y + alto <= altoPagina() - m_margenInf;
}

double ControlImpresion::altoLinea() const
{
    return QFontMetricsF(fuenteEnTwips(m_fuente)).height();
}

// The widest of the lines lineasCelda gives for the text, in the current font.
double ControlImpresion::anchoTexto(const QString &texto) const
{
    const QFontMetricsF fm(fuenteEnTwips(m_fuente));
    double ancho = 0;
    for (const QString &l : lineasCelda(texto))
        ancho = qMax(ancho, fm.horizontalAdvance(l));
    return ancho;
}

double ControlImpresion::altoTexto(const QString &texto) const
{
    return lineasCelda(texto).size() * altoLinea();
}

// Each page takes the paper and orientation current when it starts, so the pages of one document
// may differ in size.
void ControlImpresion::empiezaPagina()
{
    Pagina p;
    p.tamano = QSizeF(anchoPagina(), altoPagina());
    p.orientacion = m_orientacion;
    enCurso().append(p);
    m_x = m_margenIzq;
    m_y = m_margenSup;
    // While the page-started handler runs, m_enEvento stops imprime and imprimeFilas from breaking
    // the page again as the heading is drawn; the previous value is restored so a nested page
    // start keeps the outer one.
    const bool antes = m_enEvento;
    m_enEvento = true;
    emit paginaIniciada();
    m_enEvento = antes;
}

bool ControlImpresion::iniciaDocumento()
{
    m_codigoError = 0;
    m_abierto = false;
    // Without a usable printer the error code is set but error() is not emitted.
    if (!m_vistaPrevia && !impresoraUtilizable()) {
        // No printer to send it to. The caller reads the code after the start.
        m_codigoError = kErrorSinDocumento;
        return false;
    }
    m_documentoParaVista = m_vistaPrevia;
    // Only the list chosen for this document is cleared, so starting a printed document keeps the
    // preview pages on screen.
    enCurso().clear();
    if (m_documentoParaVista)
        m_paginaVista = 1;
    m_abierto = true;
    empiezaPagina();
    update();
    return true;
}

void ControlImpresion::terminaDocumento()
{
    // Closing first makes a second call do nothing.
    if (!m_abierto)
        return;
    m_abierto = false;
    if (m_documentoParaVista) {
        update();
        return;
    }
    // The failure details are cleared so they describe only this document.
    m_envioFallido = Envio::Aceptado;
    m_colaFallida.clear();
    m_respuestaServidor.clear();
    m_ficheroFallido.reset();
    // The pages of the range chosen in the print dialog; QPrinter leaves
    // picking them to the program.
    QPrinter &p = impresora();
    // The range's page numbers start at 1. Example: a range of 2 to 3 on five pages keeps indices
    // 1 and 2; an empty range, or a dialog set to all pages, keeps every page.
    const QPageRanges rango = p.printRange() == QPrinter::PageRange ? p.pageRanges() : QPageRanges();
    QList<Pagina> paginas;
    for (qsizetype i = 0; i < m_paginasImpresas.size(); ++i)
        if (rango.isEmpty() || rango.contains(int(i) + 1))
            paginas.append(m_paginasImpresas[i]);
    // A queue of the print server gets the document through enviaPdf, whose outcome is known.
    if (p.outputFormat() == QPrinter::NativeFormat) {
        enviaACola(paginas);
        return;
    }
    // Qt's PDF printer would write the file itself as it paints: on a full
    // disk an earlier file at that path is lost to a broken one.
    if (!p.outputFileName().isEmpty()) {
        guardaEnFichero(p.outputFileName(), paginas);
        return;
    }
    QString motivo;
    // Neither a queue nor a file: the pages are painted on the QPrinter.
    if (!imprimePaginas(p, paginas, &motivo)) {
        qWarning().noquote() << "print:" << motivo;
        fallo(kErrorImpresora);
    }
}

void ControlImpresion::enviaACola(const QList<Pagina> &paginas)
{
    // An empty selection sends nothing and reports nothing.
    if (paginas.isEmpty())
        return;
    QPrinter &p = impresora();
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QString motivo;
    // The PDF is made in memory first, so a drawing failure is told apart from a server failure.
    if (!escribePdf(pdf, paginas, &motivo)) {
        qWarning().noquote() << "print:" << motivo;
        fallo(kErrorDibujo);
        return;
    }
    // Each step may wait on the server for a while: the window repaints
    // meanwhile.
    const QString cola = p.printerName();
    const QString titulo = p.docName();
    // The first page's orientation decides the edge automatic duplex binds on.
    const OpcionesTrabajo opciones = opcionesDe(p, paginas.first().orientacion == 1);
    const QByteArray documento = pdf.data();
    ResultadoEnvio r;
    // The lambda reads only these local copies and writes r.
    sinBloquearVentana([&] { r = enviaPdf(cola, documento, titulo, opciones); });
    if (r.estado == Envio::Aceptado)
        return;
    // A job that may still print is said to be not confirmed; every other outcome says the server
    // did not take it.
    qWarning().noquote() << QStringLiteral("print: the print server did not %1 the job for queue \"%2\": %3")
                                .arg(r.estado == Envio::SinConfirmar ? QStringLiteral("confirm")
                                                                     : QStringLiteral("take"),
                                     p.printerName(), r.detalle);
    // Kept so the caller can tell the operator which queue failed and the server's own reason for
    // a refusal.
    m_envioFallido = r.estado;
    m_colaFallida = p.printerName();
    m_respuestaServidor = r.respuesta;
    fallo(kErrorImpresora);
}

void ControlImpresion::guardaEnFichero(const QString &ruta, const QList<Pagina> &paginas)
{
    if (paginas.isEmpty())
        return;
    try {
        // The writer is handed a device by ficheros::guarda; a failure reaches here as an
        // ErrorFichero, which is kept for the caller.
        ficheros::guarda(ruta, [&paginas](QIODevice &destino, QString *motivo) {
            return escribePdf(destino, paginas, motivo);
        });
    } catch (const ficheros::ErrorFichero &e) {
        qWarning().noquote() << "print:" << e.what();
        m_ficheroFallido = e;
        fallo(kErrorImpresora);
    }
}

void ControlImpresion::abandonaDocumento()
{
    // Discards the open document's pages without printing them and emits nothing.
    if (!m_abierto)
        return;
    m_abierto = false;
    enCurso().clear();
    m_paginaVista = 1;
    update();
}

void ControlImpresion::nuevaPagina()
{
    if (requiereDocumento())
        empiezaPagina();
}

void ControlImpresion::accionDocumento(int accion)
{
    // Other values do nothing.
    if (accion == 3)
        iniciaDocumento();
    else if (accion == 6)
        terminaDocumento();
}

// The argument is not used.
bool ControlImpresion::dialogoImprimir(int)
{
    m_servidorFallido.reset();
    // Before Qt's printing asks the server anything: a server that does not
    // answer the look-up, or answers it with an error, is not asked more.
    const Sondeo antes = ui::dialogos().hayImpresora();
    if (antes.noAtiende()) {
        qWarning().noquote() << "print:" << antes.motivo();
        m_servidorFallido = antes;
        return false;
    }
    Sondeo enDialogo;
    bool aceptado = false;
    {
        // Making the QPrinter and the print dialog ask the server on this
        // thread: what they ask is asked first on a connection of our own,
        // then they ask within our bound, the window repainting.
        const PlazoPeticionesQt plazo(PlazoPeticionesQt::Anticipa::Si,
                                      m_impresora ? m_impresora->printerName() : QString());
        if (!plazo.vencido()) {
            QPrinter &p = impresora();
            // Making the QPrinter may itself use up the bound, so it is checked again before the
            // dialog opens.
            if (!plazo.vencido())
                aceptado = ui::dialogos().dialogoImprimir(p, {}, &enDialogo);
        }
        if (plazo.vencido()) {
            // What Qt made of a server that stopped answering (no queue, a
            // PDF printer) is no printer to keep for the next attempt.
            m_impresora.reset();
            enDialogo = plazo.comoSondeo();
            aceptado = false;
        }
    }
    if (!aceptado) {
        // The dialog closed on the server (it does not answer, or cannot be
        // connected to), not on the operator's cancel.
        if (!enDialogo.responde()) {
            qWarning().noquote() << "print:" << enDialogo.motivo();
            m_servidorFallido = enDialogo;
        }
        return false;
    }
    // With no server to reach only a file can take the document; a printer
    // chosen anyway is told as the server's failure, not as a report that
    // would not start. The server as the print button found it, when the
    // dialog asked it there.
    const Sondeo &alFinal = enDialogo.servidor.isEmpty() ? antes : enDialogo;
    // With no file chosen, a server that cannot be connected to has nowhere to take the document.
    if (alFinal.estado == EstadoServidor::SinConexion && impresora().outputFileName().isEmpty()) {
        qWarning().noquote() << "print:" << alFinal.motivo();
        m_servidorFallido = alFinal;
        return false;
    }
    const QPageSize papel = impresora().pageLayout().pageSize();
    // An invalid page size leaves the paper as it was.
    if (papel.isValid())
        m_papel = papel;
    return true;
}

bool ControlImpresion::impresoraUtilizable()
{
    // With no queue at all Qt falls back to a PDF printer without a file,
    // which reports itself valid but has nowhere to write.
    QPrinter &p = impresora();
    // A PDF printer is usable only with a file to write to; a native one needs a valid printer
    // with a queue name.
    if (p.outputFormat() == QPrinter::PdfFormat)
        return !p.outputFileName().isEmpty();
    return p.isValid() && !p.printerName().isEmpty();
}

QPrinter &ControlImpresion::impresora()
{
    // Made once and kept until dialogoImprimir drops it after a bound runs out.
    if (!m_impresora) {
        // Qt asks the server for the default queue, its attributes and its
        // PPD as the printer is made.
        const PlazoPeticionesQt plazo;
        m_impresora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *m_impresora;
}

bool ControlImpresion::guardaPdf(const QString &ruta, QString *error) const
{
    // Saves the preview pages, not the printed ones.
    return impresion::guardaPdf(ruta, m_paginasVista, error);
}

void ControlImpresion::imprime(const QString &texto)
{
    if (!requiereDocumento())
        return;
    QString t = texto;
    // CRLF, then a lone CR, become LF, and one trailing newline is dropped: "a\r\nb\r\n" prints
    // two lines, a and b.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    if (t.endsWith(u'\n'))
        t.chop(1);
    const QFontMetricsF fm(fuenteEnTwips(m_fuente));
    const double alto = fm.height();
    // The alignment packs two values: the remainder by 4 is horizontal, the quotient vertical.
    // Example: 6 gives horizontal 2 (centred) and vertical 1.
    const int horizontal = m_alineacion % 4;
    const int vertical = m_alineacion / 4;
    const double izquierda = m_margenIzq;
    const double derecha = anchoPagina() - m_margenDer;
    // How far above m_y the line's box starts: by the ascent when m_y is the baseline, by the
    // whole height when it is the bottom, by half when it is the middle, by nothing when it is the
    // top.
    const double subida = vertical == 1 ? fm.ascent() : vertical == 2 ? alto : vertical == 3 ? alto / 2 : 0;
    const bool puedeSaltar = m_paginacion && !m_enEvento;

    for (const QString &parrafo : t.split(u'\n')) {
        // Horizontal values 0 and 3 start at the cursor; the others span the margins.
        const double desde = horizontal == 0 || horizontal == 3 ? m_x : izquierda;
        for (const QString &linea : parteEnLineas(parrafo, derecha - desde, fm)) {
            // The break tests the bottom of the line's box, not m_y; the new page puts m_y at the
            // top margin.
            if (puedeSaltar && m_y - subida + alto > altoPagina() - m_margenInf)
                nuevaPagina();
            // An empty line adds no element but still takes its height.
            if (!linea.isEmpty()) {
                Elemento e;
                e.tipo = Elemento::Texto;
                e.texto = linea;
                e.fuente = m_fuente;
                e.colorTexto = ui::colorBGR(m_colorTexto);
                e.alineacion = horizontal == 1   ? Qt::AlignRight
                               : horizontal == 2 ? Qt::AlignHCenter
                                                 : Qt::AlignLeft;
                const double x0 = horizontal == 0 || horizontal == 3 ? m_x : izquierda;
                e.caja = QRectF(x0, m_y - subida, qMax(0.0, derecha - x0), alto);
                anade(std::move(e));
            }
            m_y += alto;
            // After the first line every line starts at the left margin, since x0 is worked out
            // again for each line.
            m_x = izquierda;
        }
    }
}

// 1 draws a line, 2 a rectangle and 3 an ellipse from X1, Y1, X2, Y2; any other value draws
// nothing.
void ControlImpresion::dibuja(int forma)
{
    if (!requiereDocumento())
        return;
    Elemento e;
    e.pluma = plumaActual();
    e.brocha = brochaActual();
    switch (forma) {
    case 1:
        e.tipo = Elemento::Linea;
        e.linea = QLineF(X1, Y1, X2, Y2);
        break;
    case 2:
        e.tipo = Elemento::Rectangulo;
        // Normalised so the corners may come in any order: X1 500 and X2 100 give a box from 100,
        // 400 wide.
        e.caja = QRectF(QPointF(X1, Y1), QPointF(X2, Y2)).normalized();
        break;
    case 3:
        e.tipo = Elemento::Elipse;
        e.caja = QRectF(QPointF(X1, Y1), QPointF(X2, Y2)).normalized();
        break;
    default:
        return;
    }
    anade(std::move(e));
}

void ControlImpresion::poligono(const QString &puntos)
{
    if (!requiereDocumento())
        return;
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    // The numbers come as x y pairs split by whitespace; an odd last value is dropped, and text
    // that is not a number reads as 0. Example: "0 0 100 0 100" gives the points (0,0) and
    // (100,0).
    const QStringList valores = puntos.split(blancos, Qt::SkipEmptyParts);
    Elemento e;
    e.tipo = Elemento::Poligono;
    for (qsizetype i = 0; i + 1 < valores.size(); i += 2)
        e.poligono.append(QPointF(valores[i].toDouble(), valores[i + 1].toDouble()));
    // Fewer than two points draw nothing.
    if (e.poligono.size() < 2)
        return;
    e.pluma = plumaActual();
    e.brocha = brochaActual();
    anade(std::move(e));
}

void ControlImpresion::dibujaImagen(const QImage &imagen)
{
    // A null image draws nothing.
    if (!requiereDocumento() || imagen.isNull())
        return;
    Elemento e;
    e.tipo = Elemento::Imagen;
    e.imagen = imagen;
    e.caja = QRectF(QPointF(X1, Y1), QPointF(X2, Y2)).normalized();
    anade(std::move(e));
}

void ControlImpresion::dibujaEnDispositivo(const std::function<void(QPainter &)> &dibujo)
{
    if (!requiereDocumento())
        return;
    Elemento e;
    e.tipo = Elemento::Dispositivo;
    e.puntosPorPulgada = m_ppp;
    {
        // The painter is ended before the element is stored, so the drawing it holds is complete.
        QPainter pintor(&e.dibujo);
        dibujo(pintor);
    }
    anade(std::move(e));
}

void ControlImpresion::tabla(const QString &tablaTexto)
{
    // The text is read before the document is checked.
    const TablaTexto t = leeTablaTexto(tablaTexto);
    if (!requiereDocumento())
        return;
    imprimeFilas(t.columnas, t.filas, 0);
    m_x = m_margenIzq;
}

void ControlImpresion::tabla(const QString &formato, const QList<Fila> &filas)
{
    if (!requiereDocumento())
        return;
    imprimeFilas(leeFormato(formato), filas, 0);
    m_x = m_margenIzq;
}

void ControlImpresion::anadeTabla(const QString &formato, const QString &cabecera, const QString &cuerpo,
                                  long sombraCabecera, long sombraCuerpo, bool anexar)
{
    anadeTablaFilas(formato, leeFilas(cabecera), leeFilas(cuerpo), sombraCabecera, sombraCuerpo, anexar);
}

// The last argument is not used; the header and the body share the columns and take their own
// shading.
void ControlImpresion::anadeTablaFilas(const QString &formato, const QList<Fila> &cabecera,
                                       const QList<Fila> &cuerpo, long sombraCabecera, long sombraCuerpo,
                                       bool)
{
    if (!requiereDocumento())
        return;
    const QList<Columna> columnas = leeFormato(formato);
    imprimeFilas(columnas, cabecera, sombraCabecera);
    imprimeFilas(columnas, cuerpo, sombraCuerpo);
    m_x = m_margenIzq;
}

void ControlImpresion::imprimeFilas(const QList<Columna> &columnas, const QList<Fila> &filas, long sombra)
{
    if (columnas.isEmpty())
        return;
    // The row keeps the style it was started with, whatever a page-started
    // handler sets while drawing the next page's heading.
    const Estilo estilo = estiloActual();
    const QFontMetricsF fm(fuenteEnTwips(estilo.fuente));
    const double altoL = fm.height();
    double anchoTotal = 0;
    for (const Columna &c : columnas)
        anchoTotal += c.ancho;

    for (const Fila &fila : filas) {
        QList<QStringList> lineas;
        qsizetype maxLineas = 1;
        // A row with fewer cells than columns gets empty ones.
        for (qsizetype i = 0; i < columnas.size(); ++i) {
            const QString celda = i < fila.size() ? fila[i] : QString();
            QStringList ls;
            for (const QString &l : lineasCelda(celda)) {
                // Only columns set to wrap are wrapped, to their width less the padding on both
                // sides; the others keep each line whole.
                if (columnas[i].ajuste)
                    ls += parteEnLineas(l, columnas[i].ancho - 2 * estilo.espacioX, fm);
                else
                    ls.append(l);
            }
            maxLineas = qMax(maxLineas, ls.size());
            lineas.append(ls);
        }
        // The row is as tall as its tallest cell. Example: cells of one and three lines, a line
        // height of 240 and espacioY 30 give 3 × 240 + 60 = 780.
        const double alto = maxLineas * altoL + 2 * estilo.espacioY;
        if (!cabe(alto) && m_paginacion && !m_enEvento)
            nuevaPagina();

        const double y = m_y;
        double x = m_margenIzq;
        // The shading goes in before the cells, so their text is drawn over it.
        if (sombra != 0) {
            Elemento banda;
            banda.tipo = Elemento::Rectangulo;
            banda.caja = QRectF(x, y, anchoTotal, alto);
            banda.pluma.estilo = 5;
            banda.brocha = Brocha{ui::colorBGR(sombra), 0};
            anade(std::move(banda));
        }
        for (qsizetype i = 0; i < columnas.size(); ++i) {
            const Columna &c = columnas[i];
            const QRectF celda(x, y, c.ancho, alto);
            for (qsizetype k = 0; k < lineas[i].size(); ++k) {
                if (lineas[i][k].isEmpty())
                    continue;
                Elemento e;
                e.tipo = Elemento::Texto;
                e.texto = lineas[i][k];
                e.fuente = estilo.fuente;
                e.colorTexto = estilo.colorTexto;
                e.alineacion = alineacionQt(c.alineacion);
                e.caja = QRectF(x + estilo.espacioX, y + estilo.espacioY + k * altoL,
                                qMax(0.0, c.ancho - 2 * estilo.espacioX), altoL);
                // Clipped to the cell so that an unwrapped line does not spill into the next one.
                e.recorte = celda;
                anade(std::move(e));
            }
            if (estilo.borde > 0) {
                Elemento marco;
                marco.tipo = Elemento::Rectangulo;
                marco.caja = celda;
                marco.pluma = Pluma{estilo.colorPluma, double(estilo.borde), 0};
                marco.brocha.estilo = 1;
                anade(std::move(marco));
            }
            x += c.ancho;
        }
        // The next row starts under this one; m_x is left for the callers to reset.
        m_y = y + alto;
    }
}

void ControlImpresion::paintEvent(QPaintEvent *)
{
    QPainter pintor(this);
    pintor.fillRect(rect(), QColor(128, 128, 128));
    if (m_paginasVista.isEmpty())
        return;
    // The page shown is kept within the pages there are.
    const Pagina &pagina = m_paginasVista[qBound(0, m_paginaVista - 1, int(m_paginasVista.size()) - 1)];
    const double borde = 12;
    // The page is scaled to fit with a border of 12 on each side, keeping its proportions.
    // Example: a 600 × 800 widget and a page of 12240 × 15840 give min(576/12240, 776/15840) ≈
    // 0.0471, a page about 576 × 745, centred.
    const double escala =
        qMin((width() - 2 * borde) / pagina.tamano.width(), (height() - 2 * borde) / pagina.tamano.height());
    // A widget no larger than its borders shows only the grey.
    if (escala <= 0)
        return;
    const QSizeF tam = pagina.tamano * escala;
    const QRectF papel(QPointF((width() - tam.width()) / 2, (height() - tam.height()) / 2), tam);
    pintor.fillRect(papel.translated(4, 4), QColor(64, 64, 64));
    pintor.fillRect(papel, Qt::white);
    pintor.save();
    pintor.translate(papel.topLeft());
    pintor.scale(escala, escala);
    // Elements past the paper's edge are not drawn.
    pintor.setClipRect(QRectF(QPointF(0, 0), pagina.tamano));
    dibujaPagina(pintor, pagina);
    pintor.restore();
}

} // namespace impresion
