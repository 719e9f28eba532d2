// Printing while the print server cannot be reached: a gate in front of it
// that shuts (the connections open go silent, new ones are never made, as
// behind a full listen queue or a firewall that drops packets), a server
// that closes its connections and then stalls every request, or one that
// goes away while the print dialog is open (its connections refused). On
// every road to it (the printer check, the preview's print button, Qt's
// print dialog and its print button, another printer picked in it, its
// properties, the job) the operator is told within the program's bounds,
// the server named, and the window never goes longer without repainting
// than libcups's own wait of a second for the server's go-ahead; nothing is
// sent, while a PDF file chosen in the dialog is still written. The server
// is one of the test's own (a private cupsd on a TCP port of its own).

#include "Apoyo.h"
#include "ApoyoServidor.h"
#include "fixtures/print/ProxyIpp.h"
#include "fixtures/print/ServidorImpresion.h"
#include "resources/Recursos.h"
#include "ventanas/Formularios.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace General;

namespace
{

// A server that cannot be reached while the print road is under way: a gate
// in front of it that shuts (connections open go silent, new ones are never
// made), a server that closes the connections and then stalls every
// request, or one that closes them and is gone (new ones refused).
enum class Inalcanzable { PuertaCerrada, ReiniciaYCalla, Rechaza };
// Where on the road: the print icon's printer check, the preview's print
// button (before its dialog opens), the print dialog's print button, another
// printer picked in it, its properties button, the job; or the dialog's PDF
// file entry chosen, with a file name, and its print button.
enum class Camino { Icono, BotonVista, Imprimir, OtraImpresora, Propiedades, Trabajo, AFichero };

} // namespace

class TstImprimirInalcanzable : public fixtures::PruebaTablas
{
    Q_OBJECT
    // Named by its address, its queues with PPDs.
    fixtures::ServidorImpresion servidor{
        {{QStringLiteral("Prueba"), true, true}, {QStringLiteral("Otra"), true, true}},
        fixtures::ServidorImpresion::Escucha::Tcp};

  private slots:
    void initTestCase()
    {
        iniciaRecursos();
        QString error;
        QVERIFY2(servidor.arranca(&error), qPrintable(error));
    }
    void init()
    {
        abreBase();
        apoyo::fijaTextosInforme();
        apoyo::fijaTextosServidor();
    }
    void cleanup()
    {
        servidor.usaEnEsteProceso();
        F_Imprimir::descarga();
        F_Escrutinio::descarga();
        cierraBase();
    }

    // A server that cannot be reached at connect, or whose connection closed
    // and that then stalls: on every road to it the operator is told within
    // the program's bounds that it does not answer, naming it, with the
    // window repainting all along; nothing is sent.
    void servidorInalcanzable_data()
    {
        QTest::addColumn<Inalcanzable>("como");
        QTest::addColumn<Camino>("camino");
        QTest::newRow("gate shut, print icon") << Inalcanzable::PuertaCerrada << Camino::Icono;
        QTest::newRow("gate shut, preview's print button")
            << Inalcanzable::PuertaCerrada << Camino::BotonVista;
        QTest::newRow("gate shut in the dialog, its print button")
            << Inalcanzable::PuertaCerrada << Camino::Imprimir;
        QTest::newRow("gate shut in the dialog, another printer picked")
            << Inalcanzable::PuertaCerrada << Camino::OtraImpresora;
        QTest::newRow("gate shut in the dialog, its properties")
            << Inalcanzable::PuertaCerrada << Camino::Propiedades;
        QTest::newRow("gate shut as the report is made, the job")
            << Inalcanzable::PuertaCerrada << Camino::Trabajo;
        QTest::newRow("closed then stalled in the dialog, its print button")
            << Inalcanzable::ReiniciaYCalla << Camino::Imprimir;
        QTest::newRow("closed then stalled in the dialog, another printer picked")
            << Inalcanzable::ReiniciaYCalla << Camino::OtraImpresora;
        QTest::newRow("closed then stalled in the dialog, its properties")
            << Inalcanzable::ReiniciaYCalla << Camino::Propiedades;
        QTest::newRow("gone in the dialog, its print button") << Inalcanzable::Rechaza << Camino::Imprimir;
        QTest::newRow("gone in the dialog, another printer picked")
            << Inalcanzable::Rechaza << Camino::OtraImpresora;
        QTest::newRow("gone in the dialog, a PDF file chosen") << Inalcanzable::Rechaza << Camino::AFichero;
    }
    void servidorInalcanzable()
    {
        QFETCH(Inalcanzable, como);
        QFETCH(Camino, camino);
        apoyo::DialogosConDialogoQt &dq = apoyo::usaDialogoQt();
        fixtures::ProxyIpp puerta(servidor.direccion(), 0, fixtures::ProxyIpp::Fallo::Ninguno);
        QString error;
        QVERIFY2(puerta.arranca(&error), qPrintable(error));
        fixtures::usaServidorEnEsteProceso(puerta.direccion());
        F_Imprimir *f = apoyo::vistaPreviaEscrutinio();
        QVERIFY(f);
        const qsizetype trabajos = servidor.trabajos().size();

        apoyo::Latido latido;
        bool cortado = false;
        const auto corta = [&] {
            if (cortado)
                return;
            cortado = true;
            QString motivo;
            if (como == Inalcanzable::ReiniciaYCalla)
                puerta.reiniciaYCalla();
            else if (como == Inalcanzable::Rechaza)
                puerta.rechaza();
            else if (!puerta.cierraPuerta(&motivo))
                qWarning().noquote() << motivo;
            // What the test itself takes to shut the gate is no wait of the
            // program's.
            latido.desde.restart();
        };
        // What the operator does in Qt's print dialog once it is open.
        enum class Paso { Esperando, EnPropiedades, Hecho } paso = Paso::Esperando;
        QDialog *dialogo = nullptr;
        QTemporaryDir carpeta;
        const QString pdf = carpeta.filePath(QStringLiteral("informe.pdf"));
        QTimer operador;
        operador.setInterval(50);
        connect(&operador, &QTimer::timeout, this, [&] {
            auto *activo = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!activo)
                return;
            if (paso == Paso::EnPropiedades && activo != dialogo) {
                // The properties window opened: it is closed, then the dialog.
                paso = Paso::Hecho;
                activo->reject();
                QTimer::singleShot(0, dialogo, &QDialog::reject);
                return;
            }
            if (paso != Paso::Esperando)
                return;
            dialogo = activo;
            if (camino == Camino::Trabajo) {
                paso = Paso::Hecho;
                QMetaObject::invokeMethod(dialogo, "accept");
                return;
            }
            corta();
            if (camino == Camino::OtraImpresora) {
                paso = Paso::Hecho;
                auto *lista = dialogo->findChild<QComboBox *>(QStringLiteral("printers"));
                QVERIFY(lista);
                lista->setCurrentIndex(lista->findText(QStringLiteral("Otra")));
            } else if (camino == Camino::AFichero) {
                paso = Paso::Hecho;
                auto *lista = dialogo->findChild<QComboBox *>(QStringLiteral("printers"));
                QVERIFY(lista);
                // The last entry, after the queues.
                lista->setCurrentIndex(lista->count() - 1);
                auto *fichero = dialogo->findChild<QLineEdit *>(QStringLiteral("filename"));
                QVERIFY(fichero && fichero->isEnabled());
                fichero->setText(pdf);
                QMetaObject::invokeMethod(dialogo, "accept");
            } else if (camino == Camino::Propiedades) {
                paso = Paso::EnPropiedades;
                auto *boton = dialogo->findChild<QPushButton *>(QStringLiteral("properties"));
                QVERIFY(boton);
                // Once this tick is over: a timer does not tick again inside
                // its own slot, and the properties window runs a loop of its
                // own.
                QTimer::singleShot(0, boton, &QPushButton::click);
            } else {
                paso = Paso::Hecho;
                QMetaObject::invokeMethod(dialogo, "accept");
            }
        });
        operador.start();
        // Should a dialog never close, nothing may stay open.
        QTimer::singleShot(apoyo::kMaximoMs + 5000, &operador, [] {
            while (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
        QMetaObject::Connection alEmpezar;
        if (camino == Camino::Trabajo)
            alEmpezar = connect(f->vs, &impresion::ControlImpresion::paginaIniciada, this, [&] {
                if (!f->vs->vistaPrevia())
                    corta();
            });
        if (camino == Camino::Icono || camino == Camino::BotonVista)
            corta();

        QElapsedTimer reloj;
        reloj.start();
        latido.desde.restart();
        bool hay = false;
        if (camino == Camino::Icono)
            hay = HayImpresora();
        else
            f->Cmd[0]->click();
        const qint64 ms = reloj.elapsed();
        const qint64 sinRepintar = latido.peorHueco();
        operador.stop();
        disconnect(alEmpezar);
        QVERIFY(cortado);
        QVERIFY(!hay);
        QVERIFY2(ms < apoyo::kMaximoMs, qPrintable(QString::number(ms)));
        QVERIFY2(sinRepintar < apoyo::kSinRepintarMs, qPrintable(QString::number(sinRepintar)));
        QVERIFY(latido.veces > 0);
        const auto mensajes = dq.llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(servidor.trabajos().size(), trabajos);
        if (camino == Camino::AFichero) {
            // A file needs no server.
            QVERIFY2(mensajes.isEmpty(), qPrintable(mensajes.value(0).texto));
            QFile escrito(pdf);
            QVERIFY(escrito.open(QIODevice::ReadOnly) && escrito.read(5) == "%PDF-");
            return;
        }
        QCOMPARE(mensajes.size(), 1);
        if (camino == Camino::Trabajo) {
            QCOMPARE(mensajes[0].texto,
                     QStringLiteral("No se ha podido enviar el informe a la impresora: Prueba\n"
                                    "No se puede conectar con el servidor de impresión."));
            QCOMPARE(mensajes[0].icono, ui::IconoMensaje::Critico);
        } else if (como == Inalcanzable::Rechaza) {
            QCOMPARE(mensajes[0].texto,
                     QStringLiteral("No se puede conectar con el servidor de impresión \"%1\": "
                                    "ahora no se puede imprimir.")
                         .arg(puerta.direccion()));
            QCOMPARE(mensajes[0].icono, ui::IconoMensaje::Exclamacion);
        } else {
            QCOMPARE(mensajes[0].texto, QStringLiteral("El servidor de impresión \"%1\" no ha respondido a "
                                                       "tiempo: ahora no se puede imprimir.")
                                            .arg(puerta.direccion()));
            QCOMPARE(mensajes[0].icono, ui::IconoMensaje::Exclamacion);
        }
    }
};

QTEST_MAIN(TstImprimirInalcanzable)
#include "tst_imprimir_inalcanzable.moc"
