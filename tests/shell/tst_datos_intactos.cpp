// The election and language databases are read, never written: after a
// session over every view they are the same bytes as before.
#include "fixtures/shell/MainPruebas.h"
#include "fixtures/shell/SesionMuestra.h"
#include "resources/Recursos.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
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

        QVERIFY(sesion.arranca());
        QVERIFY(sesion.recorreTodo() >= 9);
        QCOMPARE(sesion.mensajes(), QStringList{});
        sesion.termina();

        for (int i = 0; i < bases.size(); ++i)
            QCOMPARE(huella(bases[i]), antes[i]);
        // Nothing left beside them either (journals, copies).
        QCOMPARE(QDir(sesion.carpetaDatos()).entryList(QDir::Files), ficherosAntes);
    }
};

VT_QTEST_MAIN(PruebaDatosIntactos)
#include "tst_datos_intactos.moc"
