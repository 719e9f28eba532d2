// A file written whole or not at all: on a full or read-only disk, or past
// the process's file size limit, the save fails with its cause, the earlier
// file keeps its bytes and nothing is left beside it.
#include "fixtures/common/DiscoPequeno.h"
#include "platform/ficheros/FicheroSeguro.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using ficheros::Causa;

namespace
{

const QByteArray Anterior(3000, 'a');

void escribeAnterior(const QString &ruta)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(Anterior), Anterior.size());
}

QByteArray lee(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList ficherosDe(const QString &carpeta)
{
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Saves datos at ruta through the device: the cause of the failure as an
// int, -1 when the file was saved.
int guarda(const QString &ruta, const QByteArray &datos)
{
    try {
        ficheros::guarda(ruta, [&datos](QIODevice &d, QString *) { return d.write(datos) == datos.size(); });
        return -1;
    } catch (const ficheros::ErrorFichero &e) {
        if (e.ruta() != ruta || e.fallo().detalle.isEmpty())
            return -2;
        return int(e.fallo().causa);
    }
}

} // namespace

class TstFicheroSeguro : public QObject
{
    Q_OBJECT

  private slots:
    // A write refused at once; one that a buffer would have hidden until the
    // commit (Qt's QSaveFile then puts an empty file in place); one that
    // stops half way.
    void discoLleno_data()
    {
        QTest::addColumn<int>("libres");
        QTest::addColumn<int>("largo");
        QTest::newRow("pequeño") << 0 << 100;
        QTest::newRow("grande") << 0 << 40000;
        QTest::newRow("a medias") << 8192 << 20000;
    }
    void discoLleno()
    {
        QFETCH(int, libres);
        QFETCH(int, largo);
        fixtures::DiscoPequeno disco;
        if (!disco.disponible())
            QSKIP(qPrintable(disco.motivo()));
        const QString ruta = disco.ruta(QStringLiteral("libro.xls"));
        escribeAnterior(ruta);
        QVERIFY2(disco.llena(libres), qPrintable(disco.motivo()));

        QCOMPARE(guarda(ruta, QByteArray(largo, 'n')), int(Causa::DiscoLleno));
        QCOMPARE(lee(ruta), Anterior);
        QCOMPARE(ficherosDe(QFileInfo(ruta).path()), (QStringList{"libro.xls", "relleno"}));
    }

    void discoDeSoloLectura()
    {
        fixtures::DiscoPequeno disco;
        if (!disco.disponible())
            QSKIP(qPrintable(disco.motivo()));
        const QString ruta = disco.ruta(QStringLiteral("mapa.bmp"));
        escribeAnterior(ruta);
        QVERIFY2(disco.soloLectura(), qPrintable(disco.motivo()));

        QCOMPARE(guarda(ruta, QByteArray(100, 'n')), int(Causa::SoloLectura));
        QCOMPARE(lee(ruta), Anterior);
    }

    // Needs no root: the process's file size limit stops the write half way.
    void limiteDeTamano()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("libro.xls"));
        escribeAnterior(ruta);
        rlimit antes{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &antes), 0);
        const auto senal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{8192, antes.rlim_max};
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limite), 0);
        const int causa = guarda(ruta, QByteArray(20000, 'n'));
        ::setrlimit(RLIMIT_FSIZE, &antes);
        std::signal(SIGXFSZ, senal);

        QCOMPARE(causa, int(Causa::DemasiadoGrande));
        QCOMPARE(lee(ruta), Anterior);
        QCOMPARE(ficherosDe(dir.path()), QStringList{"libro.xls"});
    }

    // The bytes go to the file by the device's own writes: all of them, in
    // place of the earlier file, and a writer that gives up changes nothing.
    void reemplazaEnteroONada()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("libro.xls"));
        escribeAnterior(ruta);
        try {
            ficheros::guarda(ruta, [](QIODevice &d, QString *motivo) {
                d.write("parte");
                *motivo = QStringLiteral("sin contenido");
                return false;
            });
            QFAIL("no error");
        } catch (const ficheros::ErrorFichero &e) {
            QCOMPARE(int(e.fallo().causa), int(Causa::Otra));
            QVERIFY(e.fallo().detalle.contains(QStringLiteral("sin contenido")));
        }
        QCOMPARE(lee(ruta), Anterior);

        QByteArray nuevo;
        for (int i = 0; i < 5000; ++i)
            nuevo += char('0' + i % 10);
        QCOMPARE(guarda(ruta, nuevo.left(1000)), -1);
        QCOMPARE(guarda(ruta, nuevo), -1);
        QCOMPARE(lee(ruta), nuevo);
        QCOMPARE(ficherosDe(dir.path()), QStringList{"libro.xls"});
    }
};

QTEST_MAIN(TstFicheroSeguro)
#include "tst_fichero_seguro.moc"
