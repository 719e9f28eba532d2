/*
 * Tests the window that shows one candidature's results across the parts of a scope. Each test
 * chooses a scope key and level through the fixture, puts the candidature in the shared General
 * state, runs CargaCandidaturaPorAmbitos, then reads three things: the window singleton's
 * recordset, its summary labels (Escrutinio) and the General arrays the load fills. The loader
 * takes no arguments, so the scope and the selection must be in the globals before it runs. The
 * cases cover which rows each level lists, header figures in Spanish number format, blanks for
 * missing or null figures, the switch to a winner when the choice does not stand, and the cap on
 * grid height.
 */
#include "Comun.h"
#include "estado/General.h"
#include "fixtures/db/BaseElecciones.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/grid/Rejilla.h"
#include "tables/F_Candidatura.h"

#include <QtTest>

using namespace General;

// Every test opens the base in init, and cleanup unloads the window before closing the base, so no
// window or loaded state carries from one test into the next.
class TstCandidatura : public fixtures::PruebaTablas
{
    Q_OBJECT

    F_Candidatura *carga(const QString &clave, int nivel, const QString &candidatura)
    {
        fixtures::eligeAmbito(clave, nivel);
        CandidaturaSeleccionada = candidatura;
        CargaCandidaturaPorAmbitos();
        return F_Candidatura::instancia();
    }
    // Text of summary label i of the current window instance; index 3 is the previous-election
    // votes, which figuraAnteriorNula blanks by nulling VOTOS_ANT.
    QString e(int i) const { return F_Candidatura::instancia()->Escrutinio[i]->text(); }

  private slots:
    void init() { abreBase(); }
    void cleanup()
    {
        F_Candidatura::descarga();
        cierraBase();
    }

    void rejillaPorNivel_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QStringList>("nombres");
        QTest::addColumn<QStringList>("votos");
        // Keys are 11 characters, and each name is expected with a "> " prefix. At level 0 the
        // grid lists autonomías; at level 1 it lists provincias but not the comarca; a municipio
        // key at level 3 lists every municipio of its provincia; the same key at level 4 lists
        // distritos.
        QTest::newRow("total: autonomías") << "00000000000" << 0 << QStringList{"> Andalucía", "> Cataluña"}
                                           << QStringList{"90000", "400000"};
        QTest::newRow("autonomía: provincias, not the comarca")
            << "09000000000" << 1 << QStringList{"> Barcelona"} << QStringList{"300000"};
        QTest::newRow("municipio: the whole provincia")
            << "09081301900" << 3 << QStringList{"> Abrera", "> Badalona", "> Barcelona"}
            << QStringList{"800", "20000", "176612"};
        QTest::newRow("distrito") << "09081301900" << 4 << QStringList{"> Ciutat Vella", "> Eixample"}
                                  << QStringList{"12000", "30000"};
    }
    void rejillaPorNivel()
    {
        QFETCH(QString, clave);
        QFETCH(int, nivel);
        QFETCH(QStringList, nombres);
        QFETCH(QStringList, votos);
        auto *v = carga(clave, nivel, QStringLiteral("0001"));
        const db::Recordset &rs = v->Data1.Recordset;
        // Field list and order must match exactly, including the trailing AUTONOMIA, PROVINCIA,
        // MUNICIPIO and CANDIDATURA keys.
        QCOMPARE(rs.nombresCampos(), (QStringList{"NOMBRE", "VOTOS_ACT", "PVOTOS_ACT", "CONCEJALES_ACT",
                                                  "VOTOS_ANT", "PVOTOS_ANT", "CONCEJALES_ANT", "AUTONOMIA",
                                                  "PROVINCIA", "MUNICIPIO", "CANDIDATURA"}));
        // Fields are looked up here in a different case from nombresCampos, so the test relies on
        // the recordset matching field names without regard to case.
        QCOMPARE(columna(rs, QStringLiteral("nombre")), nombres);
        QCOMPARE(columna(rs, QStringLiteral("Votos_act")), votos);
    }

    void cabecera()
    {
        MenuFalso menu;
        auto *v = carga(QStringLiteral("09081301900"), 3, QStringLiteral("0001"));
        // Figures use dots for thousands and commas for decimals: 176612 votes show as "176.612"
        // and a 25.21 share shows as "25,21".
        QCOMPARE(e(0), QStringLiteral("176.612"));
        QCOMPARE(e(1), QStringLiteral("25,21"));
        QCOMPARE(e(2), QStringLiteral("11"));
        QCOMPARE(e(3), QStringLiteral("88.306"));
        QCOMPARE(v->Lb_cAmbito->text(), QStringLiteral("Barcelona en Comú"));
        QCOMPARE(v->Lb_Ambito->text(), QStringLiteral("Barcelona - Barcelona"));
        // The shared array keeps the raw share as a double, not the formatted text.
        QCOMPARE(PVotosActCandidatura[0], 25.21);
        QCOMPARE(menu.escrutado->text(), QStringLiteral("100%"));
        QCOMPARE(ClavesCargadasCandidatura[0], QStringLiteral("09081301900"));
    }

    // A list with no seats shows an empty seats label.
    void sinConcejales()
    {
        carga(QStringLiteral("09081301900"), 3, QStringLiteral("0005"));
        QCOMPARE(e(0), QStringLiteral("50"));
        // A count of zero seats gives an empty QString rather than "0".
        QCOMPARE(e(2), QString());
    }

    void ganadorCuandoNoSePresenta_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("seleccion");
        QTest::addColumn<QString>("alternativa");
        // Candidature 0003 does not stand in these scopes, so the loader is expected to replace
        // the selection: 0001 in provincia 08 with 0201 as the alternative, and 0002 for both when
        // two winners tie, the lower code being taken.
        QTest::newRow("provincia") << "09080000000" << 2 << "0001"
                                   << "0201";
        QTest::newRow("two winners: lower code") << "09170000000" << 2 << "0002"
                                                 << "0002";
    }
    void ganadorCuandoNoSePresenta()
    {
        QFETCH(QString, clave);
        QFETCH(int, nivel);
        QFETCH(QString, seleccion);
        QFETCH(QString, alternativa);
        auto *v = carga(clave, nivel, QStringLiteral("0003"));
        // The loader overwrites CandidaturaSeleccionada, so the value set by carga no longer holds
        // after the call.
        QCOMPARE(CandidaturaSeleccionada, seleccion);
        QCOMPARE(CandidaturaAlternativa, alternativa);
        // The grid follows the new selection.
        for (const QString &c : columna(v->Data1.Recordset, QStringLiteral("CANDIDATURA")))
            QCOMPARE(c, seleccion);
    }

    // No row even for the winner: the new scope's name and no figures.
    void sinFilaNiGanador()
    {
        // Loading a scope with figures first makes sure the Girona load, where neither 0001 nor
        // any winner has a row, clears what was shown rather than keeping it.
        carga(QStringLiteral("09081301900"), 3, QStringLiteral("0001"));
        auto *v = carga(QStringLiteral("09172007900"), 3, QStringLiteral("0001"));
        QCOMPARE(v->Lb_Ambito->text(), QStringLiteral("Girona - Girona"));
        for (int i = 0; i <= 5; ++i)
            QVERIFY(v->Escrutinio[i]->isHidden());
        // The two blanks differ: votes become a single space while previous votes become an empty
        // string, and -1.0 marks a share with no figure.
        QCOMPARE(e(0), QStringLiteral(" "));
        QCOMPARE(e(3), QString());
        QCOMPARE(PVotosActCandidatura[0], -1.0);
        QCOMPARE(PVotosAntCandidatura[0], -1.0);
        QVERIFY(v->grid_candidaturas->isHidden());
        QVERIFY(v->Data1.Recordset.eof());
    }

    void figuraAnteriorNula()
    {
        // Nulls the previous votes of the municipio-wide row (distrito 00) only; the current votes
        // must stay at 176.612.
        base->ejecuta(QStringLiteral(
            "UPDATE RESULTADOS SET VOTOS_ANT = NULL WHERE MUNICIPIO = '019' AND DISTRITO = '00'"));
        carga(QStringLiteral("09081301900"), 3, QStringLiteral("0001"));
        QCOMPARE(e(3), QString());
        QVERIFY(F_Candidatura::instancia()->Escrutinio[3]->isHidden());
        QCOMPARE(PVotosAntCandidatura[0], -1.0);
        QCOMPARE(e(0), QStringLiteral("176.612"));
    }

    void altoDeLaRejilla_data()
    {
        QTest::addColumn<int>("filas");
        QTest::addColumn<int>("alto");
        QTest::addColumn<bool>("barra");
        // Fifteen rows fit in 300 pixels with no scrollbar; one more row is expected to cap the
        // height at 301 with the scrollbar always on.
        QTest::newRow("15 rows") << 15 << 300 << false;
        QTest::newRow("16 rows") << 16 << 301 << true;
    }
    void altoDeLaRejilla()
    {
        QFETCH(int, filas);
        QFETCH(int, alto);
        QFETCH(bool, barra);
        for (int i = 0; i < filas; ++i) {
            // Builds 11-character municipio keys inside provincia 43: i = 0 gives "094300" + "100"
            // + "00" = "09430010000".
            const QString clave = QStringLiteral("094300") + QString::number(100 + i) + QStringLiteral("00");
            fixtures::insertaAmbito(*base, clave, QStringLiteral("M%1").arg(i), QStringLiteral("1"));
            fixtures::insertaResultado(*base, 3, clave, QStringLiteral("1"), QStringLiteral("0001"), 10, 1.0,
                                       0);
        }
        // Adds a row for the provincia key itself, then loads at level 2 so the grid lists the
        // inserted municipios.
        fixtures::insertaResultado(*base, 1, QStringLiteral("09430000000"), QStringLiteral("0"),
                                   QStringLiteral("0001"), 10, 1.0, 0, 1);
        auto *v = carga(QStringLiteral("09430000000"), 2, QStringLiteral("0001"));
        QCOMPARE(v->grid_candidaturas->height(), alto);
        QCOMPARE(v->grid_candidaturas->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, barra);
    }
};

// QTEST_MAIN supplies main(), and the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(TstCandidatura)
#include "tst_candidatura.moc"
