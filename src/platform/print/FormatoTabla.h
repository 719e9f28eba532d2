#pragma once
// The table string of the print control: a column format, then rows.
//
//   format   one descriptor per column, separated by "|" and ended by ";":
//            an optional alignment ("<" left, ">" right, "^" centre; left when
//            absent), an optional "~" (the column wraps its words to its
//            width), then the width in twips. Blanks around a width are
//            ignored. A descriptor without a width from 0 to kAnchoMaximo
//            (no number, "inf", "1e300"...) is a column of width 0.
//   rows     cells separated by "|", each row ended by ";"; text after the
//            last ";" is one more row. A cell may hold line breaks ("\r\n",
//            "\r" or "\n"); missing cells are empty.
//
// Data whose text may hold "|" or ";" is passed as lists of cells instead
// (Fila), so the string syntax is only for formats and fixed headings.

#include <QList>
#include <QString>
#include <QStringList>

namespace impresion
{

enum class Alineacion { Izquierda, Derecha, Centro };

// Widest column a format may ask for, in twips: far beyond any paper, and
// small enough that a row's widths add up to a usable number.
inline constexpr double kAnchoMaximo = 1e6;

struct Columna {
    Alineacion alineacion = Alineacion::Izquierda;
    bool ajuste = false; // "~": words wrap to the column width
    double ancho = 0;    // twips
    bool operator==(const Columna &) const = default;
};

using Fila = QStringList;

struct TablaTexto {
    QList<Columna> columnas;
    QList<Fila> filas;
};

// Columns of a format ("<1000|>~250;"); text after the first ";" is ignored.
[[nodiscard]] QList<Columna> leeFormato(QStringView formato);
// Rows of a row text ("a|b;c|d;").
[[nodiscard]] QList<Fila> leeFilas(QStringView texto);
// A whole table string: the format up to the first ";", then the rows.
[[nodiscard]] TablaTexto leeTablaTexto(QStringView texto);
// The lines of one cell, split at its line breaks.
[[nodiscard]] QStringList lineasCelda(const QString &celda);

} // namespace impresion
