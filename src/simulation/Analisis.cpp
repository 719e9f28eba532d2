#include "simulation/Analisis.h"

#include "platform/db/Database.h"
#include "simulation/EsquemaAnalisis.h"

#include <QHash>

#include <algorithm>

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

QVector<int> AsignaEscanos(db::Database &base, const QVector<FilaReparto> &filas, qint64 validos, int escanos,
                           int umbral)
{
    QVector<int> resultado(filas.size(), 0);
    qint64 votosQuePasan = 0;
    qint64 listasQuePasan = 0;
    for (const FilaReparto &f : filas) {
        if (SuperaUmbral(f.votos, validos, umbral)) {
            votosQuePasan += f.votos;
            ++listasQuePasan;
        }
    }

    db::Transaccion transaccion(base);
    base.ejecuta(QStringLiteral("DELETE FROM COCIENTES"));
    if (escanos > 0) {
        for (const FilaReparto &f : filas) {
            if (!SuperaUmbral(f.votos, validos, umbral))
                continue;
            // No list can win more than votos x (seats + lists) / votes of
            // the lists in play; quotients past that never win, and a scope
            // with thousands of seats would otherwise store millions.
            const qint64 tope =
                std::min<qint64>(escanos, f.votos * (escanos + listasQuePasan) / votosQuePasan + 1);
            for (qint64 divisor = 1; divisor <= tope; ++divisor)
                base.ejecuta(QStringLiteral("INSERT INTO COCIENTES (CANDIDATURA, COCIENTE) VALUES (?, ?)"),
                             {f.candidatura, double(f.votos) / double(divisor)});
        }
    }
    transaccion.commit();
    if (escanos <= 0)
        return resultado;

    // Equal quotients: more votes first (a list's votes are its first
    // quotient), then the order in which the rows were given.
    const db::Recordset ganadores = base.consulta(
        QStringLiteral("WITH V AS (SELECT CANDIDATURA, MAX(COCIENTE) AS VOTOS FROM COCIENTES GROUP BY "
                       "CANDIDATURA) SELECT C.COCIENTE, C.CANDIDATURA FROM COCIENTES AS C JOIN V ON "
                       "V.CANDIDATURA = C.CANDIDATURA ORDER BY C.COCIENTE DESC, V.VOTOS DESC, C.rowid "
                       "LIMIT ?"),
        {escanos});
    QHash<QString, int> primeraFila;
    for (int i = int(filas.size()) - 1; i >= 0; --i)
        primeraFila.insert(filas[i].candidatura, i);
    for (int g = 0; g < ganadores.recordCount(); ++g) {
        const auto it = primeraFila.constFind(ganadores.valor(g, 1).toString());
        if (it != primeraFila.constEnd())
            ++resultado[*it];
    }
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
