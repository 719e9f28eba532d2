#pragma once
// A print window stand-in for the chart and map pages: the real control, a
// plain banner and title block that leave what the pages rely on, and a
// record of what the pages asked of the window.

#include "platform/print/ControlImpresion.h"
#include "platform/print/Renderizador.h"
#include "platform/ui/Unidades.h"
#include "printing/pages/HojaImpresion.h"

#include <QImage>
#include <QList>

namespace prueba
{

class HojaPrueba : public paginas::HojaImpresion
{
  public:
    impresion::ControlImpresion control;
    int fallos = 0;
    int codigoFallo = 0;
    int cedidas = 0;
    QString ambito;
    double yRegla = 0; // y of the title rule

    HojaPrueba()
    {
        control.setMargenIzquierdo(500);
        control.setMargenDerecho(500);
        control.setMargenSuperior(200);
        control.setMargenInferior(1000);
        control.setPaginacionAutomatica(false);
    }
    impresion::ControlImpresion &vs() override { return control; }
    void PintaCabeceraPagina() override
    {
        control.setEstiloBrocha(0);
        control.setColorBrocha(0x7B5434);
        control.X1 = 0;
        control.Y1 = 0;
        control.X2 = control.anchoPagina();
        control.Y2 = 2000;
        control.dibuja(2);
        control.setAlineacionTexto(2);
        control.setNegrita(true);
        control.setTamanoFuente(8);
        control.setColorTexto(0);
        control.setColorBrocha(0);
        control.setColorPluma(0);
        control.setYActual(2300);
    }
    void PintaTitulo() override
    {
        control.setTamanoFuente(12);
        control.setNegrita(true);
        control.tabla(QStringLiteral("<%1;TITULO").arg(AnchoImprimible()));
        yRegla = control.yActual();
        control.setEstiloPluma(0);
        control.setColorPluma(0);
        control.X1 = control.margenIzquierdo();
        control.X2 = control.anchoPagina() - control.margenIzquierdo();
        control.Y1 = control.Y2 = yRegla;
        control.dibuja(1);
        control.setTamanoFuente(10);
        control.setNegrita(false);
        control.setColorTexto(0);
        control.setYActual(yRegla + 60);
        control.tabla(QStringLiteral("<%1;").arg(AnchoImprimible()), {{ambito}});
        control.X1 = control.margenIzquierdo();
        control.X2 = control.anchoPagina() - control.margenIzquierdo();
        control.Y1 = control.Y2 = yRegla;
    }
    void PintaLinea(std::int32_t color, std::int32_t, std::int32_t) override
    {
        control.setColorPluma(color);
        control.X1 = control.margenIzquierdo();
        control.X2 = control.anchoPagina() - control.margenIzquierdo();
        control.Y1 = control.Y2 = control.yActual();
        control.dibuja(1);
        control.setColorPluma(0);
    }
    std::int16_t AnchoImprimible() const override
    {
        return std::int16_t(control.anchoPagina() - control.margenIzquierdo() - control.margenDerecho());
    }
    void FijaAmbitoInforme(const QString &a) override { ambito = a; }
    void InicioFallido(int codigo) override
    {
        ++fallos;
        codigoFallo = codigo;
    }
    void CedeControl() override { ++cedidas; }

    // A document that cannot start, as when no printer can be reached: the
    // control is left with its no-document code.
    bool sinDocumento = false;
    void sinImpresora() { sinDocumento = true; }
    void AccionDocumento(int accion) override
    {
        if (accion == 3 && sinDocumento)
            control.tabla(QStringLiteral("<100;x;"));
        else
            control.accionDocumento(accion);
    }

    [[nodiscard]] const impresion::Pagina &pagina() const { return control.paginas().first(); }
    [[nodiscard]] QList<impresion::Elemento> de(impresion::Elemento::Tipo tipo) const
    {
        QList<impresion::Elemento> r;
        if (control.paginas().isEmpty())
            return r;
        for (const impresion::Elemento &e : pagina().elementos)
            if (e.tipo == tipo)
                r.append(e);
        return r;
    }
    // Boxes of the filled rectangles of a size (twips).
    [[nodiscard]] QList<impresion::Elemento> cajas(double ancho, double alto) const
    {
        QList<impresion::Elemento> r;
        for (const impresion::Elemento &e : de(impresion::Elemento::Rectangulo))
            if (qAbs(e.caja.width() - ancho) < 0.01 && qAbs(e.caja.height() - alto) < 0.01)
                r.append(e);
        return r;
    }
    [[nodiscard]] const impresion::Elemento *texto(const QString &t) const
    {
        for (const impresion::Elemento &e : pagina().elementos)
            if (e.tipo == impresion::Elemento::Texto && e.texto == t)
                return &e;
        return nullptr;
    }
    // The page at 1440 / 10 dots per inch: one pixel every 10 twips.
    [[nodiscard]] QImage imagen() const { return impresion::imagenPagina(pagina(), 144); }
};

// Pixel of a rendered page at a point in twips (one pixel every 10 twips).
inline QRgb pixel(const QImage &img, double x, double y)
{
    return img.pixel(int(x / 10), int(y / 10));
}

} // namespace prueba
