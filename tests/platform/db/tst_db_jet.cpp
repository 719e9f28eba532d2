/*
 * Tests VAL and the Spanish collation by sending the same cases through SQL on one shared database
 * and through the C++ functions db::val and db::comparaEspanol. initTestCase creates that database
 * in a temporary directory. It also creates table T, which ordenEspanol fills and reads back in
 * ESPANOL order. Each VAL case must give the same QVariant type and value by both routes.
 */
#include "platform/db/Database.h"
#include "platform/db/Jet.h"

#include <QTemporaryDir>
#include <QTest>

// VAL and the Spanish collation, checked through SQL so that their
// registration on a connection is checked too.
class TestJet : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;
    std::shared_ptr<db::Database> base_;

  private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // The database file lives in dir_, so it is removed together with the temporary directory;
        // base_ keeps one connection for all slots.
        base_ = db::Database::crea(dir_.filePath("jet.db"));
        base_->ejecuta("CREATE TABLE T (NOMBRE TEXT)");
    }

    void val_data()
    {
        QTest::addColumn<QVariant>("entrada");
        QTest::addColumn<QVariant>("esperado");
        // n and d fix the expected type as qlonglong or double, because val() compares typeId as
        // well as value.
        const auto n = [](qlonglong v) { return QVariant(v); };
        const auto d = [](double v) { return QVariant(v); };
        QTest::newRow("digitos y letras") << QVariant("12abc") << n(12);
        QTest::newRow("sin numero") << QVariant("abc") << n(0);
        QTest::newRow("vacio") << QVariant("") << n(0);
        QTest::newRow("nulo") << QVariant() << n(0);
        QTest::newRow("blancos y signo") << QVariant(" \t-3.5x") << d(-3.5);
        QTest::newRow("signo mas") << QVariant("+7") << n(7);
        QTest::newRow("solo signo") << QVariant("-") << n(0);
        QTest::newRow("fraccion") << QVariant("1.50") << d(1.5);
        // A fraction of only zeros gives an integer: "12.00" yields qlonglong 12, not double 12.0.
        QTest::newRow("fraccion cero") << QVariant("12.00") << n(12);
        QTest::newRow("sin entero") << QVariant(".5") << d(0.5);
        QTest::newRow("blanco en medio corta") << QVariant("1 2") << n(1);
        QTest::newRow("codigo") << QVariant("0998") << n(998);
        QTest::newRow("entero") << QVariant(42) << n(42);
        QTest::newRow("real") << QVariant(2.5) << d(2.5);
        // Twenty nines exceed the qlonglong maximum of about 9.22e18, so the result falls back to
        // the double 1e20.
        QTest::newRow("demasiado largo") << QVariant("99999999999999999999") << d(1e20);
    }
    void val()
    {
        QFETCH(QVariant, entrada);
        QFETCH(QVariant, esperado);
        const QVariant sql = base_->consulta("SELECT VAL(?) AS V", {entrada}).valor("V");
        const QVariant cpp = db::val(entrada);
        // The same expectation is applied to both routes, so the SQL function and db::val cannot
        // drift apart.
        for (const QVariant &r : {sql, cpp}) {
            QCOMPARE(r.typeId(), esperado.typeId());
            QCOMPARE(r, esperado);
        }
    }

    void valEnComparacion()
    {
        // The scope chooser compares codes as numbers.
        auto r = base_->consulta("SELECT VAL(?) < 6000 AS MENOR, VAL(?) < 6000 AS MAYOR", {"0998", "6001"});
        // 998 < 6000 gives 1 and 6001 < 6000 gives 0 once both codes go through VAL.
        QCOMPARE(r.valor("MENOR").toInt(), 1);
        QCOMPARE(r.valor("MAYOR").toInt(), 0);
    }

    void ordenEspanol()
    {
        // Letters decide first; only on equal letters does upper case come before lower case, and
        // the plain letter before the accented one. Ñ sorts between N and O.
        const QStringList esperado = {"Abrera", "abrera", "Ager", "ager", "Àger",
                                      "Éller",  "Nules",  "Ñora", "Olot", "Zona"};
        QStringList desordenado = esperado;
        std::reverse(desordenado.begin(), desordenado.end());
        // Reversed and then swapped at positions 2 and 7 (Ñora and Ager), so the input is neither
        // sorted nor a plain reverse.
        std::swap(desordenado[2], desordenado[7]);
        for (const QString &s : desordenado)
            base_->ejecuta("INSERT INTO T (NOMBRE) VALUES (?)", {s});
        QStringList leido;
        for (auto r = base_->consulta("SELECT NOMBRE FROM T ORDER BY NOMBRE COLLATE ESPANOL"); !r.eof();
             r.moveNext())
            leido << r.texto("NOMBRE");
        QCOMPARE(leido, esperado);
    }

    void comparaEspanol_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("signo");
        // À weighs as A, so the second letters decide, and g > b gives a positive result.
        QTest::newRow("acento no pesa ante otra letra") << "Àger"
                                                        << "Abs" << 1;
        QTest::newRow("mayusculas no pesan") << "ZONA"
                                             << "abrera" << 1;
        QTest::newRow("ñ tras n") << "año"
                                  << "anz" << 1;
        QTest::newRow("ñ antes de o") << "Ñora"
                                      << "Olot" << -1;
        QTest::newRow("prefijo primero") << "Sant"
                                         << "Santa" << -1;
        // E followed by a combining acute compares like É, so "Éller" < "Elm" because l < m at the
        // third letter.
        QTest::newRow("acento descompuesto") << QString("E\u0301ller") << "Elm" << -1;
        QTest::newRow("iguales") << "Olot"
                                 << "Olot" << 0;
    }
    void comparaEspanol()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, signo);
        // comparaEspanol may return any magnitude, so only its sign is compared, and swapping the
        // arguments must flip it.
        const auto s = [](int v) { return (v > 0) - (v < 0); };
        QCOMPARE(s(db::comparaEspanol(a, b)), signo);
        QCOMPARE(s(db::comparaEspanol(b, a)), -signo);
    }
};

QTEST_GUILESS_MAIN(TestJet)
#include "tst_db_jet.moc"
