// Documents sent to a system queue through a print server of the test's own:
// the server holds the job with the printer's settings and the chosen pages,
// and a job it does not take is told by the error event with the queue and
// the reason.

#include "fixtures/print/ServidorImpresion.h"
#include "platform/print/ControlImpresion.h"
#include "platform/ui/DialogosGuionados.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace impresion;

namespace
{

QString poppler(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A document of three pages, each saying its number.
void tresPaginas(ControlImpresion &vs)
{
    QVERIFY(vs.iniciaDocumento());
    vs.imprime(QStringLiteral("pagina uno"));
    vs.nuevaPagina();
    vs.imprime(QStringLiteral("pagina dos"));
    vs.nuevaPagina();
    vs.imprime(QStringLiteral("pagina tres"));
    vs.terminaDocumento();
}

} // namespace

class TstColaImpresion : public QObject
{
    Q_OBJECT
    fixtures::ServidorImpresion servidor{{{QStringLiteral("Prueba")}, {QStringLiteral("Rechaza"), false}}};

  private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(servidor.arranca(&error), qPrintable(error));
        servidor.usaEnEsteProceso();
        for (const char *p : {"pdftotext", "pdfinfo"})
            if (QStandardPaths::findExecutable(QLatin1String(p)).isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1 (poppler-utils) is needed").arg(QLatin1String(p))));
        ui::instalaDialogosGuionados();
    }
    void elTrabajoLlevaLosAjustesDeLaImpresora()
    {
        ControlImpresion vs;
        int errores = 0;
        connect(&vs, &ControlImpresion::error, &vs, [&] { ++errores; });
        QPrinter &p = vs.impresora();
        p.setPrinterName(QStringLiteral("Prueba"));
        p.setPageSize(QPageSize(QPageSize::A3));
        p.setCopyCount(2);
        p.setFromTo(2, 3);
        p.setPrintRange(QPrinter::PageRange);
        QVERIFY(vs.dialogoImprimir(0));
        vs.setVistaPrevia(false);
        vs.setOrientacion(1);
        const qsizetype antes = servidor.trabajos().size();
        tresPaginas(vs);
        QCOMPARE(errores, 0);
        QCOMPARE(vs.envioFallido(), Envio::Aceptado);

        const auto trabajos = servidor.trabajos();
        QCOMPARE(trabajos.size(), antes + 1);
        const auto &t = trabajos.last();
        QCOMPARE(t.atributos.value(QStringLiteral("copies")), QStringLiteral("2"));
        QCOMPARE(t.atributos.value(QStringLiteral("sides")), QStringLiteral("one-sided"));
        QVERIFY2(
            t.atributos.value(QStringLiteral("media")).contains(QStringLiteral("a3"), Qt::CaseInsensitive),
            qPrintable(t.atributos.value(QStringLiteral("media"))));
        // Pages 2 and 3 only, on landscape A3 paper.
        const QString info = poppler(QStringLiteral("pdfinfo"), {t.documento});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
        QVERIFY2(info.contains(
                     QRegularExpression(QStringLiteral("Page size:\\s+119[01][.\\d]* x 84[12][.\\d]* pts"))),
                 qPrintable(info));
        const QString texto = poppler(QStringLiteral("pdftotext"), {t.documento, QStringLiteral("-")});
        QVERIFY(!texto.contains(QStringLiteral("uno")));
        QVERIFY(texto.indexOf(QStringLiteral("dos")) >= 0);
        QVERIFY(texto.indexOf(QStringLiteral("tres")) > texto.indexOf(QStringLiteral("dos")));
    }

    void trabajoNoAceptado_data()
    {
        QTest::addColumn<QString>("cola");
        QTest::addColumn<bool>("parar");
        QTest::addColumn<Envio>("motivo");
        QTest::newRow("queue not accepting jobs") << QStringLiteral("Rechaza") << false << Envio::Rechazado;
        QTest::newRow("server stopped") << QStringLiteral("Prueba") << true << Envio::SinConexion;
    }
    void trabajoNoAceptado()
    {
        QFETCH(QString, cola);
        QFETCH(bool, parar);
        QFETCH(Envio, motivo);
        ControlImpresion vs;
        QList<int> codigos;
        connect(&vs, &ControlImpresion::error, &vs, [&] { codigos.append(vs.codigoError()); });
        vs.impresora().setPrinterName(cola);
        vs.setVistaPrevia(false);
        const qsizetype antes = servidor.trabajos().size();
        if (parar)
            servidor.para();
        tresPaginas(vs);
        QCOMPARE(codigos, QList<int>{kErrorImpresora});
        QCOMPARE(vs.envioFallido(), motivo);
        QCOMPARE(vs.colaFallida(), cola);
        QString error;
        QVERIFY2(!parar || servidor.arranca(&error), qPrintable(error));
        QCOMPARE(servidor.trabajos().size(), antes);
    }
};

QTEST_MAIN(TstColaImpresion)
#include "tst_cola_impresion.moc"
