// Turnout map painters: each territory in its class around the scope's mean.

#include "estado/General.h"
#include "maps/ControlesMapa.h"
#include "maps/PintaMapas.h"
#include "maps/f_PintaMapas.h"
#include "platform/db/Database.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <optional>

namespace PintaMapas
{

namespace
{

// The scope's mean turnout: the first row of a query for the mean (with the
// voters and census it is read against), Null when there is none.
std::optional<double> media(const QString &sql, const QVariantList &valores)
{
    // With no database there is no mean, and colorFila then gives every territory the no-data
    // colour.
    if (!General::BaseElecciones)
        return std::nullopt;
    const db::Recordset rs = General::BaseElecciones->consulta(sql, valores);
    if (rs.vacio())
        return std::nullopt;
    // Only the first row is read. db::cuota is given the PARTI_99 figure together with the voters
    // and census counts of that row.
    return db::cuota(rs.valor(QStringLiteral("PARTI_99")), db::cuenta(rs.valor(QStringLiteral("VOTOS_ACT"))),
                     db::cuenta(rs.valor(QStringLiteral("CENSO_ACT"))));
}

// Mean of a scope above the municipio: its all-sizes band row.
std::optional<double> mediaAmbito(const QString &autonomia, const QString &provincia, const QString &comarca)
{
    // Comarca "00" selects a provincia or autonomía row and provincia "00" a comarca row; the
    // municipio, district and band are fixed to the scope's totals.
    return media(QStringLiteral("SELECT PVOTOS_ACT AS PARTI_99, VOTOS_ACT, CENSO_ACT FROM ESCRUTINIO"
                                " WHERE AUTONOMIA = ? AND PROVINCIA = ? AND COMARCA = ? AND MUNICIPIO = '000'"
                                " AND DISTRITO = '00' AND TRAMO = '0' ORDER BY CLAVE"),
                 {autonomia, provincia, comarca});
}

void muestraMedia(f_PintaMapas *w, const std::optional<double> &m)
{
    if (w)
        w->MediaP->setText(TextoPorcentaje(m));
}

// Colour of a territory from its ESCRUTINIO row (the table's current row
// after a successful seek); no data when a figure is missing.
std::int32_t colorFila(db::Tabla &escrutinio, bool encontrada, const std::optional<double> &m, int &clase)
{
    // The class stays 0 whenever there is no data, so the caller can tell a coloured territory
    // from a blank one.
    clase = 0;
    if (!encontrada || !m)
        return PaletaParticipacion[5];
    // A damaged figure is no data, as in the tables.
    const auto votos = db::cuenta(escrutinio.valor(QStringLiteral("VOTOS_ACT")));
    const auto censo = db::cuenta(escrutinio.valor(QStringLiteral("CENSO_ACT")));
    const auto p = db::cuota(escrutinio.valor(QStringLiteral("PVOTOS_ACT")), votos, censo);
    // A zero census is no data too, the same as a missing or unreadable figure.
    if (!votos || !censo || *censo == 0 || !p)
        return PaletaParticipacion[5];
    // Classes 1..4 pick palette entries 1..4, and entry 5 is no data. With m=60 and p=57, the
    // class is 2.
    clase = FranjaPromedio(*p, *m);
    return PaletaParticipacion[clase];
}

void pintaLeyenda(f_PintaMapas *w)
{
    if (!w)
        return;
    // Legend boxes 0..3 show palette entries 1..4; the no-data colour has no box.
    for (int i = 0; i < 4; ++i)
        mapas::ponFondo(w->P_Media[i], PaletaParticipacion[i + 1]);
}

} // namespace

void PintaMapaParticipacion(QPainter &p, f_PintaMapas *w, const QString &clave)
{
    const QString a0 = clave.mid(0, 2), p0 = clave.mid(2, 2);
    if (w) {
        // Cleared first because NombraAmbito leaves the label alone when the row is missing, so no
        // earlier scope's name stays behind.
        w->marco.Lb_Ambito->clear();
        w->lb_selec->clear();
    }
    NombraAmbito(w ? w->marco.Lb_Ambito : nullptr,
                 {a0, p0, QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("00")});
    const std::optional<double> m = mediaAmbito(a0, p0, QStringLiteral("00"));
    muestraMedia(w, m);

    int claveFila = 0;
    switch (NivelMapa) {
    case 0:
        claveFila = 0;
        break;
    case 1:
        // The clamp keeps the index within 0..19, so a code that is not a number (toInt gives 0)
        // or is above 19 cannot make at() throw.
        claveFila = IndicadorUniprovincial.at(std::size_t(std::clamp(a0.toInt(), 0, 19))) == 1 ? 3 : 1;
        break;
    case 2:
    case 3:
        claveFila = 3;
        break;
    case 4:
        claveFila = 4;
        break;
    default:
        claveFila = 2;
        break;
    }
    // From level 2 the Clave index is sought with four keys; below it, Primarykey is sought with
    // seven, the comarca coming from ObtenComarcaMunicipio.
    const bool porClave = General::NivelAmbitoSeleccionado >= 2;
    db::Tabla escrutinio = TablaElecciones(QStringLiteral("ESCRUTINIO"),
                                           porClave ? QStringLiteral("Clave") : QStringLiteral("Primarykey"));
    for (int k = 1; k <= NumTerritorios; ++k) {
        const QString &codigo = CodigoTerritorio[k];
        const QString a = codigo.mid(0, 2), b = codigo.mid(2, 2), m3 = codigo.mid(4, 3);
        bool encontrada = false;
        if (escrutinio.abierta()) {
            if (porClave)
                encontrada = escrutinio.seek({claveFila, a, b, m3});
            else
                encontrada = escrutinio.seek({claveFila, a, b, ObtenComarcaMunicipio(b, m3), m3,
                                              QStringLiteral("00"), QStringLiteral("0")});
        }
        int clase = 0;
        ColorTerritorio[k] = colorFila(escrutinio, encontrada, m, clase);
        // ClaseUltimoTerritorio keeps the class of the last territory with data, in index order.
        if (clase > 0)
            ClaseUltimoTerritorio = std::int16_t(clase);
        if (General::NivelAmbitoSeleccionado == General::NivelProvincia && p0 == QLatin1String("25") &&
            m3 == QLatin1String("024"))
            ColorTerritorioEspecial = ColorTerritorio[k];
        PintaTerritorio(p, k, ColorTerritorio[k]);
    }
    // Painted after the loop, so the enclave ends up white over its host.
    PintaEnclave(p);
    pintaLeyenda(w);
}

void PintaMapaParticipacionDistritos(QPainter &p, f_PintaMapas *w, const QString &clave)
{
    const QString a = clave.mid(0, 2), b = clave.mid(2, 2), c = clave.mid(4, 2), mun = clave.mid(6, 3);
    // Clears the enclave flag of the loaded map, so later PintaEnclave calls draw nothing until
    // the next load.
    MapaConEnclave = false;
    if (w)
        w->lb_selec->clear();
    NombraAmbito(w ? w->marco.Lb_Ambito : nullptr, {a, b, c, mun, QStringLiteral("00")},
                 Idioma::EsCatalan() ? QStringLiteral(" - Districtes ") : QStringLiteral(" - Distritos "));
    // The mean is the municipio's, which has a single band row.
    const std::optional<double> m =
        media(QStringLiteral(
                  "SELECT PVOTOS_ACT AS PARTI_99, VOTOS_ACT, CENSO_ACT FROM ESCRUTINIO WHERE CLAVE = 3"
                  " AND AUTONOMIA = ? AND PROVINCIA = ? AND COMARCA = ? AND MUNICIPIO = ? AND DISTRITO = '00'"
                  " ORDER BY TRAMO"),
              {a, b, c, mun});
    muestraMedia(w, m);
    db::Tabla escrutinio = TablaElecciones(QStringLiteral("ESCRUTINIO"), QStringLiteral("Primarykey"));
    for (int k = 1; k <= NumTerritorios; ++k) {
        // The district is the last two characters of the territory code: "0102003" seeks district
        // "03".
        const bool encontrada =
            escrutinio.abierta() && escrutinio.seek({4, a, b, c, mun, CodigoTerritorio[k].right(2)});
        int clase = 0;
        ColorTerritorio[k] = colorFila(escrutinio, encontrada, m, clase);
        PintaTerritorio(p, k, ColorTerritorio[k]);
    }
    pintaLeyenda(w);
}

void PintaMapaParticipacionComarca(QPainter &p, f_PintaMapas *w, const QString &clave)
{
    const QString a = clave.mid(0, 2), b = clave.mid(2, 2), c = clave.mid(4, 2);
    if (w)
        w->lb_selec->clear();
    NombraAmbito(w ? w->marco.Lb_Ambito : nullptr, {a, b, c, QStringLiteral("000"), QStringLiteral("00")});
    // A comarca's mean is read with provincia "00".
    const std::optional<double> m = mediaAmbito(a, QStringLiteral("00"), c);
    muestraMedia(w, m);
    db::Tabla escrutinio = TablaElecciones(QStringLiteral("ESCRUTINIO"), QStringLiteral("Primarykey"));
    for (int k = 1; k <= NumTerritorios; ++k) {
        const QString &codigo = CodigoTerritorio[k];
        // The row key is chosen per territory from NivelMapa, and codes starting "51" or "52" use
        // 1 whatever the level.
        int claveFila = NivelMapa == 1 ? 1 : NivelMapa == 4 ? 4 : NivelMapa == 0 ? 0 : 3;
        if (codigo.startsWith(QLatin1String("51")) || codigo.startsWith(QLatin1String("52")))
            claveFila = 1;
        // The territory's own provincia: a comarca may span more than one.
        const bool encontrada =
            escrutinio.abierta() &&
            escrutinio.seek({claveFila, a, codigo.mid(2, 2), c, codigo.mid(4, 3), QStringLiteral("00")});
        int clase = 0;
        ColorTerritorio[k] = colorFila(escrutinio, encontrada, m, clase);
        PintaTerritorio(p, k, ColorTerritorio[k]);
    }
    PintaEnclave(p);
    pintaLeyenda(w);
}

} // namespace PintaMapas
