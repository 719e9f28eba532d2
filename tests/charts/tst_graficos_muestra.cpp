// The charts over real scopes of the sample data set: the count bar chart of
// the total, the turnout bars of provincia Barcelona and the hemicycle of
// municipio Barcelona.
#include "charts/Escrutinio.h"
#include "charts/F_BarrasEscrutinio.h"
#include "charts/F_BarrasParticipacion.h"
#include "charts/F_TARTA.h"
#include "charts/Graficos.h"
#include "estado/General.h"
#include "fixtures/tables/BaseTablas.h"
#include "maps/PintaMapas.h"
#include "platform/db/Database.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/DialogosGuionados.h"
#include "resources/Recursos.h"
#include "tables/F_Escrutinio.h"
#include "tables/F_Participacion.h"

#include <QLabel>
#include <QtTest>

using namespace General;

// Each test picks a scope of the sample database, loads its count or turnout, opens one chart
// window and checks the chart's figures against the grid window's rows. `base` holds the sample
// database for the whole case, and the last test queries it directly.
class TstGraficosMuestra : public QObject
{
    Q_OBJECT
    std::shared_ptr<db::Database> base;

  private slots:
    void initTestCase()
    {
        base = fixtures::abreBaseMuestra();
        // With no sample database to open, every test of the case is skipped rather than failed.
        if (!base)
            QSKIP("The sample data set has not been built");
        iniciaRecursos();
        fixtures::preparaPrograma(base);
        CargaColores();
        ui::instalaDialogosGuionados();
    }
    // Every chart window is unloaded after each test, so the next test's `carga()` does not find
    // the previous test's window still loaded.
    void cleanup()
    {
        F_BarrasEscrutinio::descarga();
        F_BarrasParticipacion::descarga();
        F_TARTA::descarga();
    }
    // The grid windows and the shared database and scope-table pointers stay loaded across tests
    // and are dropped only once, at the end.
    void cleanupTestCase()
    {
        F_Escrutinio::descarga();
        F_Participacion::descarga();
        BaseElecciones.reset();
        TablaAmbitos.reset();
    }

    void barrasDelTotal()
    {
        // An all-zero key at level 0 is the total scope; the key's parts are split 2+2+2+3+2 as
        // `descomponeLaClave` in the scope tests shows.
        fixtures::eligeAmbito(QStringLiteral("00000000000"), 0);
        CargaEscrutinio();
        F_BarrasEscrutinio *w = F_BarrasEscrutinio::carga();
        w->show();
        // Bars 0 to 10 are the first eleven candidatures; bar 11 is the grouped rest, with the
        // made-up candidature code "9999".
        QCOMPARE(int(UltimaBarra), 11);
        QCOMPARE(CandidaturaBarras[11], QStringLiteral("9999"));
        QCOMPARE(DenominacionBarras[11].toString(), QStringLiteral("Otros"));
        // The entries are the grid's first rows, and "Otros" is the share of
        // the votes of all the others in the valid votes (3.115.583): 8,09 %,
        // where their shares, each rounded first, add up to 8,03 %.
        const db::Recordset &grid = F_Escrutinio::instancia()->Data1.Recordset;
        QCOMPARE(grid.recordCount(), 272);
        qint64 resto = 0;
        // Rows 11 to 271 are exactly the candidatures folded into "Otros".
        for (int r = 11; r < grid.recordCount(); ++r)
            resto += grid.valor(r, QStringLiteral("VOTOS_ACT")).toLongLong();
        QCOMPARE(resto, qint64(252057));
        // The share is computed from the summed votes: 100 × 252057 / 3115583 ≈ 8,0902, compared
        // as an exact double, not as a sum of already rounded shares.
        QCOMPARE(PVotosActBarras[11].toDouble(), 100.0 * 252057 / 3115583);
        QCOMPARE(DenominacionBarras[0].toString(), grid.valor(0, QStringLiteral("Denominacion")).toString());
        QCOMPARE(w->Lb_Partido[0]->text(), DenominacionBarras[0].toString());
        QVERIFY(w->Lb_Votos_act[0]->text().endsWith(QLatin1Char('%')));
        QVERIFY(w->pMenuBotones->isVisibleTo(w));
        // After this icon the labels show a later page: bar 11 lands in label 5, so label i shows
        // bar i + 6.
        w->MenuIconos[4]->click();
        QCOMPARE(w->Lb_Partido[5]->text(), QStringLiteral("Otros"));
        // Two decimals with the Spanish decimal comma: 8,0902 becomes "8,09%".
        QCOMPARE(w->Lb_Votos_act[5]->text(), QStringLiteral("8,09%"));
        // This icon goes back to the first page, where label 0 shows bar 0 again.
        w->MenuIconos[3]->click();
        QCOMPARE(w->Lb_Partido[0]->text(), DenominacionBarras[0].toString());
    }

    void participacionDeBarcelona()
    {
        // Provincia Barcelona is key 09|08|00|000|00 at level 2.
        fixtures::eligeAmbito(QStringLiteral("09080000000"), 2);
        CargaParticipacion();
        F_BarrasParticipacion *w = F_BarrasParticipacion::carga();
        w->show();
        // Two sets of bars, indexed 0 and 1, each with four shapes that must all be shown.
        for (int y = 0; y < 2; ++y) {
            QVERIFY(w->sh_1[y]->isVisibleTo(w));
            QVERIFY(w->sh_2[y]->isVisibleTo(w));
            QVERIFY(w->sh_p[y]->isVisibleTo(w));
            QVERIFY(w->sh_a[y]->isVisibleTo(w));
            // Turnout and abstention make the whole electorate.
            QCOMPARE(w->sh_p[y]->height() + w->sh_a[y]->height(), 133);
        }
        QVERIFY(w->lb[2]->text().endsWith(QLatin1Char('%')));
    }

    void hemicicloDeBarcelona()
    {
        // Municipio Barcelona is key 09|08|13|019|00 at level 3.
        fixtures::eligeAmbito(QStringLiteral("09081301900"), 3);
        CargaEscrutinio();
        F_TARTA *w = F_TARTA::carga();
        w->show();
        using namespace Escrutinio;
        // Index 1 of the hemicycle data is the one checked here, 41 seats in all.
        QCOMPARE(int(TotalEscanosHemiciclo[1]), 41);
        QStringList reparto;
        // Candidatures are numbered from 1 up to `NumCandidaturasHemiciclo`, and only those with
        // seats are listed; 11+10+5+5+4+3+3 = 41, matching the total above.
        for (int i = 1; i <= NumCandidaturasHemiciclo; ++i)
            if (EscanosHemiciclo(1, i) > 0)
                reparto << QStringLiteral("%1 %2")
                               .arg(SiglaHemiciclo(1, i).trimmed())
                               .arg(EscanosHemiciclo(1, i));
        QCOMPARE(reparto, (QStringList{"BARCELONA E 11", "CiU 10", "C's 5", "ERC-MES-Bcn 5", "PSC-CP 4",
                                       "P.P. 3", "CUP Capgire 3"}));
        // Every sector in its candidature's palette colour.
        const db::Recordset &grid = F_Escrutinio::instancia()->Data1.Recordset;
        // Sector i is the grid's row i − 1, so the seven seated candidatures are the first seven
        // rows; masking with 0xFFFFFF compares only the colour's low 24 bits with the palette
        // entry the candidature's COLOR column indexes.
        for (int i = 1; i <= 7; ++i) {
            const db::Recordset fila =
                base->consulta(QStringLiteral("SELECT COLOR FROM CANDIDATURAS WHERE CANDIDATURA = ?"),
                               {grid.valor(i - 1, QStringLiteral("CANDIDATURA"))});
            QCOMPARE(ColorHemiciclo(1, i) & 0xFFFFFF,
                     PaletaCandidaturas[std::size_t(fila.valor(QStringLiteral("COLOR")).toInt())]);
        }
    }
};

QTEST_MAIN(TstGraficosMuestra)
#include "tst_graficos_muestra.moc"
