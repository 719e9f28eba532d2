// The allocation of the simulation, run unchanged on every municipio of the
// sample data set that elects closed lists (bands 2 to 5, more than 250
// inhabitants), with the real votes, the real seats to elect and a 5 %
// threshold, against the official councillors of 2015.

#include "estado/General.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/db/Database.h"
#include "platform/settings/Ajustes.h"
#include "platform/ui/CajaNumerica.h"
#include "platform/ui/DialogosGuionados.h"
#include "simulation/F_Analisis.h"
#include "simulation/F_Distancia.h"
#include "simulation/Simulacion.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace General;

class TstRepartoReal : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

  private slots:
    void initTestCase()
    {
        QString clave;
        auto base = fixtures::abreBaseMuestra(&clave);
        // The build makes the sample data before this test: its absence is a
        // fault to see, not a reason to pass.
        QVERIFY2(base, "the sample data set is missing");
        fixtures::preparaPrograma(base);
        ui::instalaDialogosGuionados();
        // The simulation works in an analysis database of its own, beside
        // nothing of the sample set.
        const QString ini = dir.filePath(QStringLiteral("ajustes.ini"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[General]\nClaveEnlaceElecciones=%1\n").arg(clave).toUtf8());
        f.close();
        settings::estableceFichero(ini);
        RutaDatos = QFileInfo(base->ruta()).absolutePath() + QLatin1Char('/');
        RutaAnalisis = dir.path() + QLatin1Char('/');
        FicheroElecciones = QStringLiteral("Vortane2015.mdb");
        AbreBaseAnalisis();
        QVERIFY(BaseAnalisis);
    }
    void cleanupTestCase()
    {
        F_Analisis::descarga();
        F_Distancia::descarga();
        BaseAnalisis.reset();
        BaseElecciones.reset();
        TablaAmbitos.reset();
        settings::estableceFichero(QString());
    }

    void concejalesOficiales()
    {
        db::Recordset municipios = BaseElecciones->consulta(QStringLiteral(
            "SELECT E.AUTONOMIA || E.PROVINCIA || E.COMARCA || E.MUNICIPIO || E.DISTRITO AS CODIGO,"
            " A.NOMBRE FROM ESCRUTINIO AS E JOIN AMBITOS AS A ON A.AUTONOMIA = E.AUTONOMIA AND"
            " A.PROVINCIA = E.PROVINCIA AND A.COMARCA = E.COMARCA AND A.MUNICIPIO = E.MUNICIPIO AND"
            " A.DISTRITO = E.DISTRITO WHERE E.CLAVE = 3 AND E.TRAMO IN ('2', '3', '4', '5')"
            " ORDER BY CODIGO"));
        QVERIFY(municipios.recordCount() > 700);
        QStringList distintos;
        for (; !municipios.eof(); municipios.moveNext()) {
            fixtures::eligeAmbito(municipios.texto(QStringLiteral("CODIGO")), NivelMunicipio);
            PreparaSimulacion();
            F_Analisis *w = F_Analisis::instancia();
            w->exclusion->setValor(5);
            RepartoConcejales();
            const db::Recordset &rs = w->Data1.Recordset;
            QVERIFY(rs.recordCount() > 0);
            for (int i = 0; i < rs.recordCount(); ++i) {
                if (rs.valor(i, QStringLiteral("CONCEJALES_S")).toInt() !=
                    rs.valor(i, QStringLiteral("CONCEJALES_R")).toInt()) {
                    distintos << municipios.texto(QStringLiteral("NOMBRE"));
                    break;
                }
            }
        }
        if (!distintos.isEmpty())
            qWarning("Allocation differs from the official councillors in: %s",
                     qPrintable(distintos.join(QStringLiteral(", "))));
        QCOMPARE(distintos, QStringList());
    }
};

QTEST_MAIN(TstRepartoReal)
#include "tst_reparto_real.moc"
