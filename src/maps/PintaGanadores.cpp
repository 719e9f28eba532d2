// Winners map painters: each territory in the colour of the candidature that
// won it, and the legend of the winners in the order they first appear.

#include "estado/General.h"
#include "maps/PintaMapas.h"
#include "maps/f_PintaMapasResultados.h"
#include "platform/db/Database.h"

#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <functional>

namespace PintaMapas
{

namespace
{

constexpr int FilasCandidaturas = 20;

// What a painter found for one territory.
struct Ganador {
    bool hayFila = false; // a winner row exists
    QString codigo;       // legend code (grouping code)
    QVariant color;       // COLOR to look up in the palette (Null: take it from CANDIDATURAS)
};

// The legend being built during one painting.
class Leyenda
{
  public:
    Leyenda()
    {
        for (int i = 0; i <= FilasCandidaturas; ++i) {
            CodigoLeyenda[i].clear();
            SiglaLeyenda[i].clear();
            ColorLeyenda[i] = 0;
        }
    }

    // Colour of territory for its winner; adds the winner to the legend.
    std::int32_t colorDe(const Ganador &g, db::Tabla &candidaturas)
    {
        const std::int32_t gris = General::PaletaCandidaturas[0];
        if (!g.hayFila || g.codigo.isEmpty())
            return gris; // no result: explained as no data
        const bool filaCandidatura = candidaturas.abierta() && candidaturas.seek({g.codigo});
        QVariant valor = g.color;
        if (valor.isNull() || !valor.isValid())
            valor = filaCandidatura ? candidaturas.valor(QStringLiteral("COLOR")) : QVariant();
        if (!filaCandidatura && (valor.isNull() || !valor.isValid()))
            return gris; // a code the candidatures table lacks: no data, no legend
        bool ok = false;
        const int c = valor.toInt(&ok);
        if (!ok || c < 1) {
            otros_ = true; // a winner without a colour of its own
            return gris;
        }
        if (c >= int(General::PaletaCandidaturas.size()))
            return gris; // beyond the palette: no data
        const std::int32_t color = General::PaletaCandidaturas[std::size_t(c)];
        for (int i = 0; i <= ultima_; ++i)
            if (CodigoLeyenda[i] == g.codigo)
                return color;
        if (ultima_ >= FilasCandidaturas - 1) {
            // No row left: the territory takes the "Otros" colour so every
            // colour on the map is in the legend.
            otros_ = true;
            return gris;
        }
        ++ultima_;
        CodigoLeyenda[ultima_] = g.codigo;
        ColorLeyenda[ultima_] = color;
        SiglaLeyenda[ultima_] = filaCandidatura ? candidaturas.texto(QStringLiteral("SIGLA")) : QString();
        return color;
    }

    void cierra()
    {
        if (otros_) {
            ++ultima_;
            CodigoLeyenda[ultima_] = QStringLiteral("3998");
            ColorLeyenda[ultima_] = General::PaletaCandidaturas[0];
            SiglaLeyenda[ultima_] = QStringLiteral("Otros");
        }
        NumFilasLeyenda = std::int16_t(ultima_);
    }

  private:
    int ultima_ = -1;
    bool otros_ = false;
};

// The walk shared by the three painters: busca() finds the winner of
// territory k (or none). The enclave is left out and whitened at the end.
void pintaGanadores(QPainter &p, f_PintaMapasResultados *w,
                    const std::function<Ganador(int, db::Tabla &)> &busca)
{
    db::Tabla candidaturas = TablaElecciones(QStringLiteral("CANDIDATURAS"), QStringLiteral("PrimaryKey"));
    db::Tabla resultados = TablaElecciones(QStringLiteral("RESULTADOS"), QStringLiteral("ClaveMapas"));
    Leyenda leyenda;
    for (int k = 1; k <= NumTerritorios; ++k) {
        if (MapaConEnclave && k == TerritorioEnclave) {
            ColorTerritorio[k] = General::RGB(255, 255, 255);
            continue;
        }
        const Ganador g = resultados.abierta() ? busca(k, resultados) : Ganador{};
        ColorTerritorio[k] = leyenda.colorDe(g, candidaturas);
        PintaTerritorio(p, k, ColorTerritorio[k]);
    }
    leyenda.cierra();
    if (w)
        w->MuestraLeyenda();
    PintaEnclave(p);
}

Ganador leeGanador(db::Tabla &resultados, bool encontrada, const QString &columna, bool colorDeFila)
{
    Ganador g;
    if (!encontrada)
        return g;
    g.hayFila = true;
    g.codigo = resultados.texto(columna);
    if (colorDeFila)
        g.color = resultados.valor(QStringLiteral("COLOR"));
    return g;
}

QString columnaLeyenda(int nivel)
{
    switch (nivel) {
    case 0:
        return QStringLiteral("AGR_ESTATAL");
    case 1:
    case 5:
        return QStringLiteral("AGR_AUTONOMICA");
    default:
        return QStringLiteral("AGR_PROVINCIAL");
    }
}

} // namespace

void PintaMapaGanadores(QPainter &p, f_PintaMapasResultados *w, const QString &clave)
{
    const QString autonomia = clave.mid(0, 2), provincia = clave.mid(2, 2);
    if (w) {
        w->marco.Lb_Ambito->clear();
        w->lb_selec->clear();
        if (General::TablaAmbitos &&
            General::TablaAmbitos->seek(
                {autonomia, provincia, QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("00")}))
            w->marco.Lb_Ambito->setText(General::TablaAmbitos->texto(QStringLiteral("NOMBRE")));
    }
    int claveFila = 3;
    if (NivelMapa == 0)
        claveFila = 0;
    else if (NivelMapa == 1)
        claveFila = IndicadorUniprovincial.at(std::size_t(std::clamp(autonomia.toInt(), 0, 19))) == 1 ? 3 : 1;
    const QString columna = columnaLeyenda(std::min<int>(NivelMapa, 3));
    pintaGanadores(p, w, [&](int k, db::Tabla &resultados) {
        const QString &codigo = CodigoTerritorio[k];
        const QString a = codigo.mid(0, 2), pr = codigo.mid(2, 2), m = codigo.mid(4, 3);
        const QString comarca = ObtenComarcaMunicipio(pr, m);
        const QString tramo =
            m == QLatin1String("000") ? QStringLiteral("0") : General::ObtenTramo(a, pr, comarca, m);
        const bool encontrada =
            resultados.seek({claveFila, a, pr, comarca, m, QStringLiteral("00"), tramo, 1});
        return leeGanador(resultados, encontrada, columna, false);
    });
}

void PintaMapaGanadoresDistritos(QPainter &p, f_PintaMapasResultados *w, const QString &clave)
{
    const QString a = clave.mid(0, 2), pr = clave.mid(2, 2), c = clave.mid(4, 2), mun = clave.mid(6, 3);
    MapaConEnclave = false;
    if (w) {
        w->lb_selec->clear();
        NombraAmbito(w->marco.Lb_Ambito, {a, pr, c, mun, QStringLiteral("00")},
                     Idioma::EsCatalan() ? QStringLiteral(" - Districtes ")
                                         : QStringLiteral(" - Distritos "));
    }
    // Districts carry the band of their municipio.
    const QString tramo = General::ObtenTramo(a, pr, c, mun);
    pintaGanadores(p, w, [&](int k, db::Tabla &resultados) {
        const bool encontrada = resultados.seek({4, a, pr, c, mun, CodigoTerritorio[k].right(2), tramo, 1});
        return leeGanador(resultados, encontrada, QStringLiteral("AGR_PROVINCIAL"), true);
    });
}

void PintaMapaGanadoresComarca(QPainter &p, f_PintaMapasResultados *w, const QString &clave)
{
    const QString a = clave.mid(0, 2), c = clave.mid(4, 2);
    if (w)
        w->lb_selec->clear();
    const int claveFila = NivelMapa == 1 ? 1 : NivelMapa == 4 ? 4 : 3;
    const QString columna = columnaLeyenda(NivelMapa);
    pintaGanadores(p, w, [&](int k, db::Tabla &resultados) {
        const QString &codigo = CodigoTerritorio[k];
        const QString pr = codigo.mid(2, 2), m = codigo.mid(4, 3);
        const QString tramo = General::ObtenTramo(a, pr, c, m);
        const bool encontrada = resultados.seek({claveFila, a, pr, c, m, QStringLiteral("00"), tramo, 1});
        return leeGanador(resultados, encontrada, columna, true);
    });
}

} // namespace PintaMapas
