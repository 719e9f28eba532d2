// Printing while the print server fails under it: stopped or frozen before
// the click or while the print dialog is open, or refusing the job (the
// server's own reason is told too). Every look-up of the server is bounded:
// the operator is told within seconds, naming the printer or the server and
// the reason, the window repaints
// meanwhile, the preview stays as it was, and it prints once the server is
// back, with no job left behind by the failed attempt. The server is one of
// the test's own (a private cupsd), on a socket or on a TCP port of its own.

#include "Apoyo.h"
#include "ApoyoCola.h"
#include "estado/General.h"
#include "estado/Idioma.h"
#include "fixtures/print/ServidorImpresion.h"
#include "fixtures/tables/BaseTablas.h"
#include "printing/F_Imprimir.h"
#include "resources/Recursos.h"
#include "tables/F_Escrutinio.h"
#include "ventanas/Formularios.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <condition_variable>
#include <mutex>
#include <signal.h>
#include <thread>

using namespace General;

namespace
{

enum class Fallo { Ninguno, Parado, Congelado };
enum class Cuando { AntesDelClic, EnElDialogo, AlHacerElInforme };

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

// Ticks of a timer of the window's thread: it only runs while the window is
// kept alive.
struct Latido {
    QTimer reloj;
    int veces = 0;
    Latido()
    {
        reloj.setInterval(50);
        QObject::connect(&reloj, &QTimer::timeout, [this] { ++veces; });
        reloj.start();
    }
};

// No look-up may hold the window for as long as Qt's own waits on the server
// (a minute per answer): this is the bound of the test, well above the
// program's few seconds.
constexpr qint64 kMaximoMs = 15000;

} // namespace

class TstImprimirServidor : public fixtures::PruebaTablas
{
    Q_OBJECT
    fixtures::ServidorImpresion servidor{{{QStringLiteral("Prueba")}, {QStringLiteral("Rechaza"), false}}};
    fixtures::ServidorImpresion servidorTcp{{{QStringLiteral("Prueba")}},
                                            fixtures::ServidorImpresion::Escucha::Tcp};
    apoyo::DialogosConColas *d = nullptr;

    QString informe(const QString &nombre, int motivo)
    {
        return Idioma::Texto(11400) + QStringLiteral(": ") + nombre + u'\n' + Idioma::Texto(motivo);
    }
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
        servidor.usaEnEsteProceso();
    }
    void init()
    {
        abreBase();
        apoyo::fijaTextosInforme();
        Idioma::FijaTexto(11400, QStringLiteral("No se ha podido enviar el informe a la impresora"));
        Idioma::FijaTexto(11410, QStringLiteral("No se puede conectar con el servidor de impresión."));
        Idioma::FijaTexto(11420, QStringLiteral("El servidor de impresión no ha respondido a tiempo."));
        Idioma::FijaTexto(11430, QStringLiteral("El servidor de impresión no ha aceptado el trabajo."));
        Idioma::FijaTexto(11440, QStringLiteral("El servidor de impresión \"%1\" no ha respondido a tiempo: "
                                                "ahora no se puede imprimir."));
        Idioma::FijaTexto(11450, QStringLiteral("No se puede conectar con el servidor de impresión \"%1\": "
                                                "ahora no se puede imprimir."));
        Idioma::FijaTexto(11460, QStringLiteral("Respuesta del servidor: %1"));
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
    }
    void compruebaImpresora()
    {
        QFETCH(bool, tcp);
        QFETCH(Fallo, fallo);
        fixtures::ServidorImpresion &elegido = tcp ? servidorTcp : servidor;
        elegido.usaEnEsteProceso();
        falla(elegido, fallo);
        bool hay = false;
        Latido latido;
        QElapsedTimer reloj;
        reloj.start();
        {
            const Vigilante vigilante(elegido.pid());
            hay = HayImpresora();
        }
        const qint64 ms = reloj.elapsed();
        QVERIFY2(ms < kMaximoMs, qPrintable(QString::number(ms)));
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
        }

        // The server back, the same process finds its printers at once.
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

    // The program's own print dialog, frozen under it while it is open: its
    // print button asks the server within seconds, and the dialog closes
    // saying so instead of waiting on Qt's look-up of the queue.
    void dialogoDelProgramaConServidorCongelado()
    {
        ui::DialogosQt dialogos;
        QPrinter impresora(QPrinter::HighResolution);
        QString error;
        impresion::Sondeo sondeo;
        bool visto = false;
        QTimer::singleShot(200, [&] {
            auto *dialogo = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            visto = dialogo != nullptr;
            servidor.congela();
            if (dialogo)
                QMetaObject::invokeMethod(dialogo, "accept");
        });
        // Should the dialog never show, nothing may stay open.
        QTimer::singleShot(kMaximoMs, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
        Latido latido;
        QElapsedTimer reloj;
        reloj.start();
        bool aceptado = true;
        {
            const Vigilante vigilante(servidor.pid());
            aceptado = dialogos.dialogoImprimir(impresora, QStringLiteral("Imprimir"), &sondeo);
        }
        QVERIFY(visto);
        QVERIFY(!aceptado);
        QVERIFY2(reloj.elapsed() < kMaximoMs, qPrintable(QString::number(reloj.elapsed())));
        QVERIFY(latido.veces > 0);
        QCOMPARE(sondeo.estado, impresion::EstadoServidor::SinRespuesta);
        QCOMPARE(sondeo.servidor, servidor.socket());
        // The queue chosen in the dialog, for the report.
        QCOMPARE(sondeo.cola, QStringLiteral("Prueba"));

        // The server back, the same dialog takes the choice.
        vuelve();
        QTimer::singleShot(200, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                QMetaObject::invokeMethod(w, "accept");
        });
        QVERIFY(dialogos.dialogoImprimir(impresora, QStringLiteral("Imprimir"), &sondeo));
        QVERIFY(sondeo.responde());
        QCOMPARE(impresora.printerName(), QStringLiteral("Prueba"));
    }

    // The print button of the preview.
    void trabajoNoAceptado_data()
    {
        QTest::addColumn<QString>("cola");
        QTest::addColumn<Fallo>("fallo");
        QTest::addColumn<Cuando>("cuando");
        QTest::addColumn<QString>("nombrado"); // "" the queue, "servidor" the server
        QTest::addColumn<int>("motivo");
        QTest::newRow("server frozen before the click")
            << QStringLiteral("Prueba") << Fallo::Congelado << Cuando::AntesDelClic << "servidor" << 11420;
        QTest::newRow("server frozen in the dialog")
            << QStringLiteral("Prueba") << Fallo::Congelado << Cuando::EnElDialogo << "" << 11420;
        QTest::newRow("server stopped before the click")
            << QStringLiteral("Prueba") << Fallo::Parado << Cuando::AntesDelClic << "servidor" << 11410;
        QTest::newRow("server stopped in the dialog")
            << QStringLiteral("Prueba") << Fallo::Parado << Cuando::EnElDialogo << "" << 11410;
        QTest::newRow("server frozen while the report is made")
            << QStringLiteral("Prueba") << Fallo::Congelado << Cuando::AlHacerElInforme << "" << 11420;
        QTest::newRow("queue not accepting jobs")
            << QStringLiteral("Rechaza") << Fallo::Ninguno << Cuando::EnElDialogo << "" << 11430;
    }
    void trabajoNoAceptado()
    {
        QFETCH(QString, cola);
        QFETCH(Fallo, fallo);
        QFETCH(Cuando, cuando);
        QFETCH(QString, nombrado);
        QFETCH(int, motivo);
        fixtures::eligeAmbito(QStringLiteral("09080000000"), NivelProvincia);
        FichaSeleccionada = FichaEscrutinio;
        CargaEscrutinio();
        VistaPreviaActiva = true;
        F_Imprimir *f = F_Imprimir::carga();
        QVERIFY(f);
        const qsizetype paginas = f->vs->paginas().size();
        QVERIFY(paginas > 0);
        const qsizetype trabajos = servidor.trabajos().size();

        d->cola = cola;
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
        Latido latido;
        QElapsedTimer reloj;
        reloj.start();
        {
            const Vigilante vigilante(servidor.pid());
            f->Cmd[0]->click();
        }
        disconnect(alEmpezar);
        const qint64 ms = reloj.elapsed();
        QVERIFY2(ms < kMaximoMs, qPrintable(QString::number(ms)));
        if (fallo == Fallo::Congelado)
            QVERIFY(latido.veces > 0);
        const auto mensajes = d->llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(mensajes.size(), 1);
        const QString esperado = informe(nombrado.isEmpty() ? cola : servidor.socket(), motivo);
        if (motivo == 11430) {
            // Then the server's own reason, which names the queue.
            const QStringList lineas = mensajes.first().texto.split(u'\n');
            QCOMPARE(lineas.size(), 3);
            QCOMPARE(lineas.mid(0, 2).join(u'\n'), esperado);
            QVERIFY2(lineas[2].startsWith(QStringLiteral("Respuesta del servidor: ")) &&
                         lineas[2].contains(u'"' + cola + u'"'),
                     qPrintable(lineas[2]));
        } else {
            QCOMPARE(mensajes.first().texto, esperado);
        }
        QCOMPARE(mensajes.first().icono, ui::IconoMensaje::Critico);

        // The server back: the attempt left nothing there, and the preview,
        // as it was, prints.
        vuelve();
        QCOMPARE(servidor.trabajos().size(), trabajos);
        QCOMPARE(F_Imprimir::instancia(), f);
        QVERIFY(f->vs->vistaPrevia());
        QCOMPARE(f->vs->paginas().size(), paginas);
        d->mientrasDialogo = nullptr;
        d->cola = QStringLiteral("Prueba");
        d->llamadas.clear();
        f->Cmd[0]->click();
        QVERIFY(d->llamadasDe(ui::LlamadaDialogo::Mensaje).isEmpty());
        QCOMPARE(servidor.trabajos().size(), trabajos + 1);
    }
};

QTEST_MAIN(TstImprimirServidor)
#include "tst_imprimir_servidor.moc"
