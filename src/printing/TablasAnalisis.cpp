// Table reports of the analysis tab: the seat simulation and the distance to
// the last seat, with the figures as their windows show them.

#include "estado/General.h"
#include "estado/Idioma.h"
#include "platform/format/Formato.h"
#include "platform/ui/CajaNumerica.h"
#include "printing/F_Imprimir.h"
#include "printing/FormatosInforme.h"
#include "printing/Lectura.h"
#include "simulation/F_Analisis.h"
#include "simulation/F_Distancia.h"

#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

using namespace General;
using namespace Informes;
using Idioma::Texto;

namespace
{

// The recordset of the window's data control, found by the control's name.
template <class W> db::Recordset *registrosDe(W *w)
{
    // The requires-expression is checked at compile time: a window type without Data1.Recordset
    // always gives nullptr, and a null window of a type that has one gives nullptr as well.
    if constexpr (requires { w->Data1.Recordset; })
        return w ? &w->Data1.Recordset : nullptr;
    else
        return nullptr;
}

// Current value of a whole-number field of the window, formatted. A value
// typed but not yet checked (the field still has the focus: the toolbar's
// pictures do not take it) prints as the field's own check will leave it.
QString valorCampo(const QWidget *ventana, const char *nombre)
{
    if (!ventana)
        return {};
    // Names match case-insensitively across all descendants; a matching widget of none of the four
    // kinds is passed over and the search goes on.
    const QString buscado = QString::fromLatin1(nombre);
    for (QWidget *w : ventana->findChildren<QWidget *>()) {
        if (w->objectName().compare(buscado, Qt::CaseInsensitive) != 0)
            continue;
        // Every kind prints with the same "##,##0" pattern; a line edit's text is first parsed
        // with fmt::leeNumero, a numeric box gives valorAcotado.
        if (auto *s = qobject_cast<QSpinBox *>(w))
            return fmt::formatea(s->value(), QStringLiteral("##,##0"));
        if (auto *s = qobject_cast<QDoubleSpinBox *>(w))
            return fmt::formatea(s->value(), QStringLiteral("##,##0"));
        if (auto *c = qobject_cast<ui::CajaNumerica *>(w))
            return fmt::formatea(c->valorAcotado(), QStringLiteral("##,##0"));
        if (auto *e = qobject_cast<QLineEdit *>(w))
            return fmt::formatea(fmt::leeNumero(e->text()), QStringLiteral("##,##0"));
    }
    // A null window or no matching widget gives an empty cell.
    return {};
}

// The note a window shows under its grid when its council is elected on
// open lists, under the rows as on the screen, across the page.
void notaListasAbiertas(impresion::ControlImpresion &vs, const QLabel *nota, bool abiertas, int ancho)
{
    // Prints only when the window reports open lists and the label exists.
    if (!abiertas || !nota)
        return;
    vs.imprime(QStringLiteral("\r"));
    vs.setBordeTabla(0);
    // Border off, then one column of the given width holding the label's text.
    vs.tabla(QStringLiteral("<~%1;").arg(ancho), {{nota->text()}});
}

} // namespace

void F_Imprimir::ImprimeTablaAnalisis()
{
    F_Analisis *w = F_Analisis::instancia();
    const auto L = [w](const char *nombre) { return leyenda(w, nombre); };
    const int W = AnchoUtil;
    // The heading is drawn before FormatoTablaInforme is set for the summary below.
    PintaEncabezado(0);
    // The first column takes W - 5650 (4350 for W = 10000), followed by two groups of three
    // right-aligned figures split by a 20-wide gap.
    FormatoTablaInforme = QStringLiteral("<%1|>1000|>765|>1000|20|>1000|>765|>1000;").arg(W - 5650);
    vs->setBordeTabla(0);
    const QString n;
    // Seats to elect and exclusion come from the window's fields through valorCampo, the other
    // figures from its labels.
    vs->tabla(FormatoTablaInforme,
              {{Texto(17), L("Lb_Censo_r"), n, n, n, L("Lb_censo_s"), n, n},
               {Texto(35), L("Lb_vvotos_r"), L("Lb_pvotos_r"), n, n, L("Lb_vvotos_s"), L("Lb_pvotos_s"), n},
               {L("Label3(2)"), L("Lb_concejales_r"), n, n, n, valorCampo(w, "esca_a_elegir"), n, n},
               {L("Label3(3)"), L("lb_exclusion"), n, n, n, valorCampo(w, "exclusion"), n, n}});
    // PintaCabeceraTabla lays out its header row with FormatoTablaInforme, so it is switched to
    // the analysis layout before that call.
    FormatoTablaInforme = FormatosInforme::Analisis(W);
    PintaCabeceraTabla(0);
    // Rows add a 200-wide marker column in front, so the name column is W - 5850.
    const QString R = QStringLiteral("<200|<%1|>1000|>665|>1100|20|>1000|>665|>1100;").arg(W - 5850);
    vs->setBordeTabla(0);
    if (db::Recordset *r = registrosDe(w))
        recorreRegistros(*r, [&](const db::Recordset &f) {
            // FilaSinSombra is a member and is not reset here, so shading continues from whatever
            // value the flag already held; the name drops its first character before trimming.
            FilaAlterna(R,
                        {QStringLiteral("› "), textoCampo(f, QStringLiteral("nombre")).mid(1).trimmed(),
                         cifra(f, QStringLiteral("VOTOS_R"), QStringLiteral("##,###,##0")),
                         cifra(f, QStringLiteral("pvotos_r"), QStringLiteral("##0.#0")),
                         cifra(f, QStringLiteral("CONCEJALES_R"), QStringLiteral("##,###")), QString(),
                         cifra(f, QStringLiteral("votos_s"), QStringLiteral("##,###,##0")),
                         cifra(f, QStringLiteral("pvotos_s"), QStringLiteral("##0.#0")),
                         cifra(f, QStringLiteral("CONCEJALES_S"), QStringLiteral("##,###"))},
                        FilaSinSombra);
        });
    if (w)
        notaListasAbiertas(*vs, w->Lb_listas_abiertas, w->ListasAbiertas, W);
}

void F_Imprimir::ImprimeTablaDistancia()
{
    F_Distancia *w = F_Distancia::instancia();
    const auto L = [w](const char *nombre) { return leyenda(w, nombre); };
    const int W = AnchoUtil;
    PintaEncabezado(0);
    vs->setBordeTabla(0);
    const QString n;
    // The summary's first column takes W - 6234, e.g. 3766 for W = 10000.
    vs->tabla(QStringLiteral("<%1|>1242|>1975|3017;").arg(W - 6234),
              {{Texto(17), L("Lb_Censo_r"), n, n},
               {Texto(18), L("Lb_vvotos_r"), L("Lb_pvotos_r"), n},
               {QStringLiteral("Concejales"), L("Lb_esca_r"), n, n}});
    // FormatoTablaInforme and the header captions are not set in this method; the header row uses
    // whatever they already hold.
    PintaCabeceraTabla(0);
    // The name column is W - 5942, beside five right-aligned figure columns.
    const QString R = QStringLiteral("<~%1|>1300|>1100|>1146|>1146|>1250;").arg(W - 5942);
    vs->setBordeTabla(0);
    if (db::Recordset *r = registrosDe(w))
        recorreRegistros(*r, [&](const db::Recordset &f) {
            FilaAlterna(R,
                        {textoCampo(f, QStringLiteral("Denominacion")),
                         cifra(f, QStringLiteral("Votos"), QStringLiteral("##,###,##0")),
                         cifra(f, QStringLiteral("Concejales"), QStringLiteral("##,###")),
                         cifra(f, QStringLiteral("ULT_CONCE"), QStringLiteral("##,###,##0")),
                         cifra(f, QStringLiteral("SIN_CONCE"), QStringLiteral("##,###,##0")),
                         cifra(f, QStringLiteral("DISTANCIA"), QStringLiteral("##,###,##0"))},
                        FilaSinSombra);
        });
    if (w)
        notaListasAbiertas(*vs, w->Lb_listas_abiertas, w->ListasAbiertas, W);
}
