// Table reports of the result tabs and of the provincial-council window: the
// summary block from the window's label captions, the column-header row, and
// one row per record of the window's recordset (walked without moving the
// window's current record).

#include "estado/General.h"
#include "estado/Idioma.h"
#include "platform/format/Formato.h"
#include "platform/ui/Dialogos.h"
#include "printing/F_Imprimir.h"
#include "printing/FormatosInforme.h"
#include "printing/Lectura.h"
#include "tables/F_Candidatura.h"
#include "tables/F_Diputacion.h"
#include "tables/F_Escrutinio.h"
#include "tables/F_Participacion.h"

#include "platform/db/Database.h"

#include <QLabel>

using namespace General;
using namespace Informes;
using Idioma::Texto;

namespace
{

// The window's recordset, or an empty one when the window is not loaded.
template <class W> db::Recordset &registrosDe(W *w)
{
    // One static empty recordset per window type, shared by every call for that type.
    static db::Recordset vacio;
    return w ? w->Data1.Recordset : vacio;
}

// Marker and name cells of a candidature row: "0000" gives two empty cells;
// otherwise the mark and the name without the window's "> " prefix.
QStringList marcaYNombre(const db::Recordset &r)
{
    // A "0000" row keeps its figures; only the marker and name cells are blanked.
    if (textoCampo(r, QStringLiteral("CANDIDATURA")) == QLatin1String("0000"))
        return {QString(), QString()};
    return {QStringLiteral("› "), textoCampo(r, QStringLiteral("Denominacion")).mid(1).trimmed()};
}

// Runs one row in 8 points and puts back the size in force (rounded to whole
// points), as the candidature-row reports do.
template <class F> void enOchoPuntos(impresion::ControlImpresion &vs, F &&fila)
{
    // A size of 9.5 comes back as 10 after the row.
    const double tam = qRound(vs.tamanoFuente());
    vs.setTamanoFuente(8);
    fila();
    vs.setTamanoFuente(tam);
}

} // namespace

void F_Imprimir::AbreInformeCandidaturas(const QString &cabeceras, const QString &formato)
{
    // The column captions are set before PintaEncabezado and the row layout after it;
    // PintaCabeceraTabla reads both later.
    CabeceraColumnas = cabeceras;
    PintaEncabezado(0);
    FormatoTablaInforme = formato;
    vs->setTamanoFuente(8);
}

void F_Imprimir::FilaAlterna(const QString &formato, const QStringList &celdas, bool &sinSombra)
{
    // A false flag shades the row with ColorFilaAlterna and a true one leaves it plain; the flag
    // is then flipped, so a caller passing a fresh false local shades its first row.
    vs->anadeTablaFilas(formato, QList<impresion::Fila>{celdas}, {}, sinSombra ? 0 : ColorFilaAlterna, 0);
    sinSombra = !sinSombra;
}

void F_Imprimir::ImprimeTablaParticipacion()
{
    F_Participacion *w = F_Participacion::instancia();
    const auto P = [w](int i) { return w ? leyenda(w->Participacion[i]) : QString(); };
    const int W = AnchoUtil;
    // Scope, title, layout and captions are all set before PintaEncabezado because the title block
    // and the header row read them.
    AmbitoInforme = w ? leyenda(w->Lb_Ambito) : QString();
    TituloInforme = Texto(13);
    FormatoTablaInforme = FormatosInforme::Participacion(W);
    CabeceraPrimeraColumna = Texto(40);
    // The empty caption between the two groups matches the layout's gap column.
    CabeceraColumnas = Texto(17) + QStringLiteral("|% ") + Texto(35) + QStringLiteral("||") + Texto(17) +
                       QStringLiteral("|% ") + Texto(35) + u';';
    PintaEncabezado(0);
    const QString &F = FormatoTablaInforme;
    vs->setBordeTabla(0);
    vs->tabla(F, {{Texto(32), P(0), P(24), QString(), P(9), P(25)},
                  {w ? leyenda(w->Label3[9]) : QString(), P(18), P(26), QString(), P(19), P(27)},
                  {Texto(33), P(1), P(5), QString(), P(10), P(14)},
                  {Texto(34), P(2), P(6), QString(), P(11), P(15)}});
    vs->tabla(F, {{w ? leyenda(w->Label3[10]) : QString(), P(23), P(22), QString(), P(21), P(20)}});
    vs->tabla(F, {{Texto(15), P(4), P(8), QString(), P(13), P(17)}});
    PintaCabeceraTabla(0);
    // Rows alternate using the member FilaSinSombra, so shading carries over from earlier reports;
    // the fourth cell is empty for the gap column.
    recorreRegistros(registrosDe(w), [&](const db::Recordset &r) {
        FilaAlterna(F,
                    {textoCampo(r, QStringLiteral("nombre")), cifra(r, QStringLiteral("c1"), kEntero),
                     porciento(r, QStringLiteral("c2")), QString(), cifra(r, QStringLiteral("c3"), kEntero),
                     porciento(r, QStringLiteral("c4"))},
                    FilaSinSombra);
    });
    vs->setBordeTabla(0);
}

void F_Imprimir::ImprimeTablaEscrutinio()
{
    F_Escrutinio *w = F_Escrutinio::instancia();
    const auto E = [w](int i) { return w ? leyenda(w->Escrutinio[i]) : QString(); };
    const int W = AnchoUtil;
    AbreInformeCandidaturas(QStringLiteral("Votos|  % |Concejales;"), FormatosInforme::Escrutinio(W));
    // The summary's first column is W - 3600, e.g. 6400 for W = 10000.
    const QString S = QStringLiteral("<%1|>1300|>1100|1200;").arg(W - 3600);
    vs->setBordeTabla(0);
    vs->tabla(S, {{Texto(32), E(0), E(20)}});
    vs->tabla(S, {{w ? leyenda(w->Label3[1]) : QString(), E(1), E(5)}});
    vs->tabla(S, {{Texto(20), E(2), E(6)}});
    vs->tabla(S, {{Texto(21), E(3), E(7)}});
    vs->tabla(S, {{Texto(22), E(4), E(8)}});
    // The seats to elect print at every level, as the window shows them.
    vs->tabla(S, {{Texto(23), E(18), QString()}});
    vs->setBordeTabla(0);
    PintaCabeceraTabla(0);
    // Rows add a 250-wide marker column, so the name column is W - 3650.
    const QString R = QStringLiteral("<250|<%1|>1300|>1100|>1000;").arg(W - 3650);
    // A local flag starting false, so the first candidature row is shaded.
    bool sinSombra = false;
    recorreRegistros(registrosDe(w), [&](const db::Recordset &r) {
        enOchoPuntos(*vs, [&] {
            QStringList celdas = marcaYNombre(r);
            celdas << cifra(r, QStringLiteral("Votos_act"), kEntero)
                   << cifra(r, QStringLiteral("pVotos_act"), kDecimal)
                   << cifra(r, QStringLiteral("Concejales_act"), kEscanos);
            FilaAlterna(R, celdas, sinSombra);
        });
    });
}

void F_Imprimir::ImprimeTablaCandidatura()
{
    F_Candidatura *w = F_Candidatura::instancia();
    const auto E = [w](int i) { return w ? leyenda(w->Escrutinio[i]) : QString(); };
    PintaEncabezado(0);
    vs->setNegrita(true);
    // The size is read even when the box is hidden, and it still pushes the margin right below.
    const int anchoLogo = w && w->LogoPar ? w->LogoPar->width() : 0;
    const int altoLogo = w && w->LogoPar ? w->LogoPar->height() : 0;
    // A hidden logo box still holds the logo of an earlier candidature.
    if (w && w->LogoPar && !w->LogoPar->isHidden()) {
        // Drawn from the cursor, 150 above it, at 15 twips per pixel of the box.
        vs->X1 = vs->xActual();
        vs->X2 = vs->X1 + 15 * anchoLogo;
        vs->Y1 = vs->yActual() - 150;
        vs->Y2 = vs->Y1 + 15 * altoLogo;
        vs->dibujaImagen(w->LogoPar->pixmap().toImage());
    }
    const int L0 = int(vs->margenIzquierdo());
    // The margin moves past the logo plus 90: a 1000 margin and an 80-pixel logo give 15 * 80 +
    // 1000 + 90 = 2290.
    vs->setMargenIzquierdo(15 * anchoLogo + L0 + 90);
    // Rebuilds the candidature layout from the width between the current margins; run once for the
    // narrowed summary and again after the margin is restored.
    const auto formato = [this] {
        const int P = int(vs->anchoPagina() - vs->margenIzquierdo() - vs->margenDerecho());
        FormatoTablaInforme = FormatosInforme::Candidatura(P);
    };
    formato();
    // The caption row is the layout string with FilaCabeceraCandidatura appended.
    vs->tabla(FormatoTablaInforme + FilaCabeceraCandidatura);
    vs->setNegrita(false);
    vs->tabla(FormatoTablaInforme, {{QString(), E(0), E(1), E(2)}});
    vs->setBordeTabla(0);
    // Back to the full width, so the header row and the rows use the layout rebuilt next.
    vs->setMargenIzquierdo(L0);
    formato();
    PintaCabeceraTabla(0);
    bool sinSombra = false;
    recorreRegistros(registrosDe(w), [&](const db::Recordset &r) {
        FilaAlterna(FormatoTablaInforme,
                    {textoCampo(r, QStringLiteral("nombre")), cifra(r, QStringLiteral("Votos_act"), kEntero),
                     cifra(r, QStringLiteral("pVotos_act"), kDecimal),
                     cifra(r, QStringLiteral("Concejales_act"), kEscanos)},
                    sinSombra);
    });
}

void F_Imprimir::ImprimeTablaDiputacion()
{
    F_Diputacion *w = F_Diputacion::instancia();
    const auto D = [w](int i) { return w ? leyenda(w->Diputacion[i]) : QString(); };
    const int W = AnchoUtil;
    AbreInformeCandidaturas(QStringLiteral("Votos|  %|Diputados| |Votos|  %|Diputados;"),
                            FormatosInforme::Comparado(W));
    vs->setBordeTabla(0);
    // Seven columns; the first is W - 5350.
    const QString S = QStringLiteral("<%1|>1100|>900|750|>1100|>900|600;").arg(W - 5350);
    const QString n;
    vs->tabla(S, {{QStringLiteral("Censo"), D(1), n, n, D(13), n, n},
                  {QStringLiteral("Mesas"), D(12), n, n, D(25), n, n},
                  {QStringLiteral("Votantes"), D(2), D(3), n, D(14), D(18), n},
                  {QStringLiteral("Abstención"), D(0), D(11), n, D(23), D(24), n},
                  {QStringLiteral("Votos a candidaturas"), D(4), D(5), n, D(15), D(19), n},
                  {QStringLiteral("Votos blancos"), D(6), D(7), n, D(16), D(20), n},
                  {QStringLiteral("Votos nulos"), D(8), D(9), n, D(17), D(21), n},
                  {w ? leyenda(w->Lb_Eti[6]) : QString(), D(10), n, n, D(22), n, n}});
    PintaCabeceraTabla(0);
    // The row layout replaces FormatoTablaInforme only after the header row has been drawn with
    // the comparison layout.
    FormatoTablaInforme = QStringLiteral("<200|<%1|>1000|>665|>1100|20|>1000|>665|>1100;").arg(W - 5850);
    recorreRegistros(registrosDe(w), [&](const db::Recordset &r) {
        enOchoPuntos(*vs, [&] {
            QStringList celdas = marcaYNombre(r);
            celdas << cifra(r, QStringLiteral("Votos"), kEntero)
                   << cifra(r, QStringLiteral("pVotos"), kDecimal)
                   << cifra(r, QStringLiteral("Diputados"), kEscanos) << QString()
                   << cifra(r, QStringLiteral("Votos_ant"), kEntero)
                   << cifra(r, QStringLiteral("pVotos_ANT"), kDecimal)
                   << cifra(r, QStringLiteral("Diputados_ant"), kEscanos);
            // Rows go straight to vs->tabla, with no alternating shading.
            vs->tabla(FormatoTablaInforme, {celdas});
        });
    });
    vs->accionDocumento(6);
}

void F_Imprimir::ImprimeTablaEscrutinioComparado()
{
    F_Escrutinio *w = F_Escrutinio::instancia();
    const auto E = [w](int i) { return w ? leyenda(w->Escrutinio[i]) : QString(); };
    const int W = AnchoUtil;
    AbreInformeCandidaturas(QStringLiteral("Votos|  %|Concejales| |Votos|  %|Concejales;"),
                            FormatosInforme::Comparado(W));
    const QString S = QStringLiteral("<%1|>1100|>900|750|>1100|>900|600;").arg(W - 5350);
    const QString n;
    vs->setBordeTabla(0);
    // Indices 9 to 21 hold the previous election's figures beside the current ones.
    vs->tabla(S, {{Texto(32), E(0), E(20), n, E(9), E(21)},
                  {w ? leyenda(w->Label3[1]) : QString(), E(1), E(5), n, E(10), E(14)}});
    vs->tabla(S, {{Texto(20), E(2), E(6), n, E(11), E(15)},
                  {Texto(21), E(3), E(7), n, E(12), E(16)},
                  {Texto(22), E(4), E(8), n, E(13), E(17)},
                  {Texto(23), E(18), n, n, E(19), n}});
    vs->setBordeTabla(0);
    PintaCabeceraTabla(0);
    const QString R = QStringLiteral("<200|<%1|>1000|>665|>1100|20|>1000|>665|>1100;").arg(W - 5850);
    recorreRegistros(registrosDe(w), [&](const db::Recordset &r) {
        enOchoPuntos(*vs, [&] {
            QStringList celdas = marcaYNombre(r);
            celdas << cifra(r, QStringLiteral("Votos_act"), kEntero)
                   << cifra(r, QStringLiteral("pVotos_act"), kDecimal)
                   << cifra(r, QStringLiteral("Concejales_act"), kEscanos) << QString()
                   << cifra(r, QStringLiteral("Votos_ant"), kEntero)
                   << cifra(r, QStringLiteral("pVotos_ANT"), kDecimal)
                   << cifra(r, QStringLiteral("Concejales_ant"), kEscanos);
            // Shading alternates with the member FilaSinSombra, carrying over from earlier
            // reports.
            FilaAlterna(R, celdas, FilaSinSombra);
        });
    });
}

// No heading here: FormatoTablaInforme is used as the caller left it, both for the caption row and
// for the figures.
void F_Imprimir::ImprimeTablaCandidaturaComparada()
{
    F_Candidatura *w = F_Candidatura::instancia();
    const auto E = [w](int i) { return w ? leyenda(w->Escrutinio[i]) : QString(); };
    vs->setNegrita(true);
    vs->tabla(FormatoTablaInforme + FilaCabeceraCandidatura);
    vs->setNegrita(false);
    vs->setBordeTabla(0);
    vs->tabla(FormatoTablaInforme, {{Texto(16), E(0), E(1), E(2), E(3), E(4), E(5)}});
    recorreRegistros(registrosDe(w), [&](const db::Recordset &r) {
        FilaAlterna(FormatoTablaInforme,
                    {textoCampo(r, QStringLiteral("nombre")), cifra(r, QStringLiteral("Votos_act"), kEntero),
                     cifra(r, QStringLiteral("pVotos_act"), kDecimal),
                     cifra(r, QStringLiteral("Concejales_act"), kEscanos),
                     cifra(r, QStringLiteral("Votos_ant"), kEntero),
                     cifra(r, QStringLiteral("pVotos_ANT"), kDecimal),
                     cifra(r, QStringLiteral("Concejales_ant"), kEscanos)},
                    FilaSinSombra);
    });
}

void F_Imprimir::ImprimeDiputacionSimple()
{
    F_Diputacion *w = F_Diputacion::instancia();
    const auto D = [w](int i) { return w ? leyenda(w->Diputacion[i]) : QString(); };
    // Document action 3 comes first; a nonzero error code ends the method before anything is
    // added.
    vs->accionDocumento(3);
    if (vs->codigoError() != 0)
        return;
    const QString n;
    vs->tabla(FormatoTablaInforme, {{QStringLiteral("Censo"), D(1), n, n, n},
                                    {QStringLiteral("Votantes"), D(2), D(3), n, n},
                                    {QStringLiteral("Votos a candidaturas"), D(4), D(5), n, n},
                                    {QStringLiteral("Votos blancos"), D(6), D(7), n, n},
                                    {QStringLiteral("Votos nulos"), D(8), D(9), n, n},
                                    {w ? leyenda(w->Lb_Eti[6]) : QString(), D(10), n, n, n}});
    // Rows are gathered first and printed as one table, each with an empty fifth cell.
    QList<impresion::Fila> filas;
    recorreRegistros(registrosDe(w), [&](const db::Recordset &r) {
        filas.append({textoCampo(r, QStringLiteral("Denominacion")),
                      cifra(r, QStringLiteral("Votos"), kEntero),
                      cifra(r, QStringLiteral("pVotos"), kDecimal),
                      cifra(r, QStringLiteral("Diputados"), kEscanos), QString()});
    });
    vs->tabla(FormatoTablaInforme, filas);
    vs->accionDocumento(6);
}

void F_Imprimir::ImprimeListadoParticipacionSQL(const QString &sql)
{
    db::Recordset r = BaseElecciones->consulta(sql);
    // An empty result shows a message and prints nothing, not even the heading.
    if (r.vacio()) {
        ui::dialogos().mensaje(Texto(10010), ui::IconoMensaje::Informacion, ui::BotonesMensaje::Aceptar,
                               TituloAplicacion);
        return;
    }
    PintaEncabezado(0);
    vs->setBordeTabla(0);
    PintaCabeceraTabla(0);
    recorreRegistros(r, [&](const db::Recordset &f) {
        // Weight and slant are set before each row: rows with Municipio "000" are bold and rows
        // with Provincia "00" are italic, and both can apply at once.
        vs->setNegrita(textoCampo(f, QStringLiteral("Municipio")) == QLatin1String("000"));
        vs->setCursiva(textoCampo(f, QStringLiteral("Provincia")) == QLatin1String("00"));
        vs->anadeTablaFilas(FormatoTablaInforme, {},
                            {{textoCampo(f, QStringLiteral("nombre")),
                              cifra(f, QStringLiteral("c1"), kEntero), porciento(f, QStringLiteral("c2")),
                              cifra(f, QStringLiteral("c3"), kEntero), porciento(f, QStringLiteral("c4"))}},
                            0, 0);
    });
    vs->setBordeTabla(0);
}
