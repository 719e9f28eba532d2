// The analysis tab on a small municipio: the analysis database, the
// simulation load, vote moves, the allocation and the distance view.

#include "estado/Fallos.h"
#include "estado/General.h"
#include "estado/Idioma.h"
#include "fixtures/db/Bloqueos.h"
#include "fixtures/simulation/BaseSimulacion.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/db/Database.h"
#include "platform/format/Formato.h"
#include "platform/grid/Rejilla.h"
#include "platform/print/ControlImpresion.h"
#include "platform/settings/Ajustes.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/CajaNumerica.h"
#include "platform/ui/DialogosGuionados.h"
#include "platform/ui/SubeBaja.h"
#include "platform/ui/Unidades.h"
#include "printing/F_Imprimir.h"
#include "resources/Recursos.h"
#include "simulation/Analisis.h"
#include "simulation/F_Analisis.h"
#include "simulation/F_Distancia.h"
#include "simulation/Simulacion.h"
#include "tables/Comun.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace General;
using fixtures::EscrutinioPrueba;
using fixtures::ListaPrueba;

// Votes and seats of each list, in order.
using Votos = QList<std::pair<int, int>>;

namespace
{

QList<ListaPrueba> listas(const Votos &votosYEscanos)
{
    QList<ListaPrueba> r;
    int i = 0;
    for (auto [v, e] : votosYEscanos) {
        ++i;
        r.append(
            {QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Lista %1").arg(i), v, e});
    }
    return r;
}

// Four lists of a municipio of 10,000 electors: 6,000 candidature votes and 100 blank.
const Votos kCuatroListas = {{3000, 9}, {1800, 5}, {900, 3}, {300, 0}};

} // namespace

class TstAnalisis : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    int carpetas = 0;
    std::shared_ptr<db::Database> base;
    ui::DialogosGuionados *dialogos = nullptr;
    MenuFalso menu;

    QString nuevaCarpeta() { return dir.filePath(QStringLiteral("d%1").arg(++carpetas)); }
    QString carpetaActual() const { return dir.filePath(QStringLiteral("d%1").arg(carpetas)); }

    // A municipio with these lists, loaded into the simulation view.
    F_Analisis *carga(const Votos &votos, const EscrutinioPrueba &e = {},
                      const QString &ambito = fixtures::kMunicipioSimulacion, int nivel = NivelMunicipio)
    {
        base = fixtures::preparaSimulacion(nuevaCarpeta(), e, listas(votos));
        dialogos = &ui::instalaDialogosGuionados();
        AbreBaseAnalisis();
        fixtures::eligeAmbito(ambito, nivel);
        PreparaSimulacion();
        return F_Analisis::instancia();
    }
    static QString celda(F_Analisis *w, int fila, int columna)
    {
        return w->Grid_analisis->modelo()->texto(fila, columna);
    }
    int pitidos() const { return int(dialogos->llamadasDe(ui::LlamadaDialogo::Pitido).size()); }

  private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        iniciaRecursos(); // the pictures of the printed report
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        // The locks below are held for good: no need to wait for them to end.
        db::estableceEsperaBloqueo(100);
    }
    void cleanup()
    {
        F_Imprimir::descarga();
        F_Analisis::descarga();
        F_Distancia::descarga();
        BaseAnalisis.reset();
        BaseElecciones.reset();
        TablaAmbitos.reset();
        base.reset();
        settings::estableceFichero(QString());
        IdiomaSeleccionado = QStringLiteral("Castellano");
    }

    // A missing analysis database is created with its tables; the links
    // reach this run's election database and cannot write to it.
    void creaLaBaseYEnlazaSoloLectura()
    {
        const QString carpeta = nuevaCarpeta();
        base = fixtures::preparaSimulacion(carpeta, {}, listas(kCuatroListas));
        QVERIFY(!QFile::exists(carpeta + QStringLiteral("/analisis.mdb")));
        AbreBaseAnalisis();
        QVERIFY(BaseAnalisis);
        QVERIFY(MotivoSinBaseAnalisis.isEmpty());
        for (const char *tabla : {"SIMULACION", "COCIENTES", "VOTOS_ESCAÑO", "CANDIDATURAS", "RESULTADOS"})
            QVERIFY2(BaseAnalisis->existeTabla(QString::fromUtf8(tabla)), tabla);
        QCOMPARE(BaseAnalisis->consulta(QStringLiteral("SELECT COUNT(*) FROM RESULTADOS WHERE CLAVE = 3"))
                     .valor(0, 0)
                     .toInt(),
                 6);
        QVERIFY_THROWS_EXCEPTION(db::Error, BaseAnalisis->ejecuta(QStringLiteral("DELETE FROM RESULTADOS")));
        QVERIFY_THROWS_EXCEPTION(
            db::Error, BaseAnalisis->ejecuta(QStringLiteral("DELETE FROM elecciones.CANDIDATURAS")));

        // A second start finds the file, keeps it and makes the links again,
        // whatever stood under those names.
        BaseAnalisis->ejecuta(QStringLiteral("CREATE TABLE main.CANDIDATURAS (X INTEGER)"));
        BaseAnalisis.reset();
        AbreBaseAnalisis();
        QVERIFY(BaseAnalisis);
        QCOMPARE(
            BaseAnalisis->consulta(QStringLiteral("SELECT COUNT(*) FROM CANDIDATURAS")).valor(0, 0).toInt(),
            6);
    }

    // A folder where the file cannot be created: the tab says so once and
    // shows an empty view; the real figures still show.
    void sinBaseAnalisis()
    {
        const QString carpeta = nuevaCarpeta();
        base = fixtures::preparaSimulacion(carpeta, {}, listas(kCuatroListas));
        RutaAnalisis = carpeta + QStringLiteral("/no/existe/");
        dialogos = &ui::instalaDialogosGuionados();
        AbreBaseAnalisis();
        QVERIFY(!BaseAnalisis);
        QVERIFY(MotivoSinBaseAnalisis.contains(QStringLiteral("analisis.mdb")));
        fixtures::eligeAmbito(fixtures::kMunicipioSimulacion, NivelMunicipio);
        PreparaSimulacion();
        F_Analisis *w = F_Analisis::instancia();
        QVERIFY(w->isVisible());
        QCOMPARE(w->Grid_analisis->model()->rowCount(), 0);
        QCOMPARE(w->Lb_Censo_r->text(), QStringLiteral("10.000"));
        QCOMPARE(dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje).size(), 1);
        // Nothing to move or allocate.
        emit w->Cambio->arriba();
        w->Bt_Concejales->click();
        CalculaDistancia();
        QCOMPARE(F_Distancia::instancia()->Grid_votos->model()->rowCount(), 0);
        QCOMPARE(dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje).size(), 1);
        QCOMPARE(pitidos(), 0);
    }

    // Another program holds the analysis database: the tab's load fails
    // with the lock, naming the file, in the operator's language (the tab
    // tells it), and stands for no scope; the file is neither moved nor
    // replaced. Once the lock is gone the next load opens the file and shows
    // the simulation.
    void bloqueadaPorOtroPrograma_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<bool>("vacia");
        QTest::addColumn<int>("clase");
        QTest::addColumn<QString>("texto");
        const QString castellano =
            QStringLiteral("La base de datos \"%1\" está bloqueada por otro programa.");
        const int modoExclusivo = int(fixtures::ClaseBloqueo::ModoExclusivo);
        QTest::newRow("castellano") << "Castellano" << false << modoExclusivo << castellano;
        QTest::newRow("catalán") << "Catal\u00e1n" << false << modoExclusivo
                                 << "La base de dades \"%1\" està bloquejada per un altre programa.";
        // A file the other program is creating: still empty until it commits.
        QTest::newRow("archivo vacío")
            << "Castellano" << true << int(fixtures::ClaseBloqueo::Exclusivo) << castellano;
    }
    void bloqueadaPorOtroPrograma()
    {
        QFETCH(QString, idioma);
        QFETCH(bool, vacia);
        QFETCH(int, clase);
        QFETCH(QString, texto);
        const QString carpeta = nuevaCarpeta();
        base = fixtures::preparaSimulacion(carpeta, {}, listas(kCuatroListas));
        AbreBaseAnalisis();
        BaseAnalisis.reset();
        const QString analisis = carpeta + QStringLiteral("/analisis.mdb");
        if (vacia)
            QVERIFY(QFile(analisis).resize(0));
        const QStringList archivos = QDir(carpeta).entryList(QDir::Files);
        fixtures::Bloqueo bloqueo(analisis, fixtures::ClaseBloqueo(clase));
        QVERIFY2(bloqueo.activo(), qPrintable(bloqueo.error()));
        QCOMPARE(QFileInfo(analisis).size() == 0, vacia);

        dialogos = &ui::instalaDialogosGuionados();
        IdiomaSeleccionado = idioma;
        AbreBaseAnalisis();
        QVERIFY(!BaseAnalisis);
        QVERIFY(BaseAnalisisApartada.isEmpty());
        fixtures::eligeAmbito(fixtures::kMunicipioSimulacion, NivelMunicipio);
        QString fallo;
        try {
            PreparaSimulacion();
        } catch (const db::Error &) {
            fallo = TextoFallo(std::current_exception());
        }
        QCOMPARE(fallo, texto.arg(analisis));
        QCOMPARE(dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje).size(), 0);
        bloqueo.suelta();
        QCOMPARE(QDir(carpeta).entryList(QDir::Files), archivos);
        if (vacia)
            return;
        PreparaSimulacion();
        QVERIFY(BaseAnalisis);
        QCOMPARE(F_Analisis::instancia()->Grid_analisis->model()->rowCount(), 4);
        QCOMPARE(dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje).size(), 0);
    }

    // A lock taken while the tab is in use: the allocation that cannot be
    // written says the file is locked; the grid keeps what it showed.
    void repartoConLaBaseBloqueada()
    {
        F_Analisis *w = carga(kCuatroListas);
        fixtures::Bloqueo bloqueo(carpetaActual() + QStringLiteral("/analisis.mdb"),
                                  fixtures::ClaseBloqueo::Reservado);
        QVERIFY2(bloqueo.activo(), qPrintable(bloqueo.error()));
        w->esca_a_elegir->setText(QStringLiteral("25"));
        w->Bt_Concejales->click();
        const QList<ui::LlamadaDialogo> m = dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(m.size(), 1);
        QVERIFY2(m.first().texto.endsWith(
                     QStringLiteral("\nLa base de datos \"%1/analisis.mdb\" está bloqueada por otro "
                                    "programa.")
                         .arg(carpetaActual())),
                 qPrintable(m.first().texto));
        QCOMPARE(columna(w->Data1.Recordset, QStringLiteral("CONCEJALES_S")),
                 QStringList({"9", "5", "3", "0"}));
        // Once the other program lets go, the same click works.
        bloqueo.suelta();
        w->Bt_Concejales->click();
        QCOMPARE(dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje).size(), 1);
        QCOMPARE(columna(w->Data1.Recordset, QStringLiteral("CONCEJALES_S")),
                 QStringList({"13", "8", "4", "0"}));
    }

    void cargaMunicipio()
    {
        F_Analisis *w = carga({{900, 3}, {3000, 9}, {1800, 5}, {300, 0}});
        QAbstractItemModelTester tester(w->Grid_analisis->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(w->isVisible() && w->isEnabled());
        QCOMPARE(w->Lb_Ambito->text(), QStringLiteral("Barcelona - Villa"));
        QCOMPARE(menu.escrutado->text(), QStringLiteral("99,50%"));
        QCOMPARE(w->Lb_Censo_r->text(), QStringLiteral("10.000"));
        QCOMPARE(w->Lb_censo_s->text(), QStringLiteral("10.000"));
        QCOMPARE(w->Lb_vvotos_r->text(), QStringLiteral("6.100"));
        QCOMPARE(w->Lb_vvotos_s->text(), QStringLiteral("6.100"));
        QCOMPARE(w->Lb_pvotos_r->text(), QStringLiteral("61,00%"));
        QCOMPARE(w->Lb_concejales_r->text(), QStringLiteral("17"));
        QCOMPARE(w->esca_a_elegir->text(), QStringLiteral("17"));
        QCOMPARE(w->exclusion->text(), QStringLiteral("5"));
        QCOMPARE(w->lb_exclusion->text(), QStringLiteral("5"));
        QVERIFY(w->Bt_Distancia->isVisible());
        // By real votes, without 3998 and 3999; shares are real numbers.
        QCOMPARE(w->Grid_analisis->model()->rowCount(), 4);
        QCOMPARE(columna(w->Data1.Recordset, QStringLiteral("VOTOS_R")),
                 QStringList({"3000", "1800", "900", "300"}));
        QCOMPARE(celda(w, 0, 0), QStringLiteral("> Lista 2"));
        QCOMPARE(celda(w, 0, 2), QStringLiteral("49,18"));
        QCOMPARE(celda(w, 3, 5), QStringLiteral("4,92"));
        QCOMPARE(celda(w, 0, 6), QStringLiteral("9"));
        QCOMPARE(w->Grid_analisis->currentIndex().row(), 0);
        QCOMPARE(Analisis::VotosValidosSimulados, 6100);
    }

    void provinciaConMilesDeEscanos()
    {
        EscrutinioPrueba e;
        e.escanos = 3749;
        F_Analisis *w = carga(kCuatroListas, e, fixtures::kProvinciaSimulacion, NivelProvincia);
        QVERIFY(!w->Bt_Distancia->isVisible());
        QCOMPARE(w->esca_a_elegir->text(), QStringLiteral("3749"));
        QCOMPARE(w->esca_a_elegir->maximo(), 3749.0);
        QCOMPARE(w->Grid_analisis->model()->rowCount(), 4);
    }

    // A scope without seats to elect still offers one.
    void sinEscanosOfreceUno()
    {
        EscrutinioPrueba e;
        e.escanos = 0;
        F_Analisis *w = carga(kCuatroListas, e);
        QCOMPARE(w->esca_a_elegir->text(), QStringLiteral("1"));
        w->esca_a_elegir->setText(QStringLiteral("400"));
        w->esca_a_elegir_OutOfRange();
        QCOMPARE(w->esca_a_elegir->text(), QStringLiteral("350"));
        w->exclusion->setText(QStringLiteral("9"));
        w->exclusion_OutOfRange();
        QCOMPARE(w->exclusion->text(), QStringLiteral("5"));
    }

    // A value typed into a field that keeps the focus, then a real click on
    // "Concejales": the button takes the focus, so the field's own leave check
    // runs first; the field shows the checked value, keeps the focus, and the
    // allocation uses that value. Lists of 48, 28.8, 14.4 and 7.2 % of 6,250
    // valid votes, real seats unlike any allocation below.
    void camposComprobadosAntesDeRepartir_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("comprobado");
        QTest::addColumn<QStringList>("escanos");
        QTest::newRow("seats emptied") << "esca_a_elegir"
                                       << ""
                                       << "1" << QStringList{"1", "0", "0", "0"};
        QTest::newRow("400 seats at a municipio") << "esca_a_elegir"
                                                  << "400"
                                                  << "350" << QStringList{"171", "103", "51", "25"};
        // Read as 9, the fourth list would lose its seat.
        QTest::newRow("threshold 9") << "exclusion"
                                     << "9"
                                     << "5" << QStringList{"9", "5", "2", "1"};
        QTest::newRow("step 5") << "incremento"
                                << "5"
                                << "1,00" << QStringList{"9", "5", "2", "1"};
    }
    void camposComprobadosAntesDeRepartir()
    {
        QFETCH(QString, campo);
        QFETCH(QString, tecleado);
        QFETCH(QString, comprobado);
        QFETCH(QStringList, escanos);
        EscrutinioPrueba e;
        e.vcand = 6150;
        F_Analisis *w = carga({{3000, 8}, {1800, 5}, {900, 3}, {450, 1}}, e);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto *caja = w->findChild<ui::CajaNumerica *>(campo);
        QVERIFY(caja);
        caja->setFocus(Qt::MouseFocusReason);
        QVERIFY(caja->hasFocus());
        caja->selectAll();
        if (tecleado.isEmpty())
            QTest::keyClick(caja, Qt::Key_Delete);
        else
            QTest::keyClicks(caja, tecleado);
        QCOMPARE(caja->text(), tecleado);

        QTest::mouseClick(w->Bt_Concejales, Qt::LeftButton);
        QCOMPARE(caja->text(), comprobado);
        QVERIFY(caja->hasFocus());
        QCOMPARE(columna(w->Data1.Recordset, QStringLiteral("CONCEJALES_S")), escanos);
        QCOMPARE(dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje).size(), 0);
    }

    // A value typed or pasted into the seats or threshold field, then at once
    // a real click on an arrow: the arrow takes the focus, so the field's leave
    // check runs first; the field shows its bound and keeps the focus, and the
    // votes still move by the step (10,000 x 0,01 % = 1 vote).
    void flechasComprobanElCampoAntes_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<bool>("pegado");
        QTest::addColumn<bool>("subir");
        QTest::addColumn<QString>("comprobado");
        QTest::newRow("seats 9999999, up") << "esca_a_elegir"
                                           << "9999999" << false << true << "350";
        QTest::newRow("seats 351, down") << "esca_a_elegir"
                                         << "351" << false << false << "350";
        QTest::newRow("seats 400 pasted, up") << "esca_a_elegir"
                                              << "400" << true << true << "350";
        QTest::newRow("seats 0, down") << "esca_a_elegir"
                                       << "0" << false << false << "1";
        QTest::newRow("seats emptied, up") << "esca_a_elegir"
                                           << "" << false << true << "1";
        QTest::newRow("threshold 6, up") << "exclusion"
                                         << "6" << false << true << "5";
        QTest::newRow("threshold 9999999, down") << "exclusion"
                                                 << "9999999" << false << false << "5";
        QTest::newRow("threshold emptied, down") << "exclusion"
                                                 << "" << false << false << "0";
    }
    void flechasComprobanElCampoAntes()
    {
        QFETCH(QString, campo);
        QFETCH(QString, entrada);
        QFETCH(bool, pegado);
        QFETCH(bool, subir);
        QFETCH(QString, comprobado);
        F_Analisis *w = carga(kCuatroListas);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto *caja = w->findChild<ui::CajaNumerica *>(campo);
        QVERIFY(caja);
        caja->setFocus(Qt::MouseFocusReason);
        QVERIFY(caja->hasFocus());
        caja->selectAll();
        if (entrada.isEmpty()) {
            QTest::keyClick(caja, Qt::Key_Delete);
        } else if (pegado) {
            QGuiApplication::clipboard()->setText(entrada);
            QTest::keySequence(caja, QKeySequence::Paste);
        } else {
            QTest::keyClicks(caja, entrada);
        }
        QCOMPARE(caja->text(), entrada);

        QTest::mouseClick(subir ? w->Cambio->botonArriba() : w->Cambio->botonAbajo(), Qt::LeftButton);
        QCOMPARE(caja->text(), comprobado);
        QVERIFY(caja->hasFocus());
        QCOMPARE(w->Data1.Recordset.valor(0, QStringLiteral("VOTOS_S")).toInt(), subir ? 3001 : 2999);
        QCOMPARE(Analisis::VotosValidosSimulados, subir ? 6101 : 6099);
        QCOMPARE(pitidos(), 0);
        QCOMPARE(dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje).size(), 0);
    }

    // A seat count past what the allocation takes reaches it only through
    // a field given a wider range: refused with a message, nothing changed.
    void repartoRechazaDemasiadosEscanos()
    {
        F_Analisis *w = carga(kCuatroListas);
        Idioma::FijaTexto(10610, QStringLiteral("No se pueden repartir más de %1 concejales."));
        w->esca_a_elegir->setRango(1, 999999999);
        w->esca_a_elegir->setText(QStringLiteral("999999999"));
        w->Bt_Concejales->click();
        const auto mensajes = dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(mensajes.size(), 1);
        QCOMPARE(mensajes.first().texto, QStringLiteral("No se pueden repartir más de 100.000 concejales."));
        QCOMPARE(columna(w->Data1.Recordset, QStringLiteral("CONCEJALES_S")),
                 QStringList({"9", "5", "3", "0"}));
        QVERIFY(w->Bt_Porcentaje->isEnabled());
    }

    // Vote moves on the first row (3,000 votes) of 6,100 valid votes.
    void movimientos_data()
    {
        QTest::addColumn<int>("censo");
        QTest::addColumn<Votos>("votos");
        QTest::addColumn<QString>("paso");
        QTest::addColumn<bool>("subir");
        QTest::addColumn<int>("fila");
        QTest::addColumn<int>("votosFila");
        QTest::addColumn<int>("validos");
        QTest::addColumn<QString>("pvotos");
        QTest::addColumn<int>("beeps");

        const auto cuatro = kCuatroListas;
        // 10,000 x 0,05 % = 5 votes.
        QTest::newRow("up") << 10000 << cuatro << "0,05" << true << 0 << 3005 << 6105 << "49,22" << 0;
        QTest::newRow("down") << 10000 << cuatro << "0,05" << false << 0 << 2995 << 6095 << "49,14" << 0;
        // 15,000 x 0,01 % = 1.5 -> 2; 25,000 x 0,01 % = 2.5 -> 2 (halves to even).
        QTest::newRow("step 1.5 rounds to 2")
            << 15000 << cuatro << "0,01" << true << 0 << 3002 << 6102 << "49,20" << 0;
        QTest::newRow("step 2.5 rounds to 2")
            << 25000 << cuatro << "0,01" << true << 0 << 3002 << 6102 << "49,20" << 0;
        // 10,000 x 1 % = 100 votes from a row of 100: 0 votes and 0 %.
        QTest::newRow("down to exactly 0")
            << 10000 << Votos{{3000, 9}, {100, 0}} << "1,00" << false << 1 << 0 << 3000 << "0,00" << 0;
        QTest::newRow("down past the row's votes: silently nothing")
            << 10000 << Votos{{3000, 9}, {99, 0}} << "1,00" << false << 1 << 99 << 3099 << "3,19" << 0;
        // The valid votes would reach 0.
        QTest::newRow("down to no valid votes: two beeps")
            << 10000 << Votos{{100, 1}} << "1,00" << false << 0 << 100 << 100 << "100,00" << 2;
        QTest::newRow("up past the census: two beeps")
            << 6150 << cuatro << "1,00" << true << 0 << 3000 << 6100 << "49,18" << 2;
        QTest::newRow("up to exactly the census")
            << 6162 << cuatro << "1,00" << true << 0 << 3062 << 6162 << "49,69" << 0;
    }
    void movimientos()
    {
        QFETCH(int, censo);
        QFETCH(Votos, votos);
        QFETCH(QString, paso);
        QFETCH(bool, subir);
        QFETCH(int, fila);
        QFETCH(int, votosFila);
        QFETCH(int, validos);
        QFETCH(QString, pvotos);
        QFETCH(int, beeps);
        EscrutinioPrueba e;
        e.censo = censo;
        int suma = 0;
        for (auto [v, s] : votos)
            suma += v;
        e.vcand = suma;
        e.vblan = votos.size() == 4 ? 100 : 0;
        F_Analisis *w = carga(votos, e);
        w->Grid_analisis->setCurrentIndex(w->Grid_analisis->model()->index(fila, 0));
        w->incremento->setText(paso);
        const QString otraFila = votos.size() > 1 ? celda(w, 1 - qMin(fila, 1), 5) : QString();
        subir ? w->Cambio->botonArriba()->click() : w->Cambio->botonAbajo()->click();

        QCOMPARE(pitidos(), beeps);
        QCOMPARE(w->Data1.Recordset.valor(fila, QStringLiteral("VOTOS_S")).toInt(), votosFila);
        QCOMPARE(celda(w, fila, 5), pvotos);
        QCOMPARE(Analisis::VotosValidosSimulados, validos);
        QCOMPARE(w->Lb_vvotos_s->text(), fmt::formatea(double(validos), QStringLiteral("##,###,##0")));
        // Stored, not only shown; the other rows keep their share until recomputed.
        QCOMPARE(BaseAnalisis
                     ->consulta(QStringLiteral("SELECT VOTOS_S FROM SIMULACION WHERE VOTOS_R = ?"),
                                {QVariant(votos[fila].first)})
                     .valor(0, 0)
                     .toInt(),
                 votosFila);
        if (!otraFila.isEmpty())
            QCOMPARE(celda(w, 1 - qMin(fila, 1), 5), otraFila);
        QCOMPARE(w->Lb_votos_a->text(),
                 fmt::formatea(double(votosFila - votos[fila].first), QStringLiteral("###,###,##0")));
    }

    // Moves, then a new allocation with the moved votes; the current row stays.
    void repartoTrasMover()
    {
        F_Analisis *w = carga(kCuatroListas);
        w->Grid_analisis->setCurrentIndex(w->Grid_analisis->model()->index(2, 0));
        w->incremento->setText(QStringLiteral("1,00"));
        for (int i = 0; i < 10; ++i) // 1,000 more votes for the third list
            w->Cambio->botonArriba()->click();
        QCOMPARE(celda(w, 2, 4), QStringLiteral("1.900"));
        QCOMPARE(celda(w, 0, 5), QStringLiteral("49,18")); // stale until recomputed
        w->Bt_Concejales->click();
        QCOMPARE(columna(w->Data1.Recordset, QStringLiteral("CONCEJALES_S")),
                 QStringList({"8", "4", "5", "0"}));
        QCOMPARE(celda(w, 0, 5), QStringLiteral("42,25"));
        QCOMPARE(w->Grid_analisis->currentIndex().row(), 2);
        QVERIFY(w->Bt_Porcentaje->isEnabled());
        // The real figures stay as they were.
        QCOMPARE(columna(w->Data1.Recordset, QStringLiteral("CONCEJALES_R")),
                 QStringList({"9", "5", "3", "0"}));

        // Fewer seats and no threshold: the fourth list comes in.
        w->esca_a_elegir->setText(QStringLiteral("25"));
        w->exclusion->setText(QStringLiteral("0"));
        w->Bt_Concejales->click();
        QCOMPARE(columna(w->Data1.Recordset, QStringLiteral("CONCEJALES_S")),
                 QStringList({"11", "6", "7", "1"}));
    }

    void recalculaPorcentajes()
    {
        F_Analisis *w = carga(kCuatroListas);
        w->incremento->setText(QStringLiteral("1,00"));
        w->Grid_analisis->setCurrentIndex(w->Grid_analisis->model()->index(3, 0));
        w->Cambio->botonAbajo()->click(); // the fourth list loses 100 votes
        QCOMPARE(celda(w, 0, 5), QStringLiteral("49,18"));
        w->Bt_Porcentaje->click();
        QCOMPARE(celda(w, 0, 5), QStringLiteral("50,00")); // 3,000 of 6,000
        QCOMPARE(celda(w, 3, 5), QStringLiteral("3,33"));
        QCOMPARE(w->Grid_analisis->currentIndex().row(), 0);
    }

    // Rows of 20 pixels under the ruler "row": 241 pixels in the
    // simulation (12 rows fit), 274 in the distance view (13 fit); one row
    // more stops the grid at the ruler with a scroll bar.
    void topeFilas_data()
    {
        QTest::addColumn<bool>("distancia");
        QTest::addColumn<int>("filas");
        QTest::addColumn<int>("alto");
        QTest::addColumn<bool>("barra");
        QTest::newRow("simulation, 12 rows") << false << 12 << 240 << false;
        QTest::newRow("simulation, 13 rows") << false << 13 << 241 << true;
        QTest::newRow("simulation, none") << false << 0 << 0 << false;
        QTest::newRow("distance, 13 rows") << true << 13 << 260 << false;
        QTest::newRow("distance, 14 rows") << true << 14 << 274 << true;
    }
    void topeFilas()
    {
        QFETCH(bool, distancia);
        QFETCH(int, filas);
        QFETCH(int, alto);
        QFETCH(bool, barra);
        Votos votos;
        for (int i = 0; i < filas; ++i)
            votos.append({1000 - i, 1});
        ui::Rejilla *rejilla = carga(votos)->Grid_analisis;
        if (distancia) {
            CalculaDistancia();
            rejilla = F_Distancia::instancia()->Grid_votos;
            QCOMPARE(rejilla->width(), ui::tw(5955 + 1230 + 1020 + 960 + 1125 + 1575 + 270));
        }
        QCOMPARE(rejilla->height(), alto);
        QCOMPARE(rejilla->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, barra);
    }

    // Votes per seat, rounded halves to even, quotient with one seat more
    // and the votes lacking for one seat more, from the exact quotients:
    // the last seat is list 4's 2,468 / 2 = 1,234. List 3's 1,234.5 shows
    // as 1,234 but lacks 1,233 votes; a quotient equal to 1,234 wins only
    // with more votes than list 4's 2,468, or as many and a row before it
    // (lists 5, 6 and 7 lose that tie: one vote more). The printed report
    // gives the same rows.
    void distancia()
    {
        const Votos votos = {{4000, 3}, {2471, 2}, {2469, 2}, {2468, 2}, {1237, 1}, {1235, 1}, {900, 0}};
        F_Analisis *w = carga(votos);
        w->Cambio->botonArriba()->click();
        const int simulados = Analisis::VotosValidosSimulados;
        CalculaDistancia();
        F_Distancia *d = F_Distancia::instancia();
        QVERIFY(d->isVisible() && d->Grid_votos->isVisible());
        QAbstractItemModelTester tester(d->Grid_votos->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const db::Recordset &rs = d->Data1.Recordset;
        QCOMPARE(columna(rs, QStringLiteral("VOTOS")),
                 QStringList({"4000", "2471", "2469", "2468", "1237", "1235", "900"}));
        QCOMPARE(columna(rs, QStringLiteral("ULT_CONCE")),
                 QStringList({"1333", "1236", "1234", "1234", "1237", "1235", ""}));
        QCOMPARE(columna(rs, QStringLiteral("SIN_CONCE")),
                 QStringList({"1000", "824", "823", "823", "618", "618", "900"}));
        QCOMPARE(columna(rs, QStringLiteral("DISTANCIA")),
                 QStringList({"936", "1231", "1233", "0", "1232", "1234", "335"}));
        QCOMPARE(d->Grid_votos->modelo()->texto(0, 0), QStringLiteral("> Lista 1"));
        QCOMPARE(d->Grid_votos->modelo()->texto(0, 1), QStringLiteral("4.000"));
        QCOMPARE(d->Grid_votos->modelo()->texto(6, 2), QString());
        QCOMPARE(d->Lb_Censo_r->text(), QStringLiteral("10.000"));
        QCOMPARE(d->Lb_esca_r->text(), QStringLiteral("17"));
        QCOMPARE(d->Lb_Ambito->text(), QStringLiteral("Barcelona - Villa"));
        // The simulation in progress is left as it was.
        QCOMPARE(Analisis::VotosValidosSimulados, simulados);
        QCOMPARE(w->Data1.Recordset.valor(0, QStringLiteral("VOTOS_S")).toInt(), 4001);

        // Each printed row: the texts of its line, left to right, are the
        // grid's cells of that row that are not empty.
        FichaSeleccionada = FichaAnalisis;
        SubvistaAnalisis = 1;
        VistaPreviaActiva = true;
        F_Imprimir *f = F_Imprimir::carga();
        QVERIFY(f);
        const impresion::Pagina &pagina = f->vs->paginas().first();
        for (int fila = 0; fila < rs.recordCount(); ++fila) {
            QStringList enRejilla;
            for (int c = 0; c < 6; ++c)
                if (const QString t = d->Grid_votos->modelo()->texto(fila, c); !t.isEmpty())
                    enRejilla << t;
            const auto nombre = std::find_if(
                pagina.elementos.begin(), pagina.elementos.end(), [&](const impresion::Elemento &e) {
                    return e.tipo == impresion::Elemento::Texto && e.texto == enRejilla.first();
                });
            QVERIFY2(nombre != pagina.elementos.end(), qPrintable(enRejilla.first()));
            QList<const impresion::Elemento *> linea;
            for (const impresion::Elemento &e : pagina.elementos)
                if (e.tipo == impresion::Elemento::Texto && qAbs(e.caja.top() - nombre->caja.top()) < 0.01)
                    linea << &e;
            std::sort(linea.begin(), linea.end(),
                      [](const impresion::Elemento *a, const impresion::Elemento *b) {
                          return a->caja.left() < b->caja.left();
                      });
            QStringList impresa;
            for (const impresion::Elemento *e : linea)
                impresa << e->texto;
            QCOMPARE(impresa, enRejilla);
        }
    }

    // Distances of small municipios, the threshold 5 %: the list holding
    // the last seat alone shows 0; a list under the threshold shows the
    // votes that both reach it and win a seat; equal quotients go as the
    // allocation gives them, and of lists with equal votes the one given the
    // seat by lot comes first. Rows by votes, then seats.
    void distanciaExacta_data()
    {
        QTest::addColumn<Votos>("votos");
        QTest::addColumn<int>("validos");
        QTest::addColumn<QStringList>("distancias");
        // 3,331 / 8 = 416.4 beside the last seat's 1,664 / 4 = 416.
        QTest::newRow("quotient just above the last seat's")
            << Votos{{3331, 8}, {1664, 4}, {961, 2}, {912, 2}, {787, 1}, {376, 0}, {347, 0}} << 8519
            << QStringList{"413", "0", "288", "337", "46", "53", "84"};
        // 271 of 5,431 is under 5 %; with 272 of 5,432 the list takes part,
        // and 272 outranks the last seat's 785 / 3.
        QTest::newRow("under the threshold by one vote")
            << Votos{{1658, 6}, {1413, 5}, {785, 3}, {783, 2}, {432, 1}, {271, 0}} << 5431
            << QStringList{"174", "157", "0", "3", "92", "1"};
        // 40 of 1,000: 11 votes reach 5 %, the seat needs 151 (150 ties with
        // 600 / 4, which has more votes).
        QTest::newRow("under the threshold, the seat further")
            << Votos{{600, 4}, {350, 2}, {40, 0}} << 1000 << QStringList{"0", "101", "111"};
        // 300 / 3 = 200 / 2: the last seat is the one of fewer votes.
        QTest::newRow("equal quotients") << Votos{{300, 3}, {200, 2}} << 500 << QStringList{"100", "0"};
        QTest::newRow("equal votes, the seat drawn")
            << Votos{{100, 0}, {100, 1}} << 200 << QStringList{"0", "1"};
        // 31 votes more put the valid votes at 1,114, whose 5 % the last
        // seat's 55 votes no longer reach: its seat is given again.
        QTest::newRow("the votes added push the last seat under the threshold")
            << Votos{{377, 6}, {293, 5}, {270, 4}, {88, 1}, {55, 1}} << 1083
            << QStringList{"8", "31", "5", "21", "0"};
    }
    void distanciaExacta()
    {
        QFETCH(Votos, votos);
        QFETCH(int, validos);
        QFETCH(QStringList, distancias);
        EscrutinioPrueba e;
        e.vcand = 0;
        e.escanos = 0;
        for (auto [v, s] : votos) {
            e.vcand += v;
            e.escanos += s;
        }
        e.vblan = validos - e.vcand;
        carga(votos, e);
        CalculaDistancia();
        const db::Recordset &rs = F_Distancia::instancia()->Data1.Recordset;
        QCOMPARE(columna(rs, QStringLiteral("DISTANCIA")), distancias);
        for (int i = 1; i < rs.recordCount(); ++i) {
            const auto clave = [&](int fila) {
                return std::pair(rs.valor(fila, QStringLiteral("VOTOS")).toInt(),
                                 rs.valor(fila, QStringLiteral("CONCEJALES")).toInt());
            };
            QVERIFY(clave(i - 1) > clave(i));
        }
    }

    // A municipio of up to 250 inhabitants elects its council on open lists:
    // its list votes are sums of candidate votes (79 of them for 68 valid
    // votes here) and a D'Hondt allocation of them would give the first list
    // 2 seats and the second 1, against the 1 and 2 elected. Both views keep
    // the seats elected, whatever votes are moved, and say why in the
    // operator's language; the analysis file holds nothing contrary to them.
    void listasAbiertas_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("castellano")
            << "Castellano"
            << "En los municipios de hasta 250 habitantes los concejales se eligen en "
               "listas abiertas, por lo que no se simulan a partir de los votos de las "
               "listas: se muestran los concejales electos.";
        QTest::newRow("catalán")
            << "Catal\u00e1n"
            << "Als municipis de fins a 250 habitants els regidors s'elegeixen en llistes "
               "obertes, per la qual cosa no se simulen a partir dels vots de les llistes: "
               "es mostren els regidors electes.";
    }
    void listasAbiertas()
    {
        QFETCH(QString, idioma);
        QFETCH(QString, aviso);
        EscrutinioPrueba e;
        e.censo = 88;
        e.vcand = 68;
        e.vblan = 0;
        e.escanos = 3;
        e.tramo = QStringLiteral("1");
        base = fixtures::preparaSimulacion(nuevaCarpeta(), e, listas({{32, 1}, {30, 2}, {16, 0}, {1, 0}}));
        dialogos = &ui::instalaDialogosGuionados();
        IdiomaSeleccionado = idioma;
        AbreBaseAnalisis();
        fixtures::eligeAmbito(fixtures::kMunicipioSimulacion, NivelMunicipio);
        PreparaSimulacion();
        F_Analisis *w = F_Analisis::instancia();
        const QStringList elegidos{"1", "2", "0", "0"};
        const auto escanosGuardados = [] {
            QStringList r;
            for (const char *campo : {"ESCA_R", "ESCA_S"}) {
                const db::Recordset rs =
                    BaseAnalisis->consulta(QStringLiteral("SELECT %1 FROM SIMULACION ORDER BY VOTOS_R DESC")
                                               .arg(QLatin1String(campo)));
                r << columna(rs, QLatin1String(campo)).join(u',');
            }
            return r;
        };
        QVERIFY(w->Lb_listas_abiertas->isVisible());
        QCOMPARE(w->Lb_listas_abiertas->text(), aviso);
        QVERIFY(w->Lb_listas_abiertas->y() >= w->Grid_analisis->geometry().bottom());
        QVERIFY(w->Lb_listas_abiertas->geometry().bottom() < w->Bt_Concejales->y());
        QCOMPARE(columna(w->Data1.Recordset, QStringLiteral("CONCEJALES_S")), elegidos);

        // Votes move, seats do not; the allocation tells why instead, and
        // brings every row's percentage up to the votes moved: 27, 30, 36
        // and 1 of 83 valid votes. The row moved last stays current.
        w->incremento->setText(QStringLiteral("1,00"));
        w->Grid_analisis->setCurrentIndex(w->Grid_analisis->model()->index(2, 0));
        for (int i = 0; i < 20; ++i)
            w->Cambio->botonArriba()->click();
        QCOMPARE(w->Data1.Recordset.valor(2, QStringLiteral("VOTOS_S")).toInt(), 36);
        w->Grid_analisis->setCurrentIndex(w->Grid_analisis->model()->index(0, 0));
        for (int i = 0; i < 5; ++i)
            w->Cambio->botonAbajo()->click();
        QCOMPARE(Analisis::VotosValidosSimulados, 83);
        w->Bt_Concejales->click();
        const QList<ui::LlamadaDialogo> m = dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(m.size(), 1);
        QCOMPARE(m.first().texto, aviso);
        QCOMPARE(m.first().icono, ui::IconoMensaje::Informacion);
        QCOMPARE(columna(w->Data1.Recordset, QStringLiteral("CONCEJALES_S")), elegidos);
        QCOMPARE(w->Data1.Recordset.valor(2, QStringLiteral("VOTOS_S")).toInt(), 36);
        const QStringList porcentajes{"32,53", "36,14", "43,37", "1,20"};
        for (int fila = 0; fila < porcentajes.size(); ++fila)
            QCOMPARE(celda(w, fila, 5), porcentajes[fila]);
        const db::Recordset guardados = BaseAnalisis->consulta(
            QStringLiteral("SELECT VOTOS_S, PVOTOS_S FROM SIMULACION ORDER BY VOTOS_R DESC"));
        for (int fila = 0; fila < guardados.recordCount(); ++fila)
            QCOMPARE(guardados.valor(fila, 1).toDouble(), guardados.valor(fila, 0).toDouble() * 100 / 83);
        QCOMPARE(w->Grid_analisis->currentIndex().row(), 0);
        QCOMPARE(escanosGuardados(), QStringList({"1,2,0,0", "1,2,0,0"}));
        QCOMPARE(BaseAnalisis->consulta(QStringLiteral("SELECT COUNT(*) FROM COCIENTES")).valor(0, 0).toInt(),
                 0);

        // The distance view: votes and seats elected, no quotient, no distance.
        CalculaDistancia();
        F_Distancia *d = F_Distancia::instancia();
        QVERIFY(d->Lb_listas_abiertas->isVisible());
        QCOMPARE(d->Lb_listas_abiertas->text(), aviso);
        QVERIFY(d->Lb_listas_abiertas->y() >= d->Grid_votos->geometry().bottom());
        QVERIFY(d->Lb_listas_abiertas->geometry().bottom() < d->Bt_Reparto->y());
        const db::Recordset &rs = d->Data1.Recordset;
        QCOMPARE(columna(rs, QStringLiteral("VOTOS")), QStringList({"32", "30", "16", "1"}));
        QCOMPARE(columna(rs, QStringLiteral("CONCEJALES")), elegidos);
        for (const char *c : {"ULT_CONCE", "SIN_CONCE", "DISTANCIA"})
            QCOMPARE(columna(rs, QLatin1String(c)), QStringList({"", "", "", ""}));
        QCOMPARE(dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje).size(), 1);

        // Another scope of the same run is allocated as ever, without the note.
        fixtures::eligeAmbito(fixtures::kProvinciaSimulacion, NivelProvincia);
        PreparaSimulacion();
        QVERIFY(!w->ListasAbiertas);
        QVERIFY(w->Lb_listas_abiertas->isHidden());
        w->Bt_Concejales->click();
        QCOMPARE(columna(w->Data1.Recordset, QStringLiteral("CONCEJALES_S")),
                 QStringList({"2", "1", "0", "0"}));
        QCOMPARE(dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje).size(), 1);
    }

    // No list holds a seat: the rows show, with no distance.
    void distanciaSinEscanos()
    {
        carga({{500, 0}, {400, 0}});
        CalculaDistancia();
        const db::Recordset &rs = F_Distancia::instancia()->Data1.Recordset;
        QCOMPARE(rs.recordCount(), 2);
        QCOMPARE(columna(rs, QStringLiteral("DISTANCIA")), QStringList({"", ""}));
    }
};

QTEST_MAIN(TstAnalisis)
#include "tst_analisis.moc"
