#include "maps/PintaMapas.h"

#include "estado/General.h"
#include "platform/db/Database.h"

#include <cmath>
#include <random>

namespace PintaMapas
{

void InicializaTablasMapa()
{
    using General::RGB;
    PaletaParticipacion = {0,
                           RGB(244, 239, 219), // more than 5 points below the mean
                           RGB(237, 224, 182),
                           RGB(225, 207, 135),
                           RGB(211, 189, 103),  // 5 points or more above it
                           RGB(255, 255, 255)}; // no data
    IndicadorUniprovincial.fill(0);
    for (int autonomia : {3, 4, 6, 12, 13, 15, 16, 18, 19})
        IndicadorUniprovincial[autonomia] = 1;
    ModoMapaCandidatura = 1;
}

} // namespace PintaMapas

namespace General
{

namespace
{

std::mt19937 &generador()
{
    static std::mt19937 g(20150524u);
    return g;
}

// A colour component of the current row: Null or outside a byte is an error,
// as the palettes cannot hold it. The message names the file to mend.
int componente(const db::Recordset &rs, const char *campo, const QString &tabla)
{
    const QVariant v = rs.valor(QLatin1String(campo));
    bool ok = false;
    const int valor = v.isNull() ? -1 : v.toInt(&ok);
    if (!ok || valor < 0 || valor > 255)
        throw db::Error(
            QStringLiteral("El color de la tabla %1 de la base de datos \"%2\" tiene un valor de %3 "
                           "no válido: %4")
                .arg(tabla, BaseElecciones->ruta(), QLatin1String(campo),
                     v.isNull() ? QStringLiteral("Nulo") : v.toString()));
    return valor;
}

} // namespace

double Aleatorio()
{
    return std::generate_canonical<double, 53>(generador());
}

void ReiniciaAleatorio()
{
    generador().seed(20150524u);
}

void CargaColores()
{
    PaletaColores.fill(0);
    PaletaCandidaturas.fill(0);
    PaletaCandidaturas[0] = RGB(128, 128, 128);
    if (!BaseElecciones)
        return;

    const QString colores = QStringLiteral("COLORES");
    db::Recordset rs = BaseElecciones->consulta(QStringLiteral("SELECT * FROM COLORES ORDER BY ORDEN"));
    int i = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++i) {
        if (i >= int(PaletaColores.size()))
            throw db::Error(
                QStringLiteral("La tabla COLORES de la base de datos \"%1\" tiene más de %2 filas")
                    .arg(BaseElecciones->ruta(), QString::number(PaletaColores.size() - 1)));
        PaletaColores[i] = RGB(componente(rs, "rojo", colores), componente(rs, "verde", colores),
                               componente(rs, "azul", colores));
    }

    // The readers look a candidature's colour up by its COLOR value, so the
    // palette is filled by that value: a row without colour shifts nothing.
    const QString candidaturas = QStringLiteral("CANDIDATURAS");
    std::array<bool, 9001> ocupado{};
    // Only the colour columns: every candidature of the country is read at start-up.
    rs = BaseElecciones->consulta(
        QStringLiteral("SELECT COLOR, rojo, verde, azul FROM CANDIDATURAS ORDER BY COLOR, CANDIDATURA"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        int rojo = componente(rs, "rojo", candidaturas);
        int verde = componente(rs, "verde", candidaturas);
        int azul = componente(rs, "azul", candidaturas);
        if (rojo == 0 && verde == 0 && azul == 0) {
            // Three draws per colourless row, in row order, so the sequence
            // stays the same for whoever draws next.
            rojo = 100 + int(std::floor(-19.0 * Aleatorio()));
            verde = 100 + int(std::floor(-19.0 * Aleatorio()));
            azul = 100 + int(std::floor(-19.0 * Aleatorio()));
        }
        bool ok = false;
        const int color = rs.valor(QStringLiteral("COLOR")).toInt(&ok);
        if (!ok || color < 1 || color >= int(PaletaCandidaturas.size()) || ocupado[color])
            continue;
        ocupado[color] = true;
        PaletaCandidaturas[color] = RGB(rojo, verde, azul);
    }
}

} // namespace General
