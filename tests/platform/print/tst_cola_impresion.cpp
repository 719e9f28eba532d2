// Documents sent to a system queue through a print server of the test's own:
// the server holds the job with the printer's settings and the chosen pages,
// and a job it does not take is told by the error event with the queue and
// the reason (the server's own words when it refused it); one it stops
// answering half-way counts as not taken once the bound runs out, or as not
// confirmed when the whole document had gone to it; one whose connection
// goes is told by what the server then says it holds. The look-up
// and the job run on a worker thread: they reach the server this thread was
// told, its port too, and run here when no thread can be had.

#include "fixtures/print/ProxyIpp.h"
#include "fixtures/print/ServidorImpresion.h"
#include "platform/print/ClienteCups.h"
#include "platform/print/ControlImpresion.h"
#include "platform/print/PlazoPeticionesQt.h"
#include "platform/ui/DialogosGuionados.h"

#include <QElapsedTimer>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>

// libcups's default connection of this thread, the one Qt's printing uses.
extern "C" http_t *_cupsConnect(void);

using namespace impresion;

namespace
{

QString poppler(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A document of three pages, each saying its number.
void tresPaginas(ControlImpresion &vs)
{
    QVERIFY(vs.iniciaDocumento());
    vs.imprime(QStringLiteral("pagina uno"));
    vs.nuevaPagina();
    vs.imprime(QStringLiteral("pagina dos"));
    vs.nuevaPagina();
    vs.imprime(QStringLiteral("pagina tres"));
    vs.terminaDocumento();
}

// While it lives the system creates no thread: the default stack is larger
// than the address space, and QThread takes the default.
class SinHilos
{
  public:
    SinHilos()
    {
        pthread_getattr_default_np(&antes_);
        pthread_attr_t enorme;
        pthread_attr_init(&enorme);
        pthread_attr_setstacksize(&enorme, size_t(1) << 52);
        pthread_setattr_default_np(&enorme);
        pthread_attr_destroy(&enorme);
    }
    ~SinHilos()
    {
        pthread_setattr_default_np(&antes_);
        pthread_attr_destroy(&antes_);
    }
    SinHilos(const SinHilos &) = delete;
    SinHilos &operator=(const SinHilos &) = delete;

  private:
    pthread_attr_t antes_;
};

// A request of Qt's kind: on this thread's default connection.
void peticionComoQt()
{
    cups_dest_t *colas = nullptr;
    const int n = cupsGetDests(&colas);
    cupsFreeDests(n, colas);
}

// How long, in ms, a read on this thread's default connection may block
// before libcups is woken: 0 for never, as libcups leaves a connection of
// its own.
qint64 despertarDeLaConexion()
{
    http_t *http = _cupsConnect();
    timeval t{};
    socklen_t largo = sizeof t;
    if (!http || getsockopt(httpGetFd(http), SOL_SOCKET, SO_RCVTIMEO, &t, &largo) != 0)
        return -1;
    return qint64(t.tv_sec) * 1000 + t.tv_usec / 1000;
}

QStringList ordenadas(QStringList colas)
{
    colas.sort();
    return colas;
}

} // namespace

class TstColaImpresion : public QObject
{
    Q_OBJECT
    fixtures::ServidorImpresion servidor{{{QStringLiteral("Prueba")}, {QStringLiteral("Rechaza"), false}}};

  private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(servidor.arranca(&error), qPrintable(error));
        servidor.usaEnEsteProceso();
        for (const char *p : {"pdftotext", "pdfinfo"})
            if (QStandardPaths::findExecutable(QLatin1String(p)).isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1 (poppler-utils) is needed").arg(QLatin1String(p))));
        ui::instalaDialogosGuionados();
    }
    void elTrabajoLlevaLosAjustesDeLaImpresora()
    {
        ControlImpresion vs;
        int errores = 0;
        connect(&vs, &ControlImpresion::error, &vs, [&] { ++errores; });
        QPrinter &p = vs.impresora();
        p.setPrinterName(QStringLiteral("Prueba"));
        p.setPageSize(QPageSize(QPageSize::A3));
        p.setCopyCount(2);
        p.setFromTo(2, 3);
        p.setPrintRange(QPrinter::PageRange);
        QVERIFY(vs.dialogoImprimir(0));
        vs.setVistaPrevia(false);
        vs.setOrientacion(1);
        const qsizetype antes = servidor.trabajos().size();
        tresPaginas(vs);
        QCOMPARE(errores, 0);
        QCOMPARE(vs.envioFallido(), Envio::Aceptado);

        const auto trabajos = servidor.trabajos();
        QCOMPARE(trabajos.size(), antes + 1);
        const auto &t = trabajos.last();
        QCOMPARE(t.atributos.value(QStringLiteral("copies")), QStringLiteral("2"));
        QCOMPARE(t.atributos.value(QStringLiteral("sides")), QStringLiteral("one-sided"));
        QVERIFY2(
            t.atributos.value(QStringLiteral("media")).contains(QStringLiteral("a3"), Qt::CaseInsensitive),
            qPrintable(t.atributos.value(QStringLiteral("media"))));
        // Pages 2 and 3 only, on landscape A3 paper.
        const QString info = poppler(QStringLiteral("pdfinfo"), {t.documento});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
        QVERIFY2(info.contains(
                     QRegularExpression(QStringLiteral("Page size:\\s+119[01][.\\d]* x 84[12][.\\d]* pts"))),
                 qPrintable(info));
        const QString texto = poppler(QStringLiteral("pdftotext"), {t.documento, QStringLiteral("-")});
        QVERIFY(!texto.contains(QStringLiteral("uno")));
        QVERIFY(texto.indexOf(QStringLiteral("dos")) >= 0);
        QVERIFY(texto.indexOf(QStringLiteral("tres")) > texto.indexOf(QStringLiteral("dos")));
    }

    void trabajoNoAceptado_data()
    {
        QTest::addColumn<QString>("cola");
        QTest::addColumn<bool>("parar");
        QTest::addColumn<Envio>("motivo");
        QTest::newRow("queue not accepting jobs") << QStringLiteral("Rechaza") << false << Envio::Rechazado;
        QTest::newRow("server stopped") << QStringLiteral("Prueba") << true << Envio::SinConexion;
    }
    void trabajoNoAceptado()
    {
        QFETCH(QString, cola);
        QFETCH(bool, parar);
        QFETCH(Envio, motivo);
        ControlImpresion vs;
        QList<int> codigos;
        connect(&vs, &ControlImpresion::error, &vs, [&] { codigos.append(vs.codigoError()); });
        vs.impresora().setPrinterName(cola);
        vs.setVistaPrevia(false);
        const qsizetype antes = servidor.trabajos().size();
        if (parar)
            servidor.para();
        tresPaginas(vs);
        QCOMPARE(codigos, QList<int>{kErrorImpresora});
        QCOMPARE(vs.envioFallido(), motivo);
        QCOMPARE(vs.colaFallida(), cola);
        // A refusal carries the server's reason, in the language of the
        // request, naming the queue.
        if (motivo == Envio::Rechazado) {
            QCOMPARE(vs.respuestaServidor(), servidor.rechazo(cola));
            QVERIFY2(vs.respuestaServidor().contains(cola), qPrintable(vs.respuestaServidor()));
        } else
            QVERIFY(vs.respuestaServidor().isEmpty());
        QString error;
        QVERIFY2(!parar || servidor.arranca(&error), qPrintable(error));
        QCOMPARE(servidor.trabajos().size(), antes);
    }

    // The server stops answering at one step of the job, or its connection
    // goes before the answer: the job is never counted as printed, and the
    // queue is named. Before the whole document has gone out it is not sent;
    // once it has it is not confirmed, as nothing tells a server that stalled
    // before reading it from one that has it (and prints it once it answers
    // again). A silent server is told once the bound of the whole job has run
    // out, slow earlier steps included; a connection that goes, at once. A
    // proxy in front of the server fails there.
    void servidorCallaAMitadDelTrabajo_data()
    {
        QTest::addColumn<int>("operacion");
        QTest::addColumn<fixtures::ProxyIpp::Fallo>("fallo");
        QTest::addColumn<int>("retraso"); // ms before each answer of the server reaches us
        QTest::addColumn<Envio>("esperado");
        using F = fixtures::ProxyIpp::Fallo;
        const int documento = IPP_OP_SEND_DOCUMENT;
        QTest::newRow("answers every step") << 0 << F::Ninguno << 0 << Envio::Aceptado;
        QTest::newRow("silent at Create-Job")
            << int(IPP_OP_CREATE_JOB) << F::CallaPeticion << 0 << Envio::SinRespuesta;
        QTest::newRow("silent at Send-Document, the document all written")
            << documento << F::CallaPeticion << 0 << Envio::SinConfirmar;
        QTest::newRow("no answer to the document")
            << documento << F::CallaRespuesta << 0 << Envio::SinConfirmar;
        QTest::newRow("connection closed at the answer to the document")
            << documento << F::CierraEnRespuesta << 0 << Envio::SinConfirmar;
        QTest::newRow("slow answers, then none to the document")
            << documento << F::CallaRespuesta << 3000 << Envio::SinConfirmar;
    }
    void servidorCallaAMitadDelTrabajo()
    {
        QFETCH(int, operacion);
        QFETCH(fixtures::ProxyIpp::Fallo, fallo);
        QFETCH(int, retraso);
        QFETCH(Envio, esperado);
        using F = fixtures::ProxyIpp::Fallo;
        fixtures::ProxyIpp proxy(servidor.direccion(), operacion, fallo);
        QString error;
        QVERIFY2(proxy.arranca(&error), qPrintable(error));
        fixtures::usaServidorEnEsteProceso(proxy.direccion());
        const auto vuelve = qScopeGuard([this] { servidor.usaEnEsteProceso(); });

        ControlImpresion vs;
        QList<int> codigos;
        connect(&vs, &ControlImpresion::error, &vs, [&] { codigos.append(vs.codigoError()); });
        vs.impresora().setPrinterName(QStringLiteral("Prueba"));
        vs.setVistaPrevia(false);
        const qsizetype antes = servidor.trabajos().size();
        proxy.setRetraso(std::chrono::milliseconds(retraso));
        QElapsedTimer reloj;
        reloj.start();
        tresPaginas(vs);
        const qint64 ms = reloj.elapsed();
        QCOMPARE(vs.envioFallido(), esperado);
        const auto trabajos = servidor.trabajos();
        // The whole document in the server's queue, when the server had it.
        if (esperado == Envio::Aceptado || fallo == F::CallaRespuesta || fallo == F::CierraEnRespuesta) {
            QCOMPARE(trabajos.size(), antes + 1);
            const QString info = poppler(QStringLiteral("pdfinfo"), {trabajos.last().documento});
            QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), qPrintable(info));
        }
        if (esperado == Envio::Aceptado) {
            QCOMPARE(codigos, QList<int>{});
            return;
        }
        QVERIFY(proxy.callado());
        QCOMPARE(codigos, QList<int>{kErrorImpresora});
        QCOMPARE(vs.colaFallida(), QStringLiteral("Prueba"));
        QVERIFY(vs.respuestaServidor().isEmpty());
        // One bound for the whole job, not one for each step (a slow
        // Create-Job then a silent document took their sum); libcups's own
        // wait for the server's go-ahead (up to a second) may begin just
        // before it runs out.
        if (fallo == F::CierraEnRespuesta)
            QVERIFY2(ms < kEsperaServidor.count(), qPrintable(QString::number(ms)));
        else
            QVERIFY2(ms >= kEsperaServidor.count() && ms < kEsperaServidor.count() + 2500,
                     qPrintable(QString::number(ms)));
    }

    // A document that cannot all go out because the server stopped reading:
    // not sent, and the server holds no document for the job. One of this
    // size does not fit in what the system buffers for a connection.
    void documentoQueNoTermina()
    {
        fixtures::ProxyIpp proxy(servidor.direccion(), IPP_OP_SEND_DOCUMENT,
                                 fixtures::ProxyIpp::Fallo::CallaPeticion);
        QString error;
        QVERIFY2(proxy.arranca(&error), qPrintable(error));
        fixtures::usaServidorEnEsteProceso(proxy.direccion());
        const auto vuelve = qScopeGuard([this] { servidor.usaEnEsteProceso(); });
        const QByteArray pdf = QByteArray("%PDF-1.4\n") + QByteArray(64 * 1024 * 1024, '%');
        constexpr std::chrono::milliseconds espera{1000};
        const qsizetype antes = servidor.trabajos().size();
        const ResultadoEnvio r =
            enviaPdf(QStringLiteral("Prueba"), pdf, QStringLiteral("grande"), {}, espera);
        QVERIFY(proxy.callado());
        QCOMPARE(r.estado, Envio::SinRespuesta);
        const auto trabajos = servidor.trabajos();
        QCOMPARE(trabajos.size(), antes + 1);
        QCOMPARE(trabajos.last().id, r.trabajo);
        QVERIFY(!QFile::exists(trabajos.last().documento));
    }

    // The connection goes before the server's answer, part way through a
    // document that the system has nonetheless taken whole, or once the
    // server had all of it: the server, asked on a fresh connection, tells
    // which. A job with no document is cancelled and not sent; one that
    // cannot be cancelled (a document still arriving would print) may print,
    // as may one with its document; with no answer to the question either, it
    // stays not confirmed, within the one bound. Standard error names the
    // failure, not the success before it.
    void conexionPerdidaAMitadDelDocumento_data()
    {
        QTest::addColumn<fixtures::ProxyIpp::Fallo>("fallo");
        QTest::addColumn<qint64>("corte"); // bytes of the document that reach the server
        // The connection closes only once the whole document has been written.
        QTest::addColumn<bool>("trasElEnvio");
        // What fails on the fresh connection afterwards, at which request.
        QTest::addColumn<int>("operacionDespues");
        QTest::addColumn<fixtures::ProxyIpp::Fallo>("falloDespues");
        QTest::addColumn<Envio>("esperado");
        QTest::addColumn<QString>("estadoTrabajo"); // as the server tells it afterwards
        QTest::addColumn<QString>("documentos");
        using F = fixtures::ProxyIpp::Fallo;
        const int estado = IPP_OP_GET_JOB_ATTRIBUTES;
        const int anula = IPP_OP_CANCEL_JOB;
        QTest::newRow("closed after 20 KB of the document")
            << F::CierraEnDocumento << qint64(20 * 1024) << false << estado << F::Ninguno
            << Envio::SinConexion << "canceled"
            << "0";
        QTest::newRow("closed after 0 B of the document")
            << F::CierraEnDocumento << qint64(0) << false << estado << F::Ninguno << Envio::SinConexion
            << "canceled"
            << "0";
        QTest::newRow("closed after 20 KB of the whole document written")
            << F::CierraEnDocumento << qint64(20 * 1024) << true << estado << F::Ninguno << Envio::SinConexion
            << "canceled"
            << "0";
        QTest::newRow("closed after 20 KB of the whole document written, the cancel refused")
            << F::CierraEnDocumento << qint64(20 * 1024) << true << anula << F::Ocupado << Envio::SinConfirmar
            << "pending-held"
            << "0";
        QTest::newRow("closed after 20 KB of the whole document written, no answer to the cancel")
            << F::CierraEnDocumento << qint64(20 * 1024) << true << anula << F::CallaPeticion
            << Envio::SinConfirmar << "pending-held"
            << "0";
        QTest::newRow("closed at the answer to the whole document")
            << F::CierraEnRespuesta << qint64(0) << false << estado << F::Ninguno << Envio::SinConfirmar
            << "pending"
            << "1";
        QTest::newRow("closed at the answer to the whole document, no answer about the job")
            << F::CierraEnRespuesta << qint64(0) << false << estado << F::CallaPeticion << Envio::SinConfirmar
            << "pending"
            << "1";
    }
    void conexionPerdidaAMitadDelDocumento()
    {
        QFETCH(fixtures::ProxyIpp::Fallo, fallo);
        QFETCH(qint64, corte);
        QFETCH(bool, trasElEnvio);
        QFETCH(int, operacionDespues);
        QFETCH(fixtures::ProxyIpp::Fallo, falloDespues);
        QFETCH(Envio, esperado);
        QFETCH(QString, estadoTrabajo);
        QFETCH(QString, documentos);
        // A second proxy, behind the first, fails at a request made after
        // the connection went.
        fixtures::ProxyIpp despues(servidor.direccion(), operacionDespues, falloDespues);
        QString error;
        QVERIFY2(despues.arranca(&error), qPrintable(error));
        fixtures::ProxyIpp proxy(despues.direccion(), IPP_OP_SEND_DOCUMENT, fallo);
        proxy.setCorte(corte);
        proxy.setCierraTrasElEnvio(trasElEnvio);
        QVERIFY2(proxy.arranca(&error), qPrintable(error));
        fixtures::usaServidorEnEsteProceso(proxy.direccion());
        const auto vuelve = qScopeGuard([this] { servidor.usaEnEsteProceso(); });
        // As large as a report of a few pages, and wholly written to the
        // socket before the server has read much of it.
        const QByteArray pdf = QByteArray("%PDF-1.4\n") + QByteArray(150 * 1024, '%');
        constexpr std::chrono::milliseconds espera{3000};
        const qsizetype antes = servidor.trabajos().size();
        QElapsedTimer reloj;
        reloj.start();
        const ResultadoEnvio r =
            enviaPdf(QStringLiteral("Prueba"), pdf, QStringLiteral("cortado"), {}, espera);
        const qint64 ms = reloj.elapsed();
        QVERIFY(proxy.callado());
        QCOMPARE(r.estado, esperado);
        QCOMPARE(despues.callado(), falloDespues != fixtures::ProxyIpp::Fallo::Ninguno);
        const auto trabajos = servidor.trabajos();
        QCOMPARE(trabajos.size(), antes + 1);
        QCOMPARE(trabajos.last().id, r.trabajo);
        QCOMPARE(trabajos.last().atributos.value(QStringLiteral("job-state")), estadoTrabajo);
        QCOMPARE(trabajos.last().atributos.value(QStringLiteral("number-of-documents")), documentos);
        // The step that failed, and why: the connection's own error.
        const QString motivo = r.detalle.section(u';', 0, 0).section(QStringLiteral(": "), -1);
        QVERIFY2(motivo == QString::fromLocal8Bit(strerror(ECONNRESET)) ||
                     motivo == QString::fromLocal8Bit(strerror(EPIPE)),
                 qPrintable(r.detalle));
        if (falloDespues == fixtures::ProxyIpp::Fallo::CallaPeticion)
            QVERIFY2(ms >= espera.count() && ms < espera.count() + 2500, qPrintable(QString::number(ms)));
        else
            QVERIFY2(ms < espera.count(), qPrintable(QString::number(ms)));
    }

    // The bound on Qt's requests wakes the connection they use while it
    // lives, a bound inside another one included; once the last one ends
    // nothing of it stays for the requests that follow, which libcups's own
    // wait then serves as before any bound.
    void elPlazoNoQuedaEnLaConexion()
    {
        peticionComoQt();
        QCOMPARE(despertarDeLaConexion(), 0);
        {
            const PlazoPeticionesQt fuera;
            {
                const PlazoPeticionesQt dentro;
                peticionComoQt();
            }
            peticionComoQt();
            QVERIFY(despertarDeLaConexion() > 0);
        }
        peticionComoQt();
        QCOMPARE(despertarDeLaConexion(), 0);
        // A bound that begins afterwards wakes it again.
        const PlazoPeticionesQt otro;
        QVERIFY(despertarDeLaConexion() > 0);
    }

    // Against a server whose connections are never made (the gate in front
    // of it shut): a bound that begins or ends makes no connection, a
    // request of Qt's under it gives up once the bound has gone in trying to
    // connect, and the look-up tells such a server as one that does not
    // answer, within its own bound, where one that refuses the connection
    // is told at once as not there.
    void servidorQueNoTomaLaConexion()
    {
        fixtures::ProxyIpp puerta(servidor.socket(), 0, fixtures::ProxyIpp::Fallo::Ninguno);
        QString error;
        QVERIFY2(puerta.arranca(&error), qPrintable(error));
        fixtures::usaServidorEnEsteProceso(puerta.direccion());
        const auto vuelve = qScopeGuard([this] { servidor.usaEnEsteProceso(); });
        // A connection of libcups's own, which the bound shuts as it ends.
        peticionComoQt();
        {
            const PlazoPeticionesQt antes;
            peticionComoQt();
        }
        QVERIFY2(puerta.cierraPuerta(&error), qPrintable(error));

        constexpr std::chrono::milliseconds espera{1500};
        QElapsedTimer reloj;
        reloj.start();
        {
            const PlazoPeticionesQt plazo(PlazoPeticionesQt::Anticipa::No, {}, espera);
            QVERIFY2(reloj.elapsed() < 500, qPrintable(QString::number(reloj.elapsed())));
            peticionComoQt();
            QVERIFY(plazo.vencido());
            QCOMPARE(plazo.comoSondeo().estado, EstadoServidor::SinRespuesta);
            QVERIFY2(reloj.elapsed() < espera.count() + 1000, qPrintable(QString::number(reloj.elapsed())));
            reloj.restart();
            // Once the bound has gone, the requests that follow do not wait.
            peticionComoQt();
            QVERIFY2(reloj.elapsed() < 500, qPrintable(QString::number(reloj.elapsed())));
            reloj.restart();
        }
        QVERIFY2(reloj.elapsed() < 500, qPrintable(QString::number(reloj.elapsed())));

        reloj.restart();
        const Sondeo s = sondeaServidor({}, espera);
        QCOMPARE(s.estado, EstadoServidor::SinRespuesta);
        QVERIFY(s.noAtiende());
        QCOMPARE(s.servidor, puerta.direccion());
        QVERIFY2(reloj.elapsed() < espera.count() + 1000, qPrintable(QString::number(reloj.elapsed())));

        // Nothing listening: refused at once, no server there.
        fixtures::usaServidorEnEsteProceso(QStringLiteral("127.0.0.1:1"));
        reloj.restart();
        const Sondeo rechazado = sondeaServidor({}, espera);
        QCOMPARE(rechazado.estado, EstadoServidor::SinConexion);
        QVERIFY2(reloj.elapsed() < 500, qPrintable(QString::number(reloj.elapsed())));
    }

    // A server that takes connections and never answers, with encryption
    // asked for: libcups talks to it inside the connect (a request to
    // upgrade, or the handshake), which must keep to the bound as any other
    // wait does, on every road: the look-up, a request of Qt's under a bound
    // (the connection libcups opens for it), and the job.
    void servidorCifradoQueNoResponde_data()
    {
        QTest::addColumn<int>("cifrado");
        QTest::addColumn<QString>("camino");
        const std::pair<const char *, http_encryption_t> modos[] = {{"required", HTTP_ENCRYPTION_REQUIRED},
                                                                    {"always", HTTP_ENCRYPTION_ALWAYS}};
        for (const auto &[nombre, cifrado] : modos)
            for (const char *camino : {"look-up", "Qt's request", "job"})
                QTest::addRow("%s, %s", nombre, camino) << int(cifrado) << QString::fromLatin1(camino);
    }
    void servidorCifradoQueNoResponde()
    {
        QFETCH(int, cifrado);
        QFETCH(QString, camino);
        // Connections complete in the listen queue; nobody ever reads them.
        const int mudo = ::socket(AF_INET, SOCK_STREAM, 0);
        const auto cierra = qScopeGuard([mudo] { ::close(mudo); });
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t largo = sizeof a;
        QVERIFY(mudo >= 0 && ::bind(mudo, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 &&
                ::listen(mudo, 64) == 0 &&
                ::getsockname(mudo, reinterpret_cast<sockaddr *>(&a), &largo) == 0);
        const QString direccion = QStringLiteral("127.0.0.1:%1").arg(ntohs(a.sin_port));
        const http_encryption_t antes = cupsEncryption();
        const auto vuelve = qScopeGuard([this, antes] {
            cupsSetEncryption(antes);
            servidor.usaEnEsteProceso();
        });
        fixtures::usaServidorEnEsteProceso(direccion);
        cupsSetEncryption(http_encryption_t(cifrado));

        constexpr std::chrono::milliseconds espera{1500};
        QElapsedTimer reloj;
        reloj.start();
        if (camino == QLatin1String("look-up")) {
            const Sondeo s = sondeaServidor({}, espera, Alcance::Impresion);
            QCOMPARE(s.estado, EstadoServidor::SinRespuesta);
            QCOMPARE(s.servidor, direccion);
        } else if (camino == QLatin1String("Qt's request")) {
            const PlazoPeticionesQt plazo(PlazoPeticionesQt::Anticipa::No, {}, espera);
            peticionComoQt();
            QVERIFY(plazo.vencido());
            QCOMPARE(plazo.comoSondeo().estado, EstadoServidor::SinRespuesta);
        } else {
            const ResultadoEnvio r = enviaPdf(QStringLiteral("Prueba"), QByteArray("%PDF-1.4\n%%EOF\n"),
                                              QStringLiteral("cifrado"), {}, espera);
            QVERIFY(r.estado != Envio::Aceptado);
        }
        QVERIFY2(reloj.elapsed() < espera.count() + 1000, qPrintable(QString::number(reloj.elapsed())));
    }

    // A server the configuration names, so that one that cannot be reached
    // is told as down, not as absent: CUPS_SERVER, or ServerName in the
    // user's or the system's client configuration.
    void servidorNombrado_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("delUsuario"); // ~/.cups/client.conf ("" none)
        QTest::addColumn<QString>("delSistema"); // client.conf of CUPS_SERVERROOT
        QTest::addColumn<bool>("nombrado");
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "" << false;
        QTest::newRow("CUPS_SERVER") << "127.0.0.1:8631"
                                     << ""
                                     << "" << true;
        QTest::newRow("user's ServerName") << ""
                                           << "ServerName 127.0.0.1:8631\n"
                                           << "" << true;
        QTest::newRow("system's ServerName") << ""
                                             << ""
                                             << "# printing\n  servername /tmp/cups.sock\n"
                                             << true;
        QTest::newRow("commented out") << ""
                                       << "#ServerName 127.0.0.1\n"
                                       << "Encryption Never\n"
                                       << false;
    }
    void servidorNombrado()
    {
        QFETCH(QString, variable);
        QFETCH(QString, delUsuario);
        QFETCH(QString, delSistema);
        QFETCH(bool, nombrado);
        const QByteArray antes[] = {qgetenv("CUPS_SERVER"), qgetenv("HOME"), qgetenv("CUPS_SERVERROOT")};
        const auto vuelve = qScopeGuard([&] {
            qputenv("CUPS_SERVER", antes[0]);
            qputenv("HOME", antes[1]);
            if (antes[2].isNull())
                qunsetenv("CUPS_SERVERROOT");
            else
                qputenv("CUPS_SERVERROOT", antes[2]);
        });
        QTemporaryDir casa, raiz;
        QVERIFY(QDir(casa.path()).mkpath(QStringLiteral(".cups")));
        const auto escribe = [](const QString &ruta, const QString &texto) {
            QFile f(ruta);
            return texto.isEmpty() || (f.open(QIODevice::WriteOnly) && f.write(texto.toUtf8()) >= 0);
        };
        QVERIFY(escribe(casa.filePath(QStringLiteral(".cups/client.conf")), delUsuario));
        QVERIFY(escribe(raiz.filePath(QStringLiteral("client.conf")), delSistema));
        qputenv("CUPS_SERVER", variable.toUtf8());
        qputenv("HOME", casa.path().toUtf8());
        qputenv("CUPS_SERVERROOT", raiz.path().toUtf8());
        QCOMPARE(impresion::servidorNombrado(), nombrado);
    }

    // The worker thread talks to the server this thread was told, by name
    // and port (libcups keeps both per thread).
    void elTrabajadorTomaElServidorDeEsteHilo_data()
    {
        QTest::addColumn<QString>("direccion");
        QTest::addColumn<QString>("nombre"); // as the operator is told
        QTest::newRow("IPv4 and port") << "127.0.0.1:8631"
                                       << "127.0.0.1:8631";
        QTest::newRow("IPv6 and port") << "[::1]:8631"
                                       << "[::1]:8631";
        QTest::newRow("name, no port") << "localhost"
                                       << "localhost:631";
        QTest::newRow("socket") << "/tmp/vortane-cups.sock"
                                << "/tmp/vortane-cups.sock";
    }
    void elTrabajadorTomaElServidorDeEsteHilo()
    {
        QFETCH(QString, direccion);
        QFETCH(QString, nombre);
        const auto vuelve = qScopeGuard([this] { servidor.usaEnEsteProceso(); });
        // libcups's default port is 631 unless IPP_PORT says otherwise.
        qunsetenv("IPP_PORT");
        cupsSetServer(nullptr);
        cupsSetServer(direccion.toUtf8().constData());
        const QByteArray aqui = cupsServer();
        const int puertoAqui = ippPort();
        QByteArray alli;
        int puertoAlli = 0;
        QString nombreAlli;
        QThread *hilo = nullptr;
        sinBloquearVentana([&] {
            hilo = QThread::currentThread();
            alli = cupsServer();
            puertoAlli = ippPort();
            nombreAlli = conexion::ClienteCups::deEsteHilo().nombre();
        });
        QVERIFY(hilo != QThread::currentThread());
        QCOMPARE(alli, aqui);
        QCOMPARE(puertoAlli, puertoAqui);
        QCOMPARE(nombreAlli, nombre);
    }

    // A server named with its port, as CUPS_SERVER or the client
    // configuration may name it: the look-up and the job both reach it, not
    // whatever listens on the usual port, and the server is named with it.
    void servidorEnSuPropioPuerto()
    {
        fixtures::ServidorImpresion tcp({{QStringLiteral("Prueba")}, {QStringLiteral("Segunda")}},
                                        fixtures::ServidorImpresion::Escucha::Tcp);
        QString error;
        QVERIFY2(tcp.arranca(&error), qPrintable(error));
        tcp.usaEnEsteProceso();
        const auto vuelve = qScopeGuard([this] { servidor.usaEnEsteProceso(); });

        const Sondeo s = sondeaServidor();
        QCOMPARE(s.estado, EstadoServidor::Responde);
        QCOMPARE(s.servidor, tcp.direccion());
        QCOMPARE(ordenadas(s.colas), (QStringList{QStringLiteral("Prueba"), QStringLiteral("Segunda")}));

        ControlImpresion vs;
        QList<int> codigos;
        connect(&vs, &ControlImpresion::error, &vs, [&] { codigos.append(vs.codigoError()); });
        vs.impresora().setPrinterName(QStringLiteral("Segunda"));
        vs.setVistaPrevia(false);
        const qsizetype enElOtro = servidor.trabajos().size();
        tresPaginas(vs);
        QCOMPARE(codigos, QList<int>{});
        QCOMPARE(vs.envioFallido(), Envio::Aceptado);
        const auto trabajos = tcp.trabajos();
        QCOMPARE(trabajos.size(), 1);
        QVERIFY2(trabajos[0].atributos.value(QStringLiteral("job-printer-uri")).endsWith(u"/Segunda"),
                 qPrintable(trabajos[0].atributos.value(QStringLiteral("job-printer-uri"))));
        QCOMPARE(servidor.trabajos().size(), enElOtro);
    }

    // With no thread to be had the look-up runs on this thread, rather than
    // waiting for a worker that never started.
    void sinHiloSeConsultaEnEsteHilo()
    {
        Sondeo s;
        {
            const SinHilos sinHilos;
            // Qt's own word that the thread did not start.
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^QThread::start")));
            s = sondeaServidor();
        }
        QCOMPARE(s.estado, EstadoServidor::Responde);
        QCOMPARE(ordenadas(s.colas), (QStringList{QStringLiteral("Prueba"), QStringLiteral("Rechaza")}));
    }
};

QTEST_MAIN(TstColaImpresion)
#include "tst_cola_impresion.moc"
