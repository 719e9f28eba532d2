// Toolbar dispatcher: the roads of each icon by view, the toolbar pictures,
// the report-selection flags and what a failing service leaves behind.
#include "fixtures/shell/Falsos.h"
#include "fixtures/shell/MainPruebas.h"

#include "estado/General.h"
#include "estado/Idioma.h"
#include "platform/ui/DialogosGuionados.h"
#include "resources/Recursos.h"
#include "shell/Cierre.h"
#include "shell/Principal.h"
#include "shell/frmMenu.h"
#include "ventanas/MarcoVista.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

using namespace General;

// Drives EjecutaOpcionMenu against the fakes in f, which record each service call as a string in
// f.llamadas and run the hooks alImprimir, alCapturar and alCargarMapa at the moment a print,
// capture or map load happens.
class PruebaBarraHerramientas : public QObject
{
    Q_OBJECT
    pruebas::Falsos f;

    frmMenu *menu() { return frmMenu::instancia(); }
    // Returns the picture numbers of icons 4 to 7 as one space-separated string, such as "19 6 7
    // 8" in tables mode, so a whole toolbar state is compared at once.
    QString imagenes47() const
    {
        QStringList l;
        for (int i = 4; i <= 7; ++i)
            l << QString::number(frmMenu::instancia()->imagenIcono(i));
        return l.join(' ');
    }
    // Escrutinio of a municipio: every icon of a view enabled.
    void municipioEnEscrutinio()
    {
        FichaSeleccionada = 1;
        CodigoAmbitoSeleccionado = QStringLiteral("09081400190");
        NivelAmbitoSeleccionado = 3;
        MuestraVista();
        // Cleared after the view opens, so each expected list starts with the calls caused by the
        // test's own icons.
        f.llamadas.clear();
    }

  private slots:
    void initTestCase() { iniciaRecursos(); }
    void init()
    {
        // The fakes are installed before each test and removed after it, so hooks and scripted
        // answers do not carry over; text 9999 is given the no-printer wording compared in
        // imprimirSinImpresora.
        f.instala();
        Idioma::FijaTexto(9999, QStringLiteral("No hay impresora"));
    }
    void cleanup() { f.retira(); }

    void caminosEntreVistas_data()
    {
        QTest::addColumn<QList<int>>("iconos");
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("abierta");
        QTest::addColumn<QString>("imagenes");
        QTest::addColumn<bool>("ambito");
        QTest::addColumn<QStringList>("llamadas");
        // Each row gives the icons clicked in order, the expected view mode, the single popup left
        // open (empty for none), the pictures of icons 4 to 7, whether the scope button stays
        // enabled and the service calls recorded.
        QTest::newRow("volver en tablas no hace nada") << QList<int>{4} << 0 << ""
                                                       << "19 6 7 8" << true << QStringList{};
        QTest::newRow("mapa") << QList<int>{6} << 1 << "f_PintaMapasResultados"
                              << "5 6 21 8" << true
                              << QStringList{"carga f_PintaMapasResultados", "CargaMapa pMapa 09081400190 1"};
        // A second click on the map icon records nothing more than the first: the map is loaded
        // and drawn once.
        QTest::newRow("mapa dos veces")
            << QList<int>{6, 6} << 1 << "f_PintaMapasResultados"
            << "5 6 21 8" << true
            << QStringList{"carga f_PintaMapasResultados", "CargaMapa pMapa 09081400190 1"};
        // Going from map to bars loads the bars window before the map window is unloaded.
        QTest::newRow("barras desde mapa")
            << QList<int>{6, 7} << 2 << "F_BarrasEscrutinio"
            << "5 6 7 22" << true
            << QStringList{"carga f_PintaMapasResultados", "CargaMapa pMapa 09081400190 1",
                           "carga F_BarrasEscrutinio", "descarga f_PintaMapasResultados"};
        // Opened straight from the tables, the pie view disables the scope button.
        QTest::newRow("tarta desde tablas") << QList<int>{5} << 3 << "F_TARTA"
                                            << "5 20 7 8" << false << QStringList{"carga F_TARTA"};
        QTest::newRow("volver desde tarta")
            << QList<int>{5, 4} << 0 << ""
            << "19 6 7 8" << true << QStringList{"carga F_TARTA", "descarga F_TARTA"};
        // From the pie, the map is loaded and drawn before the pie unloads.
        QTest::newRow("mapa desde tarta") << QList<int>{5, 6} << 1 << "f_PintaMapasResultados"
                                          << "5 6 21 8" << true
                                          << QStringList{"carga F_TARTA", "carga f_PintaMapasResultados",
                                                         "CargaMapa pMapa 09081400190 1", "descarga F_TARTA"};
        QTest::newRow("tarta desde mapa")
            << QList<int>{6, 5} << 3 << "F_TARTA"
            << "5 20 7 8" << true
            << QStringList{"carga f_PintaMapasResultados", "CargaMapa pMapa 09081400190 1", "carga F_TARTA",
                           "descarga f_PintaMapasResultados"};
    }
    void caminosEntreVistas()
    {
        QFETCH(QList<int>, iconos);
        QFETCH(int, modo);
        QFETCH(QString, abierta);
        QFETCH(QString, imagenes);
        QFETCH(bool, ambito);
        QFETCH(QStringList, llamadas);
        municipioEnEscrutinio();
        for (int i : iconos)
            EjecutaOpcionMenu(i);
        QCOMPARE(ModoVistaSeleccionado, modo);
        const QList<QWidget *> abiertas = ventanasEmergentes();
        // At most one popup may remain, and it must be parented to the menu window.
        QCOMPARE(abiertas.size(), abierta.isEmpty() ? 0 : 1);
        if (!abierta.isEmpty()) {
            QCOMPARE(abiertas.first()->objectName(), abierta);
            QCOMPARE(abiertas.first()->parentWidget(), menu());
        }
        QCOMPARE(imagenes47(), imagenes);
        QCOMPARE(menu()->btSelAmbito->isEnabled(), ambito);
        QCOMPARE(f.llamadas, llamadas);
        // Icon 5 is left out; each of the other eight icons must be enabled after any path.
        for (int i = 0; i < 9; ++i)
            QVERIFY2(i == 5 || menu()->menuIconos[i]->isEnabled(), qPrintable(QString::number(i)));
    }

    void candidaturasMapaDejaLasBarrasApagadas()
    {
        // On the candidatures tab, the map leaves icon 7 with picture 17 and the return with icon
        // 4 keeps it, with the icon disabled at the end.
        FichaSeleccionada = 2;
        MuestraVista();
        EjecutaOpcionMenu(6);
        QCOMPARE(menu()->imagenIcono(7), 17);
        EjecutaOpcionMenu(4);
        QCOMPARE(menu()->imagenIcono(7), 17);
        QVERIFY(!menu()->menuIconos[7]->isEnabled());
    }

    void mapaApagadoPorElCargadorSigueApagado()
    {
        MuestraVista();
        // Icon 6 is disabled before the trip to the bars and back; returning must not enable it
        // again, so picture 16 stays.
        HabilitaIcono(6, false);
        EjecutaOpcionMenu(7);
        EjecutaOpcionMenu(4);
        QCOMPARE(menu()->imagenIcono(6), 16);
        QVERIFY(!menu()->menuIconos[6]->isEnabled());
    }

    void imprimirSinImpresora_data()
    {
        QTest::addColumn<int>("icono");
        QTest::addColumn<bool>("congelado"); // the server does not answer
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("trabajo");
        const QString congelado = QStringLiteral("El servidor servidor-guionado no responde.");
        QTest::newRow("imprimir") << 0 << false << "No hay impresora"
                                  << "cargaImprimir";
        QTest::newRow("vista previa") << 1 << false << "No hay impresora"
                                      << "muestraImprimirModal";
        QTest::newRow("imprimir, servidor congelado") << 0 << true << congelado << "cargaImprimir";
        QTest::newRow("vista previa, servidor congelado") << 1 << true << congelado << "muestraImprimirModal";
    }
    void imprimirSinImpresora()
    {
        QFETCH(int, icono);
        QFETCH(bool, congelado);
        QFETCH(QString, mensaje);
        QFETCH(QString, trabajo);
        // Text 11440 is a template whose %1 takes the server name, giving the frozen-server
        // message expected by the data rows.
        Idioma::FijaTexto(11440, QStringLiteral("El servidor %1 no responde."));
        municipioEnEscrutinio();
        // The pie is open first, so the check after the failure shows that ImprimiendoTarta was
        // not left set.
        EjecutaOpcionMenu(5);
        f.llamadas.clear();
        // Either the scripted server does not answer or there is no printer; in both cases the
        // click must show exactly one message, start no job and leave the icon enabled.
        if (congelado)
            f.dialogos->servidor = impresion::EstadoServidor::SinRespuesta;
        else
            f.dialogos->impresora = false;
        EjecutaOpcionMenu(icono);
        QCOMPARE(f.llamadas, QStringList{});
        QCOMPARE(f.dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje).size(), 1);
        QCOMPARE(f.dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje).first().texto, mensaje);
        QVERIFY(menu()->menuIconos[icono]->isEnabled());
        QVERIFY(!ImprimiendoTarta);

        // The printer back: the same icon starts its job.
        f.dialogos->impresora = true;
        f.dialogos->servidor = impresion::EstadoServidor::Responde;
        EjecutaOpcionMenu(icono);
        // The job name only has to be among the recorded calls; the joined list is shown if it is
        // not.
        QVERIFY2(f.llamadas.contains(trabajo), qPrintable(f.llamadas.join(u',')));
        QVERIFY(menu()->menuIconos[icono]->isEnabled());
    }

    void imprimirMarcaLaVistaMientrasDuraElTrabajo_data()
    {
        QTest::addColumn<QList<int>>("apertura");
        QTest::addColumn<int>("icono");
        QTest::addColumn<bool>("previsualizar");
        QTest::addColumn<QString>("trabajo");
        QTest::addColumn<QString>("flagsDurante"); // mapa gráfico tarta
        QTest::addColumn<QString>("flagsDespues");
        // The flags are three digits in the order map, graph, pie; the pie row, for example,
        // expects "001" during the job and "000" after it.
        QTest::newRow("tablas") << QList<int>{} << 0 << false << "cargaImprimir"
                                << "000"
                                << "000";
        QTest::newRow("tarta") << QList<int>{5} << 0 << false << "cargaImprimir"
                               << "001"
                               << "000";
        QTest::newRow("barras") << QList<int>{7} << 0 << false << "cargaImprimir"
                                << "010"
                                << "000";
        // With PrevisualizarImpresion set, icon 0 starts the preview job instead of a direct
        // print.
        QTest::newRow("impresión rápida previa") << QList<int>{6} << 0 << true << "muestraImprimirModal"
                                                 << "100"
                                                 << "000";
        QTest::newRow("previa de barras") << QList<int>{7} << 1 << false << "muestraImprimirModal"
                                          << "010"
                                          << "000";
        // The print window clears the map flag itself when it unloads.
        QTest::newRow("previa de mapa") << QList<int>{6} << 1 << false << "muestraImprimirModal"
                                        << "100"
                                        << "100";
    }
    void imprimirMarcaLaVistaMientrasDuraElTrabajo()
    {
        QFETCH(QList<int>, apertura);
        QFETCH(int, icono);
        QFETCH(bool, previsualizar);
        QFETCH(QString, trabajo);
        QFETCH(QString, flagsDurante);
        QFETCH(QString, flagsDespues);
        municipioEnEscrutinio();
        for (int i : apertura)
            EjecutaOpcionMenu(i);
        // Set on every row, so a true value from an earlier row cannot reach the next one.
        PrevisualizarImpresion = previsualizar;
        auto flags = [] {
            return QStringLiteral("%1%2%3")
                .arg(int(ImprimiendoMapa))
                .arg(int(ImprimiendoGrafico))
                .arg(int(ImprimiendoTarta));
        };
        QString durante;
        bool previa = false;
        bool iconoDurante = true;
        // The hook runs inside the print job, so it samples the flags, VistaPreviaActiva and the
        // icon state while the job is running.
        f.alImprimir = [&] {
            durante = flags();
            previa = VistaPreviaActiva;
            iconoDurante = menu()->menuIconos[icono]->isEnabled();
        };
        f.llamadas.clear();
        EjecutaOpcionMenu(icono);
        QCOMPARE(f.llamadas, QStringList{trabajo});
        QCOMPARE(durante, flagsDurante);
        QCOMPARE(flags(), flagsDespues);
        QCOMPARE(previa, trabajo == QLatin1String("muestraImprimirModal"));
        // The icon is disabled for the length of the job and enabled again afterwards.
        QVERIFY(!iconoDurante);
        QVERIFY(menu()->menuIconos[icono]->isEnabled());
    }

    void copiarYGuardarTablas_data()
    {
        QTest::addColumn<int>("ficha");
        QTest::addColumn<int>("icono");
        QTest::addColumn<QString>("llamada");
        // Icon 2 copies and icon 3 saves, which appears as 0 or 1 after the call name; the tab
        // chooses which sheet call is made.
        QTest::newRow("copiar participación") << 0 << 2 << "CopiaHojaParticipacion 0";
        QTest::newRow("guardar escrutinio") << 1 << 3 << "CopiaHojaEscrutinio 1";
        QTest::newRow("copiar candidaturas") << 2 << 2 << "CopiaHojaCandidatura 0";
    }
    void copiarYGuardarTablas()
    {
        QFETCH(int, ficha);
        QFETCH(int, icono);
        QFETCH(QString, llamada);
        // QFETCH gives an int, which is narrowed to the std::int16_t type of FichaSeleccionada.
        FichaSeleccionada = static_cast<std::int16_t>(ficha);
        MuestraVista();
        f.llamadas.clear();
        EjecutaOpcionMenu(icono);
        QCOMPARE(f.llamadas, QStringList{llamada});
        QVERIFY(menu()->menuIconos[icono]->isEnabled());
    }

    void copiaDelMapaDeCandidaturasSinBotonesYLuegoComoAntes()
    {
        FichaSeleccionada = 2;
        MuestraVista();
        EjecutaOpcionMenu(6);
        QWidget *mapa = pruebas::emergente(QStringLiteral("f_PintaMapasCandidaturas"));
        QVERIFY(mapa);
        QStringList ocultos;
        // During the capture the hook collects any of the four buttons still visible; an empty
        // list shows they were hidden for the image.
        f.alCapturar = [&] {
            for (const char *n : {"volver", "btTipoMapa(0)", "btTipoMapa(1)", "btTipoMapa(2)"})
                if (mapa->findChild<QWidget *>(QLatin1String(n))->isVisibleTo(mapa))
                    ocultos << QLatin1String(n);
        };
        f.llamadas.clear();
        EjecutaOpcionMenu(3);
        QCOMPARE(ocultos, QStringList{});
        QCOMPARE(f.llamadas, (QStringList{"CapturaFormulario f_PintaMapasCandidaturas",
                                          "CopiaOGuardaImagen f_PintaMapasCandidaturas 1"}));
        // After the capture, volver and the first two map-type buttons are visible again, the
        // third stays hidden and the target picture holds an image.
        QVERIFY(mapa->findChild<QWidget *>("volver")->isVisibleTo(mapa));
        QVERIFY(mapa->findChild<QWidget *>("btTipoMapa(0)")->isVisibleTo(mapa));
        QVERIFY(mapa->findChild<QWidget *>("btTipoMapa(1)")->isVisibleTo(mapa));
        QVERIFY(!mapa->findChild<QWidget *>("btTipoMapa(2)")->isVisibleTo(mapa));
        QVERIFY(!mapa->findChild<QLabel *>("pictureDestino")->pixmap().isNull());
    }

    void copiaDeLasBarrasDeParticipacionVuelveATwips()
    {
        MuestraVista();
        EjecutaOpcionMenu(7);
        QWidget *barras = pruebas::emergente(QStringLiteral("F_BarrasParticipacion"));
        int escalaDurante = 0;
        // The window's scale is sampled in the middle of the capture: 3 while capturing, 1 once it
        // ends.
        f.alCapturar = [&] { escalaDurante = escalaVentana(barras); };
        EjecutaOpcionMenu(2);
        QCOMPARE(escalaDurante, 3);
        QCOMPARE(escalaVentana(barras), 1);
    }

    void unClicEnUnaFichaDuranteLaCapturaSeDescarta()
    {
        municipioEnEscrutinio();
        EjecutaOpcionMenu(7);
        // The capture lets events run: a tab click then must not unload the window being captured.
        f.alCapturar = [this] { menu()->clicFicha(0); };
        EjecutaOpcionMenu(2);
        // The recorded calls contain no unload of the bars window, and tab 1 and mode 2 are
        // unchanged after the discarded click.
        QCOMPARE(f.llamadas, (QStringList{"carga F_BarrasEscrutinio", "CapturaFormulario F_BarrasEscrutinio",
                                          "CopiaOGuardaImagen F_BarrasEscrutinio 0"}));
        QVERIFY(pruebas::emergente(QStringLiteral("F_BarrasEscrutinio")));
        QCOMPARE(FichaSeleccionada, 1);
        QCOMPARE(ModoVistaSeleccionado, 2);
    }

    void unServicioQueFallaDejaLaBarraComoEstaba()
    {
        municipioEnEscrutinio();
        EjecutaOpcionMenu(7);
        const QString antes = imagenes47();
        // The map load throws; the mode, the pictures and the open bars window must stay as they
        // were, and exactly one message must name the file.
        f.alCargarMapa = [] { throw std::runtime_error("No se puede leer el fichero de mapas MUNI.COR"); };
        EjecutaOpcionMenu(6);
        QCOMPARE(ModoVistaSeleccionado, 2);
        QCOMPARE(imagenes47(), antes);
        QVERIFY(!pruebas::emergente(QStringLiteral("f_PintaMapasResultados")));
        QVERIFY(pruebas::emergente(QStringLiteral("F_BarrasEscrutinio")));
        const auto mensajes = f.dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(mensajes.size(), 1);
        QVERIFY(mensajes.first().texto.contains(QStringLiteral("MUNI.COR")));
        for (int i = 0; i < 9; ++i)
            QVERIFY(menu()->menuIconos[i]->isEnabled());
        QVERIFY(menu()->btSelAmbito->isEnabled());

        // A failing print leaves no flag set and the icon enabled.
        f.alImprimir = [] { throw std::runtime_error("fallo de impresión"); };
        // Printing from the bars view is the case that would set ImprimiendoGrafico, so that flag
        // is the one checked.
        EjecutaOpcionMenu(0);
        QVERIFY(!ImprimiendoGrafico);
        QVERIFY(menu()->menuIconos[0]->isEnabled());
    }

    void ayuda_data()
    {
        QTest::addColumn<bool>("existe");
        QTest::addColumn<bool>("abre");
        QTest::addColumn<QString>("mensaje");
        // The page can be found and opened; a missing page opens nothing and gives a not-found
        // message naming it; a failing opener is asked once and gives an error naming the page.
        QTest::newRow("con página") << true << true << "";
        QTest::newRow("sin página") << false << true << "No se ha encontrado";
        QTest::newRow("sin navegador") << true << false << "No se ha podido abrir";
    }
    void ayuda()
    {
        QFETCH(bool, existe);
        QFETCH(bool, abre);
        QFETCH(QString, mensaje);
        f.dialogos->documentoAbierto = abre;
        QTemporaryDir dir;
        RutaAyuda = dir.path(); // without a trailing separator on purpose
        // The expected path contains the separator, so it must be added between RutaAyuda and
        // inicio.html.
        const QString pagina = dir.path() + QStringLiteral("/inicio.html");
        if (existe) {
            // The page is created empty; only its presence differs between rows.
            QFile fichero(pagina);
            QVERIFY(fichero.open(QIODevice::WriteOnly));
        }
        MuestraVista();
        // Help is asked for from the bars view; afterwards mode 2 and an enabled icon 8 must
        // remain.
        EjecutaOpcionMenu(7);
        EjecutaOpcionMenu(8);
        const auto abiertos = f.dialogos->llamadasDe(ui::LlamadaDialogo::AbrirDocumento);
        const auto mensajes = f.dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje);
        QCOMPARE(abiertos.size(), existe ? 1 : 0);
        QCOMPARE(mensajes.size(), mensaje.isEmpty() ? 0 : 1);
        if (existe)
            QCOMPARE(abiertos.first().texto, pagina);
        if (!mensaje.isEmpty())
            QVERIFY(mensajes.first().texto.startsWith(mensaje) && mensajes.first().texto.contains(pagina));
        QCOMPARE(ModoVistaSeleccionado, 2);
        QVERIFY(menu()->menuIconos[8]->isEnabled());
    }
};

VT_QTEST_MAIN(PruebaBarraHerramientas)
#include "tst_barra_herramientas.moc"
