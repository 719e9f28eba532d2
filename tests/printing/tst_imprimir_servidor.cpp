// Printing while the print server fails under it: stopped or frozen before
// the click or while the print dialog is open, busy at the look-up, silent
// or slow at the requests Qt's printing makes, refusing the job (the
// server's own reason is told too), taking the whole document without
// answering or with its connection closing, or closing the connection part
// way through the document. Every wait on the server is
// bounded: the operator is told within seconds, naming the server when
// nothing was sent, else the printer and the reason, the window repaints
// meanwhile, the preview stays as it was, and it prints once the server is
// back, with no job left behind by an attempt that was not sent. The server
// is one of the test's own (a private cupsd), on a socket or on a TCP port
// of its own, with a proxy in front of it where it must fail at one request.

#include "Apoyo.h"
#include "ApoyoCola.h"
#include "ApoyoServidor.h"
#include "estado/General.h"
#include "estado/Idioma.h"
#include "fixtures/print/ProxyIpp.h"
#include "fixtures/print/ServidorImpresion.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/ui/Dialogos.h"
#include "printing/F_Imprimir.h"
#include "resources/Recursos.h"
#include "tables/F_Escrutinio.h"
#include "ventanas/Formularios.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <condition_variable>
#include <cups/ipp.h>
#include <memory>
#include <mutex>
#include <signal.h>
#include <thread>

using namespace General;

namespace
{

// The server's failure. Those after Congelado are a proxy's in front of it:
// CallaTrasElDocumento passes the whole document on and withholds the
// server's answer to it, CierraTrasElDocumento closes the connection instead
// of passing that answer on; CortaA20KB and CortaAlEmpezar close it after
// 20 KB of the document, or before any of it; Ocupado answers the look-up "server busy";
// CallaPorDefecto and CallaAtributos go silent at the requests Qt makes for
// the default queue and for a queue's attributes; Lento holds every answer
// three seconds.
enum class Fallo {
    Ninguno,
    Parado,
    Congelado,
    CallaTrasElDocumento,
    CierraTrasElDocumento,
    CortaA20KB,
    CortaAlEmpezar,
    Ocupado,
    CallaPorDefecto,
    CallaAtributos,
    Lento
};

// The proxy in front of the server for a failure of the proxy's (none for
// the others), started and made this process's print server.
std::unique_ptr<fixtures::ProxyIpp> proxyPara(const fixtures::ServidorImpresion &s, Fallo fallo)
{
    using F = fixtures::ProxyIpp::Fallo;
    std::unique_ptr<fixtures::ProxyIpp> p;
    switch (fallo) {
    case Fallo::CallaTrasElDocumento:
        p = std::make_unique<fixtures::ProxyIpp>(s.direccion(), IPP_OP_SEND_DOCUMENT, F::CallaRespuesta);
        break;
    case Fallo::CierraTrasElDocumento:
        p = std::make_unique<fixtures::ProxyIpp>(s.direccion(), IPP_OP_SEND_DOCUMENT, F::CierraEnRespuesta);
        break;
    case Fallo::CortaA20KB:
    case Fallo::CortaAlEmpezar:
        p = std::make_unique<fixtures::ProxyIpp>(s.direccion(), IPP_OP_SEND_DOCUMENT, F::CierraEnDocumento);
        p->setCorte(fallo == Fallo::CortaA20KB ? 20 * 1024 : 0);
        break;
    case Fallo::Ocupado:
        p = std::make_unique<fixtures::ProxyIpp>(s.direccion(), IPP_OP_CUPS_GET_PRINTERS, F::Ocupado);
        break;
    case Fallo::CallaPorDefecto:
        p = std::make_unique<fixtures::ProxyIpp>(s.direccion(), IPP_OP_CUPS_GET_DEFAULT, F::CallaPeticion);
        break;
    case Fallo::CallaAtributos:
        p = std::make_unique<fixtures::ProxyIpp>(s.direccion(), IPP_OP_GET_PRINTER_ATTRIBUTES,
                                                 F::CallaPeticion);
        break;
    case Fallo::Lento:
        p = std::make_unique<fixtures::ProxyIpp>(s.direccion(), 0, F::Ninguno);
        p->setRetraso(std::chrono::seconds(3));
        break;
    case Fallo::Ninguno:
    case Fallo::Parado:
    case Fallo::Congelado:
        return p;
    }
    QString error;
    if (!p->arranca(&error))
        qFatal("%s", qPrintable(error));
    fixtures::usaServidorEnEsteProceso(p->direccion());
    return p;
}
enum class Cuando { AntesDelClic, EnElDialogo, AlHacerElInforme };

// Where in Qt's print dialog the server goes silent at a PPD request: as it
// opens, when another printer is picked, at its print button.
enum class EnElDialogoQt { AlAbrir, AlElegir, AlImprimir };

// Lets a frozen server go after a while whatever the code under test does,
// so that a wait with no bound fails the test instead of hanging it.
class Vigilante
{
  public:
    explicit Vigilante(qint64 pid)
        : hilo_([this, pid] {
              std::unique_lock<std::mutex> cierre(m_);
              if (!cv_.wait_for(cierre, std::chrono::seconds(45), [this] { return fin_; }) && pid > 0) {
                  ::kill(pid_t(pid), SIGCONT);
                  std::fprintf(stderr, "the watchdog let the frozen print server go\n");
              }
          })
    {
    }
    ~Vigilante()
    {
        {
            const std::lock_guard<std::mutex> cierre(m_);
            fin_ = true;
        }
        cv_.notify_all();
        hilo_.join();
    }
    Vigilante(const Vigilante &) = delete;
    Vigilante &operator=(const Vigilante &) = delete;

  private:
    std::mutex m_;
    std::condition_variable cv_;
    bool fin_ = false;
    std::thread hilo_;
};

} // namespace

class TstImprimirServidor : public fixtures::PruebaTablas
{
    Q_OBJECT
    fixtures::ServidorImpresion servidor{{{QStringLiteral("Prueba")}, {QStringLiteral("Rechaza"), false}}};
    fixtures::ServidorImpresion servidorTcp{{{QStringLiteral("Prueba")}},
                                            fixtures::ServidorImpresion::Escucha::Tcp};
    // Named by its address, its queues with PPDs.
    fixtures::ServidorImpresion servidorConPpd{
        {{QStringLiteral("Prueba"), true, true}, {QStringLiteral("Otra"), true, true}},
        fixtures::ServidorImpresion::Escucha::Tcp};
    apoyo::DialogosConColas *d = nullptr;

    void falla(Fallo fallo) { falla(servidor, fallo); }
    static void falla(fixtures::ServidorImpresion &s, Fallo fallo)
    {
        if (fallo == Fallo::Parado)
            s.para();
        else if (fallo == Fallo::Congelado)
            s.congela();
    }
    void vuelve() { vuelve(servidor); }
    static void vuelve(fixtures::ServidorImpresion &s)
    {
        s.reanuda();
        QString error;
        QVERIFY2(s.arranca(&error), qPrintable(error));
    }

  private slots:
    void initTestCase()
    {
        iniciaRecursos();
        QString error;
        QVERIFY2(servidor.arranca(&error), qPrintable(error));
        QVERIFY2(servidorTcp.arranca(&error), qPrintable(error));
        QVERIFY2(servidorConPpd.arranca(&error), qPrintable(error));
        servidor.usaEnEsteProceso();
    }
    void init()
    {
        abreBase();
        apoyo::fijaTextosInforme();
        apoyo::fijaTextosServidor();
        d = &apoyo::instalaDialogosConColas();
    }
    void cleanup()
    {
        // Whatever a failed check left: the servers back for the next test.
        for (fixtures::ServidorImpresion *s : {&servidor, &servidorTcp}) {
            s->reanuda();
            QString error;
            if (!s->arranca(&error))
                qWarning().noquote() << error;
        }
        servidor.usaEnEsteProceso();
        F_Imprimir::descarga();
        F_Escrutinio::descarga();
        cierraBase();
    }

    // The printer check that runs before every print and preview; a server
    // named with its port is asked on that port, not on the usual one, where
    // the machine's own server answers.
    void compruebaImpresora_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<Fallo>("fallo");
        for (const bool tcp : {false, true}) {
            const char *escucha = tcp ? "tcp" : "socket";
            QTest::addRow("%s, server up", escucha) << tcp << Fallo::Ninguno;
            QTest::addRow("%s, server frozen", escucha) << tcp << Fallo::Congelado;
            QTest::addRow("%s, server stopped", escucha) << tcp << Fallo::Parado;
        }
        QTest::addRow("socket, server busy") << false << Fallo::Ocupado;
    }
    void compruebaImpresora()
    {
        QFETCH(bool, tcp);
        QFETCH(Fallo, fallo);
        fixtures::ServidorImpresion &elegido = tcp ? servidorTcp : servidor;
        elegido.usaEnEsteProceso();
        const auto proxy = proxyPara(elegido, fallo);
        const QString nombre = proxy ? proxy->direccion() : elegido.direccion();
        falla(elegido, fallo);
        bool hay = false;
        apoyo::Latido latido;
        QElapsedTimer reloj;
        reloj.start();
        {
            const Vigilante vigilante(elegido.pid());
            hay = HayImpresora();
        }
        const qint64 ms = reloj.elapsed();
        QVERIFY2(ms < apoyo::kMaximoMs, qPrintable(QString::number(ms)));
        const auto mensajes = d->llamadasDe(ui::LlamadaDialogo::Mensaje);
        switch (fallo) {
        case Fallo::Ninguno:
            QVERIFY(hay);
            QVERIFY(mensajes.isEmpty());
            break;
        case Fallo::Congelado:
            QVERIFY(!hay);
            QCOMPARE(mensajes.size(), 1);
            QCOMPARE(mensajes[0].texto, QStringLiteral("El servidor de impresión \"%1\" no ha respondido a "
                                                       "tiempo: ahora no se puede imprimir.")
                                            .arg(elegido.direccion()));
            QCOMPARE(mensajes[0].icono, ui::IconoMensaje::Exclamacion);
            // The window went on with its events while it waited.
            QVERIFY(latido.veces > 0);
            break;
        case Fallo::Parado:
            // The server that CUPS_SERVER names is down: not "no printer".
            QVERIFY(!hay);
            QCOMPARE(mensajes.size(), 1);
            QCOMPARE(mensajes[0].texto, QStringLiteral("No se puede conectar con el servidor de impresión "
                                                       "\"%1\": ahora no se puede imprimir.")
                                            .arg(elegido.direccion()));
            QCOMPARE(mensajes[0].icono, ui::IconoMensaje::Exclamacion);
            break;
        case Fallo::Ocupado:
            // The server's failure and its reason, not a machine without
            // printers.
            QVERIFY(!hay);
            QCOMPARE(mensajes.size(), 1);
            QCOMPARE(mensajes[0].texto,
                     QStringLiteral("El servidor de impresión \"%1\" ha respondido con un error: "
                                    "ahora no se puede imprimir.\n"
                                    "Respuesta del servidor: Server busy")
                         .arg(nombre));
            QCOMPARE(mensajes[0].icono, ui::IconoMensaje::Exclamacion);
            break;
        default:
            QFAIL("not a failure of the printer check");
        }

        // The server back, the same process finds its printers at once.
        elegido.usaEnEsteProceso();
        vuelve(elegido);
        d->llamadas.clear();
        QVERIFY(HayImpresora());
        QVERIFY(d->llamadasDe(ui::LlamadaDialogo::Mensaje).isEmpty());
    }

    // A server that answers with no queue at all: there is no printer.
    void servidorSinColas()
    {
        fixtures::ServidorImpresion vacio({});
        QString error;
        QVERIFY2(vacio.arranca(&error), qPrintable(error));
        vacio.usaEnEsteProceso();
        QVERIFY(!HayImpresora());
        const auto mensajes = d->llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(mensajes.size(), 1);
        QCOMPARE(mensajes[0].texto, QStringLiteral("No hay ninguna impresora instalada."));
        QCOMPARE(mensajes[0].icono, ui::IconoMensaje::Informacion);
    }

    // The program's own print dialog, frozen under it while it is open:
    // its print button asks the server within seconds, and another printer
    // picked in it is looked up by Qt within the program's bound; either
    // way the dialog closes saying so instead of waiting on Qt's look-up of
    // the queue, and the window repaints meanwhile.
    void dialogoDelProgramaConServidorCongelado_data()
    {
        QTest::addColumn<bool>("alElegir");
        QTest::newRow("at its print button") << false;
        QTest::newRow("when another printer is picked") << true;
    }
    void dialogoDelProgramaConServidorCongelado()
    {
        QFETCH(bool, alElegir);
        ui::DialogosQt dialogos;
        QPrinter impresora(QPrinter::HighResolution);
        impresion::Sondeo sondeo;
        bool visto = false;
        // The timers go with this row: one left running would close a
        // dialog of a later row.
        QObject fila;
        QTimer::singleShot(200, &fila, [&] {
            auto *dialogo = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            visto = dialogo != nullptr;
            servidor.congela();
            if (!dialogo)
                return;
            auto *lista = dialogo->findChild<QComboBox *>(QStringLiteral("printers"));
            if (alElegir && lista)
                lista->setCurrentIndex(lista->findText(QStringLiteral("Rechaza")));
            else
                QMetaObject::invokeMethod(dialogo, "accept");
        });
        // Should the dialog never show, or never close, nothing may stay open.
        QTimer::singleShot(apoyo::kMaximoMs, &fila, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
        apoyo::Latido latido;
        QElapsedTimer reloj;
        reloj.start();
        bool aceptado = true;
        {
            const Vigilante vigilante(servidor.pid());
            aceptado = dialogos.dialogoImprimir(impresora, QStringLiteral("Imprimir"), &sondeo);
        }
        QVERIFY(visto);
        QVERIFY(!aceptado);
        QVERIFY2(reloj.elapsed() < apoyo::kMaximoMs, qPrintable(QString::number(reloj.elapsed())));
        QVERIFY(latido.veces > 0);
        QCOMPARE(sondeo.estado, impresion::EstadoServidor::SinRespuesta);
        QCOMPARE(sondeo.servidor, servidor.socket());
        // The queue chosen in the dialog, for the report.
        if (!alElegir)
            QCOMPARE(sondeo.cola, QStringLiteral("Prueba"));

        // The server back, the same dialog takes the choice.
        vuelve();
        impresora.setPrinterName(QStringLiteral("Prueba"));
        QTimer::singleShot(200, &fila, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                QMetaObject::invokeMethod(w, "accept");
        });
        QVERIFY(dialogos.dialogoImprimir(impresora, QStringLiteral("Imprimir"), &sondeo));
        QVERIFY(sondeo.responde());
        QCOMPARE(impresora.printerName(), QStringLiteral("Prueba"));
    }

    // A server named by its address ("127.0.0.1:port", as a server on
    // another machine usually is), whose queues' URIs name it "localhost":
    // libcups fetches a queue's PPD from there on a connection of its own.
    // From the preview's print button, Qt's own dialog, and the server
    // silent at a PPD request: as the dialog opens (the one after the
    // look-up's), when another printer is picked in it, or at its print
    // button (after the look-up's). No wait is longer than the program's
    // bound, the window repaints, and a server that kept a PPD from the
    // program is told as not answering in time, with nothing sent; a PPD
    // the look-up had just fetched is not asked for again, and the report
    // prints.
    void servidorPorSuDireccion_data()
    {
        QTest::addColumn<EnElDialogoQt>("momento");
        QTest::addColumn<bool>("imprime");
        QTest::newRow("as the dialog opens") << EnElDialogoQt::AlAbrir << false;
        QTest::newRow("when another printer is picked") << EnElDialogoQt::AlElegir << false;
        QTest::newRow("at its print button") << EnElDialogoQt::AlImprimir << true;
    }
    void servidorPorSuDireccion()
    {
        QFETCH(EnElDialogoQt, momento);
        QFETCH(bool, imprime);
        apoyo::DialogosConDialogoQt &dq = apoyo::usaDialogoQt();
        d = &dq;
        servidorConPpd.usaEnEsteProceso();
        F_Imprimir *f = apoyo::vistaPreviaEscrutinio();
        QVERIFY(f);
        const qsizetype trabajos = servidorConPpd.trabajos().size();

        fixtures::ProxyIpp proxy(servidorConPpd.direccion(), fixtures::ProxyIpp::kPidePpd,
                                 fixtures::ProxyIpp::Fallo::CallaPeticion);
        QString error;
        QVERIFY2(proxy.arranca(&error), qPrintable(error));
        fixtures::usaServidorEnEsteProceso(proxy.direccion());
        if (momento == EnElDialogoQt::AlAbrir)
            proxy.setVez(2);
        else
            proxy.setVez(1000); // none until the dialog is open
        bool visto = false;
        QTimer enDialogo;
        enDialogo.setInterval(50);
        connect(&enDialogo, &QTimer::timeout, this, [&] {
            auto *dialogo = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (visto || !dialogo)
                return;
            visto = true;
            auto *lista = dialogo->findChild<QComboBox *>(QStringLiteral("printers"));
            if (momento == EnElDialogoQt::AlElegir && lista) {
                proxy.setVez(1);
                lista->setCurrentIndex(lista->findText(QStringLiteral("Otra")));
            } else {
                if (momento == EnElDialogoQt::AlImprimir)
                    proxy.setVez(2);
                QMetaObject::invokeMethod(dialogo, "accept");
            }
        });
        enDialogo.start();
        // Should the dialog never close, nothing may stay open.
        QTimer::singleShot(apoyo::kMaximoMs + 5000, &enDialogo, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
        apoyo::Latido latido;
        QElapsedTimer reloj;
        reloj.start();
        f->Cmd[0]->click();
        const qint64 ms = reloj.elapsed();
        enDialogo.stop();
        {
            QStringList dicho;
            for (const auto &m : dq.llamadasDe(ui::LlamadaDialogo::Mensaje))
                dicho << m.texto;
            QVERIFY2(visto, qPrintable(QStringLiteral("after %1 ms: %2").arg(ms).arg(dicho.join(u'|'))));
        }
        QVERIFY2(ms < apoyo::kMaximoMs, qPrintable(QString::number(ms)));
        QVERIFY(proxy.callado() != imprime);
        const auto mensajes = dq.llamadasDe(ui::LlamadaDialogo::Mensaje);
        if (imprime) {
            QVERIFY2(mensajes.isEmpty(), qPrintable(mensajes.value(0).texto));
            QCOMPARE(servidorConPpd.trabajos().size(), trabajos + 1);
        } else {
            QVERIFY(latido.veces > 0);
            QCOMPARE(mensajes.size(), 1);
            QCOMPARE(mensajes[0].texto, QStringLiteral("El servidor de impresión \"%1\" no ha respondido a "
                                                       "tiempo: ahora no se puede imprimir.")
                                            .arg(proxy.direccion()));
            QCOMPARE(mensajes[0].icono, ui::IconoMensaje::Exclamacion);
            QCOMPARE(servidorConPpd.trabajos().size(), trabajos);
        }
    }

    // The print button of the preview. With nothing sent (a server frozen,
    // stopped, busy, or silent or slow at Qt's own requests before the job)
    // the server is named, as the printer check names it; a job that failed
    // names the printer and why; one the server had whole but did not
    // confirm may still print, and is in its queue. A report whose
    // connection closed part way through is not sent, and its job, which
    // the server holds with no document, is cancelled.
    void trabajoNoAceptado_data()
    {
        QTest::addColumn<QString>("cola");
        QTest::addColumn<Fallo>("fallo");
        QTest::addColumn<Cuando>("cuando");
        // For a refusal, its first two lines; %1 stands for the server as the
        // program names it (the socket, or the proxy in front of it).
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<ui::IconoMensaje>("icono");
        // Jobs the attempt left in the server: one told as not sent is
        // cancelled, one that may still print has its document.
        QTest::addColumn<int>("dejados");
        const QString sinRespuesta =
            QStringLiteral("El servidor de impresión \"%1\" no ha respondido a tiempo: "
                           "ahora no se puede imprimir.");
        const QString sinConexion =
            QStringLiteral("No se puede conectar con el servidor de impresión \"%1\": "
                           "ahora no se puede imprimir.");
        const QString noEnviado = QStringLiteral("No se ha podido enviar el informe a la impresora: %1\n%2");
        const auto critico = ui::IconoMensaje::Critico;
        const auto aviso = ui::IconoMensaje::Exclamacion;
        QTest::newRow("server frozen before the click") << QStringLiteral("Prueba") << Fallo::Congelado
                                                        << Cuando::AntesDelClic << sinRespuesta << aviso << 0;
        QTest::newRow("server frozen in the dialog") << QStringLiteral("Prueba") << Fallo::Congelado
                                                     << Cuando::EnElDialogo << sinRespuesta << aviso << 0;
        QTest::newRow("server stopped before the click")
            << QStringLiteral("Prueba") << Fallo::Parado << Cuando::AntesDelClic << sinConexion << aviso << 0;
        QTest::newRow("server stopped in the dialog")
            << QStringLiteral("Prueba") << Fallo::Parado << Cuando::EnElDialogo << sinConexion << aviso << 0;
        QTest::newRow("server frozen while the report is made")
            << QStringLiteral("Prueba") << Fallo::Congelado << Cuando::AlHacerElInforme
            << noEnviado.arg(QStringLiteral("Prueba"),
                             QStringLiteral("El servidor de impresión no ha respondido a tiempo."))
            << critico << 0;
        QTest::newRow("queue not accepting jobs")
            << QStringLiteral("Rechaza") << Fallo::Ninguno << Cuando::EnElDialogo
            << noEnviado.arg(QStringLiteral("Rechaza"),
                             QStringLiteral("El servidor de impresión no ha aceptado el trabajo."))
            << critico << 0;
        QTest::newRow("no answer to the whole document")
            << QStringLiteral("Prueba") << Fallo::CallaTrasElDocumento << Cuando::AntesDelClic
            << QStringLiteral("No confirmado en \"Prueba\": puede que aún se imprima.") << aviso << 1;
        QTest::newRow("connection closed at the answer to the whole document")
            << QStringLiteral("Prueba") << Fallo::CierraTrasElDocumento << Cuando::AntesDelClic
            << QStringLiteral("No confirmado en \"Prueba\": puede que aún se imprima.") << aviso << 1;
        QTest::newRow("connection closed after 20 KB of the document")
            << QStringLiteral("Prueba") << Fallo::CortaA20KB << Cuando::AntesDelClic
            << noEnviado.arg(QStringLiteral("Prueba"),
                             QStringLiteral("No se puede conectar con el servidor de impresión."))
            << critico << 1;
        QTest::newRow("connection closed before the document")
            << QStringLiteral("Prueba") << Fallo::CortaAlEmpezar << Cuando::AntesDelClic
            << noEnviado.arg(QStringLiteral("Prueba"),
                             QStringLiteral("No se puede conectar con el servidor de impresión."))
            << critico << 1;
        QTest::newRow("server busy at the look-up")
            << QStringLiteral("Prueba") << Fallo::Ocupado << Cuando::AntesDelClic
            << QStringLiteral("El servidor de impresión \"%1\" ha respondido con un error: ahora no se puede "
                              "imprimir.\nRespuesta del servidor: Server busy")
            << aviso << 0;
        QTest::newRow("silent at Qt's request for the default queue")
            << QStringLiteral("Prueba") << Fallo::CallaPorDefecto << Cuando::AntesDelClic << sinRespuesta
            << aviso << 0;
        QTest::newRow("silent at Qt's request for the queue's attributes")
            << QStringLiteral("Prueba") << Fallo::CallaAtributos << Cuando::AntesDelClic << sinRespuesta
            << aviso << 0;
        QTest::newRow("every answer three seconds late")
            << QStringLiteral("Prueba") << Fallo::Lento << Cuando::AntesDelClic << sinRespuesta << aviso << 0;
    }
    void trabajoNoAceptado()
    {
        QFETCH(QString, cola);
        QFETCH(Fallo, fallo);
        QFETCH(Cuando, cuando);
        QFETCH(QString, mensaje);
        QFETCH(ui::IconoMensaje, icono);
        QFETCH(int, dejados);
        F_Imprimir *f = apoyo::vistaPreviaEscrutinio();
        QVERIFY(f);
        const qsizetype paginas = f->vs->paginas().size();
        QVERIFY(paginas > 0);
        const qsizetype trabajos = servidor.trabajos().size();

        d->cola = cola;
        auto proxy = proxyPara(servidor, fallo);
        if (mensaje.contains(QLatin1String("%1")))
            mensaje = mensaje.arg(proxy ? proxy->direccion() : servidor.socket());
        QMetaObject::Connection alEmpezar;
        if (cuando == Cuando::AntesDelClic)
            falla(fallo);
        else if (cuando == Cuando::EnElDialogo)
            d->mientrasDialogo = [&] { falla(fallo); };
        else
            alEmpezar = connect(f->vs, &impresion::ControlImpresion::paginaIniciada, this, [&] {
                falla(fallo);
                disconnect(alEmpezar);
            });
        apoyo::Latido latido;
        QElapsedTimer reloj;
        reloj.start();
        {
            const Vigilante vigilante(servidor.pid());
            f->Cmd[0]->click();
        }
        disconnect(alEmpezar);
        const qint64 ms = reloj.elapsed();
        QVERIFY2(ms < apoyo::kMaximoMs, qPrintable(QString::number(ms)));
        // The window went on with its events through every wait of seconds.
        if (fallo == Fallo::Congelado || fallo == Fallo::CallaTrasElDocumento ||
            fallo == Fallo::CallaPorDefecto || fallo == Fallo::CallaAtributos || fallo == Fallo::Lento)
            QVERIFY(latido.veces > 0);
        const auto mensajes = d->llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(mensajes.size(), 1);
        if (cola == QLatin1String("Rechaza")) {
            // Then the server's own reason, in the language of the request,
            // naming the queue.
            const QStringList lineas = mensajes.first().texto.split(u'\n');
            QCOMPARE(lineas.size(), 3);
            QCOMPARE(lineas.mid(0, 2).join(u'\n'), mensaje);
            const QString razon = servidor.rechazo(cola);
            QVERIFY2(razon.contains(cola), qPrintable(razon));
            QCOMPARE(lineas[2], QStringLiteral("Respuesta del servidor: ") + razon);
        } else {
            QCOMPARE(mensajes.first().texto, mensaje);
        }
        QCOMPARE(mensajes.first().icono, icono);

        // The server back: an attempt that was not sent left nothing there
        // (one not confirmed left its whole job), and the preview, as it
        // was, prints.
        proxy.reset();
        servidor.usaEnEsteProceso();
        vuelve();
        const auto dejado = servidor.trabajos();
        QCOMPARE(dejado.size(), trabajos + dejados);
        if (dejados > 0) {
            const bool noEnviado = icono == ui::IconoMensaje::Critico;
            QCOMPARE(dejado.last().atributos.value(QStringLiteral("job-state")),
                     noEnviado ? QStringLiteral("canceled") : QStringLiteral("pending"));
            QCOMPARE(dejado.last().atributos.value(QStringLiteral("number-of-documents")),
                     noEnviado ? QStringLiteral("0") : QStringLiteral("1"));
        }
        QCOMPARE(F_Imprimir::instancia(), f);
        QVERIFY(f->vs->vistaPrevia());
        QCOMPARE(f->vs->paginas().size(), paginas);
        d->mientrasDialogo = nullptr;
        d->cola = QStringLiteral("Prueba");
        d->llamadas.clear();
        f->Cmd[0]->click();
        QVERIFY(d->llamadasDe(ui::LlamadaDialogo::Mensaje).isEmpty());
        QCOMPARE(servidor.trabajos().size(), trabajos + dejados + 1);
    }
};

QTEST_MAIN(TstImprimirServidor)
#include "tst_imprimir_servidor.moc"
