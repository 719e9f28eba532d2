#pragma once
#include <QColor>
#include <QFont>
#include <QRect>

// Window designs are in twips; the screens they were laid out for have 15
// twips per pixel.
namespace ui
{

inline constexpr int kTwipsPorPixel = 15;

[[nodiscard]] constexpr int tw(int twips)
{
    return twips / kTwipsPorPixel;
}
[[nodiscard]] constexpr QRect twRect(int izquierda, int arriba, int ancho, int alto)
{
    return QRect(tw(izquierda), tw(arriba), tw(ancho), tw(alto));
}

// Colours are kept as packed integers in blue-green-red order (red in the low
// byte), the way the palettes and shared colour values store them.
[[nodiscard]] constexpr long RGB(int r, int g, int b)
{
    return long(r & 0xFF) | (long(g & 0xFF) << 8) | (long(b & 0xFF) << 16);
}

// Bit 25 marks a palette-relative colour; it is ignored when painting.
inline constexpr long kBitPaleta = 0x2000000;

// Packed colour to QColor (palette bit and any higher bits masked off).
[[nodiscard]] QColor colorBGR(long valor);
// QColor back to the packed form.
[[nodiscard]] long bgrDeColor(const QColor &color);

// Arial and "MS Sans Serif" -> Liberation Sans, Verdana -> DejaVu Sans: the
// layouts depend on these metrics. Call once at start-up (and in tests that
// measure text).
void registraSustitucionesFuentes();

// The grid and form font of the result windows: Arial 8.25 points.
[[nodiscard]] QFont fuenteArial(double puntos = 8.25, bool negrita = false);

} // namespace ui
