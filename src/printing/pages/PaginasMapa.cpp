/*
 * Prints the map pages. The territory map is redrawn onto the print control's device surface at
 * the print resolution, and each page then lays legend rows (text, colour swatch, underline) below
 * it. Each page opens a `MarcoPagina` titled with the map window's scope label, returns when it
 * does not open, and closes it at the end. The three candidature pages share their frame, map and
 * logo line through `paginaCandidatura`. That helper hands a body lambda the printable width and
 * the y below the candidature line. Helpers also draw fixed mask rectangles over the map and the
 * small inset map chosen by territory class.
 */
#include "printing/pages/PaginasMapa.h"

#include "estado/General.h"
#include "estado/Idioma.h"
#include "maps/PintaMapas.h"
#include "maps/f_PintaMapas.h"
#include "maps/f_PintaMapasCandidaturas.h"
#include "maps/f_PintaMapasResultados.h"
#include "platform/db/Database.h"
#include "printing/pages/Dibujo.h"
#include "ventanas/Ventana.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <cmath>

using Idioma::Texto;

namespace paginas
{

namespace
{

// Printable width worked out from the control.
double anchoUtil(impresion::ControlImpresion &vs)
{
    // Computed from the control's page width and margins. This can differ from
    // `hoja.AnchoImprimible()`, which the results page uses.
    return vs.anchoPagina() - vs.margenIzquierdo() - vs.margenDerecho();
}

// One legend row: its text at yTexto, then the swatch, then the underline
// from the swatch's right edge. Pen and brush styles are those in force.
struct FilaLeyenda {
    double yTexto;
    QString formato;
    QStringList celdas;
    QRectF caja;
    std::int32_t color;
    double finSubrayado; // x where the underline ends
    double ySubrayado;
};

// Order: text, then swatch in the row's colour, then an optional yield, then an optional black
// brush, then the underline from the swatch's right edge. Without the black brush, the row's
// colour stays as the brush.
void pintaFila(HojaImpresion &hoja, const FilaLeyenda &f, bool brochaNegraAntesDeSubrayar, bool cede = false)
{
    impresion::ControlImpresion &vs = hoja.vs();
    filaTabla(vs, f.yTexto, f.formato, f.celdas);
    vs.setColorBrocha(f.color);
    rectangulo(vs, f.caja.left(), f.caja.top(), f.caja.right(), f.caja.bottom());
    if (cede)
        hoja.CedeControl();
    if (brochaNegraAntesDeSubrayar)
        vs.setColorBrocha(0);
    linea(vs, f.caja.right(), f.ySubrayado, f.finSubrayado, f.ySubrayado);
}

// Style 0 for pen and brush. `pintaFila` draws with whatever styles are in force.
void solidos(impresion::ControlImpresion &vs)
{
    vs.setEstiloPluma(0);
    vs.setEstiloBrocha(0);
}

QString ambitoDe(QWidget *ventana)
{
    return textoDe(ventana, QStringLiteral("Lb_Ambito"));
}

// Start shared by the three candidature pages: map, candidature line; t.
double inicioCandidatura(HojaImpresion &hoja, f_PintaMapasCandidaturas *w, bool cede)
{
    impresion::ControlImpresion &vs = hoja.vs();
    vs.imprime(QStringLiteral("\r\r"));
    PintaMapaImpresora(hoja);
    if (cede)
        hoja.CedeControl();
    const double t = redondea(vs.yActual() + 270);
    PintaLogoCandidatura(hoja, w, std::int16_t(t));
    vs.setColorTexto(0);
    vs.setTamanoFuente(10);
    return t;
}

} // namespace

// Pixel coordinates are scaled by s / 600 * 8 and offset by the margin plus s in x, and by 2s +
// 120 in y. Were s 600, pixel (10, 5) would map to x = 80 + margin + 600 and y = 40 + 1200 + 120 =
// 1360.
QPoint PuntoMapaImpreso(QPoint pixel)
{
    const double s = ResolucionMapaImpreso;
    const double x = s / 600 * 8 * pixel.x() + General::MargenMapaImpreso + s;
    const double y = s / 600 * 8 * pixel.y() + s / 600 * 1200 + 120;
    return QPoint(int(redondea(x)), int(redondea(y)));
}

void PintaMapaImpresora(HojaImpresion &hoja)
{
    using namespace PintaMapas;
    impresion::ControlImpresion &vs = hoja.vs();
    // Pen style, current y and device resolution are saved here and restored at the end, so
    // callers find the control as it was.
    const int estiloPluma = vs.estiloPluma();
    const double y = vs.yActual();
    const int resolucion = vs.resolucionDispositivo();
    vs.setEstiloPluma(0);
    vs.setResolucionDispositivo(ResolucionMapaImpreso);
    // The points are whole units of the surface: the map's pixel grid scaled
    // by 8 and moved to its corner.
    const QPoint origen = PuntoMapaImpreso(QPoint(0, 0));
    // Each drawing pass gets a new painter, so the setup is repeated: the origin shift, scale 8,
    // no antialiasing, a black hairline pen and no brush.
    const auto prepara = [origen](QPainter &p) {
        p.translate(origen);
        p.scale(8, 8);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(Qt::NoBrush);
    };
    vs.dibujaEnDispositivo([&](QPainter &p) {
        prepara(p);
        for (int k = 1; k <= NumTerritorios; ++k)
            PintaTerritorio(p, k, ColorTerritorio[std::size_t(k)]);
    });
    hoja.CedeControl();
    // The enclave is painted white in a second pass, after all territories, so it covers what the
    // first pass drew there.
    if (MapaConEnclave && TerritorioEnclave > 0) {
        vs.dibujaEnDispositivo([&](QPainter &p) {
            prepara(p);
            PintaTerritorio(p, TerritorioEnclave, General::RGB(255, 255, 255));
        });
    }
    vs.setResolucionDispositivo(resolucion);
    vs.setEstiloPluma(estiloPluma);
    vs.setYActual(y);
}

void ImprimeMapaParticipacion(HojaImpresion &hoja, f_PintaMapas *w)
{
    MarcoPagina marco(hoja, ClasePagina::Mapa, ambitoDe(w));
    if (!marco.abierta())
        return;
    impresion::ControlImpresion &vs = hoja.vs();
    const double ml = vs.margenIzquierdo();
    const double anchoW = anchoUtil(vs);
    vs.imprime(QStringLiteral("\r\r\r"));
    PintaMapaImpresora(hoja);
    hoja.CedeControl();
    // Like the candidature pages, this y is measured from where the three new lines left it, since
    // the map restores y.
    const double p = vs.yActual() + 800;

    vs.setTamanoFuente(10);
    vs.setNegrita(true);
    vs.setColorTexto(0);
    // A blank 1140 column, then a left-aligned column filling the rest of the width.
    const QString formato = QStringLiteral("1140|<%1;").arg(ancho(anchoW - 1140));
    filaTabla(vs, p, formato, {QString(), Texto(30) + u' ' + textoDe(w, QStringLiteral("MediaP"))});

    vs.setNegrita(false);
    vs.setTamanoFuente(8);
    solidos(vs);
    // Text ids for rows 1 to 4, paired with `PaletaParticipacion[1..4]`.
    static const int textos[4] = {29, 28, 27, 26};
    for (int i = 1; i <= 4; ++i) {
        // Rows are 450 apart starting 580 below the heading, so row 4 is at p + 1930. Each swatch
        // is 570 by 285, underlined 5 below its bottom up to ml + 3300.
        const double y = p + 580 + 450 * (i - 1);
        pintaFila(hoja,
                  {y,
                   formato,
                   {QString(), Texto(textos[i - 1])},
                   QRectF(QPointF(ml + 450, y), QPointF(ml + 1020, y + 285)),
                   PintaMapas::PaletaParticipacion[std::size_t(i)],
                   ml + 3300,
                   y + 290},
                  true);
    }
    marco.cierra();
}

PasoLeyenda PasoLeyendaGanadores(int filas)
{
    PasoLeyenda p;
    // Up to 16 rows keep the default step. Above that, everything shrinks by 16 / filas; for 20
    // rows, f = 0.8 gives a step of 320, a height of 240 and a text offset of 34.
    if (filas > 16) {
        const double f = 16.0 / filas;
        p.paso = std::floor(400 * f);
        p.alto = std::floor(300 * f);
        p.texto = 42.5 * f;
    }
    return p;
}

void ImprimeMapaResultados(HojaImpresion &hoja, f_PintaMapasResultados *w)
{
    using namespace PintaMapas;
    MarcoPagina marco(hoja, ClasePagina::Mapa, ambitoDe(w));
    if (!marco.abierta())
        return;
    impresion::ControlImpresion &vs = hoja.vs();
    const double ml = vs.margenIzquierdo();
    PintaMapaImpresora(hoja);
    vs.setNegrita(false);
    vs.setTamanoFuente(8);
    const double c = redondea(vs.yActual() + 1710);
    solidos(vs);

    // The label stays empty when the table is not open or the code is not found.
    db::Tabla candidaturas = TablaElecciones(QStringLiteral("CANDIDATURAS"), QStringLiteral("PrimaryKey"));
    const QString formato = QStringLiteral("855|<%1;").arg(ancho(hoja.AnchoImprimible() - 855));
    // `n` is the last index drawn, at most the last index of `CodigoLeyenda`, so an empty list
    // gives n = -1 and no rows.
    const int n = qMin<int>(NumFilasLeyenda, int(CodigoLeyenda.size()) - 1);
    const PasoLeyenda paso = PasoLeyendaGanadores(n + 1);
    for (int k = 0; k <= n; ++k) {
        const QString &codigo = CodigoLeyenda[std::size_t(k)];
        QString etiqueta;
        if (codigo == QLatin1String("3998")) {
            etiqueta = QStringLiteral("Otros");
        } else if (candidaturas.abierta() && candidaturas.seek({codigo})) {
            etiqueta = candidaturas.texto(QStringLiteral("Sigla"));
            // A 30-character name prints as its first 23 characters plus "...".
            if (etiqueta.size() > 23)
                etiqueta = etiqueta.left(23) + QStringLiteral("...");
        }
        // The first row lies 400 above `c`. The text drops by the scaled offset, and the underline
        // runs along the swatch's bottom edge.
        const double y = c - 400 + paso.paso * k;
        pintaFila(hoja,
                  {y + paso.texto,
                   formato,
                   {QString(), etiqueta},
                   QRectF(QPointF(ml + 150, y), QPointF(ml + 720, y + paso.alto)),
                   ColorLeyenda[std::size_t(k)],
                   ml + 3570,
                   y + paso.alto},
                  false, true);
    }
    // Brush style 1 is left in force after the legend.
    vs.setEstiloBrocha(1);
    marco.cierra();
}

// The final y is y + 400. A null `w`, or a logo that gives no visible image, draws no logo. The
// logo sits on a white brush in a 741-wide box from y + 399 to y + 1140, left of the name column.
void PintaLogoCandidatura(HojaImpresion &hoja, f_PintaMapasCandidaturas *w, std::int16_t y)
{
    impresion::ControlImpresion &vs = hoja.vs();
    const double ml = vs.margenIzquierdo();
    vs.setYActual(y);
    vs.setTamanoFuente(10);
    vs.setNegrita(true);
    vs.setYActual(y + 400);
    vs.setColorTexto(0);
    const QImage logo = imagenVisible(w ? w->LogoPar : nullptr);
    if (!logo.isNull()) {
        vs.setColorBrocha(General::RGB(255, 255, 255));
        imagen(vs, logo, ml, y + 399, ml + 741, y + 1140);
    }
    filaTabla(vs, y + 400, QStringLiteral("855|<5000|10000;"),
              {QString(), textoDe(w, QStringLiteral("lb_candi")), QString()});
}

namespace
{

// Legend row of the candidature pages: the swatch at the margin, 570 by 285,
// underlined over the given length.
void filaMargen(HojaImpresion &hoja, double y, const QString &formato, const QStringList &celdas,
                std::int32_t color, double subrayado)
{
    // The swatch sits at the left margin. Its underline ends `subrayado` past the swatch's right
    // edge.
    const double ml = hoja.vs().margenIzquierdo();
    pintaFila(hoja,
              {y, formato, celdas, QRectF(QPointF(ml, y), QPointF(ml + 570, y + 285)), color,
               ml + 570 + subrayado, y + 290},
              true);
}

// Frame, map and candidature line of a candidature page; cuerpo(W, t) draws
// what lies below.
template <class F>
void paginaCandidatura(HojaImpresion &hoja, f_PintaMapasCandidaturas *w, bool cede, F &&cuerpo)
{
    MarcoPagina marco(hoja, ClasePagina::Mapa, ambitoDe(w));
    if (!marco.abierta())
        return;
    // The width is taken before `inicioCandidatura`. `cede` only decides whether that start yields
    // after the map.
    const double anchoW = anchoUtil(hoja.vs());
    const double t = inicioCandidatura(hoja, w, cede);
    cuerpo(anchoW, t);
    marco.cierra();
}

} // namespace

void ImprimeMapaCandidaturaPromedio(HojaImpresion &hoja, f_PintaMapasCandidaturas *w)
{
    paginaCandidatura(hoja, w, true, [&](double anchoW, double t) {
        impresion::ControlImpresion &vs = hoja.vs();
        vs.setNegrita(true);
        filaTabla(vs, t + 1601, QStringLiteral("|<%1;").arg(ancho(anchoW)),
                  {QString(), Texto(30) + QStringLiteral("  ") + textoDe(w, QStringLiteral("MediaP"))});
        vs.setNegrita(false);
        vs.setTamanoFuente(8);
        solidos(vs);
        const QString formato = QStringLiteral("600|<%1;").arg(ancho(anchoW - 600));
        // Rows 1 to 4 read `Lb_Media` 3 down to 0 and use palette entries 1 to 4.
        for (int i = 1; i <= 4; ++i)
            filaMargen(hoja, t + 2000 + 450 * (i - 1), formato,
                       {QString(), textoDe(w, nombreElemento("Lb_Media", 4 - i))},
                       PintaMapas::PaletaParticipacion[std::size_t(i)], 2280);
    });
}

void ImprimeMapaCandidaturaVariacion(HojaImpresion &hoja, f_PintaMapasCandidaturas *w)
{
    paginaCandidatura(hoja, w, true, [&](double anchoW, double t) {
        impresion::ControlImpresion &vs = hoja.vs();
        vs.setAlineacionTexto(6);
        const double q = t + 2565;
        filaTabla(vs, q, QStringLiteral("<%1;").arg(ancho(anchoW)),
                  {Texto(31) + u' ' + textoDe(w, QStringLiteral("M_votos"))});
        vs.setNegrita(false);
        vs.setTamanoFuente(8);
        solidos(vs);
        const QString formato = QStringLiteral("600|<%1;").arg(ancho(anchoW - 600));
        // Six rows read `Lb_Var` 0 to 5. Each swatch colour is the background of the matching
        // `P_Var` control, so the legend shows the window's own colours.
        for (int m = 1; m <= 6; ++m)
            filaMargen(hoja, q + 570 + 450 * (m - 1), formato,
                       {QString(), textoDe(w, nombreElemento("Lb_Var", m - 1))},
                       colorFondo(control(w, nombreElemento("P_Var", m - 1))), 1710);
    });
}

void ImprimeMapaCandidaturaMasVotada(HojaImpresion &hoja, f_PintaMapasCandidaturas *w)
{
    paginaCandidatura(hoja, w, false, [&](double anchoW, double t) {
        impresion::ControlImpresion &vs = hoja.vs();
        const double l = t + 2280;
        const QString f = QStringLiteral("600|^700|^45|^700|%1;").arg(ancho(anchoW - 2045));
        vs.setTamanoFuente(8);
        vs.setEstiloPluma(0);
        vs.setNegrita(true);
        filaTabla(
            vs, l + 220, f,
            {QString(), QStringLiteral("2015"), QStringLiteral("-"), QStringLiteral("2011"), QString()});
        vs.setNegrita(false);
        vs.setEstiloBrocha(0);
        struct Marca {
            const char *actual;
            const char *anterior;
            int color;
        };
        // Four combinations of the two years, with palette indices 6, 4, 2 and 1.
        static const Marca marcas[4] = {{"G", "G", 6}, {"G", "NG", 4}, {"NG", "G", 2}, {"NG", "NG", 1}};
        for (int i = 1; i <= 4; ++i) {
            const Marca &m = marcas[i - 1];
            filaMargen(hoja, l + 570 + 450 * (i - 1), f,
                       {QString(), QLatin1String(m.actual), QStringLiteral("-"), QLatin1String(m.anterior),
                        QString()},
                       General::PaletaColores[std::size_t(m.color)], 1710);
        }
        vs.setNegrita(true);
        vs.setTamanoFuente(8);
        const QString notas = QStringLiteral("600|<%1;").arg(ancho(anchoW - 600));
        // The last row ends at l + 2205 (570 + 3 * 450 + 285), so the two notes follow at l + 2320
        // and l + 2670.
        filaTabla(vs, l + 2320, notas, {QString(), QStringLiteral("G - ") + Texto(24)});
        filaTabla(vs, l + 2670, notas, {QString(), QStringLiteral("NG - ") + Texto(25)});
    });
}

void PintaMascarasMapa(HojaImpresion &hoja)
{
    using General::CodigoProvincia;
    using General::NivelAmbitoSeleccionado;
    impresion::ControlImpresion &vs = hoja.vs();
    // Pen style 5 with the special territory colour. Each rectangle is drawn only for its scope
    // level and province. The last one uses a white brush.
    vs.setEstiloPluma(5);
    vs.setColorBrocha(PintaMapas::ColorTerritorioEspecial);
    if (NivelAmbitoSeleccionado == 1 && General::DesgloseComarcas)
        rectangulo(vs, 3495, 3583, 3800, 3795);
    if (CodigoProvincia == QLatin1String("25") && NivelAmbitoSeleccionado == 2)
        rectangulo(vs, 5180, 3900, 5445, 4185);
    if (CodigoProvincia == QLatin1String("17") && NivelAmbitoSeleccionado == 2) {
        vs.setColorBrocha(General::RGB(255, 255, 255));
        rectangulo(vs, 2834, 6523, 3315, 7300);
    }
}

// The index depends on class and territory code: P or R1 with c = 1 gives 0, E gives 4, R2 gives
// 7, and R3 with c = 2 gives 9. An unknown class or an R3 code outside 1 to 4 gives 0.
int IndiceMapita(const QString &clase, int c)
{
    if (clase == QLatin1String("P") || clase == QLatin1String("R1"))
        return c - 1;
    if (clase == QLatin1String("E"))
        return c + 3;
    if (clase == QLatin1String("R2"))
        return c + 6;
    if (clase == QLatin1String("R3")) {
        static const int indices[5] = {0, 7, 9, 11, 12};
        return c >= 1 && c <= 4 ? indices[c] : 0;
    }
    return 0;
}

void PintaMapitaImpreso(HojaImpresion &hoja, const QString &clase, const QList<QImage> &mapitas)
{
    const int a = IndiceMapita(clase, PintaMapas::ClaseUltimoTerritorio);
    // A negative or too-large index, such as P with c = 0, draws nothing.
    if (a < 0 || a >= mapitas.size())
        return;
    constexpr double ancho = 120, alto = 135; // twips of each picture box
    // The box is scaled by 1.3, to 156 by 175.5, at 6285, 4050.
    imagen(hoja.vs(), mapitas[a], 6285, 4050, 6285 + 1.3 * ancho, 4050 + 1.3 * alto);
}

} // namespace paginas
