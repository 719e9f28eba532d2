#pragma once
// Print and preview window. One instance serves one print job: loading it
// makes the whole document (the job), and it is unloaded when the job or the
// preview is over. Shown modally it is the preview, with its page buttons;
// loaded with VistaPreviaActiva False it asks for the printer, prints and is
// never shown.
//
// The report strings below are shared with the chart and map pages, which
// draw with the same page furniture (PintaCabeceraPagina, PintaTitulo,
// PintaLinea) on the same control (vs).

#include "platform/print/ControlImpresion.h"
#include "platform/ui/ListaImagenes.h"
#include "ventanas/Ventana.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QScrollBar;
class QToolButton;

namespace db
{
class Recordset;
}

// Report strings: set by the dispatcher and some reports and pages, read by
// the page furniture and the reports.
namespace Informes
{
inline QString TituloInforme;
inline QString AmbitoInforme;
inline QString FormatoTablaInforme;
inline QString CabeceraPrimeraColumna;
inline QString CabeceraColumnas;
} // namespace Informes

class F_Imprimir : public Ventana<F_Imprimir, QDialog>
{
    Q_OBJECT
  public:
    explicit F_Imprimir(QWidget *padre = nullptr);

    // How the job of the last load ended, for the caller that loaded it.
    enum class Resultado { Hecho, Cancelado, Fallido };
    [[nodiscard]] static Resultado UltimoResultado() { return s_resultado; }

    // Controls.
    QWidget *pMenu = nullptr;
    std::array<QToolButton *, 3> Cmd{};
    QLabel *Lb_pagina = nullptr;
    std::array<QFrame *, 2> Line1{};
    impresion::ControlImpresion *vs = nullptr;
    ui::ListaImagenes listaMapas;
    QScrollBar *HScroll1 = nullptr;
    QLabel *logoElecciones = nullptr;
    QLabel *logoCliente = nullptr;
    QLabel *logoEleccionesImpresora = nullptr;
    QLabel *logoClienteImpresora = nullptr;

    // Window variables.
    int NumPaginas = 0;
    std::int16_t PaginaActual = 1;
    bool OmitirEncabezado = true;
    std::int16_t AnchoUtil = 0;
    // The chart and map pages call the printable width by this name.
    std::int16_t &AnchoImprimible = AnchoUtil;
    bool FilaSinSombra = false;
    QString FilaCabeceraCandidatura;

    // Events and buttons.
    void Cmd_Click(int index);
    void HScroll1_Change();
    void vs_NewPage();
    void vs_Error();
    void NoHaceNada(std::int16_t &valor);
    void EjecutaBotonSinDialogo(int index);

    // Report dispatcher.
    void GeneraDocumento();
    void GeneraDocumentoAlternativo();

    // Page furniture.
    void PintaCabeceraPagina();
    void PintaTitulo();
    void PintaEncabezado(int valor);
    void PintaCabeceraTabla(int flag);
    void PintaPiePagina();
    void PintaLinea(std::int32_t color, std::int32_t antes, std::int32_t despues);
    void PintaLineaNueva(std::int32_t color, std::int32_t antes, std::int32_t despues);
    void PintaCirculo();
    void PintaTituloRecuadro();
    void PintaTituloBanda();
    void PintaTituloMedido();
    void PintaCabeceraPaginaAlternativa();

    // Table reports of the result tabs.
    void ImprimeTablaParticipacion();
    void ImprimeTablaEscrutinio();
    void ImprimeTablaCandidatura();
    void ImprimeTablaDiputacion();
    void ImprimeTablaEscrutinioComparado();
    void ImprimeTablaCandidaturaComparada();
    void ImprimeDiputacionSimple();
    void ImprimeListadoParticipacionSQL(const QString &sql);
    // Table reports of the analysis tab.
    void ImprimeTablaAnalisis();
    void ImprimeTablaDistancia();
    // Listings and the generic recordset report.
    void ImprimeListadoPorAmbito(const QString &sql);
    void ImprimeListadoPorCandidatura(const QString &sql);
    void ImprimeTablaRecordset(db::Recordset &registros, const std::array<QString, 18> &valores);

    // Chart and map pages (each makes a whole document of its own).
    void ImprimeBarrasParticipacion();
    void ImprimeBarrasEscrutinio(QWidget *&ventana);
    void ImprimeBarrasCandidatura(QWidget *&ventana);
    void ImprimeMapaParticipacion();
    void ImprimeMapaResultados();
    void ImprimeMapaCandidaturaPromedio();
    void ImprimeMapaCandidaturaVariacion();
    void ImprimeMapaCandidaturaMasVotada();
    void ImprimeHemiciclo();
    // A chart or map page whose document did not start: told like a table
    // report's, and the job counts as failed.
    void AvisaInicioFallido(int codigo);

    // Further page builders and drawing steps that no report selects.
    void ImprimeBarrasParticipacionCompacto();
    void ImprimeBarrasEscrutinioAntiguo1(QWidget *&ventana);
    void ImprimeBarrasEscrutinioAntiguo2(QWidget *&ventana);
    void ImprimeBarrasEscrutinioAntiguo3(QWidget *&ventana);
    void ImprimeBarrasEscrutinioAntiguo4(QWidget *&ventana);
    void ImprimeHemicicloComparado();
    void ImprimeHemicicloComparadoSimple();
    void PintaSemicirculo();
    void PintaMascarasMapa();
    void PintaMapitaImpreso(const QString &clase);
    // Small map pictures of PintaMapitaImpreso (none in this window).
    QList<QImage> pMapita;

    // Shows page 'pagina' of the preview document (kept within its pages)
    // and makes the page label (Texto11 page Texto12 pages) and both page
    // buttons tell that page: the one place that moves the preview.
    void MuestraPagina(int pagina);

  protected:
    void alCargar() override;
    void alDescargar() override;
    void resizeEvent(QResizeEvent *evento) override;

  private:
    // The job: makes the document and turns any failure into a message.
    bool Trabajo(bool conDialogo);
    void HabilitaBoton(int index, bool habilitado, int imagen);
    // One row of a table report, shaded by the given toggle, which flips.
    void FilaAlterna(const QString &formato, const QStringList &celdas, bool &sinSombra);
    void TablaGenerada(bool alternativa);
    // Picks the report of the run and makes it.
    void SeleccionInforme(bool alternativa);
    // Opening of the candidature-row reports: headings, heading block, format, 8 points.
    void AbreInformeCandidaturas(const QString &cabeceras, const QString &formato);
    // Listings: a new page when current y has reached the limit; true then.
    bool SaltaSiLlena(double limite);

    bool m_huboError = false;
    static inline Resultado s_resultado = Resultado::Hecho;
};

// The main window, found by name (the print window does not depend on the
// shell): its caption titles the error messages, its Escrutado labels go in
// the banner, and it is disabled while the print dialog is up.
[[nodiscard]] QWidget *VentanaPrincipal();
