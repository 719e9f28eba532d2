// The election and language databases are read, never written: after a
// session over every view, with prints to PDF, saved sheets and pictures and
// the seat simulation, they are the same bytes as before. The simulation
// writes the analysis database by design; nothing else appears beside them.
#include "fixtures/shell/MainPruebas.h"
#include "fixtures/shell/SesionMuestra.h"
#include "resources/Recursos.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{

QByteArray huella(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

} // namespace

class PruebaDatosIntactos : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { iniciaRecursos(); }

    void unaSesionCompletaNoCambiaLasBases()
    {
        pruebas::SesionMuestra sesion;
        if (!sesion.prepara())
            QSKIP(qPrintable(sesion.motivo()));
        const QStringList bases = {sesion.eleccion(), sesion.carpetaDatos() + QStringLiteral("idiomas.mdb")};
        QList<QByteArray> antes;
        for (const QString &b : bases)
            antes << huella(b);
        const QStringList ficherosAntes = QDir(sesion.carpetaDatos()).entryList(QDir::Files);

        const QTemporaryDir salida;
        QVERIFY(sesion.arranca());
        QVERIFY(sesion.recorreTodo() >= 9);
        // Three tabs and their maps, each printed and saved; the analysis
        // report; the votes moved and the distance shown.
        QCOMPARE(sesion.imprimeGuardaYSimula(salida.path()), 15);
        QCOMPARE(sesion.mensajes(), QStringList{});
        sesion.termina();

        for (int i = 0; i < bases.size(); ++i)
            QCOMPARE(huella(bases[i]), antes[i]);
        // Nothing left beside them either (journals, copies, the outputs).
        QCOMPARE(QDir(sesion.carpetaDatos()).entryList(QDir::Files), ficherosAntes);
        QCOMPARE(QDir(salida.path()).entryList(QDir::Files).size(), 13);
    }
};

VT_QTEST_MAIN(PruebaDatosIntactos)
#include "tst_datos_intactos.moc"
