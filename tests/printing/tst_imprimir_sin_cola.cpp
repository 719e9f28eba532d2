// With no print queue on the system: the printer check says so and no job
// starts; a print window that cannot start its document says so once.

#include "Apoyo.h"
#include "ApoyoCola.h"
#include "estado/General.h"
#include "fixtures/tables/BaseTablas.h"
#include "printing/F_Imprimir.h"
#include "resources/Recursos.h"
#include "tables/F_Escrutinio.h"
#include "ventanas/Formularios.h"

#include <QPrinterInfo>
#include <QtTest>

using namespace General;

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
        d = &apoyo::instalaDialogosConColas();
        QVERIFY2(QPrinterInfo::availablePrinterNames().isEmpty(),
                 "this test needs CUPS_SERVER to point at a socket with nothing behind it");
    }
    void cleanup()
    {
        F_Imprimir::descarga();
        F_Escrutinio::descarga();
        cierraBase();
    }

    void sinImpresoraNoHayTrabajo()
    {
        QVERIFY(!HayImpresora());
        const auto mensajes = d->llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(mensajes.size(), 1);
        QCOMPARE(mensajes.first().texto, QStringLiteral("No hay ninguna impresora instalada."));
        QCOMPARE(mensajes.first().icono, ui::IconoMensaje::Informacion);
    }

    void documentoQueNoArrancaAvisaUnaVez()
    {
        fixtures::eligeAmbito(QStringLiteral("09080000000"), NivelProvincia);
        FichaSeleccionada = FichaEscrutinio;
        CargaEscrutinio();
        VistaPreviaActiva = false;
        F_Imprimir *f = F_Imprimir::carga();
        QVERIFY(f);
        const auto mensajes = d->llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(mensajes.size(), 1);
        QCOMPARE(mensajes.first().texto, QStringLiteral("No se ha podido iniciar el informe."));
        QCOMPARE(F_Imprimir::UltimoResultado(), F_Imprimir::Resultado::Fallido);
        QVERIFY(f->vs->paginasImpresas().isEmpty());
        QVERIFY(!f->vs->documentoAbierto());
    }
};

QTEST_MAIN(TstImprimirSinCola)
#include "tst_imprimir_sin_cola.moc"
