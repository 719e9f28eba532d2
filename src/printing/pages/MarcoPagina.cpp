/*
 * Opens and closes the frame around each chart and map page, and supplies the default yield and
 * rounding helpers. The constructor sets the orientation by page kind and starts the document.
 * Only when the control then reports no error code does it paint the banner and title. cierra ends
 * the document once and, for map pages, puts back the orientation saved at opening.
 */
#include "printing/pages/HojaImpresion.h"

#include <QCoreApplication>
#include <cmath>

namespace paginas
{

void HojaImpresion::CedeControl()
{
    QCoreApplication::processEvents();
}

double redondea(double v)
{
    return std::nearbyint(v);
}

MarcoPagina::MarcoPagina(HojaImpresion &hoja, ClasePagina clase, const QString &ambitoMapa,
                         const std::function<void()> &antesDeCabecera)
    : hoja_(hoja), clase_(clase)
{
    impresion::ControlImpresion &vs = hoja.vs();
    if (clase == ClasePagina::Barras) {
        vs.setOrientacion(0);
    } else if (clase == ClasePagina::Mapa) {
        orientacion_ = vs.orientacion();
        vs.setOrientacion(1);
    }
    vs.textoPagina.clear();
    hoja.AccionDocumento(3);
    if (const int codigo = vs.codigoError(); codigo != 0) {
        hoja.InicioFallido(codigo);
        // abierta_ stays false, so cierra does nothing.
        return;
    }
    abierta_ = true;
    if (clase == ClasePagina::Mapa)
        hoja.FijaAmbitoInforme(ambitoMapa);
    if (antesDeCabecera)
        antesDeCabecera();
    hoja.PintaCabeceraPagina();
    hoja.PintaTitulo();
}

void MarcoPagina::cierra()
{
    if (!abierta_)
        return;
    abierta_ = false;
    impresion::ControlImpresion &vs = hoja_.vs();
    if (clase_ == ClasePagina::Mapa)
        vs.setEstiloPluma(0);
    hoja_.AccionDocumento(6);
    if (clase_ == ClasePagina::Mapa)
        vs.setOrientacion(orientacion_);
}

} // namespace paginas
