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

// Asks the server of this thread's print client.
Sondeo consulta(std::chrono::milliseconds espera)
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
    if (plazo.vencido) {
        s.estado = EstadoServidor::SinRespuesta;
        s.detalle = plazo.motivo();
    } else if (!respuesta) {
        // The connection went away before an answer.
        s.estado = EstadoServidor::SinConexion;
        s.detalle = conexion::ultimoErrorCups();
    } else {
        // A server without queues answers "not found", with no printer in it.
        for (ipp_attribute_t *a = ippFindAttribute(respuesta, "printer-name", IPP_TAG_NAME); a;
             a = ippFindNextAttribute(respuesta, "printer-name", IPP_TAG_NAME))
            s.colas.append(QString::fromUtf8(ippGetString(a, 0, nullptr)));
    }
    ippDelete(respuesta);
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

Sondeo sondeaServidor(const QString &cola, std::chrono::milliseconds espera)
{
    Sondeo s;
    sinBloquearVentana([&s, espera] { s = consulta(espera); });
    s.cola = cola;
    return s;
}

} // namespace impresion
