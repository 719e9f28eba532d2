// Listings of an SQL query over the election database, grouped by territory
// or by candidature, and the report of a recordset given to it.

#include "estado/General.h"
#include "estado/Idioma.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogos.h"
#include "printing/F_Imprimir.h"
#include "printing/Lectura.h"

#include <QScrollBar>

using namespace General;
using namespace Informes;
using Idioma::Texto;

namespace
{

// Number patterns shared by the listings: whole votes, two-decimal percentages and seat counts.
const QString kEntero = QStringLiteral("##,###,##0");
const QString kDecimal = QStringLiteral("##0.#0");
const QString kEscanos = QStringLiteral("##,###");

// Builds the field names from the suffixes, so ("act", "act", "ACT") reads Votos_act, pVotos_act
// and Esca_ACT, in that order of cells.
QStringList cifrasDeAnio(const db::Recordset &r, const char *sufijoVotos, const char *sufijoPorcentaje,
                         const char *sufijoEscanos)
{
    return {cifra(r, QStringLiteral("Votos_") + QLatin1String(sufijoVotos), kEntero),
            cifra(r, QStringLiteral("pVotos_") + QLatin1String(sufijoPorcentaje), kDecimal),
            cifra(r, QStringLiteral("Esca_") + QLatin1String(sufijoEscanos), kEscanos)};
}

} // namespace

namespace
{

// The rows of a listing, read-only; a message and nothing else when empty.
bool abreListado(const QString &sql, int textoVacio, db::Recordset &r)
{
    // On an empty result the user gets the information text of that listing and no document
    // content is drawn.
    r = BaseElecciones->consulta(sql);
    if (!r.vacio())
        return true;
    ui::dialogos().mensaje(Texto(textoVacio), ui::IconoMensaje::Informacion, ui::BotonesMensaje::Aceptar,
                           TituloAplicacion);
    return false;
}

} // namespace

// Lists each row of the query with its name shown once per run of equal names, the two elections'
// figures side by side.
void F_Imprimir::ImprimeListadoPorAmbito(const QString &sql)
{
    db::Recordset r;
    if (!abreListado(sql, 10030, r))
        return;
    PintaEncabezado(0);
    vs->setBordeTabla(0);
    vs->tabla(QStringLiteral("<3498|>1650|>1275|>1650|>1275;"));
    PintaCabeceraTabla(0);
    vs->setBordeTabla(0);
    // Rows stop 570 twips above the bottom margin, and the check runs before each row, so a row is
    // never started below that line.
    const double limite = vs->altoPagina() - vs->margenInferior() - vs->margenSuperior() - 570;
    const QString formato =
        QStringLiteral("<~%1|<~1500|>1250|>800|>1000|200|>1150|>800|>1000|200;").arg(AnchoUtil - 7900);
    QString grupo;
    bool hayGrupo = false;
    recorreRegistros(r, [&](const db::Recordset &f) {
        if (vs->yActual() >= limite) {
            vs->nuevaPagina();
            // After a page break the group name is printed again, so each page names its first
            // group.
            hayGrupo = false;
        }
        // Rows whose Municipio is "000" print bold and rows whose Provincia is "00" print italic.
        vs->setNegrita(textoCampo(f, QStringLiteral("Municipio")) == QLatin1String("000"));
        vs->setCursiva(textoCampo(f, QStringLiteral("Provincia")) == QLatin1String("00"));
        const QString nombre = textoCampo(f, QStringLiteral("nombre"));
        QStringList celdas{hayGrupo && nombre == grupo ? QString() : nombre,
                           textoCampo(f, QStringLiteral("Sigla"))};
        celdas << cifrasDeAnio(f, "act", "act", "ACT") << QString() << cifrasDeAnio(f, "ant", "ANT", "ANT")
               << QString();
        vs->tabla(formato, {celdas});
        grupo = nombre;
        hayGrupo = true;
    });
    // The page scroll bar covers at least one page, even when no page was counted.
    HScroll1->setRange(1, qMax(1, NumPaginas));
}

// Groups rows under a bold full-width heading taken from Denominacion, printed when it changes or
// a new page starts.
void F_Imprimir::ImprimeListadoPorCandidatura(const QString &sql)
{
    db::Recordset r;
    if (!abreListado(sql, 10040, r))
        return;
    PintaEncabezado(0);
    vs->setBordeTabla(0);
    PintaCabeceraTabla(0);
    vs->setBordeTabla(0);
    const double limite = vs->altoPagina() - vs->margenInferior() - vs->margenSuperior() - 570;
    QString grupo;
    bool hayGrupo = false;
    recorreRegistros(r, [&](const db::Recordset &f) {
        if (vs->yActual() >= limite) {
            vs->nuevaPagina();
            hayGrupo = false;
        }
        const QString denominacion = textoCampo(f, QStringLiteral("Denominacion"));
        const bool nula = f.esNulo(QStringLiteral("Denominacion"));
        // A Null Denominacion prints no heading and clears the group, so the next named row always
        // gets its heading.
        if (!nula && (!hayGrupo || denominacion != grupo)) {
            vs->setNegrita(true);
            vs->tabla(QStringLiteral("<10000;"), {{denominacion}});
        }
        vs->setCursiva(textoCampo(f, QStringLiteral("Provincia")) == QLatin1String("00"));
        vs->setNegrita(textoCampo(f, QStringLiteral("Municipio")) == QLatin1String("000"));
        QStringList celdas{QString(), textoCampo(f, QStringLiteral("nombre"))};
        celdas << cifrasDeAnio(f, "act", "act", "ACT") << cifrasDeAnio(f, "ant", "ANT", "ANT");
        // The format is the one the caller left in FormatoTablaInforme; each row is an empty first
        // cell, the name, then three figures per election.
        vs->tabla(FormatoTablaInforme, {celdas});
        grupo = nula ? QString() : denominacion;
        hayGrupo = true;
    });
    HScroll1->setRange(1, qMax(1, NumPaginas));
}

// Prints a five-row summary block from the given values, then one row per record of the recordset.
void F_Imprimir::ImprimeTablaRecordset(db::Recordset &registros, const std::array<QString, 18> &v)
{
    PintaEncabezado(0);
    vs->setBordeTabla(0);
    const QString n;
    // Each value column is read down the array: values 0 to 4, 5 to 8 (the first row left blank),
    // 9 to 13, and 14 to 17.
    vs->tabla(FormatoTablaInforme, {{Texto(32), v[0], n, v[9], n},
                                    {Texto(33), v[1], v[5], v[10], v[14]},
                                    {Texto(34), v[2], v[6], v[11], v[15]},
                                    {Texto(13), v[3], v[7], v[12], v[16]},
                                    {Texto(15), v[4], v[8], v[13], v[17]}});
    PintaCabeceraTabla(0);
    recorreRegistros(registros, [&](const db::Recordset &f) {
        // Fields c1 and c3 print as whole numbers and c2 and c4 as percentages of a fraction.
        vs->anadeTablaFilas(FormatoTablaInforme, {},
                            {{textoCampo(f, QStringLiteral("nombre")),
                              cifra(f, QStringLiteral("c1"), kEntero), porciento(f, QStringLiteral("c2")),
                              cifra(f, QStringLiteral("c3"), kEntero), porciento(f, QStringLiteral("c4"))}},
                            0, 0, false);
    });
    vs->setBordeTabla(0);
}
