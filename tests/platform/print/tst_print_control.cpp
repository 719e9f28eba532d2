// The print control through its display list: table strings, row layout,
// shading, page breaks with the page-started event, errors, and the renderer's
// PDF and image output.

#include "platform/print/ControlImpresion.h"
#include "platform/print/Renderizador.h"
#include "platform/ui/Unidades.h"
#include <QTemporaryDir>

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace impresion;

namespace
{

// Keeps the page's text elements in drawing order and drops the shapes, so tests can count texts
// or take the first one drawn on a page.
QList<Elemento> textos(const Pagina &p)
{
    QList<Elemento> r;
    for (const Elemento &e : p.elementos)
        if (e.tipo == Elemento::Texto)
            r.append(e);
    return r;
}

// Returns the first text element whose string matches exactly, or nullptr when there is none. The
// pointer points into the page's element list, so it is only good while that list is unchanged.
const Elemento *buscaTexto(const Pagina &p, const QString &texto)
{
    for (const Elemento &e : p.elementos)
        if (e.tipo == Elemento::Texto && e.texto == texto)
            return &e;
    return nullptr;
}

// A rectangle of a PDF's first page as an image, rasterised by poppler.
QImage rasterPdf(const QString &ruta, int ppp, const QRect &zona)
{
    // The directory and the PNG inside it are deleted when the function returns, so the image is
    // loaded into memory before that.
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("r"));
    QProcess p;
    // -singlefile makes pdftoppm write base + ".png" with no page-number suffix, which is the name
    // loaded below. -x, -y, -W and -H crop in pixels at the -r resolution, so the zone has to be
    // given at the same ppp.
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
             QString::number(ppp), QStringLiteral("-x"), QString::number(zona.x()), QStringLiteral("-y"),
             QString::number(zona.y()), QStringLiteral("-W"), QString::number(zona.width()),
             QStringLiteral("-H"), QString::number(zona.height()), ruta, base});
    // A timeout returns a null image, and the caller's isNull check then fails the test row.
    if (!p.waitForFinished(60000))
        return {};
    return QImage(base + QStringLiteral(".png"));
}

// Dots along a horizontal line: how many times the ink of the band of rows
// around it stops for a gap that shows on paper (a tenth of a millimetre at
// least, and at least one dot of the image).
int cortesDeLinea(const QImage &img, int ppp, int y, int desde, int hasta)
{
    // The smallest gap is a tenth of a millimetre in dots, and never less than one. At 1200 ppp
    // that is round(4.72) = 5 dots; at 300 it is round(1.18) = 1; at 60 it rounds to 0 and becomes
    // 1.
    const int minimoHueco = qMax(1, qRound(ppp * 0.1 / 25.4));
    int cortes = 0;
    int hueco = 0;
    bool tinta = false;
    for (int x = desde; x < hasta; ++x) {
        // Takes the darkest pixel of a nine-row band (y-4 to y+4, clipped to the image), so a line
        // drawn a few dots off the expected row still counts as ink.
        int minimo = 255;
        for (int dy = -4; dy <= 4; ++dy)
            if (y + dy >= 0 && y + dy < img.height())
                minimo = qMin(minimo, qGray(img.pixel(x, y + dy)));
        // Grey values from 160 to 230 change neither state. Anti-aliased edges therefore can't
        // start or end a gap on their own.
        if (minimo < 160) {
            // A break is counted only when ink comes back after a long enough gap. A scan that
            // starts on ink has hueco 0, so a solid line gives 0 breaks and a dotted one gives one
            // break per gap.
            if (!tinta && hueco >= minimoHueco)
                ++cortes;
            tinta = true;
            hueco = 0;
        } else if (minimo > 230) {
            tinta = false;
            ++hueco;
        }
    }
    return cortes;
}

QString pdfATexto(const QString &ruta)
{
    QProcess p;
    // -layout keeps each page's words in reading order across columns, and "-" sends the text to
    // standard output. A timeout gives an empty string.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TstPrintControl : public QObject
{
    Q_OBJECT
  private slots:
    // Runs once before all the test functions, so every width and line height measured below comes
    // from the same font setup.
    void initTestCase() { ui::registraSustitucionesFuentes(); }

    void formato_data();
    void formato();
    void filas_data();
    void filas();
    void filaConColumnasYSombra();
    void celdasComoListaGuardanSeparadores();
    void formatoVacioYSombraCero();
    void ajusteYSaltosDeLinea();
    void saltoDePaginaRepiteCabecera();
    void sinPaginacionNoSalta();
    void textoAlineadoYRetorno();
    void formasPoligonoYDispositivo();
    void errores();
    void pdfEImagen();
    void lineaPunteadaEnCadaDestino_data();
    void lineaPunteadaEnCadaDestino();
};

void TstPrintControl::formato_data()
{
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QList<Columna>>("columnas");
    using A = Alineacion;
    // A descriptor with no alignment sign, like "400", reads as left-aligned.
    QTest::newRow("alineaciones") << "<100|>200|^300|400;"
                                  << QList<Columna>{{A::Izquierda, false, 100},
                                                    {A::Derecha, false, 200},
                                                    {A::Centro, false, 300},
                                                    {A::Izquierda, false, 400}};
    QTest::newRow("ajuste") << "<~4000|>1300;"
                            << QList<Columna>{{A::Izquierda, true, 4000}, {A::Derecha, false, 1300}};
    QTest::newRow("blanco delante del ancho")
        << "<500|< 7906;" << QList<Columna>{{A::Izquierda, false, 500}, {A::Izquierda, false, 7906}};
    QTest::newRow("sin punto y coma") << ">1500" << QList<Columna>{{A::Derecha, false, 1500}};
    // Only the text before the first ';' is the format; the rows after it are ignored by
    // leeFormato.
    QTest::newRow("filas ignoradas") << "600|<4500;|Otros;"
                                     << QList<Columna>{{A::Izquierda, false, 600},
                                                       {A::Izquierda, false, 4500}};
    // An empty descriptor between two bars still makes a column: left-aligned, width 0.
    QTest::newRow("descriptor vacio")
        << "<100||>50;"
        << QList<Columna>{{A::Izquierda, false, 100}, {A::Izquierda, false, 0}, {A::Derecha, false, 50}};
    // Infinite, huge, NaN and overlarge widths all become 0 rather than failing. 7906 is kept
    // while 2000000 is not, so a bound lies between them.
    QTest::newRow("anchos inservibles") << "<inf|>1e300|^nan|2000000;"
                                        << QList<Columna>{{A::Izquierda, false, 0},
                                                          {A::Derecha, false, 0},
                                                          {A::Centro, false, 0},
                                                          {A::Izquierda, false, 0}};
    QTest::newRow("vacio") << "" << QList<Columna>{};
    QTest::newRow("solo punto y coma") << ";" << QList<Columna>{};
}

void TstPrintControl::formato()
{
    QFETCH(QString, formato);
    QFETCH(QList<Columna>, columnas);
    QCOMPARE(leeFormato(formato), columnas);
}

void TstPrintControl::filas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("numColumnas");
    QTest::addColumn<QList<Fila>>("filas");
    // leeTablaTexto takes the first ';'-ended part as the column format and each later ';'-ended
    // part as a row split on '|'.
    QTest::newRow("dos filas") << "<1|<1;a|b;c|d;" << 2 << QList<Fila>{{"a", "b"}, {"c", "d"}};
    QTest::newRow("celdas vacias") << "1|<4000|<3500;|2015|;" << 3 << QList<Fila>{{"", "2015", ""}};
    // Trailing text with no closing ';' still forms a row.
    QTest::newRow("resto sin cierre") << ">1500;%" << 1 << QList<Fila>{{"%"}};
    // Line breaks inside a cell are kept as they are; they are split only later, when the row is
    // drawn.
    QTest::newRow("celda con saltos") << "<1|<1;\r\n\r\nVotos|x;" << 2 << QList<Fila>{{"\r\n\r\nVotos", "x"}};
    QTest::newRow("sin filas") << "<3498|>1650;" << 2 << QList<Fila>{};
}

void TstPrintControl::filas()
{
    QFETCH(QString, texto);
    QFETCH(int, numColumnas);
    QFETCH(QList<Fila>, filas);
    const TablaTexto t = leeTablaTexto(texto);
    QCOMPARE(t.columnas.size(), numColumnas);
    QCOMPARE(t.filas, filas);
    // CRLF counts as one break, while a lone CR and a lone LF each count as one. So "a\r\nb" gives
    // no empty line between a and b.
    QCOMPARE(lineasCelda(QStringLiteral("a\r\nb\rc\nd")), (QStringList{"a", "b", "c", "d"}));
}

void TstPrintControl::filaConColumnasYSombra()
{
    ControlImpresion vs;
    vs.setMargenIzquierdo(500);
    vs.setMargenSuperior(200);
    vs.setEspacioTablaX(30);
    vs.setEspacioTablaY(60);
    vs.setTamanoFuente(8);
    QVERIFY(vs.iniciaDocumento());
    vs.setYActual(3000);
    vs.anadeTabla(QStringLiteral("<2000|>1000|^800;"), QStringLiteral("Nombre|1.234|7,5;"), QString(),
                  ui::RGB(244, 247, 251), 0);
    const Pagina &p = vs.paginas().first();
    const double lh = vs.altoLinea();
    // The row height is one line plus espacioTablaY above and below: 3000 + lh + 2 × 60.
    QCOMPARE(vs.yActual(), 3000 + lh + 120);
    QCOMPARE(vs.xActual(), 500.0);
    // The shade covers the whole row.
    const Elemento &banda = p.elementos.first();
    QCOMPARE(banda.tipo, Elemento::Rectangulo);
    // The shade starts at the left margin and spans the sum of the column widths: 2000 + 1000 +
    // 800 = 3800.
    QCOMPARE(banda.caja, QRectF(500, 3000, 3800, lh + 120));
    QCOMPARE(banda.brocha.color, QColor(244, 247, 251));
    QCOMPARE(banda.pluma.estilo, 5);
    // Cells inside their columns, padded by the spacing values.
    const Elemento *nombre = buscaTexto(p, QStringLiteral("Nombre"));
    QVERIFY(nombre);
    // The cell box is its column inset by the spacing values: x 500 + 30, y 3000 + 60, width 2000
    // − 2 × 30.
    QCOMPARE(nombre->caja, QRectF(530, 3060, 1940, lh));
    QCOMPARE(nombre->alineacion, int(Qt::AlignLeft));
    const Elemento *cifra = buscaTexto(p, QStringLiteral("1.234"));
    // The second column starts at 500 + 2000, so its text starts at 2530 and is 1000 − 60 wide.
    QCOMPARE(cifra->caja, QRectF(2530, 3060, 940, lh));
    QCOMPARE(cifra->alineacion, int(Qt::AlignRight));
    // The clip is the whole column cell without the inset, so text that is too long is cut at the
    // column edge and not at the padded box.
    QCOMPARE(cifra->recorte, QRectF(2500, 3000, 1000, lh + 120));
    QCOMPARE(buscaTexto(p, QStringLiteral("7,5"))->alineacion, int(Qt::AlignHCenter));
    QCOMPARE(cifra->fuente.puntos, 8.0);
}

void TstPrintControl::celdasComoListaGuardanSeparadores()
{
    ControlImpresion vs;
    QVERIFY(vs.iniciaDocumento());
    vs.anadeTablaFilas(QStringLiteral("<3000|>1000;"),
                       QList<Fila>{{QStringLiteral("Junts | Units; per"), "12"}}, {});
    const Pagina &p = vs.paginas().first();
    QVERIFY(buscaTexto(p, QStringLiteral("Junts | Units; per")));
    QVERIFY(buscaTexto(p, QStringLiteral("12")));
    QCOMPARE(textos(p).size(), 2);
}

void TstPrintControl::formatoVacioYSombraCero()
{
    ControlImpresion vs;
    QVERIFY(vs.iniciaDocumento());
    const double y = vs.yActual();
    // An empty format yields no columns. Neither call draws anything or moves y, even with a shade
    // colour given.
    vs.tabla(QString());
    vs.anadeTabla(QString(), QStringLiteral("a|b;"), QString(), ui::RGB(1, 2, 3), 0);
    QVERIFY(vs.paginas().first().elementos.isEmpty());
    QCOMPARE(vs.yActual(), y);
    // With shade colour 0 no rectangle is added, so every element must be text.
    vs.anadeTabla(QStringLiteral("<1000;"), QStringLiteral("a;"), QStringLiteral("b;"), 0, 0);
    for (const Elemento &e : vs.paginas().first().elementos)
        QCOMPARE(e.tipo, Elemento::Texto);
    QCOMPARE(vs.codigoError(), 0);
}

void TstPrintControl::ajusteYSaltosDeLinea()
{
    ControlImpresion vs;
    vs.setMargenIzquierdo(0);
    vs.setEspacioTablaX(0);
    vs.setEspacioTablaY(0);
    QVERIFY(vs.iniciaDocumento());
    const double y0 = vs.yActual();
    const double lh = vs.altoLinea();
    // "~" wraps words; every column breaks at its line breaks; the row is as
    // tall as its tallest cell.
    vs.tabla(QStringLiteral("<~1200|>1300;uno dos tres cuatro cinco seis|\r\n\r\nÚltimo\r\nconcejal;"));
    const Pagina &p = vs.paginas().first();
    const Elemento *ultimo = buscaTexto(p, QStringLiteral("Último"));
    QVERIFY(ultimo);
    QCOMPARE(ultimo->caja.top(), y0 + 2 * lh);
    QCOMPARE(buscaTexto(p, QStringLiteral("concejal"))->caja.top(), y0 + 3 * lh);
    int lineasNombre = 0;
    for (const Elemento &e : textos(p))
        if (e.caja.left() == 0) {
            ++lineasNombre;
            QVERIFY(vs.anchoTexto(e.texto) <= 1200);
        }
    QVERIFY(lineasNombre >= 2);
    // The cell with the line breaks has 4 lines, so the row is at least 4 lines tall, or more if
    // the wrapped column needs more.
    QCOMPARE(vs.yActual(), y0 + qMax(4, lineasNombre) * lh);
}

void TstPrintControl::saltoDePaginaRepiteCabecera()
{
    ControlImpresion vs;
    vs.setMargenSuperior(200);
    vs.setMargenInferior(1000);
    int paginas = 0;
    // The handler runs for every new page, including the one made by iniciaDocumento. It restores
    // the font size so that the rows after the heading keep 8 pt.
    connect(&vs, &ControlImpresion::paginaIniciada, &vs, [&] {
        ++paginas;
        if (paginas == 1)
            return; // the report draws its own first heading
        const double tam = vs.tamanoFuente();
        vs.setTamanoFuente(12);
        vs.tabla(QStringLiteral("<4000;Cabecera;"));
        vs.setTamanoFuente(tam);
    });
    QVERIFY(vs.iniciaDocumento());
    QCOMPARE(paginas, 1);
    vs.setTamanoFuente(8);
    // 200 rows at 8 pt with a 1000 bottom margin are enough to need at least three pages.
    for (int i = 0; i < 200; ++i)
        vs.anadeTablaFilas(QStringLiteral("<3000|>1000;"),
                           QList<Fila>{{QStringLiteral("fila %1").arg(i), "1"}}, {});
    vs.terminaDocumento();
    QVERIFY(paginas >= 3);
    QCOMPARE(vs.paginas().size(), qsizetype(paginas));
    const double limite = vs.altoPagina() - 1000;
    int filas = 0;
    for (int n = 0; n < vs.paginas().size(); ++n) {
        const Pagina &p = vs.paginas()[n];
        const QList<Elemento> ts = textos(p);
        if (n > 0) {
            // The heading comes first, at the top margin, and rows follow below it.
            QCOMPARE(ts.first().texto, QStringLiteral("Cabecera"));
            // 230 is 30 below the 200 top margin, the heading cell's vertical padding.
            QCOMPARE(ts.first().caja.top(), 230.0);
            QCOMPARE(ts.first().fuente.puntos, 12.0);
            QVERIFY(ts[1].caja.top() >= ts.first().caja.bottom());
            QCOMPARE(ts[1].fuente.puntos, 8.0);
        }
        for (const Elemento &e : ts) {
            // No text may reach into the bottom margin. The running counter also checks that the
            // rows keep their order across pages, with none lost or repeated.
            QVERIFY(e.caja.bottom() <= limite);
            if (e.texto.startsWith(QLatin1String("fila")))
                QCOMPARE(e.texto, QStringLiteral("fila %1").arg(filas++));
        }
    }
    QCOMPARE(filas, 200);
}

void TstPrintControl::sinPaginacionNoSalta()
{
    ControlImpresion vs;
    vs.setPaginacionAutomatica(false);
    int paginas = 0;
    connect(&vs, &ControlImpresion::paginaIniciada, &vs, [&] { ++paginas; });
    QVERIFY(vs.iniciaDocumento());
    // Starting 100 above the page bottom, the three rows and the text must spill past it with no
    // new page and no further event.
    vs.setYActual(vs.altoPagina() - 100);
    vs.tabla(QStringLiteral("<1000;a;b;c;"));
    vs.imprime(QStringLiteral("abajo"));
    QCOMPARE(paginas, 1);
    QCOMPARE(vs.paginas().size(), 1);
    QVERIFY(vs.yActual() > vs.altoPagina());
}

void TstPrintControl::textoAlineadoYRetorno()
{
    ControlImpresion vs;
    vs.setMargenIzquierdo(500);
    vs.setMargenDerecho(500);
    QVERIFY(vs.iniciaDocumento());
    const double lh = vs.altoLinea();
    // A lone carriage return moves one line; three move three.
    vs.setYActual(1000);
    // Carriage returns only move y, one line each, and add no element.
    vs.imprime(QStringLiteral("\r"));
    QCOMPARE(vs.yActual(), 1000 + lh);
    vs.imprime(QStringLiteral("\r\r\r"));
    QCOMPARE(vs.yActual(), 1000 + 4 * lh);
    QVERIFY(vs.paginas().first().elementos.isEmpty());
    // Code 8: left, the text's bottom on current y (a footer).
    vs.setAlineacionTexto(8);
    vs.setMargenInferior(100);
    // With a 100 bottom margin, a footer whose bottom is 500 above the page edge still fits, so no
    // page break happens.
    vs.setYActual(vs.altoPagina() - 500);
    vs.imprime(QStringLiteral("Página 1"));
    const Elemento *pie = buscaTexto(vs.paginas().first(), QStringLiteral("Página 1"));
    QVERIFY(pie);
    QCOMPARE(pie->caja.bottom(), vs.altoPagina() - 500);
    QCOMPARE(pie->caja.left(), 500.0);
    QCOMPARE(vs.paginas().size(), 1);
    // Code 2: centred between the margins.
    vs.setAlineacionTexto(2);
    vs.setYActual(5000);
    vs.imprime(QStringLiteral("centro"));
    const Elemento *c = buscaTexto(vs.paginas().first(), QStringLiteral("centro"));
    QCOMPARE(c->alineacion, int(Qt::AlignHCenter));
    // The centred box runs from the left margin across the page width minus both 500 margins.
    QCOMPARE(c->caja, QRectF(500, 5000, vs.anchoPagina() - 1000, lh));
}

void TstPrintControl::formasPoligonoYDispositivo()
{
    ControlImpresion vs;
    QVERIFY(vs.iniciaDocumento());
    vs.setColorBrocha(ui::RGB(52, 84, 123));
    vs.setColorPluma(ui::RGB(52, 84, 123));
    // The corners are given bottom-left to top-right; the rectangle below is normalised to (0, 0,
    // 11921, 2000).
    vs.X1 = 0;
    vs.Y1 = 2000;
    vs.X2 = 11921;
    vs.Y2 = 0;
    // The asserts below tie the codes to shapes: 2 gives a rectangle, 1 a line and 3 an ellipse,
    // each using the pen and brush set at that moment.
    vs.dibuja(2);
    vs.setEstiloPluma(2);
    vs.dibuja(1);
    vs.setEstiloBrocha(1);
    vs.dibuja(3);
    // Leading blanks are skipped and the numbers are read as x, y pairs.
    vs.poligono(QStringLiteral("  6876 7410 5166 7410 8015 4560"));
    QImage logo(10, 10, QImage::Format_RGB32);
    logo.fill(Qt::red);
    vs.dibujaImagen(logo);
    vs.dibujaEnDispositivo([](QPainter &p) { p.fillRect(QRect(2800, 1320, 100, 100), Qt::green); });
    const QList<Elemento> &es = vs.paginas().first().elementos;
    QCOMPARE(es.size(), 6);
    QCOMPARE(es[0].tipo, Elemento::Rectangulo);
    QCOMPARE(es[0].caja, QRectF(0, 0, 11921, 2000));
    QCOMPARE(es[0].brocha.color, QColor(52, 84, 123));
    QCOMPARE(es[1].tipo, Elemento::Linea);
    QCOMPARE(es[1].pluma.estilo, 2);
    QCOMPARE(es[2].tipo, Elemento::Elipse);
    QCOMPARE(es[2].brocha.estilo, 1);
    QCOMPARE(es[3].poligono, QPolygonF({{6876, 7410}, {5166, 7410}, {8015, 4560}}));
    QCOMPARE(es[4].tipo, Elemento::Imagen);
    QCOMPARE(es[5].tipo, Elemento::Dispositivo);
    QCOMPARE(es[5].puntosPorPulgada, 600);
    // The device drawing lands where 600 units per inch put it.
    const QImage img = imagenPagina(vs.paginas().first(), 144);
    // The green square covers 2800 to 2900 and 1320 to 1420 in 600-per-inch units. Its centre at
    // 144 ppp is (2850/600·144, 1370/600·144) = (684, 329).
    QCOMPARE(img.pixelColor(qRound(2850 / 600.0 * 144), qRound(1370 / 600.0 * 144)), QColor(Qt::green));
}

void TstPrintControl::errores()
{
    ControlImpresion vs;
    int errores = 0;
    connect(&vs, &ControlImpresion::error, &vs, [&] { ++errores; });
    // Drawing with no document open.
    vs.tabla(QStringLiteral("<1000;a;"));
    QCOMPARE(vs.codigoError(), kErrorSinDocumento);
    QCOMPARE(errores, 1);
    // A start that cannot reach a printer sets the code and raises no event.
    vs.setVistaPrevia(false);
    // Direct PDF output with no file name and no preview leaves nothing to print to, so the start
    // fails.
    vs.impresora().setOutputFileName(QString());
    vs.impresora().setOutputFormat(QPrinter::PdfFormat);
    {
        QVERIFY(!vs.iniciaDocumento());
        QCOMPARE(vs.codigoError(), kErrorSinDocumento);
        QCOMPARE(errores, 1);
        QVERIFY(!vs.documentoAbierto());
    }
    // Ending twice is harmless.
    vs.setVistaPrevia(true);
    // A successful start clears the error code. Calling terminaDocumento twice raises no event.
    QVERIFY(vs.iniciaDocumento());
    QCOMPARE(vs.codigoError(), 0);
    vs.terminaDocumento();
    vs.terminaDocumento();
    QCOMPARE(errores, 1);
}

void TstPrintControl::pdfEImagen()
{
    ControlImpresion vs;
    vs.setMargenIzquierdo(500);
    vs.setTamanoFuente(10);
    QVERIFY(vs.iniciaDocumento());
    vs.setYActual(3000);
    vs.tabla(QStringLiteral("<4000|>1500|>1500;"),
             {{"Barcelona", "1.234.567", "55,12"}, {"Girona", "98.765", "60,01"}});
    vs.anadeTabla(QStringLiteral("<4000;"), QStringLiteral("sombreada;"), QString(), ui::RGB(52, 84, 123), 0);
    vs.nuevaPagina();
    vs.imprime(QStringLiteral("segunda página"));
    vs.terminaDocumento();
    QCOMPARE(vs.paginas().size(), 2);

    QTemporaryDir dir;
    const QString ruta = dir.path() + QStringLiteral("/informe.pdf");
    QString motivo;
    QVERIFY2(vs.guardaPdf(ruta, &motivo), qPrintable(motivo));
    // pdftotext is needed only to read the PDF back; guardaPdf has already been checked above.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QFAIL("pdftotext (poppler-utils) is needed to read the PDF back");
    const QString texto = pdfATexto(ruta);
    const QStringList orden{"Barcelona", "1.234.567", "55,12",     "Girona",
                            "98.765",    "60,01",     "sombreada", "segunda página"};
    qsizetype desde = 0;
    // Each search starts after the last match, so the strings must appear in this order.
    for (const QString &t : orden) {
        const qsizetype i = texto.indexOf(t, desde);
        QVERIFY2(i >= 0, qPrintable(t + QStringLiteral(" missing or out of order in:\n") + texto));
        desde = i + t.size();
    }
    // pdftotext ends each page with a form feed, so two form feeds mean two pages.
    QCOMPARE(texto.count(QChar(u'\f')), 2);

    // The image shows the shaded band where the display list put it.
    const Pagina &p = vs.paginas().first();
    const QImage img = imagenPagina(p, 96);
    QRectF banda;
    // Keeps the last rectangle on the page, which is the shaded row's band.
    for (const Elemento &e : p.elementos)
        if (e.tipo == Elemento::Rectangulo)
            banda = e.caja;
    // At 96 ppp, 1440 units per inch make 15 units per pixel. The sample is taken 3 pixels inside
    // the band's right edge, at its vertical centre.
    const QPointF dentro = banda.center() / 15.0;
    QCOMPARE(img.pixelColor(qRound(banda.right() / 15.0) - 3, qRound(dentro.y())), QColor(52, 84, 123));
    // The top-left corner lies in the margin and must stay white.
    QCOMPARE(img.pixelColor(5, 5), QColor(Qt::white));
}

void TstPrintControl::lineaPunteadaEnCadaDestino_data()
{
    QTest::addColumn<QString>("destino");
    QTest::addColumn<int>("ppp");
    QTest::newRow("vista previa") << "imagen" << 60;
    QTest::newRow("imagen a 300") << "imagen" << 300;
    QTest::newRow("imagen a 1200") << "imagen" << 1200;
    QTest::newRow("pdf a 300") << "pdf" << 300;
    QTest::newRow("pdf a 1200") << "pdf" << 1200;
    // A high-resolution QPrinter writing PDF is expected to report 1200; the compare below checks
    // that this matches the row's ppp.
    QTest::newRow("impresora a 1200") << "impresora" << 1200;
}

void TstPrintControl::lineaPunteadaEnCadaDestino()
{
    QFETCH(QString, destino);
    QFETCH(int, ppp);
    // Two lines two inches long of the thinnest pen: dotted at y 1 inch,
    // solid at y 2 inches.
    ControlImpresion vs;
    QVERIFY(vs.iniciaDocumento());
    vs.setAnchoPluma(0);
    vs.setEstiloPluma(2);
    vs.X1 = 1440;
    vs.X2 = 4320;
    // In 1440 units per inch the line runs from 1 to 3 inches across, at 1 inch down; the solid
    // line lies at 2 inches.
    vs.Y1 = vs.Y2 = 1440;
    vs.dibuja(1);
    vs.setEstiloPluma(0);
    vs.Y1 = vs.Y2 = 2880;
    vs.dibuja(1);
    vs.terminaDocumento();

    QImage img;
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("p.pdf"));
    // The crop starts half an inch in, so the dotted line lies at y ppp/2 and runs from x ppp/2 to
    // 5ppp/2. At 300 ppp the crop is (150, 150, 900, 600).
    const QRect zona(ppp / 2, ppp / 2, 3 * ppp, 2 * ppp);
    if (destino == QLatin1String("imagen")) {
        img = imagenPagina(vs.paginas().first(), ppp).copy(zona);
    } else {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QFAIL("pdftoppm (poppler-utils) is needed to look at the PDF");
        if (destino == QLatin1String("pdf")) {
            // The free guardaPdf and imprimePaginas take the finished page list, so both outputs
            // rasterise the same display list.
            QVERIFY(guardaPdf(ruta, vs.paginas()));
        } else {
            QPrinter impresora(QPrinter::HighResolution);
            impresora.setOutputFormat(QPrinter::PdfFormat);
            impresora.setOutputFileName(ruta);
            QCOMPARE(impresora.resolution(), ppp);
            QVERIFY(imprimePaginas(impresora, vs.paginas()));
        }
        img = rasterPdf(ruta, ppp, zona);
    }
    QVERIFY(!img.isNull());
    // A dot every three line widths, whatever the resolution: well over 30
    // gaps in two inches.
    const int desde = ppp / 2 + 2, hasta = ppp * 5 / 2 - 2;
    const int cortes = cortesDeLinea(img, ppp, ppp / 2, desde, hasta);
    QVERIFY2(cortes > 30, qPrintable(QString::number(cortes)));
    // The solid line at y 3ppp/2 must show no break at any resolution.
    QCOMPARE(cortesDeLinea(img, ppp, ppp * 3 / 2, desde, hasta), 0);
}

QTEST_MAIN(TstPrintControl)
#include "tst_print_control.moc"
