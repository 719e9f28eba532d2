// The report dispatcher: picks the report of the job from the report-selection
// flags and the current tab, sets the report strings, runs it and updates the
// page label and buttons.

#include "charts/F_BarrasCandidatura.h"
#include "charts/F_BarrasEscrutinio.h"
#include "charts/F_BarrasParticipacion.h"
#include "charts/F_TARTA.h"
#include "estado/General.h"
#include "estado/Idioma.h"
#include "maps/PintaMapas.h"
#include "maps/f_PintaMapas.h"
#include "maps/f_PintaMapasCandidaturas.h"
#include "maps/f_PintaMapasResultados.h"
#include "platform/ui/Dialogos.h"
#include "printing/F_Imprimir.h"
#include "printing/Lectura.h"
#include "simulation/F_Analisis.h"
#include "simulation/F_Distancia.h"
#include "tables/F_Candidatura.h"
#include "tables/F_Diputacion.h"
#include "tables/F_Escrutinio.h"

#include <QLabel>
#include <QScrollBar>
#include <QToolButton>

using namespace General;
using namespace Informes;
using Idioma::Texto;

namespace
{

// A window with no instance gives an empty title rather than a crash, so a report can run with its
// source window closed.
template <class W> QString tituloDe()
{
    W *w = W::instancia();
    return w ? w->windowTitle() : QString();
}

// Most windows name their territory label Lb_Ambito; callers pass another name where the window
// uses a different label.
template <class W> QString ambitoDe(const char *nombre = "Lb_Ambito")
{
    return leyenda(W::instancia(), nombre);
}

} // namespace

void F_Imprimir::GeneraDocumento()
{
    TablaGenerada(false);
}

void F_Imprimir::GeneraDocumentoAlternativo()
{
    TablaGenerada(true);
}

// Every run goes through here, so the page count, printable width and row shading are reset before
// any report draws.
void F_Imprimir::TablaGenerada(bool alternativa)
{
    // Every run (preview, print from the preview, direct print) starts from
    // the same settings, whatever the previous run left in the control.
    vs->restableceAjustes();
    Cmd[0]->setEnabled(true);
    NumPaginas = 0;
    vs->setMargenInferior(1000);
    // The printable width is the page width minus both margins; all report formats size their name
    // column from it.
    AnchoUtil = static_cast<std::int16_t>(vs->anchoPagina() - vs->margenIzquierdo() - vs->margenDerecho());
    FilaSinSombra = false;
    // Table reports run on to further pages; chart and map pages never do.
    vs->setPaginacionAutomatica(true);
    SeleccionInforme(alternativa);
    // The preview always opens on page 1, whatever page the previous run showed.
    MuestraPagina(1);
}

void F_Imprimir::SeleccionInforme(bool alternativa)
{
    // Chart and map pages start and end their own document, so they hide the page scroll bar, turn
    // automatic pagination off and return before this method's terminaDocumento.
    const auto etiquetaPrevia = [this] {
        HScroll1->hide();
        vs->setPaginacionAutomatica(false);
    };

    if (ImprimiendoDiputacion) {
        // The council report is the only table report that picks no tab; it uses portrait and
        // starts its document here.
        vs->setOrientacion(0);
        vs->iniciaDocumento();
        AmbitoInforme = ambitoDe<F_Diputacion>();
        TituloInforme = tituloDe<F_Diputacion>();
        CabeceraPrimeraColumna = QStringLiteral("Candidaturas");
        ImprimeTablaDiputacion();
    } else if (ImprimiendoMapa) {
        etiquetaPrevia();
        vs->setOrientacion(1);
        switch (FichaSeleccionada) {
        case 0:
            TituloInforme = tituloDe<f_PintaMapas>();
            ImprimeMapaParticipacion();
            break;
        case 1:
            TituloInforme = tituloDe<f_PintaMapasResultados>();
            ImprimeMapaResultados();
            break;
        case 2:
            TituloInforme = tituloDe<f_PintaMapasCandidaturas>();
            // A candidature map mode other than 1, 2 or 3 prints nothing, though the title is
            // already set.
            switch (PintaMapas::ModoMapaCandidatura) {
            case 1:
                ImprimeMapaCandidaturaPromedio();
                break;
            case 2:
                ImprimeMapaCandidaturaVariacion();
                break;
            case 3:
                ImprimeMapaCandidaturaMasVotada();
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
        // Returning here skips terminaDocumento, which the map page has already called.
        return;
    } else if (ImprimiendoTarta) {
        etiquetaPrevia();
        vs->setOrientacion(0);
        TituloInforme = Texto(10300);
        AmbitoInforme = ambitoDe<F_TARTA>();
        ImprimeHemiciclo();
        return;
    } else if (ImprimiendoGrafico) {
        etiquetaPrevia();
        vs->setOrientacion(0);
        switch (FichaSeleccionada) {
        case 0:
            TituloInforme = Texto(13);
            AmbitoInforme = ambitoDe<F_BarrasParticipacion>();
            ImprimeBarrasParticipacion();
            break;
        case 1: {
            TituloInforme = Texto(37);
            AmbitoInforme = ambitoDe<F_BarrasEscrutinio>();
            QWidget *ventana = F_BarrasEscrutinio::instancia();
            ImprimeBarrasEscrutinio(ventana);
            break;
        }
        case 2: {
            TituloInforme = Texto(38);
            AmbitoInforme = ambitoDe<F_BarrasCandidatura>();
            QWidget *ventana = F_BarrasCandidatura::instancia();
            ImprimeBarrasCandidatura(ventana);
            break;
        }
        default:
            break;
        }
        return;
    } else {
        vs->setOrientacion(0);
        vs->iniciaDocumento();
        // If the control reports an error on starting the document, the failure is reported and
        // the method returns without ending a document that never began.
        if (const int codigo = vs->codigoError(); codigo != 0) {
            AvisaInicioFallido(codigo);
            return;
        }
        switch (FichaSeleccionada) {
        case 0:
            // A tab showing a sub-view other than 0 prints nothing, and the started document is
            // then ended empty.
            if (SubvistaParticipacion == 0)
                ImprimeTablaParticipacion();
            break;
        case 1:
            if (SubvistaEscrutinio == 0) {
                AmbitoInforme = ambitoDe<F_Escrutinio>();
                TituloInforme = Texto(41);
                CabeceraPrimeraColumna = Texto(42);
                ImprimeTablaEscrutinio();
            }
            break;
        case 2:
            if (SubvistaCandidatura == 0) {
                F_Candidatura *w = F_Candidatura::instancia();
                AmbitoInforme = ambitoDe<F_Candidatura>("Lb_cAmbito");
                TituloInforme = ambitoDe<F_Candidatura>();
                CabeceraPrimeraColumna = Texto(43);
                // The alternative run shows two sets of votes, % and councillors side by side, so
                // both heading strings are doubled.
                if (alternativa) {
                    CabeceraColumnas = QStringLiteral("Votos|%  |Concejales|Votos|%  |Concejales;");
                    FilaCabeceraCandidatura = QStringLiteral("|Votos|%  |Concejales|Votos|%  |Concejales;");
                } else {
                    CabeceraColumnas = QStringLiteral("Votos|%  |Concejales;");
                    FilaCabeceraCandidatura = QStringLiteral("|Votos|%  |Concejales;");
                }
                // With no candidature window or an empty recordset the headings are cleared, so no
                // heading row is printed over an empty table.
                if (!w || w->Data1.Recordset.vacio()) {
                    CabeceraPrimeraColumna.clear();
                    CabeceraColumnas.clear();
                }
                ImprimeTablaCandidatura();
            }
            break;
        case 3:
            if (SubvistaAnalisis != 0) {
                // The five figure columns total 5942 twips, so the name column takes the rest of
                // the printable width.
                FormatoTablaInforme =
                    QStringLiteral("<~%1|>1300|>1100|>1146|>1146|>1250;").arg(AnchoUtil - 5942);
                TituloInforme = ambitoDe<F_Distancia>();
                AmbitoInforme = ambitoDe<F_Distancia>("Lb_Nombre_Forma");
                const QString cr = QStringLiteral("\r\n");
                // Each distance heading is padded with line breaks up to four lines, so headings
                // of one to four words all end on the same baseline.
                CabeceraPrimeraColumna = cr + cr + cr + Texto(42);
                CabeceraColumnas =
                    QStringList{cr + cr + cr + Texto(35), cr + cr + cr + QStringLiteral("Concejales"),
                                cr + cr + QStringLiteral("Último") + cr + QStringLiteral("concejal"),
                                cr + QStringLiteral("Cociente") + cr + QStringLiteral("sin") + cr +
                                    QStringLiteral("concejal"),
                                cr + QStringLiteral("Distancia al") + cr + QStringLiteral("último") + cr +
                                    QStringLiteral("concejal")}
                        .join(u'|') +
                    u';';
                ImprimeTablaDistancia();
            } else {
                TituloInforme = ambitoDe<F_Analisis>();
                AmbitoInforme = ambitoDe<F_Analisis>("Lb_Nombre_Forma");
                CabeceraPrimeraColumna = Texto(42);
                // The seat column is headed with text 5 at municipality level and text 1
                // otherwise; the empty cell between the two groups sits over the 20-twip gap of
                // the analysis format.
                const QString x = Texto(NivelAmbitoSeleccionado == NivelMunicipio ? 5 : 1);
                CabeceraColumnas = Texto(35) + QStringLiteral("|% |") + x + QStringLiteral("||") + Texto(35) +
                                   QStringLiteral("|% |") + x + u';';
                ImprimeTablaAnalisis();
            }
            break;
        default:
            break;
        }
    }

    // The table and council runs end their document here; the chart and map
    // pages have ended theirs.
    vs->terminaDocumento();
}
