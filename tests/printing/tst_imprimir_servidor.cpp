// Printing from the preview while the print server fails under it: stopped
// or frozen while the print dialog is open, or refusing the job. The
// operator is told once, naming the printer and the reason; the preview stays
// as it was and prints once the server is back, and the failed attempt leaves
// no job behind. The server is one of the test's own (a private cupsd).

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

#include <QToolButton>
#include <QtTest>

using namespace General;

namespace
{
enum class Fallo { Ninguno, Parado, Congelado };
}

class TstImprimirServidor : public fixtures::PruebaTablas
{
    Q_OBJECT
    fixtures::ServidorImpresion servidor{{{QStringLiteral("Prueba")}, {QStringLiteral("Rechaza"), false}}};
    apoyo::DialogosConColas *d = nullptr;

  private slots:
    void initTestCase()
    {
        iniciaRecursos();
        QString error;
        QVERIFY2(servidor.arranca(&error), qPrintable(error));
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
        d = &apoyo::instalaDialogosConColas();
    }
    void cleanup()
    {
        F_Imprimir::descarga();
        F_Escrutinio::descarga();
        cierraBase();
    }

    void trabajoNoAceptado_data()
    {
        QTest::addColumn<QString>("cola");
        QTest::addColumn<Fallo>("fallo");
        QTest::addColumn<int>("motivo");
        QTest::newRow("server stopped in the dialog") << QStringLiteral("Prueba") << Fallo::Parado << 11410;
        QTest::newRow("server frozen in the dialog") << QStringLiteral("Prueba") << Fallo::Congelado << 11420;
        QTest::newRow("queue not accepting jobs") << QStringLiteral("Rechaza") << Fallo::Ninguno << 11430;
    }
    void trabajoNoAceptado()
    {
        QFETCH(QString, cola);
        QFETCH(Fallo, fallo);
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
        d->mientrasDialogo = [&] {
            if (fallo == Fallo::Parado)
                servidor.para();
            else if (fallo == Fallo::Congelado)
                servidor.congela();
        };
        f->Cmd[0]->click();
        const auto mensajes = d->llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(mensajes.size(), 1);
        QCOMPARE(mensajes.first().texto,
                 Idioma::Texto(11400) + QStringLiteral(": ") + cola + u'\n' + Idioma::Texto(motivo));
        QCOMPARE(mensajes.first().icono, ui::IconoMensaje::Critico);

        // The server back: the attempt left nothing there, and the preview,
        // as it was, prints.
        servidor.reanuda();
        QString error;
        QVERIFY2(servidor.arranca(&error), qPrintable(error));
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
