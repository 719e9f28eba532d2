// Numeric edit box with a range, and the up/down control.

#include "platform/ui/CajaNumerica.h"
#include "platform/ui/SubeBaja.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// Drives CajaNumerica with simulated keys and focus changes, checking what text the box keeps,
// what valor() reads and when fueraDeRango and intro fire.
class TstCajaNumerica : public QObject
{
    Q_OBJECT
  private slots:
    void escrituraYLectura_data()
    {
        QTest::addColumn<int>("decimales");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        // Each row types tecleado into an empty box with range 0 to 1000 and the given decimals.
        QTest::newRow("whole number") << 0 << "350"
                                      << "350" << 350.0;
        // The minus sign and the letter are refused key by key, which leaves 35.
        QTest::newRow("letters and signs refused") << 0 << "-3a5"
                                                   << "35" << 35.0;
        // With no decimals the comma is refused, so 2,5 becomes 25.
        QTest::newRow("no decimal mark in a whole number") << 0 << "2,5"
                                                           << "25" << 25.0;
        QTest::newRow("decimal comma") << 2 << "0,05"
                                       << "0,05" << 0.05;
        // Both the comma and the point are taken as decimal mark.
        QTest::newRow("decimal point") << 2 << "0.5"
                                       << "0.5" << 0.5;
        // The third decimal key is refused, so 0,125 stays 0,12.
        QTest::newRow("no third decimal") << 2 << "0,125"
                                          << "0,12" << 0.12;
        QTest::newRow("empty reads 0") << 2 << ""
                                       << "" << 0.0;
    }
    void escrituraYLectura()
    {
        QFETCH(int, decimales);
        QFETCH(QString, tecleado);
        QFETCH(QString, texto);
        QFETCH(double, valor);
        // The arguments are name, minimum, maximum and decimals.
        ui::CajaNumerica caja(QStringLiteral("caja"), 0, 1000, decimales);
        caja.clear();
        QTest::keyClicks(&caja, tecleado);
        QCOMPARE(caja.text(), texto);
        QCOMPARE(caja.valor(), valor);
    }

    void escribeConSusDecimales()
    {
        ui::CajaNumerica entero(QStringLiteral("e"), 1, 350);
        // With the decimals argument left out the box writes whole numbers, and with 2 it writes
        // two decimals with a comma: 1 shows as 1,00.
        entero.setValor(41);
        QCOMPARE(entero.text(), QStringLiteral("41"));
        ui::CajaNumerica paso(QStringLiteral("p"), 0.01, 1, 2);
        paso.setValor(1);
        QCOMPARE(paso.text(), QStringLiteral("1,00"));
        paso.setValor(0.01);
        QCOMPARE(paso.text(), QStringLiteral("0,01"));
    }

    // Leaving the box with a value out of range, or empty, raises
    // fueraDeRango, and acota() puts the nearest bound back (an empty box
    // reads 0) with the focus in the box.
    void fueraDeRangoAlSalir_data()
    {
        QTest::addColumn<double>("minimo");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<bool>("fuera");
        QTest::addColumn<QString>("acotado");
        // The range is minimo to 1 with two decimals: 1,5 goes back to 1,00, and 0 goes up to the
        // minimum 0,01.
        QTest::newRow("above") << 0.01 << "1,5" << true << "1,00";
        QTest::newRow("below") << 0.01 << "0" << true << "0,01";
        QTest::newRow("empty") << 0.01 << "" << true << "0,01";
        QTest::newRow("empty, 0 in the range") << 0.0 << "" << true << "0,00";
        QTest::newRow("inside") << 0.01 << "0,30" << false << "0,30";
        // A value at the bound raises no signal, so the text stays as typed, 1 and not 1,00.
        QTest::newRow("at the bound") << 0.01 << "1" << false << "1";
    }
    void fueraDeRangoAlSalir()
    {
        QFETCH(double, minimo);
        QFETCH(QString, tecleado);
        QFETCH(bool, fuera);
        QFETCH(QString, acotado);
        QWidget ventana;
        auto *caja = new ui::CajaNumerica(QStringLiteral("incremento"), minimo, 1, 2, &ventana);
        auto *otro = new QLineEdit(&ventana);
        otro->move(0, 40);
        ventana.show();
        ventana.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        QSignalSpy senal(caja, &ui::CajaNumerica::fueraDeRango);
        // Calls acota as soon as the signal fires, so the checks below see the bound restored.
        QObject::connect(caja, &ui::CajaNumerica::fueraDeRango, caja, [caja] { caja->acota(); });
        caja->setFocus();
        caja->clear();
        QTest::keyClicks(caja, tecleado);
        // Read before the focus leaves, and valor must equal it afterwards.
        const double previsto = caja->valorAcotado();
        // Moving the focus to the other field is what triggers the range check.
        otro->setFocus();
        QCOMPARE(senal.size(), fuera ? 1 : 0);
        QCOMPARE(caja->text(), acotado);
        QCOMPARE(caja->valor(), previsto);
        // After acota the box keeps the focus only in the rows that went out of range.
        QCOMPARE(caja->hasFocus(), fuera);
    }

    void introAvisa()
    {
        ui::CajaNumerica caja(QStringLiteral("c"), 0, 5);
        QSignalSpy intro(&caja, &ui::CajaNumerica::intro);
        // Return and the keypad Enter each emit intro once.
        QTest::keyClick(&caja, Qt::Key_Return);
        QTest::keyClick(&caja, Qt::Key_Enter);
        QCOMPARE(intro.size(), 2);
    }

    void subeBajaAvisaCadaPulsacion()
    {
        ui::SubeBaja cambio(QStringLiteral("Cambio"));
        cambio.resize(26, 35);
        cambio.show();
        QSignalSpy arriba(&cambio, &ui::SubeBaja::arriba);
        QSignalSpy abajo(&cambio, &ui::SubeBaja::abajo);
        QTest::mouseClick(cambio.botonArriba(), Qt::LeftButton);
        QTest::mouseClick(cambio.botonArriba(), Qt::LeftButton);
        QTest::mouseClick(cambio.botonAbajo(), Qt::LeftButton);
        QCOMPARE(arriba.size(), 2);
        QCOMPARE(abajo.size(), 1);
        // The up button must sit wholly above the down button at this size.
        QVERIFY(cambio.botonArriba()->geometry().bottom() < cambio.botonAbajo()->geometry().top());
    }
};

QTEST_MAIN(TstCajaNumerica)
#include "tst_caja_numerica.moc"
