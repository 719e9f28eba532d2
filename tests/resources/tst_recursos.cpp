/*
 * Checks the image resources the windows load. Each listed picture must exist at its expected
 * pixel size and draw something, and every resource must be listed in the README table. The PNG
 * copies of the two backgrounds must equal their SVG pixel for pixel. Enabled, disabled and
 * selected icon pictures must differ in brightness, selected tabs must meet the toolbar band, and
 * hot spots must sit on drawn pixels. The helpers in the anonymous namespace rasterise a resource
 * to ARGB32 and measure its grey levels, so that bitmaps and SVGs are compared the same way.
 * initTestCase calls iniciaRecursos before any test, and each test then reads the ':/imagenes'
 * paths.
 */
#include "resources/Recursos.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>

namespace
{

// Rasterises a resource at its natural size. A bitmap is loaded and converted to ARGB32; an SVG is
// drawn by QSvgRenderer at its defaultSize onto a transparent ARGB32 image. Either way the callers
// get the same pixel format and can read alpha and colour alike.
QImage pinta(const QString &ruta)
{
    if (!ruta.endsWith(".svg"))
        return QImage(ruta).convertToFormat(QImage::Format_ARGB32);
    QSvgRenderer svg(ruta);
    QImage img(svg.defaultSize(), QImage::Format_ARGB32);
    // A QImage built from a size holds uninitialised data, so without this fill the parts the SVG
    // leaves unpainted would read as arbitrary colour and alpha.
    img.fill(Qt::transparent);
    QPainter p(&img);
    svg.render(&p);
    return img;
}

// Darkest opaque pixel, 0..255: tells a greyed icon from an active one.
int luzMinima(const QImage &img)
{
    int minimo = 255;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // Only nearly opaque pixels, with alpha above 200, count, so anti-aliased edges and
            // the transparent background cannot pull the minimum down. An image without any such
            // pixel returns 255.
            if (c.alpha() > 200)
                minimo = std::min(minimo, qGray(c.rgb()));
        }
    return minimo;
}

// Mean grey level over every pixel, transparent ones included, taken from the stored rgb; the
// image must not be empty, since the sum is divided by its pixel count.
int luzMedia(const QImage &img)
{
    qint64 suma = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            suma += qGray(img.pixel(x, y));
    return int(suma / (img.width() * img.height()));
}

// Colours count as close when the red, green and blue differences add up to less than 40. For
// example, (244, 247, 251) against (240, 245, 250) gives 4 + 2 + 1 = 7, which is close.
bool cerca(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
}

} // namespace

class TstRecursos : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { iniciaRecursos(); }

    // Paths and sizes are what the windows rely on: a picture box sized to
    // its picture must keep the place the window design gives it.
    void cadaImagenExisteYTieneSuTamano_data();
    void cadaImagenExisteYTieneSuTamano();
    void todoRecursoFiguraEnLaTablaDelReadme();
    void lasCopiasEnMapaDeBitsSonSuSvg_data();
    void lasCopiasEnMapaDeBitsSonSuSvg();
    void losEstadosDeLosIconosSeDistinguen_data();
    void losEstadosDeLosIconosSeDistinguen();
    void lasPestanasSeleccionadasSeUnenALaBarra();
    void puntosActivosCoincidenConElDibujo();
};

// One row per resource, with its path and expected size. Tabs 1 to 8 cycle through the four
// widths, so tab 6 takes anchoFicha[(6 - 1) % 4] = 130.
void TstRecursos::cadaImagenExisteYTieneSuTamano_data()
{
    QTest::addColumn<QString>("ruta");
    QTest::addColumn<QSize>("tamano");

    const int anchoFicha[] = {133, 130, 130, 137};
    for (int i = 1; i <= 8; ++i)
        QTest::newRow(qPrintable(QString("ListaMenu/%1").arg(i)))
            << QString(":/imagenes/ListaMenu/%1.svg").arg(i) << QSize(anchoFicha[(i - 1) % 4], 37);
    for (int i = 9; i <= 10; ++i)
        QTest::newRow(qPrintable(QString("ListaMenu/%1").arg(i)))
            << QString(":/imagenes/ListaMenu/%1.svg").arg(i) << QSize(65, 27);
    // Icon 8 (help) is wider; it appears as image 9 and 18.
    for (int i = 1; i <= 22; ++i)
        QTest::newRow(qPrintable(QString("listaIconos/%1").arg(i)))
            << QString(":/imagenes/listaIconos/%1.svg").arg(i) << QSize(i == 9 || i == 18 ? 71 : 63, 46);
    for (int i = 1; i <= 4; ++i)
        QTest::newRow(qPrintable(QString("listaMapas/%1").arg(i)))
            << QString(":/imagenes/listaMapas/%1.svg").arg(i) << QSize(24, 24);
    for (int i = 0; i <= 3; ++i)
        QTest::newRow(qPrintable(QString("F_Diputacion/menuIconos(%1)").arg(i)))
            << QString(":/imagenes/F_Diputacion/menuIconos(%1).svg").arg(i) << QSize(24, 24);

    const struct {
        const char *ruta;
        QSize tamano;
    } otras[] = {
        {"frmMenu/fondo.svg", {1024, 720}},
        {"frmMenu/btSelAmbito.svg", {214, 46}},
        {"frmEntrada/fondo.svg", {656, 411}},
        {"frmEntrada/fondo.png", {656, 411}},
        {"frmMenu/fondo.png", {1024, 720}},
        {"comun/mano.svg", {32, 32}},
        {"comun/cerrar.svg", {13, 13}},
        {"comun/icono.svg", {64, 64}},
        {"comun/volver.svg", {65, 27}},
        {"F_Escrutinio_Anterior/btAceptar.svg", {98, 21}},
        {"F_Imprimir/Cmd(0).svg", {24, 24}},
        {"F_Imprimir/logoElecciones.svg", {180, 66}},
        {"F_Imprimir/logoEleccionesImpresora.svg", {180, 66}},
        {"F_Imprimir/logoCliente.svg", {159, 50}},
        {"F_Imprimir/logoClienteImpresora.svg", {159, 50}},
        {"F_BarrasEscrutinio/MenuIconos(3).svg", {24, 24}},
        {"F_BarrasEscrutinio/MenuIconos(4).svg", {24, 24}},
        {"ctlResizer/grip.svg", {15, 15}},
    };
    // Each row is named after its relative path, and the ':/imagenes/' prefix is added to that
    // path.
    for (const auto &o : otras)
        QTest::newRow(o.ruta) << QString(":/imagenes/") + o.ruta << o.tamano;
}

void TstRecursos::cadaImagenExisteYTieneSuTamano()
{
    QFETCH(QString, ruta);
    QFETCH(QSize, tamano);

    QVERIFY2(QFile::exists(ruta), qPrintable(ruta));
    // For an SVG the file must parse and declare the expected size. Because pinta draws an SVG at
    // exactly that size, the size check on the image below only adds something for bitmaps.
    if (ruta.endsWith(".svg")) {
        QSvgRenderer svg(ruta);
        QVERIFY(svg.isValid());
        QCOMPARE(svg.defaultSize(), tamano);
    }
    const QImage img = pinta(ruta);
    QCOMPARE(img.size(), tamano);
    // The scan stops at the first pixel with any alpha, so only an entirely transparent picture
    // fails.
    bool algoVisible = false;
    for (int y = 0; y < img.height() && !algoVisible; ++y)
        for (int x = 0; x < img.width() && !algoVisible; ++x)
            algoVisible = img.pixelColor(x, y).alpha() > 0;
    QVERIFY2(algoVisible, "the picture draws nothing");
}

void TstRecursos::todoRecursoFiguraEnLaTablaDelReadme()
{
    // The README is read from the source tree named by VT_SOURCE_DIR, not from the resources.
    QFile readme(qEnvironmentVariable("VT_SOURCE_DIR") + "/src/resources/README.md");
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString tabla = QString::fromUtf8(readme.readAll());

    int vistos = 0;
    QDirIterator it(":/imagenes", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        // The full ':/imagenes/...' path, as QDirIterator returns it, must appear between
        // backquotes. The counter makes an empty resource tree fail instead of passing without a
        // single check.
        QVERIFY2(tabla.contains("`" + ruta + "`"), qPrintable(ruta + " is missing from README.md"));
        ++vistos;
    }
    QVERIFY(vistos > 0);
}

// The windows load these bitmaps instead of rasterising their SVG at start-up:
// each must be its SVG as Qt's image reader draws it, pixel for pixel.
void TstRecursos::lasCopiasEnMapaDeBitsSonSuSvg_data()
{
    QTest::addColumn<QString>("base");
    QTest::newRow("splash") << ":/imagenes/frmEntrada/fondo";
    QTest::newRow("main window") << ":/imagenes/frmMenu/fondo";
}

void TstRecursos::lasCopiasEnMapaDeBitsSonSuSvg()
{
    QFETCH(QString, base);
    // Both copies go through QImage, so the SVG is drawn by Qt's image reader and not by pinta.
    // Converting both to ARGB32 makes the equality test compare pixels and not formats.
    const QImage copia = QImage(base + ".png").convertToFormat(QImage::Format_ARGB32);
    const QImage dibujo = QImage(base + ".svg").convertToFormat(QImage::Format_ARGB32);
    // Two null images have the same size, so without this check the comparisons below could pass
    // with nothing drawn.
    QVERIFY(!dibujo.isNull());
    QCOMPARE(copia.size(), dibujo.size());
    QVERIFY2(copia == dibujo, "the bitmap is not its SVG: run generate_images.py with VT_SVG_RENDER");
}

void TstRecursos::losEstadosDeLosIconosSeDistinguen_data()
{
    QTest::addColumn<int>("icono");
    for (int i = 0; i <= 8; ++i)
        QTest::newRow(qPrintable(QString("icono %1").arg(i))) << i;
}

void TstRecursos::losEstadosDeLosIconosSeDistinguen()
{
    QFETCH(int, icono);
    // Icon i maps to picture i + 1 when enabled and i + 10 when disabled; icon 8 thus maps to
    // 9.svg and 18.svg, the two wider pictures.
    const auto imagen = [](int n) { return pinta(QString(":/imagenes/listaIconos/%1.svg").arg(n)); };

    // Enabled i+1 carries the dark glyph, disabled i+10 only pale greys.
    const QImage activo = imagen(icono + 1);
    const QImage inactivo = imagen(icono + 10);
    QVERIFY2(luzMinima(activo) < 100, "enabled icon is not drawn dark");
    QVERIFY2(luzMinima(inactivo) > 150, "disabled icon is not greyed");

    // Icons 4 to 7 also have a "view in front" picture, 19 to 22: a dark tile.
    if (icono >= 4 && icono <= 7) {
        // Icon 4 maps to 19.svg and icon 7 to 22.svg. The mean grey of the selected tile must be
        // more than 40 below that of the enabled picture.
        const QImage seleccionado = imagen(19 + icono - 4);
        QVERIFY2(luzMedia(seleccionado) < luzMedia(activo) - 40, "selected picture does not stand out");
    }
}

void TstRecursos::lasPestanasSeleccionadasSeUnenALaBarra()
{
    // The selected tab shares the toolbar band's colour at its foot; the
    // others keep the dark header colour there.
    const QColor banda(244, 247, 251);
    for (int i = 1; i <= 8; ++i) {
        const QImage img = pinta(QString(":/imagenes/ListaMenu/%1.svg").arg(i));
        const QColor pie = img.pixelColor(img.width() / 2, img.height() - 1);
        // The bottom-centre pixel of tabs 5 to 8 must be close to the band colour, and that of
        // tabs 1 to 4 must differ from it by 40 or more in summed channels.
        QVERIFY2(cerca(pie, banda) == (i >= 5), qPrintable(QString("ListaMenu/%1").arg(i)));
    }

    // The background's band must match the tiles drawn over it.
    const QImage fondo = pinta(":/imagenes/frmMenu/fondo.svg");
    // (100, 130) is a point inside the band on the main background; (1, 1) is a point inside the
    // disabled picture of icon 0.
    QVERIFY(cerca(fondo.pixelColor(100, 130), banda));
    const QImage boton = pinta(":/imagenes/listaIconos/10.svg");
    QVERIFY(cerca(boton.pixelColor(1, 1), banda));
}

void TstRecursos::puntosActivosCoincidenConElDibujo()
{
    // The pointer's hot spot, (12, 1), is the fingertip: the first drawn row.
    const QImage mano = pinta(":/imagenes/comun/mano.svg");
    int primeraFila = -1;
    // Rows are scanned from the top. The break leaves the inner loop at the first pixel more than
    // half opaque, and the outer condition then ends the scan.
    for (int y = 0; y < mano.height() && primeraFila < 0; ++y)
        for (int x = 0; x < mano.width(); ++x)
            if (mano.pixelColor(x, y).alpha() > 128) {
                primeraFila = y;
                break;
            }
    QCOMPARE(primeraFila, 1);
    QVERIFY(mano.pixelColor(12, 1).alpha() > 128);

    // The splash window's videos hot spot, (322, 325) 117 x 36 px, lies on the
    // drawn videos button in both copies of the background.
    for (const char *ruta : {":/imagenes/frmEntrada/fondo.svg", ":/imagenes/frmEntrada/fondo.png"}) {
        const QImage fondo = pinta(ruta);
        const QColor ambar(227, 155, 45);
        // The points are offsets into the hot spot rectangle. (380, 329) and (427, 343) lie inside
        // the 117 x 36 area and must be amber; (380, 319) lies 6 px above it and must not be.
        QVERIFY2(cerca(fondo.pixelColor(322 + 58, 325 + 4), ambar), ruta);
        QVERIFY2(cerca(fondo.pixelColor(322 + 105, 325 + 18), ambar), ruta);
        QVERIFY2(!cerca(fondo.pixelColor(322 + 58, 325 - 6), ambar), ruta);
    }
}

QTEST_MAIN(TstRecursos)
#include "tst_recursos.moc"
