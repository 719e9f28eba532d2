/*
 * Tests that settings::LeeValorRegistro reads one named value from the INI file chosen with
 * settings::estableceFichero. It returns a status code and fills its out-parameter only in the
 * rows that expect code 0. Each data row writes its own file into a temporary directory, points
 * the module at it, and checks both the code and the string read. cleanup clears the chosen file
 * after every test function.
 */
#include "platform/settings/Ajustes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestAjustes : public QObject
{
    Q_OBJECT
  private slots:
    // An empty path brings back the default file, so porDefectoElFicheroDelSistema sees it after
    // the tests that set their own file.
    void cleanup() { settings::estableceFichero({}); }

    void leeValor_data();
    void leeValor();
    void sinFicheroNoEncuentraNada();
    void porDefectoElFicheroDelSistema();

  private:
    QTemporaryDir dir_;
    // Numbers the files per row (ajustes1.ini, ajustes2.ini and so on), so no row reuses a path.
    int ficheros_ = 0;
};

void TestAjustes::leeValor_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("salida");

    const QString previo = QStringLiteral("<previo>");
    // The previo sentinel marks the rows where the call must leave the out-parameter untouched.
    QTest::newRow("ausente") << QByteArray("[General]\nAyuda=/a/\n") << "BaseDatos" << 2 << previo;
    QTest::newRow("vacio") << QByteArray("BaseDatos=\n") << "BaseDatos" << 0 << "";
    QTest::newRow("texto") << QByteArray("[General]\nBaseDatos=/srv/vortane/Datos/\n") << "BaseDatos" << 0
                           << "/srv/vortane/Datos/";
    QTest::newRow("nombre sin mayusculas") << QByteArray("basedatos=/d/\n") << "BaseDatos" << 0 << "/d/";
    QTest::newRow("texto con coma entre comillas")
        << QByteArray("Videos=\"/v,1/\"\n") << "Videos" << 0 << "/v,1/";
    QTest::newRow("texto que parece numero") << QByteArray("XXYY=42\n") << "XXYY" << 0 << "42";
    // dword values are eight hex digits: 0000002a is 42, and ffffffff, read as a signed 32-bit
    // value, is -1.
    QTest::newRow("numero") << QByteArray("XXYY=dword:0000002a\n") << "XXYY" << 0 << "42";
    QTest::newRow("numero negativo") << QByteArray("XXYY=dword:ffffffff\n") << "XXYY" << 0 << "-1";
    QTest::newRow("numero mal escrito") << QByteArray("XXYY=dword:2a\n") << "XXYY" << 13 << previo;
    // Unquoted, the comma makes a list, which is refused; the quoted comma above stays text.
    QTest::newRow("lista") << QByteArray("XXYY=a, b\n") << "XXYY" << -1 << previo;
    QTest::newRow("binario") << QByteArray("XXYY=@ByteArray(abc)\n") << "XXYY" << -1 << previo;
}

void TestAjustes::leeValor()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, nombre);
    QFETCH(int, codigo);
    QFETCH(QString, salida);

    // A fresh file per row: QSettings caches files by path.
    const QString ruta = dir_.filePath(QStringLiteral("ajustes%1.ini").arg(++ficheros_));
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(ini);
    f.close();
    settings::estableceFichero(ruta);

    QString leido = QStringLiteral("<previo>");
    // LeeValorRegistro returns a long, so the int column is widened for QCOMPARE, which needs both
    // types to match.
    QCOMPARE(settings::LeeValorRegistro(nombre, leido), long(codigo));
    QCOMPARE(leido, salida);
}

void TestAjustes::sinFicheroNoEncuentraNada()
{
    settings::estableceFichero(dir_.filePath(QStringLiteral("no-existe.ini")));
    QString leido = QStringLiteral("x");
    QCOMPARE(settings::LeeValorRegistro(QStringLiteral("BaseDatos"), leido), settings::kErrorNoEncontrado);
    QCOMPARE(leido, QStringLiteral("x"));
}

void TestAjustes::porDefectoElFicheroDelSistema()
{
    QVERIFY(settings::ficheroActual().endsWith(QStringLiteral("Brenmor/Vortane2015 pro.ini")));
}

QTEST_GUILESS_MAIN(TestAjustes)
#include "tst_ajustes.moc"
