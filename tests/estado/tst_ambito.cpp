// Scope model: splitting and adjusting the key, naming the scope, the band rules.
#include "estado/General.h"
#include "fixtures/db/BaseElecciones.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/db/Database.h"

#include <QTemporaryDir>
#include <QTest>

using namespace General;

// Builds its own small elections database in a temporary folder with six scope rows, then sets the
// globals `BaseElecciones` and `TablaAmbitos` so the state functions read it; `init` resets the
// rest of the state before every test.
class PruebaAmbito : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    // Joins the five parts into the 11-character key (2+2+2+3+2 characters); the band defaults to
    // "0".
    static void ambito(db::Database &b, const char *a, const char *p, const char *c, const char *m,
                       const char *d, const char *nombre, const char *tramo = "0")
    {
        const QString codigo =
            QLatin1String(a) + QLatin1String(p) + QLatin1String(c) + QLatin1String(m) + QLatin1String(d);
        fixtures::insertaAmbito(b, codigo, QString::fromUtf8(nombre), QLatin1String(tramo));
    }

  private slots:
    void initTestCase()
    {
        auto b = fixtures::creaBaseElecciones(dir.filePath(QStringLiteral("e.mdb")));
        ambito(*b, "00", "00", "00", "000", "00", "TOTAL");
        ambito(*b, "09", "00", "00", "000", "00", "Cataluña");
        // The trailing spaces are deliberate: the provincia's name has two, the comarca's and
        // municipio's one, so `nombreDelAmbito` can show which names are trimmed.
        ambito(*b, "09", "08", "00", "000", "00", "Barcelona  ");
        ambito(*b, "09", "00", "13", "000", "00", "Barcelonès ");
        // The only row with a non-zero band, which `tramoDeUnMunicipio` reads back.
        ambito(*b, "09", "08", "13", "019", "00", "Barcelona ", "5");
        ambito(*b, "09", "08", "13", "019", "01", "Ciutat Vella");
        BaseElecciones = b;
        TablaAmbitos = std::make_shared<db::Tabla>(
            b->abreTabla(QStringLiteral("AMBITOS"), QStringLiteral("PrimaryKey")));
    }
    void cleanupTestCase()
    {
        TablaAmbitos.reset();
        BaseElecciones.reset();
    }
    // Resets the global state before each test, so a key, level or band set by one test does not
    // reach the next.
    void init() { IniciaEstado(); }

    void descomponeLaClave()
    {
        // Splits as 09|08|13|019|01: autonomía, provincia, comarca, municipio, distrito.
        CodigoAmbitoSeleccionado = QStringLiteral("09081301901");
        DescomponeCodigoAmbito();
        QCOMPARE(
            QStringList({CodigoAutonomia, CodigoProvincia, CodigoComarca, CodigoMunicipio, CodigoDistrito}),
            QStringList({"09", "08", "13", "019", "01"}));
    }

    // At level 1, autonomías 12 and 19 become their single provincia (28 and 52) at level 2; an
    // autonomía with several provincias, a key already at level 2 and a municipio key all stay as
    // they are.
    void ajustaUniprovincial_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("claveDespues");
        QTest::addColumn<int>("nivelDespues");
        QTest::newRow("Madrid") << "12000000000" << 1 << "12280000000" << 2;
        QTest::newRow("Melilla") << "19000000000" << 1 << "19520000000" << 2;
        QTest::newRow("varias provincias") << "09000000000" << 1 << "09000000000" << 1;
        QTest::newRow("uniprovincial en nivel 2") << "12000000000" << 2 << "12000000000" << 2;
        QTest::newRow("municipio de uniprovincial") << "12280007900" << 3 << "12280007900" << 3;
    }
    void ajustaUniprovincial()
    {
        QFETCH(QString, clave);
        QFETCH(int, nivel);
        QFETCH(QString, claveDespues);
        QFETCH(int, nivelDespues);
        CodigoAmbitoSeleccionado = clave;
        NivelAmbitoSeleccionado = static_cast<std::int16_t>(nivel);
        AjustaUniprovincial();
        QCOMPARE(CodigoAmbitoSeleccionado, claveDespues);
        QCOMPARE(int(NivelAmbitoSeleccionado), nivelDespues);
    }

    // Provincia and comarca names come back trimmed. A municipio reads as the trimmed provincia
    // name, " - " and its raw name; a distrito adds " - " and its own name after the raw municipio
    // name, hence the two spaces. A municipio with no row leaves its part empty.
    void nombreDelAmbito_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("total") << "00000000000"
                               << "TOTAL";
        QTest::newRow("autonomía") << "09000000000"
                                   << "Cataluña";
        QTest::newRow("provincia recortada") << "09080000000"
                                             << "Barcelona";
        QTest::newRow("comarca") << "09001300000"
                                 << "Barcelonès";
        // The appended names are not trimmed.
        QTest::newRow("municipio") << "09081301900"
                                   << "Barcelona - Barcelona ";
        QTest::newRow("distrito") << "09081301901"
                                  << "Barcelona - Barcelona  - Ciutat Vella";
        QTest::newRow("municipio sin fila") << "09081399900"
                                            << "Barcelona - ";
    }
    void nombreDelAmbito()
    {
        QFETCH(QString, clave);
        QFETCH(QString, nombre);
        CodigoAmbitoSeleccionado = clave;
        DescomponeCodigoAmbito();
        QCOMPARE(ObtenNombreAmbito(), nombre);
    }

    // The cases show the filter applies only while active: at the total municipio "000" with band
    // "0", or at any band but "0"; a municipio with band "0" is not filtered.
    void filtroDeTramo_data()
    {
        QTest::addColumn<QString>("municipio");
        QTest::addColumn<QString>("tramo");
        QTest::addColumn<bool>("activo");
        QTest::addColumn<bool>("filtra");
        QTest::newRow("total, tramo 0") << "000"
                                        << "0" << true << true;
        QTest::newRow("municipio, tramo 0") << "019"
                                            << "0" << true << false;
        QTest::newRow("municipio, tramo 2") << "019"
                                            << "2" << true << true;
        QTest::newRow("filtro apagado") << "000"
                                        << "0" << false << false;
    }
    void filtroDeTramo()
    {
        QFETCH(QString, municipio);
        QFETCH(QString, tramo);
        QFETCH(bool, activo);
        QFETCH(bool, filtra);
        CodigoMunicipio = municipio;
        TramoSeleccionado = tramo;
        FiltroTramoActivo = activo;
        QCOMPARE(HayFiltroTramo(), filtra);
    }

    // A municipio's own row gives its stored band and a missing one a null string; a key whose
    // municipio is "000" gives back `TramoSeleccionado`.
    void tramoDeUnMunicipio()
    {
        QCOMPARE(ObtenTramo("09", "08", "13", "019"), QStringLiteral("5"));
        QCOMPARE(ObtenTramo("09", "08", "13", "999"), QString());
        TramoSeleccionado = QStringLiteral("3");
        QCOMPARE(ObtenTramo("09", "08", "00", "000"), QStringLiteral("3"));
    }

    // A separator is added only when the folder lacks a trailing one, and a backslash folder keeps
    // its backslash.
    void carpetasConYSinSeparador()
    {
        QCOMPARE(uneRuta("/datos", "a.mdb"), QStringLiteral("/datos/a.mdb"));
        QCOMPARE(uneRuta("/datos/", "a.mdb"), QStringLiteral("/datos/a.mdb"));
        QCOMPARE(uneRuta("C:\\datos\\", "a.mdb"), QStringLiteral("C:\\datos\\a.mdb"));
    }
};

QTEST_MAIN(PruebaAmbito)
#include "tst_ambito.moc"
