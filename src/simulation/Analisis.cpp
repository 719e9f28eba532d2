#include "simulation/Analisis.h"

#include "platform/db/Database.h"
#include "simulation/EsquemaAnalisis.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

namespace Analisis
{

void IniciaAnalisis()
{
    CensoAnalisis = 0;
    ConcejalesAnalisis = 0;
    VotosValidosReales = 0;
    VotosValidosSimulados = 0;
    PorcentajeVotosReales = 0;
    PorcentajeVotosSimulados = 0;
}

void CreaTablasAnalisis(db::Database &base)
{
    base.ejecutaScript(QString::fromUtf8(kEsquemaAnalisis));
}

qint64 RedondeaPar(qint64 numerador, qint64 denominador)
{
    qint64 q = numerador / denominador;
    qint64 r = numerador % denominador;
    if (r < 0) { // floor division for negative figures
        --q;
        r += denominador;
    }
    if (2 * r > denominador || (2 * r == denominador && q % 2 != 0))
        ++q;
    return q;
}

double Porcentaje(qint64 votos, qint64 validos)
{
    return validos == 0 ? 0.0 : double(votos) * 100.0 / double(validos);
}

qint64 PasoVotos(qint64 censo, int centesimasPorCiento)
{
    return RedondeaPar(censo * centesimasPorCiento, 10000);
}

Movimiento BajaVotos(qint64 /*censo*/, qint64 validos, qint64 v, qint64 c)
{
    if (validos - c <= 0)
        return {Movimiento::Pitido, v, validos};
    if (v - c < 0)
        return {Movimiento::Ninguno, v, validos};
    return {Movimiento::Cambia, v - c, validos - c};
}

Movimiento SubeVotos(qint64 censo, qint64 validos, qint64 v, qint64 c)
{
    if (v + c > censo || validos + c > censo)
        return {Movimiento::Pitido, v, validos};
    return {Movimiento::Cambia, v + c, validos + c};
}

bool SuperaUmbral(qint64 votos, qint64 validos, int umbral)
{
    // Whole numbers, so a share of exactly the threshold is never lost to
    // the rounding of a percentage.
    return votos > 0 && votos * 100 >= qint64(umbral) * validos;
}

EscanosFueraDeRango::EscanosFueraDeRango(qint64 pedidos)
    : std::out_of_range("seats to allocate out of range"), pedidos_(pedidos)
{
}

QVector<int> AsignaEscanos(db::Database &base, const QVector<FilaReparto> &filas, qint64 validos,
                           qint64 escanos, int umbral)
{
    // Every seat asked for is a quotient to store: an unchecked count must
    // not turn into an endless stream of them.
    if (escanos > kEscanosMaximos)
        throw EscanosFueraDeRango(escanos);
    QVector<int> resultado(filas.size(), 0);
    qint64 votosQuePasan = 0;
    qint64 listasQuePasan = 0;
    for (const FilaReparto &f : filas) {
        if (SuperaUmbral(f.votos, validos, umbral)) {
            votosQuePasan += f.votos;
            ++listasQuePasan;
        }
    }

    // The quotients in the order they are stored: rows in order, divisors
    // ascending. The winners are picked from this copy rather than by a
    // query on the table, whose sorting scratch tables cost more than the
    // whole allocation.
    struct Cociente {
        double valor;
        int grupo; // index into votosGrupo: one per candidature code
    };
    std::vector<Cociente> cocientes;
    QVariantList filasCocientes; // (candidature, quotient) of each, for the table
    QHash<QString, int> grupoDe;
    std::vector<double> votosGrupo; // the highest quotient of each code
    if (escanos > 0) {
        cocientes.reserve(std::size_t(std::min<qint64>(escanos, kEscanosMaximos)) +
                          2 * std::size_t(listasQuePasan));
        filasCocientes.reserve(2 * qsizetype(cocientes.capacity()));
        for (const FilaReparto &f : filas) {
            if (!SuperaUmbral(f.votos, validos, umbral))
                continue;
            const auto g = grupoDe.constFind(f.candidatura);
            const int grupo = g != grupoDe.constEnd() ? *g : int(votosGrupo.size());
            if (grupo == int(votosGrupo.size())) {
                grupoDe.insert(f.candidatura, grupo);
                votosGrupo.push_back(-std::numeric_limits<double>::infinity());
            }
            // No list can win more than votos x (seats + lists) / votes of
            // the lists in play; quotients past that never win, and a scope
            // with thousands of seats would otherwise store millions.
            const qint64 tope =
                std::min<qint64>(escanos, f.votos * (escanos + listasQuePasan) / votosQuePasan + 1);
            for (qint64 divisor = 1; divisor <= tope; ++divisor) {
                const double cociente = double(f.votos) / double(divisor);
                filasCocientes << f.candidatura << cociente;
                cocientes.push_back({cociente, grupo});
                votosGrupo[grupo] = std::max(votosGrupo[grupo], cociente);
            }
        }
    }
    db::Transaccion transaccion(base);
    base.ejecuta(QStringLiteral("DELETE FROM COCIENTES"));
    // Several rows a statement, in chunks of 32, 16, ... 1 (a few statements
    // to compile once): a run of a statement costs more than the row it adds.
    // The rows keep their order.
    const qsizetype total = filasCocientes.size() / 2;
    qsizetype escritas = 0;
    for (qsizetype porSentencia = 32; porSentencia >= 1; porSentencia /= 2) {
        const qsizetype veces = (total - escritas) / porSentencia;
        if (veces == 0)
            continue;
        const QString sql = QStringLiteral("INSERT INTO COCIENTES (CANDIDATURA, COCIENTE) VALUES (?, ?)") +
                            QStringLiteral(", (?, ?)").repeated(porSentencia - 1);
        base.ejecutaFilas(sql, filasCocientes.mid(2 * escritas, 2 * porSentencia * veces));
        escritas += porSentencia * veces;
    }
    transaccion.commit();
    if (escanos <= 0)
        return resultado;

    // Equal quotients: more votes first (a list's votes are its first
    // quotient), then the order in which the rows were given.
    const std::size_t ganadores = std::min<std::size_t>(std::size_t(escanos), cocientes.size());
    std::vector<std::size_t> orden(cocientes.size());
    for (std::size_t i = 0; i < orden.size(); ++i)
        orden[i] = i;
    std::partial_sort(orden.begin(), orden.begin() + std::ptrdiff_t(ganadores), orden.end(),
                      [&](std::size_t a, std::size_t b) {
                          const Cociente &x = cocientes[a], &y = cocientes[b];
                          if (x.valor != y.valor)
                              return x.valor > y.valor;
                          if (votosGrupo[x.grupo] != votosGrupo[y.grupo])
                              return votosGrupo[x.grupo] > votosGrupo[y.grupo];
                          return a < b;
                      });
    // A code's seats go to its first row.
    std::vector<int> filaDeGrupo(votosGrupo.size(), -1);
    for (int i = int(filas.size()) - 1; i >= 0; --i) {
        const auto g = grupoDe.constFind(filas[i].candidatura);
        if (g != grupoDe.constEnd())
            filaDeGrupo[std::size_t(*g)] = i;
    }
    for (std::size_t k = 0; k < ganadores; ++k)
        ++resultado[filaDeGrupo[std::size_t(cocientes[orden[k]].grupo)]];
    return resultado;
}

QVariant VotosPorEscano(qint64 votos, qint64 escanos)
{
    return escanos > 0 ? QVariant(RedondeaPar(votos, escanos)) : QVariant();
}

qint64 VotosSinEscano(qint64 votos, qint64 escanos)
{
    return RedondeaPar(votos, escanos + 1);
}

} // namespace Analisis
