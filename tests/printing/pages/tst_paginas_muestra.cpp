// Every chart and map page of the sample data set, printed to the preview
// through the report dispatcher, each from a clean state, and saved as PDF
// files, with the turnout report of a municipio whose voters outnumber its
// roll; VT_PAGINAS_PDF names a folder to keep them in.

#include "charts/F_BarrasCandidatura.h"
#include "charts/F_BarrasEscrutinio.h"
#include "charts/F_BarrasParticipacion.h"
#include "charts/F_TARTA.h"
#include "estado/General.h"
#include "estado/Idioma.h"
#include "fixtures/tables/BaseTablas.h"
#include "maps/LienzoMapa.h"
#include "maps/PintaMapas.h"
#include "maps/f_PintaMapas.h"
#include "maps/f_PintaMapasCandidaturas.h"
#include "maps/f_PintaMapasResultados.h"
#include "platform/db/Database.h"
#include "platform/print/Renderizador.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/DialogosGuionados.h"
#include "platform/ui/Unidades.h"
#include "printing/F_Imprimir.h"
#include "printing/pages/PaginasMapa.h"
#include "resources/Recursos.h"
#include "tables/F_Candidatura.h"
#include "tables/F_Escrutinio.h"
#include "tables/F_Participacion.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using namespace General;

// Test class that prints each chart, map and table page of the sample data set through F_Imprimir
// in preview mode and saves it as a PDF under carpeta; helpers note into ajenos what a chart or
// map page must not carry, and cleanup fails the test if anything was noted.
class TstPaginasMuestra : public QObject
{
    Q_OBJECT
    std::shared_ptr<db::Database> base;
    // Used only when VT_PAGINAS_PDF is unset; it lives as long as the test object, so PDFs written
    // into it are gone when the run ends.
    QTemporaryDir temporal;
    // Folder the PDFs are written to, set once in initTestCase from VT_PAGINAS_PDF or the
    // temporary folder.
    QString carpeta;
    // What the pages of the current test carry that a chart or map page must not.
    QStringList ajenos;

    // A chart or map page is a document of its own: one banner, and none of
    // the heading, bands, column headings and footer that a table report's
    // later pages get.
    static QString mobiliarioDeTabla(const impresion::Pagina &p)
    {
        // Counts rectangles at the origin 2000 high, the size of the banner band; a page passes
        // only with exactly one of them and no footer text.
        int bandas = 0;
        for (const impresion::Elemento &e : p.elementos) {
            if (e.tipo == impresion::Elemento::Rectangulo && e.caja.topLeft() == QPointF(0, 0) &&
                e.caja.height() == 2000)
                ++bandas;
            // A text that starts with language text 11 and a space is taken as a table report's
            // footer, and the function returns at once with it.
            if (e.tipo == impresion::Elemento::Texto && e.texto.startsWith(Idioma::Texto(11) + u' '))
                return QStringLiteral("a table report's footer \"%1\"").arg(e.texto);
        }
        // Empty only for a single banner; a page with no band yields "0 banners", one with two
        // yields "2 banners".
        return bandas == 1 ? QString() : QStringLiteral("%1 banners").arg(bandas);
    }

    // Saves the preview document of the print window as the sample's PDF
    // and, for a chart or map page, notes what it carries that such a page
    // must not.
    impresion::Pagina guarda(const F_Imprimir *f, const QString &nombre, bool pagina)
    {
        // The pages are read before saving, so the returned page is the one of the preview
        // document.
        const QList<impresion::Pagina> paginas = f->vs->paginas();
        QString motivo;
        // A failed save only warns; the page checks and the caller's checks still run.
        if (!f->vs->guardaPdf(carpeta + u'/' + nombre + QStringLiteral(".pdf"), &motivo))
            qWarning() << motivo;
        // Table reports may span pages with their own furniture, so they are returned without
        // checks.
        if (!pagina)
            return paginas.value(0);
        // A chart or map page must come out as exactly one page.
        if (paginas.size() != 1)
            ajenos << QStringLiteral("%1: %2 pages").arg(nombre).arg(paginas.size());
        for (const impresion::Pagina &p : paginas)
            if (const QString a = mobiliarioDeTabla(p); !a.isEmpty())
                ajenos << nombre + QStringLiteral(": ") + a;
        // value(0) gives an empty Pagina when the document has no pages, so callers then find no
        // elements.
        return paginas.value(0);
    }

    // Runs the job of the print window in preview mode and keeps its page.
    impresion::Pagina imprime(const QString &nombre)
    {
        // Set before carga so the print window builds the preview document, which guarda reads.
        VistaPreviaActiva = true;
        // Read before carga and kept, because the flags are cleared after descarga and guarda
        // needs to know which kind of page this is.
        const bool pagina = ImprimiendoMapa || ImprimiendoGrafico || ImprimiendoTarta;
        const impresion::Pagina p = guarda(F_Imprimir::carga(), nombre, pagina);
        // Unloaded after each page so the next print starts from a new window.
        F_Imprimir::descarga();
        // ImprimiendoDiputacion is not cleared here; init clears it before each test.
        ImprimiendoMapa = ImprimiendoGrafico = ImprimiendoTarta = false;
        return p;
    }

    // Reloads the language texts; cleanup switches back to Castellano so a Catalan row does not
    // carry into the next test.
    static void cargaIdioma(const QString &idioma)
    {
        Idioma::IdiomaSeleccionado = idioma;
        Idioma::CargaTextosIdioma();
    }

    // Texts in element order, which barrasDeEscrutinioDelTotal relies on when it reads the text
    // just before "Otros".
    static QStringList textos(const impresion::Pagina &p)
    {
        QStringList r;
        for (const auto &e : p.elementos)
            if (e.tipo == impresion::Elemento::Texto)
                r << e.texto;
        return r;
    }

    // Scope, tab and map level are set first, then the window W is loaded and its canvas pMapa is
    // filled with the map for clave.
    template <class W> W *abreMapa(const QString &clave, int nivel, int ficha)
    {
        fixtures::eligeAmbito(clave, nivel);
        FichaSeleccionada = std::int16_t(ficha);
        PintaMapas::NivelMapa = std::int16_t(nivel);
        W *w = W::carga();
        PintaMapas::CargaMapa(w->pMapa, clave, true);
        return w;
    }

    // The fill of territory k found at its first point's inside neighbour
    // on the rendered page.
    static bool hayColorDeTerritorio(const impresion::Pagina &p)
    {
        // The page is rendered at 144 pixels per inch and sampled below.
        const QImage img = impresion::imagenPagina(p, 144);
        // Territories are numbered from 1; the first territory whose fill is found returns true,
        // and with no territories the result is false.
        for (int k = 1; k <= PintaMapas::NumTerritorios; ++k) {
            const QColor c = ui::colorBGR(PintaMapas::ColorTerritorio[std::size_t(k)]);
            const QRectF caja = PintaMapas::CaminoTerritorio(k).boundingRect();
            const QPoint centro = paginas::PuntoMapaImpreso(caja.center().toPoint());
            // Scales the printed map point to pixels of the 144 dpi image: a point at (6000, 3000)
            // times 1440 / 600 / 10 = 0.24 gives pixel (1440, 720).
            const QPointF enPagina = QPointF(centro) * 1440.0 / 600.0 / 10.0;
            // Only territories whose box centre lies inside their own path and whose box is over 3
            // units each way are sampled, so a centre in a hole or a sliver is skipped.
            if (PintaMapas::CaminoTerritorio(k).contains(caja.center()) && caja.width() > 3 &&
                caja.height() > 3 && img.pixelColor(enPagina.toPoint()) == c)
                return true;
        }
        return false;
    }

  private slots:
    void initTestCase()
    {
        // Without the built sample data set the whole test case is skipped.
        base = fixtures::abreBaseMuestra();
        if (!base)
            QSKIP("The sample data set has not been built");
        carpeta = qEnvironmentVariable("VT_PAGINAS_PDF", temporal.path());
        iniciaRecursos();
        fixtures::preparaPrograma(base);
        // The language database is opened read-only from VT_BIN_DIR/Datos, and its Textos table
        // before cargaIdioma runs.
        BaseIdiomas =
            db::Database::abre(qEnvironmentVariable("VT_BIN_DIR") + QStringLiteral("/Datos/idiomas.mdb"),
                               db::Modo::SoloLectura, QString(), EsquemaIdiomas());
        TablaTextos = std::make_shared<db::Tabla>(
            BaseIdiomas->abreTabla(QStringLiteral("Textos"), QStringLiteral("Primarykey")));
        cargaIdioma(QStringLiteral("Castellano"));
        CargaColores();
        PintaMapas::InicializaTablasMapa();
        // The trailing slash is kept on the map folder.
        RutaMapas = qEnvironmentVariable("VT_BIN_DIR") + QStringLiteral("/Mapas/");
        // Dialogs answer from a script, so no modal dialog waits for input during printing.
        ui::instalaDialogosGuionados();
        // The candidature maps show the winner of the total.
        const db::Recordset ganador = BaseElecciones->consulta(QStringLiteral(
            "SELECT AGR_ESTATAL FROM RESULTADOS WHERE CLAVE = 0 AND AUTONOMIA = '09' AND TRAMO = '0' "
            "ORDER BY VOTOS_ACT DESC LIMIT 1"));
        CandidaturaSeleccionada = ganador.texto(QStringLiteral("AGR_ESTATAL"));
    }
    // Each page starts from a clean state: no report flag left set, no print
    // window left loaded.
    void init()
    {
        // Clears all four report flags, including ImprimiendoDiputacion, which imprime leaves as
        // it is.
        F_Imprimir::descarga();
        ImprimiendoMapa = ImprimiendoGrafico = ImprimiendoTarta = ImprimiendoDiputacion = false;
        ajenos.clear();
    }
    void cleanup()
    {
        // All notes of the test are reported together, one per line.
        QVERIFY2(ajenos.isEmpty(), qPrintable(ajenos.join(u'\n')));
        cargaIdioma(QStringLiteral("Castellano"));
    }
    void cleanupTestCase()
    {
        // The text table is released before the language database it was opened from.
        TablaTextos.reset();
        BaseIdiomas.reset();
        // Every window the tests open is unloaded before the election data and scope tables are
        // released.
        f_PintaMapas::descarga();
        f_PintaMapasResultados::descarga();
        f_PintaMapasCandidaturas::descarga();
        F_Escrutinio::descarga();
        F_Participacion::descarga();
        F_Candidatura::descarga();
        BaseElecciones.reset();
        TablaAmbitos.reset();
    }

    void mapaDeParticipacionDelTotal()
    {
        CargaParticipacion();
        abreMapa<f_PintaMapas>(QStringLiteral("00000000000"), 0, 0);
        ImprimiendoMapa = true;
        const impresion::Pagina p = imprime(QStringLiteral("mapa-participacion-total"));
        f_PintaMapas::descarga();
        // The map page must come out with orientation 1, while the chart pages here are compared
        // against 0.
        QCOMPARE(p.orientacion, 1);
        QVERIFY(hayColorDeTerritorio(p));
    }

    void mapaDeGanadoresDeBarcelona()
    {
        abreMapa<f_PintaMapasResultados>(QStringLiteral("09080000000"), 2, 1);
        // The legend row count must not be negative before it is used for the swatch count below.
        QVERIFY(PintaMapas::NumFilasLeyenda >= 0);
        ImprimiendoMapa = true;
        const impresion::Pagina p = imprime(QStringLiteral("mapa-ganadores-barcelona"));
        f_PintaMapasResultados::descarga();
        QVERIFY(hayColorDeTerritorio(p));
        int muestras = 0;
        // Legend swatches are the rectangles with their left edge at 650; with NumFilasLeyenda 3
        // the page must hold 4 of them.
        for (const auto &e : p.elementos)
            muestras += e.tipo == impresion::Elemento::Rectangulo && e.caja.left() == 650;
        QCOMPARE(muestras, PintaMapas::NumFilasLeyenda + 1);
    }

    void mapaDeCandidaturaEnSusTresModos()
    {
        // Each of modes 1 to 3 is opened, printed to its own PDF and unloaded in turn.
        for (int modo = 1; modo <= 3; ++modo) {
            PintaMapas::ModoMapaCandidatura = std::int16_t(modo);
            abreMapa<f_PintaMapasCandidaturas>(QStringLiteral("09080000000"), 2, 2);
            // Opening the window must keep the mode set just before it.
            QCOMPARE(int(PintaMapas::ModoMapaCandidatura), modo);
            ImprimiendoMapa = true;
            const impresion::Pagina p = imprime(QStringLiteral("mapa-candidatura-modo%1").arg(modo));
            f_PintaMapasCandidaturas::descarga();
            QVERIFY(hayColorDeTerritorio(p));
        }
    }

    void barrasDeParticipacion()
    {
        fixtures::eligeAmbito(QStringLiteral("00000000000"), 0);
        FichaSeleccionada = 0;
        CargaParticipacion();
        F_BarrasParticipacion::carga();
        ImprimiendoGrafico = true;
        const impresion::Pagina p = imprime(QStringLiteral("barras-participacion-total"));
        F_BarrasParticipacion::descarga();
        QCOMPARE(p.orientacion, 0);
        // A positive turnout gives the bar a height to sample.
        QVERIFY(PVotosAmbito[0] > 0);
        // The pixel at x 460 and y (7700 - 30 * turnout / 2) / 10 must be bar colour: a turnout of
        // 60 gives (7700 - 900) / 10 = 680.
        const QImage img = impresion::imagenPagina(p, 144);
        // The final turnout bar of 2015 rises from the zero line.
        QCOMPARE(img.pixelColor(460, int(7700 - 30 * PVotosAmbito[0] / 2) / 10), QColor(0, 0, 128));
    }

    void barrasDeEscrutinioDelTotal()
    {
        fixtures::eligeAmbito(QStringLiteral("00000000000"), 0);
        FichaSeleccionada = 1;
        CargaEscrutinio();
        F_BarrasEscrutinio::carga();
        ImprimiendoGrafico = true;
        const impresion::Pagina p = imprime(QStringLiteral("barras-escrutinio-total"));
        F_BarrasEscrutinio::descarga();
        int barras = 0;
        // Rectangles 330 high are the bars; the total must have twelve of them.
        for (const auto &e : p.elementos)
            barras += e.tipo == impresion::Elemento::Rectangulo && qAbs(e.caja.height() - 330) < 0.01;
        QCOMPARE(barras, 12);
        // "Otros": the 252.057 votes of the 261 other lists over the 3.115.583
        // valid votes, not their shares summed after rounding (8,03).
        const QStringList t = textos(p);
        // Must be found past the first text, since the percentage is read from the text before it.
        const qsizetype otros = t.indexOf(QStringLiteral("Otros"));
        QVERIFY(otros > 0);
        QCOMPARE(t.at(otros - 1), QStringLiteral("8,09%"));
    }

    // Riumors, 2011: 179 voters on a roll of 178; the report prints the
    // official turnout and abstention.
    void informeDeParticipacionDeRiumors()
    {
        // A municipio at level 3 whose 179 voters exceed its roll of 178.
        fixtures::eligeAmbito(QStringLiteral("09170215100"), 3);
        FichaSeleccionada = 0;
        CargaParticipacion();
        const QStringList t = textos(imprime(QStringLiteral("informe-participacion-riumors")));
        // Each figure must be a whole text: 179 / 178 gives 100,56%, 178 - 179 gives -1 abstention
        // and -0,56% of the roll.
        for (const char *cifra : {"178", "179", "100,56%", "-1", "-0,56%"})
            QVERIFY2(t.contains(QLatin1String(cifra)), cifra);
    }

    void barrasDeCandidatura()
    {
        fixtures::eligeAmbito(QStringLiteral("09080000000"), 2);
        FichaSeleccionada = 2;
        CargaCandidaturaPorAmbitos();
        F_BarrasCandidatura::carga()->show();
        ImprimiendoGrafico = true;
        const impresion::Pagina p = imprime(QStringLiteral("barras-candidatura"));
        F_BarrasCandidatura::descarga();
        // The candidature chart is only checked to have content and orientation 0.
        QVERIFY(p.elementos.size() > 0);
        QCOMPARE(p.orientacion, 0);
    }

    void hemicicloDeBarcelona()
    {
        fixtures::eligeAmbito(QStringLiteral("09081301900"), 3);
        FichaSeleccionada = 1;
        CargaEscrutinio();
        F_TARTA::carga()->show();
        ImprimiendoTarta = true;
        const impresion::Pagina p = imprime(QStringLiteral("hemiciclo-barcelona"));
        F_TARTA::descarga();
        int sectores = 0;
        // Filled polygons are the hemicycle's sectors; this municipio must yield seven.
        for (const auto &e : p.elementos)
            sectores += e.tipo == impresion::Elemento::Poligono;
        QCOMPARE(sectores, 7);
    }

    void barrasDeEscrutinioDesdeLaSegundaPagina()
    {
        fixtures::eligeAmbito(QStringLiteral("00000000000"), 0);
        FichaSeleccionada = 1;
        CargaEscrutinio();
        F_BarrasEscrutinio *w = F_BarrasEscrutinio::carga();
        // The window is moved to its second page of entries, and its first party label there is
        // kept to compare after printing.
        w->MenuIconos[4]->click();
        const QString primera = w->Lb_Partido[0]->text();
        ImprimiendoGrafico = true;
        const impresion::Pagina p = imprime(QStringLiteral("barras-escrutinio-total-desde-la-segunda"));
        // The page holds all twelve entries, and the window shows again its
        // second page, its icons with it.
        int barras = 0;
        for (const auto &e : p.elementos)
            barras += e.tipo == impresion::Elemento::Rectangulo && qAbs(e.caja.height() - 330) < 0.01;
        QCOMPARE(barras, 12);
        // After printing, the window shows again the second page it was on, with the previous icon
        // enabled and the next icon disabled.
        QCOMPARE(w->Lb_Partido[0]->text(), primera);
        QVERIFY(w->MenuIconos[3]->isEnabled());
        QVERIFY(!w->MenuIconos[4]->isEnabled());
        // Unloaded only here, because w is read after the page is printed.
        F_BarrasEscrutinio::descarga();
    }

    void leyendaDeParticipacion_data()
    {
        QTest::addColumn<QString>("idioma");
        QTest::newRow("castellano") << QStringLiteral("Castellano");
        QTest::newRow("catalán") << QStringLiteral("Catalán");
    }
    void leyendaDeParticipacion()
    {
        QFETCH(QString, idioma);
        cargaIdioma(idioma);
        fixtures::eligeAmbito(QStringLiteral("00000000000"), 0);
        FichaSeleccionada = 0;
        CargaParticipacion();
        F_BarrasParticipacion::carga();
        ImprimiendoGrafico = true;
        const impresion::Pagina p = imprime(QStringLiteral("barras-participacion-") + idioma);
        F_BarrasParticipacion::descarga();

        // The four swatches (500 square) and their labels, each ending
        // before the next swatch of its row and within the right margin.
        QList<QRectF> muestras;
        for (const auto &e : p.elementos)
            if (e.tipo == impresion::Elemento::Rectangulo && e.caja.size() == QSizeF(500, 500))
                muestras.append(e.caja);
        QCOMPARE(muestras.size(), 4);
        // Language text numbers of the four labels, taken in the order the swatches appear among
        // the elements.
        const int textos[4] = {10150, 10200, 13, 15};
        for (int i = 0; i < 4; ++i) {
            const QString texto = Idioma::Texto(textos[i]);
            QVERIFY(!texto.isEmpty());
            // The last text matching the label and lying within the swatch's height is the one
            // checked.
            const impresion::Elemento *etiqueta = nullptr;
            for (const auto &e : p.elementos)
                if (e.tipo == impresion::Elemento::Texto && e.texto.trimmed() == texto &&
                    e.caja.center().y() > muestras[i].top() && e.caja.center().y() < muestras[i].bottom())
                    etiqueta = &e;
            QVERIFY2(etiqueta, qPrintable(texto));
            // The label's end is its left edge plus the width of its text in its own font measured
            // in twips.
            const double fin =
                etiqueta->caja.left() +
                QFontMetricsF(impresion::fuenteEnTwips(etiqueta->fuente)).horizontalAdvance(etiqueta->texto);
            QVERIFY(etiqueta->caja.left() >= muestras[i].right());
            // The limit is the page width less the 500 margin, narrowed to the nearest swatch to
            // the right on the same row.
            double siguiente = p.tamano.width() - 500;
            for (const QRectF &m : muestras)
                if (m.top() == muestras[i].top() && m.left() > muestras[i].left())
                    siguiente = qMin(siguiente, m.left());
            QVERIFY2(fin <= siguiente,
                     qPrintable(QStringLiteral("%1 ends at %2, past %3").arg(texto).arg(fin).arg(siguiente)));
            // The text must also end within its own clip rectangle.
            QVERIFY(fin <= etiqueta->recorte.right());
        }
    }
};

QTEST_MAIN(TstPaginasMuestra)
#include "tst_paginas_muestra.moc"
