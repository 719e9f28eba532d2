// Hemicycle pages: the sector outlines, the legend pitch, and a total that
// does not cover the seats.

#include "HojaPrueba.h"

#include "estado/General.h"
#include "printing/pages/PaginasHemiciclo.h"

#include <QtTest>
#include <cmath>

using namespace prueba;
using General::RGB;
using impresion::Elemento;

namespace
{

// Builds the hemicycle data with current seats in entries[1] and previous seats in entries[2],
// leaving index 0 unused. Entry i of list e gets colour RGB(40*i, 100, 50*e) with the
// PaletaRelativa flag and the name "C<e>-<i>", so datos({7, 0, 6}, 13) colours the current entries
// RGB(0,100,50), RGB(40,100,50) and RGB(80,100,50).
paginas::DatosHemiciclo datos(const QList<int> &actuales, int total, const QList<int> &anteriores = {},
                              int totalAnterior = 0)
{
    paginas::DatosHemiciclo d;
    for (int e = 1; e <= 2; ++e) {
        const QList<int> &escanos = e == 1 ? actuales : anteriores;
        for (int i = 0; i < escanos.size(); ++i)
            d.entradas[std::size_t(e)].push_back({std::int16_t(escanos[i]),
                                                  RGB(40 * i, 100, 50 * e) | General::PaletaRelativa,
                                                  General::fija(QStringLiteral("C%1-%2").arg(e).arg(i), 55)});
    }
    // Both totals are narrowed to int16_t, so the test values must stay within that range.
    d.total[1] = std::int16_t(total);
    d.total[2] = std::int16_t(totalAnterior);
    return d;
}

} // namespace

class PaginasHemiciclo : public QObject
{
    Q_OBJECT

  private slots:
    // Resets the global state before each test so settings made by one test cannot reach the next.
    void init() { General::IniciaEstado(); }

    // Each coordinate is written after a leading space with its fraction dropped, not rounded:
    // 6876.9 prints as 6876.
    void textoDePuntos() { QCOMPARE(paginas::TextoPunto(6876.9, 7410.2), QStringLiteral(" 6876 7410")); }

    void unaCandidaturaConTodos()
    {
        HojaPrueba hoja;
        // A single candidature holding all 13 of 13 seats gives one sector, whose 59-point outline
        // ends on its starting point (p[0] equals p[58]).
        paginas::ImprimeHemiciclo(hoja, datos({13}, 13));
        const auto pol = hoja.de(Elemento::Poligono);
        QCOMPARE(pol.size(), 1);
        const QPolygonF &p = pol[0].poligono;
        QCOMPARE(p.size(), 59);
        QCOMPARE(p[0], QPointF(6876, 7410));
        QCOMPARE(p[1], QPointF(5166, 7410));
        QCOMPARE(p[19], QPointF(8015, 4560));
        QCOMPARE(p[2], QPointF(5176, 7161));
        QCOMPARE(p[36], QPointF(10855, 7161));
        QCOMPARE(p[58], QPointF(6876, 7410));
        QCOMPARE(pol[0].brocha.color, ui::colorBGR(RGB(0, 100, 50)));
        QVERIFY(hoja.texto(QStringLiteral("2015")));
    }

    void sectoresSeguidosYLeyenda()
    {
        HojaPrueba hoja;
        // The zero-seat candidature draws no sector, so only two polygons appear, yet the legend
        // boxes step 415.5 apart (4690.5 - 4275).
        paginas::ImprimeHemiciclo(hoja, datos({7, 0, 6}, 13));
        const auto pol = hoja.de(Elemento::Poligono);
        QCOMPARE(pol.size(), 2);
        QCOMPARE(pol[0].poligono.size(), 33);
        QCOMPARE(pol[1].poligono.size(), 29);
        QCOMPARE(pol[1].poligono[0], QPointF(8153, 6278));
        const auto cajas = hoja.cajas(570, 300);
        QCOMPARE(cajas.size(), 2);
        QCOMPARE(cajas[0].caja.topLeft(), QPointF(500, 4275));
        QCOMPARE(cajas[1].caja.top(), 4690.5);
        const QImage img = hoja.imagen();
        // Inside the first sector, left of the top; inside the second, right of it.
        QCOMPARE(QColor(pixel(img, 6500, 6000)), QColor(0, 100, 50));
        // The second sector takes the colour of list position 2, RGB(80,100,50), so the skipped
        // entry still uses up its place in the colour sequence.
        QCOMPARE(QColor(pixel(img, 9800, 6000)), QColor(80, 100, 50));
        QCOMPARE(QColor(pixel(img, 8016, 7000)), QColor(Qt::white)); // the hole
    }

    void sinEscanosNiTotal_data()
    {
        QTest::addColumn<QList<int>>("escanos");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("sectores");
        QTest::newRow("nadie con escaños") << QList<int>{0, 0} << 0 << 0;
        QTest::newRow("escaños con total 0") << QList<int>{3, 2} << 0 << 2;
    }
    void sinEscanosNiTotal()
    {
        QFETCH(QList<int>, escanos);
        QFETCH(int, total);
        QFETCH(int, sectores);
        HojaPrueba hoja;
        paginas::ImprimeHemiciclo(hoja, datos(escanos, total));
        // Whatever the data, the call must leave no document open.
        QVERIFY(!hoja.control.documentoAbierto());
        const auto pol = hoja.de(Elemento::Poligono);
        QCOMPARE(pol.size(), sectores);
        for (const Elemento &e : pol)
            for (const QPointF &p : e.poligono)
                QVERIFY(std::isfinite(p.x()) && std::isfinite(p.y()) && p.x() >= 5000 && p.x() <= 11000);
        // The seats still fill the half ring: the last sector ends at the right end.
        if (sectores > 0)
            QVERIFY(pol.last().poligono.contains(QPointF(10866, 7409)) ||
                    pol.last().poligono.contains(QPointF(10866, 7410)));
    }

    void comparado()
    {
        HojaPrueba hoja;
        // With a previous total of 0, no 2011 heading is expected, but a light grey line at height
        // 8265 still is.
        paginas::ImprimeHemicicloComparado(hoja, datos({5}, 5, {0}, 0));
        QVERIFY(!hoja.texto(QStringLiteral("2011")));
        QCOMPARE(hoja.de(Elemento::Poligono).size(), 1);
        const auto lineas = hoja.de(Elemento::Linea);
        QVERIFY(std::any_of(lineas.begin(), lineas.end(), [](const Elemento &e) {
            return e.linea.y1() == 8265 && e.pluma.color == QColor(224, 224, 224);
        }));
        QCOMPARE(hoja.cajas(570, 300).size(), 1);
    }

    void comparadoSimple()
    {
        HojaPrueba hoja;
        paginas::ImprimeHemicicloComparadoSimple(hoja, datos({21, 0, 0, 0, 0, 0, 9}, 30, {10, 4}, 14));
        const auto pol = hoja.de(Elemento::Poligono);
        QCOMPARE(pol.size(), 3);
        // 21 seats of a chamber of 135: 28 degrees from the left end.
        const QPointF fin = pol[0].poligono[pol[0].poligono.size() / 2];
        // sin(30°) is 0.5, so the outline's midpoint must lie below 6270 - 1425 = 4845.
        QVERIFY(fin.y() > 6270 - 2850 * std::sin(30 * 3.141596 / 180));
        const auto cajas = hoja.cajas(570, 300);
        QCOMPARE(cajas.size(), 2);
        QCOMPARE(cajas[1].caja.top(), 5130 + 385.5);
        // RGB(40,100,100) is entries[2][1] as built by datos, so the second legend box shows the
        // previous result's second candidature.
        QCOMPARE(cajas[1].brocha.color, ui::colorBGR(RGB(40, 100, 100)));
    }

    void semicirculo()
    {
        HojaPrueba hoja;
        paginas::PintaSemicirculo(hoja);
        const auto pol = hoja.de(Elemento::Poligono);
        QCOMPARE(pol.size(), 1);
        // The empty semicircle is one closed 49-point outline starting and ending at (5415, 6840).
        QCOMPARE(pol[0].poligono.size(), 49);
        QCOMPARE(pol[0].poligono.first(), QPointF(5415, 6840));
        QCOMPARE(pol[0].poligono.last(), QPointF(5415, 6840));
    }
};

QTEST_MAIN(PaginasHemiciclo)
#include "tst_paginas_hemiciclo.moc"
