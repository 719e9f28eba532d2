// Checks over the databases the build makes, as the builder wrote them (the
// copy beside the program is the program's to change): the official totals,
// sums between levels and bands, the pairing of the two elections, the odd
// cases of the source, and that the queries of the result windows find their
// rows.
#include "Fuentes.h"
#include "platform/db/Database.h"

#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Folder of the built program, from VT_BIN_DIR. The data copies are in its Datos subfolder, and
// the settings file read by passwordFingerprintMatchesShippedSettings is beside it.
QString binDir()
{
    return qEnvironmentVariable("VT_BIN_DIR");
}

// Where the builder writes the databases.
QString builtDir()
{
    // Fixed when the test is built through the VT_SAMPLE_DB_DIR macro, not read from the
    // environment as the other two folders are.
    return QStringLiteral(VT_SAMPLE_DB_DIR);
}

QString sourceDir()
{
    // Source tree, from VT_SOURCE_DIR. It holds the official CSV files, the text TSV files and the
    // schemas the builder reads.
    return qEnvironmentVariable("VT_SOURCE_DIR");
}

} // namespace

// Each test queries the three read-only connections that initTestCase opens. run, value and count
// end the whole run with qFatal on any SQL error, so a broken query cannot pass as zero rows.
class TstSampledbData : public QObject
{
    Q_OBJECT

    QSqlDatabase open(const QString &name)
    {
        // The connection is named after its file, so run can find it again with
        // QSqlDatabase::database(name). Opening read-only keeps every test from changing the
        // builder's output.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(builtDir() + QLatin1Char('/') + name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // qFatal ends the run at once, because every later test needs all three connections.
        if (!db.open())
            qFatal("cannot open %s", qPrintable(name));
        return db;
    }

    QSqlQuery run(const QString &sql, const QVariantList &values = {}, const QString &base = {})
    {
        // An empty base selects Vortane2015.mdb, the results database; queries on idiomas.mdb and
        // analisis.mdb must name their file.
        QSqlQuery q(QSqlDatabase::database(base.isEmpty() ? QStringLiteral("Vortane2015.mdb") : base));
        q.prepare(sql);
        // Values bind positionally, in order, to the ? placeholders of the statement.
        for (const QVariant &v : values)
            q.addBindValue(v);
        // A failed query would otherwise have no rows, and count would return 0, which most checks
        // here take as success.
        if (!q.exec())
            qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q;
    }

    QVariant value(const QString &sql, const QVariantList &values = {}, const QString &base = {})
    {
        QSqlQuery q = run(sql, values, base);
        // First column of the first row, or a null QVariant when there is no row. A null converts
        // to 0 or to an empty string, and the callers compare with those.
        return q.next() ? q.value(0) : QVariant();
    }

    // Rows are counted by stepping through them, because the SQLite driver does not report
    // QSqlQuery::size(). Most checks select 1 for each row that breaks a rule and expect 0.
    qint64 count(const QString &sql, const QVariantList &values = {}, const QString &base = {})
    {
        QSqlQuery q = run(sql, values, base);
        qint64 n = 0;
        while (q.next())
            ++n;
        return n;
    }

  private slots:
    void initTestCase()
    {
        // Built, and copied into the data folder beside the program.
        for (const char *f : {"Vortane2015.mdb", "idiomas.mdb", "analisis.mdb"})
            for (const QString &dir : {builtDir(), binDir() + QStringLiteral("/Datos")})
                QVERIFY2(QFile::exists(dir + QLatin1Char('/') + QLatin1String(f)), f);
        open(QStringLiteral("Vortane2015.mdb"));
        open(QStringLiteral("idiomas.mdb"));
        open(QStringLiteral("analisis.mdb"));
    }

    void officialTotals_data()
    {
        QTest::addColumn<QString>("autonomia");
        QTest::addColumn<QString>("year");
        QTest::addColumn<qint64>("censo");
        QTest::addColumn<qint64>("votos");
        QTest::addColumn<qint64>("escanos");
        QTest::addColumn<double>("participacion");
        // The total ('00') and autonomía '09' must carry the same figures. ACT and ANT are the
        // column suffixes of the 2015 and 2011 elections.
        for (const char *aut : {"00", "09"}) {
            QTest::addRow("%s 2015", aut)
                << aut << "ACT" << qint64(5376553) << qint64(3145789) << qint64(9077) << 58.51;
            QTest::addRow("%s 2011", aut)
                << aut << "ANT" << qint64(5307677) << qint64(2919842) << qint64(9137) << 55.01;
        }
    }

    void officialTotals()
    {
        QFETCH(QString, autonomia);
        QFETCH(QString, year);
        // The year suffix is spliced into the column names with arg, and the autonomía is bound as
        // a value. The remaining keys pick the territory's top row at band '0'.
        QSqlQuery q =
            run(QStringLiteral("SELECT CENSO_%1, VOTOS_%1, ESCA_%1, PVOTOS_%1, PCENSO_%1 FROM ESCRUTINIO "
                               "WHERE CLAVE = 0 AND AUTONOMIA = ? AND PROVINCIA = '00' AND COMARCA = '00' "
                               "AND MUNICIPIO = '000' AND DISTRITO = '00' AND TRAMO = '0'")
                    .arg(year),
                {autonomia});
        QVERIFY(q.next());
        QTEST(q.value(0).toLongLong(), "censo");
        QTEST(q.value(1).toLongLong(), "votos");
        QTEST(q.value(2).toLongLong(), "escanos");
        QTEST(q.value(3).toDouble(), "participacion");
        // At a territory's own top row the census share covers the whole census, so it is exactly
        // 100.
        QCOMPARE(q.value(4).toDouble(), 100.0);
    }

    void territoriesOfEveryLevel_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<qint64>("ambitos");
        QTest::addColumn<int>("clave");
        QTest::addColumn<qint64>("escrutinio");
        // Each row gives a WHERE that picks the territories of one level, the number of AMBITOS
        // rows it must find, that level's CLAVE in ESCRUTINIO, and the number of result rows
        // expected. Above the municipio each territory has six result rows, one per band, so there
        // are 4 x 6 = 24 for provincias and 42 x 6 = 252 for comarcas. Municipios and districts
        // have one row each.
        QTest::newRow("total") << "AUTONOMIA = '00'" << qint64(1) << 0 << qint64(6);
        QTest::newRow("autonomia") << "AUTONOMIA = '09' AND PROVINCIA = '00' AND COMARCA = '00'" << qint64(1)
                                   << 0 << qint64(6);
        QTest::newRow("provincias") << "PROVINCIA <> '00' AND MUNICIPIO = '000'" << qint64(4) << 1
                                    << qint64(24);
        QTest::newRow("comarcas") << "PROVINCIA = '00' AND COMARCA <> '00'" << qint64(42) << 2 << qint64(252);
        QTest::newRow("municipios") << "MUNICIPIO <> '000' AND DISTRITO = '00'" << qint64(947) << 3
                                    << qint64(947);
        QTest::newRow("distritos") << "DISTRITO <> '00'" << qint64(10) << 4 << qint64(10);
    }

    void territoriesOfEveryLevel()
    {
        QFETCH(QString, where);
        QFETCH(int, clave);
        QTEST(count(QStringLiteral("SELECT 1 FROM AMBITOS WHERE ") + where), "ambitos");
        // The same WHERE is appended after CLAVE in ESCRUTINIO, so it may name only columns that
        // both tables have.
        QTEST(count(QStringLiteral("SELECT 1 FROM ESCRUTINIO WHERE CLAVE = ? AND ") + where, {clave}),
              "escrutinio");
    }

    void municipiosCarryComarcaAndBand()
    {
        // Each municipio's result rows carry the band and comarca its AMBITOS row has.
        QCOMPARE(
            count(QStringLiteral(
                "SELECT 1 FROM ESCRUTINIO e WHERE e.CLAVE IN (3, 4) AND NOT EXISTS (SELECT 1 FROM AMBITOS a "
                "WHERE a.AUTONOMIA = e.AUTONOMIA AND a.PROVINCIA = e.PROVINCIA AND a.COMARCA = e.COMARCA AND "
                "a.MUNICIPIO = e.MUNICIPIO AND a.DISTRITO = e.DISTRITO AND a.TRAMO = e.TRAMO)")),
            qint64(0));
        // Likewise, every municipio or district row in RESULTADOS needs an ESCRUTINIO row with the
        // same CLAVE and keys.
        QCOMPARE(
            count(QStringLiteral(
                "SELECT 1 FROM RESULTADOS r WHERE r.CLAVE IN (3, 4) AND NOT EXISTS (SELECT 1 FROM ESCRUTINIO "
                "e "
                "WHERE e.CLAVE = r.CLAVE AND e.AUTONOMIA = r.AUTONOMIA AND e.PROVINCIA = r.PROVINCIA AND "
                "e.COMARCA = r.COMARCA AND e.MUNICIPIO = r.MUNICIPIO AND e.DISTRITO = r.DISTRITO AND "
                "e.TRAMO = r.TRAMO)")),
            qint64(0));
        // A spot check that one district of Barcelona carries band '5' in AMBITOS.
        QCOMPARE(
            value(QStringLiteral("SELECT TRAMO FROM AMBITOS WHERE PROVINCIA = '08' AND MUNICIPIO = '019' AND "
                                 "DISTRITO = '03'"))
                .toString(),
            QStringLiteral("5"));
    }

    // The official files put the municipios that elect on open lists in a
    // file of their own (11); the program knows them by their population
    // band "1", which the builder takes from the population: both name the
    // same 188.
    void openListMunicipiosAreBandOne()
    {
        const sampledb::CsvTable oficial = sampledb::CsvTable::read(
            sourceDir() + QStringLiteral("/data/source/results/cat_2015_municipios.csv"));
        QStringList abiertas;
        int municipios = 0;
        for (int i = 0; i < oficial.rowCount(); ++i) {
            // Rows with distrito '99' are taken as municipio totals. Exactly 947 of them must
            // exist, the same number of municipios that AMBITOS holds, and 188 of them come from
            // file 11.
            if (oficial.field(i, QStringLiteral("distrito")) != QLatin1String("99"))
                continue;
            ++municipios;
            if (oficial.field(i, QStringLiteral("fichero")) == QLatin1String("11"))
                abiertas << oficial.field(i, QStringLiteral("ine"));
        }
        QCOMPARE(municipios, 947);
        QCOMPARE(abiertas.size(), 188);
        QStringList tramo1;
        QSqlQuery q =
            run(QStringLiteral("SELECT PROVINCIA || MUNICIPIO FROM AMBITOS WHERE MUNICIPIO <> '000' "
                               "AND DISTRITO = '00' AND TRAMO = '1'"));
        while (q.next())
            tramo1 << q.value(0).toString();
        // Both lists are sorted so that order does not matter. Each AMBITOS key is the provincia
        // code followed by the municipio code, and it must equal the CSV's ine field.
        abiertas.sort();
        tramo1.sort();
        QCOMPARE(tramo1, abiertas);
    }

    void upperLevelsAreSumsOfMunicipios_data()
    {
        QTest::addColumn<QString>("column");
        // Nine columns times two election suffixes give 18 rows.
        for (const char *c :
             {"CENSO", "MESAS", "VOTOS", "VCAND", "VNULOS", "VBLAN", "ESCA", "ABSTENCION", "PRESENCIA_14"})
            for (const char *y : {"_ACT", "_ANT"})
                QTest::addRow("%s%s", c, y) << QString::fromLatin1(c) + QLatin1String(y);
    }

    void upperLevelsAreSumsOfMunicipios()
    {
        // A row at band '0' is compared with the sum over all of its municipios; a row at any
        // other band only with the municipios of that band. CLAVE 1 rows match municipios by
        // provincia and CLAVE 2 rows by comarca. TOTAL returns 0.0 rather than NULL when nothing
        // matches, so a territory with no municipios in a band must hold 0.
        QFETCH(QString, column);
        // Provincias and comarcas, every band.
        const QString perTerritory = QStringLiteral(
            "SELECT 1 FROM ESCRUTINIO t WHERE t.CLAVE IN (1, 2) AND t.%1 <> (SELECT TOTAL(m.%1) FROM "
            "ESCRUTINIO m "
            "WHERE m.CLAVE = 3 AND (t.TRAMO = '0' OR m.TRAMO = t.TRAMO) AND "
            "((t.CLAVE = 1 AND m.PROVINCIA = t.PROVINCIA) OR (t.CLAVE = 2 AND m.COMARCA = t.COMARCA)))");
        QCOMPARE(count(perTerritory.arg(column)), qint64(0));
        // The total and the autonomía, every band.
        const QString whole =
            QStringLiteral("SELECT 1 FROM ESCRUTINIO t WHERE t.CLAVE = 0 AND t.%1 <> (SELECT "
                           "TOTAL(m.%1) FROM ESCRUTINIO m WHERE m.CLAVE = 3 AND "
                           "(t.TRAMO = '0' OR m.TRAMO = t.TRAMO))");
        QCOMPARE(count(whole.arg(column)), qint64(0));
        // Band rows add up to band 0.
        const QString bands = QStringLiteral(
            "SELECT 1 FROM ESCRUTINIO t WHERE t.CLAVE IN (0, 1, 2) AND t.TRAMO = '0' AND t.%1 <> (SELECT "
            "TOTAL(b.%1) FROM ESCRUTINIO b WHERE b.CLAVE = t.CLAVE AND b.AUTONOMIA = t.AUTONOMIA AND "
            "b.PROVINCIA = t.PROVINCIA AND b.COMARCA = t.COMARCA AND b.TRAMO <> '0')");
        QCOMPARE(count(bands.arg(column)), qint64(0));
    }

    void groupVotesAddUpToListVotes_data()
    {
        QTest::addColumn<QString>("table");
        // table picks the election and upper the rows above the municipio. RESULTADOS_ANT is
        // queried without CLAVE, so its municipios are chosen as MUNICIPIO <> '000' with DISTRITO
        // = '00'.
        QTest::addColumn<QString>("upper");
        QTest::newRow("2015, provincias and comarcas") << "RESULTADOS"
                                                       << "CLAVE IN (1, 2)";
        QTest::newRow("2015, total") << "RESULTADOS"
                                     << "CLAVE = 0";
        QTest::newRow("2011, total and provincias") << "RESULTADOS_ANT"
                                                    << "MUNICIPIO = '000'";
    }

    void groupVotesAddUpToListVotes()
    {
        QFETCH(QString, table);
        QFETCH(QString, upper);
        // The sum of every upper row, "others" included, is the sum of the
        // list votes of its municipios, band by band.
        const QString own = table == QLatin1String("RESULTADOS") ? QStringLiteral("CLAVE, ") : QString();
        const QString municipio = table == QLatin1String("RESULTADOS")
                                      ? QStringLiteral("m.CLAVE = 3")
                                      : QStringLiteral("m.MUNICIPIO <> '000' AND "
                                                       "m.DISTRITO = '00'");
        // %1 is the table, %2 the upper rows, %3 the municipio filter, and %4 adds CLAVE to the
        // grouping for RESULTADOS. The inner query sums each upper territory's candidature rows
        // per band, 'others' included. The outer query compares that sum with the municipios' list
        // votes: all of them for the total and the autonomía, otherwise those of the same
        // provincia or comarca. In RESULTADOS_ANT the 2011 votes are in VOTOS_ACT.
        const QString sql =
            QStringLiteral(
                "SELECT 1 FROM (SELECT %4AUTONOMIA, PROVINCIA, COMARCA, TRAMO, SUM(VOTOS_ACT) AS V FROM "
                "%1 WHERE %2 AND MUNICIPIO = '000' GROUP BY %4AUTONOMIA, PROVINCIA, COMARCA, TRAMO) t "
                "WHERE t.V <> (SELECT TOTAL(m.VOTOS_ACT) FROM %1 m WHERE %3 AND "
                "(t.TRAMO = '0' OR m.TRAMO = t.TRAMO) AND (t.AUTONOMIA = '00' OR "
                "(t.PROVINCIA = '00' AND t.COMARCA = '00') OR (t.PROVINCIA <> '00' AND "
                "m.PROVINCIA = t.PROVINCIA) OR (t.COMARCA <> '00' AND m.COMARCA = t.COMARCA)))")
                .arg(table, upper, municipio, own);
        QCOMPARE(count(sql), qint64(0));
        // Guards against the sum check passing because the selection is empty.
        QVERIFY(count(QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND MUNICIPIO = '000'").arg(table, upper)) >
                0);
    }

    // The 0.5 % threshold is checked in whole numbers as 200 x votes < candidature plus blank
    // votes. With 2,500 such votes, a group of 12 without seats (2,400 < 2,500) must be among the
    // others, while one of 13 (2,600) may stand alone.
    void smallGroupsGoToOthers()
    {
        // Above the municipio no group under 0.5 % without seats is shown on its own ...
        QCOMPARE(count(QStringLiteral(
                     "SELECT 1 FROM RESULTADOS r JOIN ESCRUTINIO e ON e.CLAVE = r.CLAVE AND e.AUTONOMIA = "
                     "r.AUTONOMIA AND e.PROVINCIA = r.PROVINCIA AND e.COMARCA = r.COMARCA AND e.MUNICIPIO = "
                     "r.MUNICIPIO AND e.DISTRITO = r.DISTRITO AND e.TRAMO = r.TRAMO WHERE r.CLAVE IN (0, 1, "
                     "2) AND "
                     "r.CANDIDATURA <> '3998' AND r.ESCA_ACT = 0 AND 200 * r.VOTOS_ACT < e.VCAND_ACT + "
                     "e.VBLAN_ACT")),
                 qint64(0));
        // ... nor is a group with seats put among the others ...
        QCOMPARE(
            count(QStringLiteral("SELECT 1 FROM RESULTADOS WHERE CANDIDATURA = '3998' AND ESCA_ACT <> 0")),
            qint64(0));
        // ... and the municipio and district rows are per list, never "others".
        QCOMPARE(
            count(QStringLiteral("SELECT 1 FROM RESULTADOS WHERE CLAVE IN (3, 4) AND CANDIDATURA = '3998'")),
            qint64(0));
        // '3998' is the code of the 'others' row, with sigla OTROS. The total must contain one, so
        // the grouping is shown to have happened.
        QCOMPARE(
            value(QStringLiteral("SELECT SIGLA FROM CANDIDATURAS WHERE CANDIDATURA = '3998'")).toString(),
            QStringLiteral("OTROS"));
        QVERIFY(count(QStringLiteral("SELECT 1 FROM RESULTADOS WHERE CLAVE = 0 AND CANDIDATURA = '3998'")) >
                0);
    }

    void oneWinnerPerTerritoryAndBand()
    {
        const QString groups =
            QStringLiteral("GROUP BY CLAVE, AUTONOMIA, PROVINCIA, COMARCA, MUNICIPIO, DISTRITO, TRAMO");
        // Each territory and band with any 2015 votes must have exactly one 2015 winner. In 2011 a
        // group may have no winner, as La Vilella Alta below shows, but never two.
        QCOMPARE(count(QStringLiteral("SELECT 1 FROM RESULTADOS %1 HAVING MAX(VOTOS_ACT) > 0 AND "
                                      "SUM(GANADOR_ACT) <> 1")
                           .arg(groups)),
                 qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT 1 FROM RESULTADOS %1 HAVING SUM(GANADOR_ANT) > 1").arg(groups)),
                 qint64(0));
        // The winner is the most voted, ties going to the lower code.
        QCOMPARE(
            count(QStringLiteral(
                "SELECT 1 FROM RESULTADOS w JOIN RESULTADOS o ON o.CLAVE = w.CLAVE AND o.AUTONOMIA = "
                "w.AUTONOMIA AND o.PROVINCIA = w.PROVINCIA AND o.COMARCA = w.COMARCA AND o.MUNICIPIO = "
                "w.MUNICIPIO AND o.DISTRITO = w.DISTRITO AND o.TRAMO = w.TRAMO AND o.CANDIDATURA <> '3998' "
                "WHERE w.GANADOR_ACT = 1 AND (o.VOTOS_ACT > w.VOTOS_ACT OR "
                "(o.VOTOS_ACT = w.VOTOS_ACT AND o.CANDIDATURA < w.CANDIDATURA))")),
            qint64(0));
        // The 'others' row is left out of the comparison joined above, so this check keeps it from
        // being flagged as the winner itself.
        QCOMPARE(
            count(QStringLiteral("SELECT 1 FROM RESULTADOS WHERE CANDIDATURA = '3998' AND GANADOR_ACT = 1")),
            qint64(0));
    }

    void barcelonaSeats()
    {
        const QString bcn = QStringLiteral("CLAVE = 3 AND PROVINCIA = '08' AND MUNICIPIO = '019'");
        QCOMPARE(value(QStringLiteral("SELECT ESCA_ACT FROM ESCRUTINIO WHERE ") + bcn).toInt(), 41);
        QCOMPARE(value(QStringLiteral("SELECT ESCA_ANT FROM ESCRUTINIO WHERE ") + bcn).toInt(), 41);
        QCOMPARE(
            value(QStringLiteral("SELECT ESCA_ACT FROM RESULTADOS WHERE GANADOR_ACT = 1 AND ") + bcn).toInt(),
            11);
        QCOMPARE(
            value(QStringLiteral("SELECT ESCA_ANT FROM RESULTADOS WHERE GANADOR_ANT = 1 AND ") + bcn).toInt(),
            14);
        // Barcelona's 2011 winner, read from the 2011 table where its seats are in ESCA_ACT, must
        // hold the 14 seats that the pairing gives as ESCA_ANT.
        QCOMPARE(
            value(QStringLiteral("SELECT ESCA_ACT FROM RESULTADOS_ANT WHERE PROVINCIA = '08' AND MUNICIPIO = "
                                 "'019' AND DISTRITO = '00' ORDER BY VOTOS_ACT DESC LIMIT 1"))
                .toInt(),
            14);
    }

    // Each row names one result row by level, provincia, municipio, band and sigla, and gives the
    // 2011 votes and seats the pairing must attach to it. Null QVariants mean there is no 2011
    // counterpart, so both columns must be NULL.
    void previousFiguresOfTheSameParty_data()
    {
        QTest::addColumn<int>("clave");
        QTest::addColumn<QString>("provincia");
        QTest::addColumn<QString>("municipio");
        QTest::addColumn<QString>("tramo");
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QVariant>("votosAnt");
        QTest::addColumn<QVariant>("escanosAnt");
        // Renamed parties and successors meet their 2011 figures.
        QTest::newRow("Barcelona en Comú, ICV-EUiA") << 3 << "08"
                                                     << "019"
                                                     << "5"
                                                     << "BARCELONA E" << QVariant(62979) << QVariant(5);
        QTest::newRow("PSC-CP, PSC-PM") << 3 << "08"
                                        << "019"
                                        << "5"
                                        << "PSC-CP" << QVariant(134193) << QVariant(11);
        QTest::newRow("ERC-MES, UpB-ERC") << 3 << "08"
                                          << "019"
                                          << "5"
                                          << "ERC-MES-Bcn" << QVariant(33900) << QVariant(2);
        QTest::newRow("CUP Capgirem, CUP-AB") << 3 << "08"
                                              << "019"
                                              << "5"
                                              << "CUP Capgire" << QVariant(11833) << QVariant(0);
        QTest::newRow("P.P. both years") << 3 << "08"
                                         << "019"
                                         << "5"
                                         << "P.P." << QVariant(104475) << QVariant(9);
        QTest::newRow("local list, spelt differently") << 3 << "08"
                                                       << "001"
                                                       << "3"
                                                       << "Ad'Ab" << QVariant(728) << QVariant(3);
        QTest::newRow("no 2011 counterpart") << 3 << "08"
                                             << "019"
                                             << "5"
                                             << "EV-AE" << QVariant() << QVariant();
        QTest::newRow("head's abbreviation grown: PXC&VECINOS, PxC")
            << 3 << "08"
            << "245"
            << "5"
            << "PXC&VECINOS" << QVariant(3519) << QVariant(3);
        QTest::newRow("local coalition of a party: P.P., PP-UPCx") << 3 << "43"
                                                                   << "050"
                                                                   << "2"
                                                                   << "P.P." << QVariant(375) << QVariant(3);
        // Above the municipio the national group carries its Catalan head's
        // name: PSC-CP, not PSOE.
        QTest::newRow("PSC-CP in Catalonia") << 0 << "00"
                                             << "000"
                                             << "0"
                                             << "PSC-CP" << QVariant(721595) << QVariant(2116);
        QTest::newRow("PP in Tarragona, with Creixell") << 1 << "43"
                                                        << "000"
                                                        << "0"
                                                        << "PP" << QVariant(37422) << QVariant(89);
        QTest::newRow("ENTESA in Catalonia") << 0 << "00"
                                             << "000"
                                             << "0"
                                             << "ENTESA" << QVariant(243282) << QVariant(405);
        QTest::newRow("CUP-PA in Catalonia") << 0 << "00"
                                             << "000"
                                             << "0"
                                             << "CUP-PA" << QVariant(62508) << QVariant(102);
    }

    void previousFiguresOfTheSameParty()
    {
        QFETCH(int, clave);
        QFETCH(QString, provincia);
        QFETCH(QString, municipio);
        QFETCH(QString, tramo);
        QFETCH(QString, sigla);
        QFETCH(QVariant, votosAnt);
        QFETCH(QVariant, escanosAnt);
        // With CLAVE 0, AUTONOMIA must be '00', so a level-0 row means the total and not the
        // autonomía row that shares its other keys.
        QSqlQuery q =
            run(QStringLiteral("SELECT r.VOTOS_ANT, r.ESCA_ANT FROM RESULTADOS r JOIN CANDIDATURAS c ON "
                               "c.CANDIDATURA = r.CANDIDATURA WHERE r.CLAVE = ? AND r.PROVINCIA = ? AND "
                               "r.MUNICIPIO = ? AND r.DISTRITO = '00' AND r.TRAMO = ? AND c.SIGLA = ? AND "
                               "(r.CLAVE <> 0 OR r.AUTONOMIA = '00')"),
                {clave, provincia, municipio, tramo, sigla});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).isNull(), votosAnt.isNull());
        QCOMPARE(q.value(1).isNull(), escanosAnt.isNull());
        if (!votosAnt.isNull()) {
            QCOMPARE(q.value(0).toInt(), votosAnt.toInt());
            QCOMPARE(q.value(1).toInt(), escanosAnt.toInt());
        }
        // A second match would mean the sigla is ambiguous in that scope, and the comparison above
        // would have checked an arbitrary row.
        QVERIFY(!q.next());
    }

    void previousElectionTableHoldsNoLaterFigures()
    {
        // The 2011 table may hold only its own year: no *_ANT figures and no candidature code of
        // '4000' or higher.
        QCOMPARE(
            count(QStringLiteral("SELECT 1 FROM RESULTADOS_ANT WHERE VOTOS_ANT IS NOT NULL OR PVOTOS_ANT IS "
                                 "NOT NULL OR ESCA_ANT IS NOT NULL OR CANDIDATURA >= '4000'")),
            qint64(0));
        // Its queries match rows without a comarca: no scope may find a party twice.
        QCOMPARE(
            count(QStringLiteral("SELECT 1 FROM RESULTADOS_ANT GROUP BY AUTONOMIA, PROVINCIA, MUNICIPIO, "
                                 "DISTRITO, TRAMO, CANDIDATURA HAVING COUNT(*) > 1")),
            qint64(0));
    }

    void oddCasesOfTheSourceSurvive()
    {
        // La Vilella Alta, 2011: five seats, not a single vote.
        QSqlQuery q =
            run(QStringLiteral("SELECT CENSO_ANT, VOTOS_ANT, ESCA_ANT, PVCAND_ANT FROM ESCRUTINIO WHERE "
                               "CLAVE = 3 AND PROVINCIA = '43' AND MUNICIPIO = '173'"));
        QVERIFY(q.next());
        QVERIFY(q.value(0).toInt() > 0);
        QCOMPARE(q.value(1).toInt(), 0);
        QCOMPARE(q.value(2).toInt(), 5);
        QVERIFY(q.value(3).isNull()); // no valid votes: no share
        QCOMPARE(
            value(QStringLiteral("SELECT TOTAL(VOTOS_ACT) FROM RESULTADOS_ANT WHERE PROVINCIA = '43' AND "
                                 "MUNICIPIO = '173'"))
                .toInt(),
            0);
        // With no votes, no 2011 winner is flagged in that municipio; oneWinnerPerTerritoryAndBand
        // allows this for 2011.
        QCOMPARE(value(QStringLiteral("SELECT TOTAL(GANADOR_ANT) FROM RESULTADOS WHERE CLAVE = 3 AND "
                                      "PROVINCIA = '43' AND MUNICIPIO = '173'"))
                     .toInt(),
                 0);
        // Argençola, open lists: the list votes do not add up to the votes to candidatures.
        QCOMPARE(
            value(QStringLiteral("SELECT VCAND_ACT FROM ESCRUTINIO WHERE CLAVE = 3 AND PROVINCIA = '08' AND "
                                 "MUNICIPIO = '008'"))
                .toInt(),
            137);
        // The list votes, 199, exceed VCAND, 137, and both must be kept as the source gives them.
        QCOMPARE(
            value(QStringLiteral("SELECT SUM(VOTOS_ACT) FROM RESULTADOS WHERE CLAVE = 3 AND PROVINCIA = '08' "
                                 "AND MUNICIPIO = '008'"))
                .toInt(),
            199);
        // An unreported 18:00 figure is missing, not zero, in the municipio.
        QCOMPARE(
            count(QStringLiteral("SELECT 1 FROM ESCRUTINIO WHERE CLAVE = 3 AND PRESENCIA_18_ANT IS NULL")),
            qint64(62));
        // 62 municipios have no 2011 18:00 figure, and none of them may carry 0 in its place.
        QCOMPARE(count(QStringLiteral("SELECT 1 FROM ESCRUTINIO WHERE CLAVE = 3 AND PRESENCIA_18_ANT = 0")),
                 qint64(0));
    }

    void windowQueriesFindTheirRows_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<qint64>("rows");
        // Shared select list. Each row adds the FROM and WHERE that one result window uses, and
        // the number of rows it must return.
        const QString head =
            QStringLiteral("SELECT '> ' || AMBITOS.NOMBRE, ESCRUTINIO.CENSO_ACT FROM ESCRUTINIO, ");
        // AUTONOMIAS is aliased as AMBITOS so that the shared select list's AMBITOS.NOMBRE
        // resolves.
        QTest::newRow("turnout, total")
            << head + QStringLiteral("AUTONOMIAS AS AMBITOS WHERE ESCRUTINIO.CLAVE = 0 AND "
                                     "ESCRUTINIO.AUTONOMIA <> '00' AND "
                                     "ESCRUTINIO.PROVINCIA = '00' AND ESCRUTINIO.MUNICIPIO = '000' AND "
                                     "ESCRUTINIO.TRAMO = '0' AND "
                                     "AMBITOS.AUTONOMIA = ESCRUTINIO.AUTONOMIA")
            << qint64(1);
        QTest::newRow("turnout, autonomía")
            << head + QStringLiteral(
                          "AMBITOS WHERE ESCRUTINIO.AUTONOMIA = '09' AND ESCRUTINIO.PROVINCIA <> '00' AND "
                          "ESCRUTINIO.COMARCA = "
                          "'00' AND ESCRUTINIO.MUNICIPIO = '000' AND ESCRUTINIO.DISTRITO = '00' AND "
                          "ESCRUTINIO.TRAMO = '0' AND "
                          "AMBITOS.AUTONOMIA = '09' AND AMBITOS.AUTONOMIA = ESCRUTINIO.AUTONOMIA AND "
                          "AMBITOS.PROVINCIA = "
                          "ESCRUTINIO.PROVINCIA AND AMBITOS.COMARCA = '00' AND AMBITOS.MUNICIPIO = '000' AND "
                          "AMBITOS.DISTRITO = '00'")
            << qint64(4);
        QTest::newRow("turnout, comarcas of the autonomía")
            << head + QStringLiteral("AMBITOS WHERE ESCRUTINIO.AUTONOMIA = '09' AND ESCRUTINIO.PROVINCIA = "
                                     "'00' AND ESCRUTINIO.COMARCA <> "
                                     "'00' AND ESCRUTINIO.MUNICIPIO = '000' AND ESCRUTINIO.DISTRITO = '00' "
                                     "AND ESCRUTINIO.TRAMO = '0' AND "
                                     "AMBITOS.AUTONOMIA = '09' AND AMBITOS.AUTONOMIA = ESCRUTINIO.AUTONOMIA "
                                     "AND AMBITOS.PROVINCIA = '00' "
                                     "AND AMBITOS.COMARCA = ESCRUTINIO.COMARCA AND AMBITOS.MUNICIPIO = '000' "
                                     "AND AMBITOS.DISTRITO = '00'")
            << qint64(42);
        // The municipio counts per provincia add up to 311 + 221 + 231 + 184 = 947, the number of
        // municipios.
        for (const auto &[p, n] : {std::pair{"08", 311}, {"17", 221}, {"25", 231}, {"43", 184}})
            QTest::addRow("turnout, municipios of %s", p)
                << head + QStringLiteral(
                              "AMBITOS WHERE ESCRUTINIO.AUTONOMIA = '09' AND ESCRUTINIO.PROVINCIA = '%1' "
                              "AND ESCRUTINIO.MUNICIPIO <> '000' AND ESCRUTINIO.DISTRITO = '00' AND "
                              "AMBITOS.AUTONOMIA = '09' AND AMBITOS.PROVINCIA = '%1' AND "
                              "AMBITOS.AUTONOMIA = ESCRUTINIO.AUTONOMIA AND AMBITOS.PROVINCIA = "
                              "ESCRUTINIO.PROVINCIA AND AMBITOS.MUNICIPIO = ESCRUTINIO.MUNICIPIO AND "
                              "AMBITOS.DISTRITO = ESCRUTINIO.DISTRITO")
                              .arg(QLatin1String(p))
                << qint64(n);
        QTest::newRow("turnout, districts")
            << head + QStringLiteral("AMBITOS WHERE ESCRUTINIO.AUTONOMIA = '09' AND ESCRUTINIO.PROVINCIA = "
                                     "'08' AND ESCRUTINIO.COMARCA = "
                                     "'13' AND ESCRUTINIO.MUNICIPIO = '019' AND ESCRUTINIO.DISTRITO <> '00' "
                                     "AND AMBITOS.AUTONOMIA = '09' AND "
                                     "AMBITOS.PROVINCIA = '08' AND AMBITOS.COMARCA = '13' AND "
                                     "AMBITOS.MUNICIPIO = '019' AND "
                                     "AMBITOS.DISTRITO <> '00' AND AMBITOS.AUTONOMIA = ESCRUTINIO.AUTONOMIA "
                                     "AND AMBITOS.PROVINCIA = "
                                     "ESCRUTINIO.PROVINCIA AND AMBITOS.COMARCA = ESCRUTINIO.COMARCA AND "
                                     "AMBITOS.MUNICIPIO = "
                                     "ESCRUTINIO.MUNICIPIO AND AMBITOS.DISTRITO = ESCRUTINIO.DISTRITO")
            << qint64(10);
        QTest::newRow("turnout, comarca")
            << head +
                   QStringLiteral(
                       "AMBITOS WHERE ESCRUTINIO.AUTONOMIA = '09' AND ESCRUTINIO.COMARCA = '13' AND "
                       "ESCRUTINIO.MUNICIPIO <> "
                       "'000' AND ESCRUTINIO.DISTRITO = '00' AND AMBITOS.AUTONOMIA = '09' AND "
                       "AMBITOS.COMARCA = '13' AND "
                       "AMBITOS.AUTONOMIA = ESCRUTINIO.AUTONOMIA AND AMBITOS.COMARCA = ESCRUTINIO.COMARCA "
                       "AND "
                       "AMBITOS.MUNICIPIO = ESCRUTINIO.MUNICIPIO AND AMBITOS.DISTRITO = ESCRUTINIO.DISTRITO")
            << qint64(5);
        // 22 candidature rows for Barcelona below '6000', with codes '3999' and '3998' excluded.
        // No CLAVE or TRAMO filter is used here.
        QTest::newRow("count grid, Barcelona")
            << QStringLiteral("SELECT RL.VOTOS_ACT FROM [RESULTADOS] AS RL, CANDIDATURAS WHERE RL.AUTONOMIA "
                              "= '09' AND RL.PROVINCIA = "
                              "'08' AND RL.COMARCA = '13' AND RL.MUNICIPIO = '019' AND RL.DISTRITO = '00' "
                              "AND RL.CANDIDATURA < '6000' "
                              "AND RL.CANDIDATURA = CANDIDATURAS.CANDIDATURA AND RL.CANDIDATURA <> '3999' "
                              "AND RL.CANDIDATURA <> "
                              "'3998'")
            << qint64(22);
        const QString winnerSql = QStringLiteral("SELECT CA.AGR_ESTATAL FROM [RESULTADOS] AS RL, "
                                                 "CANDIDATURAS AS CA WHERE CLAVE = 0 AND RL.AUTONOMIA = "
                                                 "'00' AND RL.PROVINCIA = '00' AND RL.MUNICIPIO = '000' AND "
                                                 "RL.COMARCA = '00' AND RL.GANADOR_ACT = 1 AND "
                                                 "RL.TRAMO = '0' AND RL.CANDIDATURA = CA.CANDIDATURA");
        // Wrapped in brackets, the winner query becomes a scalar subquery. The two grids below
        // therefore select the rows of the national grouping that won the total.
        const QString winner = u'(' + winnerSql + u')';
        QTest::newRow("winner of the total") << winnerSql << qint64(1);
        // One row is expected: the autonomía row at level 0, matched to its AMBITOS entry.
        QTest::newRow("candidature grid, total")
            << QStringLiteral(
                   "SELECT RL.VOTOS_ACT FROM AMBITOS AS AM, [RESULTADOS] AS RL WHERE RL.CLAVE = 0 AND "
                   "RL.AUTONOMIA <> '00' "
                   "AND RL.PROVINCIA = '00' AND RL.MUNICIPIO = '000' AND RL.DISTRITO = '00' AND RL.TRAMO = "
                   "'0' AND "
                   "RL.AGR_ESTATAL = %1 AND AM.AUTONOMIA = RL.AUTONOMIA AND AM.PROVINCIA = RL.PROVINCIA AND "
                   "AM.COMARCA = '00' AND AM.MUNICIPIO = '000' AND AM.DISTRITO = '00'")
                   .arg(winner)
            << qint64(1);
        // Four rows are expected, one per provincia of autonomía '09'.
        QTest::newRow("candidature grid, autonomía")
            << QStringLiteral(
                   "SELECT RL.VOTOS_ACT FROM AMBITOS AS AM, [RESULTADOS] AS RL WHERE RL.AUTONOMIA = '09' AND "
                   "RL.PROVINCIA "
                   "<> '00' AND RL.MUNICIPIO = '000' AND RL.DISTRITO = '00' AND RL.TRAMO = '0' AND "
                   "RL.AGR_ESTATAL = %1 AND "
                   "AM.AUTONOMIA = '09' AND AM.AUTONOMIA = RL.AUTONOMIA AND AM.PROVINCIA = RL.PROVINCIA AND "
                   "AM.COMARCA = '00' AND AM.MUNICIPIO = '000' AND AM.DISTRITO = '00'")
                   .arg(winner)
            << qint64(4);
        // Reads the 2011 tables with codes below '4000' and expects exactly one CiU row for the
        // autonomía.
        QTest::newRow("previous election, autonomía")
            << QStringLiteral("SELECT RL.VOTOS_ACT FROM [RESULTADOS_ANT] AS RL, CANDIDATURAS_ANT AS CA WHERE "
                              "RL.AUTONOMIA = '09' AND "
                              "RL.PROVINCIA = '00' AND RL.MUNICIPIO = '000' AND RL.DISTRITO = '00' AND "
                              "RL.CANDIDATURA < '4000' AND "
                              "RL.TRAMO = '0' AND RL.CANDIDATURA = CA.CANDIDATURA AND CA.SIGLA = 'CiU'")
            << qint64(1);
        // The seek must find exactly one municipio row, so the scope chooser never lands on a
        // duplicate.
        QTest::newRow("scope chooser's seek of a municipio")
            << QStringLiteral("SELECT 1 FROM ESCRUTINIO WHERE CLAVE = 3 AND AUTONOMIA = '09' AND PROVINCIA = "
                              "'17' AND MUNICIPIO = "
                              "'079'")
            << qint64(1);
    }

    void windowQueriesFindTheirRows()
    {
        QFETCH(QString, sql);
        QTEST(count(sql), "rows");
    }

    void candidatureCodes()
    {
        for (const char *t : {"CANDIDATURAS", "CANDIDATURAS_ANT"}) {
            // Codes must have four digits. GLOB '*[^0-9]*' finds any non-digit, '3998' is the only
            // code allowed from '3998' up, and '0000' is not allowed. The string comparisons rank
            // codes correctly only because every code has four digits.
            QCOMPARE(
                count(QStringLiteral("SELECT 1 FROM %1 WHERE LENGTH(CANDIDATURA) <> 4 OR CANDIDATURA GLOB "
                                     "'*[^0-9]*' OR (CANDIDATURA >= '3998' AND CANDIDATURA <> '3998') OR "
                                     "CANDIDATURA = '0000'")
                          .arg(QLatin1String(t))),
                qint64(0));
            // Every grouping code is itself a candidature of the same election.
            QCOMPARE(
                count(QStringLiteral("SELECT 1 FROM %1 c WHERE NOT EXISTS (SELECT 1 FROM %1 h WHERE "
                                     "h.CANDIDATURA = c.AGR_ESTATAL) OR NOT EXISTS (SELECT 1 FROM %1 h WHERE "
                                     "h.CANDIDATURA = c.AGR_AUTONOMICA) OR NOT EXISTS (SELECT 1 FROM %1 h "
                                     "WHERE h.CANDIDATURA = c.AGR_PROVINCIAL)")
                          .arg(QLatin1String(t))),
                qint64(0));
        }
        // Every result row must copy its candidature's three grouping codes.
        QCOMPARE(
            count(QStringLiteral("SELECT 1 FROM RESULTADOS r JOIN CANDIDATURAS c USING (CANDIDATURA) WHERE "
                                 "r.AGR_ESTATAL <> c.AGR_ESTATAL OR r.AGR_AUTONOMICA <> c.AGR_AUTONOMICA OR "
                                 "r.AGR_PROVINCIAL <> c.AGR_PROVINCIAL")),
            qint64(0));
    }

    void coloursAndLogos()
    {
        // The palette must have between 6 and 10 entries.
        QVERIFY(count(QStringLiteral("SELECT 1 FROM COLORES")) <= 10);
        QVERIFY(count(QStringLiteral("SELECT 1 FROM COLORES")) >= 6); // the candidature map reads six classes
        // Palette places run 1, 2, 3 ... with a colour of their own each.
        QCOMPARE(count(QStringLiteral(
                     "SELECT 1 FROM (SELECT COLOR, rojo + verde + azul AS s, ROW_NUMBER() OVER "
                     "(ORDER BY COLOR) AS n FROM CANDIDATURAS WHERE COLOR > 0) WHERE COLOR <> n OR "
                     "s = 0")),
                 qint64(0));
        // A candidature without a palette place, COLOR 0, must have red, green and blue all 0.
        QCOMPARE(
            count(QStringLiteral("SELECT 1 FROM CANDIDATURAS WHERE COLOR = 0 AND rojo + verde + azul <> 0")),
            qint64(0));
        // The main parties' national heads are coloured and have a logo; a local list has neither.
        for (const char *sigla : {"CiU", "PSC-CP", "ERC-AM", "ENTESA", "CUP-PA", "PP", "C's", "PxC"}) {
            // Only each party's national head is read, where CANDIDATURA = AGR_ESTATAL. The LEFT
            // JOIN leaves Anagrama null when there is no PARTIDOS row, and loading the logo then
            // fails.
            QSqlQuery q =
                run(QStringLiteral("SELECT c.COLOR, p.Anagrama FROM CANDIDATURAS c LEFT JOIN PARTIDOS p "
                                   "USING (CANDIDATURA) WHERE c.SIGLA = ? AND c.CANDIDATURA = "
                                   "c.AGR_ESTATAL"),
                    {QString::fromUtf8(sigla)});
            QVERIFY2(q.next(), sigla);
            QVERIFY2(q.value(0).toInt() > 0, sigla);
            QImage logo;
            QVERIFY2(logo.loadFromData(q.value(1).toByteArray(), "PNG"), sigla);
            QCOMPARE(logo.size(), QSize(55, 55));
        }
        // Ad'Ab in municipio 001 of provincia 08 is a local list and must have colour 0; the
        // doubled quote escapes the apostrophe in SQL.
        QCOMPARE(
            value(QStringLiteral("SELECT c.COLOR FROM RESULTADOS r JOIN CANDIDATURAS c USING (CANDIDATURA) "
                                 "WHERE r.CLAVE = 3 AND r.PROVINCIA = '08' AND r.MUNICIPIO = '001' AND "
                                 "c.SIGLA = 'Ad''Ab'"))
                .toInt(),
            0);
        // IS NOT treats two NULLs as equal and a NULL against a value as different. With <> a NULL
        // on either side would give NULL, and the row would slip past the check.
        QCOMPARE(
            count(QStringLiteral("SELECT 1 FROM RESULTADOS r JOIN CANDIDATURAS c USING (CANDIDATURA) WHERE "
                                 "r.COLOR IS NOT c.COLOR")),
            qint64(0));
    }

    void passwordFingerprintMatchesShippedSettings()
    {
        // The password is read from the settings file beside the program. The fingerprint stored
        // in the database must equal db::huellaContrasena of it.
        QSettings ini(binDir() + QStringLiteral("/Vortane2015 pro.ini"), QSettings::IniFormat);
        const QString clave = ini.value(QStringLiteral("ClaveBaseDatos")).toString();
        QCOMPARE(clave.size(), 9);
        // The fingerprint the platform layer checks on every open.
        QCOMPARE(value(QStringLiteral("SELECT HUELLA FROM _ACCESO")).toString(), db::huellaContrasena(clave));
    }

    void languageAndAnalysisDatabases()
    {
        // The feeding system's texts and the program's own.
        qint64 lines = 0;
        // Non-blank lines that do not start with '#' are counted across both TSV files, and each
        // must become exactly one Textos row.
        for (const char *nombre : {"textos.tsv", "propios.tsv"}) {
            QFile tsv(sourceDir() + QStringLiteral("/data/textos/") + QLatin1String(nombre));
            QVERIFY(tsv.open(QIODevice::ReadOnly | QIODevice::Text));
            while (!tsv.atEnd()) {
                const QByteArray l = tsv.readLine().trimmed();
                if (!l.isEmpty() && !l.startsWith('#'))
                    ++lines;
            }
        }
        QCOMPARE(count(QStringLiteral("SELECT 1 FROM Textos"), {}, QStringLiteral("idiomas.mdb")), lines);
        // Both language columns must be filled in every row; "Catalán" is quoted as an identifier.
        QCOMPARE(count(QStringLiteral("SELECT 1 FROM Textos WHERE Castellano IS NULL OR \"Catalán\" IS NULL"),
                       {}, QStringLiteral("idiomas.mdb")),
                 qint64(0));
        // The three analysis tables ship with no rows, and VOTOS_ESCAÑO also has no index.
        for (const char *t : {"SIMULACION", "COCIENTES", "VOTOS_ESCAÑO"})
            QCOMPARE(count(QStringLiteral("SELECT 1 FROM \"%1\"").arg(QString::fromUtf8(t)), {},
                           QStringLiteral("analisis.mdb")),
                     qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                                      "'VOTOS_ESCAÑO'"),
                       {}, QStringLiteral("analisis.mdb")),
                 qint64(0));
    }

    void twoBuildsGiveIdenticalFiles()
    {
        // Builds twice from the same sources into separate fresh temporary folders. The three
        // resulting files must match byte for byte.
        const QString tool = QStringLiteral(VT_SAMPLE_DB_TOOL);
        QTemporaryDir a, b;
        for (const QTemporaryDir *d : {&a, &b}) {
            QProcess p;
            p.start(tool,
                    {QStringLiteral("--results"), sourceDir() + QStringLiteral("/data/source/results"),
                     QStringLiteral("--geo"), sourceDir() + QStringLiteral("/data/source/geo"),
                     QStringLiteral("--schemas"), sourceDir() + QStringLiteral("/data/schema"),
                     QStringLiteral("--textos"), sourceDir() + QStringLiteral("/data/textos/textos.tsv"),
                     QStringLiteral("--textos"), sourceDir() + QStringLiteral("/data/textos/propios.tsv"),
                     QStringLiteral("--out"), d->path(), QStringLiteral("--password"),
                     QStringLiteral("QTX847315")});
            // Each build has 120 s. A timeout fails here; a nonzero exit fails with the tool's
            // standard error as the message.
            QVERIFY(p.waitForFinished(120000));
            QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        }
        for (const char *f : {"Vortane2015.mdb", "idiomas.mdb", "analisis.mdb"}) {
            QFile fa(a.filePath(QLatin1String(f))), fb(b.filePath(QLatin1String(f)));
            QVERIFY(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
            QVERIFY2(fa.readAll() == fb.readAll(), f);
        }
    }
};

QTEST_MAIN(TstSampledbData)
#include "tst_sampledb_data.moc"
