// Every loader over a handful of real scopes of the sample data set, checked
// against the published figures and against the database itself.
#include "Comun.h"
#include "estado/General.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/db/Database.h"
#include "platform/format/Formato.h"
#include "platform/grid/Rejilla.h"
#include "platform/ui/DialogosGuionados.h"
#include "tables/F_Candidatura.h"
#include "tables/F_Escrutinio.h"
#include "tables/F_Escrutinio_Anterior.h"
#include "tables/F_Participacion.h"

#include <QLocale>
#include <QtTest>

using namespace General;

class TstTablasReales : public QObject
{
    Q_OBJECT
    std::shared_ptr<db::Database> base;
    // Points at the recording dialog handler installed in initTestCase; tests check that its
    // llamadas list stays empty.
    ui::DialogosGuionados *dialogos = nullptr;

    // CENSO_ACT of a scope's row, straight from the database.
    QString censo(int clave, const QString &codigo)
    {
        // The key is compared as the five columns concatenated, and ORDER BY TRAMO with LIMIT 1
        // takes the row with the lowest band.
        const db::Recordset rs = base->consulta(
            QStringLiteral(
                "SELECT CENSO_ACT FROM ESCRUTINIO WHERE CLAVE = ? AND AUTONOMIA || PROVINCIA || COMARCA"
                " || MUNICIPIO || DISTRITO = ? ORDER BY TRAMO LIMIT 1"),
            {clave, codigo});
        // "##,###,##0" groups thousands with the default locale's separator, so 5376553 gives
        // "5.376.553" under the Spanish locale set in initTestCase.
        return fmt::formatea(rs.valor(QStringLiteral("CENSO_ACT")), QStringLiteral("##,###,##0"));
    }

  private slots:
    void initTestCase()
    {
        QLocale::setDefault(
            QLocale(QLocale::Spanish, QLocale::Spain)); // the figures are checked as shown in Spain
        base = fixtures::abreBaseMuestra();
        // The build makes the sample data before this test: its absence is a
        // fault to see, not a reason to pass.
        QVERIFY2(base, "the sample data set is missing");
        fixtures::preparaPrograma(base);
        // Messages raised by the loaders are recorded in llamadas.
        dialogos = &ui::instalaDialogosGuionados();
    }
    void cleanupTestCase()
    {
        // All four windows are unloaded before the global database handles are reset.
        F_Participacion::descarga();
        F_Escrutinio::descarga();
        F_Candidatura::descarga();
        F_Escrutinio_Anterior::descarga();
        BaseElecciones.reset();
        TablaAmbitos.reset();
    }

    void participacion()
    {
        // At total level the grid holds a single row.
        fixtures::eligeAmbito(QStringLiteral("00000000000"), 0);
        CargaParticipacion();
        auto *v = F_Participacion::instancia();
        QCOMPARE(columna(v->Data1.Recordset, QStringLiteral("nombre")),
                 QStringList{QStringLiteral("> Cataluña")});

        fixtures::eligeAmbito(QStringLiteral("09000000000"), 1);
        CargaParticipacion();
        const db::Recordset &rs = v->Data1.Recordset;
        QCOMPARE(columna(rs, QStringLiteral("nombre")),
                 (QStringList{"> Barcelona", "> Girona", "> Lleida", "> Tarragona"}));
        for (int i = 0; i < rs.recordCount(); ++i) {
            // c2 and c4 are the current and previous turnout fractions, and each provincia must
            // exceed 0.4 in both.
            QVERIFY(rs.valor(i, QStringLiteral("c2")).toDouble() > 0.4);
            QVERIFY(rs.valor(i, QStringLiteral("c4")).toDouble() > 0.4);
        }
        QCOMPARE(v->Participacion[0]->text(), QStringLiteral("5.376.553"));
        QCOMPARE(v->Participacion[23]->text(), QStringLiteral("3.145.789"));
        QCOMPARE(v->Participacion[9]->text(), QStringLiteral("5.307.677"));
        QCOMPARE(v->Participacion[21]->text(), QStringLiteral("2.919.842"));
        QCOMPARE(v->Lb_Ambito->text(), QStringLiteral("Cataluña"));

        // v and rs still refer to the live window, which this load refills instead of replacing.
        fixtures::eligeAmbito(QStringLiteral("09170000000"), 2);
        CargaParticipacion();
        // With 221 rows, far more than the 13 that fit, the grid keeps its scroll bar always on.
        QCOMPARE(v->Data1.Recordset.recordCount(), 221);
        // Label 0 must match CENSO_ACT of the provincia row under CLAVE 1, formatted the same way.
        QCOMPARE(v->Participacion[0]->text(), censo(1, QStringLiteral("09170000000")));
        QVERIFY(v->Grid_participacion->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn);
    }

    void escrutinio()
    {
        fixtures::eligeAmbito(QStringLiteral("09081301900"), 3);
        CargaEscrutinio();
        auto *v = F_Escrutinio::instancia();
        const db::Recordset &rs = v->Data1.Recordset;
        QVERIFY(rs.texto(QStringLiteral("DENOMINACION")).startsWith(QStringLiteral("> BARCELONA EN COMÚ")));
        QCOMPARE(rs.valor(0, QStringLiteral("VOTOS_ACT")).toInt(), 176612);
        QCOMPARE(rs.valor(0, QStringLiteral("CONCEJALES_ACT")).toInt(), 11);
        // The special candidature 3998 must not appear in the municipio's count grid.
        QVERIFY(!columna(rs, QStringLiteral("CANDIDATURA")).contains(QStringLiteral("3998")));
        int escanos = 0;
        // The councillors summed over every row must total 41, the figure shown in label 18.
        for (int i = 0; i < rs.recordCount(); ++i)
            escanos += rs.valor(i, QStringLiteral("CONCEJALES_ACT")).toInt();
        QCOMPARE(escanos, 41);
        QCOMPARE(v->Escrutinio[18]->text(), QStringLiteral("41"));
        QCOMPARE(v->Escrutinio[0]->text(), censo(3, QStringLiteral("09081301900")));
        QCOMPARE(v->Grid_Escrutinio->modelo()->texto(0, 1), QStringLiteral("176.612"));
        QVERIFY(dialogos->llamadas.isEmpty());
    }

    void candidatura()
    {
        fixtures::eligeAmbito(QStringLiteral("09081301900"), 3);
        // The candidature is chosen before loading, so the labels show its own votes (176.612) and
        // councillors (11) in this municipio.
        CandidaturaSeleccionada = QStringLiteral("0398");
        CargaCandidaturaPorAmbitos();
        auto *v = F_Candidatura::instancia();
        QCOMPARE(v->Escrutinio[0]->text(), QStringLiteral("176.612"));
        QCOMPARE(v->Escrutinio[2]->text(), QStringLiteral("11"));
        QVERIFY(v->Lb_cAmbito->text().startsWith(QStringLiteral("BARCELONA EN COMÚ")));
        QVERIFY(
            columna(v->Data1.Recordset, QStringLiteral("nombre")).contains(QStringLiteral("> Barcelona")));
        // The vote share is checked as a range, since it is a float percentage.
        QVERIFY(PVotosActCandidatura[0] > 25 && PVotosActCandidatura[0] < 26);
    }

    void anterior()
    {
        fixtures::eligeAmbito(QStringLiteral("09081301900"), 3);
        F_Escrutinio_Anterior::descarga();
        auto *v = F_Escrutinio_Anterior::carga();
        const db::Recordset &rs = v->Data1.Recordset;
        QVERIFY(rs.recordCount() > 3);
        QCOMPARE(rs.valor(0, QStringLiteral("CONCEJALES_ACT")).toInt(), 14);
        // The current and previous census slots must agree for this municipio.
        QCOMPARE(CensoAmbito[0], CensoAmbito[1]);
        QVERIFY(v->Escrutinio[0]->text() != QStringLiteral(" "));
        F_Escrutinio_Anterior::descarga();
    }

    // Riumors, 2011: 179 voters on a roll of 178 (voters with a certificate),
    // so 100,56 % turnout and an abstention of -1, -0,56 %: the official
    // figures, shown as they are by every view of them.
    void masVotantesQueCenso()
    {
        const QString riumors = QStringLiteral("09170215100");
        fixtures::eligeAmbito(riumors, 3);
        CargaParticipacion();
        auto *p = F_Participacion::instancia();
        QCOMPARE(p->Lb_Ambito->text(), QStringLiteral("Girona - Riumors"));
        const auto &P = p->Participacion;
        // Labels 9, 21, 20, 13 and 17 hold census, voters, turnout, abstention and abstention
        // share: 179 / 178 gives 100,56 %, and 178 − 179 gives −1.
        QCOMPARE((QStringList{P[9]->text(), P[21]->text(), P[20]->text(), P[13]->text(), P[17]->text()}),
                 (QStringList{"178", "179", "100,56%", "-1", "-0,56%"}));
        // None of these labels may be hidden, as a blanked figure would be.
        for (int i : {9, 13, 17, 20, 21})
            QVERIFY(P[i]->isVisibleTo(p));
        QCOMPARE(PVotosAmbito[1], 100.56f);
        const db::Recordset &rs = p->Data1.Recordset;
        // indexOf gives -1 when the name is absent, which the next check rejects.
        const int fila = int(columna(rs, QStringLiteral("nombre")).indexOf(QStringLiteral("> Riumors")));
        QVERIFY(fila >= 0);
        // Grid column 4 shows field C4, the previous election's turnout fraction, formatted as a
        // percentage.
        QCOMPARE(p->Grid_participacion->modelo()->texto(fila, 4), QStringLiteral("100,56%"));

        fixtures::eligeAmbito(riumors, 3);
        CargaEscrutinio();
        const auto &E = F_Escrutinio::instancia()->Escrutinio;
        QCOMPARE((QStringList{E[9]->text(), E[10]->text(), E[14]->text()}),
                 (QStringList{"178", "179", "100,56%"}));

        // Unloading first makes the anterior window load this municipio instead of reusing an
        // earlier instance.
        F_Escrutinio_Anterior::descarga();
        auto *anterior = F_Escrutinio_Anterior::carga();
        QCOMPARE((QStringList{anterior->Escrutinio[0]->text(), anterior->Escrutinio[1]->text(),
                              anterior->Escrutinio[5]->text()}),
                 (QStringList{"178", "179", "100,56%"}));
        F_Escrutinio_Anterior::descarga();
        QVERIFY(dialogos->llamadas.isEmpty());
    }

    // A small municipio and the total go through every loader without a
    // message and with their own figures.
    void ambitosPequenos_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("claveFila");
        QTest::newRow("total") << "00000000000" << 0 << 0;
        // The data function runs after initTestCase, so base is open; the small municipio's key is
        // read from the sample data.
        const db::Recordset rs = base->consulta(QStringLiteral(
            "SELECT AUTONOMIA || PROVINCIA || COMARCA || MUNICIPIO || DISTRITO AS K FROM AMBITOS"
            " WHERE NOMBRE = 'Aspa' AND DISTRITO = '00'"));
        QTest::newRow("Aspa") << rs.texto(QStringLiteral("K")) << 3 << 3;
    }
    void ambitosPequenos()
    {
        QFETCH(QString, clave);
        QFETCH(int, nivel);
        QFETCH(int, claveFila);
        // Earlier tests may have left calls in the recorder, so it is cleared before this row
        // runs.
        dialogos->llamadas.clear();
        fixtures::eligeAmbito(clave, nivel);
        CargaParticipacion();
        QCOMPARE(F_Participacion::instancia()->Participacion[0]->text(), censo(claveFila, clave));
        // The scope is chosen again before each loader, so each load starts from the same
        // selection.
        fixtures::eligeAmbito(clave, nivel);
        CargaEscrutinio();
        QVERIFY(F_Escrutinio::instancia()->Data1.Recordset.recordCount() > 0);
        QCOMPARE(F_Escrutinio::instancia()->Escrutinio[0]->text(), censo(claveFila, clave));
        fixtures::eligeAmbito(clave, nivel);
        CargaCandidaturaPorAmbitos();
        QVERIFY(F_Candidatura::instancia()->Escrutinio[0]->text() != QStringLiteral(" "));
        QVERIFY(dialogos->llamadas.isEmpty());
    }
};

QTEST_MAIN(TstTablasReales)
#include "tst_tablas_reales.moc"
