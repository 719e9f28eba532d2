#pragma once
// Shared form procedures: the frame, texts and grid sizing every window
// applies to itself, the candidature logo loader and the printer check.

#include <QString>
#include <cstdint>

class QWidget;

namespace General
{

void FormateaVentana(QWidget *ventana);
// Fits a grid (any widget; a QTableView gets its column widths) to the window.
void AjustaGrid(QWidget *ventana, QWidget *grid, std::int32_t filas);
void CentraFormulario(QWidget *ventana);
void TraduceFormulario(QWidget *ventana);

// Puts the logo of a candidature (or of the fallback code) into the picture
// control `destino` (a QLabel). 1 when it did, 0 when not.
int CargaAnagrama(QWidget *ventana, QWidget *destino, const QString &candidatura, const QString &alternativa);

// True when a print queue exists; otherwise tells the operator and gives false.
bool HayImpresora();

} // namespace General
