#pragma once
// Module ANALISIS: the totals of the scope under analysis that the loads,
// the vote moves and the allocation share, and the arithmetic of the seat
// simulation (D'Hondt, vote moves, votes per seat), kept free of windows and
// files so it can be checked case by case.

#include <QString>
#include <QVariant>
#include <QVector>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

namespace db
{
class Database;
}

namespace Analisis
{

inline std::int32_t CensoAnalisis = 0;
inline std::int32_t ConcejalesAnalisis = 0;
inline std::int32_t VotosValidosReales = 0;
inline std::int32_t VotosValidosSimulados = 0;
inline double PorcentajeVotosReales = 0;
inline double PorcentajeVotosSimulados = 0;

// Start values (start-up and tests).
void IniciaAnalisis();

// Creates the working tables SIMULACION, COCIENTES and VOTOS_ESCAÑO in an
// empty analysis database. Throws db::Error.
void CreaTablasAnalisis(db::Database &base);

// numerador / denominador brought to the nearest whole number, halves to the
// even one (denominador > 0).
[[nodiscard]] qint64 RedondeaPar(qint64 numerador, qint64 denominador);
// votos x 100 / validos, or 0 when there are no valid votes.
[[nodiscard]] double Porcentaje(qint64 votos, qint64 validos);

// Votes of one step of a vote move: the census times a step given in
// hundredths of a percent ("0,01" is 1), rounded halves to even.
[[nodiscard]] qint64 PasoVotos(qint64 censo, int centesimasPorCiento);

// Outcome of a vote move on one row.
struct Movimiento {
    enum Tipo {
        Cambia,  // votosFila and validos are the new figures
        Pitido,  // refused with two beeps
        Ninguno, // refused silently
    };
    Tipo tipo = Ninguno;
    qint64 votosFila = 0;
    qint64 validos = 0;
};
// Takes c votes from a row with v votes when the simulation has 'validos'.
[[nodiscard]] Movimiento BajaVotos(qint64 censo, qint64 validos, qint64 v, qint64 c);
// Gives c votes to a row with v votes.
[[nodiscard]] Movimiento SubeVotos(qint64 censo, qint64 validos, qint64 v, qint64 c);

// Whether a candidature takes part in the allocation: it has votes and at
// least 'umbral' percent of the valid votes.
[[nodiscard]] bool SuperaUmbral(qint64 votos, qint64 validos, int umbral);
// The threshold of a municipal council, in percent, for a count row that
// does not give its own.
inline constexpr int kUmbralMunicipal = 5;

// The most seats one allocation gives: far above any scope's (the whole of
// Catalonia elects about 9,000), and few enough that its quotients stay a
// small table written in an instant.
inline constexpr int kEscanosMaximos = 100000;

// A seat count the allocation refuses, with the count asked for.
class EscanosFueraDeRango : public std::out_of_range
{
  public:
    explicit EscanosFueraDeRango(qint64 pedidos);
    [[nodiscard]] qint64 pedidos() const { return pedidos_; }

  private:
    qint64 pedidos_;
};

// One candidature row of the allocation, in grid order.
struct FilaReparto {
    QString candidatura;
    qint64 votos = 0;
};

// One quotient of an allocation: the votes of row 'fila' over 'divisor'.
struct CocienteReparto {
    int fila = 0;
    qint64 divisor = 1;
};
// What an allocation gives.
struct Reparto {
    QVector<int> escanos; // of each row
    // The quotients in play, rows in order and divisors ascending; those
    // past what a list could win are left out.
    std::vector<CocienteReparto> cocientes;
    int ultimo = -1; // the row that took the last seat given, -1 for none
};
// D'Hondt allocation of 'escanos' seats among the rows, free of any table.
// A row takes part when it passes the threshold (SuperaUmbral). Quotients
// are compared exactly; equal ones go to the candidature with more votes,
// then to the one first in the rows. Rows of the same candidature code give
// their seats to the first of them. Throws EscanosFueraDeRango for more than
// kEscanosMaximos seats.
[[nodiscard]] Reparto RepartoDHondt(const QVector<FilaReparto> &filas, qint64 validos, qint64 escanos,
                                    int umbral);

// RepartoDHondt through the working table COCIENTES of 'base', emptied and
// refilled with the quotients in play. Returns the seats of each row.
// Throws EscanosFueraDeRango, touching nothing, for more than kEscanosMaximos
// seats, and db::Error when the table cannot be written.
[[nodiscard]] QVector<int> AsignaEscanos(db::Database &base, const QVector<FilaReparto> &filas,
                                         qint64 validos, qint64 escanos, int umbral);

// The votes each row lacks to win one seat more than the 'escanos' it holds,
// in an allocation of all the seats held among the rows: the fewest that,
// added to the row and to the valid votes, win it that seat under
// RepartoDHondt, the threshold included (the votes added may also push
// another list under it). The row that took the last seat shows 0. Empty
// for every row when none holds a seat, and for a row no votes could give
// one seat more.
[[nodiscard]] QVector<std::optional<qint64>> DistanciasUltimoEscano(const QVector<FilaReparto> &filas,
                                                                    const QVector<int> &escanos,
                                                                    qint64 validos, int umbral);

// Votes per seat of a candidature that holds seats (Null without seats) and
// votes per seat with one seat more, both rounded halves to even.
[[nodiscard]] QVariant VotosPorEscano(qint64 votos, qint64 escanos);
[[nodiscard]] qint64 VotosSinEscano(qint64 votos, qint64 escanos);

} // namespace Analisis
