/*
 * Converts colours between the packed blue-green-red integers and QColor, registers the font
 * substitutions, and builds the default form font.
 */
#include "platform/ui/Unidades.h"

#include <QFont>

namespace ui
{

QColor colorBGR(long valor)
{
    // Masking to 24 bits drops kBitPaleta and any higher bit: 0x2FF8000 becomes 0xFF8000, so red
    // 0x00, green 0x80, blue 0xFF.
    const long v = valor & 0xFFFFFF;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

long bgrDeColor(const QColor &color)
{
    return RGB(color.red(), color.green(), color.blue());
}

void registraSustitucionesFuentes()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
}

QFont fuenteArial(double puntos, bool negrita)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

} // namespace ui
