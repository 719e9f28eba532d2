// Map pages: where the printed map falls on the page and in which colours,
// the legends of the turnout, winners and candidature pages, and a page that
// cannot start.

#include "HojaPrueba.h"
#include "fixtures/db/BaseElecciones.h"

#include "estado/General.h"
#include "estado/Idioma.h"
#include "maps/PintaMapas.h"
#include "maps/f_PintaMapas.h"
#include "maps/f_PintaMapasCandidaturas.h"
#include "maps/f_PintaMapasResultados.h"
#include "printing/pages/PaginasMapa.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QtTest>
#include <memory>

using namespace prueba;
using General::RGB;
using impresion::Elemento;

namespace
{

// Fill colours for territories 1 and 2, compared against printed pixels through rgb().
constexpr std::int32_t Rojo = RGB(200, 0, 0);
constexpr std::int32_t Verde = RGB(0, 150, 0);

// Two square territories of the map picture: 10-50 and 60-100 pixels.
void cargaMapaDePrueba()
{
    using namespace PintaMapas;
    // Replaces the global territory tables; slot 0 stays empty because territories are numbered
    // from 1.
    PoligonosTerritorio.assign(3, {});
    const auto cuadrado = [](int a, int b) {
        PoligonoTerritorio t;
        t.PuntosRegion = {{a, a}, {b, a}, {b, b}, {a, b}};
        t.PuntosContorno = t.PuntosRegion;
        // Each square is one ring of four vertices, with the contour the same as the filled
        // region.
        t.VerticesAnillo = {4};
        t.NumAnillos = 1;
        t.NumPuntos = 4;
        return t;
    };
    PoligonosTerritorio[1] = cuadrado(10, 50);
    PoligonosTerritorio[2] = cuadrado(60, 100);
    NumTerritorios = 2;
    ColorTerritorio[1] = Rojo;
    ColorTerritorio[2] = Verde;
    // The map starts with no enclave; enclaveEnBlanco turns one on.
    MapaConEnclave = false;
    TerritorioEnclave = 0;
}

// Page point in twips of a map pixel, on the fixed 600-unit surface.
QPointF enPagina(QPoint pixel)
{
    // PuntoMapaImpreso gives a point on the 600-unit-per-inch surface; times 1440/600 turns it
    // into twips, so pixel (0,0) goes to (2800,1320) and then to (6720,3168).
    const QPoint d = paginas::PuntoMapaImpreso(pixel);
    return QPointF(d) * 1440.0 / 600.0;
}

QRgb rgb(std::int32_t bgr)
{
    // The packed colour keeps red in the low byte and blue in the high byte, which is the reverse
    // of QRgb, so the bytes are swapped here.
    return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace

class PaginasMapa : public QObject
{
    Q_OBJECT

  private slots:
    void init()
    {
        // The test map is loaded last, so its territories and colours are the ones every test
        // sees.
        General::IniciaEstado();
        PintaMapas::InicializaTablasMapa();
        Idioma::LimpiaTextos();
        cargaMapaDePrueba();
    }

    void puntoDelMapaSinDependerDeLaResolucion()
    {
        QCOMPARE(paginas::PuntoMapaImpreso(QPoint(0, 0)), QPoint(2800, 1320));
        // From (0,0) to (404,400) the point moves by 3232 and 3200, so each map pixel covers 8
        // surface units on both axes.
        QCOMPARE(paginas::PuntoMapaImpreso(QPoint(404, 400)), QPoint(6032, 4520));
    }

    void mapaImpresoEnSuSitioYColores_data()
    {
        QTest::addColumn<int>("resolucion");
        QTest::newRow("impresora de 300") << 300;
        QTest::newRow("impresora de 1200") << 1200;
    }
    // At printer resolutions of 300 and 1200, the map is still recorded as a 600 dpi drawing, and
    // the resolution set on the control is left as it was.
    void mapaImpresoEnSuSitioYColores()
    {
        QFETCH(int, resolucion);
        HojaPrueba hoja;
        hoja.control.setResolucionDispositivo(resolucion);
        auto w = std::make_unique<f_PintaMapas>();
        w->marco.Lb_Ambito->setText(QStringLiteral("TOTAL"));
        hoja.control.setOrientacion(1);
        paginas::ImprimeMapaParticipacion(hoja, w.get());

        QCOMPARE(hoja.ambito, QStringLiteral("TOTAL"));
        QCOMPARE(hoja.pagina().orientacion, 1);
        QCOMPARE(hoja.control.orientacion(), 1);
        QCOMPARE(hoja.control.resolucionDispositivo(), resolucion);
        const auto dibujos = hoja.de(Elemento::Dispositivo);
        QCOMPARE(dibujos.size(), 1);
        QCOMPARE(dibujos[0].puntosPorPulgada, 600);

        const QImage img = hoja.imagen();
        QCOMPARE(pixel(img, enPagina({30, 30}).x(), enPagina({30, 30}).y()), rgb(Rojo));
        QCOMPARE(pixel(img, enPagina({80, 80}).x(), enPagina({80, 80}).y()), rgb(Verde));
        // Between the squares the paper stays white; their edges are black.
        QCOMPARE(pixel(img, enPagina({55, 55}).x(), enPagina({55, 55}).y()), qRgb(255, 255, 255));
        // Pixel (10,30) lies on the left edge of the first square, where the outline is drawn in
        // black.
        QCOMPARE(pixel(img, enPagina({10, 30}).x(), enPagina({10, 30}).y()), qRgb(0, 0, 0));
    }

    void enclaveEnBlanco()
    {
        // Marking territory 2 as the enclave leaves its square white, and a second drawing is
        // recorded for it.
        PintaMapas::MapaConEnclave = true;
        PintaMapas::TerritorioEnclave = 2;
        HojaPrueba hoja;
        auto w = std::make_unique<f_PintaMapasResultados>();
        paginas::ImprimeMapaResultados(hoja, w.get());
        const QImage img = hoja.imagen();
        QCOMPARE(pixel(img, enPagina({30, 30}).x(), enPagina({30, 30}).y()), rgb(Rojo));
        QCOMPARE(pixel(img, enPagina({80, 80}).x(), enPagina({80, 80}).y()), qRgb(255, 255, 255));
        QCOMPARE(hoja.de(Elemento::Dispositivo).size(), 2);
    }

    void leyendaDeParticipacion()
    {
        // Texts 30 and 29 are set so the legend lines can be found by their exact strings.
        Idioma::FijaTexto(30, QStringLiteral("Media ="));
        Idioma::FijaTexto(29, QStringLiteral("Muy por encima"));
        HojaPrueba hoja;
        auto w = std::make_unique<f_PintaMapas>();
        w->MediaP->setText(QStringLiteral("63,21%"));
        paginas::ImprimeMapaParticipacion(hoja, w.get());

        const Elemento *media = hoja.texto(QStringLiteral("Media = 63,21%"));
        QVERIFY(media);
        QVERIFY(media->fuente.negrita);
        QCOMPARE(media->caja.left(), 500 + 1140 + 30.0);
        // p is the legend's reference top: text boxes sit 30 below their row, swatches at x 950
        // start 580 below p and step 450, and they use palette entries 1 to 4.
        const double p = media->caja.top() - 30;
        const auto muestras = hoja.cajas(570, 285);
        QCOMPARE(muestras.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(muestras[i].caja.topLeft(), QPointF(950, p + 580 + 450 * i));
            QCOMPARE(muestras[i].brocha.color,
                     ui::colorBGR(PintaMapas::PaletaParticipacion[std::size_t(i + 1)]));
        }
        const Elemento *primera = hoja.texto(QStringLiteral("Muy por encima"));
        QVERIFY(primera);
        // The first label shares a top with the first swatch once the 30 text offset is removed.
        QCOMPARE(primera->caja.top() - 30, p + 580);
        QCOMPARE(primera->fuente.puntos, 8.0);
    }

    void leyendaDeGanadoresCompleta_data()
    {
        // Pitch by row count: up to 16 rows keep 400, 17 rows shrink it to 376 and 21 rows to 304,
        // so the legend stays above the bottom limit.
        QTest::addColumn<int>("filas");
        QTest::addColumn<double>("paso");
        QTest::newRow("ninguna") << 0 << 400.0;
        QTest::newRow("16, paso de siempre") << 16 << 400.0;
        QTest::newRow("17") << 17 << 376.0;
        QTest::newRow("21 con Otros") << 21 << 304.0;
    }
    void leyendaDeGanadoresCompleta()
    {
        QFETCH(int, filas);
        QFETCH(double, paso);
        using namespace PintaMapas;
        // NumFilasLeyenda holds the last row index (-1 when there are no rows), and the last row
        // always gets code 3998, which the test expects to print as Otros.
        NumFilasLeyenda = std::int16_t(filas - 1);
        for (int k = 0; k < filas; ++k) {
            CodigoLeyenda[std::size_t(k)] = k == filas - 1
                                                ? QStringLiteral("3998")
                                                : QStringLiteral("%1").arg(k, 4, 10, QLatin1Char('0'));
            ColorLeyenda[std::size_t(k)] = RGB(10 * k, 0, 0);
        }
        HojaPrueba hoja;
        hoja.control.setOrientacion(1);
        auto w = std::make_unique<f_PintaMapasResultados>();
        paginas::ImprimeMapaResultados(hoja, w.get());

        QList<Elemento> muestras;
        // Legend swatches are picked out from the other rectangles by their 570 width and 650 left
        // edge.
        for (const Elemento &e : hoja.de(Elemento::Rectangulo))
            if (qAbs(e.caja.width() - 570) < 0.01 && e.caja.left() == 650)
                muestras.append(e);
        QCOMPARE(muestras.size(), filas);
        // No swatch may go below 1000 above the bottom of the page.
        const double fondo = hoja.pagina().tamano.height() - 1000;
        for (int k = 0; k < filas; ++k) {
            QCOMPARE(muestras[k].brocha.color, ui::colorBGR(RGB(10 * k, 0, 0)));
            QVERIFY(muestras[k].caja.bottom() <= fondo);
            if (k > 0)
                QCOMPARE(muestras[k].caja.top() - muestras[k - 1].caja.top(), paso);
        }
        if (filas > 0) {
            // The first swatch lies 1310 below where the title block left off.
            const Elemento *otros = hoja.texto(QStringLiteral("Otros"));
            QVERIFY(otros);
            QCOMPARE(muestras.last().brocha.color, ui::colorBGR(RGB(10 * (filas - 1), 0, 0)));
        }
        // Printing leaves brush style 1 and pen style 0 on the control.
        QCOMPARE(hoja.control.estiloBrocha(), 1);
        QCOMPARE(hoja.control.estiloPluma(), 0);
    }

    void siglaDeLaLeyendaCortadaA23()
    {
        // A temporary database whose acronyms are 23 and 24 characters long; code 0777 has no row.
        QTemporaryDir dir;
        auto base = fixtures::creaBaseElecciones(dir.filePath(QStringLiteral("e.mdb")));
        fixtures::insertaFila(*base, QStringLiteral("CANDIDATURAS"),
                              {{QStringLiteral("CANDIDATURA"), QStringLiteral("0001")},
                               {QStringLiteral("SIGLA"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW")}});
        fixtures::insertaFila(*base, QStringLiteral("CANDIDATURAS"),
                              {{QStringLiteral("CANDIDATURA"), QStringLiteral("0002")},
                               {QStringLiteral("SIGLA"), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX")}});
        // The global database is set only for this page and reset right after it, so later tests
        // do not see it.
        General::BaseElecciones = base;
        using namespace PintaMapas;
        NumFilasLeyenda = 2;
        CodigoLeyenda[0] = QStringLiteral("0001");
        CodigoLeyenda[1] = QStringLiteral("0002");
        CodigoLeyenda[2] = QStringLiteral("0777");
        HojaPrueba hoja;
        auto w = std::make_unique<f_PintaMapasResultados>();
        paginas::ImprimeMapaResultados(hoja, w.get());
        General::BaseElecciones.reset();
        // The 23-character acronym prints whole, the 24-character one is cut to 23 plus "...", and
        // the code missing from the table still gets a swatch, giving three in all.
        QVERIFY(hoja.texto(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW")));
        QVERIFY(hoja.texto(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW...")));
        QCOMPARE(hoja.cajas(570, 300).size(), 3);
    }

    void paginasDeCandidatura()
    {
        Idioma::FijaTexto(31, QStringLiteral("Variación"));
        Idioma::FijaTexto(24, QStringLiteral("gana"));
        auto w = std::make_unique<f_PintaMapasCandidaturas>();
        w->lb_candi->setText(QStringLiteral("PARTIDO DE PRUEBA"));
        // With the logo hidden, mode 1 must print no image, which is checked further down.
        w->LogoPar->hide();
        w->M_votos->setText(QStringLiteral("0,00%"));
        for (int i = 0; i < 6; ++i) {
            QPalette p = w->P_Var[std::size_t(i)]->palette();
            // The variation swatches take these window background colours as they are, without
            // colorBGR.
            p.setColor(w->P_Var[std::size_t(i)]->backgroundRole(), QColor(0, 0, 40 * i));
            w->P_Var[std::size_t(i)]->setPalette(p);
        }
        // Palette entries 1 to 10 get distinct colours so the mode 3 swatches can be told apart.
        for (int k = 1; k <= 10; ++k)
            General::PaletaColores[std::size_t(k)] = RGB(k, 0, 0);

        // Mode 1: four rows 450 apart from the margin, under the name row.
        HojaPrueba h1;
        paginas::ImprimeMapaCandidaturaPromedio(h1, w.get());
        const Elemento *nombre = h1.texto(QStringLiteral("PARTIDO DE PRUEBA"));
        QVERIFY(nombre);
        // t undoes the 30 text offset and a further 400 below the name row, so the swatches sit at
        // x 500, t + 2000 + 450*i.
        const double t = nombre->caja.top() - 30 - 400;
        auto m1 = h1.cajas(570, 285);
        QCOMPARE(m1.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(m1[i].caja.topLeft(), QPointF(500, t + 2000 + 450 * i));
        QCOMPARE(h1.de(Elemento::Imagen).size(), 0);

        // Mode 2: six rows in the window's class colours.
        HojaPrueba h2;
        paginas::ImprimeMapaCandidaturaVariacion(h2, w.get());
        QVERIFY(h2.texto(QStringLiteral("Variación 0,00%")));
        auto m2 = h2.cajas(570, 285);
        QCOMPARE(m2.size(), 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(m2[i].brocha.color, QColor(0, 0, 40 * i));
        // Mode 2 leaves text alignment 6 on the control.
        QCOMPARE(h2.control.alineacionTexto(), 6);

        // Mode 3: the four cases in colours 6, 4, 2, 1 and the notes.
        HojaPrueba h3;
        paginas::ImprimeMapaCandidaturaMasVotada(h3, w.get());
        auto m3 = h3.cajas(570, 285);
        QCOMPARE(m3.size(), 4);
        const int colores[4] = {6, 4, 2, 1};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(m3[i].brocha.color, ui::colorBGR(RGB(colores[i], 0, 0)));
        QVERIFY(h3.texto(QStringLiteral("G - gana")));
        QVERIFY(h3.texto(QStringLiteral("NG")));
    }

    void inicioFallidoSeComunica()
    {
        HojaPrueba hoja;
        // With no printer the start fails: one failure with a nonzero code is reported and no page
        // is recorded, while orientation 1 has already been set before the attempt.
        hoja.sinImpresora();
        hoja.control.setOrientacion(0);
        auto w = std::make_unique<f_PintaMapas>();
        paginas::ImprimeMapaParticipacion(hoja, w.get());
        QCOMPARE(hoja.fallos, 1);
        QVERIFY(hoja.codigoFallo != 0);
        QCOMPARE(hoja.control.orientacion(), 1);
        QVERIFY(hoja.control.paginas().isEmpty());
    }

    void mascarasYMapitas()
    {
        General::CodigoProvincia = QStringLiteral("25");
        General::NivelAmbitoSeleccionado = 2;
        PintaMapas::ColorTerritorioEspecial = RGB(1, 2, 3);
        HojaPrueba hoja;
        hoja.control.iniciaDocumento();
        // With province 25, level 2 and a document open, one mask rectangle with pen style 5 is
        // drawn at the given box.
        paginas::PintaMascarasMapa(hoja);
        const auto r = hoja.de(Elemento::Rectangulo);
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0].caja, QRectF(QPointF(5180, 3900), QPointF(5445, 4185)));
        QCOMPARE(r[0].pluma.estilo, 5);

        // Each letter and class maps to a picture index; an unknown letter or a class past the
        // range gives 0.
        QCOMPARE(paginas::IndiceMapita(QStringLiteral("P"), 2), 1);
        QCOMPARE(paginas::IndiceMapita(QStringLiteral("E"), 2), 5);
        QCOMPARE(paginas::IndiceMapita(QStringLiteral("R2"), 1), 7);
        QCOMPARE(paginas::IndiceMapita(QStringLiteral("R3"), 3), 11);
        QCOMPARE(paginas::IndiceMapita(QStringLiteral("R3"), 5), 0);
        QCOMPARE(paginas::IndiceMapita(QStringLiteral("X"), 3), 0);
        // Class 0 with "P" falls outside the pictures: nothing is drawn.
        PintaMapas::ClaseUltimoTerritorio = 0;
        QImage mapita(8, 9, QImage::Format_RGB32);
        paginas::PintaMapitaImpreso(hoja, QStringLiteral("P"), {mapita});
        QCOMPARE(hoja.de(Elemento::Imagen).size(), 0);
        PintaMapas::ClaseUltimoTerritorio = 1;
        // The 8x9 picture is drawn 156 by 175.5, which is 19.5 twips per pixel on both axes.
        paginas::PintaMapitaImpreso(hoja, QStringLiteral("P"), {mapita});
        const auto imgs = hoja.de(Elemento::Imagen);
        QCOMPARE(imgs.size(), 1);
        QCOMPARE(imgs[0].caja, QRectF(6285, 4050, 156, 175.5));
    }
};

QTEST_MAIN(PaginasMapa)
#include "tst_paginas_mapa.moc"
