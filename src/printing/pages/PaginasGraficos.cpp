// The chart and map pages as operations of the print window: each runs the
// page of printing/pages on this window's control and furniture, with the
// data the map and chart windows left.

#include "charts/Escrutinio.h"
#include "charts/F_BarrasEscrutinio.h"
#include "charts/Graficos.h"
#include "estado/General.h"
#include "estado/Idioma.h"
#include "maps/f_PintaMapas.h"
#include "maps/f_PintaMapasCandidaturas.h"
#include "maps/f_PintaMapasResultados.h"
#include "platform/ui/Dialogos.h"
#include "printing/F_Imprimir.h"
#include "printing/pages/PaginasBarras.h"
#include "printing/pages/PaginasHemiciclo.h"
#include "printing/pages/PaginasMapa.h"

#include <QImage>
#include <QPixmap>

namespace
{

// Adapts this print window to the page interface. Each override forwards to the window or its
// print control `vs`. It holds a reference, so it is built on the stack inside each print method
// and dies with that call.
class HojaDeImprimir final : public paginas::HojaImpresion
{
  public:
    explicit HojaDeImprimir(F_Imprimir &f) : f_(f) {}
    impresion::ControlImpresion &vs() override { return *f_.vs; }
    void PintaCabeceraPagina() override { f_.PintaCabeceraPagina(); }
    void PintaTitulo() override { f_.PintaTitulo(); }
    void PintaLinea(std::int32_t color, std::int32_t antes, std::int32_t despues) override
    {
        f_.PintaLinea(color, antes, despues);
    }
    std::int16_t AnchoImprimible() const override { return f_.AnchoImprimible; }
    // The scope goes to the shared `Informes::AmbitoInforme`, not to a member of the window.
    void FijaAmbitoInforme(const QString &ambito) override { Informes::AmbitoInforme = ambito; }
    // A page that could not open passes its code here. `AvisaInicioFallido` shows the message and
    // marks the window as having had an error.
    void InicioFallido(int codigo) override { f_.AvisaInicioFallido(codigo); }

  private:
    F_Imprimir &f_;
};

// The results chart data and the row filler of the count-tab chart window.
paginas::DatosGrafico datosGrafico(QWidget *ventana)
{
    // Copies the 13 entries. A current share that is null or does not convert to a double becomes
    // -1; for example, a null entry gives -1 and a variant holding 12.5 gives 12.5. Previous
    // shares are copied as they are.
    paginas::DatosGrafico d;
    for (std::size_t k = 0; k < d.PVotosActBarras.size(); ++k) {
        const QVariant &v = General::PVotosActBarras[k];
        bool ok = false;
        const double x = v.toDouble(&ok);
        d.PVotosActBarras[k] = v.isNull() || !ok ? -1 : x;
        d.PVotosAntBarras[k] = General::PVotosAntBarras[k];
    }
    d.UltimaBarra = General::UltimaBarra;
    // The first entry stays 0 unless the window really is the count-tab chart window.
    if (auto *w = qobject_cast<F_BarrasEscrutinio *>(ventana))
        d.PrimeraBarraVentana = w->PrimeraBarra;
    // Wraps `General::PintaBarrasEscrutinio` so the pages can refill the window's rows through
    // `DatosGrafico` alone.
    d.PintaBarrasEscrutinio = [](QWidget *v, std::int16_t inicio) {
        General::PintaBarrasEscrutinio(v, inicio);
    };
    return d;
}

// Slot 0 of `entradas` and `total` stays empty. Elections 1 and 2 each get `MaxFilasHemiciclo`
// entries, entry i at index i - 1, including entries with no seats, which the pages skip.
paginas::DatosHemiciclo datosHemiciclo()
{
    using namespace Escrutinio;
    paginas::DatosHemiciclo d;
    for (int e = 1; e <= 2; ++e) {
        auto &entradas = d.entradas[std::size_t(e)];
        entradas.reserve(MaxFilasHemiciclo);
        for (int i = 1; i <= MaxFilasHemiciclo; ++i)
            entradas.push_back({EscanosHemiciclo(e, i), ColorHemiciclo(e, i), SiglaHemiciclo(e, i)});
        d.total[std::size_t(e)] = TotalEscanosHemiciclo[std::size_t(e)];
    }
    return d;
}

} // namespace

// Text 39 for code 4, text 55 for any other code. `m_huboError` records that the document failed
// to start.
void F_Imprimir::AvisaInicioFallido(int codigo)
{
    // One message for a document that could not start.
    ui::dialogos().mensaje(Idioma::Texto(codigo == 4 ? 39 : 55), ui::IconoMensaje::Informacion,
                           ui::BotonesMensaje::Aceptar, General::TituloAplicacion);
    m_huboError = true;
}

// Every print method below follows one pattern: a fresh adapter for this call, then the page
// function, with chart, hemicycle or map data gathered at that moment.
void F_Imprimir::ImprimeBarrasParticipacion()
{
    HojaDeImprimir hoja(*this);
    paginas::ImprimeBarrasParticipacion(hoja);
}

void F_Imprimir::ImprimeBarrasParticipacionCompacto()
{
    HojaDeImprimir hoja(*this);
    paginas::ImprimeBarrasParticipacionCompacto(hoja);
}

// `ventana` is only read here and passed on; the chart data is built from it before the page runs.
void F_Imprimir::ImprimeBarrasEscrutinio(QWidget *&ventana)
{
    HojaDeImprimir hoja(*this);
    paginas::ImprimeBarrasEscrutinio(hoja, ventana, datosGrafico(ventana));
}

void F_Imprimir::ImprimeBarrasEscrutinioAntiguo1(QWidget *&ventana)
{
    HojaDeImprimir hoja(*this);
    paginas::ImprimeBarrasEscrutinioAntiguo1(hoja, ventana, datosGrafico(ventana));
}

void F_Imprimir::ImprimeBarrasEscrutinioAntiguo2(QWidget *&ventana)
{
    HojaDeImprimir hoja(*this);
    paginas::ImprimeBarrasEscrutinioAntiguo2(hoja, ventana, datosGrafico(ventana));
}

void F_Imprimir::ImprimeBarrasEscrutinioAntiguo3(QWidget *&ventana)
{
    HojaDeImprimir hoja(*this);
    paginas::ImprimeBarrasEscrutinioAntiguo3(hoja, ventana, datosGrafico(ventana));
}

void F_Imprimir::ImprimeBarrasEscrutinioAntiguo4(QWidget *&ventana)
{
    HojaDeImprimir hoja(*this);
    paginas::ImprimeBarrasEscrutinioAntiguo4(hoja, ventana, datosGrafico(ventana));
}

void F_Imprimir::ImprimeBarrasCandidatura(QWidget *&ventana)
{
    HojaDeImprimir hoja(*this);
    paginas::ImprimeBarrasCandidatura(hoja, ventana);
}

void F_Imprimir::ImprimeHemiciclo()
{
    HojaDeImprimir hoja(*this);
    paginas::ImprimeHemiciclo(hoja, datosHemiciclo());
}

void F_Imprimir::ImprimeHemicicloComparado()
{
    HojaDeImprimir hoja(*this);
    paginas::ImprimeHemicicloComparado(hoja, datosHemiciclo());
}

void F_Imprimir::ImprimeHemicicloComparadoSimple()
{
    HojaDeImprimir hoja(*this);
    paginas::ImprimeHemicicloComparadoSimple(hoja, datosHemiciclo());
}

void F_Imprimir::PintaSemicirculo()
{
    HojaDeImprimir hoja(*this);
    paginas::PintaSemicirculo(hoja);
}

void F_Imprimir::ImprimeMapaParticipacion()
{
    HojaDeImprimir hoja(*this);
    // Map pages take the map window singletons, whose controls supply the legend texts and
    // colours.
    paginas::ImprimeMapaParticipacion(hoja, f_PintaMapas::instancia());
}

void F_Imprimir::ImprimeMapaResultados()
{
    HojaDeImprimir hoja(*this);
    paginas::ImprimeMapaResultados(hoja, f_PintaMapasResultados::instancia());
}

void F_Imprimir::ImprimeMapaCandidaturaPromedio()
{
    HojaDeImprimir hoja(*this);
    paginas::ImprimeMapaCandidaturaPromedio(hoja, f_PintaMapasCandidaturas::instancia());
}

void F_Imprimir::ImprimeMapaCandidaturaVariacion()
{
    HojaDeImprimir hoja(*this);
    paginas::ImprimeMapaCandidaturaVariacion(hoja, f_PintaMapasCandidaturas::instancia());
}

void F_Imprimir::ImprimeMapaCandidaturaMasVotada()
{
    HojaDeImprimir hoja(*this);
    paginas::ImprimeMapaCandidaturaMasVotada(hoja, f_PintaMapasCandidaturas::instancia());
}

void F_Imprimir::PintaMascarasMapa()
{
    HojaDeImprimir hoja(*this);
    paginas::PintaMascarasMapa(hoja);
}

void F_Imprimir::PintaMapitaImpreso(const QString &clase)
{
    HojaDeImprimir hoja(*this);
    // The page picks one picture from `pMapita` by territory class. It draws nothing when the
    // index falls outside the list.
    paginas::PintaMapitaImpreso(hoja, clase, pMapita);
}
