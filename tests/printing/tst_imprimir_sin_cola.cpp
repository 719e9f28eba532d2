// With the print server that CUPS_SERVER names not there: the printer check
// says that server cannot be reached, not that there is no printer, and no
// job starts; a print window sent to a printer all the same says once, in
// the same words, that the server cannot be reached, while a print to a file
// still goes.

#include "Apoyo.h"
#include "ApoyoCola.h"
#include "estado/General.h"
#include "estado/Idioma.h"
#include "fixtures/tables/BaseTablas.h"
#include "printing/F_Imprimir.h"
#include "resources/Recursos.h"
#include "tables/F_Escrutinio.h"
#include "ventanas/Formularios.h"

#include <QPrinterInfo>
#include <QtTest>

using namespace General;

// d points at the dialog recorder that init installs before each test. The tests read from it the
// message calls made while the code under test ran, and aFicheroSinServidor also feeds it an
// answer.
class TstImprimirSinCola : public fixtures::PruebaTablas
{
    Q_OBJECT
    apoyo::DialogosConColas *d = nullptr;

  private slots:
    void initTestCase() { iniciaRecursos(); }
    void init()
    {
        abreBase();
        apoyo::fijaTextosInforme();
        // Setting this text here lets each test build the expected message from the same template,
        // with %1 replaced by the CUPS_SERVER value.
        Idioma::FijaTexto(11450, QStringLiteral("No se puede conectar con el servidor de impresión \"%1\": "
                                                "ahora no se puede imprimir."));
        d = &apoyo::instalaDialogosConColas();
        // If any printer is visible, the server answered and every expectation below about an
        // unreachable server would mean nothing, so the run stops here with the reason.
        QVERIFY2(QPrinterInfo::availablePrinterNames().isEmpty(),
                 "this test needs CUPS_SERVER to point at a socket with nothing behind it");
    }
    void cleanup()
    {
        F_Imprimir::descarga();
        F_Escrutinio::descarga();
        cierraBase();
    }

    void servidorInalcanzableNoHayTrabajo()
    {
        // The check must report no printer and show exactly one exclamation message naming the
        // server. A message saying there is no printer would fail the text comparison.
        QVERIFY(!HayImpresora());
        const auto mensajes = d->llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(mensajes.size(), 1);
        QCOMPARE(mensajes.first().texto, QStringLiteral("No se puede conectar con el servidor de impresión "
                                                        "\"%1\": ahora no se puede imprimir.")
                                             .arg(qEnvironmentVariable("CUPS_SERVER")));
        QCOMPARE(mensajes.first().icono, ui::IconoMensaje::Exclamacion);
    }

    void documentoQueNoArrancaAvisaUnaVez()
    {
        // Loading a provincial scrutiny gives the print window something to print. With preview
        // off, loading the window is expected to try the printer at once.
        fixtures::eligeAmbito(QStringLiteral("09080000000"), NivelProvincia);
        FichaSeleccionada = FichaEscrutinio;
        CargaEscrutinio();
        VistaPreviaActiva = false;
        F_Imprimir *f = F_Imprimir::carga();
        QVERIFY(f);
        const auto mensajes = d->llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(mensajes.size(), 1);
        QCOMPARE(mensajes.first().texto, QStringLiteral("No se puede conectar con el servidor de impresión "
                                                        "\"%1\": ahora no se puede imprimir.")
                                             .arg(qEnvironmentVariable("CUPS_SERVER")));
        QCOMPARE(mensajes.first().icono, ui::IconoMensaje::Exclamacion);
        // The window still loads, but the result is Fallido and its view holds no printed pages
        // and no open document: no job started.
        QCOMPARE(F_Imprimir::UltimoResultado(), F_Imprimir::Resultado::Fallido);
        QVERIFY(f->vs->paginasImpresas().isEmpty());
        QVERIFY(!f->vs->documentoAbierto());
    }

    void aFicheroSinServidor()
    {
        fixtures::eligeAmbito(QStringLiteral("09080000000"), NivelProvincia);
        FichaSeleccionada = FichaEscrutinio;
        CargaEscrutinio();
        VistaPreviaActiva = false;
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("informe.pdf"));
        // The queued answer is the file path handed back when the print window asks for a
        // destination. Printing to a file needs no server, so no message is expected.
        d->respuestas.enqueue(ruta);
        QVERIFY(F_Imprimir::carga());
        QVERIFY(d->llamadasDe(ui::LlamadaDialogo::Mensaje).isEmpty());
        QCOMPARE(F_Imprimir::UltimoResultado(), F_Imprimir::Resultado::Hecho);
        QFile f(ruta);
        // The first five bytes must be the PDF signature, so an empty or unwritten file fails.
        QVERIFY(f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-");
    }
};

QTEST_MAIN(TstImprimirSinCola)
#include "tst_imprimir_sin_cola.moc"
