#pragma once
// Module Paleta: palette-relative colours, the form the hemicycle stores its
// colours in (BGR-packed with bit 25 set; painting masks the bit off).

#include <cstdint>

namespace Paleta
{

inline constexpr std::int32_t BitPaletaRelativa = 0x2000000;

[[nodiscard]] constexpr std::int32_t RGBPaleta(std::int16_t rojo, std::int16_t verde, std::int16_t azul)
{
    return std::int32_t((rojo & 0xFF) | ((verde & 0xFF) << 8) | ((azul & 0xFF) << 16)) | BitPaletaRelativa;
}

} // namespace Paleta
