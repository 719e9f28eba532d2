/*
 * Draws the hemicycle pages: each election's entries become sectors of a half ring, each sent to
 * the print control as a filled polygon of point text. A page opens a `MarcoPagina` and returns if
 * it did not open, sets the font, draws the year labels, and draws the rings through
 * `pintaAnillo`. `pintaAnillo` takes an end-angle rule: either share of the election's total, or a
 * fixed 135-seat chamber. The page then draws the legend rows and closes the frame.
 * `PintaSemicirculo` instead draws a plain half ring between document actions 3 and 6, with no
 * frame.
 */
#include "printing/pages/PaginasHemiciclo.h"

#include "estado/General.h"
#include "printing/pages/Dibujo.h"

#include <cmath>
#include <functional>

namespace paginas
{

namespace
{

// The half turn as these pages have always computed it.
constexpr double Pi = 3.141596;

// Centre and outer and inner radii of one ring, in the control's page coordinates.
struct Anillo {
    double cx, cy;
    double exterior, interior;
};

// The angle is in degrees: 0 is the right end of the base line and 90 the top. y is subtracted
// because page y grows downwards. For example, t = 180 gives (cx - radio, cy).
QPointF puntoEn(double cx, double cy, double radio, double t)
{
    const double theta = Pi * t / 180;
    return {cx + radio * std::cos(theta), cy - radio * std::sin(theta)};
}

QString texto(const QPointF &p)
{
    return TextoPunto(p.x(), p.y());
}

// Sectors of the entries of one election, from the left end of the base line
// clockwise over the top. fin(s, escanos) is the sector's end angle.
void pintaAnillo(impresion::ControlImpresion &vs, const Anillo &a,
                 const std::vector<EntradaHemiciclo> &entradas, std::size_t cuantas,
                 const std::function<double(double, double)> &fin)
{
    // The first sector starts at the left end, at the inner radius.
    double angulo = 180;
    QPointF p(a.cx - a.interior, a.cy);
    // `cuantas` caps how many entries are looked at, not how many are drawn.
    for (std::size_t i = 0; i < entradas.size() && i < cuantas; ++i) {
        const EntradaHemiciclo &en = entradas[i];
        // Entries without seats take no angle, so the next sector starts where the last drawn one
        // ended.
        if (en.escanos <= 0)
            continue;
        const double s = angulo;
        const double e = fin(s, en.escanos);
        angulo = e;
        // The outline starts at inner point p and runs along the outer arc from s down to e in
        // 5-degree steps. It then adds the exact point at e, since the steps can stop short of it;
        // for s = 180 and e = 162 the steps end at 165. After that it returns along the inner arc
        // from e up to s in 10-degree steps, plus s itself.
        QString puntos = QStringLiteral(" ") + texto(p);
        for (double t = s; t >= e; t -= 5)
            puntos += texto(puntoEn(a.cx, a.cy, a.exterior, t));
        puntos += texto(puntoEn(a.cx, a.cy, a.exterior, e));
        // The inner point at e becomes the start of the next sector.
        p = puntoEn(a.cx, a.cy, a.interior, e);
        for (double t = e; t <= s; t += 10)
            puntos += texto(puntoEn(a.cx, a.cy, a.interior, t));
        puntos += texto(puntoEn(a.cx, a.cy, a.interior, s));
        vs.setColorBrocha(en.color);
        vs.poligono(puntos);
    }
}

// End angle by share of the election's total. A total that does not cover
// the seats (it should always be their sum) is replaced by that sum, so no
// sector divides by zero.
std::function<double(double, double)> porTotal(const DatosHemiciclo &d, int e, bool productoPrimero)
{
    // Worked example: with a total of 350, an entry of 35 seats starting at 180 ends at 180 - 35 /
    // 350 * 180 = 162. Both lambdas compute this value and differ only in the order of operations.
    double total = d.total[std::size_t(e)];
    if (total <= 0) {
        total = 0;
        for (const EntradaHemiciclo &en : d.entradas[std::size_t(e)])
            if (en.escanos > 0)
                total += en.escanos;
    }
    if (productoPrimero)
        return [total](double s, double escanos) { return s - (escanos * 180) / total; };
    return [total](double s, double escanos) { return s - (escanos / total) * 180; };
}

double porCamara(double s, double escanos)
{
    // The chamber is fixed at 135 seats, so 27 seats span 36 degrees whatever the election's
    // total.
    return s - (escanos * 180) / 135;
}

// Legend rows of the entries with seats: box, name, grey rule; the next row
// starts 85.5 below the rule read back from the control.
double leyenda(impresion::ControlImpresion &vs, double x, double y,
               const std::vector<EntradaHemiciclo> &entradas)
{
    // Rows are drawn only for entries with seats. The pen is set back to colour 0 after each grey
    // rule, and the y after the last row is returned.
    for (const EntradaHemiciclo &en : entradas) {
        if (en.escanos <= 0)
            continue;
        vs.setColorBrocha(en.color);
        rectangulo(vs, x, y, x + 570, y + 300);
        filaTabla(vs, y, QStringLiteral("600|<4500;"), {QString(), en.sigla});
        vs.setColorPluma(General::RGB(192, 192, 192));
        linea(vs, x, y + 330, x + 3920, y + 330);
        vs.setColorPluma(0);
        y = vs.Y2 + 85.5;
    }
    return y;
}

// Solid brush style, the given size, no bold, text colour 0 and alignment 0, as the rings and
// labels below expect.
void ajustes(impresion::ControlImpresion &vs, double puntos)
{
    vs.setEstiloBrocha(0);
    vs.setTamanoFuente(puntos);
    vs.setNegrita(false);
    vs.setColorTexto(0);
    vs.setAlineacionTexto(0);
}

void etiquetaAnio(impresion::ControlImpresion &vs, double y, const QString &formato, const char *anio)
{
    // The year row always starts at x = 500; the format's columns place the year.
    vs.setXActual(500);
    vs.setYActual(y);
    vs.tabla(formato + QStringLiteral("|") + QLatin1String(anio) + u';');
}

const std::vector<EntradaHemiciclo> &entradasDe(const DatosHemiciclo &d, int e)
{
    return d.entradas[std::size_t(e)];
}

} // namespace

QString TextoPunto(double x, double y)
{
    // The floor keeps whole units: (12.7, 3.2) gives " 12 3", and -0.5 gives -1.
    return QStringLiteral(" %1 %2").arg(qint64(std::floor(x))).arg(qint64(std::floor(y)));
}

void ImprimeHemiciclo(HojaImpresion &hoja, const DatosHemiciclo &datos)
{
    MarcoPagina marco(hoja, ClasePagina::Hemiciclo);
    if (!marco.abierta())
        return;
    impresion::ControlImpresion &vs = hoja.vs();
    // The ring's right end sits at x = 10866, with centre 8016 and an inner radius of 1140.
    const Anillo a{10866 - 2850, 7410, 2850, 1140};
    ajustes(vs, 12);
    etiquetaAnio(vs, 7125, QStringLiteral("%1|^1000;").arg(a.cx - 1000), "2015");
    pintaAnillo(vs, a, entradasDe(datos, 1), 300, porTotal(datos, 1, false));
    vs.setTamanoFuente(9);
    leyenda(vs, vs.margenIzquierdo(), 4275, entradasDe(datos, 1));
    vs.setTamanoFuente(10);
    marco.cierra();
}

void ImprimeHemicicloComparado(HojaImpresion &hoja, const DatosHemiciclo &datos)
{
    MarcoPagina marco(hoja, ClasePagina::Hemiciclo);
    if (!marco.abierta())
        return;
    impresion::ControlImpresion &vs = hoja.vs();
    ajustes(vs, 12);
    const QString formato = QStringLiteral("7016|^1000;");
    etiquetaAnio(vs, 5985, formato, "2015");
    pintaAnillo(vs, {8016, 6270, 2850, 1140}, entradasDe(datos, 1), 300, porTotal(datos, 1, false));
    // The rule in the previous election's colour separates the two rings.
    vs.setYActual(8265);
    hoja.PintaLinea(General::ColorEleccionAnterior, 0, 0);
    // The previous ring and its year appear only with a positive previous total. Its legend is
    // still requested, but it skips entries without seats.
    if (datos.total[2] > 0) {
        etiquetaAnio(vs, 11685, formato, "2011");
        pintaAnillo(vs, {8016, 11970, 2850, 1140}, entradasDe(datos, 2), 300, porTotal(datos, 2, true));
    }
    vs.setTamanoFuente(9);
    leyenda(vs, vs.margenIzquierdo(), 3135, entradasDe(datos, 1));
    leyenda(vs, vs.margenIzquierdo(), 8835, entradasDe(datos, 2));
    vs.setTamanoFuente(10);
    marco.cierra();
}

void ImprimeHemicicloComparadoSimple(HojaImpresion &hoja, const DatosHemiciclo &datos)
{
    MarcoPagina marco(hoja, ClasePagina::Hemiciclo);
    if (!marco.abierta())
        return;
    impresion::ControlImpresion &vs = hoja.vs();
    ajustes(vs, 10);
    const QString formato = QStringLiteral("2800|^750;");
    etiquetaAnio(vs, 3135, formato, "2015");
    // Only the first 6 entries of each election, on the fixed 135-seat scale, with a narrow inner
    // radius of 285.
    pintaAnillo(vs, {4161, 6270, 2850, 285}, entradasDe(datos, 1), 6, porCamara);
    etiquetaAnio(vs, 7695, formato, "2011");
    pintaAnillo(vs, {4161, 10830, 2850, 285}, entradasDe(datos, 2), 6, porCamara);

    // One legend: the current candidatures, then those with seats only before.
    double y = 5130;
    // `fila` advances the shared `y`, so rows from both loops stack in one column.
    const auto fila = [&](const EntradaHemiciclo &en) {
        vs.setColorBrocha(en.color);
        rectangulo(vs, 7980, y, 8550, y + 300);
        filaTabla(vs, y + 85.5, QStringLiteral("7650|<2280;"), {QString(), en.sigla});
        y = vs.Y2 + 85.5;
    };
    const auto &actuales = entradasDe(datos, 1);
    const auto &anteriores = entradasDe(datos, 2);
    for (std::size_t i = 0; i < 6 && i < actuales.size(); ++i)
        if (actuales[i].escanos > 0)
            fila(actuales[i]);
    // Index i is taken as the same candidature in both lists. A previous entry is listed only when
    // the current entry at i has no seats or does not exist, so it is not repeated.
    for (std::size_t i = 0; i < 6 && i < anteriores.size(); ++i) {
        const bool sinActual = i >= actuales.size() || actuales[i].escanos == 0;
        if (sinActual && anteriores[i].escanos > 0)
            fila(anteriores[i]);
    }
    marco.cierra();
}

void PintaSemicirculo(HojaImpresion &hoja)
{
    impresion::ControlImpresion &vs = hoja.vs();
    // Document actions 3 and 6 bracket the polygon. No frame or brush is set here, so the brush in
    // force fills it.
    hoja.AccionDocumento(3);
    const double cx = 5130, cy = 6840;
    QString puntos = QStringLiteral(" ") + texto(QPointF(cx + 285, cy));
    for (int t = 0; t <= 180; t += 5)
        puntos += texto(puntoEn(cx, cy, 2850, t));
    puntos += texto(QPointF(cx - 285, cy));
    for (int t = 180; t >= 0; t -= 20)
        puntos += texto(puntoEn(cx, cy, 285, t));
    vs.poligono(puntos);
    hoja.AccionDocumento(6);
}

} // namespace paginas
