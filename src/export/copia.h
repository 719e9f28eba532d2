#pragma once
// Module copia: spreadsheet and picture export of the views (the sheet
// copies are placeholders until the spreadsheet control is built).

#include <QPixmap>
#include <cstdint>

class QWidget;

namespace copia
{

// Mode 0: copy to the clipboard; any other value: copy and save as .xls.
void CopiaHojaParticipacion(std::int16_t &modo);
void CopiaHojaEscrutinio(std::int16_t &modo);
void CopiaHojaCandidatura(std::int16_t &modo);

// Picture of the window's client area.
QPixmap CapturaFormulario(QWidget *ventana);

// Takes the picture held by the window's picture box pictureDestino (any
// letter case). Mode 0: to the clipboard; otherwise saved as a .bmp file the
// operator names; a file that cannot be written is reported.
void CopiaOGuardaImagen(QWidget *ventana, std::int16_t modo);

} // namespace copia
