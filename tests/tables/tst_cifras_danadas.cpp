// A figure that cannot be a count or a share (negative, beyond 32 bits, text)
// is missing in every view of a result tab: its summary, its grid and what
// reads the grid or the summary's shared values; what derives from it (a
// percentage, the 2011 block of a census) goes with it, and the figures
// beside it stay. The turnout figures worked out from census and voters are
// real beyond those ranges when the counts give them (more voters than
// electors), and damaged when they do not.
#include "Comun.h"
#include "charts/Graficos.h"
#include "estado/General.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/grid/Rejilla.h"
#include "tables/F_Candidatura.h"
#include "tables/F_Escrutinio.h"
#include "tables/F_Participacion.h"

#include <QtTest>

#include <functional>

using namespace General;

namespace
{

// A cell of a grid: the row whose field holds the value, and a column.
struct Celda {
    const char *campo;
    const char *valor;
    int columna;
};

struct Vista {
    const char *nombre;
    // Statements that store the damage: ?1 is a count, ?2 a share.
    QStringList danos;
    std::function<void()> carga;
    std::function<QString(int)> resumen;
    QList<int> resumenEnBlanco;
    QList<std::pair<int, const char *>> resumenIntacto;
    std::function<ui::Rejilla *()> rejilla;
    std::function<const db::Recordset &()> filas;
    QList<Celda> rejillaEnBlanco;
    QList<std::pair<Celda, const char *>> rejillaIntacta;
    // The shared values, chart entries and badge read from the tab; 'fila' is
    // the grid row of the first blank cell.
    std::function<void(int fila, const QString &insignia)> otros;
};

int fila(const db::Recordset &rs, const Celda &c)
{
    for (int i = 0; i < rs.recordCount(); ++i)
        if (rs.valor(i, QLatin1String(c.campo)).toString() == QLatin1String(c.valor))
            return i;
    return -1;
}

void elige(const char *clave)
{
    fixtures::eligeAmbito(QLatin1String(clave), NivelMunicipio);
    TramoSeleccionado = QStringLiteral("0");
}

const QList<Vista> &vistas()
{
    static const QList<Vista> v = {
        {"participación",
         {QStringLiteral("UPDATE ESCRUTINIO SET CENSO_ACT = ?1, PVOTOS_ACT = ?2 WHERE MUNICIPIO = '001'")},
         [] {
             elige("09081100100");
             CargaParticipacion();
         },
         [](int i) { return F_Participacion::instancia()->Participacion[i]->text(); },
         // The 2015 block goes with its census; 2011 stays.
         {0, 22, 23, 24},
         {{9, "8.100"}},
         [] { return F_Participacion::instancia()->Grid_participacion; },
         []() -> const db::Recordset & { return F_Participacion::instancia()->Data1.Recordset; },
         {{"MUNICIPIO", "001", 1}, {"MUNICIPIO", "001", 2}},
         {{{"MUNICIPIO", "001", 3}, "8.100"}},
         [](int, const QString &) {
             QCOMPARE(CensoAmbito[0], -1);
             QCOMPARE(PVotosAmbito[0], -1.0f);
             QCOMPARE(CensoAmbito[1], 8100);
         }},
        {"escrutinio",
         {QStringLiteral("UPDATE ESCRUTINIO SET CENSO_ANT = ?1, PVCAND_ACT = ?2"
                         " WHERE MUNICIPIO = '019' AND DISTRITO = '00'"),
          QStringLiteral("UPDATE RESULTADOS SET VOTOS_ACT = ?1, ESCA_ACT = ?1, PVOTOS_ACT = ?2"
                         " WHERE MUNICIPIO = '019' AND DISTRITO = '00' AND CANDIDATURA = '0002'")},
         [] {
             elige("09081301900");
             CargaEscrutinio();
         },
         [](int i) { return F_Escrutinio::instancia()->Escrutinio[i]->text(); },
         // A damaged 2011 census is no census: not "0" with "100,00%".
         {6, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 21},
         {{0, "1.200.000"}, {7, "0,25%"}},
         [] { return F_Escrutinio::instancia()->Grid_Escrutinio; },
         []() -> const db::Recordset & { return F_Escrutinio::instancia()->Data1.Recordset; },
         {{"CANDIDATURA", "0002", 1}, {"CANDIDATURA", "0002", 2}, {"CANDIDATURA", "0002", 3}},
         {{{"CANDIDATURA", "0001", 1}, "176.612"}},
         [](int f, const QString &) {
             QCOMPARE(CensoAmbito[1], -1);
             // The count bars read the grid's rows.
             CargaDatosGrafico(F_Escrutinio::instancia()->Data1.Recordset, VotosValidosAmbito());
             QCOMPARE(PVotosActBarras[std::size_t(f)].toDouble(), -1.0);
             QCOMPARE(PVotosActBarras[0].toDouble(), 25.21);
         }},
        {"candidatura",
         {QStringLiteral("UPDATE RESULTADOS SET VOTOS_ACT = ?1, ESCA_ACT = ?1, PVOTOS_ACT = ?2"
                         " WHERE MUNICIPIO = '019' AND DISTRITO = '00' AND CANDIDATURA = '0001'"),
          QStringLiteral(
              "UPDATE ESCRUTINIO SET PCENSO_ACT = ?2 WHERE MUNICIPIO = '019' AND DISTRITO = '00'")},
         [] {
             elige("09081301900");
             CandidaturaSeleccionada = QStringLiteral("0001");
             CargaCandidaturaPorAmbitos();
         },
         [](int i) { return F_Candidatura::instancia()->Escrutinio[i]->text(); },
         {0, 1, 2},
         {{3, "88.306"}},
         [] { return F_Candidatura::instancia()->grid_candidaturas; },
         []() -> const db::Recordset & { return F_Candidatura::instancia()->Data1.Recordset; },
         {{"MUNICIPIO", "019", 1}, {"MUNICIPIO", "019", 2}, {"MUNICIPIO", "019", 3}},
         {{{"MUNICIPIO", "015", 1}, "20.000"}},
         [](int, const QString &insignia) {
             // The candidature bars read the header's share.
             QCOMPARE(PVotosActCandidatura[0], -1.0);
             // A damaged counted percentage is none: the badge is emptied,
             // not left with what it showed before.
             QCOMPARE(insignia, QString());
         }},
    };
    return v;
}

} // namespace

class TstCifrasDanadas : public fixtures::PruebaTablas
{
    Q_OBJECT

  private slots:
    void init() { abreBase(); }
    void cleanup()
    {
        F_Participacion::descarga();
        F_Escrutinio::descarga();
        F_Candidatura::descarga();
        cierraBase();
    }

    void figurasDanadas_data()
    {
        QTest::addColumn<int>("vista");
        QTest::addColumn<QVariant>("cuenta");
        QTest::addColumn<QVariant>("cuota");
        const std::tuple<const char *, QVariant, QVariant> danos[] = {
            {"negativas", QVariant(-5), QVariant(-60.0)},
            {"justo fuera de rango", QVariant(qlonglong(2147483648LL)), QVariant(100.01)},
            {"más de 32 bits", QVariant(qlonglong(9223372036854775807LL)), QVariant(1e300)},
            {"texto", QVariant(QStringLiteral("x")), QVariant(QStringLiteral("y"))},
        };
        for (int v = 0; v < vistas().size(); ++v)
            for (const auto &[nombre, cuenta, cuota] : danos)
                QTest::addRow("%s: %s", vistas()[v].nombre, nombre) << v << cuenta << cuota;
    }
    void figurasDanadas()
    {
        QFETCH(int, vista);
        QFETCH(QVariant, cuenta);
        QFETCH(QVariant, cuota);
        const Vista &v = vistas()[vista];
        MenuFalso menu;
        for (const QString &sql : v.danos)
            base->ejecuta(sql, {cuenta, cuota});
        v.carga();

        for (int i : v.resumenEnBlanco)
            QVERIFY2(v.resumen(i) == QLatin1String(" "),
                     qPrintable(QString::number(i) + u' ' + v.resumen(i)));
        for (const auto &[i, texto] : v.resumenIntacto)
            QCOMPARE(v.resumen(i), QString::fromUtf8(texto));

        const auto *modelo = v.rejilla()->modelo();
        const int danada = fila(v.filas(), v.rejillaEnBlanco.first());
        QVERIFY(danada >= 0);
        for (const Celda &c : v.rejillaEnBlanco)
            QCOMPARE(modelo->texto(fila(v.filas(), c), c.columna), QString());
        for (const auto &[c, texto] : v.rejillaIntacta)
            QCOMPARE(modelo->texto(fila(v.filas(), c), c.columna), QString::fromUtf8(texto));
        v.otros(danada, menu.escrutado->text());
    }

    // Census, voters, turnout share, abstention and its share of one
    // municipio's 2015 row, and the turnout tab's labels of the last four.
    void cifrasDeVotantes_data()
    {
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<QStringList>("rotulos");
        // Certified voters beyond the roll: the official figures.
        QTest::newRow("more voters than electors")
            << QVariantList{178, 179, 100.56, -1, -0.56} << QStringList{"179", "100,56%", "-1", "-0,56%"};
        QTest::newRow("stored cut, not rounded")
            << QVariantList{3, 4, 133.33, -1, -33.33} << QStringList{"4", "133,33%", "-1", "-33,33%"};
        QTest::newRow("exactly the roll")
            << QVariantList{178, 178, 100.0, 0, 0.0} << QStringList{"178", "100,00%", "0", "0,00%"};
        // Beyond the ranges without counts that give it: damaged.
        QTest::newRow("above 100 with fewer voters")
            << QVariantList{178, 170, 100.56, 8, 4.49} << QStringList{"170", " ", "8", "4,49%"};
        QTest::newRow("share far from its counts")
            << QVariantList{178, 179, 150.0, -1, -50.0} << QStringList{"179", " ", "-1", " "};
        QTest::newRow("negative abstention with fewer voters")
            << QVariantList{178, 170, 95.51, -1, -0.56} << QStringList{"170", "95,51%", " ", " "};
        QTest::newRow("abstention that is not the difference")
            << QVariantList{178, 179, 100.56, -5, -2.81} << QStringList{"179", "100,56%", " ", " "};
        QTest::newRow("negative voters")
            << QVariantList{178, -179, -100.56, 357, 200.56} << QStringList{" ", " ", "357", " "};
    }
    void cifrasDeVotantes()
    {
        QFETCH(QVariantList, valores);
        QFETCH(QStringList, rotulos);
        MenuFalso menu;
        base->ejecuta(QStringLiteral("UPDATE ESCRUTINIO SET CENSO_ACT = ?, VOTOS_ACT = ?, PVOTOS_ACT = ?,"
                                     " ABSTENCION_ACT = ?, PABSTENCION_ACT = ? WHERE MUNICIPIO = '001'"),
                      valores);
        elige("09081100100");
        CargaParticipacion();
        const auto &P = F_Participacion::instancia()->Participacion;
        QCOMPARE((QStringList{P[23]->text(), P[22]->text(), P[4]->text(), P[8]->text()}), rotulos);
        // The turnout grid, the bars' share and the count tab read it alike.
        const db::Recordset &rs = F_Participacion::instancia()->Data1.Recordset;
        const QVariant c2 = rs.valor(fila(rs, {"MUNICIPIO", "001", 2}), QStringLiteral("C2"));
        const bool cuota = rotulos[1] != QLatin1String(" ");
        QCOMPARE(c2.isNull(), !cuota);
        QCOMPARE(PVotosAmbito[0] > -1, cuota);
        if (cuota) {
            QCOMPARE(c2.toDouble(), valores[2].toDouble() / 100);
            QCOMPARE(PVotosAmbito[0], valores[2].toFloat());
        }
        elige("09081100100");
        CargaEscrutinio();
        QCOMPARE(F_Escrutinio::instancia()->Escrutinio[5]->text(), rotulos[1]);
    }
};

QTEST_MAIN(TstCifrasDanadas)
#include "tst_cifras_danadas.moc"
