// Seat hemicycle: data from the count grid, the half ring and its legend.
#include "charts/Hemiciclo.h"

#include "charts/Escrutinio.h"
#include "charts/Paleta.h"
#include "maps/PintaMapas.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Unidades.h"
#include "tables/F_Escrutinio.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <random>

using namespace Escrutinio;

namespace
{

// Random colours of the rows without a palette colour. The sequence starts
// from the same seed at every load: the same scope always gets the same
// colours, and pictures of it can be compared.
class ColoresAleatorios
{
  public:
    std::int16_t componente()
    {
        // generate_canonical gives a value in [0, 1), so the rounded component falls in 0 to 255.
        return std::int16_t(std::lround(std::generate_canonical<double, 53>(generador_) * 255));
    }
    std::int32_t plano()
    {
        const std::int16_t r = componente(), g = componente(), b = componente();
        // The palette bit that RGBPaleta sets is masked off here. colorDe adds it back for a row's
        // colour, while the cleared rows store the colour without it.
        return Paleta::RGBPaleta(r, g, b) & ~Paleta::BitPaletaRelativa;
    }

  private:
    // Each ColoresAleatorios starts from this fixed seed. A load creates a new one, so its draws
    // repeat in the same order every time.
    std::mt19937 generador_{20151024u};
};

// Seats of a row as a count: none when missing or damaged.
std::int16_t escanos(const QVariant &v)
{
    // The count is capped at 32767 to fit the 16-bit arrays. A negative count passes through and
    // is later skipped as a row without seats.
    return std::int16_t(std::min<qint64>(db::cuenta(v).value_or(0), 32767));
}

// Palette-relative colour of a candidature row found in CANDIDATURAS.
std::int32_t colorDe(const db::Tabla &candidaturas, bool encontrada, ColoresAleatorios &aleatorios)
{
    // Palette entry 0 is the no-colour grey. Every failed lookup returns it.
    const std::int32_t gris = General::PaletaCandidaturas[0] | Paleta::BitPaletaRelativa;
    if (!encontrada)
        return gris;
    const QVariant valor = candidaturas.valor(QStringLiteral("COLOR"));
    bool ok = false;
    const int color = valor.isNull() ? -1 : valor.toInt(&ok);
    // A Null, non-numeric, negative or out-of-palette COLOR all fall back to grey.
    if (!ok || color < 0 || color >= int(General::PaletaCandidaturas.size()))
        return gris;
    if (color == 0)
        return aleatorios.plano() | Paleta::BitPaletaRelativa;
    return General::PaletaCandidaturas[std::size_t(color)] | Paleta::BitPaletaRelativa;
}

QString sigla(const db::Tabla &candidaturas, bool encontrada)
{
    const QString texto = encontrada ? candidaturas.texto(QStringLiteral("SIGLA")) : QString();
    // The sigla is cut to LargoSiglaHemiciclo characters or padded with spaces to that length, so
    // every stored sigla has the same length. A code that was not found stores only spaces.
    return texto.left(LargoSiglaHemiciclo).leftJustified(LargoSiglaHemiciclo, QLatin1Char(' '));
}

QRectF circulo(double radio)
{
    return {200 - radio, 190 - radio, 2 * radio, 2 * radio};
}

// A pie (arc and both radii) centred on (200, 190), angles in radians.
QPainterPath porcion(double radio, double desde, double hasta)
{
    constexpr double grados = 180.0 / 3.14159265358979323846;
    // The path starts at the centre. arcTo adds a line out to the arc's start, and closeSubpath
    // adds the second radius back, which makes a pie slice. Qt takes these angles in degrees,
    // positive counter-clockwise.
    QPainterPath camino(QPointF(200, 190));
    camino.arcTo(circulo(radio), desde * grados, (hasta - desde) * grados);
    camino.closeSubpath();
    return camino;
}

void pintaPorcion(QPainter &p, double radio, double desde, double hasta, const QColor &relleno,
                  const QColor &borde)
{
    p.setPen(QPen(borde, 1));
    p.setBrush(relleno);
    p.drawPath(porcion(radio, desde, hasta));
}

} // namespace

void CargaDatosHemiciclo(const db::Recordset &filas)
{
    // The number of rows the previous load wrote is kept, so this load can clear all of them.
    const int escritasAntes = NumCandidaturasHemiciclo;
    NumCandidaturasHemiciclo = 0;
    db::Tabla candidaturas =
        PintaMapas::TablaElecciones(QStringLiteral("CANDIDATURAS"), QStringLiteral("PrimaryKey"));
    ColoresAleatorios aleatorios;
    const QString blanco(LargoSiglaHemiciclo, QLatin1Char(' '));
    // Rows an earlier, longer grid wrote are cleared too: nothing of another
    // scope may reach a drawing or a printed page.
    const int limpiar = std::clamp(escritasAntes, FilasLimpiadasHemiciclo, MaxFilasHemiciclo);
    // Clearing covers at least FilasLimpiadasHemiciclo rows and at most MaxFilasHemiciclo. Between
    // those limits it reaches as far as the last load wrote.
    for (int i = 1; i <= limpiar; ++i) {
        // Rows up to FilasLimpiadasHemiciclo, the rows the legend reads, get a random colour;
        // later rows get 0. These draws come before the grid rows' draws, so the rows continue the
        // same sequence.
        const std::int32_t color = i <= FilasLimpiadasHemiciclo ? aleatorios.plano() : 0;
        for (int e = 1; e <= 2; ++e) {
            ColorHemiciclo(e, i) = color;
            EscanosHemiciclo(e, i) = 0;
            SiglaHemiciclo(e, i) = blanco;
        }
    }
    // Only indexes 1 (2015) and 2 (2011) are added to below.
    TotalEscanosHemiciclo = {0, 0, 0};

    db::Recordset copia = filas; // its own position: the grid's row stays put
    // At most MaxFilasHemiciclo rows are read; any further rows reach neither the arrays nor the
    // totals.
    const int numFilas = std::min(copia.recordCount(), MaxFilasHemiciclo);
    copia.moveFirst();
    for (int i = 1; i <= numFilas; ++i, copia.moveNext()) {
        const QString codigo = copia.texto(QStringLiteral("CANDIDATURA"));
        // abierta is checked first, so a CANDIDATURAS table that did not open gives every row grey
        // and an empty sigla.
        const bool encontrada = candidaturas.abierta() && candidaturas.seek({codigo});
        const std::int16_t actuales = escanos(copia.valor(QStringLiteral("Concejales_act")));
        const std::int16_t anteriores = escanos(copia.valor(QStringLiteral("Concejales_ant")));
        for (const auto &[e, n] : {std::pair{1, actuales}, std::pair{2, anteriores}}) {
            // For a year with no seats in this row, the cleared values stay.
            if (n <= 0)
                continue;
            ColorHemiciclo(e, i) = colorDe(candidaturas, encontrada, aleatorios);
            SiglaHemiciclo(e, i) = sigla(candidaturas, encontrada);
            EscanosHemiciclo(e, i) = n;
            TotalEscanosHemiciclo[std::size_t(e)] = std::int16_t(TotalEscanosHemiciclo[std::size_t(e)] + n);
        }
    }
    // The count is set only after every row is written; during the load it reads 0.
    NumCandidaturasHemiciclo = std::int16_t(numFilas);
}

void CargaDatosHemiciclo()
{
    const F_Escrutinio *escrutinio = F_Escrutinio::instancia();
    // Without the count window an empty recordset is passed. That clears the arrays and loads no
    // rows.
    CargaDatosHemiciclo(escrutinio ? escrutinio->Data1.Recordset : db::Recordset());
}

std::vector<SectorHemiciclo> SectoresHemiciclo(int eleccion)
{
    std::vector<SectorHemiciclo> sectores;
    // at() throws std::out_of_range for an election outside 0 to 2. An election with no seats
    // gives no sectors.
    const int total = TotalEscanosHemiciclo.at(std::size_t(eleccion));
    if (total <= 0)
        return sectores;
    double s = MedioGiroHemiciclo;
    for (int i = 1; i <= NumCandidaturasHemiciclo; ++i) {
        const int n = EscanosHemiciclo(eleccion, i);
        if (n <= 0)
            continue;
        // Example: with 21 seats, a first row with 11 spans 1.4960 to 3.141596 radians. The next
        // row, with 10, spans from 1.4960 down to 0, which is raised to AnguloMinimoHemiciclo.
        const double a = double(n) / double(total) * MedioGiroHemiciclo;
        sectores.push_back({i, std::max(s - a, AnguloMinimoHemiciclo), s, ColorHemiciclo(eleccion, i)});
        s -= a;
    }
    return sectores;
}

void PintaHemiciclo(QPainter &p, const QString &texto)
{
    // Any text other than "2015" selects election 2.
    const int eleccion = texto == QLatin1String("2015") ? 1 : 2;
    const std::vector<SectorHemiciclo> sectores = SectoresHemiciclo(eleccion);
    if (sectores.empty())
        return;
    p.save();
    // Antialiasing is turned off, and save/restore give the caller's painter back as it was.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Background a pixel larger than the sectors: their rim.
    pintaPorcion(p, 181, AnguloMinimoHemiciclo, MedioGiroHemiciclo, Qt::black, Qt::white);
    for (const SectorHemiciclo &s : sectores)
        pintaPorcion(p, 180, s.desde, s.hasta, ui::colorBGR(s.color), Qt::black);
    // A white pie of radius 80 covers the centre and turns the sectors into a ring. The arc then
    // outlines the ring's inner edge; drawArc takes angles in sixteenths of a degree, 2880 for
    // this half turn.
    pintaPorcion(p, 80, AnguloMinimoHemiciclo, MedioGiroHemiciclo, Qt::white, Qt::white);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawArc(circulo(80), 0, int(std::lround(MedioGiroHemiciclo * 180 / 3.14159265358979323846 * 16)));
    p.setPen(Qt::black);
    p.drawText(QRectF(186, 175, 200, 40), Qt::AlignLeft | Qt::AlignTop, texto);
    p.restore();
}

void PintaLeyendaHemiciclo(QPainter &p, std::int16_t anio)
{
    const int eleccion = anio == 2015 ? 1 : anio == 2011 ? 2 : 0;
    if (eleccion == 0)
        return;
    p.save();
    int d = 0;
    // Only rows up to FilasLimpiadasHemiciclo get a legend line.
    for (int i = 1; i <= FilasLimpiadasHemiciclo; ++i) {
        // Rows without seats take no space, so the boxes stay together. Three rows with seats put
        // their boxes at y 0, 24 and 48.
        if (EscanosHemiciclo(eleccion, i) <= 0)
            continue;
        p.setPen(Qt::black);
        p.setBrush(ui::colorBGR(ColorHemiciclo(eleccion, i)));
        p.drawRect(0, d, 30, 20);
        p.drawText(QRectF(35, d + 3, 1000, 40), Qt::AlignLeft | Qt::AlignTop,
                   SiglaHemiciclo(eleccion, i).trimmed());
        p.setPen(ui::colorBGR(0xC0C0C0));
        // The grey rule sits 2 px below the 20 px box, and the next box starts 24 px lower.
        p.drawLine(0, d + 22, 400, d + 22);
        d += 24;
    }
    p.restore();
}
