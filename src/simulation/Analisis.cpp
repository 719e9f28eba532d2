#include "simulation/Analisis.h"

#include "platform/db/Database.h"
#include "simulation/EsquemaAnalisis.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <numeric>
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

Reparto RepartoDHondt(const QVector<FilaReparto> &filas, qint64 validos, qint64 escanos, int umbral)
{
    // Every seat asked for is a quotient to keep: an unchecked count must
    // not turn into an endless stream of them.
    if (escanos > kEscanosMaximos)
        throw EscanosFueraDeRango(escanos);
    Reparto reparto;
    reparto.escanos.fill(0, filas.size());
    if (escanos <= 0)
        return reparto;
    qint64 votosQuePasan = 0;
    qint64 listasQuePasan = 0;
    for (const FilaReparto &f : filas) {
        if (SuperaUmbral(f.votos, validos, umbral)) {
            votosQuePasan += f.votos;
            ++listasQuePasan;
        }
    }

    // The winners are picked from the quotients in memory rather than by a
    // query on the table, whose sorting scratch tables cost more than the
    // whole allocation.
    QHash<QString, int> grupoDe;
    std::vector<int> grupoDeCociente;
    std::vector<qint64> votosGrupo; // the most votes of a row of each code
    std::vector<CocienteReparto> &cocientes = reparto.cocientes;
    cocientes.reserve(std::size_t(escanos) + 2 * std::size_t(listasQuePasan));
    grupoDeCociente.reserve(cocientes.capacity());
    for (int i = 0; i < filas.size(); ++i) {
        const FilaReparto &f = filas[i];
        if (!SuperaUmbral(f.votos, validos, umbral))
            continue;
        const auto g = grupoDe.constFind(f.candidatura);
        const int grupo = g != grupoDe.constEnd() ? *g : int(votosGrupo.size());
        if (grupo == int(votosGrupo.size())) {
            grupoDe.insert(f.candidatura, grupo);
            votosGrupo.push_back(0);
        }
        votosGrupo[std::size_t(grupo)] = std::max(votosGrupo[std::size_t(grupo)], f.votos);
        // No list can win more than votos x (seats + lists) / votes of the
        // lists in play; quotients past that never win, and a scope with
        // thousands of seats would otherwise keep millions.
        const qint64 tope =
            std::min<qint64>(escanos, f.votos * (escanos + listasQuePasan) / votosQuePasan + 1);
        for (qint64 divisor = 1; divisor <= tope; ++divisor) {
            cocientes.push_back({i, divisor});
            grupoDeCociente.push_back(grupo);
        }
    }

    // Quotients compared as fractions, a/b > c/d as a*d > c*b: votes stay
    // under the census and divisors under kEscanosMaximos, far from
    // overflowing. Equal ones: more votes first, then the order in which
    // they were put.
    const std::size_t ganadores = std::min<std::size_t>(std::size_t(escanos), cocientes.size());
    std::vector<std::size_t> orden(cocientes.size());
    for (std::size_t i = 0; i < orden.size(); ++i)
        orden[i] = i;
    std::partial_sort(orden.begin(), orden.begin() + std::ptrdiff_t(ganadores), orden.end(),
                      [&](std::size_t a, std::size_t b) {
                          const CocienteReparto &x = cocientes[a], &y = cocientes[b];
                          const qint64 izquierda = filas[x.fila].votos * y.divisor;
                          const qint64 derecha = filas[y.fila].votos * x.divisor;
                          if (izquierda != derecha)
                              return izquierda > derecha;
                          const qint64 vx = votosGrupo[std::size_t(grupoDeCociente[a])];
                          const qint64 vy = votosGrupo[std::size_t(grupoDeCociente[b])];
                          if (vx != vy)
                              return vx > vy;
                          return a < b;
                      });
    // A code's seats go to its first row.
    std::vector<int> filaDeGrupo(votosGrupo.size(), -1);
    for (int i = int(filas.size()) - 1; i >= 0; --i) {
        const auto g = grupoDe.constFind(filas[i].candidatura);
        if (g != grupoDe.constEnd())
            filaDeGrupo[std::size_t(*g)] = i;
    }
    for (std::size_t k = 0; k < ganadores; ++k) {
        reparto.ultimo = filaDeGrupo[std::size_t(grupoDeCociente[orden[k]])];
        ++reparto.escanos[reparto.ultimo];
    }
    return reparto;
}

QVector<int> AsignaEscanos(db::Database &base, const QVector<FilaReparto> &filas, qint64 validos,
                           qint64 escanos, int umbral)
{
    Reparto reparto = RepartoDHondt(filas, validos, escanos, umbral);
    QVariantList filasCocientes; // (candidature, quotient) of each
    filasCocientes.reserve(2 * qsizetype(reparto.cocientes.size()));
    for (const CocienteReparto &c : reparto.cocientes)
        filasCocientes << filas[c.fila].candidatura << double(filas[c.fila].votos) / double(c.divisor);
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
    return std::move(reparto.escanos);
}

namespace
{

constexpr qint64 kNunca = std::numeric_limits<qint64>::max();

// One quotient of an allocation whose rows all have codes of their own:
// the votes of row 'fila' over 'divisor'.
struct Cociente {
    qint64 votos = 0;
    qint64 divisor = 1;
    int fila = 0;
};

// Whether quotient a comes before b in RepartoDHondt: the greater, then the
// one of more votes, then the one put first (rows in order, divisors
// ascending).
bool antes(const Cociente &a, const Cociente &b)
{
    const qint64 izquierda = a.votos * b.divisor, derecha = b.votos * a.divisor;
    if (izquierda != derecha)
        return izquierda > derecha;
    if (a.votos != b.votos)
        return a.votos > b.votos;
    return a.fila != b.fila ? a.fila < b.fila : a.divisor < b.divisor;
}

// The k-th quotient (from 1) of the rows 'rivales', each divided by 1, 2,
// ... in turn; a merge that stops there.
Cociente cocienteKEsimo(const QVector<FilaReparto> &filas, const std::vector<int> &rivales, qint64 k)
{
    const auto despues = [](const Cociente &a, const Cociente &b) { return antes(b, a); };
    std::vector<Cociente> frente;
    frente.reserve(rivales.size());
    for (int j : rivales)
        frente.push_back({filas[j].votos, 1, j});
    std::make_heap(frente.begin(), frente.end(), despues);
    for (;;) {
        std::pop_heap(frente.begin(), frente.end(), despues);
        Cociente &c = frente.back();
        if (--k == 0)
            return c;
        ++c.divisor;
        std::push_heap(frente.begin(), frente.end(), despues);
    }
}

// The fewest votes that, added to a row of v votes and its s seats, put its
// quotient for seat s + 1 before t.
qint64 votosParaAdelantar(qint64 v, qint64 s, int fila, const Cociente &t)
{
    const qint64 necesarios = t.votos * (s + 1); // (v + x) x t.divisor against this
    qint64 x = necesarios / t.divisor + 1 - v;
    // An equal quotient goes before t only by more votes, or as many and an
    // earlier row.
    if (necesarios % t.divisor == 0) {
        const qint64 votosIgual = necesarios / t.divisor;
        if (votosIgual > t.votos || (votosIgual == t.votos && fila < t.fila))
            --x;
    }
    return std::max<qint64>(0, x);
}

// The fewest votes that, added to a row and to the valid votes, let it
// take part (SuperaUmbral); 0 < umbral < 100 or none.
qint64 votosParaUmbral(qint64 v, qint64 validos, int umbral)
{
    qint64 x = std::max<qint64>(0, 1 - v);
    if (umbral > 0)
        x = std::max(x, (qint64(umbral) * validos - 100 * v + (100 - umbral) - 1) / (100 - umbral));
    return x;
}

// The least votes added to the valid votes from which a row of 'votos' that
// takes part no longer does; kNunca without a threshold.
qint64 votosDeCaida(qint64 votos, qint64 validos, int umbral)
{
    return umbral > 0 ? (100 * votos - qint64(umbral) * validos) / umbral + 1 : kNunca;
}

// Distance of row i, rows of codes of their own. Its seat s + 1 is won once
// its quotient for it comes before the (n - s)-th of the others' in play.
// Those only change when the votes added push one of them under the
// threshold, so between two such falls the rival quotient is fixed and the
// votes are solved for directly.
qint64 distanciaDirecta(const QVector<FilaReparto> &filas, int i, qint64 s, qint64 n, qint64 validos,
                        int umbral)
{
    const qint64 v = filas[i].votos;
    std::vector<std::pair<qint64, int>> caidas; // (votes added from which it is out, row)
    for (int j = 0; j < filas.size(); ++j)
        if (j != i && SuperaUmbral(filas[j].votos, validos, umbral))
            caidas.push_back({votosDeCaida(filas[j].votos, validos, umbral), j});
    std::sort(caidas.begin(), caidas.end());
    const qint64 propios = votosParaUmbral(v, validos, umbral);
    std::vector<int> rivales;
    std::size_t primero = 0;
    for (qint64 desde = 0;;) {
        while (primero < caidas.size() && caidas[primero].first <= desde)
            ++primero;
        const qint64 hasta = primero < caidas.size() ? caidas[primero].first : kNunca;
        rivales.clear();
        for (std::size_t k = primero; k < caidas.size(); ++k)
            rivales.push_back(caidas[k].second);
        qint64 x = std::max(desde, propios);
        if (!rivales.empty())
            x = std::max(x, votosParaAdelantar(v, s, i, cocienteKEsimo(filas, rivales, n - s)));
        if (x < hasta)
            return x;
        desde = hasta;
    }
}

// Distance of row i when rows share codes, asked of the allocation itself:
// the fewest votes that give it a seat more than its s of n. More votes never
// cost a list a seat while the rows of its own code stay in play (its
// quotients only grow, and the other lists' only leave), but a row of its
// code that the raised valid votes push under the threshold takes its
// quotients with it, and a seat won can be lost again. So the votes are
// halved span by span between those falls, and the first span that wins
// holds the fewest; each span ends, at the latest, at the votes that win for
// certain. Empty when none do: a row after the first of its code never
// holds the code's seats. Kept out of line: inlined, it took the room the
// compiler gives the direct path's search, which then ran a tenth slower.
[[gnu::noinline]] std::optional<qint64> distanciaPorReparto(const QVector<FilaReparto> &filas, int i,
                                                            qint64 s, qint64 n, qint64 validos, int umbral)
{
    const qint64 v = filas[i].votos;
    QVector<FilaReparto> conMas = filas;
    const auto gana = [&](qint64 x) {
        conMas[i].votos = v + x;
        return RepartoDHondt(conMas, validos + x, n, umbral).escanos[i] > s;
    };
    qint64 masVotos = 0;
    std::vector<qint64> caidas; // votes added from which a row of its code is out
    for (int j = 0; j < filas.size(); ++j) {
        masVotos = std::max(masVotos, filas[j].votos);
        if (j != i && filas[j].candidatura == filas[i].candidatura && umbral > 0 &&
            SuperaUmbral(filas[j].votos, validos, umbral))
            caidas.push_back(votosDeCaida(filas[j].votos, validos, umbral));
    }
    caidas.push_back(kNunca);
    std::sort(caidas.begin(), caidas.end());
    // Enough for certain: the threshold reached and a quotient for the seat
    // above every row's votes, so its first s + 1 quotients lead them all.
    const qint64 seguros = std::max((s + 1) * (masVotos + 1) - v, votosParaUmbral(v, validos, umbral));
    qint64 desde = 0;
    for (const qint64 hasta : caidas) {
        if (hasta <= desde)
            continue;
        qint64 alto = std::min(hasta - 1, std::max(desde, seguros));
        if (gana(alto)) {
            qint64 bajo = desde - 1; // the most known not to be enough
            while (alto - bajo > 1) {
                const qint64 medio = bajo + (alto - bajo) / 2;
                (gana(medio) ? alto : bajo) = medio;
            }
            return alto;
        }
        desde = hasta;
    }
    return std::nullopt;
}

// Whether no two rows share a candidature code.
bool codigosPropios(const QVector<FilaReparto> &filas)
{
    QSet<QString> vistos;
    for (const FilaReparto &f : filas)
        vistos.insert(f.candidatura);
    return vistos.size() == filas.size();
}

} // namespace

QVector<std::optional<qint64>> DistanciasUltimoEscano(const QVector<FilaReparto> &filas,
                                                      const QVector<int> &escanos, qint64 validos, int umbral)
{
    QVector<std::optional<qint64>> distancias(filas.size());
    const qint64 total = std::accumulate(escanos.begin(), escanos.end(), qint64(0));
    if (total <= 0)
        return distancias;
    // Rows that share a code pool their seats in the first of them: for
    // those the allocation itself is asked.
    const bool directa = codigosPropios(filas);
    const int ultimo = RepartoDHondt(filas, validos, total, umbral).ultimo;
    for (int i = 0; i < filas.size(); ++i) {
        if (i == ultimo) {
            distancias[i] = 0;
            continue;
        }
        // No seat left to win, or a threshold no votes reach.
        if (escanos[i] >= total || umbral >= 100)
            continue;
        distancias[i] = directa ? distanciaDirecta(filas, i, escanos[i], total, validos, umbral)
                                : distanciaPorReparto(filas, i, escanos[i], total, validos, umbral);
    }
    return distancias;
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
