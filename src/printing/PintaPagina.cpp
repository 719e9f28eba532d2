// Page furniture: banner, title block, heading with the year bands, the
// column-header row, footer and rules. Each procedure leaves the control's
// settings as its callers expect them (they go on from there).

#include "estado/General.h"
#include "estado/Idioma.h"
#include "platform/ui/Unidades.h"
#include "printing/F_Imprimir.h"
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
    explicit EspaciosTabla(impresion::ControlImpresion &vs)
        : vs_(vs), x_(vs.espacioTablaX()), y_(vs.espacioTablaY())
    {
    }
    ~EspaciosTabla() { restaura(); }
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
    impresion::ControlImpresion &vs_;
    double x_, y_;
};

QImage imagenDe(const QLabel *caja)
{
    return caja ? caja->pixmap().toImage() : QImage();
}

// A picture control's size in twips at the screen's twips per pixel.
QSizeF twipsDe(const QLabel *caja)
{
    return caja ? QSizeF(caja->width() * ui::kTwipsPorPixel, caja->height() * ui::kTwipsPorPixel) : QSizeF();
}

QString lineaInformativa(bool conTitulo)
{
    QWidget *menu = VentanaPrincipal();
    const QString escrutado = leyenda(menu, "Escrutado") + u' ' + leyenda(menu, "lb_escrutado").toLower();
    return conTitulo ? Texto(11000) + QStringLiteral(" - ") + escrutado : escrutado;
}

} // namespace

void F_Imprimir::PintaCabeceraPagina()
{
    const int L0 = int(vs->margenIzquierdo());
    const int R0 = int(vs->margenDerecho());
    const int T0 = int(vs->margenSuperior());
    vs->setMargenIzquierdo(0);
    vs->setMargenDerecho(0);
    vs->setMargenSuperior(0);
    const double anchoPagina = vs->anchoPagina();

    vs->setEstiloBrocha(0);
    vs->setColorBrocha(ColorBandaInforme);
    vs->setColorPluma(ColorBandaInforme);
    vs->X1 = 0;
    vs->Y1 = 0;
    vs->X2 = anchoPagina + 15;
    vs->Y2 = 2000;
    vs->dibuja(2);

    vs->setColorTexto(0);
    vs->setTamanoFuente(9);
    vs->setNegrita(false);
    vs->setYActual(2100);
    vs->setXActual(0);
    vs->setColorBrocha(0);
    vs->setColorPluma(0);
    vs->setAlineacionTexto(6);
    vs->tabla(QStringLiteral("<%1|< %2;").arg(L0).arg(int(anchoPagina - 4000)),
              {{QString(), lineaInformativa(true)}});

    const bool previa = vs->vistaPrevia();
    const QLabel *elecciones = previa ? logoElecciones : logoEleccionesImpresora;
    QSizeF t = twipsDe(elecciones);
    double h = qRound(t.height());
    vs->X1 = L0;
    vs->Y1 = (2000 - h) / 2;
    vs->X2 = L0 + t.width();
    vs->Y2 = (2000 - h) / 2 + h;
    vs->dibujaImagen(imagenDe(elecciones));

    vs->setMargenIzquierdo(L0);
    vs->setMargenDerecho(R0);
    vs->setMargenSuperior(T0);

    const QLabel *cliente = previa ? logoCliente : logoClienteImpresora;
    t = twipsDe(cliente);
    h = qRound(t.height());
    vs->X1 = anchoPagina - R0 - t.width();
    vs->Y1 = (2000 - h) / 2;
    vs->X2 = anchoPagina - R0;
    vs->Y2 = (2000 - h) / 2 + h;
    vs->dibujaImagen(imagenDe(cliente));

    vs->setAlineacionTexto(2);
    vs->setNegrita(true);
    vs->setTamanoFuente(8);
    vs->setColorTexto(0);
    vs->setYActual(2300);
}

void F_Imprimir::PintaTitulo()
{
    vs->setTamanoFuente(12);
    vs->setNegrita(true);
    vs->setYActual(qRound(vs->yActual() + 180));
    vs->setColorPluma(0);
    vs->setColorTexto(0);
    const QString F =
        QStringLiteral("<%1;").arg(int(vs->anchoPagina() - vs->margenIzquierdo() - vs->margenDerecho()));
    EspaciosTabla espacios(*vs);
    espacios.fija(30);
    vs->anadeTablaFilas(F, {{TituloInforme.trimmed()}}, {}, 0, 0);
    vs->setYActual(vs->yActual() + 60);
    PintaLineaNueva(0, 0, 0);
    vs->setNegrita(false);
    vs->setYActual(vs->yActual() + 90);
    vs->anadeTablaFilas(F, {{AmbitoInforme}}, {}, 0, 0);
    espacios.restaura();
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
    vs->setColorTexto(ui::RGB(255, 255, 255));
    EspaciosTabla espacios(*vs);
    espacios.fija(30);
    const int O = int(vs->margenIzquierdo());
    const int P = int(vs->margenDerecho());
    const int S0 = int(vs->yActual());
    const int W = AnchoUtil;

    int S = S0;
    if ((FichaSeleccionada == 0 || FichaSeleccionada == 1) && NivelAmbitoSeleccionado == NivelMunicipio) {
        S = S0 + 100;
        vs->setCursiva(false);
    }
    vs->setYActual(S);

    struct Banda {
        bool hay = false;
        int izquierdo = 0, derecho = 0;
        QString formato, texto;
    };
    Banda b15, b11;
    const QString t15 = AnalisisConAnios ? QStringLiteral("2015") : Texto(46);
    const QString t11 = AnalisisConAnios ? QStringLiteral("2011") : Texto(47);
    switch (FichaSeleccionada) {
    case 0:
        b15 = {true, O + (W - 6034), P + 350 + 1642 + 1200, QStringLiteral("^2842;"), QStringLiteral("2015")};
        b11 = {true, O + (W - 2842), P, QStringLiteral("^2842;"), QStringLiteral("2011")};
        break;
    case 1:
    case 2:
        b15 = {true, O + (W - 3400), P, QStringLiteral("^3400;"), QStringLiteral("2015")};
        break;
    case 3:
        if (SubvistaAnalisis == 0) {
            b15 = {true, O + (W - 6400) - 3150, P + 3150, QStringLiteral("^3100;"), t15};
            b11 = {true, b15.izquierdo + 3300, P, QStringLiteral("^3100;"), t11};
        }
        break;
    default:
        break;
    }

    if (b15.hay) {
        vs->setMargenIzquierdo(b15.izquierdo);
        vs->setMargenDerecho(b15.derecho);
    }
    vs->setYActual(S);
    if (b15.hay) {
        espacios.fija(60);
        vs->anadeTablaFilas(b15.formato, {{b15.texto}}, {}, ColorEleccionActual, 0);
        espacios.fija(30);
    }
    vs->setColorTexto(ui::RGB(0, 0, 0));
    vs->setMargenDerecho(P);
    if (b11.hay)
        vs->setMargenIzquierdo(b11.izquierdo);
    vs->setYActual(S);
    if (b11.hay) {
        espacios.fija(60);
        vs->anadeTablaFilas(b11.formato, {{b11.texto}}, {}, ColorEleccionAnterior, 0);
        espacios.fija(30);
    } else {
        vs->setYActual(vs->yActual() + 180);
    }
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
    if (flag == 0)
        vs->imprime(QStringLiteral("\r"));
    const int borde = vs->bordeTabla();
    if (FichaSeleccionada == 3 && SubvistaAnalisis == 1)
        vs->setYActual(vs->yActual() + 367);
    vs->setNegrita(true);
    vs->setTamanoFuente(8);
    vs->setColorTexto(ColorTextoEtiquetas);
    EspaciosTabla espacios(*vs);
    espacios.fija(30);
    vs->anadeTabla(FormatoTablaInforme, CabeceraPrimeraColumna + u'|' + CabeceraColumnas, QString(),
                   ui::RGB(255, 255, 255), 0);
    vs->setYActual(vs->yActual() + 15);
    PintaLinea(0, 5, 15);
    vs->setYActual(vs->yActual() + 30);
    espacios.restaura();
    vs->setColorTexto(0);
    vs->setNegrita(false);
    vs->setEstiloPluma(0);
    vs->setBordeTabla(borde);
    PintaPiePagina();
}

void F_Imprimir::PintaPiePagina()
{
    const double inferior = vs->margenInferior();
    const int y = int(vs->yActual());
    const int alineacion = vs->alineacionTexto();
    vs->setAlineacionTexto(8);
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
    vs->anadeTablaFilas(QStringLiteral("<%1;").arg(int(vs->anchoPagina())), {}, {{TituloInforme}},
                        ui::RGB(255, 255, 255), 0, true);
    const double y = vs->yActual() + 100;
    vs->X1 = vs->margenIzquierdo();
    vs->Y1 = y;
    vs->X2 = vs->margenIzquierdo() + 225;
    vs->Y2 = y + 225;
    vs->dibuja(2);
    vs->setYActual(y);
    vs->setAlineacionTexto(0);
    const int s = int(vs->anchoTexto(AmbitoInforme));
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
    const double arriba = vs->yActual();
    vs->setNegrita(true);
    vs->setColorTexto(ColorTitulo);
    vs->anadeTablaFilas(F, {{AmbitoInforme}}, {}, 0, 0);
    espacios.restaura();
    conColor(*vs, ColorCabeceraVentana, [&] {
        vs->X1 = vs->margenIzquierdo();
        vs->Y1 = arriba + 300;
        vs->X2 = vs->anchoPagina() - vs->margenDerecho();
        vs->Y2 = arriba + 315;
        vs->dibuja(2);
    });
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
    cuadro(ml, y, ml + 225, y + 225);
    cuadro(ml + 310, y, ml + 310 + 14000 - t, y + 225);
    cuadro(ml + 225 + 14000 + 255, y, ml + 225 + 14000 + 255 + 225, y + 225);
    vs->setYActual(y);
    vs->setAlineacionTexto(0);
    vs->tabla(QStringLiteral("%1|<%2;").arg(310 + 14000 - t).arg(t + 310), {{QString(), TituloInforme}});
    const int s = int(vs->anchoTexto(AmbitoInforme));
    cuadro(ml, 1250, ml + 225, 1250 + 225);
    vs->setYActual(1250);
    vs->setEstiloPluma(5);
    vs->tabla(QStringLiteral("225|^%1;").arg(s + 170), {{QString(), AmbitoInforme}});
    cuadro(ml + 225 + s + 170, 1250, ml + 225 + s + 170 + 14000 - s, 1250 + 225);
    cuadro(ml + 225 + 14000 + 255, 1250, ml + 225 + 14000 + 255 + 225, 1250 + 225);
    vs->setAlineacionTexto(1);
    vs->setEstiloPluma(5);
    vs->setEstiloBrocha(0);
}

void F_Imprimir::PintaCabeceraPaginaAlternativa()
{
    const int L0 = int(vs->margenIzquierdo());
    const int R0 = int(vs->margenDerecho());
    const int T0 = int(vs->margenSuperior());
    vs->setMargenIzquierdo(0);
    vs->setMargenDerecho(0);
    vs->setMargenSuperior(0);
    const double anchoPagina = vs->anchoPagina();
    vs->setEstiloBrocha(0);
    vs->setColorBrocha(ColorBandaInforme);
    vs->setColorPluma(ColorBandaInforme);
    vs->X1 = 0;
    vs->Y1 = 0;
    vs->X2 = anchoPagina;
    vs->Y2 = 1900;
    vs->dibuja(2);

    const QSizeF te = twipsDe(logoElecciones);
    vs->setColorTexto(0);
    vs->setTamanoFuente(8);
    vs->setNegrita(false);
    vs->setYActual(te.height());
    vs->setXActual(0);
    vs->setColorBrocha(0);
    vs->setColorPluma(0);
    vs->setAlineacionTexto(6);
    vs->tabla(QStringLiteral("<%1|< %2;").arg(L0).arg(int(anchoPagina - 4000)),
              {{QString(), lineaInformativa(false)}});

    const bool previa = vs->vistaPrevia();
    const QLabel *elecciones = previa ? logoElecciones : logoEleccionesImpresora;
    QSizeF t = twipsDe(elecciones);
    vs->X1 = L0;
    vs->Y1 = 300;
    vs->X2 = L0 + t.width();
    vs->Y2 = 300 + qRound(t.height());
    vs->dibujaImagen(imagenDe(elecciones));
    vs->setMargenIzquierdo(L0);
    vs->setMargenDerecho(R0);
    vs->setMargenSuperior(T0);

    const QLabel *cliente = previa ? logoCliente : logoClienteImpresora;
    t = twipsDe(cliente);
    const double arriba = T0 + qRound((te.height() - t.height()) / 2);
    vs->X1 = anchoPagina - R0 - t.width();
    vs->Y1 = arriba;
    vs->X2 = anchoPagina - R0;
    vs->Y2 = arriba + qRound(t.height());
    vs->dibujaImagen(imagenDe(cliente));
    vs->setAlineacionTexto(2);
    vs->setNegrita(true);
    vs->setTamanoFuente(8);
    vs->setColorTexto(0);
    vs->setYActual(arriba + qRound(t.height()) + 500);
}
