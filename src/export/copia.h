#pragma once
// Module copia: spreadsheet and picture export of the views.
//
// A sheet export loads its template into HojaCopia, writes the figures of its
// window there, puts the filled range on the clipboard and, when asked, saves
// the whole sheet as an .xls file. A picture export puts the capture held by
// a chart or map window on the clipboard or into a .bmp file.

#include "platform/sheet/Hoja.h"

#include <QPixmap>
#include <QString>
#include <cstdint>

class QWidget;

namespace copia
{

// The hidden spreadsheet control: holds the last filled sheet until the next
// export loads its template.
inline hoja::Hoja HojaCopia;

// Folder of the templates; "" is the program's own folder.
inline QString CarpetaPlantillas;

// Folder the save dialogs open in: that of the last file the operator chose
// in this session, "" before the first (the working folder).
inline QString CarpetaGuardado;

// Mode 0: copy to the clipboard; any other value: copy, then save as .xls.
// A template that cannot be loaded stops the export with a message naming
// it, before anything is copied or saved.
void CopiaHojaParticipacion(std::int16_t &modo);
void CopiaHojaEscrutinio(std::int16_t &modo);
void CopiaHojaCandidatura(std::int16_t &modo);
void CopiaHojaDiputacion(std::int16_t &modo);

// Asks for an .xls file name (and before replacing an existing file) and
// writes HojaCopia there; a failed write is reported in the operator's words
// and leaves any earlier file intact.
void GuardaHojaExcel();

// True when something exists at the path, whether or not it can be read.
[[nodiscard]] bool ExisteFichero(const QString &ruta);

// Picture of the window's client area.
QPixmap CapturaFormulario(QWidget *ventana);

// Takes the picture held by the window's picture box pictureDestino (any
// letter case). Mode 0: to the clipboard; otherwise saved as a .bmp file the
// operator names, with the same question before an existing file is replaced;
// a file that cannot be written is reported as the .xls save does.
void CopiaOGuardaImagen(QWidget *ventana, std::int16_t modo);

} // namespace copia
