/*
 * Prints the bar-chart pages: a turnout chart comparing two elections, several layouts of
 * per-candidature results bars and a single-candidature page, plus the scale and header-cell
 * helpers those layouts use. Each page opens a MarcoPagina, returns at once if the document did
 * not start, holds a wait cursor while drawing and closes the frame at the end. Layout numbers sit
 * in constant structs, so one routine serves several variants. Shares come from General's globals
 * and a DatosGrafico, while names, logos and bar colours are read from the chart window's
 * controls. The window's refill callback loads those controls for rows 0 onward or 6 onward, so
 * pages refill before reading and then return the window to the row it showed.
 */
#include "printing/pages/PaginasBarras.h"

#include "estado/General.h"
#include "estado/Idioma.h"
#include "platform/format/Formato.h"
#include "platform/ui/CursorEspera.h"
#include "printing/pages/Dibujo.h"
#include "tables/F_Candidatura.h"
#include "ventanas/Ventana.h"

#include <QWidget>
#include <cmath>
#include <optional>

using General::RGB;
using Idioma::Texto;

namespace paginas
{

namespace
{

constexpr std::int32_t Blanco = RGB(255, 255, 255);

// The value goes through fmt::formatea with this pattern and gets a percent sign, as every bar
// label is written.
QString porcentaje(double v)
{
    return fmt::formatea(v, QStringLiteral("##0.#0")) + u'%';
}

// Asks the window to load its bar controls starting at row inicio; a DatosGrafico without the
// callback leaves the window unchanged.
void rellena(const DatosGrafico &d, QWidget *ventana, std::int16_t inicio)
{
    if (d.PintaBarrasEscrutinio)
        d.PintaBarrasEscrutinio(ventana, inicio);
}

// ---------------------------------------------------------------- turnout chart

struct DisenoParticipacion {
    double x0, x1, x2;          // frame: 2015 half x0-x1, 2011 half x1-x2
    double arriba, cero, abajo; // frame top, zero line, frame bottom
    // Top and bottom of the coloured year bands, which straddle the frame's top edge (Normal: 4065
    // to 4465 against a top at 4415).
    double bandaArriba, bandaAbajo;
    int plumaBandas;                // pen style of the year bands
    std::optional<int> plumaBarras; // pen style set before the bars (none: keep)
    double yAnios;                  // current Y of the year labels
    QString formatoAnios;
    // Whether a % caption is printed 300 above the axis's first label.
    bool filaPorcentaje;
    // Current Y of the axis label for 100; each lower label is 300 further down.
    double yValores;
    QString columnaEje;
    // Left x of the 14 h, 18 h and final-turnout bars for each election; the abstention bar reuses
    // the third x.
    std::array<double, 3> xActual, xAnterior;
    double anchoActual, anchoAnterior;
    double subidaEtiqueta; // value label above a rising bar's top
    double margenEtiqueta; // label column width = X + this
    double yLeyenda;
};

// Full-size layout: with the zero line at 7700 and 30 per point, 100 % rises to 4700, inside the
// frame top at 4415, and 100 % abstention falls to 10700, above the bottom at 10985.
const DisenoParticipacion Normal{2000,
                                 6000,
                                 10000,
                                 4415,
                                 7700,
                                 10985,
                                 4065,
                                 4465,
                                 5,
                                 5,
                                 4150,
                                 QStringLiteral("3200|<4000|<3500;"),
                                 true,
                                 4588,
                                 QStringLiteral(">1500;"),
                                 {2500, 3500, 4500},
                                 {6500, 7500, 8500},
                                 970,
                                 970,
                                 230,
                                 300,
                                 11700};
// Compact layout: 3000-wide halves instead of 4000, zero at 6700 so 100 % reaches 3700 and 9700,
// no % caption, and the bars keep the pen already in force.
const DisenoParticipacion Compacto{2500,
                                   5500,
                                   8500,
                                   3415,
                                   6700,
                                   9985,
                                   3165,
                                   3465,
                                   0,
                                   std::nullopt,
                                   3180,
                                   QStringLiteral("3200|<3000|<2500;"),
                                   false,
                                   3588,
                                   QStringLiteral(">2000;"),
                                   {2500, 3750, 4750},
                                   {5750, 6750, 7700},
                                   750,
                                   500,
                                   200,
                                   100,
                                   10700};

// Series colours: 14 h, 18 h, final turnout, abstention.
constexpr std::int32_t ColoresSerie[4] = {RGB(166, 202, 240), RGB(61, 88, 167), RGB(0, 0, 128),
                                          RGB(128, 0, 128)};

// Draws one election's three bars up from the zero line and, with the final turnout, an abstention
// bar downward; e picks the current (0) or previous (1) election's x positions, width and values.
void barrasEleccion(impresion::ControlImpresion &vs, const DisenoParticipacion &d, int e)
{
    const std::array<double, 3> &xs = e == 0 ? d.xActual : d.xAnterior;
    const double anchoBarra = e == 0 ? d.anchoActual : d.anchoAnterior;
    // Each bar's value label is a one-cell right-aligned table row, written at current X 1000,
    // whose width is the bar's x plus margenEtiqueta.
    const auto barra = [&](int serie, double x, double y2, double yEtiqueta, double v) {
        vs.setColorBrocha(ColoresSerie[serie]);
        rectangulo(vs, x, d.cero, x + anchoBarra, y2);
        vs.setXActual(1000);
        filaTabla(vs, yEtiqueta, QStringLiteral(">%1;").arg(ancho(x + d.margenEtiqueta)), {porcentaje(v)});
    };
    const float valores[3] = {General::PPresencia14Ambito[std::size_t(e)],
                              General::PPresencia18Ambito[std::size_t(e)],
                              General::PVotosAmbito[std::size_t(e)]};
    for (int serie = 0; serie < 3; ++serie) {
        const double v = valores[serie];
        // Values of -1 or less, and NaN, skip that series.
        if (!(v > -1))
            continue;
        // 30 units per point upward: in Normal, v = 40 gives y2 = 7700 - 1200 = 6500, with the
        // label 230 higher at 6270.
        const double y2 = d.cero - 30 * v;
        barra(serie, xs[std::size_t(serie)], y2, y2 - d.subidaEtiqueta, v);
        // Only after the final turnout: abstention is 100 minus it, drawn down from zero at the
        // same x with its label 50 below the bar end; 65 % turnout gives a = 35 and a bar down to
        // 7700 + 1050 = 8750.
        if (serie == 2) {
            const float a = 100.0f - valores[2];
            const double y2a = d.cero + 30 * double(a);
            barra(3, xs[2], y2a, y2a + 50, a);
        }
    }
}

// Legend of the four series, from x 1750 under the chart, its first row at
// y, in the font in force. The swatches stand 2250 apart in one row when
// every label ends before the next swatch; the language's texts are often
// longer, and then the entries go in two columns (at 1750 and 6250) or one,
// in rows 600 apart. A label's cell ends where the next swatch begins (the
// last of a row at the right margin), so no label can run into a swatch.
void leyendaParticipacion(impresion::ControlImpresion &vs, double y)
{
    // Ids passed to Texto for the four labels, in the order of ColoresSerie.
    static const int textos[4] = {10150, 10200, 13, 15};
    constexpr double izquierda = 1750, tramo = 9000, lado = 500, separacion = 100, paso = 600;
    // Right edge of the printable area, where the last column's labels may end.
    const double borde = vs.anchoPagina() - vs.margenDerecho();
    QStringList etiquetas;
    for (int t : textos)
        etiquetas << u' ' + Texto(t);
    // Column starts split the 9000 span evenly: four columns start at 1750, 4000, 6250 and 8500,
    // two at 1750 and 6250.
    const auto x = [&](int columna, int columnas) { return izquierda + columna * tramo / columnas; };
    const auto fin = [&](int columna, int columnas) {
        return columna + 1 < columnas ? x(columna + 1, columnas) - separacion : borde;
    };
    // A layout fits when every label, after its swatch and the table's cell spacing, ends before
    // its column's end.
    const auto caben = [&](int columnas) {
        for (int i = 0; i < 4; ++i) {
            const int c = i % columnas;
            if (x(c, columnas) + lado + vs.espacioTablaX() + vs.anchoTexto(etiquetas[i]) > fin(c, columnas))
                return false;
        }
        return true;
    };
    int columnas = 4;
    // Tries 4, then 2, then 1 columns; one column is kept even when a label still overruns.
    while (columnas > 1 && !caben(columnas))
        columnas /= 2;
    for (int i = 0; i < 4; ++i) {
        const int c = i % columnas;
        const double xi = x(c, columnas);
        // Entry i goes to column i % columnas and row i / columnas, so with two columns the
        // abstention entry is in column 1, 600 below the first row.
        const double yi = y + (i / columnas) * paso;
        vs.setColorBrocha(ColoresSerie[i]);
        rectangulo(vs, xi, yi, xi + lado, yi + lado);
        // The empty first cell runs from the left margin to the swatch's right edge, so the label
        // cell begins just after the swatch and ends at the column end; the text row is placed 150
        // below the swatch top.
        filaTabla(vs, yi + 150,
                  QStringLiteral("%1|<%2;")
                      .arg(ancho(xi + lado - vs.margenIzquierdo()))
                      .arg(ancho(fin(c, columnas) - xi - lado)),
                  {QString(), etiquetas[i]});
    }
}

// Prints one turnout page in layout d: the frame in four quadrants, the year bands and labels, the
// axis from 100 to -100, the bars of one or both elections and the legend.
void paginaParticipacion(HojaImpresion &hoja, const DisenoParticipacion &d)
{
    MarcoPagina marco(hoja, ClasePagina::Barras);
    if (!marco.abierta())
        return;
    impresion::ControlImpresion &vs = hoja.vs();
    ui::CursorEspera espera;
    // Frame, split at the zero line.
    vs.setEstiloPluma(0);
    vs.setEstiloBrocha(1);
    // Four boxes: each election's half, above and below the zero line.
    rectangulo(vs, d.x0, d.arriba, d.x1, d.cero);
    rectangulo(vs, d.x1, d.arriba, d.x2, d.cero);
    rectangulo(vs, d.x0, d.cero, d.x1, d.abajo);
    rectangulo(vs, d.x1, d.cero, d.x2, d.abajo);

    vs.setTamanoFuente(8);
    vs.setNegrita(false);
    vs.setAlineacionTexto(0);
    vs.setColorTexto(0);
    vs.setXActual(1000);
    vs.setBordeTabla(0);

    // Year bands.
    vs.setEstiloBrocha(0);
    vs.setEstiloPluma(d.plumaBandas);
    vs.setColorBrocha(General::ColorEleccionActual);
    rectangulo(vs, d.x0, d.bandaArriba, d.x1, d.bandaAbajo);
    vs.setColorBrocha(General::ColorEleccionAnterior);
    rectangulo(vs, d.x1, d.bandaArriba, d.x2, d.bandaAbajo);
    vs.setEstiloPluma(0);
    vs.setEstiloBrocha(1);

    // Year labels: 2015 white on its band, 2011 black on its band.
    vs.setYActual(d.yAnios);
    vs.setColorTexto(Blanco);
    vs.setNegrita(true);
    vs.setTamanoFuente(10);
    // The 2015 row is printed in white, then Y is put back so the 2011 row, in black, lands on the
    // same line; each row fills only its own year's cell.
    const auto yGuardada = std::int16_t(vs.yActual());
    vs.anadeTabla(d.formatoAnios, QString(), QStringLiteral("|2015|;"), Blanco, 0, true);
    vs.setColorTexto(0);
    vs.setYActual(yGuardada);
    vs.anadeTabla(d.formatoAnios, QString(), QStringLiteral("||2011;"), Blanco, 0, true);

    // Axis: 100 down to -100.
    vs.setNegrita(false);
    vs.setTamanoFuente(8);
    // Only Normal prints the % caption.
    if (d.filaPorcentaje) {
        vs.setXActual(600);
        filaTabla(vs, d.yValores - 300, d.columnaEje, {QStringLiteral("%")});
    }
    double y = d.yValores;
    vs.setYActual(y);
    // Twenty-one labels 300 apart: in Normal 100 stands at 4588 and -100 at 10588; X returns to
    // 600 after each row.
    for (int v = 100; v >= -100; v -= 10) {
        vs.tabla(d.columnaEje, {{fmt::formatea(double(v), QStringLiteral("###0"))}});
        y += 300;
        vs.setYActual(y);
        vs.setXActual(600);
    }

    // Bars; the previous election only with a census.
    vs.setEstiloBrocha(0);
    // Compacto leaves this empty, keeping the solid pen set at the end of the year bands.
    if (d.plumaBarras)
        vs.setEstiloPluma(*d.plumaBarras);
    barrasEleccion(vs, d, 0);
    // The previous election's bars are drawn only when its census is positive.
    if (General::CensoAmbito[1] > 0)
        barrasEleccion(vs, d, 1);

    vs.setTamanoFuente(10);
    vs.setNegrita(true);
    leyendaParticipacion(vs, d.yLeyenda);
    // The cursor is restored before the document ends.
    espera.restaura();
    marco.cierra();
}

// ---------------------------------------------------------------- results bars

// Layout of one of the results bar pages.
struct DisenoEscrutinio {
    double primeraFila;    // first row's top below T
    double paso;           // between row tops
    bool dosElecciones;    // 2011 bar under the 2015 one
    bool plumaGris;        // pen RGB(150,150,150) for each row, none before the first
    bool plumaPropia;      // each bar outlined in its own colour
    double desplazaBarra;  // bars start this far right of B
    double barraActual[2]; // top and bottom of the 2015 bar, from the row top
    // Top and bottom of the 2011 bar from the row top, read only when dosElecciones is set.
    double barraAnterior[2];
    double finMarco[2]; // frame bottom from the row top, first and second group
    // Y of the party-name row from the row top, for the first and the second group.
    double yNombre[2];
    QString columnaNombre;  // "<8200", "<6840", "<~6840"
    bool cortaNombre;       // cut names longer than 150 characters
    int nivelMaximoSegundo; // second group up to this scope level
    bool leyenda;
    double desplazaLeyenda; // legend boxes below the next row's top
    // Height of each legend box and the distance between the two boxes' tops.
    double altoLeyenda;
    double pasoLeyenda;
};

// Single-election rows 965 apart in an 8200 name column, long names cut, second group only at
// scope level 0.
const DisenoEscrutinio Principal{
    1020, 965, false, false, false, 0, {0, 330}, {0, 0}, {450, 480}, {450, 450}, QStringLiteral("<8200"),
    true, 0,   false, 0,     0,     0};
// Like Principal but with a grey pen per row, a narrower name column and a second group up to
// scope level 2.
const DisenoEscrutinio Antiguo1{
    900,   965, false, true, false, 0, {-72, 278}, {0, 0}, {450, 480}, {470, 500}, QStringLiteral("<6840"),
    false, 2,   false, 0,    0,     0};
// Two elections per row, 1022 apart, with a year legend after the last row.
const DisenoEscrutinio Antiguo2{800,
                                1022,
                                true,
                                false,
                                false,
                                0,
                                {-72, 158},
                                {185, 415},
                                {450, 480},
                                {470, 500},
                                QStringLiteral("<6840"),
                                false,
                                2,
                                true,
                                0,
                                171,
                                196};
// Two elections with each bar outlined in its colour, bars shifted 5 right, the legend 150 below
// the next row top, and a lowered bottom margin plus an extra rule on opening.
const DisenoEscrutinio Antiguo3{500,
                                1022,
                                true,
                                false,
                                true,
                                5,
                                {-72, 213},
                                {270, 555},
                                {586, 586},
                                {598, 598},
                                QStringLiteral("<~6840"),
                                false,
                                0,
                                true,
                                150,
                                285,
                                335};

// Brush colours of the 2015 and 2011 bars, read from the window's first bar controls.
struct ColoresBarras {
    std::int32_t actual;
    std::int32_t anterior;
};

// Writes v as a percentage in the third cell, after an empty 780 + e.s cell and an empty 6600
// cell; e.s is 66 or 132.
void textoValor(impresion::ControlImpresion &vs, const EscalaBarras &e, double y, double v)
{
    filaTabla(vs, y, QStringLiteral("%1|6600|>1500;").arg(780 + e.s), {QString(), QString(), porcentaje(v)});
}

// With plumaPropia the outline takes the bar's colour and is set back to 0 after, so later shapes
// keep a black pen.
void barra(impresion::ControlImpresion &vs, const DisenoEscrutinio &d, std::int32_t color, double x,
           double y1, double largo, double y2)
{
    vs.setColorBrocha(color);
    if (d.plumaPropia)
        vs.setColorPluma(color);
    rectangulo(vs, x, y1, x + largo, y2);
    if (d.plumaPropia)
        vs.setColorPluma(0);
}

// Draws one results row at top y: logo, frame, 2015 bar and value, the 2011 bar when the layout
// has it, the party name and the scale. k indexes the data arrays and r names the window controls,
// which for the second group hold rows from 6, so there r = k - 6.
void filaEscrutinio(HojaImpresion &hoja, const DisenoEscrutinio &d, QWidget *ventana,
                    const DatosGrafico &datos, const EscalaBarras &e, const ColoresBarras &c, int k, int r,
                    double y, bool segundo)
{
    impresion::ControlImpresion &vs = hoja.vs();
    const double l = vs.margenIzquierdo();
    // Bars start right of the 880-wide logo column, plus e.s.
    const double b = l + 880 + e.s;
    const int g = segundo ? 1 : 0;
    if (d.plumaGris)
        vs.setColorPluma(RGB(150, 150, 150));
    // A hidden or missing logo gives a null image, and no picture is drawn.
    const QImage logo = imagenVisible(control(ventana, nombreElemento("Logo", r)));
    if (!logo.isNull())
        imagen(vs, logo, l, y - 100, l + 880, y + 780);
    if (d.plumaPropia)
        vs.setColorPluma(0);
    // Row frame 6810 wide from b - 3, from 100 above the row top down to finMarco below it.
    rectangulo(vs, b - 3, y - 100, b + 6807, y + d.finMarco[g]);

    const double v = datos.PVotosActBarras[std::size_t(k)];
    if (v > -1) {
        barra(vs, d, c.actual, b + d.desplazaBarra, y + d.barraActual[0], LargoBarra(v, e, 15),
              y + d.barraActual[1]);
        vs.setNegrita(true);
        vs.setTamanoFuente(10);
        vs.setColorTexto(0);
        // Second-group values are lifted 15.
        textoValor(vs, e, y + d.barraActual[0] - (segundo ? 15 : 0), v);
    }
    if (d.dosElecciones) {
        const double w = datos.PVotosAntBarras[std::size_t(k)];
        if (w > -1) {
            double largo = 0;
            // Second group: the same rule as the 2015 bar. First group: the full 6600 above tope,
            // else w * e.s rounded but at least e.s; with s = 132, w = 0.3 gives 40, raised to
            // 132, and a zero share also gets 132.
            if (segundo)
                largo = LargoBarra(w, e, 15);
            else
                largo =
                    w > e.tope ? LargoBarra(w, e, e.s) : qMax<double>(e.s, w > 0 ? redondea(w * e.s) : e.s);
            barra(vs, d, c.anterior, b + d.desplazaBarra, y + d.barraAnterior[0], largo,
                  y + d.barraAnterior[1]);
            vs.setNegrita(false);
            vs.setTamanoFuente(10);
            vs.setColorTexto(0);
            textoValor(vs, e, y + d.barraAnterior[0], w);
        }
    }

    vs.setXActual(l + 100);
    vs.setNegrita(false);
    vs.setTamanoFuente(8);
    QString nombre = textoDe(ventana, nombreElemento("Lb_Partido", r));
    // Over 150 characters a name keeps its first 145 and ends in " ..."; only Principal cuts.
    if (d.cortaNombre && nombre.size() > 150)
        nombre = nombre.left(145) + QStringLiteral(" ...");
    // An empty cell 808 + e.s wide, then the layout's name column.
    const QString formatoNombre = QStringLiteral("%1|%2;").arg(808 + e.s).arg(d.columnaNombre);
    vs.setYActual(y + d.yNombre[g]);
    vs.setXActual(l + 100);
    vs.tabla(formatoNombre, {{QString(), nombre}});
    // With plumaGris the scale lines are drawn with the grey pen too.
    if (d.plumaGris)
        vs.setColorPluma(RGB(150, 150, 150));
    // The scale goes on after the bars, its top 72 above the row top.
    PintaEscalaBarras(vs, b, y - 72);
}

// Prints one results page in layout d: an axis row, up to 13 rows in two groups, an optional year
// legend, then returns the window to its own first row.
void paginaEscrutinio(HojaImpresion &hoja, const DisenoEscrutinio &d, QWidget *ventana,
                      const DatosGrafico &datos)
{
    impresion::ControlImpresion &vs = hoja.vs();
    std::optional<MarcoPagina> marco;
    // Layouts are told apart by address; only Antiguo3 lowers the margin before the banner and
    // adds a rule.
    if (&d == &Antiguo3) {
        // The bottom margin goes down before the banner and stays so.
        marco.emplace(hoja, ClasePagina::Barras, QString(), [&vs] { vs.setMargenInferior(500); });
    } else {
        marco.emplace(hoja, ClasePagina::Barras);
    }
    if (!marco->abierta())
        return;
    // t is the page's top reference: the Y2 left after the frame opens, or after the extra rule
    // for Antiguo3.
    double t = vs.Y2;
    if (&d == &Antiguo3) {
        hoja.PintaLinea(0, 0, 15);
        t = vs.Y2;
    }
    // The window is loaded from row 0 before its colours, names and logos are read.
    rellena(datos, ventana, 0);
    const ColoresBarras c{colorFondo(control(ventana, QStringLiteral("Votos_act(0)"))),
                          colorFondo(control(ventana, QStringLiteral("Votos_ant(0)")))};
    const double l = vs.margenIzquierdo();
    vs.setXActual(l);
    const double yEje = &d == &Antiguo3 ? t + 200 : t + 500;
    vs.setYActual(yEje);
    ui::CursorEspera espera;
    vs.setAlineacionTexto(0);
    vs.setColorTexto(0);
    vs.setBordeTabla(0);

    // The font size is saved, rounded, and restored after the 8-point axis row.
    const double tamano = redondea(vs.tamanoFuente());
    vs.setTamanoFuente(8);
    const EscalaBarras e = EscalaDe(datos.PVotosActBarras[0]);
    // Eleven cells: 1340, then ten of 660. The labels start with "|", so splitting gives an empty
    // first label and then the ten percentages.
    filaTabla(vs, yEje, QStringLiteral("1340|>660|>660|>660|>660|>660|>660|>660|>660|>660|>660;"),
              e.etiquetas.split(u'|'));
    vs.setTamanoFuente(tamano);

    vs.setAnchoPluma(0);
    vs.setEstiloPluma(0);
    vs.setEstiloBrocha(0);
    vs.setColorBrocha(Blanco);
    if (d.plumaGris)
        vs.setEstiloPluma(5);
    double y = t + d.primeraFila;
    // At most 13 rows, 0 to 12: rows 0-5 form the first group, and rows from 6 form a second that
    // needs an allowed scope level.
    const int n = qMin<int>(datos.UltimaBarra, 12);
    for (int k = 0; k <= qMin(n, 5); ++k, y += d.paso)
        filaEscrutinio(hoja, d, ventana, datos, e, c, k, k, y, false);
    // The window is reloaded from row 6, so its controls 0 onward name rows 6 onward.
    if (General::NivelAmbitoSeleccionado <= d.nivelMaximoSegundo && n >= 6) {
        rellena(datos, ventana, 6);
        for (int k = 6; k <= n; ++k, y += d.paso)
            filaEscrutinio(hoja, d, ventana, datos, e, c, k, k - 6, y, true);
    }
    if (d.leyenda) {
        const QString formato = QStringLiteral("%1|%2;").arg(808 + e.s).arg(d.columnaNombre);
        const std::int32_t colores[2] = {c.actual, c.anterior};
        const char *anios[2] = {"2015", "2011"};
        vs.setNegrita(false);
        vs.setTamanoFuente(8);
        for (int i = 0; i < 2; ++i) {
            const double arriba = y + d.desplazaLeyenda + i * d.pasoLeyenda;
            // Legend boxes sit at the left margin, 880 wide, each with its year in the name
            // column.
            barra(vs, d, colores[i], l, arriba, 880, arriba + d.altoLeyenda);
            filaTabla(vs, arriba, formato, {QString(), QLatin1String(anios[i])});
        }
    }
    // Lets pending events run before the document ends.
    hoja.CedeControl();
    marco->cierra();
    espera.restaura();
    // The window shows again the page it showed, the one its page icons tell.
    rellena(datos, ventana, datos.PrimeraBarraVentana);
}

} // namespace

// Picks one of two scales from the first bar's share. Over 50, s = 66 per point with a cap at 100;
// otherwise s = 132 with a cap at 50. Both give 6600 at the cap (66 × 100 = 132 × 50).
EscalaBarras EscalaDe(double primera)
{
    if (primera > 50)
        return {66, 100, QStringLiteral("|10%|20%|30%|40%|50%|60%|70%|80%|90%|100%")};
    return {132, 50, QStringLiteral("|5%|10%|15%|20%|25%|30%|35%|40%|45%|50%")};
}

// Above the cap the bar is the full 6600; otherwise v * s rounded, never under minimo. With s =
// 132, v = 12.34 gives 1629, and v = 0.05 gives 7, raised to 15.
double LargoBarra(double v, const EscalaBarras &e, double minimo)
{
    if (v > e.tope)
        return 6600;
    return qMax(minimo, redondea(v * e.s));
}

void ImprimeBarrasParticipacion(HojaImpresion &hoja)
{
    paginaParticipacion(hoja, Normal);
}

void ImprimeBarrasParticipacionCompacto(HojaImpresion &hoja)
{
    paginaParticipacion(hoja, Compacto);
}

void ImprimeBarrasEscrutinio(HojaImpresion &hoja, QWidget *ventana, const DatosGrafico &datos)
{
    paginaEscrutinio(hoja, Principal, ventana, datos);
}

void ImprimeBarrasEscrutinioAntiguo1(HojaImpresion &hoja, QWidget *ventana, const DatosGrafico &datos)
{
    paginaEscrutinio(hoja, Antiguo1, ventana, datos);
}

void ImprimeBarrasEscrutinioAntiguo2(HojaImpresion &hoja, QWidget *ventana, const DatosGrafico &datos)
{
    paginaEscrutinio(hoja, Antiguo2, ventana, datos);
}

void ImprimeBarrasEscrutinioAntiguo3(HojaImpresion &hoja, QWidget *ventana, const DatosGrafico &datos)
{
    paginaEscrutinio(hoja, Antiguo3, ventana, datos);
}

void PintaEscalaBarras(impresion::ControlImpresion &vs, double x, double y)
{
    vs.setEstiloBrocha(1);
    vs.setColorBrocha(Blanco);
    vs.setEstiloPluma(2);
    for (int j = 1; j <= 10; ++j)
        linea(vs, x + 660 * j, y - 22, x + 660 * j, y + 248);
    for (int j = 0; j <= 10; ++j)
        linea(vs, x + 660 * j, y + 248, x + 660 * j, y + 518);
    vs.setEstiloPluma(0);
    vs.setEstiloBrocha(0);
}

void PintaEscalaBarrasComparada(impresion::ControlImpresion &vs, const DatosGrafico &datos, int k, int s,
                                double x, double y)
{
    vs.setEstiloBrocha(1);
    vs.setColorBrocha(Blanco);
    vs.setEstiloPluma(2);
    const double d = s == 132 ? 5 : 10;
    const bool entrada = k >= 0 && k < int(datos.PVotosActBarras.size());
    int m = entrada ? 1 + int(std::floor(datos.PVotosActBarras[std::size_t(k)] / d)) : 1;
    m = qMin(m, 10);
    for (int j = m; j <= 10; ++j)
        linea(vs, x + 660 * j, y - 22, x + 660 * j, y + 320);
    if (entrada) {
        const double w = datos.PVotosAntBarras[std::size_t(k)];
        int m2 = w > -1 ? 1 + int(std::floor(w / d)) : 1;
        m2 = qMin(m2, 10);
        if (m2 < 10)
            for (int j = m2; j <= 10; ++j)
                linea(vs, x + 660 * j, y + 320, x + 660 * j, y + 662);
    }
    vs.setEstiloPluma(0);
    vs.setEstiloBrocha(0);
}

// Thirteen white header cells side by side from the left margin, 8835 wide in all, each 342 high
// from 28 above y.
void PintaCeldasCabecera(impresion::ControlImpresion &vs, double y)
{
    vs.setEstiloBrocha(1);
    vs.setColorBrocha(Blanco);
    static const int anchos[13] = {1653, 513, 627, 513, 627, 513, 627, 513, 627, 513, 627, 513, 969};
    double x = vs.margenIzquierdo();
    for (int a : anchos) {
        rectangulo(vs, x, y - 28, x + a, y + 314);
        x += a;
    }
    vs.setEstiloBrocha(0);
}

// ---------------------------------------------------------------- earlier layout

namespace
{

// Merged cells up to where a share's bar reaches, then single cells.
void celdas(impresion::ControlImpresion &vs, double a, double y1, double y2, int c)
{
    // c cells merged into one box 1140 * c wide, then single 1140 boxes up to six in all; c = 3
    // draws one 3420 box and three single ones.
    rectangulo(vs, a, y1, a + 1140 * c, y2);
    double x = a + 1140 * c;
    for (int j = c + 1; j <= 6; ++j, x += 1140)
        rectangulo(vs, x, y1, x + 1140, y2);
}

int celdasAlcanzadas(double v)
{
    // Cells a share reaches, one per 10 points: 5 gives 1, 25 gives 3, 50 or more gives 6.
    return qMin(6, int(std::floor(v / 10)) + 1);
}

// 114 per point up to 60 % (6840 at 60), the full 6840 beyond. A rounded length under 114 becomes
// 114 in the first group and 57 in the second; 0.4 gives 46, so 114 or 57.
double largoCorto(double v, bool segundo)
{
    if (v > 60)
        return 6840;
    const double largo = redondea(v * 114);
    return largo < 114 ? (segundo ? 57 : 114) : largo;
}

} // namespace

// The upper half gets its frame and its merged cells. Only for a k inside the data does the pen
// turn to style 2 for the cells, and only then is the lower half drawn, with its cells and a solid
// frame.
void PintaEscalaBarrasCorta(impresion::ControlImpresion &vs, const DatosGrafico &datos, int k, double x,
                            double y)
{
    const double a = redondea(x);
    vs.setEstiloBrocha(1);
    vs.setColorBrocha(Blanco);
    const bool entrada = k >= 0 && k < int(datos.PVotosActBarras.size());
    const int c = entrada ? celdasAlcanzadas(datos.PVotosActBarras[std::size_t(k)]) : 1;
    rectangulo(vs, a, y - 28, a + 6840, y + 314);
    if (entrada)
        vs.setEstiloPluma(2);
    celdas(vs, a, y - 28, y + 314, c);
    if (entrada) {
        const double w = datos.PVotosAntBarras[std::size_t(k)];
        celdas(vs, a, y + 314, y + 656, w > -1 ? celdasAlcanzadas(w) : 1);
    }
    vs.setEstiloPluma(0);
    if (entrada)
        rectangulo(vs, x, y + 314, x + 6840, y + 656);
    vs.setEstiloBrocha(0);
}

// Prints the earlier results layout: a 60 % scale of 1140-wide cells, rows 1022 apart with both
// elections, a year legend, then the window back at its own first row.
void ImprimeBarrasEscrutinioAntiguo4(HojaImpresion &hoja, QWidget *ventana, const DatosGrafico &datos)
{
    MarcoPagina marco(hoja, ClasePagina::Barras);
    if (!marco.abierta())
        return;
    impresion::ControlImpresion &vs = hoja.vs();
    rellena(datos, ventana, 0);
    // The two year colours are those of the window's 2015 and 2011 bars.
    const std::int32_t actual = colorFondo(control(ventana, QStringLiteral("Votos_act(0)")));
    const std::int32_t anterior = colorFondo(control(ventana, QStringLiteral("Votos_ant(0)")));
    const double l = vs.margenIzquierdo();
    const double t = vs.Y2;
    const double x0 = l + 100;
    vs.setXActual(l);
    vs.setYActual(t + 100);
    ui::CursorEspera espera;
    vs.setYActual(t + 1100);
    vs.setAlineacionTexto(0);
    vs.setColorTexto(0);
    vs.setBordeTabla(0);

    // Axis: the scale runs to 60 %, its last label standing at the end.
    filaTabla(vs, t + 1100, QStringLiteral("1280|>1140|>1140|>1140|>1140|>1140|>1112;"),
              {QString(), QStringLiteral("10%"), QStringLiteral("20%"), QStringLiteral("30%"),
               QStringLiteral("40%"), QStringLiteral("50%"), QStringLiteral("60%")});
    vs.setAnchoPluma(30);
    linea(vs, x0 + 880, t + 1100, x0 + 7730, t + 1100);
    linea(vs, x0 + 880, t + 1350, x0 + 7730, t + 1350);

    vs.setAnchoPluma(0);
    vs.setEstiloPluma(0);
    vs.setEstiloBrocha(1);
    vs.setColorTexto(0);
    vs.setBordeTabla(0);
    vs.setAlineacionTexto(0);
    // The row the window is reloaded from after the second group: 6 when it was showing from row 6
    // at scope level 0, else 0.
    std::int16_t inicioNota = 0;
    if (General::NivelAmbitoSeleccionado == 0) {
        if (datos.PrimeraBarraVentana == 6)
            inicioNota = 6;
        rellena(datos, ventana, 0);
    }
    vs.setEstiloBrocha(0);

    const auto valor = [&](double y, double v) {
        vs.setNegrita(true);
        vs.setTamanoFuente(10);
        filaTabla(vs, y, QStringLiteral("894|6600|>1500;"), {QString(), QString(), porcentaje(v)});
    };
    const auto fila = [&](int k, int r, double y, bool segundo) {
        const QImage logo = imagenVisible(control(ventana, nombreElemento("Logo", r)));
        if (!logo.isNull()) {
            vs.setColorBrocha(Blanco);
            // A white box behind the logo, 100 wider on each side.
            rectangulo(vs, x0 - 100, y - 100, x0 + 780, y + 673);
            imagen(vs, logo, x0, y, x0 + 680, y + 573);
        }
        const double v = datos.PVotosActBarras[std::size_t(k)];
        if (v > -1) {
            vs.setColorBrocha(actual);
            rectangulo(vs, x0 + 894, y - 72, x0 + 894 + largoCorto(v, segundo), y + 213);
            // Second-group 2015 values are lifted 15.
            valor(segundo ? y - 87 : y - 72, v);
        }
        const double w = datos.PVotosAntBarras[std::size_t(k)];
        if (w > -1) {
            vs.setColorBrocha(anterior);
            rectangulo(vs, x0 + 894, y + 270, x0 + 894 + largoCorto(w, segundo), y + 555);
            valor(y + 270, w);
        }
        vs.setNegrita(false);
        vs.setTamanoFuente(10);
        vs.setYActual(y + 583);
        vs.setXActual(x0);
        vs.tabla(QStringLiteral("922|<6840;"),
                 {{QString(), textoDe(ventana, nombreElemento("Lb_Partido", r))}});
        PintaEscalaBarrasCorta(vs, datos, k, x0 + 894, y - 72);
    };

    const int n = qMin<int>(datos.UltimaBarra, 12);
    double y = t + 1550;
    // Rows start 1550 below t.
    for (int k = 0; k <= qMin(n, 5); ++k, y += 1022)
        fila(k, k, y, false);
    // The second group is printed only at scope level 0 and with rows past 5.
    if (General::NivelAmbitoSeleccionado == 0 && n > 5) {
        rellena(datos, ventana, 6);
        for (int k = 6; k <= n; ++k, y += 1022)
            fila(k, k - 6, y, true);
        rellena(datos, ventana, inicioNota);
    }

    const char *anios[2] = {"2015", "2011"};
    const std::int32_t colores[2] = {actual, anterior};
    for (int i = 0; i < 2; ++i) {
        vs.setColorBrocha(colores[i]);
        // Legend boxes 256 apart and 228 high, left of the name column.
        rectangulo(vs, x0 - 100, y + 256 * i, x0 + 780, y + 256 * i + 228);
        filaTabla(vs, y + 256 * i, QStringLiteral("922|<6840;"), {QString(), QLatin1String(anios[i])});
    }
    espera.restaura();
    rellena(datos, ventana, datos.PrimeraBarraVentana);
    marco.cierra();
}

// ---------------------------------------------------------------- one candidature

void ImprimeBarrasCandidatura(HojaImpresion &hoja, QWidget *ventana)
{
    MarcoPagina marco(hoja, ClasePagina::Barras);
    if (!marco.abierta())
        return;
    impresion::ControlImpresion &vs = hoja.vs();
    ui::CursorEspera espera;
    // A hidden or missing logo gives a null image, and no picture is drawn.
    const QImage logo = imagenVisible(control(ventana, QStringLiteral("LogoPar")));
    if (!logo.isNull())
        imagen(vs, logo, 900, 3155, 1641, 3896);

    vs.setAlineacionTexto(0);
    vs.setYActual(3555);
    vs.setXActual(1769);
    vs.setTamanoFuente(10);
    vs.setColorTexto(0);
    vs.setNegrita(true);
    vs.imprime(textoDe(ventana, QStringLiteral("Lb_Denominacion")));

    vs.setEstiloPluma(0);
    vs.setEstiloBrocha(1);
    // Two framed halves, 1300-5300 and 5300-9300, from 4415 down to the base line at 10700.
    rectangulo(vs, 1300, 4415, 5300, 10700);
    rectangulo(vs, 5300, 4415, 9300, 10700);

    vs.setNegrita(false);
    vs.setAlineacionTexto(0);
    vs.setBordeTabla(0);
    vs.setEstiloBrocha(0);
    vs.setColorBrocha(General::ColorEleccionActual);
    vs.setColorPluma(General::ColorEleccionActual);
    rectangulo(vs, 1300, 4065, 5300, 4565);
    vs.setColorBrocha(General::ColorEleccionAnterior);
    vs.setColorPluma(General::ColorEleccionAnterior);
    rectangulo(vs, 5300, 4065, 9300, 4565);

    vs.setColorTexto(Blanco);
    vs.setNegrita(true);
    vs.setTamanoFuente(10);
    // The first cell runs from the left margin to 1300, so the two centred 4000 cells stand over
    // the two halves.
    const QString f = QStringLiteral("%1|^4000|^4000;").arg(ancho(1300 - vs.margenIzquierdo()));
    // The 2015 row in white and the 2011 row in black share Y 4195; each fills only its own cell.
    filaTabla(vs, 4195, f, {QString(), QStringLiteral("2015"), QString()});
    vs.setColorTexto(0);
    filaTabla(vs, 4195, f, {QString(), QString(), QStringLiteral("2011")});

    vs.setEstiloBrocha(1);
    vs.setNegrita(false);
    vs.setXActual(800);
    filaTabla(vs, 4288, QStringLiteral(">730;"), {QStringLiteral("%")});
    vs.setColorBrocha(0);
    vs.setColorPluma(0);
    const double yMarca = vs.yActual();
    linea(vs, vs.margenIzquierdo() - 180, yMarca, vs.margenIzquierdo() + 250, yMarca);
    // Six axis labels read from Label1 controls 5 to 10, 1200 apart from 4588.
    for (int i = 5; i <= 10; ++i) {
        vs.setXActual(890);
        filaTabla(vs, 4588 + 1200 * (i - 5), QStringLiteral(">730;"),
                  {textoDe(ventana, nombreElemento("Label1", i))});
    }

    vs.setEstiloBrocha(0);
    vs.setAlineacionTexto(0);
    const double valores[2] = {::PVotosActCandidatura[0], ::PVotosAntCandidatura[0]};
    static const double xs[2] = {2440, 6430};
    for (int i = 0; i < 2; ++i) {
        const double v = valores[i];
        // Zero, negative and NaN shares draw no bar.
        if (!(v > 0))
            continue;
        vs.setColorBrocha(colorFondo(control(ventana, nombreElemento("Shape2", i))));
        // 6000 per 100 %, capped at 6000: 45 % rises 2700 from 10700 to 8000.
        const double h = v <= 100 ? v * 6000 / 100 : 6000;
        rectangulo(vs, xs[i], 10700, xs[i] + 1710, 10700 - h);
        // Y2 now holds the bar top, so the label is printed 300 above it.
        vs.setYActual(vs.Y2 - 300);
        vs.setXActual(xs[i] + 570);
        vs.imprime(porcentaje(v));
    }
    espera.restaura();
    marco.cierra();
}

} // namespace paginas
