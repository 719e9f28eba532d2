/*
 * Checks fmt::formatea, which renders a QVariant by a number pattern, and fmt::leeNumero, which
 * reads such text back, under Spain's Spanish as the default locale. Data rows pair a value and a
 * pattern with the expected text, covering grouping, zero, rounding, decimals, percentages and
 * values that are not numbers. A separate case switches to US English to show that the marks come
 * from the default locale.
 */
#include "platform/format/Formato.h"

#include <QLocale>
#include <QtTest>

class TestFormato : public QObject
{
    Q_OBJECT
  private slots:
    // Runs before every test function, so the US English default set in usaLasMarcasDelLocale is
    // replaced again before the next one. The Spanish marks are "." for grouping and "," for
    // decimals.
    void init() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void formateaSegunPatron_data();
    void formateaSegunPatron();
    void usaLasMarcasDelLocale();
    void leeNumero_data();
    void leeNumero();
};

void TestFormato::formateaSegunPatron_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("patron");
    QTest::addColumn<QString>("esperado");

    // Grouping by three from four digits up, whatever CLDR says for Spanish.
    QTest::newRow("1234 agrupado") << QVariant(1234) << "##,###,##0"
                                   << "1.234";
    QTest::newRow("millones") << QVariant(1234567) << "##,###,##0"
                              << "1.234.567";
    QTest::newRow("ocho cifras") << QVariant(12345678) << "##,###,###"
                                 << "12.345.678";
    QTest::newRow("sin coma no agrupa") << QVariant(1234) << "##0"
                                        << "1234";
    QTest::newRow("tres cifras") << QVariant(999) << "##,##0"
                                 << "999";
    // Zero: written only when the pattern has a "0".
    QTest::newRow("cero con 0") << QVariant(0) << "##,###,##0"
                                << "0";
    // With no "0" in the pattern, a zero is written as nothing. Rounding that lands on zero, as
    // 0.4 with no decimals does, counts the same.
    QTest::newRow("cero sin 0") << QVariant(0) << "##,###"
                                << "";
    QTest::newRow("cero sin 0 bis") << QVariant(0.0) << "###,###"
                                    << "";
    QTest::newRow("redondea a cero sin 0") << QVariant(0.4) << "##,###"
                                           << "";
    QTest::newRow("cero porcentaje") << QVariant(0) << "0.00%"
                                     << "0,00%";
    // The integer part has no "0", so nothing comes before the comma, while the one required
    // decimal gives ",0".
    QTest::newRow("cero decimal opcional") << QVariant(0) << "###.0#"
                                           << ",0";
    // Negatives and rounding half away from zero.
    QTest::newRow("negativo") << QVariant(-1234) << "##,##0"
                              << "-1.234";
    QTest::newRow("mitad arriba") << QVariant(1234.5) << "##,##0"
                                  << "1.235";
    QTest::newRow("mitad negativa") << QVariant(-1234.5) << "##,##0"
                                    << "-1.235";
    QTest::newRow("2,5") << QVariant(2.5) << "##0"
                         << "3";
    // 1.005 is held in binary just under 1.005, yet it must round up to "1,01", as its decimal
    // digits read.
    QTest::newRow("decimal binario") << QVariant(1.005) << "##0.00"
                                     << "1,01";
    // Rounding 9.999 to two decimals carries into a new integer digit: "10,00".
    QTest::newRow("acarreo") << QVariant(9.999) << "##0.00"
                             << "10,00";
    // -0.001 rounds to zero and is written without a minus sign.
    QTest::newRow("sin cero negativo") << QVariant(-0.001) << "##0.00"
                                       << "0,00";
    // Decimals.
    QTest::newRow("dos decimales") << QVariant(65.5) << "##0.00"
                                   << "65,50";
    // After the comma, "#0" keeps two decimals: 0.5 gives "0,50" and 0.05 gives "0,05".
    QTest::newRow("#0 decimales") << QVariant(0.5) << "##0.#0"
                                  << "0,50";
    QTest::newRow("#0 decimales pequeno") << QVariant(0.05) << "##0.#0"
                                          << "0,05";
    // "0#" drops only an unneeded last decimal: 1.5 gives "1,5", and 1.256 rounds to "1,26".
    QTest::newRow("0# quita cero final") << QVariant(1.5) << "###.0#"
                                         << "1,5";
    QTest::newRow("0# dos") << QVariant(1.256) << "###.0#"
                            << "1,26";
    QTest::newRow("sin entero") << QVariant(0.5) << "###.0#"
                                << ",5";
    // Percentages scale by 100.
    QTest::newRow("porcentaje") << QVariant(0.4567) << "0.00%"
                                << "45,67%";
    // 0.655 scaled by 100 is 65.5, shown with the pattern's two decimals as "65,50%".
    QTest::newRow("porcentaje ##0") << QVariant(0.655) << "##0.00%"
                                    << "65,50%";
    QTest::newRow("porcentaje total") << QVariant(1.0) << "##0.00%"
                                      << "100,00%";
    // Values that are not numbers.
    QTest::newRow("nulo") << QVariant() << "##,##0"
                          << "";
    // A null QVariant that carries the int type is still null, so it gives empty text.
    QTest::newRow("nulo tipado") << QVariant(QMetaType::fromType<int>()) << "##,##0"
                                 << "";
    // Text that is not a number comes back unchanged. Text that is a number is read and then
    // formatted.
    QTest::newRow("texto") << QVariant(QStringLiteral("> Barcelona")) << "##,##0"
                           << "> Barcelona";
    QTest::newRow("texto numerico") << QVariant(QStringLiteral("1234")) << "##,##0"
                                    << "1.234";
    QTest::newRow("Standard") << QVariant(1234.5) << "Standard"
                              << "1.234,50";
}

void TestFormato::formateaSegunPatron()
{
    QFETCH(QVariant, valor);
    QFETCH(QString, patron);
    QFETCH(QString, esperado);
    QCOMPARE(fmt::formatea(valor, patron), esperado);
}

void TestFormato::usaLasMarcasDelLocale()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(fmt::formatea(1234.5, "##,##0.00"), QStringLiteral("1,234.50"));
    QCOMPARE(fmt::leeNumero(QStringLiteral("1,234.50")), 1234.5);
}

void TestFormato::leeNumero_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("esperado");
    QTest::newRow("miles") << "1.234" << 1234.0;
    QTest::newRow("millones") << "1.234.567" << 1234567.0;
    // The percent sign is dropped without dividing by 100: "65,50%" reads as 65.5.
    QTest::newRow("porcentaje") << "65,50%" << 65.5;
    QTest::newRow("negativo") << "-1.234,5" << -1234.5;
    QTest::newRow("espacios") << " 12 " << 12.0;
    // Empty or non-numeric text reads as 0.
    QTest::newRow("vacio") << "" << 0.0;
    QTest::newRow("no numero") << "abc" << 0.0;
}

void TestFormato::leeNumero()
{
    QFETCH(QString, texto);
    QFETCH(double, esperado);
    QCOMPARE(fmt::leeNumero(texto), esperado);
}

QTEST_GUILESS_MAIN(TestFormato)
#include "tst_formato.moc"
