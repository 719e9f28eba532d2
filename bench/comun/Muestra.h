#pragma once
// What the benchmarks share: the sample data set opened as the program opens
// it, the order statistics of their timings, and the platform they ran on.

#include "platform/db/Database.h"

#include <memory>
#include <vector>

namespace bench
{

// The database password of the sample data set's installation settings.
[[nodiscard]] QString claveMuestra();
// The sample election database, read-only; nullptr when it has not been built.
[[nodiscard]] std::shared_ptr<db::Database> abreMuestra();
// The program's state over the sample election database (its scope table
// open); false when the data set has not been built.
[[nodiscard]] bool preparaEstadoMuestra();

// After the application object: its windowing platform among the benchmark's
// context lines, so every figure says where it was taken (see Plataforma.h).
void anotaPlataforma();

// The value at fraction p of the sorted timings (0.5 the median, 1 the
// largest); 0 for none.
[[nodiscard]] double percentil(std::vector<double> v, double p);
[[nodiscard]] inline double mediana(std::vector<double> v)
{
    return percentil(std::move(v), 0.5);
}

} // namespace bench
