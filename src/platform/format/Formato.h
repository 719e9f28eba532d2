#pragma once
#include <QString>
#include <QVariant>

// Number patterns of the result windows, reports and exports ("##,###,##0",
// "##0.#0", "0.00%" ...):
//   "0"  a digit that is always written;
//   "#"  a digit written only when significant;
//   ","  between digit places: group the integer part by three;
//   "."  the decimal point;
//   "%"  multiply by 100 and write "%".
// A pattern without any "0" writes "" for zero. Null, invalid or non-numeric
// values write "". Negative numbers get a leading "-". Rounding is half away
// from zero. Group and decimal marks are those of QLocale() (the system
// locale); grouping always applies from four digits up, whatever the locale's
// own minimum grouping says.
namespace fmt
{

[[nodiscard]] QString formatea(double valor, const QString &patron);
[[nodiscard]] QString formatea(const QVariant &valor, const QString &patron);

// Reads back a caption written with the locale's marks ("1.234,56" in Spanish,
// an optional trailing "%" is dropped without scaling). Text that is not a
// number reads as 0.
[[nodiscard]] double leeNumero(const QString &texto);

} // namespace fmt
