#include "platform/print/ColaImpresion.h"

#include "platform/print/ClienteCups.h"
#include "platform/print/PlazoCups.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>

#include <cstring>
#include <cups/cups.h>

namespace impresion
{

namespace
{

// The print engine's property holding the options the print dialog gathered
// for a queue (name, value, name, value, ...). Qt keeps its name private; the
// key has been the same since Qt 5.
constexpr auto kOpcionesDialogo = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The options as libcups takes them; the later of two with one name wins, as
// the dialog's own choices come after the printer's settings.
class Opciones
{
  public:
    explicit Opciones(const OpcionesTrabajo &lista)
    {
        for (const auto &[nombre, valor] : lista)
            n_ = cupsAddOption(nombre.constData(), valor.constData(), n_, &opciones_);
    }
    ~Opciones() { cupsFreeOptions(n_, opciones_); }
    Opciones(const Opciones &) = delete;
    Opciones &operator=(const Opciones &) = delete;
    [[nodiscard]] int cuantas() const { return n_; }
    [[nodiscard]] cups_option_t *lista() const { return opciones_; }

  private:
    int n_ = 0;
    cups_option_t *opciones_ = nullptr;
};

// What the server said to one request. When no answer comes within the
// bound, libcups gives no response and leaves its last error at the earlier
// success: only an answer read tells how a request went.
struct Respuesta {
    bool leida = false;
    ipp_status_t estado = IPP_STATUS_ERROR_INTERNAL;
    QString texto;   // the server's own words (status-message)
    int trabajo = 0; // job-id, when the answer carries one

    [[nodiscard]] bool exito() const { return leida && estado <= IPP_STATUS_OK_EVENTS_COMPLETE; }
};

// Reads the answer (null when none came) and frees it.
Respuesta lee(ipp_t *ipp)
{
    Respuesta r;
    if (!ipp)
        return r;
    r.leida = true;
    r.estado = ippGetStatusCode(ipp);
    r.texto = conexion::textoRespuesta(ipp);
    if (ipp_attribute_t *id = ippFindAttribute(ipp, "job-id", IPP_TAG_INTEGER))
        r.trabajo = ippGetInteger(id, 0);
    ippDelete(ipp);
    return r;
}

// Create-Job on our connection. libcups' own cupsCreateJob first looks the
// queue up, and when that goes unanswered it asks again through its default
// connection, which waits a minute for each answer.
Respuesta creaTrabajo(http_t *http, const QByteArray &recurso, const QByteArray &nombre,
                      const Opciones &opciones)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURI(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                    recurso.constData());
    ipp_t *peticion = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(peticion, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(peticion, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(peticion, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, nombre.constData());
    cupsEncodeOptions2(peticion, opciones.cuantas(), opciones.lista(), IPP_TAG_OPERATION);
    cupsEncodeOptions2(peticion, opciones.cuantas(), opciones.lista(), IPP_TAG_JOB);
    return lee(cupsDoRequest(http, peticion, recurso.constData()));
}

// What the server holds of a job it has a number for.
enum class Conservado {
    NoSeSabe,     // no answer, one that does not tell, or a job with no document yet not cancelled
    SinDocumento, // the job aborted or cancelled, or cancelled here for want of a document: it will not print
    ConDocumento  // the job holds its document: it may print
};

// Asks, on a connection of its own and within what is left of the job's
// bound, what the server holds of job `trabajo` after the connection that
// sent it went. A job left with no document is cancelled, rather than left
// held until the server drops it. `nota` gets what was found, for standard
// error.
Conservado revisaTrabajo(const conexion::ClienteCups &cliente, conexion::PlazoCups &plazo,
                         const QByteArray &cola, int trabajo, QString *nota)
{
    const bool aTiempo = !plazo.limite.hasExpired();
    http_t *http = aTiempo ? conexion::conecta(cliente, plazo) : nullptr;
    if (!http) {
        *nota = QStringLiteral("the job's state could not be asked: %1")
                    .arg(aTiempo ? conexion::ultimoErrorCups() : plazo.motivo());
        return Conservado::NoSeSabe;
    }
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d",
                     trabajo);
    ipp_t *peticion = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(peticion, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(peticion, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char *const pedidos[] = {"job-state", "number-of-documents"};
    ippAddStrings(peticion, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, pedidos);
    ipp_t *respuesta = cupsDoRequest(http, peticion, "/jobs/");
    int estado = 0;
    int documentos = -1;
    if (respuesta && ippGetStatusCode(respuesta) <= IPP_STATUS_OK_EVENTS_COMPLETE) {
        if (ipp_attribute_t *a = ippFindAttribute(respuesta, "job-state", IPP_TAG_ENUM))
            estado = ippGetInteger(a, 0);
        if (ipp_attribute_t *a = ippFindAttribute(respuesta, "number-of-documents", IPP_TAG_INTEGER))
            documentos = ippGetInteger(a, 0);
    }
    // Not finding the job tells nothing: a server may drop a job it printed.
    const QString respondio = plazo.vencido ? plazo.motivo()
                              : respuesta   ? conexion::textoRespuesta(respuesta)
                                            : conexion::ultimoErrorCups();
    ippDelete(respuesta);
    Conservado c = Conservado::NoSeSabe;
    if (estado == IPP_JSTATE_ABORTED || estado == IPP_JSTATE_CANCELED) {
        c = Conservado::SinDocumento;
        *nota =
            QStringLiteral("job %1 %2 on the server")
                .arg(trabajo)
                .arg(estado == IPP_JSTATE_ABORTED ? QStringLiteral("aborted") : QStringLiteral("cancelled"));
    } else if (estado != 0 && documentos == 0) {
        // No document yet is not none to come: one still arriving may print
        // unless the job is cancelled.
        if (cupsCancelJob2(http, cola.constData(), trabajo, 0) <= IPP_STATUS_OK_EVENTS_COMPLETE) {
            c = Conservado::SinDocumento;
            *nota = QStringLiteral("job %1 held no document: cancelled").arg(trabajo);
        } else {
            *nota = QStringLiteral("job %1 held no document and could not be cancelled: %2")
                        .arg(trabajo)
                        .arg(plazo.vencido ? plazo.motivo() : conexion::ultimoErrorCups());
        }
    } else if (estado != 0 && documentos > 0) {
        c = Conservado::ConDocumento;
        *nota = QStringLiteral("job %1 holds its document").arg(trabajo);
    } else {
        *nota = QStringLiteral("the job's state is not known: %1").arg(respondio);
    }
    httpClose(http);
    return c;
}

} // namespace

OpcionesTrabajo opcionesDe(QPrinter &impresora, bool apaisado)
{
    // The orientation is in the document's own pages. QPrinter also adds a
    // "landscape" with no value, which the server reads as false.
    OpcionesTrabajo o;
    o.emplaceBack("media", impresora.pageLayout().pageSize().key().toUtf8());
    const int copias = impresora.copyCount();
    if (copias > 1) {
        o.emplaceBack("copies", QByteArray::number(copias));
        if (impresora.collateCopies())
            o.emplaceBack("Collate", "True");
    }
    switch (impresora.duplex()) {
    case QPrinter::DuplexNone:
        o.emplaceBack("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        o.emplaceBack("sides", apaisado ? "two-sided-short-edge" : "two-sided-long-edge");
        break;
    case QPrinter::DuplexLongSide:
        o.emplaceBack("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        o.emplaceBack("sides", "two-sided-short-edge");
        break;
    }
    if (QPrintEngine *motor = impresora.printEngine()) {
        const QStringList delDialogo = motor->property(kOpcionesDialogo).toStringList();
        for (qsizetype i = 0; i + 1 < delDialogo.size(); i += 2)
            o.emplaceBack(delDialogo[i].toUtf8(), delDialogo[i + 1].toUtf8());
    }
    return o;
}

ResultadoEnvio enviaPdf(const QString &colaElegida, const QByteArray &pdf, const QString &titulo,
                        const OpcionesTrabajo &opciones, std::chrono::milliseconds espera)
{
    ResultadoEnvio r;
    const QByteArray cola = colaElegida.section(u'/', 0, 0).toUtf8();
    const QByteArray nombre = (titulo.isEmpty() ? QCoreApplication::applicationName() : titulo).toUtf8();

    // One bound for the whole job, the connection included: the operator
    // waits for one known time at most, whichever step the server holds up.
    conexion::PlazoCups plazo{espera};
    const auto cliente = conexion::ClienteCups::deEsteHilo();
    http_t *http = conexion::conecta(cliente, plazo);
    const QString servidor = cliente.nombre();
    if (!http) {
        r.estado = Envio::SinConexion;
        r.detalle = servidor + QStringLiteral(": ") + conexion::ultimoErrorCups();
        return r;
    }
    const Opciones o(opciones);
    const QByteArray recurso = "/printers/" + cola;

    // Taken only when the server has said so: a job number for Create-Job,
    // then a success for the document, both within the bound.
    bool aceptado = false;
    // The connection went before the server's answer.
    bool perdida = false;
    // The whole document, its end included, has left for the server.
    bool entregado = false;
    const char *paso = "Create-Job";
    Respuesta respuesta = creaTrabajo(http, recurso, nombre, o);
    if (respuesta.exito() && respuesta.trabajo > 0) {
        r.trabajo = respuesta.trabajo;
        respuesta = {};
        paso = "Send-Document";
        if (cupsStartDocument(http, cola.constData(), r.trabajo, nombre.constData(), CUPS_FORMAT_PDF, 1) ==
            HTTP_STATUS_CONTINUE) {
            bool enviado = true;
            constexpr qsizetype kTrozo = 64 * 1024;
            for (qsizetype desde = 0; enviado && desde < pdf.size(); desde += kTrozo)
                enviado =
                    cupsWriteRequestData(http, pdf.constData() + desde,
                                         size_t(qMin(kTrozo, pdf.size() - desde))) == HTTP_STATUS_CONTINUE;
            // The end of the document is written here, not inside the wait
            // for the answer, so that a bound running out tells which of
            // the two the server held up.
            if (enviado && !plazo.vencido)
                entregado = httpWrite2(http, "", 0) >= 0 && !plazo.vencido;
            // After a failed write the server's answer still tells why.
            if (!plazo.vencido) {
                paso = "the answer to Send-Document";
                respuesta = lee(cupsGetResponse(http, recurso.constData()));
                aceptado = enviado && !plazo.vencido && respuesta.exito();
            }
        }
    }
    if (!aceptado) {
        const bool rechazo = !plazo.vencido && respuesta.leida && !respuesta.exito();
        // With no answer to read, libcups' last error tells whether the
        // connection went or the server turned the request away over HTTP.
        const int errorConexion = httpError(http);
        perdida = !plazo.vencido && !rechazo &&
                  (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || errorConexion != 0);
        // A connection that went may leave libcups' last error at the
        // previous request's success: the connection's own error says why.
        const QString motivo = plazo.vencido   ? plazo.motivo()
                               : rechazo       ? respuesta.texto
                               : errorConexion ? QString::fromLocal8Bit(strerror(errorConexion))
                                               : conexion::ultimoErrorCups();
        // Once the whole document has gone, only the server's own "no" says
        // that it does not have the job: without an answer, whether the
        // bound ran out or the connection went, it may well print.
        r.estado = entregado && (plazo.vencido || perdida) ? Envio::SinConfirmar
                   : plazo.vencido                         ? Envio::SinRespuesta
                   : perdida                               ? Envio::SinConexion
                                                           : Envio::Rechazado;
        // Only a refusal carries the server's reason for the operator.
        if (r.estado == Envio::Rechazado && (rechazo || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE))
            r.respuesta = motivo;
        r.detalle = servidor + QStringLiteral(": ") + QLatin1String(paso) + QStringLiteral(": ") + motivo;
        // A server that answered keeps no half-made job; one that did not
        // cannot be asked. The cancel is within the job's bound too.
        if (r.trabajo > 0 && r.estado == Envio::Rechazado)
            cupsCancelJob2(http, cola.constData(), r.trabajo, 0);
    }
    httpClose(http);
    // Whatever went out, only the server can tell whether the document
    // reached it: a connection cut part way through a document of a few
    // hundred kilobytes has usually had all of it written to the socket.
    if (perdida && r.trabajo > 0) {
        QString nota;
        switch (revisaTrabajo(cliente, plazo, cola, r.trabajo, &nota)) {
        case Conservado::SinDocumento:
            r.estado = Envio::SinConexion;
            break;
        case Conservado::ConDocumento:
            r.estado = Envio::SinConfirmar;
            break;
        case Conservado::NoSeSabe:
            break;
        }
        r.detalle += QStringLiteral("; ") + nota;
    }
    return r;
}

} // namespace impresion
