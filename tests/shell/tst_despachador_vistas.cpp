// View dispatcher: which loader runs, which window is shown, the key caches
// and the toolbar's enabling rules.
#include "fixtures/shell/Falsos.h"
#include "fixtures/shell/MainPruebas.h"

#include "estado/General.h"
#include "estado/Servicios.h"
#include "resources/Recursos.h"
#include "shell/Principal.h"
#include "shell/frmMenu.h"
#include "shell/frmSeleccion.h"
#include "simulation/F_Analisis.h"
#include "simulation/F_Distancia.h"

#include <QScopeGuard>
#include <QTest>
#include <stdexcept>

using namespace General;

// Tests of MuestraVista, the tab and scope clicks and the toolbar icons, run against
// pruebas::Falsos: init installs the fakes and cleanup removes them around each test, so every
// loader call lands in f.llamadas and the table windows checked for hidden state are those in
// f.tablas.
class PruebaDespachadorVistas : public QObject
{
    Q_OBJECT
    pruebas::Falsos f;

    frmMenu *menu() { return frmMenu::instancia(); }
    // Sets scope and level and blanks FichaMostrada to -1; as laMismaVistaConOtraClave... shows,
    // only with FichaMostrada blank does the next MuestraVista compare the new key with the tab's
    // cache and reload.
    void ambito(const QString &clave, int nivel)
    {
        CodigoAmbitoSeleccionado = clave;
        NivelAmbitoSeleccionado = static_cast<std::int16_t>(nivel);
        FichaMostrada = -1;
    }

  private slots:
    void initTestCase() { iniciaRecursos(); }
    void init() { f.instala(); }
    void cleanup() { f.retira(); }

    // From the fakes' starting state, one call runs only the participation loader, stores key
    // "00000000000" in its cache slot 0 and marks tab 0 as shown.
    void primeraVistaCargaYMuestraLaParticipacion()
    {
        MuestraVista();
        QCOMPARE(f.llamadas, QStringList{"CargaParticipacion"});
        QVERIFY(AmbitoCambiado);
        QVERIFY(!f.tablas[0]->isHidden());
        QCOMPARE(ClavesCargadasParticipacion[0], QStringLiteral("00000000000"));
        QCOMPARE(FichaMostrada, 0);
    }

    // Tabs 0, 1, 0 with the same scope: the return to tab 0 only swaps visibility, so two loads
    // are recorded, not three, because tab 0's cached key still matches.
    void cambiarDeFichaSinCambiarAmbitoNoRecarga()
    {
        MuestraVista();
        FichaSeleccionada = 1;
        MuestraVista();
        QVERIFY(f.tablas[0]->isHidden());
        QVERIFY(!f.tablas[1]->isHidden());
        FichaSeleccionada = 0;
        MuestraVista();
        QCOMPARE(f.llamadas, (QStringList{"CargaParticipacion", "CargaEscrutinio"}));
        QVERIFY(!f.tablas[0]->isHidden());
        QVERIFY(f.tablas[1]->isHidden());
    }

    // A new key alone, with tab 0 still marked shown, does not reload (count stays 1); blanking
    // FichaMostrada makes the same call reload (count 2).
    void laMismaVistaConOtraClaveNoRecargaSinFichaMostradaEnBlanco()
    {
        MuestraVista();
        CodigoAmbitoSeleccionado = QStringLiteral("09080000000");
        MuestraVista();
        QCOMPARE(f.cuenta("CargaParticipacion"), 1);
        QVERIFY(!f.tablas[0]->isHidden());
        FichaMostrada = -1;
        MuestraVista();
        QCOMPARE(f.cuenta("CargaParticipacion"), 2);
    }

    // The candidates tab reloads only when the candidate changes and FichaMostrada is blank:
    // leaving and coming back keeps one load, switching to "0002" gives the second and the cache
    // then holds "0002".
    void candidaturasRecargaSoloAlCambiarLaCandidatura()
    {
        FichaSeleccionada = 2;
        CandidaturaSeleccionada = QStringLiteral("0001");
        MuestraVista();
        QCOMPARE(f.cuenta("CargaCandidaturaPorAmbitos"), 1);
        QVERIFY(!f.tablas[2]->isHidden());
        FichaSeleccionada = 0;
        MuestraVista();
        FichaSeleccionada = 2;
        MuestraVista();
        QCOMPARE(f.cuenta("CargaCandidaturaPorAmbitos"), 1);
        CandidaturaSeleccionada = QStringLiteral("0002");
        FichaMostrada = -1;
        MuestraVista();
        QCOMPARE(f.cuenta("CargaCandidaturaPorAmbitos"), 2);
        QCOMPARE(CandidaturasCargadas[0], QStringLiteral("0002"));
    }

    // The fake loader leaves candidate "0007" (f.ganador) and the cache keeps that one; the second
    // call, with FichaMostrada blanked, finds nothing to reload, so the count stays 1.
    void laCacheGuardaLaCandidaturaQueDejaElCargador()
    {
        f.ganador = QStringLiteral("0007");
        FichaSeleccionada = 2;
        MuestraVista();
        QCOMPARE(CandidaturasCargadas[0], QStringLiteral("0007"));
        FichaMostrada = -1;
        MuestraVista();
        QCOMPARE(f.cuenta("CargaCandidaturaPorAmbitos"), 1);
    }

    // At provincial level (2) a requested distance sub-view falls back to 0 and only
    // PreparaSimulacion runs; at municipal level (3) CalculaDistancia runs, window 4 replaces
    // window 3 and the scope button is disabled until the sub-view goes back to 0.
    void distanciaSoloEnMunicipio()
    {
        FichaSeleccionada = 3;
        SubvistaAnalisis = 1;
        ambito(QStringLiteral("09080000000"), 2);
        MuestraVista();
        QCOMPARE(SubvistaAnalisis, 0);
        QCOMPARE(f.llamadas, QStringList{"PreparaSimulacion"});
        QVERIFY(menu()->btSelAmbito->isEnabled());

        CodigoAmbitoSeleccionado = QStringLiteral("09081400190");
        NivelAmbitoSeleccionado = 3;
        SubvistaAnalisis = 1;
        MuestraVista();
        QCOMPARE(f.llamadas.last(), QStringLiteral("CalculaDistancia"));
        QVERIFY(!f.tablas[4]->isHidden());
        QVERIFY(f.tablas[3]->isHidden());
        QVERIFY(!menu()->btSelAmbito->isEnabled());

        // The other sub-view button goes back: the scope button comes back with it.
        SubvistaAnalisisMostrada = 1;
        SubvistaAnalisis = 0;
        MuestraVista();
        QVERIFY(menu()->btSelAmbito->isEnabled());
        QVERIFY(f.tablas[4]->isHidden());
    }

    // The analysis windows' own buttons switch the sub-view through the
    // dispatcher; a click during another action is dropped, a failed load is reported.
    void losBotonesDeAnalisisCambianDeSubvista()
    {
        FichaSeleccionada = FichaAnalisis;
        ambito(QStringLiteral("09081400190"), NivelMunicipio);
        MuestraVista();
        F_Analisis analisis;
        F_Distancia distancia;
        {
            // While this object lives another action is under way, so the click is dropped: the
            // sub-view stays 0 and no loader is recorded.
            const AccionExclusiva otra;
            analisis.Bt_Distancia->click();
        }
        QCOMPARE(SubvistaAnalisis, 0);
        QCOMPARE(f.llamadas, QStringList{"PreparaSimulacion"});

        analisis.Bt_Distancia->click();
        QCOMPARE(SubvistaAnalisis, 1);
        QCOMPARE(f.llamadas.last(), QStringLiteral("CalculaDistancia"));
        QVERIFY(f.tablas[3]->isHidden());

        distancia.Bt_Reparto->click();
        QCOMPARE(SubvistaAnalisis, 0);
        QVERIFY(!f.tablas[3]->isHidden());
        QVERIFY(f.tablas[4]->isHidden());
        QVERIFY(f.mensajes().isEmpty());

        // Blanking the distance key forces the distance loader to run again, and the throwing
        // replacement checks that its error text reaches exactly one message.
        ClavesCargadasAnalisis[1] = ClaveEnBlanco;
        General::servicios().CalculaDistancia = [] { throw std::runtime_error("sin base de análisis"); };
        analisis.Bt_Distancia->click();
        QCOMPARE(f.mensajes().size(), 1);
        QVERIFY(f.mensajes().first().contains(QStringLiteral("sin base de análisis")));
    }

    void iconosPorFichaYNivel_data()
    {
        QTest::addColumn<int>("ficha");
        QTest::addColumn<int>("nivel");
        // enabled state of icons 2, 3, 5, 6, 7
        QTest::addColumn<QString>("habilitados");
        QTest::newRow("participación total") << 0 << 0 << "11011";
        QTest::newRow("escrutinio municipio") << 1 << 3 << "11111";
        QTest::newRow("escrutinio provincia") << 1 << 2 << "11011";
        QTest::newRow("candidaturas municipio") << 2 << 3 << "11010";
        QTest::newRow("análisis municipio") << 3 << 3 << "00000";
        QTest::newRow("escrutinio distrito") << 1 << 4 << "11001";
    }
    void iconosPorFichaYNivel()
    {
        QFETCH(int, ficha);
        QFETCH(int, nivel);
        QFETCH(QString, habilitados);
        FichaSeleccionada = static_cast<std::int16_t>(ficha);
        NivelAmbitoSeleccionado = static_cast<std::int16_t>(nivel);
        InstitucionSeleccionada = 2;
        MuestraVista();
        const int iconos[5] = {2, 3, 5, 6, 7};
        for (int k = 0; k < 5; ++k) {
            const int i = iconos[k];
            const bool si = habilitados[k] == QLatin1Char('1');
            QCOMPARE(menu()->menuIconos[i]->isEnabled(), si);
            // An enabled icon shows image i+1, a disabled one i+10: icon 5 shows 6 when enabled
            // and 15 when not.
            QCOMPARE(menu()->imagenIcono(i), si ? i + 1 : i + 10);
        }
        // Set to 2 beforehand, the institution ends at 0 on the count tab (1) and stays 2 on every
        // other tab in the table.
        QCOMPARE(InstitucionSeleccionada, ficha == 1 ? 0 : 2);
    }

    // Every print flag is set, and one MuestraVista must clear all four.
    void losFlagsDeInformeSeBorranEnCadaVista()
    {
        ImprimiendoMapa = ImprimiendoGrafico = ImprimiendoTarta = ImprimiendoDiputacion = true;
        MuestraVista();
        QVERIFY(!ImprimiendoMapa && !ImprimiendoGrafico && !ImprimiendoTarta && !ImprimiendoDiputacion);
    }

    // With no chart window open, CierraGraficos still puts the view mode back to 0 and resets the
    // images: icon 6, disabled beforehand, shows 16 (6+10), icon 7 shows 8 (7+1), icon 5 shows 6.
    void cierraGraficosSinVentanasRestableceModoEImagenes()
    {
        FichaSeleccionada = 1;
        NivelAmbitoSeleccionado = 3;
        MuestraVista();
        ModoVistaSeleccionado = 2;
        menu()->ponImagenIcono(4, 5);
        menu()->ponImagenIcono(7, 22);
        HabilitaIcono(6, false);
        CierraGraficos();
        QCOMPARE(ModoVistaSeleccionado, 0);
        QCOMPARE(menu()->imagenIcono(4), 19);
        QCOMPARE(menu()->imagenIcono(6), 16);
        QCOMPARE(menu()->imagenIcono(7), 8);
        QCOMPARE(menu()->imagenIcono(5), 6);
    }

    // The fake loader shows its window and then throws; the dispatcher reports the error once,
    // hides every table, puts the count cache back to ClaveEnBlanco and enables the scope button
    // again.
    void unaCargaQueFallaSeAvisaYNoQuedaAMedias()
    {
        MuestraVista();
        bool falla = true;
        General::servicios().CargaEscrutinio = [&] {
            f.llamadas << QStringLiteral("CargaEscrutinio");
            f.tablas[1]->setVisible(true);
            if (falla)
                throw std::runtime_error("no such table: ESCRUTINIO");
        };
        menu()->clicFicha(1);
        QCOMPARE(f.mensajes().size(), 1);
        QVERIFY(f.mensajes().first().contains(QStringLiteral("no such table: ESCRUTINIO")));
        for (const auto &t : f.tablas)
            QVERIFY(t->isHidden());
        QCOMPARE(ClavesCargadasEscrutinio[0], ClaveEnBlanco);
        QVERIFY(menu()->btSelAmbito->isEnabled());

        // The tab that was loaded before comes back as it was; the failed one loads again.
        menu()->clicFicha(0);
        // Tab 0 comes back without a new load, while the failed tab 1 loads a second time once the
        // loader stops throwing, with no further message.
        QVERIFY(!f.tablas[0]->isHidden());
        falla = false;
        menu()->clicFicha(1);
        QCOMPARE(f.llamadas, (QStringList{"CargaParticipacion", "CargaEscrutinio", "CargaEscrutinio"}));
        QVERIFY(!f.tablas[1]->isHidden());
        QVERIFY(f.tablas[0]->isHidden());
        QCOMPARE(f.mensajes().size(), 1);
    }

    // The simulation's loader notes its key as it starts; when it then fails
    // (its database held by another program), the tab must load again once
    // the cause has passed, not show the empty window it left.
    void unaCargaQueFallaTrasAnotarSuClaveSeRepite()
    {
        MuestraVista();
        bool falla = true;
        General::servicios().PreparaSimulacion = [&] {
            f.llamadas << QStringLiteral("PreparaSimulacion");
            // The key is noted before the throw, so finding ClaveEnBlanco afterwards shows the
            // dispatcher clears a key that its loader wrote and then failed.
            ClavesCargadasAnalisis[0] = CodigoAmbitoSeleccionado;
            f.tablas[3]->setVisible(true);
            if (falla)
                throw std::runtime_error("database is locked");
        };
        menu()->clicFicha(FichaAnalisis);
        QCOMPARE(f.mensajes().size(), 1);
        QCOMPARE(ClavesCargadasAnalisis[0], ClaveEnBlanco);
        QVERIFY(f.tablas[3]->isHidden());

        falla = false;
        // Going through participation and back makes the analysis tab reload, and the third loader
        // call shows it: the window is no longer left empty.
        menu()->clicFicha(FichaParticipacion);
        menu()->clicFicha(FichaAnalisis);
        QCOMPARE(f.llamadas, (QStringList{"CargaParticipacion", "PreparaSimulacion", "PreparaSimulacion"}));
        QVERIFY(!f.tablas[3]->isHidden());
        QCOMPARE(f.mensajes().size(), 1);
    }

    void losClicsQueLleganDuranteUnaCargaSeDescartan()
    {
        MuestraVista();
        frmSeleccion::ejecutaModal = [this](frmSeleccion *) { f.llamadas << QStringLiteral("frmSeleccion"); };
        const auto restaura = qScopeGuard([] { frmSeleccion::ejecutaModal = nullptr; });
        General::servicios().CargaEscrutinio = [&] {
            f.llamadas << QStringLiteral("CargaEscrutinio");
            // What the loader's yields to the event loop may deliver.
            menu()->clicFicha(2);
            menu()->clicSelAmbito();
            EjecutaOpcionMenu(IconoMapa);
            f.tablas[1]->setVisible(true);
        };
        menu()->clicFicha(1);
        QCOMPARE(f.llamadas, (QStringList{"CargaParticipacion", "CargaEscrutinio"}));
        QCOMPARE(FichaSeleccionada, 1);
        QCOMPARE(FichaMostrada, 1);
        QCOMPARE(ModoVistaSeleccionado, 0);
        QVERIFY(!f.tablas[1]->isHidden());
        QVERIFY(f.tablas[2]->isHidden());
        QCOMPARE(menu()->imagenFicha(1), 6);
        QCOMPARE(menu()->imagenFicha(2), 3);

        // Once the load is over, the clicks work again.
        menu()->clicFicha(2);
        QCOMPARE(f.llamadas.last(), QStringLiteral("CargaCandidaturaPorAmbitos"));
    }

    void unClicEnLaFichaActualNoHaceNada()
    {
        MuestraVista();
        // The map popup sets view mode 1; clicking tab 0, already shown, leaves the popup open and
        // the mode unchanged.
        EjecutaOpcionMenu(IconoMapa);
        QVERIFY(pruebas::emergente("f_PintaMapas"));
        menu()->clicFicha(0);
        QVERIFY(pruebas::emergente("f_PintaMapas"));
        QCOMPARE(ModoVistaSeleccionado, 1);

        // A different tab closes the map, sets mode 0 and loads the count.
        menu()->clicFicha(1);
        QVERIFY(!pruebas::emergente("f_PintaMapas"));
        QCOMPARE(ModoVistaSeleccionado, 0);
        QCOMPARE(menu()->imagenFicha(1), 6);
        QCOMPARE(menu()->imagenFicha(0), 1);
        QCOMPARE(f.llamadas.last(), QStringLiteral("CargaEscrutinio"));
    }
};

VT_QTEST_MAIN(PruebaDespachadorVistas)
#include "tst_despachador_vistas.moc"
