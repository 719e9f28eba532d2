#pragma once
// The print control: lays out documents page by page in twips from the
// paper's top-left corner, keeps them for the preview (it paints the preview
// page itself) or sends them to a printer. All calls are synchronous.
//
// Settings (plain members-with-accessors; colours are packed integers in
// blue-green-red order, as ui::RGB makes them):
//   paper, orientation (0 portrait, 1 landscape), page width and height (read
//   only, in the current orientation), margins; font name, size (points),
//   bold, italic, text colour, text alignment; current x and y; table border
//   and the two table spacing values (the padding of a cell left and right,
//   and above and below); brush colour and style, pen colour, style and width,
//   the shape corners x1, y1, x2, y2; preview mode and the preview page;
//   automatic page breaks; the error code; the cancel-window texts (kept, not
//   shown: printing here never waits).
//
// Text alignment codes: horizontal = code % 4 (0 left, 1 right, 2 centre,
// 3 left), vertical = code / 4 (0 the text's top at current y, 1 its baseline,
// 2 its bottom, 3 its middle). Alignment applies to imprime(); tables align
// by their column formats.
//
// Operations:
//   imprime(text)          text at the current position; lines break at line
//                          breaks and at the right margin; current y moves
//                          below it and current x back to the left margin.
//                          A lone line break only moves down one line.
//   dibuja(1|2|3)          line, rectangle, ellipse between the corners, with
//                          the pen and (rectangle, ellipse) the brush.
//   poligono(text)         "x1 y1 x2 y2 ..." in twips, closed, filled with the
//                          brush, outlined with the pen.
//   dibujaImagen(image)    stretched into the corners.
//   tabla(...)             a table string (FormatoTabla.h) at current y from
//                          the left margin; current y moves below it.
//   anadeTabla(...)        format, header rows, body rows, header shade, body
//                          shade: both parts print alike, each row filled
//                          with its part's shade (0 leaves it unfilled).
//   anadeTablaFilas, tabla(format, rows): the same with the cells as lists,
//                          so "|" and ";" in data stay text.
//   anchoTexto, altoTexto  measure in the current font.
//   iniciaDocumento, terminaDocumento, nuevaPagina, accionDocumento(3 | 6).
//   dialogoImprimir(0)     the print dialog through the ui::Dialogos seam;
//                          on confirmation the printer's paper becomes the
//                          control's paper. The print server is asked first
//                          (bounded, see SondeoImpresion.h): when it does not
//                          answer, or answers with an error, no dialog opens,
//                          the answer is false and servidorFallido() tells
//                          which server; when there is none to reach, only a
//                          print to a file goes on. What Qt asks the server
//                          for the printer and the dialog is bounded too
//                          (PlazoPeticionesQt.h): a server that stops
//                          answering it ends the dialog the same way.
//   dibujaEnDispositivo(f) direct drawing on the page being built: f gets a
//                          painter in device units of resolucionDispositivo()
//                          per inch with its origin at the paper's corner.
//
// Events (signals, delivered synchronously inside the call that causes them):
//   paginaIniciada()  each time a page begins, the first page of a document
//                     too, before anything is drawn on it; a handler may draw
//                     (a heading) and move current y, and the table or text
//                     that was being printed continues below.
//   error()           when an operation fails; codigoError() tells which:
//                     kErrorImpresora 1 the printer cannot be opened or failed,
//                     or its print server did not take the job (see
//                     envioFallido),
//                     kErrorDibujo 3 a page could not be drawn, kErrorSinDocumento 4
//                     a document could not be started (no printer chosen) or an
//                     operation needed a document, kErrorCancelado 6.
//
// Rows and text that do not fit above the bottom margin go on a new page
// while paginacionAutomatica is on; with it off (chart pages) everything is
// drawn where it falls. A document made with preview mode off is sent to the
// printer when it ends and does not replace the document in the preview; only
// the pages of the range chosen in the print dialog go. A system queue gets it
// as a PDF job handed to the print server by ColaImpresion, which tells
// whether the server took it; a print to a file is written whole or not at
// all (ficheros::guarda), so a failed one leaves an earlier file as it was
// (ficheroFallido() tells the path and why).

#include "platform/ficheros/FicheroSeguro.h"
#include "platform/print/ColaImpresion.h"
#include "platform/print/FormatoTabla.h"
#include "platform/print/ListaDibujo.h"
#include "platform/print/SondeoImpresion.h"

#include <QPageSize>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QPrinter;

namespace impresion
{

inline constexpr int kErrorImpresora = 1;
inline constexpr int kErrorDibujo = 3;
inline constexpr int kErrorSinDocumento = 4;
inline constexpr int kErrorCancelado = 6;

class ControlImpresion : public QWidget
{
    Q_OBJECT
  public:
    explicit ControlImpresion(QWidget *padre = nullptr);
    ~ControlImpresion() override;

    // Paper and page.
    [[nodiscard]] QPageSize papel() const { return m_papel; }
    void setPapel(const QPageSize &papel) { m_papel = papel; }
    [[nodiscard]] int orientacion() const { return m_orientacion; }
    void setOrientacion(int o) { m_orientacion = o == 1 ? 1 : 0; }
    [[nodiscard]] double anchoPagina() const;
    [[nodiscard]] double altoPagina() const;
    [[nodiscard]] double margenIzquierdo() const { return m_margenIzq; }
    [[nodiscard]] double margenDerecho() const { return m_margenDer; }
    [[nodiscard]] double margenSuperior() const { return m_margenSup; }
    [[nodiscard]] double margenInferior() const { return m_margenInf; }
    // Current x at the left margin moves with it (a line starts at the margin).
    void setMargenIzquierdo(double v)
    {
        if (m_x == m_margenIzq)
            m_x = v;
        m_margenIzq = v;
    }
    void setMargenDerecho(double v) { m_margenDer = v; }
    void setMargenSuperior(double v) { m_margenSup = v; }
    void setMargenInferior(double v) { m_margenInf = v; }

    // Font and text.
    [[nodiscard]] QString nombreFuente() const { return m_fuente.familia; }
    void setNombreFuente(const QString &n) { m_fuente.familia = n; }
    [[nodiscard]] double tamanoFuente() const { return m_fuente.puntos; }
    void setTamanoFuente(double puntos) { m_fuente.puntos = puntos > 0 ? puntos : m_fuente.puntos; }
    [[nodiscard]] bool negrita() const { return m_fuente.negrita; }
    void setNegrita(bool b) { m_fuente.negrita = b; }
    [[nodiscard]] bool cursiva() const { return m_fuente.cursiva; }
    void setCursiva(bool b) { m_fuente.cursiva = b; }
    [[nodiscard]] long colorTexto() const { return m_colorTexto; }
    void setColorTexto(long c) { m_colorTexto = c; }
    [[nodiscard]] int alineacionTexto() const { return m_alineacion; }
    void setAlineacionTexto(int a) { m_alineacion = a; }
    [[nodiscard]] double xActual() const { return m_x; }
    void setXActual(double x) { m_x = x; }
    [[nodiscard]] double yActual() const { return m_y; }
    void setYActual(double y) { m_y = y; }

    // Tables.
    [[nodiscard]] int bordeTabla() const { return m_bordeTabla; }
    void setBordeTabla(int b) { m_bordeTabla = b; }
    [[nodiscard]] double espacioTablaX() const { return m_espacioX; }
    void setEspacioTablaX(double v) { m_espacioX = v; }
    [[nodiscard]] double espacioTablaY() const { return m_espacioY; }
    void setEspacioTablaY(double v) { m_espacioY = v; }

    // Shapes.
    [[nodiscard]] long colorBrocha() const { return m_colorBrocha; }
    void setColorBrocha(long c) { m_colorBrocha = c; }
    [[nodiscard]] int estiloBrocha() const { return m_estiloBrocha; }
    void setEstiloBrocha(int e) { m_estiloBrocha = e; }
    [[nodiscard]] long colorPluma() const { return m_colorPluma; }
    void setColorPluma(long c) { m_colorPluma = c; }
    [[nodiscard]] int estiloPluma() const { return m_estiloPluma; }
    void setEstiloPluma(int e) { m_estiloPluma = e; }
    [[nodiscard]] double anchoPluma() const { return m_anchoPluma; }
    void setAnchoPluma(double a) { m_anchoPluma = a; }
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;

    // Preview and errors.
    [[nodiscard]] bool vistaPrevia() const { return m_vistaPrevia; }
    void setVistaPrevia(bool v) { m_vistaPrevia = v; }
    // Page shown, from 1 (kept within the preview document's pages).
    [[nodiscard]] int paginaVista() const { return m_paginaVista; }
    void setPaginaVista(int n);
    [[nodiscard]] bool paginacionAutomatica() const { return m_paginacion; }
    void setPaginacionAutomatica(bool b) { m_paginacion = b; }
    [[nodiscard]] int codigoError() const { return m_codigoError; }
    // Cancel window while printing: kept for the callers that set it.
    QString tituloCancelacion, botonCancelacion, lineaCancelacion1, lineaCancelacion2;
    QString textoPagina;
    // Puts the drawing settings (font, text colour and alignment, table
    // border and spacing, brush, pen, shape corners, automatic page breaks,
    // page text) back to those of a new control and current x and y to the
    // left margin and 0, so a document does not inherit what the previous
    // one left. Paper, orientation, margins, preview mode and the documents
    // are kept.
    void restableceAjustes();

    // Operations.
    void imprime(const QString &texto);
    void dibuja(int forma);
    void poligono(const QString &puntos);
    void dibujaImagen(const QImage &imagen);
    void tabla(const QString &tablaTexto);
    void tabla(const QString &formato, const QList<Fila> &filas);
    void anadeTabla(const QString &formato, const QString &cabecera, const QString &cuerpo,
                    long sombraCabecera = 0, long sombraCuerpo = 0, bool anexar = false);
    void anadeTablaFilas(const QString &formato, const QList<Fila> &cabecera, const QList<Fila> &cuerpo,
                         long sombraCabecera = 0, long sombraCuerpo = 0, bool anexar = false);
    [[nodiscard]] double anchoTexto(const QString &texto) const;
    [[nodiscard]] double altoTexto(const QString &texto) const;
    // Height of one line in the current font.
    [[nodiscard]] double altoLinea() const;

    bool iniciaDocumento();
    void terminaDocumento();
    void nuevaPagina();
    // Closes the open document without sending it anywhere; its pages are
    // dropped (a report that failed half-way).
    void abandonaDocumento();
    // 3 starts, 6 ends a document; other codes do nothing.
    void accionDocumento(int accion);
    [[nodiscard]] bool dialogoImprimir(int tipo = 0);

    [[nodiscard]] int resolucionDispositivo() const { return m_ppp; }
    void setResolucionDispositivo(int ppp) { m_ppp = ppp > 0 ? ppp : m_ppp; }
    void dibujaEnDispositivo(const std::function<void(QPainter &)> &dibujo);

    // The document.
    [[nodiscard]] bool documentoAbierto() const { return m_abierto; }
    // Pages of the document kept for the preview (the one being made while
    // preview mode is on).
    [[nodiscard]] const QList<Pagina> &paginas() const { return m_paginasVista; }
    // Pages of the last document sent to the printer.
    [[nodiscard]] const QList<Pagina> &paginasImpresas() const { return m_paginasImpresas; }
    [[nodiscard]] QPrinter &impresora();
    // A printer to send a document to: a system queue, or a PDF file.
    [[nodiscard]] bool impresoraUtilizable();
    // The preview document as a PDF file (written atomically).
    [[nodiscard]] bool guardaPdf(const QString &ruta, QString *error = nullptr) const;
    // The queue of the last document sent and why its print server did not
    // take it, or did not confirm it (Envio::SinConfirmar: it may still
    // print); Envio::Aceptado when it did or when nothing went to a queue.
    [[nodiscard]] Envio envioFallido() const { return m_envioFallido; }
    [[nodiscard]] const QString &colaFallida() const { return m_colaFallida; }
    // The server's own reason for refusing it (Envio::Rechazado), if it gave one.
    [[nodiscard]] const QString &respuestaServidor() const { return m_respuestaServidor; }
    // The print to a file that could not be written (null when none failed).
    [[nodiscard]] const ficheros::ErrorFichero *ficheroFallido() const
    {
        return m_ficheroFallido ? &*m_ficheroFallido : nullptr;
    }
    // The print server that kept the last dialogoImprimir from a printer: it
    // did not answer, answered with an error, or could not be reached for a
    // queue (null otherwise).
    [[nodiscard]] const Sondeo *servidorFallido() const
    {
        return m_servidorFallido ? &*m_servidorFallido : nullptr;
    }

  signals:
    void paginaIniciada();
    void error();

  protected:
    void paintEvent(QPaintEvent *evento) override;

  private:
    struct Estilo;
    [[nodiscard]] Estilo estiloActual() const;
    [[nodiscard]] QList<Pagina> &enCurso();
    [[nodiscard]] Pagina *paginaActual();
    void anade(Elemento e);
    [[nodiscard]] bool requiereDocumento();
    void fallo(int codigo);
    void empiezaPagina();
    void imprimeFilas(const QList<Columna> &columnas, const QList<Fila> &filas, long sombra);
    [[nodiscard]] bool cabe(double alto) const;
    [[nodiscard]] Pluma plumaActual() const;
    [[nodiscard]] Brocha brochaActual() const;
    void enviaACola(const QList<Pagina> &paginas);
    void guardaEnFichero(const QString &ruta, const QList<Pagina> &paginas);

    QPageSize m_papel{QPageSize::A4};
    int m_orientacion = 0;
    double m_margenIzq = 1440, m_margenDer = 1440, m_margenSup = 1440, m_margenInf = 1440;
    Fuente m_fuente;
    long m_colorTexto = 0;
    int m_alineacion = 0;
    double m_x = 0, m_y = 0;
    int m_bordeTabla = 0;
    double m_espacioX = 30, m_espacioY = 30;
    long m_colorBrocha = 0;
    int m_estiloBrocha = 0;
    long m_colorPluma = 0;
    int m_estiloPluma = 0;
    double m_anchoPluma = 0;
    bool m_vistaPrevia = true;
    int m_paginaVista = 1;
    bool m_paginacion = true;
    int m_codigoError = 0;
    int m_ppp = 600;

    bool m_abierto = false;
    bool m_enEvento = false;
    bool m_documentoParaVista = true;
    QList<Pagina> m_paginasVista;
    QList<Pagina> m_paginasImpresas;
    std::unique_ptr<QPrinter> m_impresora;
    Envio m_envioFallido = Envio::Aceptado;
    QString m_colaFallida;
    QString m_respuestaServidor;
    std::optional<ficheros::ErrorFichero> m_ficheroFallido;
    std::optional<Sondeo> m_servidorFallido;
};

} // namespace impresion
