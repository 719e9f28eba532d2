#include "Comun.h"
#include "estado/General.h"
#include "fixtures/db/BaseElecciones.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/grid/Rejilla.h"
#include "platform/ui/DialogosGuionados.h"
#include "tables/F_Escrutinio.h"

#include <QtTest>

using namespace General;

class TstEscrutinio : public fixtures::PruebaTablas
{
    Q_OBJECT

    F_Escrutinio *carga(const QString &clave, int nivel, const QString &tramo = QStringLiteral("0"))
    {
        fixtures::eligeAmbito(clave, nivel);
        TramoSeleccionado = tramo;
        CargaEscrutinio();
        return F_Escrutinio::instancia();
    }
    QString e(int i) const { return F_Escrutinio::instancia()->Escrutinio[i]->text(); }

  private slots:
    void init() { abreBase(); }
    void cleanup()
    {
        F_Escrutinio::descarga();
        cierraBase();
    }

    // Seat views leave out 3998/3999 at municipio level only; codes from 6000
    // never show; rows go by the figures as read, a damaged one (the negative
    // votes of 0003) last.
    void rejillaPorNivel_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("tramo");
        QTest::addColumn<QStringList>("candidaturas");
        QTest::addColumn<QStringList>("votos");
        // At municipio level 0003 comes last with an empty votes string, because its stored votes
        // are negative. The provincia keeps 3998, band 1 lists only 0002, and the total orders
        // 900000 before 490000.
        QTest::newRow("municipio") << "09081301900" << 3 << "0" << QStringList{"0001", "0002", "0005", "0003"}
                                   << QStringList{"176612", "159393", "50", ""};
        QTest::newRow("provincia keeps 3998")
            << "09080000000" << 2 << "0" << QStringList{"0001", "3998"} << QStringList{"300000", "80000"};
        QTest::newRow("provincia, band 1")
            << "09080000000" << 2 << "1" << QStringList{"0002"} << QStringList{"7000"};
        QTest::newRow("total") << "00000000000" << 0 << "0" << QStringList{"0002", "0001"}
                               << QStringList{"900000", "490000"};
        QTest::newRow("distrito") << "09081301901" << 4 << "0" << QStringList{"0001"} << QStringList{"12000"};
    }
    void rejillaPorNivel()
    {
        QFETCH(QString, clave);
        QFETCH(int, nivel);
        QFETCH(QString, tramo);
        QFETCH(QStringList, candidaturas);
        QFETCH(QStringList, votos);
        auto *v = carga(clave, nivel, tramo);
        const db::Recordset &rs = v->Data1.Recordset;
        QCOMPARE(columna(rs, QStringLiteral("CANDIDATURA")), candidaturas);
        QCOMPARE(columna(rs, QStringLiteral("votos_act")), votos);
        // Each of these fields must exist in the recordset, whatever its position.
        for (const char *campo :
             {"PVOTOS_ACT", "VOTOS_ANT", "PVOTOS_ANT", "CONCEJALES_ACT", "ESCA_ACT", "CONCEJALES_ANT",
              "SIGLA", "DENOMINACION", "AGR_ESTATAL", "AGR_AUTONOMICA", "AGR_PROVINCIAL"})
            QVERIFY2(rs.indiceCampo(QLatin1String(campo)) >= 0, campo);
        // A load that finds rows must not show any message.
        QVERIFY(dialogos->llamadas.isEmpty());
    }

    void rejillaMuestraLoQueLeenLosDemas()
    {
        auto *v = carga(QStringLiteral("09081301900"), 3);
        const auto *m = v->Grid_Escrutinio->modelo();
        QCOMPARE(m->texto(0, 0), QStringLiteral("> Barcelona en Comú"));
        QCOMPARE(m->texto(0, 1), QStringLiteral("176.612"));
        QCOMPARE(m->texto(0, 2), QStringLiteral("25,21"));
        QCOMPARE(m->texto(0, 3), QStringLiteral("11"));
        // Row 3 is 0003; having no seats, its seats cell is empty rather than "0".
        QCOMPARE(m->texto(3, 3), QString()); // no seats: empty cell
        QCOMPARE(v->Label3[1]->text(), QStringLiteral("Total votantes"));
    }

    // Resting on a cell shows its text, a long name whole; the votes column
    // shows no tip.
    void consejosDeCelda_data()
    {
        QTest::addColumn<int>("columna");
        QTest::addColumn<QString>("texto");
        QTest::newRow("name") << 0 << "> Barcelona en Comú";
        // The votes column is expected to give no tip, so consejo returns an empty string.
        QTest::newRow("votes: none") << 1 << "";
        QTest::newRow("share") << 2 << "25,21";
        QTest::newRow("seats") << 3 << "11";
    }
    void consejosDeCelda()
    {
        QFETCH(int, columna);
        QFETCH(QString, texto);
        auto *v = carga(QStringLiteral("09081301900"), 3);
        QCOMPARE(consejo(v->Grid_Escrutinio, 0, columna), texto);
    }

    void resumen()
    {
        MenuFalso menu;
        carga(QStringLiteral("09080000000"), 2);
        // Pairs of label index and expected text. Label 20's "45,50%" is also what the badge is
        // expected to show, and label 9's "3.600.000" is the census stored in CensoAmbito[1].
        const QList<std::pair<int, const char *>> esperado = {
            {0, "4.000.000"}, {20, "45,50%"},   {1, "2.400.000"}, {2, "2.399.980"},  {3, "10"},
            {4, "10"},        {5, "60,00%"},    {6, "99,50%"},    {7, "0,25%"},      {8, "0,25%"},
            {18, "41"},       {9, "3.600.000"}, {21, "100,00%"},  {10, "1.800.000"}, {19, "41"},
            {14, "50,00%"},   {22, ""},
        };
        for (const auto &[i, texto] : esperado)
            QCOMPARE(e(i), QString::fromUtf8(texto));
        QCOMPARE(menu.escrutado->text(), QStringLiteral("45,50%"));
        QCOMPARE(CensoAmbito[1], 3600000);
    }

    // Nothing of the scope before survives; a Null share blanks itself only.
    void figurasNulasYAmbitoAnterior()
    {
        // The provincia load comes first, so any label the municipio load fails to clear would
        // still show provincia figures.
        carga(QStringLiteral("09080000000"), 2);
        base->ejecuta(
            QStringLiteral("UPDATE ESCRUTINIO SET CENSO_ANT = NULL, PCENSO_ACT = NULL,"
                           " PVCAND_ACT = NULL, ESCA_ACT = 0 WHERE MUNICIPIO = '019' AND DISTRITO = '00'"));
        // Nulling CENSO_ANT is expected to blank and hide the block derived from it (9, 10, 14,
        // 19, 20, 21) and to set CensoAmbito[1] to -1. Label 7 keeps its "0,25%", and zero seats
        // leave label 18 empty.
        auto *v = carga(QStringLiteral("09081301900"), 3);
        for (int i : {9, 10, 14, 19, 20, 21}) {
            QCOMPARE(e(i), QStringLiteral(" "));
            QVERIFY(v->Escrutinio[i]->isHidden());
        }
        QCOMPARE(e(6), QStringLiteral(" "));
        QCOMPARE(e(7), QStringLiteral("0,25%"));
        QCOMPARE(e(18), QString()); // no seats to elect: empty
        QCOMPARE(CensoAmbito[1], -1);
    }

    void sinCandidaturas_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("tramo");
        QTest::addColumn<QString>("texto");
        // A municipio with no candidatures shows the information message with text; the total at
        // band 2 shows the same kind of message with empty text.
        QTest::newRow("municipio") << "09172007900" << 3 << "0"
                                   << "Municipio sin candidaturas";
        QTest::newRow("total: no text") << "00000000000" << 0 << "2"
                                        << "";
    }
    void sinCandidaturas()
    {
        QFETCH(QString, clave);
        QFETCH(int, nivel);
        QFETCH(QString, tramo);
        QFETCH(QString, texto);
        auto *v = carga(clave, nivel, tramo);
        QCOMPARE(dialogos->llamadas.size(), 1);
        QCOMPARE(dialogos->llamadas[0].texto, texto);
        QCOMPARE(dialogos->llamadas[0].icono, ui::IconoMensaje::Informacion);
        // The window stays visible and enabled after the message, with zero rows.
        QVERIFY(v->isVisible() && v->isEnabled());
        QCOMPARE(v->Data1.Recordset.recordCount(), 0);
    }

    void altoDeLaRejilla_data()
    {
        QTest::addColumn<int>("filas");
        QTest::addColumn<int>("alto");
        QTest::addColumn<bool>("barra");
        // Twelve rows fit in 240 pixels with no scrollbar; a thirteenth is expected to cap the
        // height at 241 with the scrollbar always on, while the width stays at 773.
        QTest::newRow("12 rows") << 12 << 240 << false;
        QTest::newRow("13 rows") << 13 << 241 << true;
    }
    void altoDeLaRejilla()
    {
        QFETCH(int, filas);
        QFETCH(int, alto);
        QFETCH(bool, barra);
        for (int i = 0; i < filas; ++i) {
            // Codes are "1" plus i padded to three digits: i = 7 gives "1007".
            const QString c = QStringLiteral("1%1").arg(i, 3, 10, QLatin1Char('0'));
            fixtures::insertaFila(*base, QStringLiteral("CANDIDATURAS"),
                                  {{"CANDIDATURA", c}, {"DENOMINACION", c}});
            // The Girona municipio has no candidatures of its own, so the grid holds exactly the
            // inserted rows, each with distinct votes 100 + i.
            fixtures::insertaResultado(*base, 3, QStringLiteral("09172007900"), QStringLiteral("4"), c,
                                       100 + i, 1.0, 0);
        }
        auto *v = carga(QStringLiteral("09172007900"), 3);
        QCOMPARE(v->Grid_Escrutinio->height(), alto);
        QCOMPARE(v->Grid_Escrutinio->width(), 773);
        QCOMPARE(v->Grid_Escrutinio->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, barra);
    }
};

// QTEST_MAIN supplies main(), and the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(TstEscrutinio)
#include "tst_escrutinio.moc"
