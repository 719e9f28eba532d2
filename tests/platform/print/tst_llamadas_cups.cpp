// The program's executable takes libcups's calls that make a connection or
// fetch a PPD: it defines them and exports them, so that the dynamic linker
// gives them to Qt's print plugin and to libcups's own calls between its
// parts before libcups's definitions. An executable that does not export
// them leaves Qt's requests to libcups's own waits (half a minute to
// connect, a minute for each answer), the window frozen, whatever bound the
// program puts on them: no other test of the program's executable shows it.

#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

class TstLlamadasCups : public QObject
{
    Q_OBJECT

  private slots:
    void elProgramaTomaLasLlamadas_data()
    {
        QTest::addColumn<QString>("llamada");
        for (const char *l :
             {"httpConnect2", "httpReconnect2", "httpAddrConnect2", "httpClose", "cupsGetPPD"})
            QTest::newRow(l) << QString::fromLatin1(l);
    }
    void elProgramaTomaLasLlamadas()
    {
        QFETCH(QString, llamada);
        QProcess nm;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        nm.setProcessEnvironment(entorno);
        nm.start(QStringLiteral("nm"), {QStringLiteral("--dynamic"), QStringLiteral("--defined-only"),
                                        QStringLiteral(VT_PROGRAMA)});
        QVERIFY2(nm.waitForFinished(60000) && nm.exitCode() == 0, qPrintable(nm.readAllStandardError()));
        // "address T name": a definition of the executable's own code.
        const QStringList definidas = QString::fromLatin1(nm.readAllStandardOutput()).split(u'\n');
        bool hay = false;
        for (const QString &linea : definidas) {
            const QStringList partes = linea.split(u' ', Qt::SkipEmptyParts);
            hay = hay || (partes.size() == 3 && partes[1] == QLatin1String("T") && partes[2] == llamada);
        }
        QVERIFY2(hay, qPrintable(
                          QStringLiteral("%1 does not export %2").arg(QStringLiteral(VT_PROGRAMA), llamada)));
    }
};

QTEST_GUILESS_MAIN(TstLlamadasCups)
#include "tst_llamadas_cups.moc"
