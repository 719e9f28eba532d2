// Start-up with the feeding system's Jet files in the data folder: the
// program reads them and shows the official figures.
#include "estado/General.h"
#include "platform/db/ArchivoJet.h"
#include "platform/db/Database.h"
#include "platform/grid/Rejilla.h"
#include "platform/settings/Ajustes.h"
#include "platform/ui/DialogosGuionados.h"
#include "resources/Recursos.h"
#include "shell/Principal.h"
#include "shell/frmEntrada.h"
#include "shell/frmMenu.h"
#include "tables/F_Escrutinio.h"
#include "tables/F_Participacion.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace General;

// Runs the whole start-up through Main against a temporary data folder, then reads figures from
// the views and databases it leaves open; dir is a member, so the copied files stay on disk for
// the life of the test object.
class TstArranqueJet : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Scripted dialog service installed in initTestCase; the test checks that its llamadas list is
    // empty, so any dialog raised during start-up or the view changes fails it, with the first
    // text shown.
    ui::DialogosGuionados *dialogos = nullptr;

    // A data folder with the two Jet files and an empty analysis database.
    QString datos()
    {
        // Ends with a slash because later paths are built by plain concatenation, such as carpeta
        // + "analisis.mdb" and the value written to BaseDatos.
        const QString carpeta = dir.filePath(QStringLiteral("Datos")) + QLatin1Char('/');
        QDir().mkpath(carpeta);
        // Copies each Jet file from the test fixtures in the source tree; the result of the copy
        // is not checked here, so a missing fixture only shows up later, in cifrasOficiales.
        for (const char *nombre : {"Vortane2015.mdb", "idiomas.mdb"}) {
            const QString destino = carpeta + QLatin1String(nombre);
            QFile::copy(QStringLiteral(VT_SOURCE_DIR "/tests/platform/db/jet/") + QLatin1String(nombre),
                        destino);
            // Gives the owner read and write on each copy, whatever permissions the fixture file
            // carries.
            QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
        }
        QFile esquema(QStringLiteral(VT_SOURCE_DIR "/data/schema/analisis.sql"));
        esquema.open(QIODevice::ReadOnly);
        // Creates analisis.mdb and runs the whole schema script on it, which gives the empty
        // analysis database next to the two Jet files.
        db::Database::crea(carpeta + QStringLiteral("analisis.mdb"))
            ->ejecutaScript(QString::fromUtf8(esquema.readAll()));
        return carpeta;
    }

  private slots:
    void initTestCase()
    {
        iniciaRecursos();
        InstanciaUnicaActiva = false;
        QVERIFY(dir.isValid());
        const QString ini = dir.filePath(QStringLiteral("ajustes.ini"));
        QFile fichero(ini);
        QVERIFY(fichero.open(QIODevice::WriteOnly));
        // BaseDatos points at the folder built by datos(); the file is written and closed before
        // settings::estableceFichero switches to it.
        fichero.write(
            QStringLiteral("[General]\nBaseDatos=%1\nClaveBaseDatos=QTX847315\n").arg(datos()).toUtf8());
        fichero.close();
        settings::estableceFichero(ini);
        dialogos = &ui::instalaDialogosGuionados();
    }
    void cleanupTestCase()
    {
        // Closes the menu only if start-up created one, then unloads the entry form and closes the
        // databases before the settings file is cleared.
        if (frmMenu *menu = frmMenu::instancia())
            menu->close();
        frmEntrada::descarga();
        CierraBases();
        settings::estableceFichero(QString());
    }

    void cifrasOficiales()
    {
        int salida = 0;
        // Success is read from the return value of Main; the value left in salida is not checked.
        QVERIFY(Main(&salida));
        QVERIFY2(dialogos->llamadas.isEmpty(), qPrintable(dialogos->llamadas.value(0).texto));
        // Confirms that the elections file under RutaDatos is recognised as Jet 4, so the figures
        // below come from the copied .mdb.
        QVERIFY(db::formatoDe(uneRuta(RutaDatos, FicheroElecciones)) == db::Formato::Jet4);

        // The turnout tab of the total, as start-up leaves it.
        F_Participacion *participacion = F_Participacion::instancia();
        QVERIFY(participacion && participacion->isVisible());
        // Participacion[0] holds the total turnout, written with dots as thousands separators.
        QCOMPARE(participacion->Participacion[0]->text(), QStringLiteral("5.376.553"));

        // The count of the municipio of Barcelona (provincia 08, municipio 019).
        CodigoAmbitoSeleccionado = QStringLiteral("09081301900");
        NivelAmbitoSeleccionado = 3;
        FichaSeleccionada = 1;
        MuestraVista();
        F_Escrutinio *escrutinio = F_Escrutinio::instancia();
        QVERIFY(escrutinio && escrutinio->isVisible());
        QCOMPARE(CodigoProvincia + CodigoMunicipio, QStringLiteral("08019"));
        QVERIFY(escrutinio->Lb_Ambito->text().contains(QStringLiteral("Barcelona")));
        // The grid and the recordset agree on the first row: the leading list, its 176.612 votes
        // in column 1 and its 11 councillors.
        const db::Recordset &rs = escrutinio->Data1.Recordset;
        QVERIFY(rs.texto(QStringLiteral("DENOMINACION")).startsWith(QStringLiteral("> BARCELONA EN COMÚ")));
        QCOMPARE(escrutinio->Grid_Escrutinio->modelo()->texto(0, 1), QStringLiteral("176.612"));
        QCOMPARE(rs.valor(0, QStringLiteral("CONCEJALES_ACT")).toInt(), 11);
        // Summing CONCEJALES_ACT over every row gives the size of the council, 41 here.
        int escanos = 0;
        for (int i = 0; i < rs.recordCount(); ++i)
            escanos += rs.valor(i, QStringLiteral("CONCEJALES_ACT")).toInt();
        QCOMPARE(escanos, 41);

        // The analysis database links the election tables of the Jet file.
        QVERIFY(BaseAnalisis);
        // The same count on both databases must give 7650, so the analysis database reads the
        // election rows rather than an empty table of its own.
        const QString cuenta = QStringLiteral("SELECT count(*) AS n FROM RESULTADOS");
        QCOMPARE(BaseAnalisis->consulta(cuenta).valor("n").toInt(), 7650);
        QCOMPARE(BaseElecciones->consulta(cuenta).valor("n").toInt(), 7650);
        QVERIFY(dialogos->llamadas.isEmpty());
    }
};

QTEST_MAIN(TstArranqueJet)
#include "tst_arranque_jet.moc"
