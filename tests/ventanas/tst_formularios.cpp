// Shared form procedures and the controls few paths reach: grid sizing, the
// standard frame, dragging by the caption bar, the resizer classes, logos,
// the splash window's videos, the language reset and the main window's looks.
#include "fixtures/shell/Falsos.h"

#include "estado/General.h"
#include "estado/Idioma.h"
#include "fixtures/db/BaseElecciones.h"
#include "platform/db/Database.h"
#include "platform/ui/DialogosGuionados.h"
#include "resources/Recursos.h"
#include "shell/Principal.h"
#include "shell/frmEntrada.h"
#include "shell/frmMenu.h"
#include "ventanas/Formularios.h"
#include "ventanas/LaCaption.h"
#include "ventanas/Redimensionado.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace General;

// Each test installs the fakes in init and removes them in cleanup, where the splash window is
// unloaded and the global election database is cleared, so a test does not see the windows or data
// another left behind.
class PruebaFormularios : public QObject
{
    Q_OBJECT
    pruebas::Falsos f;
    // Lives for the whole test case and is shared by every test and data row; videos() makes a
    // folder per data tag inside it, and cargaAnagrama() writes its database file here.
    QTemporaryDir dir;

  private slots:
    void initTestCase() { iniciaRecursos(); }
    void init() { f.instala(); }
    void cleanup()
    {
        frmEntrada::descarga();
        f.retira();
        // Clears the global database that cargaAnagrama assigns, so later tests do not read its
        // PARTIDOS rows.
        BaseElecciones.reset();
    }

    void ajustaGrid_data()
    {
        // The rows are 20 pixels high (set below): 5 rows give 100 and 12 give 240; 13 would need
        // 260, more than 241, the height given to the control named Row, so the grid is expected
        // to stop at 241 with the vertical scroll bar always on.
        QTest::addColumn<int>("filas");
        QTest::addColumn<int>("alto");
        QTest::addColumn<bool>("barra");
        QTest::newRow("5 filas") << 5 << 100 << false;
        QTest::newRow("12 filas caben") << 12 << 240 << false;
        QTest::newRow("13 filas") << 13 << 241 << true;
    }
    void ajustaGrid()
    {
        QFETCH(int, filas);
        QFETCH(int, alto);
        QFETCH(bool, barra);
        QWidget ventana;
        ventana.resize(600, 400);
        auto *grid = new QTableView(&ventana);
        grid->move(20, 10);
        grid->verticalHeader()->setDefaultSectionSize(20);
        QStandardItemModel modelo(filas, 8);
        grid->setModel(&modelo);
        // Seven controls named col(0) to col(6), 30 to 36 pixels wide: the grid is expected to
        // take column 6's width from col(6), 36, and to leave column 7's 77 untouched.
        for (int i = 0; i < 7; ++i) {
            auto *col = new QPushButton(&ventana);
            col->setObjectName(QStringLiteral("col(%1)").arg(i));
            col->resize(30 + i, 10);
        }
        grid->setColumnWidth(7, 77);
        auto *row = new QPushButton(&ventana);
        row->setObjectName(QStringLiteral("Row"));
        row->resize(10, 241);
        AjustaGrid(&ventana, grid, filas);
        QCOMPARE(grid->height(), alto);
        QCOMPARE(grid->verticalScrollBarPolicy(), barra ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        // The grid starts at x = 20 and is expected to reach 5 pixels short of the 600-pixel
        // window: 600 − 5 − 20 = 575.
        QCOMPARE(grid->width(), 600 - 5 - 20);
        QCOMPARE(grid->columnWidth(6), 36);
        QCOMPARE(grid->columnWidth(7), 77);
    }

    // Without the col(n) and Row controls AjustaGrid is expected to throw rather than size the
    // grid from nothing.
    void ajustaGridSinReglaEsUnError()
    {
        QWidget ventana;
        auto *grid = new QTableView(&ventana);
        QStandardItemModel modelo(3, 2);
        grid->setModel(&modelo);
        QVERIFY_THROWS_EXCEPTION(std::exception, AjustaGrid(&ventana, grid, 3));
    }

    void formateaVentanaSinBordeNiVolver()
    {
        QWidget ventana;
        auto *ambito = new QLabel(&ventana);
        ambito->setObjectName(QStringLiteral("Lb_Ambito"));
        ambito->move(99, 7);
        auto *cabecera = new QWidget(&ventana);
        cabecera->setObjectName(QStringLiteral("CabeceraFRM"));
        FormateaVentana(&ventana);
        // FormateaVentana is expected to give the window a fixed 856×500 geometry at (83, 180),
        // pull Lb_Ambito to x = 10 while keeping its y of 7, lay CabeceraFRM as a 2-pixel rule at
        // (10, 36) and colour the label's text.
        QCOMPARE(ventana.geometry(), QRect(83, 180, 856, 500));
        QCOMPARE(ambito->pos(), QPoint(10, 7));
        QCOMPARE(cabecera->geometry(), QRect(10, 36, 830, 2));
        QCOMPARE(ambito->palette().color(QPalette::WindowText), QColor(28, 69, 119));
    }

    void arrastre_data()
    {
        QTest::addColumn<int>("botones");
        QTest::addColumn<QPoint>("destino");
        // Left button: pressed at (110, 105) and moved to (160, 135), a shift of (50, 30), so the
        // window at (100, 100) ends at (150, 130). The right button, or both buttons together,
        // leave it where it was.
        QTest::newRow("izquierdo") << int(Qt::LeftButton) << QPoint(150, 130);
        QTest::newRow("derecho") << int(Qt::RightButton) << QPoint(100, 100);
        QTest::newRow("izquierdo y derecho") << int(Qt::LeftButton | Qt::RightButton) << QPoint(100, 100);
    }
    void arrastre()
    {
        QFETCH(int, botones);
        QFETCH(QPoint, destino);
        QWidget w;
        w.setGeometry(100, 100, 200, 100);
        const auto b = Qt::MouseButtons(botones);
        // The second argument is the phase: 1 press, 2 move, 3 release; the release point (0, 0)
        // is expected not to move the window again.
        LaCaption::ArrastraVentana(b, 1, &w, QPoint(110, 105));
        LaCaption::ArrastraVentana(b, 2, &w, QPoint(160, 135));
        LaCaption::ArrastraVentana(b, 3, &w, QPoint(0, 0));
        QCOMPARE(w.pos(), destino);
        // Dragging moves the window only; its size stays 200×100.
        QCOMPARE(w.size(), QSize(200, 100));
    }

    // The bar's mouse events drive the same drag: press and move by the
    // buttons held, release by the one released.
    void arrastrePorEventos_data()
    {
        QTest::addColumn<int>("botones");
        QTest::addColumn<QPoint>("destino");
        QTest::newRow("izquierdo") << int(Qt::LeftButton) << QPoint(150, 130);
        QTest::newRow("derecho") << int(Qt::RightButton) << QPoint(100, 100);
    }
    void arrastrePorEventos()
    {
        QFETCH(int, botones);
        QFETCH(QPoint, destino);
        QWidget w;
        w.setGeometry(100, 100, 200, 100);
        const auto boton = Qt::MouseButton(botones);
        // One at a time: events of one device share their point.
        auto envia = [&](QEvent::Type tipo, QPointF global, Qt::MouseButton cambia,
                         Qt::MouseButtons sujetos) {
            // The local position is the global one minus (100, 100), the window's top-left corner,
            // as the bar's own events would give it.
            QMouseEvent e(tipo, global - QPointF(100, 100), global, cambia, sujetos, Qt::NoModifier);
            LaCaption::ArrastraConEvento(&w, &e);
        };
        envia(QEvent::MouseButtonPress, QPointF(110, 105), boton, boton);
        // A paint event between press and move is passed in to check that an event the drag does
        // not handle leaves its state alone.
        QEvent pinta(QEvent::Paint);
        LaCaption::ArrastraConEvento(&w, &pinta);
        envia(QEvent::MouseMove, QPointF(160, 135), Qt::NoButton, boton);
        // The release carries the released button in the changed argument and no buttons held.
        envia(QEvent::MouseButtonRelease, QPointF(160, 135), boton, Qt::NoButton);
        QCOMPARE(w.pos(), destino);
    }

    // On a shown window with a frame the frame and the client area start at
    // different points: a drag that mixes them moves the window on a click.
    void soltarSinMoverNoMueve()
    {
        QWidget w;
        w.setGeometry(40, 50, 200, 100);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect marco = w.frameGeometry(), cliente = w.geometry();
        // The test needs a platform that draws a frame; without one the two rectangles coincide
        // and the case cannot be told apart, so the test fails early with that message.
        QVERIFY2(marco.topLeft() != cliente.topLeft(), "the platform gives the window no frame");
        const QPoint cursor = cliente.topLeft() + QPoint(5, 5);
        // Press and release at the same point: both the frame and the client rectangle must stay
        // as they were.
        LaCaption::ArrastraVentana(Qt::LeftButton, 1, &w, cursor);
        LaCaption::ArrastraVentana(Qt::LeftButton, 3, &w, cursor);
        QCOMPARE(w.frameGeometry(), marco);
        QCOMPARE(w.geometry(), cliente);
    }

    // A release whose press never reached us (another button was held too)
    // leaves the window where it is, not where an earlier drag ended.
    void soltarSinPulsarNoMueve()
    {
        QWidget anterior, w;
        anterior.setGeometry(0, 0, 200, 100);
        // This first drag on another widget, from (10, 10) to (300, 300), leaves a finished drag
        // behind whose end must not carry over to w.
        LaCaption::ArrastraVentana(Qt::LeftButton, 1, &anterior, QPoint(10, 10));
        LaCaption::ArrastraVentana(Qt::LeftButton, 2, &anterior, QPoint(300, 300));
        LaCaption::ArrastraVentana(Qt::LeftButton, 3, &anterior, QPoint(300, 300));
        w.setGeometry(40, 50, 200, 100);
        // The press with both buttons held does not start a drag (as in the left-and-right row of
        // arrastre), so the left release that follows finds no press of its own.
        LaCaption::ArrastraVentana(Qt::LeftButton | Qt::RightButton, 1, &w, QPoint(45, 55));
        LaCaption::ArrastraVentana(Qt::LeftButton, 3, &w, QPoint(45, 55));
        QCOMPARE(w.pos(), QPoint(40, 50));
    }

    void redimensionado()
    {
        QWidget padre;
        padre.resize(1000, 1000);
        auto *c = new QWidget(&padre);
        c->setGeometry(100, 100, 50, 200);
        QObject sinGeometria;
        clsResizeManager gestor;
        gestor.SetParent(&padre);
        // The object with no geometry is kept in the list (checked below through objetos()) but
        // its ObjectIAm is expected to be empty, and resizing must skip it.
        gestor.AddObject(c, true, false, true, false);
        gestor.AddObject(&sinGeometria, true, true, true, true);
        // The parent grows from 1000 to 1500, a factor of 1.5: x goes from 100 to 150, width stays
        // 50, y stays 100, and the height becomes 200 × 1.5 = 300 plus the 50 the top would have
        // moved.
        padre.resize(1500, 1500);
        gestor.ObjectHasResized();
        // Height follows, and the fixed top adds the distance the top would have moved.
        QCOMPARE(c->geometry(), QRect(150, 100, 50, 300 + 150 - 100));
        padre.resize(1000, 1000);
        gestor.ObjectHasResized();
        // Shrinking back recomputes from the stored originals, so the child returns exactly to
        // (100, 100, 50, 200) with no rounding drift.
        QCOMPARE(c->geometry(), QRect(100, 100, 50, 200));
        QCOMPARE(gestor.objetos().size(), size_t(2));
        QVERIFY(!gestor.objetos()[1].ObjectIAm);
        // A second Clear on an empty manager is expected to be harmless.
        gestor.Clear();
        gestor.Clear();
        QVERIFY(gestor.objetos().empty());
    }

    void calculaNuevoValor()
    {
        // The value computed is the first argument times the third over the second: 1 × 10 / 4 =
        // 2.5.
        QCOMPARE(clsObjPos::CalculateNewValue(1, 4, 10), 2); // 2.5 rounds to even
        QCOMPARE(clsObjPos::CalculateNewValue(3, 4, 10), 8); // 7.5 rounds to even
        // A zero second argument would divide by zero, and a domain_error is expected instead.
        QVERIFY_THROWS_EXCEPTION(std::domain_error, (void)clsObjPos::CalculateNewValue(1, 0, 10));
    }

    void gripEnLaEsquina()
    {
        QWidget ventana;
        ventana.resize(300, 200);
        ctlResizer grip(QStringLiteral("ctlResizer1"), &ventana, false);
        // The grip is 15×15 in the bottom-right corner: 300 − 15 = 285 and 200 − 15 = 185.
        QCOMPARE(grip.geometry(), QRect(285, 185, 15, 15));
        QVERIFY(!grip.Enabled());
    }

    void cargaAnagrama_data()
    {
        QTest::addColumn<QString>("primero");
        QTest::addColumn<QString>("segundo");
        QTest::addColumn<int>("resultado");
        // 9999 has no PARTIDOS row, so the lookup falls back to 0002 and shows its red logo; 0003
        // has a logo of its own and wins over 0002.
        QTest::newRow("primero ausente, segundo con logo") << "9999"
                                                           << "0002" << 1;
        QTest::newRow("el primero gana") << "0003"
                                         << "0002" << 1;
        // 0001 has a row with a null logo: the result is 0 and the label keeps its black picture
        // even though 0002 has a logo, so a row found for the first code stops the fallback.
        QTest::newRow("primero con logo nulo") << "0001"
                                               << "0002" << 0;
        QTest::newRow("ninguno") << "9998"
                                 << "9999" << 0;
    }
    void cargaAnagrama()
    {
        QFETCH(QString, primero);
        QFETCH(QString, segundo);
        QFETCH(int, resultado);
        auto b = fixtures::creaBaseElecciones(dir.filePath(QStringLiteral("logos.mdb")));
        // Encodes a 6×6 solid colour as PNG, so a pixel read back from the label tells which logo
        // was loaded.
        auto png = [](Qt::GlobalColor color) {
            QPixmap p(6, 6);
            p.fill(color);
            QByteArray datos;
            QBuffer buf(&datos);
            buf.open(QIODevice::WriteOnly);
            p.save(&buf, "PNG");
            return datos;
        };
        fixtures::insertaFila(*b, "PARTIDOS", {{"CANDIDATURA", "0001"}, {"Anagrama", QVariant()}});
        fixtures::insertaFila(*b, "PARTIDOS", {{"CANDIDATURA", "0002"}, {"Anagrama", png(Qt::red)}});
        fixtures::insertaFila(*b, "PARTIDOS", {{"CANDIDATURA", "0003"}, {"Anagrama", png(Qt::green)}});
        BaseElecciones = b;
        frmMenu::instancia()->preparaData1();
        QLabel destino;
        QPixmap previo(3, 3);
        previo.fill(Qt::black);
        destino.setPixmap(previo);
        QCOMPARE(CargaAnagrama(nullptr, &destino, primero, segundo), resultado);
        const QColor color = destino.pixmap().toImage().pixelColor(1, 1);
        // With no logo loaded the label must keep the black 3×3 picture set before the call.
        if (resultado == 0)
            QCOMPARE(color, QColor(Qt::black));
        else
            QCOMPARE(color, primero == QLatin1String("0003") ? QColor(Qt::green) : QColor(Qt::red));
    }

    // Only a path that cannot be looked up at all (here a folder that is a
    // link to itself, as a drive without its disc answers with an error)
    // counts as a drive that is not ready; a missing folder on a disk that
    // answers is a missing program.
    void videos_data()
    {
        // Each row sets RutaVideos to one of these folders under its own root: a missing path, a
        // folder without videos.exe, a folder with it, and a path through a link that points to
        // itself.
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<bool>("abierto");
        QTest::newRow("folder missing") << "no/existe/Videos/"
                                        << "jornada electoral" << false;
        QTest::newRow("folder without the program") << "vacia/"
                                                    << "jornada electoral" << false;
        QTest::newRow("program there") << "con/"
                                       << "" << true;
        QTest::newRow("folder unreachable") << "bucle/Videos/"
                                            << "ruedas de prensa" << false;
    }
    void videos()
    {
        QFETCH(QString, carpeta);
        QFETCH(QString, mensaje);
        QFETCH(bool, abierto);
        // A root per data tag, because dir is shared by every row and QFile::link does not
        // overwrite an existing entry, so a second row linking the same path would fail.
        const QString raiz = dir.filePath(QStringLiteral("videos-%1/").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(raiz + QStringLiteral("vacia")));
        QVERIFY(QDir().mkpath(raiz + QStringLiteral("con")));
        // An empty file is enough: only its presence is looked at and its opening is recorded by
        // the fake dialogs.
        QFile exe(raiz + QStringLiteral("con/videos.exe"));
        QVERIFY(exe.open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(raiz + QStringLiteral("bucle"), raiz + QStringLiteral("bucle")));
        RutaVideos = raiz + carpeta;
        // Option 1 of the splash window is the videos one.
        frmEntrada::carga()->lb_Click(1);
        const auto mensajes = f.dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje);
        // Launched by the desktop's "open", never as a started process.
        const auto abiertos = f.dialogos->llamadasDe(ui::LlamadaDialogo::AbrirDocumento);
        QVERIFY(f.dialogos->llamadasDe(ui::LlamadaDialogo::IniciarProceso).isEmpty());
        QCOMPARE(abiertos.size(), abierto ? 1 : 0);
        if (abierto)
            QCOMPARE(abiertos.first().texto, RutaVideos + QStringLiteral("videos.exe"));
        // A missing program and an unreachable drive each give one message, told apart by how its
        // text ends; a launched program gives none.
        QCOMPARE(mensajes.size(), mensaje.isEmpty() ? 0 : 1);
        if (!mensaje.isEmpty())
            QVERIFY2(mensajes.first().texto.endsWith(mensaje), qPrintable(mensajes.first().texto));
        QVERIFY(frmEntrada::instancia()); // the splash window stays
    }

    void entradaConIdiomaPrevioReiniciaLaSesion()
    {
        // A selected scope, level and tab in place before the splash window's option 0 runs with a
        // previous language set, so the reset to the all-zero scope and tab 0 can be seen.
        CodigoAmbitoSeleccionado = QStringLiteral("09080000000");
        NivelAmbitoSeleccionado = 2;
        FichaSeleccionada = 1;
        MuestraVista();
        // Only the calls made by the click are compared below.
        f.llamadas.clear();
        IdiomaAnterior = QStringLiteral("Castellano");
        frmEntrada::carga()->lb_Click(0);
        QVERIFY(!frmEntrada::instancia());
        QCOMPARE(CodigoAmbitoSeleccionado, QStringLiteral("00000000000"));
        QCOMPARE(FichaSeleccionada, 0);
        // The reset reruns the winner search and the participation load, in this order and nothing
        // more.
        QCOMPARE(f.llamadas, (QStringList{"BuscaCandidaturaGanadora", "CargaParticipacion"}));
        // After the reset tab 0 is the selected one: images 5 and 2 are what the menu is expected
        // to show for the selected and the other tab.
        QCOMPARE(frmMenu::instancia()->imagenFicha(0), 5);
        QCOMPARE(frmMenu::instancia()->imagenFicha(1), 2);
    }

    void rotulosEnCatalan()
    {
        IdiomaSeleccionado = QStringLiteral("Catalán");
        frmMenu *menu = frmMenu::instancia();
        // alActivar rereads IdiomaSeleccionado, so the labels are in Catalan only after it runs.
        menu->alActivar();
        QCOMPARE(menu->lbMenu[0]->text(), QStringLiteral("PARTICIPACIÓ"));
        QCOMPARE(menu->titulo->text(), QStringLiteral("Resultats provisionals"));
        QCOMPARE(menu->lb_escrutado->text(), QStringLiteral("Escrutat"));
        // IdiomaSeleccionado is global state and goes back to Castellano for the tests that
        // follow.
        IdiomaSeleccionado = QStringLiteral("Castellano");
    }

    void iconoPulsadoVuelveASuSitio()
    {
        frmMenu *menu = frmMenu::instancia();
        const QPoint uno = menu->menuIconos[1]->pos();
        const QPoint dos = menu->menuIconos[2]->pos();
        // Pressing icon 1 shifts it; pressing icon 2 while icon 1 is still down leaves icon 2
        // where it was; releasing icon 1 returns it to its place.
        QTest::mousePress(menu->menuIconos[1], Qt::LeftButton);
        QVERIFY(menu->menuIconos[1]->pos() != uno);
        QTest::mousePress(menu->menuIconos[2], Qt::LeftButton);
        QCOMPARE(menu->menuIconos[2]->pos(), dos);
        QTest::mouseRelease(menu->menuIconos[1], Qt::LeftButton);
        QCOMPARE(menu->menuIconos[1]->pos(), uno);
    }

    void cerrarLaVentanaPrincipalCierraPrimeroLosGraficos()
    {
        MuestraVista();
        // Menu option 7 opens the window whose unload is the first call recorded below.
        EjecutaOpcionMenu(7);
        f.llamadas.clear();
        // Closing by the operator unloads the charts before the table windows, and the menu
        // instance is gone afterwards.
        frmMenu::instancia()->cierraPorOperador();
        // The unload of the main window unloads the (already gone) table windows once more.
        QCOMPARE(f.llamadas, (QStringList{"descarga F_BarrasParticipacion", "descargaVentanasTabla",
                                          "descargaVentanasTabla"}));
        QVERIFY(!frmMenu::instancia());
    }
};

QTEST_MAIN(PruebaFormularios)
#include "tst_formularios.moc"
