// Fuzz target: the map file decoder. Any bytes must either decode into
// territories within the engine's limits or be refused with ErrorMapa.
#include "maps/PintaMapas.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t largo)
{
    const QByteArray contenido(reinterpret_cast<const char *>(datos), qsizetype(largo));
    // The total and an autonomía with the enclave rule take different roads.
    for (const char *clave : {"00000000000", "14000000000", "09080000000"}) {
        try {
            const PintaMapas::MapaDecodificado m =
                PintaMapas::DecodificaMapa(contenido, QLatin1String(clave), QStringLiteral("fuzz.COR"));
            if (m.numTerritorios() < 1 || m.codigos.size() != m.poligonos.size())
                __builtin_trap();
        } catch (const PintaMapas::ErrorMapa &) {
        }
    }
    return 0;
}
