// Start-up: folders from the settings, the databases, the main window with
// its table windows, and the "Error: " end of a failed start.
#include "fixtures/shell/Falsos.h"
#include "fixtures/shell/MainPruebas.h"

#include "estado/General.h"
#include "estado/Idioma.h"
#include "fixtures/common/TempDir.h"
#include "fixtures/db/BaseElecciones.h"
#include "platform/db/Database.h"
#include "platform/settings/Ajustes.h"
#include "platform/ui/DialogosGuionados.h"
#include "platform/ui/ListaImagenes.h"
#include "resources/Recursos.h"
#include "shell/ImagenesArranque.h"
#include "shell/InstanciaUnica.h"
#include "shell/Principal.h"
#include "shell/frmEntrada.h"
#include "shell/frmMenu.h"

#include <QDialog>
#include <QFile>
#include <QPainter>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace General;

class PruebaArranque : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    pruebas::Falsos f;

    QString ini(const QString &contenido)
    {
        const QString ruta = dir.filePath(QStringLiteral("ajustes.ini"));
        QFile fichero(ruta);
        fichero.open(QIODevice::WriteOnly | QIODevice::Truncate);
        fichero.write(contenido.toUtf8());
        fichero.close();
        settings::estableceFichero(ruta);
        return ruta;
    }
    // A data folder with the three databases; colores rows in COLORES.
    QString datos(const QString &nombre, int colores)
    {
        const QString carpeta = dir.filePath(nombre) + QLatin1Char('/');
        QDir().mkpath(carpeta);
        auto b = fixtures::creaBaseElecciones(carpeta + QStringLiteral("Vortane2015.mdb"));
        fixtures::insertaFila(*b, QStringLiteral("AMBITOS"),
                              {{"AUTONOMIA", "00"},
                               {"PROVINCIA", "00"},
                               {"COMARCA", "00"},
                               {"MUNICIPIO", "000"},
                               {"DISTRITO", "00"},
                               {"NOMBRE", "TOTAL"},
                               {"TRAMO", "0"}});
        for (int i = 1; i <= colores; ++i)
            fixtures::insertaFila(*b, QStringLiteral("COLORES"),
                                  {{"ORDEN", i}, {"rojo", i}, {"verde", 0}, {"azul", 0}});
        b.reset();
        QFile esquema(fixtures::sourceDir() + QStringLiteral("/data/schema/idiomas.sql"));
        esquema.open(QIODevice::ReadOnly);
        auto idiomas = db::Database::crea(carpeta + QStringLiteral("idiomas.mdb"));
        idiomas->ejecutaScript(QString::fromUtf8(esquema.readAll()));
        fixtures::insertaFila(*idiomas, QStringLiteral("Textos"),
                              {{"FORMULARIO", "A"}, {"NUMERO", 48}, {"Castellano", "Resultados 2015"}});
        return carpeta;
    }

  private slots:
    void initTestCase()
    {
        iniciaRecursos();
        InstanciaUnicaActiva = false;
    }
    void init() { f.instala(false); }
    void cleanup()
    {
        f.retira();
        frmEntrada::descarga();
        BaseElecciones.reset();
        BaseIdiomas.reset();
        BaseAnalisis.reset();
        TablaAmbitos.reset();
        TablaTextos.reset();
        settings::estableceFichero(QString());
    }

    void carpetasDeLosAjustes_data()
    {
        QTest::addColumn<QString>("contenido");
        QTest::addColumn<QString>("rutaDatos");
        QTest::addColumn<QString>("rutaMapas");
        QTest::addColumn<bool>("previsualiza");
        const QString base = QCoreApplication::applicationDirPath();
        QTest::newRow("sin ajustes") << "" << base + "/Datos/" << base + "/Mapas/" << true;
        QTest::newRow("datos sin mapas") << "[General]\nBaseDatos=/nada/datos/\n"
                                         << "/nada/datos/" << base + "/Mapas/" << false;
        QTest::newRow("datos vacío") << "[General]\nBaseDatos=\n"
                                     << base + "/Datos/" << base + "/Mapas/" << true;
        QTest::newRow("mapas numérico") << "[General]\nBaseDatos=/nada/\nXXYY=dword:0000002a\n"
                                        << "/nada/"
                                        << "42" << false;
    }
    void carpetasDeLosAjustes()
    {
        QFETCH(QString, contenido);
        QFETCH(QString, rutaDatos);
        QFETCH(QString, rutaMapas);
        QFETCH(bool, previsualiza);
        ini(contenido);
        int salida = 0;
        // No database there: start-up ends after the folders are read.
        if (rutaDatos.startsWith(QCoreApplication::applicationDirPath()) &&
            QFile::exists(rutaDatos + QStringLiteral("Vortane2015.mdb")))
            QSKIP("the build's sample data lies beside the test");
        QVERIFY(!Main(&salida));
        QCOMPARE(RutaDatos, rutaDatos);
        QCOMPARE(RutaAnalisis, rutaDatos);
        QCOMPARE(RutaMapas, rutaMapas);
        QCOMPARE(PrevisualizarImpresion, previsualiza);
    }

    void sinBaseDeDatosUnErrorYFin()
    {
        ini(QStringLiteral("[General]\nBaseDatos=%1\nClaveBaseDatos=prueba\n").arg(dir.filePath("vacia/")));
        int salida = 0;
        QVERIFY(!Main(&salida));
        QCOMPARE(salida, 1);
        const QStringList m = f.mensajes();
        QCOMPARE(m.size(), 1);
        QVERIFY(m.first().startsWith(QStringLiteral("Error: ")));
        QVERIFY(!frmMenu::instancia());
        QVERIFY(!frmEntrada::instancia());
    }

    void contrasenaErroneaNoSeMuestra()
    {
        const QString carpeta = datos(QStringLiteral("clave"), 3);
        ini(QStringLiteral("[General]\nBaseDatos=%1\nClaveBaseDatos=QZZ999999\n").arg(carpeta));
        QVERIFY(!Main());
        const QStringList m = f.mensajes();
        QCOMPARE(m.size(), 1);
        QVERIFY(m.first().startsWith(QStringLiteral("Error: ")));
        QVERIFY(!m.first().contains(QStringLiteral("QZZ999999")));
    }

    void masDeDiezColoresDetienenElArranque()
    {
        const QString carpeta = datos(QStringLiteral("colores"), 11);
        ini(QStringLiteral("[General]\nBaseDatos=%1\nClaveBaseDatos=prueba\n").arg(carpeta));
        QVERIFY(!Main());
        QCOMPARE(f.mensajes().size(), 1);
        QVERIFY(f.mensajes().first().startsWith(QStringLiteral("Error: ")));
        QVERIFY(!frmMenu::instancia());
    }

    // A copy that is showing a message (a start-up error) when another copy
    // starts brings that message to the front, not a window behind it.
    void segundaCopiaTraeElMensajeAlFrente()
    {
        const QString titulo = QStringLiteral("PRUEBA-%1").arg(QCoreApplication::applicationPid());
        InstanciaUnica primera(titulo);
        QVERIFY(!primera.hayOtra());
        connect(&primera, &InstanciaUnica::activacionPedida, this, &TraeAlFrente);
        QWidget otra;
        otra.show();
        QDialog mensaje;
        mensaje.setWindowModality(Qt::ApplicationModal);
        mensaje.show();
        otra.activateWindow();
        QTest::qWait(50);
        InstanciaUnica segunda(titulo);
        QVERIFY(segunda.hayOtra());
        QTRY_VERIFY(mensaje.isActiveWindow());
    }

    // The copy is found by the user id, whatever $USER says: unset (services,
    // containers) it would otherwise give every user the same name, and a
    // second user's copy would only bring the first user's window forward.
    void unaCopiaPorUsuarioSinDependerDeUSER()
    {
        const QByteArray usuario = qgetenv("USER");
        const auto restauraUsuario = qScopeGuard([&] {
            if (usuario.isNull())
                qunsetenv("USER");
            else
                qputenv("USER", usuario);
        });
        const QString titulo = QStringLiteral("PRUEBA-USUARIO-%1").arg(QCoreApplication::applicationPid());
        const QString uid = QString::number(::getuid());

        qputenv("USER", "ana");
        const QString conAna = InstanciaUnica::nombreServidor(titulo);
        QVERIFY2(conAna.endsWith(QLatin1Char('-') + uid), qPrintable(conAna));
        QVERIFY(!conAna.contains(QLatin1String("ana")));
        InstanciaUnica primera(titulo);
        QVERIFY(!primera.hayOtra());
        QSignalSpy pedidas(&primera, &InstanciaUnica::activacionPedida);

        qunsetenv("USER");
        QCOMPARE(InstanciaUnica::nombreServidor(titulo), conAna);
        InstanciaUnica sinUsuario(titulo);
        QVERIFY(sinUsuario.hayOtra());
        qputenv("USER", "benito");
        InstanciaUnica otroNombre(titulo);
        QVERIFY(otroNombre.hayOtra());
        QTRY_COMPARE(pedidas.count(), 2);
    }

    // The pictures decoded ahead on worker threads are the very pictures of
    // their files; once taken, a window loaded later reads the file again.
    // The toolbar and tab pictures drawn ahead land at their own index of
    // their list, with the pixels of one painted on the GUI thread (an opaque
    // one may be kept without alpha); the pictures not drawn ahead are drawn
    // when first asked for.
    void lasImagenesAdelantadasSonLasDeSusFicheros()
    {
        PrecargaImagenesArranque();
        for (const char *r : {":/imagenes/frmEntrada/fondo.png", ":/imagenes/frmMenu/fondo.png",
                              ":/imagenes/frmMenu/btSelAmbito.svg"}) {
            const QString ruta = QLatin1String(r);
            const QImage directa = QPixmap(ruta).toImage();
            QVERIFY2(!directa.isNull(), r);
            QCOMPARE(ImagenPrecargada(ruta).toImage(), directa);
            QCOMPARE(ImagenPrecargada(ruta).toImage(), directa);
        }
        auto pintada = [](const QString &svg) {
            QSvgRenderer dibujo(svg);
            QPixmap imagen(dibujo.defaultSize());
            imagen.fill(Qt::transparent);
            QPainter pintor(&imagen);
            dibujo.render(&pintor);
            pintor.end();
            return imagen.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        for (const auto &[nombre, cuantas] : {std::pair{"listaIconos", 22}, {"ListaMenu", 10}}) {
            ui::ListaImagenes lista{QLatin1String(nombre)};
            TomaImagenesPrecargadas(lista, QLatin1String(nombre));
            QCOMPARE(lista.cuenta(), cuantas);
            for (int i = 1; i <= cuantas; ++i)
                QVERIFY2(
                    lista.imagen(i).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
                        pintada(QStringLiteral(":/imagenes/%1/%2.svg").arg(QLatin1String(nombre)).arg(i)),
                    qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(nombre)).arg(i)));
        }
        PrecargaImagenesArranque();
        DescartaImagenesArranque();
        QCOMPARE(ImagenPrecargada(QStringLiteral(":/imagenes/frmMenu/fondo.png")).size(), QSize(1024, 720));
    }

    void arranqueCompletoMuestraLaParticipacion()
    {
        // The folder is given without its separator: it is added.
        QString carpeta = datos(QStringLiteral("bien"), 10);
        carpeta.chop(1);
        ini(QStringLiteral("[General]\nBaseDatos=%1\nClaveBaseDatos=prueba\n").arg(carpeta));
        QVERIFY(Main());
        QCOMPARE(f.mensajes(), QStringList{});
        frmMenu *menu = frmMenu::instancia();
        QVERIFY(menu && menu->isVisible());
        QVERIFY(!frmEntrada::instancia());
        QCOMPARE(menu->windowTitle(), QStringLiteral("Resultados 2015"));
        QCOMPARE(f.llamadas,
                 (QStringList{"BuscaCandidaturaGanadora", "cargaVentanasTabla", "CargaParticipacion"}));
        for (const auto &t : f.tablas)
            QCOMPARE(t->parentWidget(), menu);
        QVERIFY(!f.tablas[0]->isHidden());
        QVERIFY(VistasIncrustadas);
        QCOMPARE(TituloAplicacion, QStringLiteral("Elecciones 2015"));
        QCOMPARE(CodigoAmbitoSeleccionado, QStringLiteral("00000000000"));
        QCOMPARE(FichaMostrada, 0);
    }
};

VT_QTEST_MAIN(PruebaArranque)
#include "tst_arranque.moc"
