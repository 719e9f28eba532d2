/*
 * Checks the window that shows the previous election's count: loading it for a chosen scope fills
 * its recordset, grid and summary labels, and the count window's button opens it modally. Each
 * test opens a fresh fixture base in init, and cleanup unloads both window singletons before
 * closing it, so no instance carries into the next test. The carga helper gives the order of calls
 * the tests rely on: choose the scope, unload any earlier instance, then load.
 */
#include "Comun.h"
#include "estado/General.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/grid/Rejilla.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/DialogosGuionados.h"
#include "tables/F_Escrutinio.h"
#include "tables/F_Escrutinio_Anterior.h"

#include <QTimer>
#include <QtTest>

using namespace General;

class TstEscrutinioAnterior : public fixtures::PruebaTablas
{
    Q_OBJECT

    F_Escrutinio_Anterior *carga(const QString &clave, int nivel)
    {
        fixtures::eligeAmbito(clave, nivel);
        // Unloading first makes carga build a fresh window, so the grid and labels reflect only
        // the scope chosen just above and not an instance left by an earlier call.
        F_Escrutinio_Anterior::descarga();
        return F_Escrutinio_Anterior::carga();
    }

  private slots:
    void init() { abreBase(); }
    void cleanup()
    {
        // seAbreDesdeElEscrutinio leaves F_Escrutinio loaded, so both singletons are unloaded
        // before the base is closed.
        F_Escrutinio_Anterior::descarga();
        F_Escrutinio::descarga();
        cierraBase();
    }

    // 2011 lists below "4000"; a municipio without 3998/3999 and whatever
    // comarca its rows carry; above it, comarca rows stay out.
    void rejillaPorNivel_data()
    {
        // Each row gives a scope key and level, then the CANDIDATURA and Concejales_act columns
        // expected in grid order.
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QStringList>("candidaturas");
        QTest::addColumn<QStringList>("concejales");
        QTest::newRow("municipio") << "09081301900" << 3 << QStringList{"0101", "0102"}
                                   << QStringList{"14", "11"};
        QTest::newRow("provincia") << "09080000000" << 2 << QStringList{"0101", "3998"}
                                   << QStringList{"0", "0"};
    }
    void rejillaPorNivel()
    {
        QFETCH(QString, clave);
        QFETCH(int, nivel);
        QFETCH(QStringList, candidaturas);
        QFETCH(QStringList, concejales);
        auto *v = carga(clave, nivel);
        QCOMPARE(columna(v->Data1.Recordset, QStringLiteral("CANDIDATURA")), candidaturas);
        QCOMPARE(columna(v->Data1.Recordset, QStringLiteral("Concejales_act")), concejales);
        // Every grid name starts with the "> " prefix, so the first cell shows it.
        QCOMPARE(v->Grid_Escrutinio->modelo()->texto(0, 0).left(2), QStringLiteral("> "));
        // A scope that has rows must load without raising any message.
        QVERIFY(dialogos->llamadas.isEmpty());
    }

    void resumen()
    {
        // Only the municipio's own row (distrito '00') loses PCENSO_ANT, yet label 20 is still
        // expected to read "100%".
        base->ejecuta(QStringLiteral(
            "UPDATE ESCRUTINIO SET PCENSO_ANT = NULL WHERE MUNICIPIO = '019' AND DISTRITO = '00'"));
        auto *v = carga(QStringLiteral("09081301900"), 3);
        QCOMPARE(v->Escrutinio[0]->text(), QStringLiteral("1.080.000"));
        QCOMPARE(v->Escrutinio[20]->text(), QStringLiteral("100%"));
        QCOMPARE(v->Escrutinio[5]->text(), QStringLiteral("50,00%"));
        QCOMPARE(v->Escrutinio[18]->text(), QStringLiteral("41"));
        QCOMPARE(v->Lb_Ambito->text(), QStringLiteral("Barcelona - Barcelona"));
        // Both census slots of the shared CensoAmbito hold the same value that label 0 shows as
        // "1.080.000".
        QCOMPARE(CensoAmbito[0], 1080000);
        QCOMPARE(CensoAmbito[1], 1080000);
    }

    // Every cell of this grid has its tip, the votes included.
    void consejoEnLosVotos()
    {
        auto *v = carga(QStringLiteral("09081301900"), 3);
        v->show();
        // The tooltip of cell (0,1) must equal that cell's text; the next check keeps an empty tip
        // matching an empty cell from passing.
        QCOMPARE(consejo(v->Grid_Escrutinio, 0, 1), v->Grid_Escrutinio->modelo()->texto(0, 1));
        QVERIFY(!v->Grid_Escrutinio->modelo()->texto(0, 1).isEmpty());
    }

    void sinFilas()
    {
        // For a scope with no candidatures the load raises exactly one message and leaves the
        // recordset empty, but it still returns a window.
        auto *v = carga(QStringLiteral("09172007900"), 3);
        QCOMPARE(dialogos->llamadas.size(), 1);
        QCOMPARE(dialogos->llamadas[0].texto, QStringLiteral("Municipio sin candidaturas"));
        QCOMPARE(dialogos->llamadas[0].titulo, QStringLiteral("Vortane 2015"));
        QVERIFY(v->Data1.Recordset.vacio());
    }

    // The count tab's button opens the window modally; each opening is fresh
    // and closing it unloads it.
    void seAbreDesdeElEscrutinio()
    {
        fixtures::eligeAmbito(QStringLiteral("09081301900"), 3);
        CargaEscrutinio();
        // The value stays -1 unless the timer saw the window visible, so the check against 2 fails
        // instead of passing by default.
        int filas = -1;
        // Answer the dialog once it runs modally (it yields while loading).
        QTimer cierre;
        // The timer fires every 10 ms inside the modal loop that the button starts. The lambda
        // acts only once the window exists and is visible. It records the row count, then clicks
        // accept to end the loop.
        connect(&cierre, &QTimer::timeout, [&] {
            auto *v = F_Escrutinio_Anterior::instancia();
            if (v && v->isVisible()) {
                filas = v->Data1.Recordset.recordCount();
                v->btAceptar->click();
            }
        });
        cierre.start(10);
        // The click returns only after the modal window is accepted, so the checks below see the
        // lambda's work.
        F_Escrutinio::instancia()->bt_anterior->click();
        QCOMPARE(filas, 2);
        QVERIFY(!F_Escrutinio_Anterior::instancia());
    }
};

QTEST_MAIN(TstEscrutinioAnterior)
#include "tst_escrutinio_anterior.moc"
