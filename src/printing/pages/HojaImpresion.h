#pragma once
// What the chart and map pages need of the print window: its print control,
// the page furniture, the report strings and the way a page that cannot
// start is reported. The print window implements it; tests give their own.
//
// The pages themselves are free functions over this interface (MarcoPagina
// opens and closes each one), so they can be called directly.

#include "platform/print/ControlImpresion.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace paginas
{

class HojaImpresion
{
  public:
    virtual ~HojaImpresion() = default;
    [[nodiscard]] virtual impresion::ControlImpresion &vs() = 0;
    virtual void PintaCabeceraPagina() = 0;
    virtual void PintaTitulo() = 0;
    virtual void PintaLinea(std::int32_t color, std::int32_t antes, std::int32_t despues) = 0;
    [[nodiscard]] virtual std::int16_t AnchoImprimible() const = 0;
    // The map pages name their scope from the map window.
    virtual void FijaAmbitoInforme(const QString &ambito) = 0;
    // A document that would not start, told as the table reports tell it.
    virtual void InicioFallido(int codigo) = 0;
    // Document action on the control (3 start, 6 end).
    virtual void AccionDocumento(int accion) { vs().accionDocumento(accion); }
    // Lets pending events run (the preview may repaint meanwhile).
    virtual void CedeControl();
};

// Kind of page, for the steps of the frame that differ.
enum class ClasePagina { Barras, Mapa, Hemiciclo };

// The frame every chart and map page shares: orientation, start, error test,
// banner and title on opening; solid pen, end and orientation on closing.
class MarcoPagina
{
  public:
    // ambitoMapa: the caption of the map window's scope label (map pages).
    // antesDeCabecera: a setting a page changes just before the banner.
    MarcoPagina(HojaImpresion &hoja, ClasePagina clase, const QString &ambitoMapa = {},
                const std::function<void()> &antesDeCabecera = {});
    // False when the document did not start: the page draws nothing and
    // does not end the document.
    [[nodiscard]] bool abierta() const { return abierta_; }
    void cierra();

  private:
    HojaImpresion &hoja_;
    ClasePagina clase_;
    int orientacion_ = 0;
    bool abierta_ = false;
};

// Nearest whole number, halves to the even neighbour.
[[nodiscard]] double redondea(double v);

} // namespace paginas
