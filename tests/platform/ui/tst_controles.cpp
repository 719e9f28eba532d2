/*
 * Qt Test cases for the 3D push button, the grouped 3D ribbons and the picture list loaded from a
 * folder. Each slot builds its own widgets, drives them with simulated clicks or state changes,
 * and then checks the clicked signals, grabbed pixels or stored values. `cintas` is data-driven:
 * `cintas_data` gives one row per case (group, click order, expected values) and `QFETCH` reads
 * the row. The slots share no state.
 */
#include "platform/ui/Boton3D.h"
#include "platform/ui/ListaImagenes.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

class TestControles : public QObject
{
    Q_OBJECT
  private slots:
    void botonPulsadoYDeshabilitado();
    void botonSeHundeAlPulsar();
    void cintas_data();
    void cintas();
    void listaImagenesPorIndice();
};

void TestControles::botonPulsadoYDeshabilitado()
{
    QWidget ventana;
    // The first argument becomes the object name, so `findChild` below finds the button by
    // "btAceptar" under its parent.
    ui::Boton3D boton(QStringLiteral("btAceptar"), &ventana);
    boton.setText(QStringLiteral("&Aceptar"));
    // The tag is read back as the dynamic "tag" property, not through a getter.
    boton.setTag(QStringLiteral("5010"));
    boton.setGeometry(0, 0, 103, 27);
    ventana.show();
    QCOMPARE(ventana.findChild<ui::Boton3D *>(QStringLiteral("btAceptar")), &boton);
    QCOMPARE(boton.property("tag").toString(), QStringLiteral("5010"));

    // One click on an enabled button emits `clicked` once; after `setEnabled(false)` a click must
    // not emit, so the count stays at 1.
    QSignalSpy clics(&boton, &QAbstractButton::clicked);
    QTest::mouseClick(&boton, Qt::LeftButton);
    QCOMPARE(clics.size(), 1);
    boton.setEnabled(false);
    QTest::mouseClick(&boton, Qt::LeftButton);
    QCOMPARE(clics.size(), 1);
}

void TestControles::botonSeHundeAlPulsar()
{
    ui::Boton3D boton(QStringLiteral("bt"));
    boton.resize(60, 20);
    // Both colours come from the button's own palette, so the check holds under any style. The
    // inequality below guarantees the two pixel checks can tell raised from pressed.
    const QColor claro = boton.palette().color(QPalette::Light);
    const QColor oscuro = boton.palette().color(QPalette::Dark);
    // Raised: light top-left edge; pressed: the bevel turns round.
    QVERIFY(claro.rgb() != oscuro.rgb());
    // Pixel (0,0) lies on the top-left bevel edge, the one that swaps colour when the button is
    // down.
    QCOMPARE(boton.grab().toImage().pixel(0, 0), claro.rgb());
    boton.setDown(true);
    QCOMPARE(boton.grab().toImage().pixel(0, 0), oscuro.rgb());
}

void TestControles::cintas_data()
{
    QTest::addColumn<int>("grupo");
    QTest::addColumn<QList<int>>("clics");     // ribbon index clicked, in order
    QTest::addColumn<QList<bool>>("esperado"); // values of ribbons 0..2 afterwards

    // With group 0 each ribbon toggles on its own: clicks 0, 1, 0 turn ribbon 0 on and off again
    // and leave ribbon 1 on.
    QTest::newRow("sin grupo alterna") << 0 << QList<int>{0, 1, 0} << QList<bool>{false, true, false};
    // Inside a group, choosing ribbon 2 clears ribbon 0, so only one stays set.
    QTest::newRow("grupo: opcion unica") << 1 << QList<int>{0, 2} << QList<bool>{false, false, true};
    // Clicking the set ribbon of a group again leaves it set instead of clearing it.
    QTest::newRow("grupo: repetir no levanta") << 1 << QList<int>{1, 1} << QList<bool>{false, true, false};
}

void TestControles::cintas()
{
    QFETCH(int, grupo);
    QFETCH(QList<int>, clics);
    QFETCH(QList<bool>, esperado);

    QWidget ventana;
    QList<ui::Cinta3D *> cintas;
    for (int i = 0; i < 3; ++i) {
        // The third argument is the group number shared by the three ribbons.
        auto *c = new ui::Cinta3D(QStringLiteral("ssTramo(%1)").arg(i), &ventana, grupo);
        c->setTag(QString::number(i));
        c->setGeometry(i * 44, 0, 44, 19);
        cintas << c;
    }
    // A ribbon of another group is never touched.
    auto *otra = new ui::Cinta3D(QStringLiteral("otra"), &ventana, grupo + 1);
    otra->setValor(true);
    ventana.show();

    // Only ribbon 0 is watched. The last check expects one emission per click on it, whatever its
    // value did: clicks {0, 1, 0} give 2.
    QSignalSpy clicsEmitidos(cintas[0], &QAbstractButton::clicked);
    for (int i : clics)
        QTest::mouseClick(cintas[i], Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(cintas[i]->valor(), esperado[i]);
    QVERIFY(otra->valor());
    QCOMPARE(clicsEmitidos.size(), int(clics.count(0)));
}

void TestControles::listaImagenesPorIndice()
{
    // The folder and its files are removed when `dir` goes out of scope.
    QTemporaryDir dir;
    auto escribePng = [&](const QString &nombre, QColor color) {
        QImage img(8, 8, QImage::Format_ARGB32);
        img.fill(color);
        QVERIFY(img.save(dir.filePath(nombre)));
    };
    // Files are named by their index. Index 3 is left out on purpose to test a gap.
    escribePng(QStringLiteral("1.png"), Qt::red);
    escribePng(QStringLiteral("4.png"), Qt::blue);
    QFile svg(dir.filePath(QStringLiteral("2.svg")));
    QVERIFY(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='16' height='12'>"
              "<rect width='16' height='12' fill='#00ff00'/></svg>");
    svg.close();

    ui::ListaImagenes lista;
    // Only three files are written, yet the expected count is 4: the highest file index, with the
    // missing index 3 still taking a slot.
    QCOMPARE(lista.cargaCarpeta(dir.path()), 4);
    QCOMPARE(lista.cuenta(), 4);
    QCOMPARE(lista.imagen(1).toImage().pixelColor(0, 0), QColor(Qt::red));
    // The SVG is rendered at its declared 16x12 size.
    QCOMPARE(lista.imagen(2).size(), QSize(16, 12));
    QCOMPARE(lista.imagen(2).toImage().pixelColor(3, 3), QColor(Qt::green));
    QVERIFY(lista.imagen(3).isNull()); // gap keeps its place
    QCOMPARE(lista.imagen(4).toImage().pixelColor(0, 0), QColor(Qt::blue));
    // Index 0 and any index past the last give a null pixmap rather than failing.
    QVERIFY(lista.imagen(0).isNull());
    QVERIFY(lista.imagen(5).isNull());

    QPixmap extra(4, 4);
    // `agrega` appends after the highest index, so with slots 1..4 filled it returns 5.
    QCOMPARE(lista.agrega(extra), 5);
}

QTEST_MAIN(TestControles)
#include "tst_controles.moc"
