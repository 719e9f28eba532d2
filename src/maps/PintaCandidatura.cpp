// Candidature map painters: the selected candidature in each territory, by
// share against its mean (mode 1), change since 2011 (mode 2) or most voted
// now and before (mode 3).

#include "estado/General.h"
#include "maps/ControlesMapa.h"
#include "maps/PintaMapas.h"
#include "maps/f_PintaMapasCandidaturas.h"
#include "platform/db/Database.h"
#include "tables/F_Candidatura.h"
#include "ventanas/Formularios.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <functional>
#include <optional>

namespace PintaMapas
{

namespace
{

// Seeks the row of territory k for one grouping code in the open table.
using BuscaTerritorio = std::function<bool(int k, db::Tabla &resultados, const QString &candidatura)>;

// Everything a candidature painter hands to pinta: the scope row that gives the mean and the name,
// the RESULTADOS index and seek that find each territory's row, and switches for the alternative
// candidature, the class and special-colour globals and the caption. pinta moves through the row,
// so each painting builds a fresh one.
struct Pintura {
    db::Recordset ambito; // the candidature's row for the whole scope (maybe empty)
    QString indice;       // index of RESULTADOS for the territory seeks
    BuscaTerritorio busca;
    bool conAlternativa = false; // a second seek with CandidaturaAlternativa
    bool claseYEspecial = false; // keeps ClaseUltimoTerritorio and ColorTerritorioEspecial
    bool especial = false;       // provincia 25 at scope level 2
    bool ponTitulo = true;       // the painting sets the window caption
};

// Colour and class of one territory row in the current mode; class 0 when
// the figures the mode needs are missing.
std::int32_t clasifica(const db::Tabla &fila, std::int16_t modo, const std::optional<double> &m, int &clase)
{
    // Reset first so every early return for missing figures reports class 0; pinta only keeps
    // classes above 0.
    clase = 0;
    const auto p = db::cuota(fila.valor(QStringLiteral("pVotos_act")));
    if (modo == 1) {
        // Mode 1 needs both the territory's share and the scope mean; without either the territory
        // gets the no-data colour of slot 5.
        if (!p || !m)
            return PaletaParticipacion[5];
        clase = FranjaPromedio(*p, *m);
        return PaletaParticipacion[clase];
    }
    const auto q = db::cuota(fila.valor(QStringLiteral("pVotos_ANT")));
    if (modo == 2) {
        if (!p || !q)
            return PaletaParticipacion[5];
        // Mode 2 classes the change in share, e.g. 31.0 now against 27.5 before gives
        // FranjaVariacion(3.5), and takes its colour from PaletaColores rather than the
        // participation palette.
        clase = FranjaVariacion(*p - *q);
        return General::PaletaColores[clase];
    }
    // Any other mode compares winners; missing shares leave the territory white with class 0.
    if (!p || !q)
        return General::RGB(255, 255, 255);
    const bool ahora = fila.valor(QStringLiteral("GANADOR_act")).toInt() == 1;
    const bool antes = fila.valor(QStringLiteral("GANADOR_ant")).toInt() == 1;
    // Won now and before gives class 1, won only now 2, only before 3, neither 4.
    clase = ahora ? (antes ? 1 : 2) : (antes ? 3 : 4);
    // Class to PaletaColores slot; slot 0 is never reached since class 0 returns earlier. The
    // comparison legend in pinta uses the same slots in class order, so both tables must stay in
    // step.
    static const int elemento[5] = {0, 6, 4, 2, 1};
    return General::PaletaColores[elemento[clase]];
}

void pinta(QPainter &p, f_PintaMapasCandidaturas *w, std::int16_t &modo, Pintura &&pt)
{
    const QString seleccionada = General::CandidaturaSeleccionada;
    bool botones = false;
    std::optional<double> m;
    db::Recordset &rs = pt.ambito;
    if (rs.vacio()) {
        // No row for the scope: its mean is unknown, like a Null mean (blank,
        // and no territory is classed against it), and its name is the one
        // the candidatures tab shows (its heading label names the scope, not
        // the candidature).
        modo = 1;
        m.reset();
        if (w) {
            QLabel *nombre =
                F_Candidatura::instancia()
                    ? F_Candidatura::instancia()->findChild<QLabel *>(QStringLiteral("Lb_cAmbito"))
                    : nullptr;
            w->lb_candi->setText(nombre ? nombre->text() : QString());
        }
    } else {
        // The first row of the ordered query is the one used; the mode buttons are shown only when
        // a scope row exists.
        rs.moveFirst();
        botones = true;
        // Without an earlier vote figure for the scope, modes 2 and 3 have nothing to compare, so
        // the buttons stay hidden and mode 1 is forced; modo is the caller's variable, which sees
        // the change.
        if (!db::cuenta(rs.valor(QStringLiteral("VOTOS_95")))) {
            botones = false;
            modo = 1;
        }
        // The scope's current share is the mean each territory is classed against in mode 1; Null
        // leaves it unknown.
        m = db::cuota(rs.valor(QStringLiteral("PVOTOS_99")));
        if (w) {
            const QString candidatura = rs.texto(QStringLiteral("CANDIDATURA"));
            if (General::BaseElecciones) {
                db::Tabla candidaturas = General::BaseElecciones->abreTabla(QStringLiteral("CANDIDATURAS"),
                                                                            QStringLiteral("PrimaryKey"));
                // Full name of the candidature from CANDIDATURAS by its code; blank when the code
                // is not there.
                w->lb_candi->setText(candidaturas.seek({candidatura})
                                         ? candidaturas.texto(QStringLiteral("DENOMINACION"))
                                         : QString());
            }
            // The logo shows only when CargaAnagrama reports a nonzero result.
            w->LogoPar->setVisible(General::CargaAnagrama(w, w->LogoPar, candidatura, seleccionada) != 0);
        }
    }
    if (w && modo == 1)
        w->MediaP->setText(TextoPorcentaje(m));
    if (w && modo == 2) {
        // Change of the scope's own share, e.g. 32.5 now and 28.0 before shows
        // TextoPorcentaje(4.5); blank when either is missing.
        const auto ahora = db::cuota(rs.vacio() ? QVariant() : rs.valor(QStringLiteral("PVOTOS_99")));
        const auto antes = db::cuota(rs.vacio() ? QVariant() : rs.valor(QStringLiteral("PVOTOS_95")));
        w->M_votos->setText(ahora && antes ? TextoPorcentaje(*ahora - *antes) : QString());
    }

    // Whiten all first: a territory whose row is not found, or whose table did not open, is
    // painted white.
    for (int k = 1; k <= NumTerritorios; ++k)
        ColorTerritorio[k] = General::RGB(255, 255, 255);
    db::Tabla resultados = TablaElecciones(QStringLiteral("RESULTADOS"), pt.indice);
    // An all-blank alternative disables the second seek.
    const QString alternativa = General::CandidaturaAlternativa.trimmed();
    for (int k = 1; k <= NumTerritorios; ++k) {
        bool encontrada = resultados.abierta() && pt.busca(k, resultados, seleccionada);
        // The alternative code is tried only where the selected one has no row, and only in
        // painters that ask for it.
        if (!encontrada && pt.conAlternativa && resultados.abierta() && !alternativa.isEmpty())
            encontrada = pt.busca(k, resultados, alternativa);
        if (encontrada) {
            int clase = 0;
            // Reset at each found row and set only from a positive class, so after the walk it
            // holds the class of the last found territory, or 0 when that one lacked the figures.
            if (pt.claseYEspecial)
                ClaseUltimoTerritorio = 0;
            ColorTerritorio[k] = clasifica(resultados, modo, m, clase);
            if (pt.claseYEspecial && clase > 0)
                ClaseUltimoTerritorio = std::int16_t(clase);
        }
        // Characters 4 to 6 hold the municipio part of the territory code; the check runs after
        // ColorTerritorio[k] is set, so an unfound territory passes on white.
        if (pt.especial && CodigoTerritorio[k].mid(4, 3) == QLatin1String("024"))
            ColorTerritorioEspecial = ColorTerritorio[k];
        // Every territory is painted, found or not; the enclave goes on top after the walk.
        PintaTerritorio(p, k, ColorTerritorio[k]);
    }
    PintaEnclave(p);

    // Without a window only the picture and the colour globals are updated.
    if (!w)
        return;
    // All mode buttons are re-enabled, then the one of the current mode is disabled, e.g. mode 2
    // disables btTipoMapa[1].
    for (auto *boton : w->btTipoMapa) {
        boton->setVisible(botones);
        boton->setEnabled(true);
    }
    if (modo >= 1 && modo <= 3)
        w->btTipoMapa[std::size_t(modo - 1)]->setEnabled(false);
    if (pt.ponTitulo) {
        // Caption text number chosen by mode, mode 3 and any other taking the last.
        const int texto = modo == 1 ? 210 : modo == 2 ? 220 : 6040;
        w->setWindowTitle(Idioma::Texto(texto));
    }
    // Legend boxes are recoloured on every painting from the palettes the classes use: P_Media[i]
    // shows class i+1, and P_Var runs from PaletaColores slot 6 down to 1.
    for (int i = 0; i < 4; ++i)
        mapas::ponFondo(w->P_Media[std::size_t(i)], PaletaParticipacion[std::size_t(i + 1)]);
    for (int i = 0; i < 6; ++i)
        mapas::ponFondo(w->P_Var[std::size_t(i)], General::PaletaColores[std::size_t(6 - i)]);
    // Same slots as the elemento table of clasifica, so P_Comp[i] shows class i+1.
    static const int comparacion[4] = {6, 4, 2, 1};
    for (int i = 0; i < 4; ++i)
        mapas::ponFondo(w->P_Comp[std::size_t(i)], General::PaletaColores[std::size_t(comparacion[i])]);
    // Only the legend of the final mode, after any forcing to 1, is visible.
    w->pLeyendaPorcentaje->setVisible(modo == 1);
    w->pLeyendaSubeBaja->setVisible(modo == 2);
    w->pGanaPierde->setVisible(modo == 3);
}

// With no database open this gives an empty recordset, which pinta treats as a missing scope row.
db::Recordset consulta(const QString &sql, const QVariantList &valores)
{
    return General::BaseElecciones ? General::BaseElecciones->consulta(sql, valores) : db::Recordset();
}

// Renames the current and earlier columns to the names pinta reads; the trailing space lets
// callers append their WHERE clause.
const QString CabeceraAmbito = QStringLiteral(
    "SELECT CA.CANDIDATURA AS CANDIDATURA, CA.VOTOS_ACT AS VOTOS_99, CA.VOTOS_ANT AS VOTOS_95, "
    "CA.ESCA_ACT AS CONCEJALES_99, CA.ESCA_ANT AS CONCEJALES_95, CA.PVOTOS_ACT AS PVOTOS_99, "
    "CA.PVOTOS_ANT AS PVOTOS_95 FROM RESULTADOS AS CA ");

} // namespace

void PintaMapaCandidatura(QPainter &p, f_PintaMapasCandidaturas *w, const QString &clave, std::int16_t &modo)
{
    // The key starts with two autonomía digits and two provincia digits; comarca, municipio and
    // distrito are given as all zeros for the heading.
    const QString aa = clave.mid(0, 2), pp = clave.mid(2, 2);
    if (w)
        w->lb_selec->clear();
    NombraAmbito(w ? w->marco.Lb_Ambito : nullptr,
                 {aa, pp, QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("00")});
    // CLAVE of the scope row: 0 when either part is "00", e.g. "0100" or "0028", and 1 for "0128".
    const int claveAmbito = aa == QLatin1String("00") || pp == QLatin1String("00") ? 0 : 1;

    Pintura pt;
    // The all-sizes band row of the scope, also at municipio level (the map
    // is then the provincia's).
    pt.ambito = consulta(CabeceraAmbito +
                             QStringLiteral("WHERE CA.CLAVE = ? AND CA.AUTONOMIA = ? AND CA.PROVINCIA = ? "
                                            "AND CA.MUNICIPIO = '000' AND CA.TRAMO = '0' "
                                            "AND CA.AGR_ESTATAL = ? ORDER BY CA.CANDIDATURA"),
                         {claveAmbito, aa, pp, General::CandidaturaSeleccionada});
    // CLAVE of the territory rows by map level, 3 when no case matches. At level 1 an autonomía
    // flagged in IndicadorUniprovincial, e.g. "13", uses 3 and others 1; the code is clamped to
    // 0..19 so a non-numeric one (0) or a larger one stays inside the bounds-checked lookup.
    int claveTerritorio = 3;
    switch (NivelMapa) {
    case 0:
        claveTerritorio = 0;
        break;
    case 1:
        claveTerritorio = IndicadorUniprovincial.at(std::size_t(std::clamp(aa.toInt(), 0, 19))) == 1 ? 3 : 1;
        break;
    case 4:
        claveTerritorio = 4;
        break;
    case 5:
        claveTerritorio = 2;
        break;
    default:
        break;
    }
    // From municipio scope up the rows are sought by the municipio index with a five-part key;
    // above it the seven-part key fills comarca with "00" and band with "0".
    const bool porMunicipio = General::NivelAmbitoSeleccionado >= 2;
    pt.indice = porMunicipio ? QStringLiteral("ClaveAgrupaMun") : QStringLiteral("ClaveAgrupa");
    pt.busca = [porMunicipio, claveTerritorio](int k, db::Tabla &t, const QString &candidatura) {
        // Territory codes hold autonomía in characters 0-1, provincia in 2-3 and municipio in 4-6.
        const QString &codigo = CodigoTerritorio[k];
        if (porMunicipio)
            return t.seek(
                {claveTerritorio, codigo.mid(0, 2), codigo.mid(2, 2), codigo.mid(4, 3), candidatura});
        return t.seek({claveTerritorio, codigo.mid(0, 2), codigo.mid(2, 2), QStringLiteral("00"),
                       codigo.mid(4, 3), candidatura, QStringLiteral("0")});
    };
    pt.conAlternativa = true;
    pt.claseYEspecial = true;
    // Only a provincia-level scope of provincia "25" feeds ColorTerritorioEspecial.
    pt.especial = General::NivelAmbitoSeleccionado == General::NivelProvincia && pp == QLatin1String("25");
    pinta(p, w, modo, std::move(pt));
}

void PintaMapaCandidaturaDistritos(QPainter &p, f_PintaMapasCandidaturas *w, const QString &clave,
                                   std::int16_t &modo)
{
    // This key carries two more parts: two comarca digits and three municipio digits.
    const QString aa = clave.mid(0, 2), pp = clave.mid(2, 2), cc = clave.mid(4, 2), mmm = clave.mid(6, 3);
    // Cleared before painting, as a district map has no enclave.
    MapaConEnclave = false;
    if (w)
        w->lb_selec->clear();
    NombraAmbito(w ? w->marco.Lb_Ambito : nullptr, {aa, pp, cc, mmm, QStringLiteral("00")},
                 !Idioma::EsCatalan() ? QStringLiteral(" - Distritos ") : QStringLiteral(" - Districtes "));
    Pintura pt;
    // The municipio of the districts, which has a single band row.
    pt.ambito = consulta(CabeceraAmbito +
                             QStringLiteral("WHERE CA.CLAVE = 3 AND CA.AUTONOMIA = ? AND CA.PROVINCIA = ? "
                                            "AND CA.COMARCA = ? AND CA.MUNICIPIO = ? AND CA.DISTRITO = '00' "
                                            "AND CA.AGR_ESTATAL = ? ORDER BY CA.TRAMO, CA.CANDIDATURA"),
                         {aa, pp, cc, mmm, General::CandidaturaSeleccionada});
    pt.indice = QStringLiteral("ClaveDistritos");
    pt.busca = [=](int k, db::Tabla &t, const QString &candidatura) {
        // Districts are sought under CLAVE 4 by the last two characters of the territory code;
        // this painter uses no alternative candidature and leaves the class and special globals
        // alone.
        return t.seek({4, aa, pp, cc, mmm, CodigoTerritorio[k].right(2), candidatura});
    };
    // The window caption is left as it is.
    pt.ponTitulo = false;
    pinta(p, w, modo, std::move(pt));
}

void PintaMapaCandidaturaComarca(QPainter &p, f_PintaMapasCandidaturas *w, const QString &clave,
                                 std::int16_t &modo)
{
    const QString aa = clave.mid(0, 2), pp = clave.mid(2, 2), cc = clave.mid(4, 2);
    if (w)
        w->lb_selec->clear();
    NombraAmbito(w ? w->marco.Lb_Ambito : nullptr, {aa, pp, cc, QStringLiteral("000"), QStringLiteral("00")});
    Pintura pt;
    // Scope row of the comarca under CLAVE 2, for the all-sizes band.
    pt.ambito = consulta(CabeceraAmbito +
                             QStringLiteral("WHERE CA.CLAVE = 2 AND CA.AUTONOMIA = ? AND CA.PROVINCIA = ? "
                                            "AND CA.COMARCA = ? AND CA.TRAMO = '0' "
                                            "AND CA.AGR_ESTATAL = ? ORDER BY CA.CANDIDATURA"),
                         {aa, pp, cc, General::CandidaturaSeleccionada});
    pt.indice = QStringLiteral("ClaveAgrupa");
    // Each municipio under its own provincia; a municipio has a single band.
    pt.busca = [=](int k, db::Tabla &t, const QString &candidatura) {
        const QString &codigo = CodigoTerritorio[k];
        // CLAVE 3 rows: the scope's autonomía and comarca stay fixed, and only provincia and
        // municipio come from the territory code.
        return t.seek({3, aa, codigo.mid(2, 2), cc, codigo.mid(4, 3), candidatura});
    };
    pinta(p, w, modo, std::move(pt));
}

} // namespace PintaMapas
