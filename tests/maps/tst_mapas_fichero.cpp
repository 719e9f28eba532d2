// Map files: decoding, grouping into territories, limits, the staged load,
// region lifetime and the hit-test.

#include "ApoyoMapas.h"

#include "estado/General.h"
#include "maps/LienzoMapa.h"
#include "maps/PintaMapas.h"
#include "maps/f_PintaMapas.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace PintaMapas;
using apoyo::anillo;
using apoyo::cuadrado;
using apoyo::registro;

namespace
{

// n territories of one square ring each, numbered rings from 1.
QByteArray territorios(int n)
{
    // Territory i gets ring i + 1, code "0908" plus i padded to three digits, and a unit square in
    // column i % 40, row i / 40; for i = 41 that is ring 42, code "0908041", square at (1, 1). The
    // codes all differ, so each square is a territory of its own.
    QByteArray r;
    for (int i = 0; i < n; ++i)
        r += cuadrado(std::uint32_t(i + 1), QByteArray("0908") + QByteArray::number(i).rightJustified(3, '0'),
                      i % 40, i / 40, 1);
    return r;
}

// One territory of n points in a single ring.
QByteArray puntos(int n)
{
    // Points run along rows of 100, so point 250 sits at (50, 2). All share ring 1 and code
    // "0908001", so they form one territory with a single ring of n points, which is what the
    // point-limit rows need.
    QList<QPoint> p;
    for (int i = 0; i < n; ++i)
        p << QPoint(i % 100, i / 100);
    return anillo(1, "0908001", p);
}

} // namespace

// The QTemporaryDir lives as long as the test object, so map files written by one test stay in the
// folder for later ones; each test writes the files it relies on before loading.
class TestMapasFichero : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

  private slots:
    // Runs before every test. BorraRegiones comes last so no live regions carry over from an
    // earlier test; regionesSeLiberanUnaVez expects a count of 0 before its first load.
    void init()
    {
        General::IniciaEstado();
        General::RutaMapas = dir_.path() + QLatin1Char('/');
        General::FichaSeleccionada = 3; // no painter: outlines only
        InicializaTablasMapa();
        BorraRegiones();
    }

    // Each row gives the file bytes and either the expected counts or a piece of the expected
    // error reason. A row with an error puts 0 and an empty code in the other columns, which are
    // never read because the decoder throws first.
    void decodifica_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<QString>("error"); // part of the reason, empty when it loads
        QTest::addColumn<int>("territorios");
        QTest::addColumn<int>("anillosPrimero");
        QTest::addColumn<QString>("codigoUltimo");

        // Two four-point squares make 8 records of 19 bytes, 152 bytes in all.
        const QByteArray dos = cuadrado(1, "0908001", 0, 0, 10) + cuadrado(2, "0908002", 20, 0, 10);
        QTest::newRow("19n") << dos << "" << 2 << 1 << "0908002";
        // 152 + 9 = 161 bytes: a tail of up to 9 bytes is dropped, and the file still loads as 8
        // records.
        QTest::newRow("19n+9 ignores the fragment") << dos + QByteArray(9, '7') << "" << 2 << 1 << "0908002";
        // 152 + 10 = 162 bytes: from 10 bytes on, the tail counts as a record, and the load fails
        // as incomplete.
        QTest::newRow("19n+10 is a short record")
            << dos + QByteArray(10, '7') << "incompleto" << 0 << 0 << "";
        // Nine bytes are below the 10-byte threshold, so the file holds no record at all and is
        // refused.
        QTest::newRow("fewer than 10 bytes") << QByteArray(9, '0') << "ningún registro" << 0 << 0 << "";
        // 0x7FFFFFFF is the largest value accepted; 0x80000000 is refused whether it sits in X or
        // in the ring number.
        QTest::newRow("2^31-1 loads")
            << registro(1, "09", "08", 0x7FFFFFFFu, "001", 5) << "" << 1 << 1 << "0908001";
        QTest::newRow("2^31 in X") << registro(1, "09", "08", 0x80000000u, "001", 5) << "2^31" << 0 << 0
                                   << "";
        QTest::newRow("2^31 in the ring")
            << registro(0x80000000u, "09", "08", 1, "001", 5) << "2^31" << 0 << 0 << "";
        // Municipio "0A1": every code byte must be a decimal digit.
        QTest::newRow("codes that are not digits")
            << registro(1, "09", "08", 1, "0A1", 5) << "cifras" << 0 << 0 << "";
        // Exactly 500 territories load, the last one coded "0908499"; one more is refused.
        QTest::newRow("500 territories") << territorios(500) << "" << 500 << 1 << "0908499";
        QTest::newRow("501 territories") << territorios(501) << "500 territorios" << 0 << 0 << "";
        // A single territory may hold 999 points; 1000 is refused.
        QTest::newRow("999 points") << puntos(999) << "" << 1 << 1 << "0908001";
        QTest::newRow("1000 points") << puntos(1000) << "999 puntos" << 0 << 0 << "";
        // Rings 1 and 2 share "0908001" and follow each other, so territory 1 has two rings; ring
        // 3 starts territory 2.
        QTest::newRow("rings with the same codes make one territory")
            << cuadrado(1, "0908001", 0, 0, 5) + cuadrado(2, "0908001", 10, 0, 5) +
                   cuadrado(3, "0908002", 20, 0, 5)
            << "" << 2 << 2 << "0908002";
        // Grouping only joins neighbouring rings. Returning to "0908001" after "0908002" opens a
        // third territory, and that code is the last one.
        QTest::newRow("the same codes after another territory make a new one")
            << cuadrado(1, "0908001", 0, 0, 5) + cuadrado(2, "0908002", 10, 0, 5) +
                   cuadrado(3, "0908001", 20, 0, 5)
            << "" << 3 << 1 << "0908001";
        // All three records carry ring 1, so the middle record's other codes start neither a new
        // ring nor a new territory.
        QTest::newRow("changed codes inside a ring stay in it")
            << registro(1, "09", "08", 0, "001", 0) + registro(1, "09", "17", 5, "002", 0) +
                   registro(1, "09", "08", 5, "001", 5)
            << "" << 1 << 1 << "0908001";
        // The stored municipio 777 becomes 912 only for ring 8623 together with provincia 25; the
        // next row keeps 777 because its provincia is 17.
        QTest::newRow("ring 8623 of provincia 25 is municipio 912")
            << cuadrado(8623, "0925777", 0, 0, 5) << "" << 1 << 1 << "0925912";
        QTest::newRow("ring 8623 of another provincia keeps its code")
            << cuadrado(8623, "0917777", 0, 0, 5) << "" << 1 << 1 << "0917777";
    }

    void decodifica()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(QString, error);
        QFETCH(int, territorios);
        QFETCH(int, anillosPrimero);
        QFETCH(QString, codigoUltimo);
        try {
            // The bytes are passed directly. The file name comes back through ErrorMapa::fichero()
            // when decoding throws.
            const MapaDecodificado m =
                DecodificaMapa(contenido, QStringLiteral("09000000000"), QStringLiteral("X.COR"));
            // Reaching this line means nothing was thrown, so a row that expected an error fails
            // here.
            QVERIFY2(error.isEmpty(), "the file should not load");
            QCOMPARE(m.numTerritorios(), territorios);
            // In these checks, territories are read from index 1 up to the count.
            QCOMPARE(m.poligonos[1].NumAnillos, anillosPrimero);
            QCOMPARE(m.codigos.back(), codigoUltimo);
            // (size + 9) / 19 rounds a tail of 10 or more bytes up to a record. Such files throw,
            // so on the rows that load it equals the whole records: 161 bytes give 170 / 19 = 8.
            QCOMPARE(int(m.registros.size()), int(contenido.size() + 9) / 19);
            // Each territory's ring counts add up to its points.
            for (int k = 1; k <= territorios; ++k) {
                const PoligonoTerritorio &t = m.poligonos[std::size_t(k)];
                int suma = 0;
                for (auto v : t.VerticesAnillo)
                    suma += v;
                QCOMPARE(suma, int(t.NumPuntos));
                // PuntosRegion must also hold exactly one entry per point.
                QCOMPARE(int(t.PuntosRegion.size()), int(t.NumPuntos));
            }
        } catch (const ErrorMapa &e) {
            // Only rows that named an error may throw. The reason must contain that piece, and the
            // exception must carry the name given to DecodificaMapa.
            QVERIFY2(!error.isEmpty(), e.what());
            QVERIFY2(e.motivo().contains(error), qPrintable(e.motivo()));
            QCOMPARE(e.fichero(), QStringLiteral("X.COR"));
        }
    }

    // In "medio", territory 1 is a 50-pixel square of autonomía 14, territory 2 is a square of 08
    // lying inside it at 10..15, and territory 3 is another square of 14. "alFinal" drops
    // territory 3, so the enclosed territory comes last.
    void enclave_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<bool>("conEnclave");
        QTest::addColumn<int>("territorio");

        const QByteArray medio = cuadrado(1, "1400000", 0, 0, 50) + cuadrado(2, "0800000", 10, 10, 5) +
                                 cuadrado(3, "1401000", 60, 0, 10);
        const QByteArray alFinal = cuadrado(1, "1400000", 0, 0, 50) + cuadrado(2, "0800000", 10, 10, 5);
        QTest::newRow("autonomía 14") << "14000000000" << medio << true << 2;
        QTest::newRow("enclave is the last territory") << "14000000000" << alFinal << true << 2;
        QTest::newRow("comarca of 14") << "14000500000" << medio << true << 2;
        // A provincia key of 14, or a key of another autonomía, sets no enclave, and the index
        // stays 0.
        QTest::newRow("a provincia of 14") << "14010000000" << medio << false << 0;
        QTest::newRow("another autonomía") << "09000000000" << medio << false << 0;
        // With a key of 14 and no enclosed territory, the flag is still set, but the index is 0
        // for want of one.
        QTest::newRow("14 without enclave") << "14000000000" << cuadrado(1, "1400000", 0, 0, 5) << true << 0;
    }

    void enclave()
    {
        QFETCH(QString, clave);
        QFETCH(QByteArray, contenido);
        QFETCH(bool, conEnclave);
        QFETCH(int, territorio);
        const MapaDecodificado m = DecodificaMapa(contenido, clave, QStringLiteral("A14.COR"));
        QCOMPARE(m.conEnclave, conEnclave);
        QCOMPARE(m.territorioEnclave, territorio);
    }

    // Level 3 uses the provincia file just as level 2 does. Distrito takes the provincia digits
    // 08, and comarca takes the fifth and sixth digits of "09081301901", which are 13.
    void nombreDeFichero_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("total") << 0 << "A00.COR";
        QTest::newRow("autonomía") << 1 << "A09.COR";
        QTest::newRow("provincia") << 2 << "P08.COR";
        QTest::newRow("municipio") << 3 << "P08.COR";
        QTest::newRow("distrito") << 4 << "D08.COR";
        QTest::newRow("comarca") << 5 << "C13.COR";
    }

    void nombreDeFichero()
    {
        QFETCH(int, nivel);
        QFETCH(QString, nombre);
        QCOMPARE(NombreFicheroMapa(nivel, QStringLiteral("09081301901")), nombre);
    }

    // A file that cannot be loaded changes neither the tables nor the picture.
    void cargaFallidaNoTocaNada()
    {
        // A09 holds two territories. P08 has one square plus 12 stray bytes, which make a short
        // record, and P17 is never written, so both provincia loads must throw.
        apoyo::escribe(dir_.filePath(QStringLiteral("A09.COR")),
                       cuadrado(1, "0908000", 10, 10, 50) + cuadrado(2, "0917000", 100, 10, 50));
        apoyo::escribe(dir_.filePath(QStringLiteral("P08.COR")),
                       cuadrado(1, "0908001", 0, 0, 10) + QByteArray(12, 'x'));
        LienzoMapa lienzo(QStringLiteral("pMapa"), QSize(200, 100));
        NivelMapa = 1;
        // This good load sets the baseline that every failing load below must leave untouched.
        CargaMapa(&lienzo, QStringLiteral("09000000000"), true);
        QCOMPARE(NumTerritorios, 2);
        // A deep copy of the picture taken before the failing loads, compared pixel for pixel
        // after each one.
        const QImage antes = lienzo.imagen().copy();
        // (10, 30) lies on the left edge of the first square, which spans 10..60.
        QCOMPARE(antes.pixelColor(10, 30), QColor(Qt::black)); // the outline
        QCOMPARE(antes.pixelColor(30, 30), QColor(Qt::white)); // no painter: outlines only

        for (const QString &clave : {QStringLiteral("09080000000"), QStringLiteral("09170000000")}) {
            NivelMapa = 2;
            try {
                CargaMapa(&lienzo, clave, true);
                QFAIL("the load should fail");
            } catch (const ErrorMapa &e) {
                const QString texto = QString::fromUtf8(e.what());
                // The message names the file: P08.COR for the short record, P17.COR for the
                // missing one.
                QVERIFY2(texto.contains(clave == QLatin1String("09080000000") ? QStringLiteral("P08.COR")
                                                                              : QStringLiteral("P17.COR")),
                         e.what());
                QVERIFY(!e.motivo().isEmpty());
            }
            // Territory count, codes, live regions, picture and cursor must all still show the A09
            // map.
            QCOMPARE(NumTerritorios, 2);
            QCOMPARE(CodigoTerritorio[2], QStringLiteral("0917000"));
            QCOMPARE(RegionMapa::vivas(), 2);
            QCOMPARE(lienzo.imagen(), antes);
            QVERIFY(!QGuiApplication::overrideCursor()); // the hourglass is gone
        }
    }

    // The diagnostic dump of C00.COR: one 24-character line per record, no ring correction.
    void vuelcaComarcas()
    {
        // Ring 8623 of provincia 25 would become municipio 912 when decoded, yet the dump prints
        // the stored 001.
        apoyo::escribe(dir_.filePath(QStringLiteral("C00.COR")),
                       apoyo::registro(8623, "09", "25", 12, "001", 345) +
                           apoyo::registro(7, "09", "08", 1, "019", 2));
        const QString destino = dir_.filePath(QStringLiteral("Comarcas.txt"));
        VuelcaComarcasTexto(destino);
        QFile f(destino);
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lineas =
            QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Each line is padded to 24 characters: "M:019 L:7 X:1 Y:2" is 17 characters, so 7 spaces
        // follow.
        QCOMPARE(lineas, QStringList({QStringLiteral("M:001 L:8623 X:12 Y:345 "),
                                      QStringLiteral("M:019 L:7 X:1 Y:2       ")}));
    }

    void regionesSeLiberanUnaVez()
    {
        // A09 has three territories and A00 has one, so the live region count follows whichever
        // map was loaded last.
        apoyo::escribe(dir_.filePath(QStringLiteral("A09.COR")), cuadrado(1, "0908000", 10, 10, 50) +
                                                                     cuadrado(2, "0917000", 100, 10, 50) +
                                                                     cuadrado(3, "0925000", 200, 10, 50));
        apoyo::escribe(dir_.filePath(QStringLiteral("A00.COR")), cuadrado(1, "0900000", 10, 10, 50));
        QCOMPARE(RegionMapa::vivas(), 0);
        LienzoMapa lienzo(QStringLiteral("pMapa"), QSize(300, 100));
        // Three round trips: if a load kept the previous regions, the count would climb past 3 and
        // 1.
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            NivelMapa = 1;
            CargaMapa(&lienzo, QStringLiteral("09000000000"), true);
            QCOMPARE(RegionMapa::vivas(), 3);
            NivelMapa = 0;
            CargaMapa(&lienzo, QStringLiteral("00000000000"), true);
            QCOMPARE(RegionMapa::vivas(), 1);
        }
        // Opening and closing the window twice: its unload releases the
        // regions, and a later release finds none left.
        General::FichaSeleccionada = 0;
        for (int vuelta = 0; vuelta < 2; ++vuelta) {
            // Each pass creates the window and loads three regions into its canvas. The
            // BorraRegiones call after descarga must leave the count at 0.
            f_PintaMapas *w = f_PintaMapas::carga();
            NivelMapa = 1;
            CargaMapa(w->pMapa, QStringLiteral("09000000000"), true);
            QCOMPARE(RegionMapa::vivas(), 3);
            f_PintaMapas::descarga();
            QCOMPARE(RegionMapa::vivas(), 0);
            BorraRegiones();
            QCOMPARE(RegionMapa::vivas(), 0);
        }
        // The tables outlive the window for the printed page.
        QCOMPARE(NumTerritorios, 3);
        // Territory 3 is a four-corner square, so its table entry still reads 4 points after the
        // window is gone.
        QCOMPARE(PoligonosTerritorio[3].NumPuntos, 4);
    }

    // The point x, y and the territory expected there, or 0 for none, checked against the map
    // written in territorioEnPunto.
    void territorioEnPunto_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("territorio");
        QTest::newRow("inside the first") << 5.0 << 5.0 << 1;
        // (15, 15) lies in both territory 1 and territory 2; the lower index wins.
        QTest::newRow("overlap names the lower index") << 15.0 << 15.0 << 1;
        QTest::newRow("inside the second only") << 25.0 << 25.0 << 2;
        QTest::newRow("second ring of the third") << 65.0 << 5.0 << 3;
        // (45, 45) is inside both ring 4 and ring 5 of territory 3. Under the winding rule the
        // inner ring adds to the fill instead of cutting a hole.
        QTest::newRow("hole of the winding rule is filled") << 45.0 << 45.0 << 3;
        QTest::newRow("outside every territory") << 90.0 << 90.0 << 0;
        // Coordinates are rounded before the test. 10.5 goes to 10, just left of territory 4,
        // which starts at 11; 11.5 goes to 12, which is inside it.
        QTest::newRow("10.5 is tested at 10") << 10.5 << 50.0 << 0;
        QTest::newRow("11.5 is tested at 12") << 11.5 << 50.0 << 4;
    }

    void territorioEnPunto()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, territorio);
        // 1 and 2 overlap on 10..20; 3 has two rings, one inside the other in
        // the same direction; 4 begins at x 11.
        apoyo::escribe(dir_.filePath(QStringLiteral("A00.COR")),
                       cuadrado(1, "0100000", 0, 0, 20) + cuadrado(2, "0200000", 10, 10, 20) +
                           cuadrado(3, "0300000", 60, 0, 10) + cuadrado(4, "0300000", 40, 40, 10) +
                           cuadrado(5, "0300000", 42, 42, 6) + cuadrado(6, "0400000", 11, 45, 10));
        // Rings 3, 4 and 5 share code "0300000" and follow each other, so the six rings make four
        // territories, and ring 6 becomes territory 4.
        NivelMapa = 0;
        LienzoMapa lienzo(QStringLiteral("pMapa"), QSize(100, 100));
        CargaMapa(&lienzo, QStringLiteral("00000000000"), true);
        QCOMPARE(NumTerritorios, 4);
        QCOMPARE(TerritorioEnPunto(x, y), territorio);
    }
};

QTEST_MAIN(TestMapasFichero)
#include "tst_mapas_fichero.moc"
