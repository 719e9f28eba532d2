#pragma once
// Module Escrutinio: the hemicycle arrays. CargaDatosHemiciclo (F_TARTA.h)
// is their only writer; the hemicycle window and the printed hemicycle pages
// read them. They outlive the window, so a printed page shows the scope of
// the last opening.
//
// Indexes follow the stored layout: the first is the election (1 = 2015,
// 2 = 2011), the second the row of the count grid (1 = its first row), both
// declared 1 to 300 and checked on every access. A row keeps its grid
// position in both elections. A row takes part in a drawing exactly when its
// seats in that election are above 0.
//
//   ColorHemiciclo(e, i)         fill colour, BGR-packed with the palette
//                                bit (0x2000000) on every row with seats
//   SiglaHemiciclo(e, i)         SIGLA of the row's candidature, 55 characters
//                                blank-padded; blank when the row has no seats
//   EscanosHemiciclo(e, i)       seats won, 0 when none
//   TotalEscanosHemiciclo[e]     sum of EscanosHemiciclo(e, i), e = 1 or 2
//                                (element 0 unused)
//   NumCandidaturasHemiciclo     rows of the count grid walked by the last load
//
// Each load clears rows 1 to 100 of both elections (and every row a previous
// load wrote beyond them), so nothing of an earlier scope is ever drawn.

#include <QString>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace Escrutinio
{

inline constexpr int MaxFilasHemiciclo = 300;
inline constexpr int LargoSiglaHemiciclo = 55;
// Rows every load resets (a municipio's grid stays well below).
inline constexpr int FilasLimpiadasHemiciclo = 100;

// Two-index array with bounds 1..300 in both indexes, read as M(e, i).
template <class T> class MatrizHemiciclo
{
  public:
    MatrizHemiciclo() : datos_(std::size_t(MaxFilasHemiciclo * MaxFilasHemiciclo)) {}
    T &operator()(int eleccion, int fila) { return datos_[indice(eleccion, fila)]; }
    const T &operator()(int eleccion, int fila) const { return datos_[indice(eleccion, fila)]; }

  private:
    static std::size_t indice(int eleccion, int fila)
    {
        if (eleccion < 1 || eleccion > MaxFilasHemiciclo || fila < 1 || fila > MaxFilasHemiciclo)
            throw std::out_of_range("índice fuera del intervalo de los datos del hemiciclo");
        return std::size_t((eleccion - 1) * MaxFilasHemiciclo + (fila - 1));
    }
    std::vector<T> datos_;
};

inline MatrizHemiciclo<std::int32_t> ColorHemiciclo;
inline MatrizHemiciclo<QString> SiglaHemiciclo;
inline MatrizHemiciclo<std::int16_t> EscanosHemiciclo;
inline std::array<std::int16_t, 3> TotalEscanosHemiciclo{};
inline std::int16_t NumCandidaturasHemiciclo = 0;

} // namespace Escrutinio
