#pragma once
// Module Idioma: interface texts by number, from table Textos of idiomas.mdb.
//
// The loaded texts are read with Idioma::Texto(n), which stands for the
// global "Texto<n>" of form key "A" (3010, 3070, 3080, 3090, 3100 come from
// form key "F_Distancia", 4010 from "F_Imprimir"). A text that was not loaded
// or whose row is missing (or empty) is "", but for the texts the program adds
// to those of the feeding system's language database: their Spanish and
// Catalan are compiled in (data/textos/propios.tsv) and stand in for a text
// the language database lacks. A row that is there with no text (Null) in
// the language's column is no missing text but a failure of the load. There
// are no separate named globals.

#include <QList>
#include <QString>
#include <optional>

namespace Idioma
{

inline QString IdiomaSeleccionado = QStringLiteral("Castellano"); // column read from Textos
inline QString IdiomaAnterior;

// Whether the interface speaks Catalan: the one place that decides it, so
// every text, dialog and caption that depends on the language agrees.
[[nodiscard]] bool EsCatalan();

// Loaded text number n; when absent or empty, the program's own text of that
// number in the current language, or "" when it has none.
QString Texto(int n);

// Seeks (formulario, numero) in TablaTextos and returns the text of the
// column named IdiomaSeleccionado; none when there is no such row. A row
// whose text there is Null throws db::Error naming the file, the form key,
// the number and the column; a language without a column throws
// std::runtime_error.
[[nodiscard]] std::optional<QString> TextoDeFila(int numero, const QString &formulario);
// The same, with "" for a missing row (and when no language table is open).
QString BuscaTexto(int numero, const QString &formulario);

// One of the few fixed texts the program carries in both languages: the
// Spanish one while IdiomaSeleccionado is "Castellano", else the Catalan one.
[[nodiscard]] QString Literal(const QString &castellano, const QString &catalan);

// Loads every text the program uses, in the current language, after
// AplicaIdiomaAQt.
void CargaTextosIdioma();
// The numbers CargaTextosIdioma loads, in its order (two of them twice).
[[nodiscard]] QList<int> NumerosCargados();

// Qt's own texts of the standard dialogs (file dialog, message box buttons)
// in the language in use; and, on a machine without regional settings (C or
// POSIX), that language's number marks rather than the C locale's.
void AplicaIdiomaAQt();

// For tests and the language reset: forget every loaded text / set one.
void LimpiaTextos();
void FijaTexto(int n, const QString &texto);

} // namespace Idioma
