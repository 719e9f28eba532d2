/*
 * Data-driven tests for the unit helpers: twips to pixels, colours stored as BGR longs, and
 * registration of font substitutes. Each `_data` slot lists named rows, and the paired slot reads
 * one row at a time with `QFETCH`.
 */
#include "platform/ui/Unidades.h"

#include <QFontInfo>
#include <QtTest>

class TestUnidades : public QObject
{
    Q_OBJECT
  private slots:
    void twips_data();
    void twips();
    void colores_data();
    void colores();
    void sustituyeFuentes_data();
    void sustituyeFuentes();
};

void TestUnidades::twips_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixeles");
    // 15 twips make one pixel and the rest is truncated: 14 gives 0, 3930 gives 262, 12840 gives
    // 856.
    QTest::newRow("uno") << 15 << 1;
    QTest::newRow("menos de uno") << 14 << 0;
    QTest::newRow("regla de rejilla") << 3930 << 262;
    QTest::newRow("ventana") << 12840 << 856;
}

void TestUnidades::twips()
{
    QFETCH(int, twips);
    QFETCH(int, pixeles);
    QCOMPARE(ui::tw(twips), pixeles);
    // `twRect` converts each of its four values the same way, so zeros stay zero.
    QCOMPARE(ui::twRect(twips, 0, 0, twips), QRect(pixeles, 0, 0, pixeles));
}

void TestUnidades::colores_data()
{
    QTest::addColumn<qlonglong>("valor");
    QTest::addColumn<QColor>("color");
    QTest::newRow("RGB azul") << qlonglong(ui::RGB(28, 69, 119)) << QColor(28, 69, 119);
    // The low byte is red: 0xC0C0FF gives red 0xFF, green 0xC0 and blue 0xC0, i.e. (255, 192,
    // 192).
    QTest::newRow("hex BGR") << qlonglong(0xC0C0FF) << QColor(255, 192, 192);
    // The palette flag lies outside the low 24 bits. `colorBGR` ignores it, and the round-trip
    // check masks with 0xFFFFFF because `bgrDeColor` never sets it.
    QTest::newRow("bit de paleta") << qlonglong(ui::RGB(28, 68, 119) | ui::kBitPaleta) << QColor(28, 68, 119);
    QTest::newRow("blanco") << qlonglong(0xFFFFFF) << QColor(Qt::white);
}

void TestUnidades::colores()
{
    QFETCH(qlonglong, valor);
    QFETCH(QColor, color);
    QCOMPARE(ui::colorBGR(long(valor)), color);
    QCOMPARE(ui::bgrDeColor(color), long(valor) & 0xFFFFFF);
}

void TestUnidades::sustituyeFuentes_data()
{
    QTest::addColumn<QString>("pedida");
    QTest::addColumn<QString>("real");
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                   << "Liberation Sans";
    QTest::newRow("Verdana") << "Verdana"
                             << "DejaVu Sans";
}

void TestUnidades::sustituyeFuentes()
{
    QFETCH(QString, pedida);
    QFETCH(QString, real);
    // Called once per row, so registering the substitutes again must not break earlier ones.
    ui::registraSustitucionesFuentes();
    QVERIFY(QFont::substitutes(pedida).contains(real, Qt::CaseInsensitive));
    // And the substitute is really there (the layouts rely on its metrics).
    QCOMPARE(QFontInfo(QFont(pedida)).family(), real);
}

QTEST_MAIN(TestUnidades)
#include "tst_unidades.moc"
