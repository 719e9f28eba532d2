/*
 * Checks the turnout window for each scope level and band: the grid's recordset, its formatted
 * cells, the numbered summary labels, and the shared scope globals that loading writes. The carga
 * helper sets the scope and TramoSeleccionado, then calls CargaParticipacion and returns the
 * singleton, so a test that loads twice refills the same window. Several tests edit or delete
 * ESCRUTINIO rows through base before loading, to feed nulls or a missing row. altoDeLaRejilla
 * inserts municipios to measure the grid height. init opens a fresh base and cleanup unloads the
 * window.
 */
#include "Comun.h"
#include "estado/General.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/grid/Rejilla.h"
#include "tables/F_Participacion.h"

#include <QScrollBar>
#include <QtTest>

using namespace General;

class TstParticipacion : public fixtures::PruebaTablas
{
    Q_OBJECT

    F_Participacion *carga(const QString &clave, int nivel, const QString &tramo = QStringLiteral("0"))
    {
        fixtures::eligeAmbito(clave, nivel);
        // TramoSeleccionado is a global that CargaParticipacion reads; with the "0" default each
        // call of carga resets it, so a band never carries over from a previous load.
        TramoSeleccionado = tramo;
        CargaParticipacion();
        return F_Participacion::instancia();
    }
    // p(i) reads summary label i of the live instance without a null check, so it is valid only
    // after a load.
    QString p(int i) const { return F_Participacion::instancia()->Participacion[i]->text(); }

  private slots:
    void init() { abreBase(); }
    void cleanup()
    {
        F_Participacion::descarga();
        cierraBase();
    }

    // Each level lists its own sub-territories; the band rule picks the rows.
    void rejillaPorNivel_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("tramo");
        QTest::addColumn<QStringList>("nombres");
        QTest::addColumn<QStringList>("censos");
        // Row layout: scope key, level, band ("0" for all bands), then the expected names and C1
        // censuses in grid order.
        QTest::newRow("total: autonomías by code")
            << "00000000000" << 0 << "0" << QStringList{"> Andalucía", "> Cataluña"}
            << QStringList{"6000000", "5376553"};
        // The rows are the same, but band 1 turns the C1 figures from 6000000 and 5376553 into
        // 20000 and 30000.
        QTest::newRow("total, band 1")
            << "00000000000" << 0 << "1" << QStringList{"> Andalucía", "> Cataluña"}
            << QStringList{"20000", "30000"};
        QTest::newRow("autonomía: provincias, no comarca")
            << "09000000000" << 1 << "0" << QStringList{"> Barcelona", "> Girona"}
            << QStringList{"4000000", "500000"};
        // "Àger" sorts between "Abrera" and "Badalona" because the Spanish collation ignores the
        // accent; plain UTF-8 byte order would put it after "Barcelona".
        QTest::newRow("provincia: municipios by Spanish name")
            << "09080000000" << 2 << "0" << QStringList{"> Abrera", "> Àger", "> Badalona", "> Barcelona"}
            << QStringList{"9000", "500", "150000", "1200000"};
        // A municipio key lists the same rows as its provincia, that is, the municipio and its
        // siblings.
        QTest::newRow("municipio: its provincia's municipios")
            << "09081100100" << 3 << "0" << QStringList{"> Abrera", "> Àger", "> Badalona", "> Barcelona"}
            << QStringList{"9000", "500", "150000", "1200000"};
        QTest::newRow("provincia, band 1")
            << "09080000000" << 2 << "1" << QStringList{"> Àger"} << QStringList{"500"};
        QTest::newRow("distrito") << "09081301900" << 4 << "0" << QStringList{"> Ciutat Vella", "> Eixample"}
                                  << QStringList{"80000", "200000"};
        QTest::newRow("comarca") << "09001300000" << 5 << "0" << QStringList{"> Badalona", "> Barcelona"}
                                 << QStringList{"150000", "1200000"};
    }
    void rejillaPorNivel()
    {
        QFETCH(QString, clave);
        QFETCH(int, nivel);
        QFETCH(QString, tramo);
        QFETCH(QStringList, nombres);
        QFETCH(QStringList, censos);
        auto *v = carga(clave, nivel, tramo);
        const db::Recordset &rs = v->Data1.Recordset;
        // The first five field names are upper case, while the lookups below use lower-case names
        // such as "nombre" and "c2".
        QCOMPARE(rs.nombresCampos().mid(0, 5), (QStringList{"NOMBRE", "C1", "C2", "C3", "C4"}));
        QCOMPARE(columna(rs, QStringLiteral("nombre")), nombres);
        QCOMPARE(columna(rs, QStringLiteral("c1")), censos);
        QCOMPARE(rs.valor(0, QStringLiteral("c2")).toDouble(), 0.6); // turnout as a fraction
        // C2 is held as the fraction 0.6 and grid column 2 shows it as "60,00%": scaled by 100,
        // two decimals, decimal comma.
        QCOMPARE(v->Grid_participacion->modelo()->texto(0, 2), QStringLiteral("60,00%"));
        QVERIFY(v->isVisible() && v->isEnabled());
    }

    void resumenDeUnAmbito()
    {
        // The menu is built before the load so that its escrutado badge receives the scrutinised
        // share checked below.
        MenuFalso menu;
        carga(QStringLiteral("09080000000"), 2);
        // Pairs of a summary label index and its expected text; labels 3 and 16 expect a single
        // space, the blank the window writes for a figure it leaves empty.
        const QList<std::pair<int, const char *>> esperado = {
            {0, "4.000.000"}, {24, "45,50%"},   {9, "3.600.000"},  {25, "100,00%"},   {18, "8.001"},
            {26, "100,00%"},  {19, "7.201"},    {27, "100,00%"},   {1, "1.000.000"},  {5, "25,00%"},
            {10, "720.000"},  {14, "20,00%"},   {23, "2.400.000"}, {22, "60,00%"},    {21, "1.800.000"},
            {20, "50,00%"},   {4, "1.600.000"}, {8, "40,00%"},     {13, "1.800.000"}, {17, "50,00%"},
            {3, " "},         {16, " "},
        };
        for (const auto &[i, texto] : esperado)
            QCOMPARE(p(i), QString::fromUtf8(texto));
        QCOMPARE(menu.escrutado->text(), QStringLiteral("45,50%"));
        QCOMPARE(F_Participacion::instancia()->Lb_Ambito->text(), QStringLiteral("Barcelona"));
        QCOMPARE(CensoAmbito[0], 4000000);
        // The presence figure is kept as a plain percentage (40.0), not as a fraction the way grid
        // field C2 is.
        QCOMPARE(PPresencia18Ambito[1], 40.0f);
        QCOMPARE(F_Participacion::instancia()->Label3[10]->text(), QStringLiteral("Total votantes"));
    }

    // A missing figure blanks its own label; a missing census blanks its
    // election's block and shared values; nothing of the scope before stays.
    void figurasNulas()
    {
        // Only rows of municipio '001' change, so the provincia load right after still shows label
        // 20 as "50,00%".
        base->ejecuta(QStringLiteral("UPDATE ESCRUTINIO SET CENSO_ANT = NULL, PPRESENCIA_14_ACT = NULL,"
                                     " PRESENCIA_18_ACT = NULL WHERE MUNICIPIO = '001'"));
        carga(QStringLiteral("09080000000"), 2);
        QCOMPARE(p(20), QStringLiteral("50,00%"));
        // This load refills the window that still shows the provincia. The loop checks that every
        // affected label was reset, not left with the provincia's text.
        auto *v = carga(QStringLiteral("09081100100"), 3);
        // Each of these labels must read a single space and also be hidden.
        for (int i : {9, 10, 11, 13, 14, 15, 17, 19, 20, 21, 25, 27}) {
            QCOMPARE(p(i), QStringLiteral(" "));
            QVERIFY(v->Participacion[i]->isHidden());
        }
        QCOMPARE(p(5), QStringLiteral(" "));
        QCOMPARE(p(2), QStringLiteral(" "));
        QCOMPARE(p(6), QStringLiteral("50,00%"));
        QCOMPARE(p(22), QStringLiteral("60,00%"));
        // -1 marks a missing figure in the shared scope globals, both for the nulled presence and
        // for the previous election's census and vote share.
        QCOMPARE(PPresencia14Ambito[0], -1.0f);
        QCOMPARE(CensoAmbito[1], -1);
        QCOMPARE(PVotosAmbito[1], -1.0f);
    }

    void ambitoSinFila()
    {
        MenuFalso menu;
        carga(QStringLiteral("09080000000"), 2);
        // The rows are deleted after a successful provincia load, so loading municipio '003' finds
        // no row. All 28 labels (0 to 27) must go blank and the globals must drop to -1, while the
        // scope label still names the municipio.
        base->ejecuta(QStringLiteral("DELETE FROM ESCRUTINIO WHERE MUNICIPIO = '003'"));
        carga(QStringLiteral("09081100300"), 3);
        for (int i = 0; i <= 27; ++i)
            QCOMPARE(p(i), QStringLiteral(" "));
        QCOMPARE(CensoAmbito[0], -1);
        QCOMPARE(PVotosAmbito[0], -1.0f);
        QCOMPARE(F_Participacion::instancia()->Lb_Ambito->text(), QStringLiteral("Barcelona - Àger"));
    }

    void escrutado_data()
    {
        QTest::addColumn<QVariant>("pcenso");
        QTest::addColumn<QString>("insignia");
        QTest::addColumn<QString>("etiqueta");
        // Columns: PCENSO_ACT of the municipio row, the expected menu badge, and the expected
        // label 24. A full count reads "100%" on the badge but "100,00%" on the label, and null
        // reads "0,00%" on both.
        QTest::newRow("complete") << QVariant(100.0) << "100%"
                                  << "100,00%";
        QTest::newRow("partial") << QVariant(45.5) << "45,50%"
                                 << "45,50%";
        QTest::newRow("null") << QVariant() << "0,00%"
                              << "0,00%";
    }
    void escrutado()
    {
        QFETCH(QVariant, pcenso);
        QFETCH(QString, insignia);
        QFETCH(QString, etiqueta);
        MenuFalso menu;
        // The value is bound as a parameter, so the null case binds an invalid QVariant rather
        // than a literal.
        base->ejecuta(QStringLiteral(
                          "UPDATE ESCRUTINIO SET PCENSO_ACT = ? WHERE MUNICIPIO = '019' AND DISTRITO = '00'"),
                      {pcenso});
        carga(QStringLiteral("09081301900"), 3);
        QCOMPARE(menu.escrutado->text(), insignia);
        QCOMPARE(p(24), etiqueta);
    }

    // Rows of 20 pixels up to the ruler: 13 fit, the 14th brings a scroll bar.
    void altoDeLaRejilla_data()
    {
        QTest::addColumn<int>("municipios");
        QTest::addColumn<int>("alto");
        QTest::addColumn<bool>("barra");
        // 13 rows × 20 px = 260 fits exactly; with 14 rows the grid stops at 262 instead of 280
        // and its scroll bar is forced on.
        QTest::newRow("13 rows") << 13 << 260 << false;
        QTest::newRow("14 rows") << 14 << 262 << true;
    }
    void altoDeLaRejilla()
    {
        QFETCH(int, municipios);
        QFETCH(int, alto);
        QFETCH(bool, barra);
        for (int i = 0; i < municipios; ++i) {
            // "094300" + (100 to 113) + "00" gives 11-character keys such as "09430010000":
            // provincia 43, comarca 00, a three-digit municipio, distrito 00.
            const QString clave = QStringLiteral("094300") + QString::number(100 + i) + QStringLiteral("00");
            fixtures::insertaAmbito(*base, clave, QStringLiteral("M%1").arg(i), QStringLiteral("1"));
            fixtures::insertaEscrutinio(*base, 3, clave, QStringLiteral("1"), 1000);
        }
        auto *v = carga(QStringLiteral("09430000000"), 2);
        QCOMPARE(v->Grid_participacion->height(), alto);
        QCOMPARE(v->Grid_participacion->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, barra);
    }
};

QTEST_MAIN(TstParticipacion)
#include "tst_participacion.moc"
