#include "platform/print/SondeoImpresion.h"

#include "platform/print/ClienteCups.h"
#include "platform/print/PlazoCups.h"
#include "platform/print/PlazoPeticionesQt.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QThread>

#include <cups/cups.h>
#include <memory>
#include <optional>

namespace impresion
{

namespace
{

// How long the window may wait on a worker before it repaints: about what
// the eye takes for an answer at once, and the first wake-up of a request
// of Qt's under PlazoPeticionesQt.
constexpr std::chrono::milliseconds kSinRepintar{100};

// A "ServerName value" line, as libcups reads its client configuration.
bool nombraServidor(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QRegularExpression linea(QStringLiteral("^\\s*ServerName\\s+\\S"),
                                   QRegularExpression::CaseInsensitiveOption);
    while (!f.atEnd())
        if (linea.match(QString::fromLocal8Bit(f.readLine())).hasMatch())
            return true;
    return false;
}

// The path of a URI ("/printers/name" of "ipp://host:port/printers/name").
QByteArray rutaDe(const char *uri)
{
    char esquema[32], usuario[256], anfitrion[HTTP_MAX_HOST], ruta[HTTP_MAX_URI];
    int puerto = 0;
    if (!uri || httpSeparateURI(HTTP_URI_CODING_ALL, uri, esquema, sizeof esquema, usuario, sizeof usuario,
                                anfitrion, sizeof anfitrion, &puerto, ruta, sizeof ruta) < HTTP_URI_STATUS_OK)
        return {};
    return ruta;
}

// The PPD of `cola` as libcups's cupsGetPPD fetches it: the queue's URI
// asked first (a class gives its first member printer's), then the file.
// libcups fetches the file from the host that URI names, on a connection of
// its own, beyond any bound of ours, whenever the server is named otherwise
// (an address against the name the server gives itself): here it comes over
// `http`, from the server that was asked, within its bound.
void pidePpd(http_t *http, const conexion::PlazoCups &plazo, const QByteArray &cola, PpdCola *ppd)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     cola.constData());
    ipp_t *peticion = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(peticion, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char *const atributos[] = {"member-uris", "printer-uri-supported"};
    ippAddStrings(peticion, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                  atributos);
    ipp_t *respuesta = cupsDoRequest(http, peticion, ("/printers/" + cola).constData());
    QByteArray recurso;
    if (ipp_attribute_t *miembros = ippFindAttribute(respuesta, "member-uris", IPP_TAG_URI)) {
        for (int i = 0; i < ippGetCount(miembros) && recurso.isEmpty(); ++i)
            if (QByteArray r = rutaDe(ippGetString(miembros, i, nullptr)); r.startsWith("/printers/"))
                recurso = r;
    } else if (ipp_attribute_t *a = ippFindAttribute(respuesta, "printer-uri-supported", IPP_TAG_URI)) {
        if (QByteArray r = rutaDe(ippGetString(a, 0, nullptr)); !r.startsWith("/classes/"))
            recurso = r;
    }
    ippDelete(respuesta);
    if (plazo.vencido || recurso.isEmpty())
        return;
    QTemporaryFile fichero;
    if (!fichero.open())
        return;
    // A queue without one answers "not found".
    if (cupsGetFd(http, (recurso + ".ppd").constData(), fichero.handle()) == HTTP_STATUS_OK &&
        !plazo.vencido) {
        fichero.seek(0);
        ppd->texto = fichero.readAll();
        ppd->hay = true;
    }
}

// What Qt's printing asks the server as it makes a printer or opens the
// print dialog, asked first on our bounded connection after the queues (the
// look-up's first request): the default queue, then the attributes and the
// PPD of `cola` (the default queue when empty), whose PPD is kept in `ppd`
// unless libcups reads it from this machine's files. Only whether the
// server answers in time matters for the rest; what it answers is Qt's to
// read.
void anticipaQt(http_t *http, const conexion::PlazoCups &plazo, QByteArray &cola, std::optional<PpdCola> &ppd)
{
    // The default queue as libcups gives it to Qt (the user's own, from the
    // environment or lpoptions, before the server's); the queues themselves
    // were just asked.
    const char *porDefecto = cupsGetDefault2(http);
    if (cola.isEmpty() && porDefecto)
        cola = porDefecto;
    if (plazo.vencido || cola.isEmpty())
        return;
    if (ppdEnEsteEquipo(QString::fromUtf8(cola))) {
        // Qt asks the queue's attributes before its PPD.
        if (cups_dest_t *d = cupsGetNamedDest(http, cola.constData(), nullptr))
            cupsFreeDests(1, d);
        return;
    }
    // Asking the queue's URI for its PPD asks its attributes too, as Qt
    // does just before.
    ppd.emplace();
    pidePpd(http, plazo, cola, &*ppd);
}

// A connection of our own to the server of this thread's print client,
// within `plazo`; null, with the reason in `s`, when there is none to be had:
// SinConexion when nothing takes it (refused, no such socket), SinRespuesta
// when it is not made within the bound.
http_t *conecta(const conexion::ClienteCups &cliente, conexion::PlazoCups &plazo, Sondeo &s)
{
    s.servidor = cliente.nombre();
    http_t *http = conexion::conecta(cliente, plazo);
    if (!http && plazo.vencido) {
        // Its connection never completes: a server that does not answer,
        // not one that is not there.
        s.estado = EstadoServidor::SinRespuesta;
        s.detalle = QStringLiteral("no connection within %1 ms").arg(plazo.espera.count());
    } else if (!http) {
        s.estado = EstadoServidor::SinConexion;
        s.detalle = conexion::ultimoErrorCups();
    }
    return http;
}

// What the look-up fetched of a queue's PPD for Qt.
struct PpdAnticipado {
    QByteArray cola;
    std::optional<PpdCola> ppd; // none when not fetched
};

// Asks the server of this thread's print client.
Sondeo consulta(std::chrono::milliseconds espera, Alcance alcance, const QString &cola,
                PpdAnticipado *anticipado)
{
    const auto cliente = conexion::ClienteCups::deEsteHilo();
    Sondeo s;
    s.nombrado = servidorNombrado();
    conexion::PlazoCups plazo{espera};
    http_t *http = conecta(cliente, plazo, s);
    if (!http)
        return s;
    ipp_t *peticion = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(peticion, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cliente.usuario.constData());
    ippAddString(peticion, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    ipp_t *respuesta = cupsDoRequest(http, peticion, "/");
    const ipp_status_t estado = respuesta ? ippGetStatusCode(respuesta) : IPP_STATUS_ERROR_INTERNAL;
    if (plazo.vencido) {
        s.estado = EstadoServidor::SinRespuesta;
        s.detalle = plazo.motivo();
    } else if (!respuesta) {
        // The connection went away before an answer.
        s.estado = EstadoServidor::SinConexion;
        s.detalle = conexion::ultimoErrorCups();
    } else if (estado > IPP_STATUS_OK_EVENTS_COMPLETE && estado != IPP_STATUS_ERROR_NOT_FOUND) {
        // An answer that is not the list ("server busy", "forbidden", ...):
        // the server fails now, which says nothing of its queues.
        s.estado = EstadoServidor::Error;
        s.respuesta = conexion::textoRespuesta(respuesta);
        s.detalle = QString::fromUtf8(ippErrorString(estado)) + QStringLiteral(": ") + s.respuesta;
    } else {
        // A server without queues answers "not found", with no printer in it.
        for (ipp_attribute_t *a = ippFindAttribute(respuesta, "printer-name", IPP_TAG_NAME); a;
             a = ippFindNextAttribute(respuesta, "printer-name", IPP_TAG_NAME))
            s.colas.append(QString::fromUtf8(ippGetString(a, 0, nullptr)));
    }
    ippDelete(respuesta);
    // All of it within the same bound: answers that each come in time but
    // add up to more are a server too slow to print through.
    if (alcance == Alcance::Impresion && s.responde()) {
        anticipado->cola = cola.section(u'/', 0, 0).toUtf8();
        anticipaQt(http, plazo, anticipado->cola, anticipado->ppd);
        if (plazo.vencido) {
            s.estado = EstadoServidor::SinRespuesta;
            s.detalle = plazo.motivo();
        }
    }
    httpClose(http);
    return s;
}

} // namespace

bool ppdEnEsteEquipo(const QString &cola)
{
    const auto cliente = conexion::ClienteCups::deEsteHilo();
    if (!cliente.esSocket() && qstricmp(cliente.servidor.constData(), "localhost") != 0)
        return false;
    const QString raiz = qEnvironmentVariable("CUPS_SERVERROOT", QStringLiteral("/etc/cups"));
    const QFileInfo fichero(QDir(raiz).filePath(QStringLiteral("ppd/%1.ppd").arg(cola)));
    return fichero.exists() && fichero.isReadable();
}

Sondeo traePpd(const QString &cola, PpdCola *ppd, std::chrono::milliseconds espera)
{
    Sondeo s;
    sinBloquearVentana([&] {
        conexion::PlazoCups plazo{espera};
        http_t *http = conecta(conexion::ClienteCups::deEsteHilo(), plazo, s);
        if (!http)
            return;
        pidePpd(http, plazo, cola.toUtf8(), ppd);
        httpClose(http);
        if (plazo.vencido) {
            s.estado = EstadoServidor::SinRespuesta;
            s.detalle = plazo.motivo();
        }
    });
    s.cola = cola;
    return s;
}

bool servidorNombrado()
{
    if (!qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        return true;
    const QString home = qEnvironmentVariable("HOME");
    const QString raiz = qEnvironmentVariable("CUPS_SERVERROOT", QStringLiteral("/etc/cups"));
    return (!home.isEmpty() && nombraServidor(QDir(home).filePath(QStringLiteral(".cups/client.conf")))) ||
           nombraServidor(QDir(raiz).filePath(QStringLiteral("client.conf")));
}

QString Sondeo::motivo() const
{
    switch (estado) {
    case EstadoServidor::SinRespuesta:
        return QStringLiteral("the print server %1 did not answer: %2").arg(servidor, detalle);
    case EstadoServidor::SinConexion:
        return QStringLiteral("no print server at %1: %2").arg(servidor, detalle);
    case EstadoServidor::Error:
        return QStringLiteral("the print server %1 answered with an error: %2").arg(servidor, detalle);
    case EstadoServidor::Responde:
        break;
    }
    return {};
}

void sinBloquearVentana(const std::function<void()> &trabajo)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        trabajo();
        return;
    }
    // The worker talks to the same server, as the same user, as this thread.
    const auto cliente = conexion::ClienteCups::deEsteHilo();
    std::unique_ptr<QThread> hilo(QThread::create([&] {
        cliente.aplica();
        trabajo();
    }));
    QEventLoop bucle;
    QObject::connect(hilo.get(), &QThread::finished, &bucle, &QEventLoop::quit, Qt::QueuedConnection);
    hilo->start();
    if (!hilo->isRunning() && !hilo->isFinished()) {
        // No thread to be had (Qt has said why): no `finished` would ever
        // come, so the work runs here, holding the window meanwhile.
        trabajo();
        return;
    }
    // A server that answers at once is not worth repainting for: the
    // window's pending paints and layouts would cost more than the wait.
    if (hilo->wait(QDeadlineTimer(kSinRepintar)))
        return;
    bucle.exec(QEventLoop::ExcludeUserInputEvents);
    hilo->wait();
}

Sondeo sondeaServidor(const QString &cola, std::chrono::milliseconds espera, Alcance alcance)
{
    Sondeo s;
    PpdAnticipado anticipado;
    sinBloquearVentana([&] { s = consulta(espera, alcance, cola, &anticipado); });
    s.cola = cola;
    if (s.responde() && anticipado.ppd)
        guardaPpdAnticipado(s.servidor, anticipado.cola, *anticipado.ppd);
    return s;
}

} // namespace impresion
