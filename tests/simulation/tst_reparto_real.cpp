// "Concejales" of the simulation, pressed on every municipio of the sample
// data set with the real votes, the real seats to elect and a 5 % threshold,
// against the official councillors of 2015: where lists are closed (bands 2
// to 5, more than 250 inhabitants) the D'Hondt allocation gives them; where
// they are open (band 1) the councillors elected stay, and the operator is
// told why.

#include "estado/General.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/db/Database.h"
#include "platform/settings/Ajustes.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/CajaNumerica.h"
#include "platform/ui/DialogosGuionados.h"
#include "simulation/F_Analisis.h"
#include "simulation/F_Distancia.h"
#include "simulation/Simulacion.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace General;

class TstRepartoReal : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    ui::DialogosGuionados *dialogos = nullptr;

  private slots:
    void initTestCase()
    {
        QString clave;
        auto base = fixtures::abreBaseMuestra(&clave);
        // The build makes the sample data before this test: its absence is a
        // fault to see, not a reason to pass.
        QVERIFY2(base, "the sample data set is missing");
        fixtures::preparaPrograma(base);
        dialogos = &ui::instalaDialogosGuionados();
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
            " A.NOMBRE, A.TRAMO FROM ESCRUTINIO AS E JOIN AMBITOS AS A ON A.AUTONOMIA = E.AUTONOMIA AND"
            " A.PROVINCIA = E.PROVINCIA AND A.COMARCA = E.COMARCA AND A.MUNICIPIO = E.MUNICIPIO AND"
            " A.DISTRITO = E.DISTRITO WHERE E.CLAVE = 3 ORDER BY CODIGO"));
        QCOMPARE(municipios.recordCount(), 947);
        QStringList distintos, malAvisados;
        int abiertas = 0;
        for (; !municipios.eof(); municipios.moveNext()) {
            const QString nombre = municipios.texto(QStringLiteral("NOMBRE"));
            const bool abierta = municipios.texto(QStringLiteral("TRAMO")) == QLatin1String("1");
            abiertas += abierta;
            fixtures::eligeAmbito(municipios.texto(QStringLiteral("CODIGO")), NivelMunicipio);
            PreparaSimulacion();
            F_Analisis *w = F_Analisis::instancia();
            w->exclusion->setValor(5);
            const qsizetype mensajes = dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje).size();
            w->Bt_Concejales->click();
            const qsizetype nuevos = dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje).size() - mensajes;
            if (w->ListasAbiertas != abierta || w->Lb_listas_abiertas->isHidden() == abierta ||
                nuevos != (abierta ? 1 : 0))
                malAvisados << nombre;
            const db::Recordset &rs = w->Data1.Recordset;
            QVERIFY(rs.recordCount() > 0);
            bool distinto = false;
            for (int i = 0; i < rs.recordCount(); ++i)
                distinto = distinto || rs.valor(i, QStringLiteral("CONCEJALES_S")).toInt() !=
                                           rs.valor(i, QStringLiteral("CONCEJALES_R")).toInt();
            // Nor does the analysis file hold other seats than the screen.
            distinto =
                distinto ||
                BaseAnalisis
                        ->consulta(QStringLiteral("SELECT COUNT(*) FROM SIMULACION WHERE ESCA_S <> ESCA_R"))
                        .valor(0, 0)
                        .toInt() != 0;
            if (distinto)
                distintos << nombre;
        }
        if (!distintos.isEmpty())
            qWarning("Seats differ from the official councillors in: %s",
                     qPrintable(distintos.join(QStringLiteral(", "))));
        QCOMPARE(distintos, QStringList());
        QCOMPARE(malAvisados, QStringList());
        QCOMPARE(abiertas, 188);
    }
};

QTEST_MAIN(TstRepartoReal)
#include "tst_reparto_real.moc"
