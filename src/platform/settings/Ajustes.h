#pragma once
#include <QString>

// Installation settings: the stand-in for the product's registry key.
//
// The key is one INI file, by default
//   QSettings(QSettings::IniFormat, QSettings::SystemScope, "Brenmor", "Vortane2015 pro")
// (on Linux /etc/xdg/Brenmor/Vortane2015 pro.ini). Values live at the top
// level of the file (the [General] section). Value names are matched without
// regard to case, as registry value names are.
//
// How a registry value type is written in the INI file:
//   string         plain text:                 BaseDatos=/srv/vortane/Datos/
//                  (quote it when it holds a comma: BaseDatos="/a,b/")
//   32-bit number  "dword:" + 8 hex digits:    XXYY=dword:0000002a
//   anything else  what QSettings reads as a non-string (a comma list,
//                  @ByteArray(...), @Variant(...)) counts as another type.
namespace settings
{

// Windows-compatible result codes of LeeValorRegistro.
inline constexpr long kExito = 0;
inline constexpr long kErrorNoEncontrado = 2;    // key file or value absent
inline constexpr long kErrorDatosInvalidos = 13; // "dword:" value that is not 8 hex digits
inline constexpr long kTipoNoAdmitido = -1;

// Points the settings at an INI file; an empty path goes back to the system
// default. Tests use a file in a temporary folder.
void estableceFichero(const QString &rutaIni);
// The INI file currently used.
[[nodiscard]] QString ficheroActual();

// Reads one value of the key. Returns kExito and fills salida (a string as it
// stands, a number as its decimal text); an absent file or value returns
// kErrorNoEncontrado and leaves salida untouched; a value of another type
// returns kTipoNoAdmitido and leaves salida untouched. Never throws.
long LeeValorRegistro(const QString &nombreValor, QString &salida) noexcept;

} // namespace settings
