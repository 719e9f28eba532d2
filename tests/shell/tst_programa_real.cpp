// The program as the operator meets it: the real start-up and services on the
// sample data set the build writes, every tab, the scope chooser and every map.
#include "estado/General.h"
#include "platform/settings/Ajustes.h"
#include "platform/ui/DialogosGuionados.h"
#include "resources/Recursos.h"
#include "shell/Cierre.h"
#include "shell/Principal.h"
#include "shell/frmMenu.h"
#include "shell/frmSeleccion.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace General;

namespace
{

// The rows of the grids of a window, each as its cells' shown texts.
QList<QStringList> filas(const QWidget *ventana)
{
    QList<QStringList> salida;
    // Every grid in the window is walked in the order findChildren returns them, and all their
    // rows go into one flat list, so a caller cannot tell which grid a row came from; a view with
    // no model adds no rows, because the row loop tests m first.
    for (const QAbstractItemView *vista : ventana->findChildren<QAbstractItemView *>()) {
        const QAbstractItemModel *m = vista->model();
        for (int r = 0; m && r < m->rowCount(); ++r) {
            QStringList fila;
            for (int c = 0; c < m->columnCount(); ++c)
                fila << m->index(r, c).data().toString().trimmed();
            salida << fila;
        }
    }
    return salida;
}

// Only labels visible relative to the window are kept, and their text is trimmed, so a figure
// hidden in another state of the table is never matched.
QStringList rotulos(const QWidget *ventana)
{
    QStringList salida;
    for (const QLabel *l : ventana->findChildren<QLabel *>())
        if (l->isVisibleTo(ventana))
            salida << l->text().trimmed();
    return salida;
}

// The table window of a tab, shown inside the main window.
QWidget *tabla(int ficha)
{
    // Names are indexed by tab number, so ficha must be 0 to 3, the same numbering clicFicha and
    // FichaSeleccionada use; with no main window the result is null.
    static const char *nombres[] = {"F_Participacion", "F_Escrutinio", "F_Candidatura", "F_Analisis"};
    return frmMenu::instancia() ? frmMenu::instancia()->findChild<QWidget *>(QLatin1String(nombres[ficha]))
                                : nullptr;
}

int filaDe(const ListaDatos *lista, const QString &nombre)
{
    // Rows whose first column has no item are skipped; the trimmed text must equal the name
    // exactly, and -1 means no row matched.
    for (int f = 0; f < lista->rowCount(); ++f)
        if (lista->item(f, 0) && lista->item(f, 0)->text().trimmed() == nombre)
            return f;
    return -1;
}

} // namespace

// Qt Test runs these slots in declaration order on the one session started in initTestCase, so
// each slot starts from the tab and scope the slot before left.
class TstProgramaReal : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // Installed in initTestCase; it records every message meant for the operator, so a report
    // shows up as a recorded call.
    ui::DialogosGuionados *dialogos = nullptr;

    void noHayMensajes()
    {
        QStringList textos;
        for (const auto &l : dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje))
            textos << l.texto;
        // The failure prints every recorded text joined with " / ", so the report that broke the
        // run can be read in the output.
        QVERIFY2(textos.isEmpty(), qPrintable(textos.join(QStringLiteral(" / "))));
    }

    // Opens the map of the tab in front, checks it painted territories and
    // goes back to the tables.
    void abreYCierraElMapa(int ficha)
    {
        frmMenu *menu = frmMenu::instancia();
        // The map must open as the only pop-up window, and its object name must match the tab, so
        // ficha must be 0 to 2.
        menu->clicIcono(6);
        const QList<QWidget *> abiertas = ventanasEmergentes();
        QCOMPARE(abiertas.size(), 1);
        static const char *mapas[] = {"f_PintaMapas", "f_PintaMapasResultados", "f_PintaMapasCandidaturas"};
        QCOMPARE(abiertas.first()->objectName(), QLatin1String(mapas[ficha]));
        QWidget *lienzo = abiertas.first()->findChild<QWidget *>(QStringLiteral("pMapa"));
        QVERIFY(lienzo);
        const QImage imagen = lienzo->grab().toImage();
        int coloreados = 0;
        // Every fourth pixel in each direction is sampled; a sample counts unless it is pure white
        // or pure black. On a 400×400 canvas that is 10,000 samples, and more than 100 of them
        // must be coloured.
        for (int y = 0; y < imagen.height(); y += 4)
            for (int x = 0; x < imagen.width(); x += 4) {
                const QColor c = imagen.pixelColor(x, y);
                coloreados += c != Qt::white && c != Qt::black ? 1 : 0;
            }
        QVERIFY2(coloreados > 100, "the map shows no coloured territory");
        // Going back must close every pop-up window and leave the view mode at 0.
        menu->clicIcono(4);
        QVERIFY(ventanasEmergentes().isEmpty());
        QCOMPARE(ModoVistaSeleccionado, 0);
    }

    // Every tab in turn on the scope, with the map of each result tab (the
    // analysis tab has none); nothing is reported to the operator.
    void recorreLasFichas(const QString &ambito)
    {
        for (int ficha = 0; ficha < 4; ++ficha) {
            frmMenu::instancia()->clicFicha(ficha);
            // The click must move the selected tab without changing the scope code; only tabs 0 to
            // 2 need rows and a map.
            QCOMPARE(int(FichaSeleccionada), ficha);
            QCOMPARE(CodigoAmbitoSeleccionado, ambito);
            QVERIFY(tabla(ficha) && tabla(ficha)->isVisible());
            if (ficha < 3) {
                QVERIFY2(!filas(tabla(ficha)).isEmpty(),
                         qPrintable(QStringLiteral("tab %1: empty grid").arg(ficha)));
                abreYCierraElMapa(ficha);
            }
        }
        noHayMensajes();
    }

  private slots:
    void initTestCase()
    {
        // With VT_BIN_DIR unset, bin is empty and the path becomes "/Datos/Vortane2015.mdb", so
        // the check fails instead of running on unknown data.
        const QString bin = qEnvironmentVariable("VT_BIN_DIR");
        QVERIFY2(QFile::exists(bin + QStringLiteral("/Datos/Vortane2015.mdb")),
                 "the sample data set is missing");
        // A settings file in the temporary folder points the program at a copy of the data and at
        // the build's map, help and video folders, and takes the database key from the installed
        // ini.
        const QSettings instalada(bin + QStringLiteral("/Vortane2015 pro.ini"), QSettings::IniFormat);
        const QString ini = dir.filePath(QStringLiteral("ajustes.ini"));
        QSettings ajustes(ini, QSettings::IniFormat);
        // A copy of the data folder: the analysis tab writes its database,
        // and the shipped one must stay as the build made it.
        const QString datos = dir.filePath(QStringLiteral("Datos/"));
        QVERIFY(QDir().mkpath(datos));
        for (const char *f : {"Vortane2015.mdb", "idiomas.mdb", "analisis.mdb"})
            QVERIFY(
                QFile::copy(bin + QStringLiteral("/Datos/") + QLatin1String(f), datos + QLatin1String(f)));
        ajustes.setValue(QStringLiteral("BaseDatos"), datos);
        ajustes.setValue(QStringLiteral("XXYY"), bin + QStringLiteral("/Mapas/"));
        ajustes.setValue(QStringLiteral("Ayuda"), bin + QStringLiteral("/Ayuda/"));
        ajustes.setValue(QStringLiteral("Videos"), bin + QStringLiteral("/Videos/"));
        ajustes.setValue(QStringLiteral("ClaveBaseDatos"), instalada.value(QStringLiteral("ClaveBaseDatos")));
        // The values are written to disk before the settings module is pointed at the file.
        ajustes.sync();
        settings::estableceFichero(ini);

        iniciaRecursos();
        InstanciaUnicaActiva = false;
        dialogos = &ui::instalaDialogosGuionados();
        int salida = 0;
        // The real start-up must succeed and leave a main window, and nothing may have been
        // reported to the operator.
        QVERIFY(Main(&salida));
        QVERIFY(frmMenu::instancia());
        noHayMensajes();
    }

    void cleanupTestCase()
    {
        // Pop-up windows, then view windows, then the main window are deleted; after that the
        // chooser hook, the dialogs and the settings file are reset.
        for (QWidget *w : ventanasEmergentes())
            delete w;
        cierraVentanasDeVista(true);
        delete frmMenu::instancia();
        frmSeleccion::ejecutaModal = nullptr;
        ui::estableceDialogos(nullptr);
        settings::estableceFichero(QString());
    }

    void arrancaEnLaParticipacionDeCataluna()
    {
        QWidget *participacion = tabla(0);
        QVERIFY(participacion && participacion->isVisible());
        const QStringList r = rotulos(participacion);
        // Start-up opens on the turnout tab, whose labels must show these figures in Spanish
        // number format.
        QVERIFY2(r.contains(QStringLiteral("5.376.553")), qPrintable(r.join(u' ')));
        QVERIFY2(r.contains(QStringLiteral("58,51%")), qPrintable(r.join(u' ')));
    }

    void cadaFichaYSuMapa() { recorreLasFichas(QStringLiteral("00000000000")); }

    void barcelonaPorElSelector()
    {
        frmMenu::instancia()->clicFicha(1);
        frmSeleccion::ejecutaModal = [](frmSeleccion *w) {
            // Scripted chooser: option 3, the provincia Barcelona if it is listed, then the
            // municipio Barcelona, then accept.
            w->primeraVista();
            w->op_Click(3);
            const int provincia = filaDe(w->TListaProvincias, QStringLiteral("Barcelona"));
            if (provincia >= 0)
                w->TListaProvincias->eligeFila(provincia);
            w->TListaMunicipios->eligeFila(filaDe(w->TListaMunicipios, QStringLiteral("Barcelona")));
            w->btAceptar_Click();
        };
        frmMenu::instancia()->clicSelAmbito();
        // Read after the chooser closed, this shows that the accept reached the main window, at
        // level 3.
        QCOMPARE(CodigoAmbitoSeleccionado, QStringLiteral("09081301900"));
        QCOMPARE(int(NivelAmbitoSeleccionado), 3);

        // Barcelona en Comú: 176.612 votes, 11 of the 41 seats.
        QWidget *escrutinio = tabla(1);
        QVERIFY(escrutinio->isVisible());
        bool hallada = false;
        // Every row holding that vote count must also hold the seat count; hallada makes sure at
        // least one row matched.
        for (const QStringList &fila : filas(escrutinio))
            if (fila.contains(QStringLiteral("176.612"))) {
                hallada = true;
                QVERIFY2(fila.contains(QStringLiteral("11")), qPrintable(fila.join(u'|')));
            }
        QVERIFY(hallada);
        QVERIFY2(rotulos(escrutinio).contains(QStringLiteral("41")),
                 qPrintable(rotulos(escrutinio).join(u' ')));

        // The tour is repeated on Barcelona, so every tab and map must load for a municipio as
        // well as for the total.
        recorreLasFichas(QStringLiteral("09081301900"));
    }
};

QTEST_MAIN(TstProgramaReal)
#include "tst_programa_real.moc"
