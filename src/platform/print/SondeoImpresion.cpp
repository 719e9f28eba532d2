#include "platform/print/SondeoImpresion.h"

#include "platform/print/ClienteCups.h"
#include "platform/print/PlazoCups.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <cups/cups.h>
#include <memory>

namespace impresion
{

namespace
{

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

// What Qt's printing asks the server as it makes a printer or opens the
// print dialog, asked first on our bounded connection: the queues and the
// default one, then the attributes and the PPD of `cola` (the default queue
// when empty). Only whether the server answers in time matters here; what
// it answers is Qt's to read.
void anticipaQt(http_t *http, const conexion::PlazoCups &plazo, QByteArray cola)
{
    cups_dest_t *destinos = nullptr;
    const int n = cupsGetDests2(http, &destinos);
    if (cola.isEmpty())
        if (const cups_dest_t *d = cupsGetDest(nullptr, nullptr, n, destinos))
            cola = d->name;
    cupsFreeDests(n, destinos);
    if (plazo.vencido || cola.isEmpty())
        return;
    if (cups_dest_t *d = cupsGetNamedDest(http, cola.constData(), nullptr))
        cupsFreeDests(1, d);
    if (plazo.vencido)
        return;
    // The PPD as the server serves it to Qt (a queue without one answers
    // "not found"); the body is read and dropped.
    httpClearFields(http);
    if (httpGet(http, ("/printers/" + cola + ".ppd").constData()) == 0) {
        while (httpUpdate(http) == HTTP_STATUS_CONTINUE) {
        }
        httpFlush(http);
    }
}

// Asks the server of this thread's print client.
Sondeo consulta(std::chrono::milliseconds espera, Alcance alcance, const QString &cola)
{
    const auto cliente = conexion::ClienteCups::deEsteHilo();
    Sondeo s;
    s.servidor = cliente.nombre();
    s.nombrado = servidorNombrado();
    conexion::PlazoCups plazo{espera};
    http_t *http = httpConnect2(cliente.servidor.constData(), cliente.puerto, nullptr, AF_UNSPEC,
                                cliente.cifrado, 1, int(espera.count()), nullptr);
    if (!http) {
        s.estado = EstadoServidor::SinConexion;
        s.detalle = conexion::ultimoErrorCups();
        return s;
    }
    plazo.aplica(http);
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
        anticipaQt(http, plazo, cola.section(u'/', 0, 0).toUtf8());
        if (plazo.vencido) {
            s.estado = EstadoServidor::SinRespuesta;
            s.detalle = plazo.motivo();
        }
    }
    httpClose(http);
    return s;
}

} // namespace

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
    bucle.exec(QEventLoop::ExcludeUserInputEvents);
    hilo->wait();
}

Sondeo sondeaServidor(const QString &cola, std::chrono::milliseconds espera, Alcance alcance)
{
    Sondeo s;
    sinBloquearVentana([&s, espera, alcance, &cola] { s = consulta(espera, alcance, cola); });
    s.cola = cola;
    return s;
}

} // namespace impresion
