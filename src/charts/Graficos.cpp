// Top-candidature data of the count bar chart and the painter of its pages.
#include "charts/Graficos.h"

#include "estado/General.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/format/Formato.h"
#include "platform/ui/CursorEspera.h"
#include "tables/F_Escrutinio.h"
#include "ventanas/Formularios.h"
#include "ventanas/Ventana.h"

#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace General
{

namespace
{

// A share of the grid as the arrays keep it: -1 when missing or damaged,
// read through the same rule as every other view.
double cuota(const QVariant &v)
{
    // Keeps -1 as the arrays' mark for a share that cannot be read; PintaBarrasEscrutinio later
    // tests that mark through entrada before it sizes a bar.
    return db::cuota(v).value_or(-1);
}

// Votes added into "Otros": missing or damaged as 0.
qint64 sumando(const QVariant &v)
{
    // A missing or damaged vote count adds nothing, so one bad row still leaves the other rows'
    // votes in the "Otros" sum.
    return db::cuenta(v).value_or(0);
}

// The share of votes in the whole; -1 without a whole.
double cuotaDe(qint64 votos, const std::optional<qint64> &validos)
{
    // Example: 1500 votes over 20000 valid votes gives 7.5. A missing or zero whole gives -1, so
    // the entry shows no bar and nothing is divided by zero.
    return validos && *validos > 0 ? 100.0 * double(votos) / double(*validos) : -1;
}

// An entry of the arrays: -1 for Null.
double entrada(const QVariant &v)
{
    bool ok = false;
    const double d = v.isNull() ? 0 : v.toDouble(&ok);
    return ok ? d : -1;
}

QWidget *control(QWidget *ventana, const char *matriz, int i)
{
    // The control is found by the name that nombreElemento builds from the array name and the
    // index. A window without that control gives null, which muestra and ponTexto skip.
    return ventana->findChild<QWidget *>(nombreElemento(matriz, i));
}

void muestra(QWidget *w, bool visible)
{
    if (w)
        w->setVisible(visible);
}

void ponTexto(QWidget *w, const QString &texto)
{
    // Only a label takes text. adjustSize lets its width follow the new text.
    if (auto *l = qobject_cast<QLabel *>(w)) {
        l->setText(texto);
        l->adjustSize();
    }
}

void ocultaFila(QWidget *ventana, int c)
{
    // Hides the slot's party label, bar shape, logo, bar and caption, then its ten grid lines.
    for (const char *nombre : {"Lb_Partido", "Shape1", "Logo", "Votos_act", "Lb_Votos_act"})
        muestra(control(ventana, nombre, c), false);
    for (int n : LineasRejillaBarras[c])
        muestra(control(ventana, "Line2", n), false);
}

} // namespace

VotosValidos VotosValidosAmbito()
{
    // Without an open election database both totals stay missing, so "Otros" becomes -1 in both
    // years.
    if (!BaseElecciones)
        return {};
    // The selected scope's code is split before its count row is read.
    DescomponeCodigoAmbito();
    const db::Recordset rs = FilaEscrutinio(QStringLiteral("VCAND_ACT, VBLAN_ACT, VCAND_ANT, VBLAN_ANT"));
    if (rs.vacio())
        return {};
    // Valid votes are candidature votes plus blank votes. If either one is missing, the year's
    // whole is missing rather than understated.
    auto suma = [&](const char *candidaturas, const char *blanco) -> std::optional<qint64> {
        const auto c = db::cuenta(rs.valor(QLatin1String(candidaturas)));
        const auto b = db::cuenta(rs.valor(QLatin1String(blanco)));
        return c && b ? std::optional<qint64>(*c + *b) : std::nullopt;
    };
    return {suma("VCAND_ACT", "VBLAN_ACT"), suma("VCAND_ANT", "VBLAN_ANT")};
}

void CargaDatosGrafico(const db::Recordset &filas, const VotosValidos &validos)
{
    ui::CursorEspera espera;
    // Reset first, so an empty grid leaves -1 and nothing is drawn.
    UltimaBarra = -1;
    db::Recordset copia = filas; // its own position: the grid's row stays put
    copia.moveFirst();
    // At the total level this loads entries 0 to 10; at any other level it loads 0 to 4.
    const int ultimaCandidatura = NivelAmbitoSeleccionado == NivelTotal ? 10 : 4;
    int k = 0;
    for (; !copia.eof() && k <= ultimaCandidatura; copia.moveNext(), ++k) {
        PVotosActBarras[k] = cuota(copia.valor(QStringLiteral("pVotos_act")));
        PVotosAntBarras[k] = float(cuota(copia.valor(QStringLiteral("pVotos_ANT"))));
        DenominacionBarras[k] = copia.valor(QStringLiteral("Denominacion"));
        CandidaturaBarras[k] = copia.texto(QStringLiteral("CANDIDATURA"));
        AgrEstatalBarras[k] = copia.texto(QStringLiteral("AGR_ESTATAL"));
        UltimaBarra = std::int16_t(k);
    }
    // Rows remain only when k passed ultimaCandidatura, so "Otros" lands at entry 11 or 5.
    // Example: at a lower level with eight rows, rows 5 to 7 are summed into entry 5, and
    // UltimaBarra becomes 5.
    if (!copia.eof()) {
        qint64 actual = 0, anterior = 0;
        for (; !copia.eof(); copia.moveNext()) {
            actual += sumando(copia.valor(QStringLiteral("VOTOS_ACT")));
            anterior += sumando(copia.valor(QStringLiteral("VOTOS_ANT")));
        }
        PVotosActBarras[k] = cuotaDe(actual, validos.actual);
        PVotosAntBarras[k] = float(cuotaDe(anterior, validos.anterior));
        DenominacionBarras[k] = NombreOtrosBarras;
        CandidaturaBarras[k] = CodigoOtrosBarras;
        AgrEstatalBarras[k] = CodigoOtrosBarras;
        UltimaBarra = std::int16_t(k);
    }
}

EscalaBarras EscalaDeBarras(int primera)
{
    // An entry past the last one is no data: it never chooses the scale.
    const bool valida = primera >= 0 && primera <= UltimaBarra;
    const double actual = valida ? entrada(PVotosActBarras[std::size_t(primera)]) : -1;
    const double anterior = valida ? double(PVotosAntBarras[std::size_t(primera)]) : -1;
    // Example: a leader at 55% in either year gives 4 px per point, 400 px at 100% and captions
    // from 10% to 100%. At 45% it gives 8 px per point, 408 px at the 51 cap and captions from 5%
    // to 50%.
    if (actual > 51 || anterior > 51)
        return {4, 100, 10};
    // 51, not 50: a leader just over half still fits the finer scale.
    return {8, 51, 5};
}

int LargoBarra(const EscalaBarras &escala, double porcentaje)
{
    // Example on the fine scale: 30 gives 240 px, 60 is cut to 51 and gives 408 px, and a negative
    // share gives 0.
    const double p = std::min(porcentaje, escala.tope);
    return int(std::lround(escala.pixelesPorPunto * std::max(p, 0.0)));
}

void PintaBarrasEscrutinio(QWidget *ventana, const std::int16_t &primera)
{
    if (!ventana)
        return;
    ui::CursorEspera espera;
    const EscalaBarras escala = EscalaDeBarras(primera);
    // Label5(90) to Label5(99) caption the grid lines, one step each.
    for (int j = 0; j < 10; ++j)
        ponTexto(control(ventana, "Label5", 90 + j), QStringLiteral("%1%").arg(escala.paso * (j + 1)));

    // This is the last slot that has an entry. UltimaBarra 11 with primera 6 gives 5; UltimaBarra
    // 3 with primera 6 gives -3; an empty grid gives -1. In the negative cases the loop draws
    // nothing and every slot is hidden.
    const int ultimaRanura = std::min(5, UltimaBarra - primera);
    for (int c = 0; c <= ultimaRanura; ++c) {
        const auto e = std::size_t(primera + c);
        QWidget *partido = control(ventana, "Lb_Partido", c);
        if (auto *l = qobject_cast<QLabel *>(partido))
            l->setText(DenominacionBarras[e].toString());
        muestra(partido, true);
        for (int n : LineasRejillaBarras[c])
            muestra(control(ventana, "Line2", n), true);
        muestra(control(ventana, "Shape1", c), true);

        QWidget *logo = control(ventana, "Logo", c);
        // The logo shows only when CargaAnagrama returns nonzero for the candidature's codes.
        if (logo)
            logo->setVisible(CargaAnagrama(ventana, logo, CandidaturaBarras[e], AgrEstatalBarras[e]) != 0);

        const double share = entrada(PVotosActBarras[e]);
        QWidget *barra = control(ventana, "Votos_act", c);
        QWidget *texto = control(ventana, "Lb_Votos_act", c);
        // -1 marks a missing, damaged or Null share. Its bar and caption are hidden instead of
        // drawn at zero length.
        if (share > -1) {
            if (barra)
                barra->resize(LargoBarra(escala, share), barra->height());
            ponTexto(texto, fmt::formatea(share, QStringLiteral("#0.#0")) + QLatin1Char('%'));
            muestra(barra, true);
            muestra(texto, true);
        } else {
            muestra(barra, false);
            muestra(texto, false);
        }
    }
    // max(0, ...) starts hiding at slot 0 when no slot was filled.
    for (int c = std::max(0, ultimaRanura + 1); c <= 5; ++c)
        ocultaFila(ventana, c);
}

} // namespace General
