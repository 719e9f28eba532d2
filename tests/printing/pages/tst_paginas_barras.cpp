// Bar-chart pages: turnout bars, results bars in their layouts, the grids,
// and the bars of one candidature; checked on the recorded page and on the
// rendered one.

#include "HojaPrueba.h"

#include "estado/General.h"
#include "estado/Idioma.h"
#include "printing/pages/PaginasBarras.h"
#include "tables/F_Candidatura.h"
#include "ventanas/Ventana.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QtTest>
#include <memory>

using namespace prueba;
using General::RGB;
using impresion::Elemento;

namespace
{

// A chart window as the pages read it: row slots, bar colours, logos.
struct VentanaBarras {
    // Owns the chart window. Labels and frames are created as its children and are deleted with
    // it.
    std::unique_ptr<QWidget> w = std::make_unique<QWidget>();
    // The start index passed to each window refill, in call order.
    QList<int> rellenos;
    paginas::DatosGrafico datos;

    explicit VentanaBarras(const QList<double> &act, const QList<double> &ant = {})
    {
        w->setObjectName(QStringLiteral("F_BarrasEscrutinio"));
        // Six row slots, each with a name label and a logo label holding a 20x20 red picture.
        for (int r = 0; r < 6; ++r) {
            auto *l = new QLabel(w.get());
            l->setObjectName(nombreElemento("Lb_Partido", r));
            auto *logo = new QLabel(w.get());
            logo->setObjectName(nombreElemento("Logo", r));
            QPixmap px(20, 20);
            px.fill(Qt::red);
            logo->setPixmap(px);
        }
        // Frames whose background colours the pages read as bar colours. `nombre[7]` is 'c' in
        // "Votos_act(0)" (blue) and 'n' in "Votos_ant(0)" (grey).
        for (const char *nombre : {"Votos_act(0)", "Votos_ant(0)"}) {
            auto *f = new QFrame(w.get());
            f->setObjectName(QLatin1String(nombre));
            QPalette p = f->palette();
            p.setColor(f->backgroundRole(), nombre[7] == 'c' ? QColor(28, 69, 119) : QColor(224, 224, 224));
            f->setPalette(p);
        }
        // Unset slots hold -1. A row whose share is -1 draws no bar.
        datos.PVotosActBarras.fill(-1);
        datos.PVotosAntBarras.fill(-1);
        for (int k = 0; k < act.size(); ++k)
            datos.PVotosActBarras[std::size_t(k)] = act[k];
        for (int k = 0; k < ant.size(); ++k)
            datos.PVotosAntBarras[std::size_t(k)] = ant[k];
        // Index of the last value: twelve values give 11.
        datos.UltimaBarra = std::int16_t(act.size() - 1);
        // Each refill relabels the six rows "Entrada n" from `inicio`, so the printed names show
        // which group of rows was on screen.
        datos.PintaBarrasEscrutinio = [this](QWidget *v, std::int16_t inicio) {
            rellenos.append(inicio);
            for (int r = 0; r < 6; ++r)
                v->findChild<QLabel *>(nombreElemento("Lb_Partido", r))
                    ->setText(QStringLiteral("Entrada %1").arg(inicio + r));
        };
    }
};

// Matches filled rectangles by height (to 0.01 twip), brush colour and solid brush style 0.
QList<Elemento> barrasDeAlto(const HojaPrueba &h, double alto, const QColor &color)
{
    QList<Elemento> r;
    for (const Elemento &e : h.de(Elemento::Rectangulo))
        if (qAbs(e.caja.height() - alto) < 0.01 && e.brocha.color == color && e.brocha.estilo == 0)
            r.append(e);
    return r;
}

// The same colours as the bar frames of the window.
const QColor Azul2015(28, 69, 119);
const QColor Gris2011(224, 224, 224);

} // namespace

class PaginasBarras : public QObject
{
    Q_OBJECT

  private slots:
    // Labels are expected with a decimal comma, e.g. "45,50%".
    void initTestCase()
    {
        // The value labels are checked as a Spanish system writes them.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    }
    // Runs before each test: resets the global state and clears the text table.
    void init()
    {
        General::IniciaEstado();
        Idioma::LimpiaTextos();
    }

    void participacion()
    {
        // Per election: 2015, 2011, third unset. A census of 0 for 2011 suppresses its bars.
        General::PPresencia14Ambito = {20, -1, -1};
        General::PPresencia18Ambito = {35, 40, -1};
        General::PVotosAmbito = {45.5f, 60, -1};
        General::CensoAmbito = {1000, 0, -1};
        HojaPrueba hoja;
        paginas::ImprimeBarrasParticipacion(hoja);

        const QColor final(0, 0, 128), abstencion(128, 0, 128);
        QCOMPARE(hoja.pagina().orientacion, 0);
        const auto rects = hoja.de(Elemento::Rectangulo);
        const auto con = [&](const QRectF &caja) {
            return std::any_of(rects.begin(), rects.end(), [&](const Elemento &e) { return e.caja == caja; });
        };
        // The bar scale is 3000 twips around a base line at 7700. The final share of 45.5 rises
        // 1365 to 6335, and the abstention of 54.5 drops 1635 to 9335.
        QVERIFY(con(QRectF(QPointF(4500, 6335), QPointF(5470, 7700))));
        QVERIFY(con(QRectF(QPointF(4500, 7700), QPointF(5470, 9335))));
        // The 14:00 share of 20 is 600 twips high, from 7100 to 7700.
        QVERIFY(con(QRectF(QPointF(2500, 7100), QPointF(3470, 7700))));
        // No census of 2011: its half has no bars although it has shares.
        for (const Elemento &e : rects)
            QVERIFY(!(e.caja.left() >= 6500 && e.caja.width() == 970));
        const Elemento *etiqueta = hoja.texto(QStringLiteral("45,50%"));
        QVERIFY(etiqueta);
        QCOMPARE(etiqueta->caja.top() - 30, 6105.0);
        QCOMPARE(etiqueta->caja.right() + 30, 5300.0);
        QVERIFY(hoja.texto(QStringLiteral("-100")));
        QVERIFY(hoja.texto(QStringLiteral("2011")));
        // Short legend texts keep the swatches in one row, 2250 apart.
        QList<double> muestras;
        for (const Elemento &e : hoja.cajas(500, 500)) {
            QCOMPARE(e.caja.top(), 11700.0);
            muestras << e.caja.left();
        }
        // The first swatch is at 1750 and each later one is 2250 further right.
        QCOMPARE(muestras, QList<double>({1750, 4000, 6250, 8500}));

        const QImage img = hoja.imagen();
        // One pixel every 10 twips. A point 20 twips inside the bar's edge and one 20 twips
        // outside land on different pixels: bar colour versus white.
        QCOMPARE(QColor(pixel(img, 4520, 6355)), final);
        QCOMPARE(QColor(pixel(img, 4520, 6315)), QColor(Qt::white));
        QCOMPARE(QColor(pixel(img, 4520, 9315)), abstencion);
        QCOMPARE(QColor(pixel(img, 4520, 9355)), QColor(Qt::white));
    }

    void leyendaLargaEnDosColumnas()
    {
        // Texts too long for one row: two columns at the first and third
        // swatch's places, rows 600 apart, each label before the next swatch.
        Idioma::FijaTexto(10150, QStringLiteral("Participación a las 14:00"));
        Idioma::FijaTexto(10200, QStringLiteral("Participación a las 18:00"));
        HojaPrueba hoja;
        paginas::ImprimeBarrasParticipacion(hoja);
        QList<QPointF> muestras;
        for (const Elemento &e : hoja.cajas(500, 500))
            muestras << e.caja.topLeft();
        QCOMPARE(muestras, QList<QPointF>({{1750, 11700}, {6250, 11700}, {1750, 12300}, {6250, 12300}}));
        const Elemento *a14 = hoja.texto(QStringLiteral(" Participación a las 14:00"));
        QVERIFY(a14);
        QCOMPARE(a14->caja.top() - 30, 11850.0);
        // The label's clip ends 100 twips before the second column's swatch at 6250.
        QCOMPARE(a14->recorte.right(), 6150.0);
    }

    void participacionCompacta()
    {
        General::PPresencia14Ambito = {20, 30, -1};
        General::PPresencia18Ambito = {-1, -1, -1};
        General::PVotosAmbito = {-1, -1, -1};
        General::CensoAmbito = {1000, 900, -1};
        HojaPrueba hoja;
        paginas::ImprimeBarrasParticipacionCompacto(hoja);
        const auto rects = hoja.de(Elemento::Rectangulo);
        const auto barra = [&](const QRectF &caja) -> const Elemento * {
            for (const Elemento &e : rects)
                if (e.caja == caja)
                    return &e;
            return nullptr;
        };
        // Compact layout on the same 3000-twip scale: 20 % is 600 high (6100 to 6700) and 30 % is
        // 900 high (5800 to 6700).
        const Elemento *b15 = barra(QRectF(QPointF(2500, 6100), QPointF(3250, 6700)));
        const Elemento *b11 = barra(QRectF(QPointF(5750, 5800), QPointF(6250, 6700)));
        QVERIFY(b15 && b11);
        QCOMPARE(b15->pluma.estilo, 0);
        QVERIFY(barra(QRectF(QPointF(2500, 3415), QPointF(5500, 6700))));
    }

    void escrutinioDoceFilasEnUnaPagina()
    {
        // Twelve shares. Index 7 is -1, so that row draws no bar.
        VentanaBarras v({30, 25.5, 20, 10, 5, 55, 0, -1, 1, 1, 1, 1});
        General::NivelAmbitoSeleccionado = 0;
        HojaPrueba hoja;
        paginas::ImprimeBarrasEscrutinio(hoja, v.w.get(), v.datos);

        // The window is refilled with rows 0 and 6 for the two halves, then restored to
        // `PrimeraBarraVentana` (0 here, 6 in the last check).
        QCOMPARE(v.rellenos, QList<int>({0, 6, 0}));
        QCOMPARE(hoja.control.paginas().size(), 1);
        const double t = hoja.yRegla;
        // Bar origin: left margin 500 plus 880, plus one scale step of 132.
        const double b = 500 + 880 + 132;
        const auto barras = barrasDeAlto(hoja, 330, Azul2015);
        // Eleven bars: twelve rows minus the -1 row.
        QCOMPARE(barras.size(), 11);
        // A share above the scale fills it, inside the row's frame.
        QCOMPARE(barras[5].caja.width(), 6600.0);
        QVERIFY(barras[5].caja.right() <= b + 6807);
        QCOMPARE(barras[6].caja.width(), 15.0);
        QCOMPARE(barras[1].caja.width(), 3366.0);
        // Row k's bar top is t + 1020 + k × 965, so row 11 is at t + 11635.
        QCOMPARE(barras.last().caja.top(), t + 11635);
        const Elemento *nombre = hoja.texto(QStringLiteral("Entrada 11"));
        QVERIFY(nombre);
        QCOMPARE(nombre->caja.top() - 30, t + 11635 + 450);
        QVERIFY(hoja.texto(QStringLiteral("55,00%")));
        QVERIFY(hoja.texto(QStringLiteral("50%")));
        // Twelve logos, one per row, including the row without a bar.
        QCOMPARE(hoja.de(Elemento::Imagen).size(), 12);

        const QImage img = hoja.imagen();
        // Row 1 (3366 wide): b + 3350 is inside the bar and b + 3390 is past its end.
        const double y = t + 1020 + 965 + 165;
        QCOMPARE(QColor(pixel(img, b + 3350, y)), Azul2015);
        QCOMPARE(QColor(pixel(img, b + 3390, y)), QColor(Qt::white));
        QCOMPARE(QColor(pixel(img, b + 6560, t + 1020 + 5 * 965 + 165)), Azul2015);

        // Printed while the window shows its second six, it shows them again.
        v.rellenos.clear();
        v.datos.PrimeraBarraVentana = 6;
        HojaPrueba otra;
        paginas::ImprimeBarrasEscrutinio(otra, v.w.get(), v.datos);
        QCOMPARE(v.rellenos, QList<int>({0, 6, 6}));
    }

    void escrutinioEscalaYSegundoGrupo_data()
    {
        QTest::addColumn<double>("primera");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("filas");
        QTest::addColumn<int>("escala");
        // A first share of exactly 50 keeps 132 twips per percent, while 50.01 halves it to 66. At
        // the provincia level (2) seven rows print only six, and the window is filled once and
        // restored.
        QTest::newRow("50 exacto") << 50.0 << 0 << 6 << 132;
        QTest::newRow("50,01") << 50.01 << 0 << 7 << 66;
        QTest::newRow("provincia, siete") << 30.0 << 2 << 7 << 132;
    }
    void escrutinioEscalaYSegundoGrupo()
    {
        QFETCH(double, primera);
        QFETCH(int, nivel);
        QFETCH(int, filas);
        QFETCH(int, escala);
        QList<double> act(filas, 1.0);
        act[0] = primera;
        VentanaBarras v(act);
        General::NivelAmbitoSeleccionado = std::int16_t(nivel);
        HojaPrueba hoja;
        paginas::ImprimeBarrasEscrutinio(hoja, v.w.get(), v.datos);
        const int impresas = nivel == 0 ? filas : qMin(filas, 6);
        QCOMPARE(barrasDeAlto(hoja, 330, Azul2015).size(), impresas);
        QCOMPARE(v.rellenos, filas > 6 && nivel == 0 ? QList<int>({0, 6, 0}) : QList<int>({0, 0}));
        // The first bar starts one scale step after 500 + 880.
        QCOMPARE(barrasDeAlto(hoja, 330, Azul2015).first().caja.left(), 500.0 + 880 + escala);
    }

    void inicioFallidoNoDibujaNiRellena()
    {
        VentanaBarras v({30});
        HojaPrueba hoja;
        // Starting the document fails: the failure is reported once and the window is never
        // refilled.
        hoja.sinImpresora();
        paginas::ImprimeBarrasEscrutinio(hoja, v.w.get(), v.datos);
        QCOMPARE(hoja.fallos, 1);
        QVERIFY(v.rellenos.isEmpty());
    }

    void dosElecciones()
    {
        VentanaBarras v({30, 20}, {0, 0.3f});
        General::NivelAmbitoSeleccionado = 0;
        HojaPrueba h2;
        paginas::ImprimeBarrasEscrutinioAntiguo2(h2, v.w.get(), v.datos);
        const auto b11 = barrasDeAlto(h2, 230, Gris2011);
        QCOMPARE(b11.size(), 2);
        // Previous-election bars never fall below one point at 132 twips, even for 0 and 0.3.
        QCOMPARE(b11[0].caja.width(), 132.0); // a share of 0 still shows one point
        QCOMPARE(b11[1].caja.width(), 132.0);
        // Legend boxes right after the last row.
        const double t = h2.yRegla;
        const auto leyenda = h2.cajas(880, 171);
        QCOMPARE(leyenda.size(), 2);
        // The legend starts 800 below the rule plus one 1022-twip step per row (two rows here),
        // with the second box 196 lower.
        QCOMPARE(leyenda[0].caja.top(), t + 800 + 2 * 1022);
        QCOMPARE(leyenda[1].caja.top(), t + 800 + 2 * 1022 + 196);
        QCOMPARE(leyenda[1].brocha.color, Gris2011);

        HojaPrueba h3;
        paginas::ImprimeBarrasEscrutinioAntiguo3(h3, v.w.get(), v.datos);
        // The three-election layout lowers the bottom margin to 500, from the 1000 set by the test
        // sheet.
        QCOMPARE(h3.control.margenInferior(), 500.0);
        const auto altos = barrasDeAlto(h3, 285, Azul2015);
        QCOMPARE(altos.size(), 3); // two bars and the legend box
        QCOMPARE(altos[0].pluma.color, Azul2015);
        // Bars of this layout start 5 twips past the usual origin.
        QCOMPARE(altos[0].caja.left(), 500.0 + 880 + 132 + 5);
    }

    void disenoAntiguoYRejillas()
    {
        VentanaBarras v({25, 60.01, 0.4, 1, 1, 1, 0.4}, {-1, 10});
        General::NivelAmbitoSeleccionado = 0;
        HojaPrueba hoja;
        paginas::ImprimeBarrasEscrutinioAntiguo4(hoja, v.w.get(), v.datos);
        const auto barras = barrasDeAlto(hoja, 285, Azul2015);
        QCOMPARE(barras.size(), 7);
        // This layout uses 114 twips per percent: 25 % gives 2850, 60.01 is capped at 60 × 114 =
        // 6840, and 0.4 gets one point of 114.
        QCOMPARE(barras[0].caja.width(), 2850.0);
        QCOMPARE(barras[1].caja.width(), 6840.0);
        QCOMPARE(barras[2].caja.width(), 114.0);
        QCOMPARE(barras[6].caja.width(), 57.0);
        QCOMPARE(v.rellenos, QList<int>({0, 0, 6, 0, 0}));
        // 25 % merges the first three cells of the upper band.
        QVERIFY(!hoja.cajas(3420, 342).isEmpty());
        QVERIFY(hoja.texto(QStringLiteral("60%")));

        HojaPrueba g;
        // Each grid helper draws into a fresh document started by hand, so its elements are
        // counted alone.
        g.control.iniciaDocumento();
        paginas::PintaEscalaBarrasComparada(g.control, v.datos, 0, 132, 1000, 5000);
        QCOMPARE(g.de(Elemento::Linea).size(), 5 + 10);
        HojaPrueba c;
        c.control.iniciaDocumento();
        paginas::PintaCeldasCabecera(c.control, 3000);
        const auto celdas = c.de(Elemento::Rectangulo);
        // Thirteen header cells, the last ending 8835 past the left margin.
        QCOMPARE(celdas.size(), 13);
        QCOMPARE(celdas.last().caja.right(), 500.0 + 8835);
        HojaPrueba e;
        e.control.iniciaDocumento();
        paginas::PintaEscalaBarras(e.control, 1000, 5000);
        QCOMPARE(e.de(Elemento::Linea).size(), 21);
        QCOMPARE(e.de(Elemento::Linea).first().pluma.estilo, 2);
    }

    void candidatura()
    {
        // The candidature shares are globals, filled here before printing.
        PVotosActCandidatura[0] = 37.5;
        PVotosAntCandidatura[0] = 150;
        QWidget w;
        auto *logo = new QLabel(&w);
        logo->setObjectName(QStringLiteral("LogoPar"));
        // A hidden logo is not printed, so the page has no picture element.
        logo->hide();
        auto *den = new QLabel(QStringLiteral("BARCELONA"), &w);
        den->setObjectName(QStringLiteral("Lb_Denominacion"));
        const char *ejes[6] = {"100", "80", "60", "40", "20", "0"};
        // Axis labels named with indices 5 to 10, reading from 100 down to 0.
        for (int i = 5; i <= 10; ++i) {
            auto *l = new QLabel(QLatin1String(ejes[i - 5]), &w);
            l->setObjectName(nombreElemento("Label1", i));
        }
        for (int i = 0; i < 2; ++i) {
            auto *f = new QFrame(&w);
            f->setObjectName(nombreElemento("Shape2", i));
            QPalette p = f->palette();
            p.setColor(f->backgroundRole(), i == 0 ? QColor(128, 0, 0) : QColor(128, 128, 128));
            f->setPalette(p);
        }
        HojaPrueba hoja;
        paginas::ImprimeBarrasCandidatura(hoja, &w);
        QCOMPARE(hoja.de(Elemento::Imagen).size(), 0);
        const auto rects = hoja.de(Elemento::Rectangulo);
        const auto con = [&](const QRectF &caja) {
            return std::any_of(rects.begin(), rects.end(), [&](const Elemento &e) { return e.caja == caja; });
        };
        // The axis is 6000 twips for 100 %, with its base at 10700. The 37.5 % bar rises 2250 to
        // 8450, and 150 % is capped at the full 6000, up to 4700.
        QVERIFY(con(QRectF(QPointF(2440, 8450), QPointF(4150, 10700))));
        QVERIFY(con(QRectF(QPointF(6430, 4700), QPointF(8140, 10700))));
        const Elemento *etiqueta = hoja.texto(QStringLiteral("37,50%"));
        QVERIFY(etiqueta);
        QCOMPARE(etiqueta->caja.topLeft(), QPointF(3010, 8150));
        QVERIFY(hoja.texto(QStringLiteral("150,00%")));
        QCOMPARE(hoja.texto(QStringLiteral("BARCELONA"))->caja.left(), 1769.0);
        const Elemento *cero = hoja.texto(QStringLiteral("0"));
        QVERIFY(cero);
        // The "0" label sits at the base of the axis, 6000 below its top at 4588.
        QCOMPARE(cero->caja.top() - 30, 4588.0 + 6000);
        const QImage img = hoja.imagen();
        // Just inside the top of the 37.5 % bar the pixel is dark red. Above the bar it is white.
        QCOMPARE(QColor(pixel(img, 3000, 8470)), QColor(128, 0, 0));
        QCOMPARE(QColor(pixel(img, 2600, 8430)), QColor(Qt::white));
    }
};

QTEST_MAIN(PaginasBarras)
#include "tst_paginas_barras.moc"
