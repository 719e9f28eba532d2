/*
 * Tests the spreadsheet model hoja::Hoja and what is built from it. It loads text templates with
 * styles, widths and merges, and a bad template must leave the sheet unchanged. It builds the
 * tab-separated text, HTML and workbook that go on the clipboard, cuts a range into its own sheet,
 * and writes .xls files that are read back by fixtures built on freexl, xlrd and, where installed,
 * LibreOffice. hojaDePrueba builds the sheet most tests share, and DispositivoLleno stands in for
 * a full disk. init sets a Spanish locale before every test, so shown text uses a decimal comma
 * and dot grouping.
 */
#include "platform/ficheros/FicheroSeguro.h"
#include "platform/sheet/EscritorXls.h"
#include "platform/sheet/Hoja.h"
#include "platform/sheet/Portapapeles.h"

#include "fixtures/sheet/LeeXls.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using fixtures::PosicionCelda;
using hoja::Hoja;
using hoja::Rango;

namespace
{

// Uses each template instruction at least once. Doubled quotes inside a quoted string give one
// quote, and C4 takes a named style and then overrides part of it.
const QString PlantillaCompleta = QStringLiteral(R"(# A template with every instruction
vts 1
hoja "Resultados ñ"
fuente "Arial" 9
ancho A 38
ancho B:D 12.5
estilo titulo fuente "Liberation Sans" tamaño 14 negrita color #1C4577
estilo cabecera negrita relleno #1C4577 color #FFFFFF alinea centro
celdas A1 estilo titulo
celdas A3:D3 estilo cabecera
celdas B3 texto "Votos ""2015"""
celdas B4 numero 1234.5 formato "##,##0"
celdas C4 estilo cabecera normal sinrelleno formato "0.00%" numero 0.25
une A1:D1
)");

// A sheet with what the writer must carry: Unicode text in and out of
// Latin-1, numbers stored as RK (integers, hundredths) and as NUMBER, formats,
// fonts, fills, widths, merges, and enough strings to need CONTINUE records.
Hoja hojaDePrueba()
{
    Hoja h;
    h.cargaPlantillaDeTexto(PlantillaCompleta, QStringLiteral("prueba"));
    // Fills A1, which the template only styled; the xls read-back below still finds the title font
    // on it.
    h.ponTexto(1, 1, QStringLiteral("PARTICIPACIÓN - Sant Adrià de Besòs"));
    // Row 5 holds the values the clipboard and xls tests check: text in A, then numbers in B to D.
    h.ponTexto(5, 1, QStringLiteral("Ελλάδα €"));
    h.ponNumero(5, 2, 5433445);    // integer, RK
    h.ponNumero(5, 3, 12.5);       // hundredths, RK
    h.ponNumero(5, 4, 0.1234);     // NUMBER
    h.ponNumero(6, 2, -700000000); // beyond RK's 30 bits
    h.ponNumero(6, 3, 1.0 / 3.0);  // full precision
    h.ponTexto(7, 1, QString());   // an empty grid cell; some readers refuse an empty shared string
    // A Rango reads first row, first column, last row, last column, so {5, 2, 6, 2} is B5:B6;
    // selecciona sets the cells the next formatoNumero changes.
    h.selecciona({5, 2, 6, 2});
    h.formatoNumero(QStringLiteral("##,##0"));
    h.selecciona({5, 3, 5, 3});
    h.formatoNumero(QStringLiteral("##0.00"));
    // D6 gets a format but no value; xlsLeidoDeVuelta checks that the format is still written.
    h.selecciona({5, 4, 6, 4});
    h.formatoNumero(QStringLiteral("0.00%"));
    // Rows 10 to 1209, so 1209 is the last used row, the count freexl and LibreOffice report
    // below.
    for (int i = 0; i < 1200; ++i)
        h.ponTexto(10 + i, 1, QStringLiteral("> Municipi número %1 de l'Hospitalet").arg(i));
    return h;
}

// A device with room for 'cabe' bytes that then refuses more, as a full
// disk does.
class DispositivoLleno : public QIODevice
{
  public:
    // cabe is the total number of bytes the device takes before it fails.
    explicit DispositivoLleno(qint64 cabe) : cabe_(cabe) {}

  protected:
    // The device only writes; any read fails.
    qint64 readData(char *, qint64) override { return -1; }
    // Takes as much as is left and reports a short write when largo is larger. Once nothing is
    // left, each call fails with -1 and an error string. Example: with cabe 1000, a 1500-byte
    // write returns 1000 and the next write fails.
    qint64 writeData(const char *, qint64 largo) override
    {
        if (cabe_ <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 n = std::min(largo, cabe_);
        cabe_ -= n;
        return n;
    }

  private:
    qint64 cabe_;
};

} // namespace

class TstHoja : public QObject
{
    Q_OBJECT

  private slots:
    // textoMostrado follows this locale, which gives 1.235 and 25,00% below.
    void init() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void plantillaCompleta()
    {
        Hoja h;
        h.cargaPlantillaDeTexto(PlantillaCompleta, QStringLiteral("prueba"));
        QCOMPARE(h.nombre, QStringLiteral("Resultados ñ"));
        QCOMPARE(h.fuentePorDefecto.puntos, 9.0);
        // Columns count from 1: column 1 is A with 38, and column 4 is D, inside B:D with 12.5.
        QCOMPARE(h.ancho(1), 38.0);
        QCOMPARE(h.ancho(4), 12.5);
        // Column E is named in no ancho line, so it keeps the default width.
        QCOMPARE(h.ancho(5), Hoja::AnchoPorDefecto);
        QCOMPARE(h.uniones(), QList<Rango>{*Rango::lee(QStringLiteral("A1:D1"))});

        const hoja::Celda *titulo = h.celda(1, 1);
        QVERIFY(titulo);
        // A1 only gets a style from the template, so it holds no value.
        QVERIFY(!titulo->valor.isValid());
        QCOMPARE(titulo->estilo.fuente.nombre, QStringLiteral("Liberation Sans"));
        QCOMPARE(titulo->estilo.fuente.puntos, 14.0);
        QVERIFY(titulo->estilo.fuente.negrita);

        const hoja::Celda *b3 = h.celda(3, 2);
        QCOMPARE(b3->valor.toString(), QStringLiteral("Votos \"2015\""));
        // B3 takes cabecera through A3:D3 and then gets its text; the text keeps the fill and
        // alignment.
        QCOMPARE(b3->estilo.relleno, std::optional<QColor>(QColor(0x1C, 0x45, 0x77)));
        QCOMPARE(b3->estilo.alineacion, hoja::Alineacion::Centro);
        // A cell the template only styles keeps the default font it set.
        QCOMPARE(h.celda(3, 4)->estilo.fuente.nombre, QStringLiteral("Arial"));

        // Later properties override those of the named style.
        const hoja::Celda *c4 = h.celda(4, 3);
        // C4 takes cabecera, then normal and sinrelleno clear its bold and fill, and numero comes
        // after formato and still shows with it.
        QVERIFY(c4->esNumero());
        QVERIFY(!c4->estilo.fuente.negrita);
        QVERIFY(!c4->estilo.relleno);
        // 0.25 with 0.00% shows as 25,00%, and 1234.5 with ##,##0 rounds to 1.235.
        QCOMPARE(h.textoMostrado(4, 3), QStringLiteral("25,00%"));
        QCOMPARE(h.textoMostrado(4, 2), QStringLiteral("1.235"));
    }

    void erroresDePlantilla_data()
    {
        // Each row pairs a bad template with a fragment the error text must hold: a line number,
        // the offending token in quotes, or the limit broken.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("vacía") << "# nada\n"
                               << "vacía";
        QTest::newRow("sin cabecera") << "hoja \"x\"\n"
                                      << "línea 1";
        QTest::newRow("versión") << "vts 2\n"
                                 << "línea 1";
        QTest::newRow("instrucción") << "vts 1\n\nborra A1\n"
                                     << "línea 3";
        // Rows start at 1, so A0 is no cell.
        QTest::newRow("rango") << "vts 1\nceldas A0 texto \"x\"\n"
                               << "\"A0\"";
        QTest::newRow("rango al revés") << "vts 1\nceldas C3:A1 negrita\n"
                                        << "\"C3:A1\"";
        // IV is column 256, the last; IW lies outside the sheet.
        QTest::newRow("fuera de la hoja") << "vts 1\nceldas IW1 negrita\n"
                                          << "\"IW1\"";
        QTest::newRow("comillas") << "vts 1\nceldas A1 texto \"abierto\n"
                                  << "comillas";
        // The template takes only a point as decimal mark, even under the Spanish locale set in
        // init.
        QTest::newRow("número") << "vts 1\nceldas A1 numero 1,5\n"
                                << "\"1,5\"";
        QTest::newRow("color") << "vts 1\nceldas A1 relleno azul\n"
                               << "\"azul\"";
        QTest::newRow("estilo sin definir") << "vts 1\nceldas A1 estilo titulo\n"
                                            << "\"titulo\"";
        QTest::newRow("falta valor") << "vts 1\nceldas A1 formato\n"
                                     << "\"formato\"";
        QTest::newRow("propiedad") << "vts 1\nceldas A1 subrayado\n"
                                   << "\"subrayado\"";
        // B1:B2 overlaps A1:C1 at B1, so the second merge fails on its own line.
        QTest::newRow("uniones solapadas") << "vts 1\nune A1:C1\nune B1:B2\n"
                                           << "línea 3";
        QTest::newRow("ancho") << "vts 1\nancho A 0\n"
                               << "ancho";
        // The name has 34 characters, and the message must name the limit of 31.
        QTest::newRow("nombre de hoja") << "vts 1\nhoja \"0123456789012345678901234567890123\"\n"
                                        << "31";
        // What the workbook cannot hold: a font name or a number format too long.
        QTest::newRow("nombre de fuente") << "vts 1\nfuente \"" + QString(32, u'x') + "\" 10\n"
                                          << "31";
        QTest::newRow("fuente de celda") << "vts 1\nceldas A1 fuente \"\"\n"
                                         << "31";
        // A1:IV256 spans 256 columns by 256 rows, 65536 cells, the number the message must name.
        QTest::newRow("demasiadas celdas") << "vts 1\nceldas A1:IV256 negrita\nceldas A1:A2 negrita\n"
                                           << "65536";
        // A 256-character format is one past the 255 in the message.
        QTest::newRow("formato largo") << "vts 1\nceldas A1 formato \"" + QString(256, u'0') + "\"\n"
                                       << "255";
    }

    // A bad template names itself and the line, and leaves the sheet as it was.
    void erroresDePlantilla()
    {
        QFETCH(QString, texto);
        QFETCH(QString, motivo);
        Hoja h;
        // A value set before loading lets the last check prove that a failed load changes nothing.
        h.ponTexto(2, 2, QStringLiteral("anterior"));
        try {
            h.cargaPlantillaDeTexto(texto, QStringLiteral("mala.vts"));
            QFAIL("no error");
        } catch (const hoja::ErrorHoja &e) {
            QVERIFY2(e.descripcion().contains(QStringLiteral("mala.vts")), qPrintable(e.descripcion()));
            QVERIFY2(e.descripcion().contains(motivo), qPrintable(e.descripcion()));
        }
        QCOMPARE(h.textoMostrado(2, 2), QStringLiteral("anterior"));
    }

    void plantillaQueNoSePuedeLeer_data()
    {
        QTest::addColumn<QByteArray>("contenido"); // empty: no file at all
        QTest::addColumn<QString>("motivo");
        QTest::newRow("no existe") << QByteArray() << "No se puede leer";
        // Both rows hold bytes that are not valid UTF-8, so the message must name the encoding.
        QTest::newRow("no es UTF-8") << QByteArray("vts 1\ncelda A1 texto \"\xff\xfe\"\n") << "UTF-8";
        QTest::newRow("binario") << QByteArray("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8) << "UTF-8";
    }

    void plantillaQueNoSePuedeLeer()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(QString, motivo);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("hojaCopiaPrueba.vts"));
        // An empty contenido writes no file, so the path does not exist.
        if (!contenido.isEmpty()) {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenido);
        }
        Hoja h;
        // Loads twice: the macro checks only the exception type, and the second call lets the test
        // read its text.
        QVERIFY_THROWS_EXCEPTION(hoja::ErrorHoja, h.cargaPlantilla(ruta));
        try {
            h.cargaPlantilla(ruta);
        } catch (const hoja::ErrorHoja &e) {
            QVERIFY(e.descripcion().contains(ruta));
            QVERIFY2(e.descripcion().contains(motivo), qPrintable(e.descripcion()));
        }
    }

    // The text is what the cells show; the HTML carries the values and formats.
    void cargaDelPortapapeles()
    {
        Hoja h = hojaDePrueba();
        // Rows 3 to 5, columns A to D.
        const Rango rango{3, 1, 5, 4};
        // One line per row, tabs between cells and a newline after each row; empty cells give
        // empty fields, and numbers appear as textoMostrado shows them, grouped and with a comma.
        QCOMPARE(hoja::textoTabulado(h, rango), QStringLiteral("\tVotos \"2015\"\t\t\n"
                                                               "\t1.235\t25,00%\t\n"
                                                               "Ελλάδα €\t5.433.445\t12,50\t12,34%\n"));
        const QString html = hoja::tablaHtml(h, rango);
        // The HTML keeps raw values with a point in x:num and sdval whatever the locale, and
        // shortens ##,##0 to #,##0.
        QVERIFY(html.contains(QStringLiteral("x:num=\"5433445\" sdval=\"5433445\" sdnum=\"1033;0;#,##0\"")));
        QVERIFY(html.contains(QStringLiteral("sdval=\"0.1234\" sdnum=\"1033;1033;0.00%\"")));
        QVERIFY(html.contains(QStringLiteral(">Votos &quot;2015&quot;</td>")));
        // Text stays text where it reads as a number.
        QVERIFY(html.contains(QStringLiteral("<td sdnum=\"1033;0;@\" style=")));
        QVERIFY(html.contains(QStringLiteral("mso-number-format:&quot;\\@&quot;")));
        // The number formats as spreadsheets write them in HTML: inside the
        // CSS string only a backslash and a quote escaped.
        QVERIFY(html.contains(QStringLiteral("mso-number-format:&quot;#,##0&quot;")));
        QVERIFY(html.contains(QStringLiteral("mso-number-format:&quot;0.00%&quot;")));
        QVERIFY(html.contains(QStringLiteral("background-color:#1c4577")));
        // Row 1 lies outside the range: its merge does not show.
        QVERIFY(!html.contains(QStringLiteral("colspan")));
        // Row 1 alone holds the whole A1:D1 merge, so its first cell spans four columns.
        QVERIFY(hoja::tablaHtml(h, {1, 1, 1, 4}).contains(QStringLiteral("<td colspan=\"4\"")));

        // The clipboard gets the same text and HTML, plus a workbook under the
        // hoja::TipoLibroBiff8 type.
        hoja::copiaAlPortapapeles(h, rango);
        const QMimeData *datos = QGuiApplication::clipboard()->mimeData();
        QVERIFY(datos);
        QCOMPARE(datos->text(), hoja::textoTabulado(h, rango));
        QCOMPARE(datos->html(), html);
        // The workbook holds the range alone, from A1, with its formats.
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("portapapeles.xls"));
        {
            QFile f(ruta);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(datos->data(hoja::TipoLibroBiff8));
        }
        const fixtures::LibroXlrd xl = fixtures::leeConXlrd(ruta);
        QVERIFY2(xl.error.isEmpty(), qPrintable(xl.error));
        // The workbook restarts at A1: B3 lands at {1, 2}, A5 at {3, 1} and D5 at {3, 4}, and row
        // 6 lies outside, so {4, 1} is absent.
        QCOMPARE(xl.celdas.value({1, 2}).value(QStringLiteral("valor")).toString(),
                 QStringLiteral("Votos \"2015\""));
        QCOMPARE(xl.celdas.value({3, 1}).value(QStringLiteral("valor")).toString(),
                 QStringLiteral("Ελλάδα €"));
        QCOMPARE(xl.celdas.value({3, 4}).value(QStringLiteral("valor")).toDouble(), 0.1234);
        QCOMPARE(xl.celdas.value({3, 4}).value(QStringLiteral("formato")).toString(),
                 QStringLiteral("0.00%"));
        QVERIFY(!xl.celdas.contains({4, 1}));

        // Literal text of a format keeps its own escapes and quotes.
        h.selecciona({5, 2, 5, 2});
        h.formatoNumero(QStringLiteral("0\\ \"votos\""));
        QVERIFY(hoja::tablaHtml(h, rango).contains(
            QStringLiteral("mso-number-format:&quot;0\\\\ \\&quot;votos\\&quot;&quot;")));
    }

    // Formats in the HTML: the shortest spelling of a plain format (which is
    // what some spreadsheets' paste takes) and, in sdnum, the nearest format
    // LibreOffice has built in; any other format as it is.
    void formatosEnElHtml_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("sdnum");
        // Each row gives the format set, its expected spelling in mso-number-format, and the
        // expected sdnum value.
        QTest::newRow("share") << "##0.00%"
                               << "0.00%"
                               << "1033;1033;0.00%";
        QTest::newRow("grouped share") << "#,##0.00%"
                                       << "#,##0.00%"
                                       << "1033;1033;0.00%";
        QTest::newRow("count") << "##,##0"
                               << "#,##0"
                               << "1033;0;#,##0";
        // #,### keeps its last # in mso-number-format, but sdnum uses #,##0, the nearest built-in
        // format.
        QTest::newRow("seats, blank for 0") << "##,###"
                                            << "#,###"
                                            << "1033;0;#,##0";
        QTest::newRow("points") << "##0.00"
                                << "0.00"
                                << "1033;0;0.00";
        QTest::newRow("long grouping") << "#,###,##0"
                                       << "#,##0"
                                       << "1033;0;#,##0";
        // Leading zeros have no shorter spelling, so the code stays as written, and sdnum takes
        // #,##0.00.
        QTest::newRow("leading zeros") << "00,000.0"
                                       << "00,000.0"
                                       << "1033;0;#,##0.00";
        QTest::newRow("literal text") << "0\" votos\""
                                      << "0\" votos\""
                                      << "1033;0;0\" votos\"";
    }
    void formatosEnElHtml()
    {
        QFETCH(QString, formato);
        QFETCH(QString, codigo);
        QFETCH(QString, sdnum);
        Hoja h;
        h.ponNumero(1, 1, 0.5);
        h.formatoNumero(formato);
        const QString html = hoja::tablaHtml(h, {1, 1, 1, 1});
        QString css;
        // Builds the expected CSS string by escaping only double quotes, then HTML-escapes the
        // whole property as tablaHtml writes it. Example: 0" votos" becomes 0\" votos\", and in
        // the HTML &quot;0\&quot; votos\&quot;&quot;.
        for (const QChar c : codigo)
            css += (c == u'"' ? QStringLiteral("\\\"") : QString(c));
        QVERIFY2(html.contains(QStringLiteral("mso-number-format:\"%1\"").arg(css).toHtmlEscaped()),
                 qPrintable(html));
        QVERIFY2(html.contains(QStringLiteral(" sdnum=\"%1\"").arg(sdnum.toHtmlEscaped())), qPrintable(html));
    }

    // The range alone, from A1: widths and merges move with it, a merge that
    // starts outside keeps its part inside.
    void hojaDelRango()
    {
        const Hoja h = hojaDePrueba();
        // Rows 1 to 5, columns B to C; columns shift left by one, so C5 with 12.5 becomes B5, and
        // the A1:D1 merge is cut to B1:C1, now A1:B1.
        const Hoja r = hoja::hojaDelRango(h, {1, 2, 5, 3});
        QCOMPARE(r.celda(5, 2)->valor, QVariant(12.5));
        QCOMPARE(r.celda(5, 2)->estilo.formato, QStringLiteral("##0.00"));
        QVERIFY(!r.celda(5, 3)); // column D is outside
        QVERIFY(!r.celda(6, 1)); // row 6 too
        QCOMPARE(r.ancho(1), h.ancho(2));
        QCOMPARE(r.uniones(), (QList<Rango>{{1, 1, 1, 2}}));
    }

    // Read back by two independent readers.
    void xlsLeidoDeVuelta()
    {
        const Hoja h = hojaDePrueba();
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("prueba.xls"));
        hoja::guardaXls(h, ruta);

        const fixtures::LibroFreexl fx = fixtures::leeConFreexl(ruta);
        QVERIFY2(fx.error.isEmpty(), qPrintable(fx.error));
        QCOMPARE(fx.hoja, QStringLiteral("Resultados ñ"));
        // The last row written is 10 + 1199 = 1209, and columns A to D give 4.
        QCOMPARE(fx.filas, 10u + 1200u - 1u);
        QCOMPARE(fx.columnas, (unsigned short)4);
        QCOMPARE(fx.celdas.value({1, 1}).toString(), QStringLiteral("PARTICIPACIÓN - Sant Adrià de Besòs"));
        QCOMPARE(fx.celdas.value({5, 1}).toString(), QStringLiteral("Ελλάδα €"));
        QCOMPARE(fx.celdas.value({5, 2}).toDouble(), 5433445.0);
        QCOMPARE(fx.celdas.value({5, 3}).toDouble(), 12.5);
        QCOMPARE(fx.celdas.value({5, 4}).toDouble(), 0.1234);
        QCOMPARE(fx.celdas.value({6, 2}).toDouble(), -700000000.0);
        QCOMPARE(fx.celdas.value({6, 3}).toDouble(), 1.0 / 3.0);
        QCOMPARE(fx.celdas.value({4, 2}).toDouble(), 1234.5);
        // The empty text in A7 gives no typed cell to the reader.
        QVERIFY(!fx.tipos.contains({7, 1}));
        QCOMPARE(fx.celdas.value({1209, 1}).toString(),
                 QStringLiteral("> Municipi número 1199 de l'Hospitalet"));
        // Each of the 1200 strings is checked against what the sheet shows, so a string the writer
        // corrupts fails with its row.
        for (int i = 0; i < 1200; ++i) {
            if (fx.celdas.value({10 + i, 1}).toString() != h.textoMostrado(10 + i, 1))
                QFAIL(qPrintable(QStringLiteral("row %1").arg(10 + i)));
        }

        const fixtures::LibroXlrd xl = fixtures::leeConXlrd(ruta);
        QVERIFY2(xl.error.isEmpty(), qPrintable(xl.error));
        auto formato = [&](int f, int c) {
            return xl.celdas.value({f, c}).value(QStringLiteral("formato")).toString();
        };
        // xlrd gets the formats as set, without the shortening used in the HTML.
        QCOMPARE(formato(5, 2), QStringLiteral("##,##0"));
        QCOMPARE(formato(5, 3), QStringLiteral("##0.00"));
        QCOMPARE(formato(5, 4), QStringLiteral("0.00%"));
        QCOMPARE(formato(6, 4), QStringLiteral("0.00%")); // formatted, no content
        // A cell whose format was never set reads as General.
        QCOMPARE(formato(5, 1), QStringLiteral("General"));
        const QJsonObject titulo = xl.celdas.value({1, 1});
        QCOMPARE(titulo.value(QStringLiteral("fuente")).toString(), QStringLiteral("Liberation Sans"));
        QCOMPARE(titulo.value(QStringLiteral("puntos")).toDouble(), 14.0);
        QVERIFY(titulo.value(QStringLiteral("negrita")).toBool());
        QCOMPARE(xl.celdas.value({3, 2}).value(QStringLiteral("relleno")).toString(),
                 QStringLiteral("#1c4577"));
        QCOMPARE(xl.celdas.value({3, 3}).value(QStringLiteral("relleno")).toString(),
                 QStringLiteral("#1c4577"));
        QCOMPARE(xl.celdas.value({5, 2}).value(QStringLiteral("relleno")).toString(), QString());
        // xls widths count 1/256 of a character: 38 gives 9728, and 12.5 gives 12 * 256 + 128 =
        // 3200.
        QCOMPARE(xl.anchos.value(1), 38 * 256);
        QCOMPARE(xl.anchos.value(3), 12 * 256 + 128);
        QCOMPARE(xl.uniones, QStringList{QStringLiteral("A1:D1")});
    }

    // A save that fails names the path and its cause, and leaves nothing.
    void unFalloDeEscrituraDiceLaRutaYLaCausa()
    {
        QTemporaryDir dir;
        // The folder no-existe is never created, so the save must fail before the file exists.
        const QString ruta = dir.filePath(QStringLiteral("no-existe/libro.xls"));
        try {
            hoja::guardaXls(hojaDePrueba(), ruta);
            QFAIL("no error");
        } catch (const ficheros::ErrorFichero &e) {
            QCOMPARE(e.ruta(), ruta);
            QCOMPARE(int(e.fallo().causa), int(ficheros::Causa::CarpetaInexistente));
        }
        QVERIFY(!QFile::exists(ruta));
    }

    // The writer counts a write done only when the device took every byte: a
    // device that fills up at once or half way, and a buffered file whose
    // bytes cannot reach the disk (/dev/full takes them into the buffer).
    void unDispositivoQueFallaEsUnFallo_data()
    {
        QTest::addColumn<int>("cabe"); // bytes the device takes; -1: /dev/full
        QTest::newRow("lleno") << 0;
        QTest::newRow("a medias") << 1000;
        QTest::newRow("fichero con búfer") << -1;
    }
    void unDispositivoQueFallaEsUnFallo()
    {
        QFETCH(int, cabe);
        Hoja h;
        h.ponTexto(1, 1, QStringLiteral("pequeña"));
        std::unique_ptr<QIODevice> destino;
        // A negative cabe selects /dev/full, and the row is skipped where the system lacks it.
        if (cabe >= 0) {
            destino = std::make_unique<DispositivoLleno>(cabe);
        } else {
            if (!QFile::exists(QStringLiteral("/dev/full")))
                QSKIP("no /dev/full here");
            destino = std::make_unique<QFile>(QStringLiteral("/dev/full"));
        }
        QVERIFY(destino->open(QIODevice::WriteOnly));
        QString motivo;
        // escribeXls reports failure by returning false and filling motivo with a cause.
        QVERIFY(!hoja::escribeXls(h, *destino, &motivo));
        QVERIFY(!motivo.isEmpty());
    }

    // Where LibreOffice is installed: it opens the file with the same values,
    // and reads the clipboard's HTML as numbers, not text.
    void libreOfficeLeeElLibroYElHtml()
    {
        if (fixtures::rutaLibreOffice().isEmpty())
            QSKIP("LibreOffice is not installed");
        const Hoja h = hojaDePrueba();
        QTemporaryDir dir;
        const QString xls = dir.filePath(QStringLiteral("libro.xls"));
        hoja::guardaXls(h, xls);
        QString error;
        // Converts the workbook to CSV with LibreOffice; an empty result comes with error filled.
        const auto filas = fixtures::csvConLibreOffice(xls, &error);
        QVERIFY2(filas, qPrintable(error));
        // 1209 rows, A1 to the last text row, empty rows included.
        QCOMPARE(filas->size(), 1209);
        QCOMPARE(filas->at(0).at(0), QStringLiteral("PARTICIPACIÓN - Sant Adrià de Besòs"));
        // Raw values: no grouping, "." as the point; percentages keep their sign.
        QCOMPARE(filas->at(4), (QStringList{QStringLiteral("Ελλάδα €"), QStringLiteral("5433445"),
                                            QStringLiteral("12.5"), QStringLiteral("12.34%")}));
        QCOMPARE(filas->at(5).at(1), QStringLiteral("-700000000"));

        const QString html = dir.filePath(QStringLiteral("pegado.html"));
        QFile f(html);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Rows 3 to 6, columns A to D: index 1 is row 4 and index 2 is row 5.
        f.write(hoja::tablaHtml(h, {3, 1, 6, 4}).toUtf8());
        f.close();
        // The filter name makes LibreOffice read the file as HTML, as a paste of the clipboard's
        // HTML would.
        const auto pegado = fixtures::csvConLibreOffice(html, &error, QStringLiteral("HTML (StarCalc)"));
        QVERIFY2(pegado, qPrintable(error));
        QCOMPARE(pegado->at(2), (QStringList{QStringLiteral("Ελλάδα €"), QStringLiteral("5433445"),
                                             QStringLiteral("12.5"), QStringLiteral("12.34%")}));
        QCOMPARE(pegado->at(1).at(1), QStringLiteral("1234.5"));
    }
};

QTEST_MAIN(TstHoja)
#include "tst_hoja.moc"
