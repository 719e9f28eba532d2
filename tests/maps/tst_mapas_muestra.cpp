// Every map file of the sample data set loads and paints on every map tab.
// Set VT_MAPAS_PNG to a folder to keep a picture of each painted window.

#include "estado/General.h"
#include "maps/LienzoMapa.h"
#include "maps/PintaMapas.h"
#include "maps/f_PintaMapas.h"
#include "maps/f_PintaMapasCandidaturas.h"
#include "maps/f_PintaMapasResultados.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QSettings>
#include <QtTest>

using namespace PintaMapas;

// Runs only against the built sample data under VT_BIN_DIR. Each .COR file in its Mapas folder
// becomes one data row, painted on the three map tabs in turn.
class TestMapasMuestra : public QObject
{
    Q_OBJECT

    QString carpeta_;
    QString png_;

    // Level and scope key a map file is opened with.
    static bool nivelDeFichero(const QString &fichero, int &nivel, QString &clave)
    {
        // Only the first three characters of the name count. "A00" is tested before the other A
        // names because it is the level-0 map. For example, "P08.COR" gives level 2 and key
        // "09080000000", and "C13.COR" gives level 5 and key "09001300000"; any other prefix
        // returns false.
        const QString base = fichero.left(3);
        const QString dos = base.mid(1, 2);
        if (base == QLatin1String("A00")) {
            nivel = 0, clave = QStringLiteral("00000000000");
        } else if (base.startsWith(u'A')) {
            nivel = 1, clave = dos + QStringLiteral("000000000");
        } else if (base.startsWith(u'P')) {
            nivel = 2, clave = QStringLiteral("09") + dos + QStringLiteral("0000000");
        } else if (base.startsWith(u'C')) {
            nivel = 5, clave = QStringLiteral("0900") + dos + QStringLiteral("00000");
        } else if (base.startsWith(u'D')) {
            nivel = 4, clave = QStringLiteral("09") + dos + QStringLiteral("1301900");
        } else {
            return false;
        }
        return true;
    }

  private slots:
    void initTestCase()
    {
        carpeta_ = qEnvironmentVariable("VT_BIN_DIR");
        const QString base = carpeta_ + QStringLiteral("/Datos/Vortane2015.mdb");
        // Skips rather than fails when the variable is unset or when the database or the map
        // folder is missing.
        if (carpeta_.isEmpty() || !QFile::exists(base) || !QDir(carpeta_ + QStringLiteral("/Mapas")).exists())
            QSKIP("the sample data set has not been built");
        const QSettings ajustes(carpeta_ + QStringLiteral("/Vortane2015 pro.ini"), QSettings::IniFormat);
        General::IniciaEstado();
        // Keys of the [General] section are top-level for QSettings.
        try {
            // The database password comes from the ClaveBaseDatos key of the settings file; a
            // failure to open ends the test case.
            General::BaseElecciones = db::Database::abre(
                base, db::Modo::SoloLectura, ajustes.value(QStringLiteral("ClaveBaseDatos")).toString());
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
        General::TablaAmbitos = std::make_shared<db::Tabla>(
            General::BaseElecciones->abreTabla(QStringLiteral("AMBITOS"), QStringLiteral("PrimaryKey")));
        General::RutaMapas = carpeta_ + QStringLiteral("/Mapas/");
        InicializaTablasMapa();
        General::CargaColores();
        // Picks the candidature with the most votes in autonomía 09 for CLAVE 0 and TRAMO 0, so
        // the candidatures tab has a list to paint; an empty result fails the set-up.
        const db::Recordset ganador = General::BaseElecciones->consulta(QStringLiteral(
            "SELECT AGR_ESTATAL FROM RESULTADOS WHERE CLAVE = 0 AND AUTONOMIA = '09' AND TRAMO = '0' "
            "ORDER BY VOTOS_ACT DESC LIMIT 1"));
        QVERIFY(!ganador.vacio());
        General::CandidaturaSeleccionada = ganador.texto(QStringLiteral("AGR_ESTATAL"));
        png_ = qEnvironmentVariable("VT_MAPAS_PNG");
    }

    void cadaFicheroSePinta_data()
    {
        QTest::addColumn<QString>("fichero");
        const QStringList ficheros = QDir(carpeta_ + QStringLiteral("/Mapas"))
                                         .entryList({QStringLiteral("*.COR")}, QDir::Files, QDir::Name);
        QVERIFY(!ficheros.isEmpty());
        for (const QString &f : ficheros)
            QTest::newRow(qPrintable(f)) << f;
    }

    void cadaFicheroSePinta()
    {
        QFETCH(QString, fichero);
        int nivel = 0;
        QString clave;
        if (!nivelDeFichero(fichero, nivel, clave))
            QSKIP("a map file of an unknown level");
        // The selected scope follows the file, so the windows and the map agree on the level and
        // the key.
        General::NivelAmbitoSeleccionado = std::int16_t(nivel);
        General::CodigoAmbitoSeleccionado = clave;
        // Tabs 0, 1 and 2 each have their own window class, and NivelMapa is set again before
        // every load.
        for (int ficha = 0; ficha <= 2; ++ficha) {
            General::FichaSeleccionada = std::int16_t(ficha);
            NivelMapa = std::int16_t(nivel);
            QWidget *ventana = ficha == 0   ? static_cast<QWidget *>(f_PintaMapas::carga())
                               : ficha == 1 ? static_cast<QWidget *>(f_PintaMapasResultados::carga())
                                            : static_cast<QWidget *>(f_PintaMapasCandidaturas::carga());
            auto *lienzo = ventana->findChild<LienzoMapa *>(QStringLiteral("pMapa"));
            QVERIFY(lienzo);
            try {
                CargaMapa(lienzo, clave, true);
            } catch (const std::exception &e) {
                QFAIL(e.what());
            }
            QVERIFY(NumTerritorios > 0);
            // Some territory found its figures: not every one is left as no data.
            const std::int32_t sinDatos =
                ficha == 1 ? General::PaletaCandidaturas[0] : General::RGB(255, 255, 255);
            int conDatos = 0;
            for (int k = 1; k <= NumTerritorios; ++k)
                conDatos += ColorTerritorio[k] != sinDatos;
            if (ficha == 2)
                ;                // the selected candidature does not stand everywhere
            else if (nivel != 0) // the map of Spain has data for Cataluña alone
                QVERIFY2(
                    conDatos * 2 > NumTerritorios,
                    qPrintable(
                        QStringLiteral("%1 of %2 territories painted").arg(conDatos).arg(NumTerritorios)));
            else
                QVERIFY(conDatos >= 1);
            if (!png_.isEmpty())
                ventana->grab().save(QStringLiteral("%1/%2-%3.png").arg(png_, fichero.left(3)).arg(ficha));
            // Closing and unloading each window must release all of its regions before the next
            // tab loads.
            ventana->close();
            if (ficha == 0)
                f_PintaMapas::descarga();
            else if (ficha == 1)
                f_PintaMapasResultados::descarga();
            else
                f_PintaMapasCandidaturas::descarga();
            QCOMPARE(RegionMapa::vivas(), 0);
        }
    }

    void cleanupTestCase()
    {
        // The AMBITOS table is released before the database it was opened from.
        General::TablaAmbitos.reset();
        General::BaseElecciones.reset();
    }
};

QTEST_MAIN(TestMapasMuestra)
#include "tst_mapas_muestra.moc"
