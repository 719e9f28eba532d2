// D'Hondt allocation through the working table of quotients, case by case.

#include "platform/db/Database.h"
#include "simulation/Analisis.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using Analisis::FilaReparto;

namespace
{

// The distance of row i as the allocation itself gives it: the fewest votes
// that, added to the row and to the valid votes, give it more seats than it
// holds under RepartoDHondt; -1 when none do. With a code to each row more
// votes never cost a list a seat, so they are found by halving. Where rows
// share a code, the votes added can push a row of the list's own code under
// the threshold and take a seat away again: every count is tried in turn,
// up to one past which the row, over the threshold and with a quotient for
// the seat above every row's votes, wins if it ever does.
qint64 distanciaPorReparto(const QVector<FilaReparto> &filas, const QVector<int> &escanos, int i,
                           qint64 validos, int umbral, bool codigoRepetido)
{
    const qint64 total = std::accumulate(escanos.begin(), escanos.end(), qint64(0));
    const auto gana = [&](qint64 x) {
        QVector<FilaReparto> f = filas;
        f[i].votos += x;
        return Analisis::RepartoDHondt(f, validos + x, total, umbral).escanos[i] > escanos[i];
    };
    if (codigoRepetido) {
        qint64 masVotos = 0;
        for (const FilaReparto &f : filas)
            masVotos = std::max(masVotos, f.votos);
        const qint64 tope = (escanos[i] + 1) * (masVotos + 1) + validos;
        for (qint64 x = 0; x <= tope; ++x)
            if (gana(x))
                return x;
        return -1;
    }
    qint64 alto = 1;
    while (!gana(alto))
        if ((alto *= 2) > (qint64(1) << 40))
            return -1;
    qint64 bajo = -1;
    while (alto - bajo > 1) {
        const qint64 medio = bajo + (alto - bajo) / 2;
        (gana(medio) ? alto : bajo) = medio;
    }
    return alto;
}

} // namespace

class TstReparto : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::shared_ptr<db::Database> base;

  private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        base = db::Database::crea(dir.filePath(QStringLiteral("analisis.mdb")));
        Analisis::CreaTablasAnalisis(*base);
    }

    void reparto_data()
    {
        QTest::addColumn<QList<qint64>>("votos");
        QTest::addColumn<qint64>("validos");
        QTest::addColumn<int>("escanos");
        QTest::addColumn<int>("umbral");
        QTest::addColumn<QList<int>>("esperado");

        // 100 valid votes (the rest blank): B has exactly 5 %, C 4 %.
        QTest::newRow("exactly at the threshold takes part")
            << QList<qint64>{6, 5, 4} << qint64(100) << 2 << 5 << QList<int>{1, 1, 0};
        QTest::newRow("just below the threshold")
            << QList<qint64>{60, 4, 36} << qint64(100) << 3 << 5 << QList<int>{2, 0, 1};
        // Fourth seat: A's third quotient and B's second are both 100.
        QTest::newRow("tie for the last seat: more votes")
            << QList<qint64>{200, 300} << qint64(500) << 4 << 5 << QList<int>{1, 3};
        QTest::newRow("tie with equal votes: first row")
            << QList<qint64>{100, 100} << qint64(200) << 1 << 5 << QList<int>{1, 0};
        QTest::newRow("one list takes all")
            << QList<qint64>{96, 4} << qint64(100) << 5 << 5 << QList<int>{5, 0};
        QTest::newRow("none passes") << QList<qint64>{4, 4} << qint64(100) << 3 << 5 << QList<int>{0, 0};
        QTest::newRow("valid votes 0") << QList<qint64>{0, 0} << qint64(0) << 3 << 5 << QList<int>{0, 0};
        QTest::newRow("threshold 0, a list without votes")
            << QList<qint64>{10, 0} << qint64(10) << 2 << 0 << QList<int>{2, 0};
        QTest::newRow("one seat to the most voted")
            << QList<qint64>{30, 50, 20} << qint64(100) << 1 << 5 << QList<int>{0, 1, 0};
        // A municipio of 21 seats with real 2015-like figures.
        QTest::newRow("21 seats") << QList<qint64>{4872, 3561, 2403, 1210, 980, 610, 301} << qint64(14200)
                                  << 21 << 5 << QList<int>{8, 6, 4, 2, 1, 0, 0};
    }

    void reparto()
    {
        QFETCH(QList<qint64>, votos);
        QFETCH(qint64, validos);
        QFETCH(int, escanos);
        QFETCH(int, umbral);
        QFETCH(QList<int>, esperado);
        QVector<FilaReparto> filas;
        for (int i = 0; i < votos.size(); ++i)
            filas.append({QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')), votos[i]});
        const QVector<int> escanosPorFila = Analisis::AsignaEscanos(*base, filas, validos, escanos, umbral);
        QCOMPARE(QList<int>(escanosPorFila.begin(), escanosPorFila.end()), esperado);
        int total = 0;
        for (int e : escanosPorFila)
            total += e;
        const bool algunaPasa = std::any_of(esperado.begin(), esperado.end(), [](int e) { return e > 0; });
        QCOMPARE(total, algunaPasa ? escanos : 0);
    }

    // The quotients of the last allocation stay in the table, unrounded,
    // in row order and by ascending divisor; an earlier allocation's go.
    void cocientesGuardados()
    {
        (void)Analisis::AsignaEscanos(*base, {{QStringLiteral("0001"), 10}}, 10, 3, 5);
        (void)Analisis::AsignaEscanos(*base, {{QStringLiteral("0001"), 6}, {QStringLiteral("0002"), 5}}, 11,
                                      2, 5);
        const db::Recordset r =
            base->consulta(QStringLiteral("SELECT CANDIDATURA, COCIENTE FROM COCIENTES ORDER BY rowid"));
        QCOMPARE(r.recordCount(), 4);
        const QStringList candidaturas{QStringLiteral("0001"), QStringLiteral("0001"), QStringLiteral("0002"),
                                       QStringLiteral("0002")};
        const QList<double> cocientes{6.0, 3.0, 5.0, 2.5};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(r.valor(i, 0).toString(), candidaturas[i]);
            QCOMPARE(r.valor(i, 1).toDouble(), cocientes[i]);
        }
        (void)Analisis::AsignaEscanos(*base, {{QStringLiteral("0001"), 4}}, 100, 2, 5);
        QCOMPARE(base->consulta(QStringLiteral("SELECT COUNT(*) FROM COCIENTES")).valor(0, 0).toInt(), 0);
    }

    // A seat count past the bound is refused before anything is written,
    // whoever asks: no stream of quotients for a count typed unchecked.
    void rechazaEscanosFueraDeRango_data()
    {
        QTest::addColumn<qint64>("escanos");
        QTest::newRow("one past the bound") << qint64(Analisis::kEscanosMaximos) + 1;
        QTest::newRow("nine digits") << qint64(999999999);
    }
    void rechazaEscanosFueraDeRango()
    {
        QFETCH(qint64, escanos);
        (void)Analisis::AsignaEscanos(*base, {{QStringLiteral("0001"), 10}}, 10, 3, 5);
        try {
            (void)Analisis::AsignaEscanos(*base, {{QStringLiteral("0001"), 10}}, 10, escanos, 5);
            QFAIL("the allocation took the seat count");
        } catch (const Analisis::EscanosFueraDeRango &e) {
            QCOMPARE(e.pedidos(), escanos);
        }
        QCOMPARE(base->consulta(QStringLiteral("SELECT COUNT(*) FROM COCIENTES")).valor(0, 0).toInt(), 3);
    }

    // Thousands of seats (a provincia or the total) among many lists with
    // no threshold: still exactly n seats, quickly.
    void muchosEscanos()
    {
        QVector<FilaReparto> filas;
        qint64 validos = 0;
        for (int i = 0; i < 300; ++i) {
            const qint64 v = 1000 + (i * 7919) % 500000;
            filas.append({QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), v});
            validos += v;
        }
        const QVector<int> e = Analisis::AsignaEscanos(*base, filas, validos, 9000, 0);
        QCOMPARE(std::accumulate(e.begin(), e.end(), 0), 9000);
        // Every list's seats agree with its votes over the last quotient.
        double ultimo = 1e300;
        for (int i = 0; i < filas.size(); ++i)
            if (e[i] > 0)
                ultimo = std::min(ultimo, double(filas[i].votos) / e[i]);
        for (int i = 0; i < filas.size(); ++i)
            QVERIFY2(double(filas[i].votos) / (e[i] + 1) <= ultimo, qPrintable(filas[i].candidatura));
    }

    // Rows that share a code: the first holds the code's seats, the others
    // none, and the votes added to the first can push another row of the
    // code under the threshold. 490 valid votes, 11 seats: A 9, C 2, the
    // last seat A's ninth quotient (25.8). C wins a third at +15 (52 / 2 =
    // 26), loses it at +31, when its second row falls under 5 % of 521, and
    // wins it again at +41.
    void distanciasCodigoRepetido_data()
    {
        QTest::addColumn<QStringList>("codigos");
        QTest::addColumn<QList<qint64>>("votos");
        QTest::addColumn<qint64>("validos");
        QTest::addColumn<int>("escanos");
        QTest::addColumn<int>("umbral");
        QTest::addColumn<QList<qint64>>("esperadas"); // -1 for none
        QTest::newRow("a seat won before the code's other row falls")
            << QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("C")}
            << QList<qint64>{232, 37, 26} << qint64(490) << 11 << 5 << QList<qint64>{0, 15, -1};
        // Code C holds 15 seats up to +34, 16 from +35 to +45, 15 again from
        // +46 (C 44 falls under the threshold) and 16 from +58: the spans
        // must break at every fall of the code's other rows, not the first.
        QTest::newRow("a code in three rows, the seat lost and won again")
            << QStringList{QStringLiteral("L2"), QStringLiteral("C"), QStringLiteral("C"),
                           QStringLiteral("C")}
            << QList<qint64>{410, 307, 44, 42} << qint64(835) << 33 << 5 << QList<qint64>{0, 35, -1, -1};
    }
    void distanciasCodigoRepetido()
    {
        QFETCH(QStringList, codigos);
        QFETCH(QList<qint64>, votos);
        QFETCH(qint64, validos);
        QFETCH(int, escanos);
        QFETCH(int, umbral);
        QFETCH(QList<qint64>, esperadas);
        QVector<FilaReparto> filas;
        for (int i = 0; i < votos.size(); ++i)
            filas.append({codigos[i], votos[i]});
        const QVector<int> e = Analisis::RepartoDHondt(filas, validos, escanos, umbral).escanos;
        const QVector<std::optional<qint64>> d = Analisis::DistanciasUltimoEscano(filas, e, validos, umbral);
        QList<qint64> dadas;
        for (const std::optional<qint64> &x : d)
            dadas << (x ? *x : -1);
        QCOMPARE(dadas, esperadas);
    }

    // Distances to the last seat against the allocation itself, on many
    // small municipios drawn at random (a fixed seed): votes in steps of 10,
    // so that equal quotients abound, lists near the threshold that the
    // votes added push out of play, seats as the allocation gives them or
    // shifted from one list to another. The list of the last seat shows 0;
    // a list that holds every seat, or rows that share a code beyond the
    // first of them, show none.
    void distanciasComoElReparto_data()
    {
        QTest::addColumn<int>("umbral");
        QTest::addColumn<int>("repetido"); // 0 none, 1 any row, 2 one just over the threshold
        QTest::newRow("threshold 5 %") << 5 << 0;
        QTest::newRow("threshold 3 %") << 3 << 0;
        QTest::newRow("no threshold") << 0 << 0;
        QTest::newRow("a code in two rows") << 5 << 1;
        QTest::newRow("a code in two rows, one near the threshold") << 5 << 2;
    }
    void distanciasComoElReparto()
    {
        QFETCH(int, umbral);
        QFETCH(int, repetido);
        const bool codigoRepetido = repetido > 0;
        QRandomGenerator azar(20150524);
        for (int caso = 0; caso < 600; ++caso) {
            const int listas = 2 + int(azar.bounded(7));
            QVector<FilaReparto> filas;
            qint64 validos = azar.bounded(40);
            for (int i = 0; i < listas; ++i) {
                // One list in three small, near the threshold of what the others make.
                const qint64 v = azar.bounded(3) == 0 ? 10 * azar.bounded(1, 8) : 10 * azar.bounded(1, 60);
                filas.append({QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0')), v});
                validos += v;
            }
            if (codigoRepetido) {
                FilaReparto &otra = filas[1 + int(azar.bounded(listas - 1))];
                otra.candidatura = filas[0].candidatura;
                if (repetido == 2) { // a few votes over the threshold, so that votes added soon push it out
                    validos -= otra.votos;
                    otra.votos = (umbral * validos + 99 - umbral) / (100 - umbral) + azar.bounded(8);
                    validos += otra.votos;
                }
            }
            const int n = 1 + int(azar.bounded(20));
            QVector<int> escanos = Analisis::RepartoDHondt(filas, validos, n, umbral).escanos;
            if (std::accumulate(escanos.begin(), escanos.end(), 0) == 0)
                continue;
            if (azar.bounded(4) == 0) { // a seat held otherwise than the votes give it
                const int de = int(azar.bounded(listas)), a = int(azar.bounded(listas));
                if (escanos[de] > 0) {
                    --escanos[de];
                    ++escanos[a];
                }
            }
            const QVector<std::optional<qint64>> d =
                Analisis::DistanciasUltimoEscano(filas, escanos, validos, umbral);
            const int ultimo = Analisis::RepartoDHondt(filas, validos, n, umbral).ultimo;
            for (int i = 0; i < listas; ++i) {
                const qint64 esperada =
                    i == ultimo ? 0 : distanciaPorReparto(filas, escanos, i, validos, umbral, codigoRepetido);
                const qint64 dada = d[i] ? *d[i] : -1;
                if (dada != esperada) {
                    QStringList votos;
                    for (int k = 0; k < listas; ++k)
                        votos << QStringLiteral("%1:%2/%3")
                                     .arg(filas[k].candidatura)
                                     .arg(filas[k].votos)
                                     .arg(escanos[k]);
                    QFAIL(qPrintable(
                        QStringLiteral("case %1, valid %2, lists %3, row %4: %5 given, %6 expected")
                            .arg(caso)
                            .arg(validos)
                            .arg(votos.join(u' '))
                            .arg(i)
                            .arg(dada)
                            .arg(esperada)));
                }
            }
        }
    }
};

QTEST_GUILESS_MAIN(TstReparto)
#include "tst_reparto.moc"
