// Page furniture: banner, title block, heading with the year bands, the
// column-header row, footer and rules. Each procedure leaves the control's
// settings as its callers expect them (they go on from there).

#include "estado/General.h"
#include "estado/Idioma.h"
#include "platform/ui/Unidades.h"
#include "printing/F_Imprimir.h"
#include "printing/FormatosInforme.h"
#include "printing/Lectura.h"

#include <QLabel>

using namespace General;
using namespace Informes;
using Idioma::Texto;

namespace
{

// Notes the two table spacing values and puts them back at the end.
class EspaciosTabla
{
  public:
    // Reads both spacing values once, at construction; every later restaura puts back this same
    // pair, whatever fija set in between.
    explicit EspaciosTabla(impresion::ControlImpresion &vs)
        : vs_(vs), x_(vs.espacioTablaX()), y_(vs.espacioTablaY())
    {
    }
    // Restoring in the destructor puts the values back on every way out of the scope; if restaura
    // was already called, the same values are simply set a second time.
    ~EspaciosTabla() { restaura(); }
    // Sets X and Y spacing to one value, so callers can switch between 30 and 60 inside one scope
    // without losing the noted pair.
    void fija(double valor)
    {
        vs_.setEspacioTablaX(valor);
        vs_.setEspacioTablaY(valor);
    }
    void restaura()
    {
        vs_.setEspacioTablaX(x_);
        vs_.setEspacioTablaY(y_);
    }

  private:
    // Held by reference, so the control must outlive this object, since the destructor writes to
    // it.
    impresion::ControlImpresion &vs_;
    double x_, y_;
};

QImage imagenDe(const QLabel *caja)
{
    // A null label gives a null QImage without touching the pointer.
    return caja ? caja->pixmap().toImage() : QImage();
}

// A picture control's size in twips at the screen's twips per pixel.
QSizeF twipsDe(const QLabel *caja)
{
    // Each dimension is multiplied by ui::kTwipsPorPixel; a null label gives an invalid
    // default-constructed QSizeF rather than a measured one.
    return caja ? QSizeF(caja->width() * ui::kTwipsPorPixel, caja->height() * ui::kTwipsPorPixel) : QSizeF();
}

// A scope with no counted percentage leaves the badge empty: the line then
// names no share counted rather than a bare " escrutado".
QString lineaInformativa(bool conTitulo)
{
    // Both the figure and the caption are read by name from labels of the main window through
    // leyenda.
    QWidget *menu = VentanaPrincipal();
    const QString cifra = leyenda(menu, "Escrutado");
    if (cifra.trimmed().isEmpty())
        return conTitulo ? Texto(11000) : QString();
    // The result is the figure, a space and the lb_escrutado caption in lower case; with
    // conTitulo, Texto(11000) and " - " come before it.
    const QString escrutado = cifra + u' ' + leyenda(menu, "lb_escrutado").toLower();
    return conTitulo ? Texto(11000) + QStringLiteral(" - ") + escrutado : escrutado;
}

} // namespace

namespace
{

// The banner draws from the paper's edges: the margins are noted as whole
// twips and set to 0 until the logos.
struct Margenes {
    // Stored as int, so a fractional margin loses its fraction when restauraMargenes writes it
    // back.
    int izquierdo, derecho, superior;
};

// Returns the three margins as they were before zeroing and leaves the bottom margin alone; each
// call needs a matching restauraMargenes, or the page keeps zero margins.
Margenes anulaMargenes(impresion::ControlImpresion &vs)
{
    const Margenes m{int(vs.margenIzquierdo()), int(vs.margenDerecho()), int(vs.margenSuperior())};
    vs.setMargenIzquierdo(0);
    vs.setMargenDerecho(0);
    vs.setMargenSuperior(0);
    return m;
}

void restauraMargenes(impresion::ControlImpresion &vs, const Margenes &m)
{
    vs.setMargenIzquierdo(m.izquierdo);
    vs.setMargenDerecho(m.derecho);
    vs.setMargenSuperior(m.superior);
}

// The coloured band across the top of the page, alto twips high.
void bandaSuperior(impresion::ControlImpresion &vs, double ancho, double alto)
{
    // Brush and pen both take the band colour, so the outline matches the fill; the shape spans
    // (0, 0) to (ancho, alto).
    vs.setEstiloBrocha(0);
    vs.setColorBrocha(ColorBandaInforme);
    vs.setColorPluma(ColorBandaInforme);
    vs.X1 = 0;
    vs.Y1 = 0;
    vs.X2 = ancho;
    vs.Y2 = alto;
    vs.dibuja(2);
}

// The information line at y, its text starting at the left margin noted.
void lineaInformativa(impresion::ControlImpresion &vs, const Margenes &m, double puntos, double y,
                      bool conTitulo)
{
    // Colours go back to 0 here because bandaSuperior left brush and pen in the band colour.
    vs.setColorTexto(0);
    vs.setTamanoFuente(puntos);
    vs.setNegrita(false);
    vs.setYActual(y);
    vs.setXActual(0);
    vs.setColorBrocha(0);
    vs.setColorPluma(0);
    vs.setAlineacionTexto(6);
    // The first column is as wide as the noted left margin and stays empty, so the text starts
    // where that margin was even though the margins are now zero; a 1440 margin on a 12000-wide
    // page gives "<1440|< 8000;".
    vs.tabla(QStringLiteral("<%1|< %2;").arg(m.izquierdo).arg(int(vs.anchoPagina() - 4000)),
             {{QString(), lineaInformativa(conTitulo)}});
}

// A logo picture with its top-left corner at (x, y), sized by its control.
void logo(impresion::ControlImpresion &vs, const QLabel *caja, double x, double y)
{
    // The width comes straight from the control; the height is rounded to whole twips before it
    // sets Y2.
    const QSizeF t = twipsDe(caja);
    vs.X1 = x;
    vs.Y1 = y;
    vs.X2 = x + t.width();
    vs.Y2 = y + qRound(t.height());
    vs.dibujaImagen(imagenDe(caja));
}

// What the banners leave set.
void finBanda(impresion::ControlImpresion &vs, double y)
{
    // Both page headers end here, so anything drawn after either one starts from 8-point bold,
    // colour 0, alignment 2, at the given y.
    vs.setAlineacionTexto(2);
    vs.setNegrita(true);
    vs.setTamanoFuente(8);
    vs.setColorTexto(0);
    vs.setYActual(y);
}

} // namespace

void F_Imprimir::PintaCabeceraPagina()
{
    const Margenes m = anulaMargenes(*vs);
    const double anchoPagina = vs->anchoPagina();
    bandaSuperior(*vs, anchoPagina + 15, 2000);
    // The information line sits at 2100, just under the 2000-high band, at 9 points and with the
    // title.
    lineaInformativa(*vs, m, 9, 2100, true);
    const bool previa = vs->vistaPrevia();
    // Preview uses the screen logo controls; printing uses the printer ones.
    const QLabel *elecciones = previa ? logoElecciones : logoEleccionesImpresora;
    // Centred in the band: a logo 900 twips high gets y = (2000 - 900) / 2 = 550, at x = the noted
    // left margin.
    logo(*vs, elecciones, m.izquierdo, (2000 - qRound(twipsDe(elecciones).height())) / 2.0);
    // Restored before the client logo, which is right-aligned against the noted right margin.
    restauraMargenes(*vs, m);
    const QLabel *cliente = previa ? logoCliente : logoClienteImpresora;
    const QSizeF t = twipsDe(cliente);
    // The right edge lands on the right margin: a 12240-wide page, a 1000 margin and a 2000-wide
    // logo give x = 9240.
    logo(*vs, cliente, anchoPagina - m.derecho - t.width(), (2000 - qRound(t.height())) / 2.0);
    finBanda(*vs, 2300);
}

void F_Imprimir::PintaTitulo()
{
    vs->setTamanoFuente(12);
    vs->setNegrita(true);
    // Moves the cursor 180 down from where it was, rounded to whole twips.
    vs->setYActual(qRound(vs->yActual() + 180));
    vs->setColorPluma(0);
    vs->setColorTexto(0);
    // One column spanning the space between the margins: a 12000-wide page with 1000 margins gives
    // "<10000;".
    const QString F =
        QStringLiteral("<%1;").arg(int(vs->anchoPagina() - vs->margenIzquierdo() - vs->margenDerecho()));
    EspaciosTabla espacios(*vs);
    espacios.fija(30);
    vs->anadeTablaFilas(F, {{TituloInforme.trimmed()}}, {}, 0, 0);
    // A rule 60 below the title, drawn in colour 0 by PintaLineaNueva; the scope follows 90 below
    // it in normal weight.
    vs->setYActual(vs->yActual() + 60);
    PintaLineaNueva(0, 0, 0);
    vs->setNegrita(false);
    vs->setYActual(vs->yActual() + 90);
    vs->anadeTablaFilas(F, {{AmbitoInforme}}, {}, 0, 0);
    espacios.restaura();
    // Leaves black pen and text, pen style 0 and 10 points for whatever is drawn next.
    vs->setColorPluma(ui::RGB(0, 0, 0));
    vs->setColorTexto(ui::RGB(0, 0, 0));
    vs->setEstiloPluma(0);
    vs->setTamanoFuente(10);
}

void F_Imprimir::PintaEncabezado(int)
{
    PintaCabeceraPagina();
    PintaTitulo();
    vs->setColorPluma(0);
    vs->setNegrita(true);
    vs->setTamanoFuente(8);
    vs->imprime(QStringLiteral("\r"));
    // White text for the first band, whose cell is shaded.
    vs->setColorTexto(ui::RGB(255, 255, 255));
    EspaciosTabla espacios(*vs);
    espacios.fija(30);
    const int O = int(vs->margenIzquierdo());
    const int P = int(vs->margenDerecho());
    const int S0 = int(vs->yActual());
    const int W = AnchoUtil;

    int S = S0;
    // The bands drop 100 lower and italic is turned off only on tabs 0 and 1 when
    // NivelAmbitoSeleccionado is NivelMunicipio.
    if ((FichaSeleccionada == 0 || FichaSeleccionada == 1) && NivelAmbitoSeleccionado == NivelMunicipio) {
        S = S0 + 100;
        vs->setCursiva(false);
    }
    vs->setYActual(S);

    // Each band is a one-column table filling the margins set for it, which
    // enclose exactly the column headings of its group in the report's
    // format, so the band stands over them whatever the page width.
    struct Banda {
        bool hay = false;
        FormatosInforme::Tramo tramo;
        QString texto;
    };
    // Builds a present band over columns primera to ultima of the given format; a Banda left
    // default-built has hay false and is skipped.
    const auto banda = [](const QString &formato, int primera, int ultima, const QString &texto) {
        return Banda{true, FormatosInforme::TramoColumnas(formato, primera, ultima), texto};
    };
    Banda b15, b11;
    // Without AnalisisConAnios the analysis bands show Texto(46) and Texto(47) instead of years;
    // the other layouts use a15 and a11 directly.
    const QString t15 = AnalisisConAnios ? QStringLiteral("2015") : Texto(46);
    const QString t11 = AnalisisConAnios ? QStringLiteral("2011") : Texto(47);
    const QString a15 = QStringLiteral("2015"), a11 = QStringLiteral("2011");
    // ImprimiendoDiputacion is checked before the tab; tabs 1 and 2 get only the 2015 band, and
    // tab 3 with a subview other than 0 gets none.
    if (ImprimiendoDiputacion) {
        b15 = banda(FormatosInforme::Comparado(W), 1, 3, a15);
        b11 = banda(FormatosInforme::Comparado(W), 5, 7, a11);
    } else if (FichaSeleccionada == 0) {
        b15 = banda(FormatosInforme::Participacion(W), 1, 2, a15);
        b11 = banda(FormatosInforme::Participacion(W), 4, 5, a11);
    } else if (FichaSeleccionada == 1) {
        b15 = banda(FormatosInforme::Escrutinio(W), 1, 3, a15);
    } else if (FichaSeleccionada == 2) {
        b15 = banda(FormatosInforme::Candidatura(W), 1, 3, a15);
    } else if (FichaSeleccionada == 3 && SubvistaAnalisis == 0) {
        b15 = banda(FormatosInforme::Analisis(W), 1, 3, t15);
        b11 = banda(FormatosInforme::Analisis(W), 5, 7, t11);
    }
    const auto pinta = [&](const Banda &b, long sombra) {
        // With O = 1000, P = 1000, W = 10000 and a span from 2000 to 5000, the margins become 3000
        // and 6000 and the band's single column is 3000 wide.
        vs->setMargenIzquierdo(O + b.tramo.izquierda);
        vs->setMargenDerecho(P + W - b.tramo.derecha);
        // Each band starts at S, not where the previous band left the cursor, so the two stand
        // side by side.
        vs->setYActual(S);
        espacios.fija(60);
        vs->anadeTablaFilas(QStringLiteral("^%1;").arg(b.tramo.derecha - b.tramo.izquierda), {{b.texto}}, {},
                            sombra, 0);
        espacios.fija(30);
    };

    if (b15.hay)
        pinta(b15, ColorEleccionActual);
    // Any second band is drawn with black text.
    vs->setColorTexto(ui::RGB(0, 0, 0));
    if (b11.hay) {
        pinta(b11, ColorEleccionAnterior);
    } else {
        // With no second band the cursor is set 180 below S; after a drawn second band it stays
        // where that table left it.
        vs->setYActual(S + 180);
    }
    // Margins go back to the noted values, so the next table spans the full width again.
    vs->setMargenDerecho(P);
    vs->setMargenIzquierdo(O);
    espacios.restaura();
    vs->setYActual(vs->yActual() + 180);
    vs->setColorPluma(0);
    vs->setColorTexto(0);
    vs->setNegrita(false);
    vs->setBordeTabla(0);
}

void F_Imprimir::PintaCabeceraTabla(int flag)
{
    // Flag 0 prints "\r" first; any other flag starts at the current position.
    if (flag == 0)
        vs->imprime(QStringLiteral("\r"));
    // The border setting is noted here and put back at the end, so the header row leaves it as the
    // caller had it.
    const int borde = vs->bordeTabla();
    // On tab 3 with subview 1 the header starts 367 lower.
    if (FichaSeleccionada == 3 && SubvistaAnalisis == 1)
        vs->setYActual(vs->yActual() + 367);
    vs->setNegrita(true);
    vs->setTamanoFuente(8);
    vs->setColorTexto(ColorTextoEtiquetas);
    EspaciosTabla espacios(*vs);
    espacios.fija(30);
    // The row is laid out with FormatoTablaInforme and the captions CabeceraPrimeraColumna and
    // CabeceraColumnas joined by '|'; callers set these before the call.
    vs->anadeTabla(FormatoTablaInforme, CabeceraPrimeraColumna + u'|' + CabeceraColumnas, QString(),
                   ui::RGB(255, 255, 255), 0);
    vs->setYActual(vs->yActual() + 15);
    // Colour 0 makes PintaLinea use ColorLineaInforme; the rule is 15 below the row and the cursor
    // moves 30 further.
    PintaLinea(0, 5, 15);
    vs->setYActual(vs->yActual() + 30);
    espacios.restaura();
    vs->setColorTexto(0);
    vs->setNegrita(false);
    vs->setEstiloPluma(0);
    vs->setBordeTabla(borde);
    // The footer is printed each time a header row is drawn, with NumPaginas as it stands.
    PintaPiePagina();
}

void F_Imprimir::PintaPiePagina()
{
    const double inferior = vs->margenInferior();
    const int y = int(vs->yActual());
    const int alineacion = vs->alineacionTexto();
    vs->setAlineacionTexto(8);
    // The bottom margin is 100 only while the footer prints, 500 above the page's bottom edge: a
    // 15840-high page puts it at 15340.
    vs->setMargenInferior(100);
    vs->setYActual(vs->altoPagina() - 500);
    vs->imprime(Texto(11) + u' ' + QString::number(NumPaginas));
    vs->setYActual(y);
    vs->setMargenInferior(inferior);
    vs->setAlineacionTexto(alineacion);
}

namespace
{

// Draws with solid brush and the given colour, then puts brush style, brush
// colour and pen colour back.
template <class F> void conColor(impresion::ControlImpresion &vs, std::int32_t color, F &&dibujo)
{
    // Pen style is neither set nor put back; only brush style, brush colour and pen colour are.
    const long brocha = vs.colorBrocha();
    const long pluma = vs.colorPluma();
    const int estilo = vs.estiloBrocha();
    vs.setEstiloBrocha(0);
    vs.setColorBrocha(color);
    vs.setColorPluma(color);
    dibujo();
    vs.setEstiloBrocha(estilo);
    vs.setColorBrocha(brocha);
    vs.setColorPluma(pluma);
}

} // namespace

void F_Imprimir::PintaLinea(std::int32_t color, std::int32_t, std::int32_t)
{
    const double y = vs->yActual();
    // 0 stands for ColorLineaInforme, so this method never draws in colour 0; PintaLineaNueva
    // does.
    if (color == 0)
        color = ColorLineaInforme;
    conColor(*vs, color, [&] {
        vs->X1 = vs->margenIzquierdo();
        vs->Y1 = y;
        vs->X2 = vs->anchoPagina() - vs->margenIzquierdo();
        vs->Y2 = y;
        vs->dibuja(1);
    });
}

void F_Imprimir::PintaLineaNueva(std::int32_t, std::int32_t, std::int32_t)
{
    const double y = vs->yActual();
    // The same span as PintaLinea in colour 0, drawn with kind 2 and then kind 1 over the same
    // coordinates.
    conColor(*vs, 0, [&] {
        vs->X1 = vs->margenIzquierdo();
        vs->Y1 = y;
        vs->X2 = vs->anchoPagina() - vs->margenIzquierdo();
        vs->Y2 = y;
        vs->dibuja(2);
        vs->dibuja(1);
    });
}

void F_Imprimir::PintaCirculo()
{
    const double y = vs->yActual();
    // A 150-twip square box, 60 right of the left margin and 60 below the cursor, in
    // ColorEleccionActual.
    conColor(*vs, ColorEleccionActual, [&] {
        vs->X1 = vs->margenIzquierdo() + 60;
        vs->Y1 = y + 60;
        vs->X2 = vs->margenIzquierdo() + 210;
        vs->Y2 = y + 210;
        vs->dibuja(3);
    });
}

void F_Imprimir::PintaTituloRecuadro()
{
    vs->setTamanoFuente(10);
    vs->setNegrita(true);
    vs->setColorTexto(0);
    vs->setEstiloPluma(0);
    vs->setColorPluma(ui::RGB(255, 255, 255));
    vs->setEstiloBrocha(1);
    vs->setBordeTabla(0);
    vs->setYActual(vs->yActual() + 100);
    vs->setAlineacionTexto(0);
    // The title row spans the whole page width, not the width between margins, on a white
    // background.
    vs->anadeTablaFilas(QStringLiteral("<%1;").arg(int(vs->anchoPagina())), {}, {{TituloInforme}},
                        ui::RGB(255, 255, 255), 0, true);
    // A 225 square at the left margin, 100 below where the title left the cursor; the scope is
    // printed on the same line.
    const double y = vs->yActual() + 100;
    vs->X1 = vs->margenIzquierdo();
    vs->Y1 = y;
    vs->X2 = vs->margenIzquierdo() + 225;
    vs->Y2 = y + 225;
    vs->dibuja(2);
    vs->setYActual(y);
    vs->setAlineacionTexto(0);
    const int s = int(vs->anchoTexto(AmbitoInforme));
    // The empty 225-wide first column keeps the scope clear of the square; the second is the
    // scope's width plus 170, so a 3000-wide scope gives "225|<3170;".
    vs->tabla(QStringLiteral("225|<%1;").arg(s + 170), {{QString(), AmbitoInforme}});
    vs->setAlineacionTexto(1);
    vs->setEstiloPluma(0);
}

void F_Imprimir::PintaTituloBanda()
{
    vs->setTamanoFuente(10);
    vs->setNegrita(true);
    vs->setYActual(qRound(vs->yActual() + 100));
    vs->setColorPluma(0);
    const QString F =
        QStringLiteral("<%1;").arg(int(vs->anchoPagina() - vs->margenIzquierdo() - vs->margenDerecho()));
    EspaciosTabla espacios(*vs);
    espacios.fija(30);
    vs->anadeTablaFilas(F, {{TituloInforme.trimmed()}}, {}, 0, 0);
    vs->setNegrita(false);
    vs->setYActual(vs->yActual() + 75);
    // arriba is the top of the scope line; the bar is placed from it, not from where the scope
    // leaves the cursor.
    const double arriba = vs->yActual();
    vs->setNegrita(true);
    vs->setColorTexto(ColorTitulo);
    vs->anadeTablaFilas(F, {{AmbitoInforme}}, {}, 0, 0);
    espacios.restaura();
    // A 15-high bar from arriba + 300 to arriba + 315 between the margins, in
    // ColorCabeceraVentana.
    conColor(*vs, ColorCabeceraVentana, [&] {
        vs->X1 = vs->margenIzquierdo();
        vs->Y1 = arriba + 300;
        vs->X2 = vs->anchoPagina() - vs->margenDerecho();
        vs->Y2 = arriba + 315;
        vs->dibuja(2);
    });
    // The cursor ends at the top of the bar, with ColorTitulo still the text colour.
    vs->setYActual(arriba + 300);
}

void F_Imprimir::PintaTituloMedido()
{
    vs->setTamanoFuente(10);
    vs->setNegrita(true);
    vs->setColorTexto(0);
    vs->setEstiloPluma(0);
    vs->setColorPluma(0);
    vs->setEstiloBrocha(1);
    const double ml = vs->margenIzquierdo();
    const auto cuadro = [&](double x1, double y1, double x2, double y2) {
        vs->X1 = x1;
        vs->Y1 = y1;
        vs->X2 = x2;
        vs->Y2 = y2;
        vs->dibuja(2);
    };
    const int t = int(vs->anchoTexto(TituloInforme));
    const double y = vs->yActual() + 400;
    // Three boxes 400 below the cursor: a 225 square at the left margin, a bar from ml + 310 that
    // is 14000 - t long, and a 225 square at ml + 14480.
    cuadro(ml, y, ml + 225, y + 225);
    cuadro(ml + 310, y, ml + 310 + 14000 - t, y + 225);
    cuadro(ml + 225 + 14000 + 255, y, ml + 225 + 14000 + 255 + 225, y + 225);
    vs->setYActual(y);
    vs->setAlineacionTexto(0);
    // The empty first column covers the gap and the bar, so the title follows the bar: t = 4000
    // gives a 10000 bar and "10310|<4310;".
    vs->tabla(QStringLiteral("%1|<%2;").arg(310 + 14000 - t).arg(t + 310), {{QString(), TituloInforme}});
    const int s = int(vs->anchoTexto(AmbitoInforme));
    // The scope line is at the fixed height 1250, not measured from the title line.
    cuadro(ml, 1250, ml + 225, 1250 + 225);
    vs->setYActual(1250);
    vs->setEstiloPluma(5);
    vs->tabla(QStringLiteral("225|^%1;").arg(s + 170), {{QString(), AmbitoInforme}});
    // The bar is 14000 - s long, so a wider scope gives a shorter bar.
    cuadro(ml + 225 + s + 170, 1250, ml + 225 + s + 170 + 14000 - s, 1250 + 225);
    cuadro(ml + 225 + 14000 + 255, 1250, ml + 225 + 14000 + 255 + 225, 1250 + 225);
    // Leaves alignment 1, pen style 5 and brush style 0.
    vs->setAlineacionTexto(1);
    vs->setEstiloPluma(5);
    vs->setEstiloBrocha(0);
}

void F_Imprimir::PintaCabeceraPaginaAlternativa()
{
    const Margenes m = anulaMargenes(*vs);
    const double anchoPagina = vs->anchoPagina();
    // Here the band is 1900 high and exactly the page width.
    bandaSuperior(*vs, anchoPagina, 1900);
    // The information line's y is the height of the screen elections logo even when printing; it
    // has no title and uses 8 points.
    const double altoElecciones = twipsDe(logoElecciones).height();
    lineaInformativa(*vs, m, 8, altoElecciones, false);
    const bool previa = vs->vistaPrevia();
    logo(*vs, previa ? logoElecciones : logoEleccionesImpresora, m.izquierdo, 300);
    restauraMargenes(*vs, m);
    const QLabel *cliente = previa ? logoCliente : logoClienteImpresora;
    const QSizeF t = twipsDe(cliente);
    // The client logo is centred on the elections logo's height, offset by the noted top margin:
    // margin 500 with heights 1200 and 800 gives 500 + 200 = 700.
    const double arriba = m.superior + qRound((altoElecciones - t.height()) / 2);
    logo(*vs, cliente, anchoPagina - m.derecho - t.width(), arriba);
    // Text resumes 500 below the client logo: 700 + 800 + 500 = 2000 in the example above.
    finBanda(*vs, arriba + qRound(t.height()) + 500);
}
