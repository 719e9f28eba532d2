// Views met by a lock that another program takes on a database while the
// operator works (the feeding system writes the election file at any time):
// after a change of scope, a view that the lock keeps from loading says so
// once, after one wait, opens no empty window and never shows the figures of
// the scope before (the hemicycle also when the lock comes just as it reads
// its data, at every click that meets it); once the lock is gone, the next
// click on its tab, button or icon loads the chosen scope, the tab in front
// included.
#include "fixtures/db/Bloqueos.h"
#include "fixtures/shell/MainPruebas.h"
#include "fixtures/shell/SesionMuestra.h"

#include "charts/Escrutinio.h"
#include "charts/F_BarrasEscrutinio.h"
#include "charts/F_TARTA.h"
#include "estado/General.h"
#include "estado/Servicios.h"
#include "platform/db/Database.h"
#include "platform/ui/Boton3D.h"
#include "resources/Recursos.h"
#include "shell/frmMenu.h"
#include "shell/frmSeleccion.h"
#include "simulation/F_Analisis.h"
#include "tables/F_Escrutinio.h"
#include "tables/F_Escrutinio_Anterior.h"
#include "ventanas/Controles.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using namespace General;

namespace
{

// What the click opens: the window of a tab, the distance view from the
// simulation, the 2011 window from the count tab, the count bar chart, the
// hemicycle.
enum class Vista { Ficha, Distancia, Anterior, Grafico, Tarta };

// The scope the operator accepts in the chooser.
void eligeEnElSelector(const QString &clave, int nivel)
{
    frmSeleccion::ejecutaModal = [clave, nivel](frmSeleccion *) {
        CodigoAmbitoElegido = clave;
        NivelAmbitoSeleccionado = static_cast<std::int16_t>(nivel);
    };
    pruebas::clic(frmMenu::instancia()->btSelAmbito);
    frmSeleccion::ejecutaModal = nullptr;
}

QString ambitoDe(const QWidget *w)
{
    const auto *l = w ? w->findChild<QLabel *>(QStringLiteral("Lb_Ambito")) : nullptr;
    return l ? l->text().trimmed() : QString();
}

// The table windows on screen, by their scope caption.
QStringList tablasVisibles()
{
    QStringList r;
    for (auto [ficha, subvista] : VistasTabla)
        if (QWidget *w = servicios().ventanaTabla(ficha, subvista); w && w->isVisible())
            r << w->objectName() + u':' + ambitoDe(w);
    return r;
}

// Counts the openings of the 2011 window, noting its scope, and answers each
// from the modal loop it runs. (Once a session has ended the program, a
// modal loop returns at once: the count does not depend on one.)
class Vigia2011 : public QObject
{
  public:
    int abiertas = 0;
    QString ambito;

  protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        F_Escrutinio_Anterior *w = F_Escrutinio_Anterior::instancia();
        if (evento->type() == QEvent::Show && w && objeto == w) {
            ++abiertas;
            ambito = ambitoDe(w);
            QTimer::singleShot(0, w, [w] { w->btAceptar->click(); });
        }
        return false;
    }
};

} // namespace

class PruebaBloqueoVistas : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { iniciaRecursos(); }

    void vistaBloqueada_data()
    {
        QTest::addColumn<int>("vista");
        QTest::addColumn<int>("ficha");
        QTest::addColumn<QString>("antes"); // scope the view was loaded with; "" none
        QTest::addColumn<QString>("clave"); // the scope chosen then
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("nombre");  // its caption
        QTest::addColumn<bool>("analisis");   // the analysis file is held, not the election file
        QTest::addColumn<bool>("alArrancar"); // held from before start-up
        // Held from just before the view reads this table, not from before
        // the click; "" none.
        QTest::addColumn<QString>("alLeer");
        QTest::addColumn<int>("veces"); // clicks that meet the lock, one after the other
        const QString total = QStringLiteral("09000000000");
        const QString girona = QStringLiteral("09170000000");
        const QString lleida = QStringLiteral("09250000000");
        const QString municipio = QStringLiteral("09172007900");
        const int ficha = int(Vista::Ficha);
        QTest::newRow("escrutinio") << ficha << 1 << total << girona << 2 << "Girona" << false << false << ""
                                    << 1;
        QTest::newRow("candidaturas")
            << ficha << 2 << girona << lleida << 2 << "Lleida" << false << false << "" << 1;
        QTest::newRow("candidaturas, primera carga")
            << ficha << 2 << "" << lleida << 2 << "Lleida" << false << false << "" << 1;
        QTest::newRow("análisis") << ficha << 3 << total << girona << 2 << "Girona" << false << false << ""
                                  << 1;
        QTest::newRow("análisis, archivo de análisis")
            << ficha << 3 << total << girona << 2 << "Girona" << true << false << "" << 1;
        QTest::newRow("distancia") << int(Vista::Distancia) << 3 << "" << municipio << 3 << "Girona - Girona"
                                   << false << false << "" << 1;
        QTest::newRow("distancia, archivo de análisis") << int(Vista::Distancia) << 3 << "" << municipio << 3
                                                        << "Girona - Girona" << true << false << "" << 1;
        // The simulation that a lock kept from its file at start-up.
        QTest::newRow("análisis, archivo bloqueado al arrancar")
            << ficha << 3 << "" << girona << 2 << "Girona" << true << true << "" << 1;
        QTest::newRow("resultados 2011")
            << int(Vista::Anterior) << 1 << total << girona << 2 << "Girona" << false << false << "" << 1;
        QTest::newRow("hemiciclo") << int(Vista::Tarta) << 1 << total << municipio << 3 << "Girona - Girona"
                                   << false << false << "" << 1;
        // Taken after the click, just as the hemicycle reads its data (the
        // colours and siglas of CANDIDATURAS): twice in one session, so the
        // second lock is told as the first.
        QTest::newRow("hemiciclo, bloqueo al leer sus datos")
            << int(Vista::Tarta) << 1 << total << municipio << 3 << "Girona - Girona" << false << false
            << "CANDIDATURAS" << 2;
        QTest::newRow("gráfico de escrutinio")
            << int(Vista::Grafico) << 1 << total << girona << 2 << "Girona" << false << false << "" << 1;
    }
    void vistaBloqueada()
    {
        QFETCH(int, vista);
        QFETCH(int, ficha);
        QFETCH(QString, antes);
        QFETCH(QString, clave);
        QFETCH(int, nivel);
        QFETCH(QString, nombre);
        QFETCH(bool, analisis);
        QFETCH(bool, alArrancar);
        QFETCH(QString, alLeer);
        QFETCH(int, veces);
        const Vista v = Vista(vista);
        pruebas::SesionMuestra sesion;
        if (!sesion.prepara())
            QSKIP(qPrintable(sesion.motivo()));
        const QString archivo =
            analisis ? sesion.carpetaDatos() + QStringLiteral("analisis.mdb") : sesion.eleccion();
        std::optional<fixtures::Bloqueo> bloqueo;
        if (alArrancar) {
            // In exclusive locking mode, which keeps start-up's check out of
            // the file in either journal mode; the check waits on a
            // connection of its own, here briefly.
            db::estableceEsperaBloqueo(100);
            bloqueo.emplace(archivo, fixtures::ClaseBloqueo::ModoExclusivo);
            QVERIFY2(bloqueo->activo(), qPrintable(bloqueo->error()));
        }
        const auto restaura = qScopeGuard([] { db::estableceEsperaBloqueo(0); });
        QVERIFY(sesion.arranca());
        frmMenu *menu = frmMenu::instancia();
        QVERIFY(menu);
        QCOMPARE(bool(BaseAnalisis), !alArrancar);

        // The view loaded with the scope before, then another tab in front
        // while the scope changes.
        if (!antes.isEmpty()) {
            if (antes != CodigoAmbitoSeleccionado)
                eligeEnElSelector(antes, 2);
            pruebas::clic(menu->MenuFichas[ficha]);
            QCOMPARE(FichaMostrada, ficha);
            pruebas::clic(menu->MenuFichas[FichaParticipacion]);
        }
        eligeEnElSelector(clave, nivel);
        QCOMPARE(CodigoAmbitoSeleccionado, clave);
        QCOMPARE(tablasVisibles(), QStringList{QStringLiteral("F_Participacion:") + nombre});
        // The distance, the 2011 window and the chart start from their tab,
        // loaded with the chosen scope.
        if (v != Vista::Ficha) {
            pruebas::clic(menu->MenuFichas[ficha]);
            QCOMPARE(FichaMostrada, ficha);
        }
        QCOMPARE(sesion.mensajes(), QStringList{});

        Vigia2011 vigia;
        qApp->installEventFilter(&vigia);
        auto pulsa = [&] {
            switch (v) {
            case Vista::Ficha:
                pruebas::clic(menu->MenuFichas[ficha]);
                break;
            case Vista::Distancia:
                pruebas::clic(F_Analisis::instancia()->Bt_Distancia);
                break;
            case Vista::Anterior:
                pruebas::clic(F_Escrutinio::instancia()->bt_anterior);
                break;
            case Vista::Grafico:
                pruebas::clic(menu->menuIconos[IconoBarras]);
                break;
            case Vista::Tarta:
                pruebas::clic(menu->menuIconos[IconoTarta]);
                break;
            }
        };

        for (int vez = 1; vez <= veces; ++vez) {
            std::optional<fixtures::BloqueoAlLeer> bloqueoAlLeer;
            if (!alLeer.isEmpty()) {
                bloqueoAlLeer.emplace(*BaseElecciones, archivo, fixtures::ClaseBloqueo::Exclusivo, alLeer);
            } else if (!bloqueo) {
                bloqueo.emplace(archivo, fixtures::ClaseBloqueo::Exclusivo);
                QVERIFY2(bloqueo->activo(), qPrintable(bloqueo->error()));
            }
            {
                const fixtures::EsperasContadas esperasElecciones(*BaseElecciones);
                std::optional<fixtures::EsperasContadas> esperasAnalisis;
                if (BaseAnalisis)
                    esperasAnalisis.emplace(*BaseAnalisis);
                pulsa();
                if (bloqueoAlLeer)
                    QVERIFY2(bloqueoAlLeer->tomado(), qPrintable(bloqueoAlLeer->error()));
                // (The file that start-up could not open is asked for on a
                // connection of its own.)
                QCOMPARE(esperasElecciones.cuantas() + (esperasAnalisis ? esperasAnalisis->cuantas() : 0),
                         alArrancar ? 0 : 1);
            }
            bloqueoAlLeer.reset();
            bloqueo.reset();
            // A failure told late (from a painting) would come now.
            QCoreApplication::processEvents();
            const QStringList m = sesion.mensajes();
            QCOMPARE(m.size(), vez);
            QVERIFY2(
                m.last().contains(
                    QStringLiteral("La base de datos \"%1\" está bloqueada por otro programa.").arg(archivo)),
                qPrintable(m.last()));
            QCOMPARE(vigia.abiertas, 0);
            QVERIFY(!F_BarrasEscrutinio::instancia());
            QVERIFY(!F_TARTA::instancia());
            QCOMPARE(ModoVistaSeleccionado, VistaTablas);
            // Nothing that is not on screen can be printed.
            QVERIFY(!ImprimiendoTarta && !ImprimiendoGrafico);
            switch (v) {
            case Vista::Ficha:
                // No window stands for the scope; the area says why, and nothing
                // of the view before can be printed, copied or charted.
                QCOMPARE(tablasVisibles(), QStringList{});
                QVERIFY(menu->AvisoVista->isVisible());
                QVERIFY2(menu->AvisoVista->text().contains(archivo), qPrintable(menu->AvisoVista->text()));
                for (int icono : {IconoImprimir, IconoPrevia, IconoCopiar, IconoGuardar, IconoTarta,
                                  IconoMapa, IconoBarras})
                    QVERIFY2(!menu->menuIconos[icono]->isEnabled(), qPrintable(QString::number(icono)));
                break;
            case Vista::Distancia:
                // The simulation of the scope stays in front, with its button.
                QCOMPARE(tablasVisibles(), QStringList{QStringLiteral("F_Analisis:") + nombre});
                QVERIFY(F_Analisis::instancia()->Bt_Distancia->isVisible());
                QVERIFY(!menu->AvisoVista->isVisible());
                break;
            case Vista::Anterior:
            case Vista::Grafico:
            case Vista::Tarta:
                QCOMPARE(tablasVisibles(), QStringList{QStringLiteral("F_Escrutinio:") + nombre});
                QVERIFY(menu->menuIconos[v == Vista::Tarta ? IconoTarta : IconoBarras]->isEnabled());
                QVERIFY(menu->btSelAmbito->isEnabled());
                break;
            }
        }

        // The lock gone, the same click loads the chosen scope.
        pulsa();
        QCOMPARE(sesion.mensajes().size(), veces);
        QVERIFY(!menu->AvisoVista->isVisible());
        switch (v) {
        case Vista::Ficha:
            QCOMPARE(FichaMostrada, ficha);
            QCOMPARE(tablasVisibles().size(), 1);
            QCOMPARE(ambitoDe(servicios().ventanaTabla(ficha, 0)), nombre);
            QVERIFY(servicios().ventanaTabla(ficha, 0)->isVisible());
            QCOMPARE(menu->menuIconos[IconoImprimir]->isEnabled(), true);
            QCOMPARE(menu->menuIconos[IconoPrevia]->isEnabled(), true);
            break;
        case Vista::Distancia:
            QCOMPARE(tablasVisibles(), QStringList{QStringLiteral("F_Distancia:") + nombre});
            break;
        case Vista::Anterior:
            QCOMPARE(vigia.abiertas, 1);
            QCOMPARE(vigia.ambito, nombre);
            break;
        case Vista::Grafico:
            QVERIFY(F_BarrasEscrutinio::instancia() && F_BarrasEscrutinio::instancia()->isVisible());
            QCOMPARE(F_BarrasEscrutinio::instancia()->marco.Lb_Ambito->text().trimmed(), nombre);
            QCOMPARE(ModoVistaSeleccionado, VistaBarras);
            break;
        case Vista::Tarta:
            QVERIFY(F_TARTA::instancia() && F_TARTA::instancia()->isVisible());
            QCOMPARE(F_TARTA::instancia()->marco.Lb_Ambito->text().trimmed(), nombre);
            QVERIFY(Escrutinio::TotalEscanosHemiciclo[1] > 0);
            QCOMPARE(ModoVistaSeleccionado, VistaTarta);
            break;
        }
        sesion.termina();
    }

    // The counted percentage on the main window when a lock keeps the tab in
    // front from loading the scope just chosen: the chosen scope's or none,
    // never the one of the scope before; once the lock is gone the tab loads
    // and shows the chosen scope's. Girona is given a count of its own, so it
    // cannot pass for the total's.
    void escrutadoTrasUnaCargaFallida_data()
    {
        QTest::addColumn<int>("ficha");
        // The analysis file held from before start-up; else the election
        // file, taken while the scope is chosen.
        QTest::addColumn<bool>("alArrancar");
        QTest::newRow("escrutinio") << 1 << false;
        QTest::newRow("candidaturas") << 2 << false;
        QTest::newRow("análisis, archivo bloqueado al arrancar") << 3 << true;
    }
    void escrutadoTrasUnaCargaFallida()
    {
        QFETCH(int, ficha);
        QFETCH(bool, alArrancar);
        pruebas::SesionMuestra sesion;
        if (!sesion.prepara())
            QSKIP(qPrintable(sesion.motivo()));
        const QString girona = QStringLiteral("09170000000");
        QVERIFY(
            db::Database::abre(sesion.eleccion(), db::Modo::LecturaEscritura,
                               pruebas::SesionMuestra::claveMuestra())
                ->ejecuta(QStringLiteral("UPDATE ESCRUTINIO SET PCENSO_ACT = 57.5 WHERE CLAVE = 1 AND "
                                         "AUTONOMIA || PROVINCIA || COMARCA || MUNICIPIO || DISTRITO = ?"),
                          {girona}) > 0);
        const QString deGirona = controles::textoEscrutado(57.5);
        const QString archivo =
            alArrancar ? sesion.carpetaDatos() + QStringLiteral("analisis.mdb") : sesion.eleccion();
        std::optional<fixtures::Bloqueo> bloqueo;
        if (alArrancar) {
            db::estableceEsperaBloqueo(100);
            bloqueo.emplace(archivo, fixtures::ClaseBloqueo::ModoExclusivo);
            QVERIFY2(bloqueo->activo(), qPrintable(bloqueo->error()));
        }
        const auto restaura = qScopeGuard([] {
            db::estableceEsperaBloqueo(0);
            frmSeleccion::ejecutaModal = nullptr;
        });
        QVERIFY(sesion.arranca());
        frmMenu *menu = frmMenu::instancia();
        QVERIFY(menu);
        const QLabel *escrutado = menu->Escrutado;
        const QString delTotal = escrutado->text();
        QVERIFY(!delTotal.isEmpty());
        QVERIFY(delTotal != deGirona);

        // The tab at the total: loaded, or told locked; the total's figure stays.
        pruebas::clic(menu->MenuFichas[ficha]);
        qsizetype mensajes = sesion.mensajes().size();
        QCOMPARE(mensajes, alArrancar ? 1 : 0);
        QCOMPARE(escrutado->text(), delTotal);

        // Girona chosen with that tab in front, the lock taken meanwhile.
        {
            const fixtures::EsperasContadas esperasElecciones(*BaseElecciones);
            std::optional<fixtures::EsperasContadas> esperasAnalisis;
            if (BaseAnalisis)
                esperasAnalisis.emplace(*BaseAnalisis);
            frmSeleccion::ejecutaModal = [&](frmSeleccion *) {
                CodigoAmbitoElegido = girona;
                NivelAmbitoSeleccionado = NivelProvincia;
                if (!bloqueo)
                    bloqueo.emplace(archivo, fixtures::ClaseBloqueo::Exclusivo);
            };
            pruebas::clic(menu->btSelAmbito);
            frmSeleccion::ejecutaModal = nullptr;
            QVERIFY2(bloqueo && bloqueo->activo(), qPrintable(bloqueo ? bloqueo->error() : QString()));
        }
        QCOMPARE(CodigoAmbitoSeleccionado, girona);
        QCOMPARE(sesion.mensajes().size(), ++mensajes);
        QVERIFY(menu->AvisoVista->isVisible());
        QVERIFY2(escrutado->text().isEmpty() || escrutado->text() == deGirona, qPrintable(escrutado->text()));
        bloqueo.reset();

        pruebas::clic(menu->MenuFichas[ficha]);
        QCOMPARE(sesion.mensajes().size(), mensajes);
        QVERIFY(!menu->AvisoVista->isVisible());
        QCOMPARE(escrutado->text(), deGirona);
        pruebas::clic(menu->MenuFichas[FichaParticipacion]);
        QCOMPARE(escrutado->text(), deGirona);
        sesion.termina();
    }
};

VT_QTEST_MAIN(PruebaBloqueoVistas)
#include "tst_bloqueo_vistas.moc"
