#pragma once
// Start-up helpers of module General (Main itself is declared in General.h).

#include <QString>

namespace General
{

// The election database password: the installation setting ClaveBaseDatos of
// the settings key when it holds one, else of the settings file shipped
// beside the program ("Vortane2015 pro.ini"). Never shown or logged.
QString ClaveBaseDatos();

// The schemas that the election and language databases are read into when
// they come as Jet files (compiled in; see resources/Recursos.h).
QString EsquemaElecciones();
QString EsquemaIdiomas();

// Folder of the program's executable, without a trailing separator.
QString CarpetaPrograma();

} // namespace General
