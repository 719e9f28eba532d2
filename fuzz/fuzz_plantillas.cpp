// Fuzz target: the sheet template loader. Any bytes must either load into a
// sheet that shows, copies and writes as a well-formed workbook, or be
// refused with ErrorHoja.
#include "platform/sheet/EscritorXls.h"
#include "platform/sheet/Hoja.h"
#include "platform/sheet/Portapapeles.h"

#include <QtEndian>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace
{

quint16 u16(const QByteArray &b, qsizetype i)
{
    return qFromLittleEndian<quint16>(b.constData() + i);
}

// A string of the record body at `desde` with an 8-bit (corta) or 16-bit
// length must end where the record ends.
bool cadenaCierra(const QByteArray &cuerpo, qsizetype desde, bool corta)
{
    const qsizetype cabecera = corta ? 2 : 3;
    if (cuerpo.size() < desde + cabecera)
        return false;
    const qsizetype n = corta ? quint8(cuerpo[desde]) : u16(cuerpo, desde);
    const int tam = (cuerpo[desde + cabecera - 1] & 1) ? 2 : 1;
    return desde + cabecera + n * tam == cuerpo.size();
}

// The BIFF8 stream is a run of records no longer than the format allows, and
// the records that hold one string hold it whole.
void compruebaLibro(const QByteArray &libro)
{
    qsizetype i = 0;
    while (i < libro.size()) {
        if (i + 4 > libro.size())
            __builtin_trap();
        const quint16 tipo = u16(libro, i);
        const quint16 largo = u16(libro, i + 2);
        if (largo > 8224 || i + 4 + largo > libro.size())
            __builtin_trap();
        const QByteArray cuerpo = libro.mid(i + 4, largo);
        const bool bien = tipo == 0x0031   ? cadenaCierra(cuerpo, 14, true) // FONT
                          : tipo == 0x041E ? cadenaCierra(cuerpo, 2, false) // FORMAT
                          : tipo == 0x0085 ? cadenaCierra(cuerpo, 6, true)  // BOUNDSHEET
                                           : true;
        if (!bien)
            __builtin_trap();
        i += 4 + largo;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t largo)
{
    const QByteArray contenido(reinterpret_cast<const char *>(datos), qsizetype(largo));
    hoja::Hoja h;
    try {
        h.cargaPlantillaDeBytes(contenido, QStringLiteral("fuzz.vts"));
    } catch (const hoja::ErrorHoja &) {
        return 0;
    }
    // What the exports do with a loaded template: fill numbers into its
    // formatted cells, show them, copy the first rows and write the workbook.
    for (const auto &[pos, celda] : h.celdas()) {
        if (!celda.valor.isValid())
            h.ponNumero(pos.first, pos.second, -1234.5678);
        (void)h.textoMostrado(pos.first, pos.second);
    }
    if (const auto usado = h.usado()) {
        const hoja::Rango copia{1, 1, std::min(usado->fila2, 40), std::min(usado->columna2, 12)};
        (void)hoja::textoTabulado(h, copia);
        (void)hoja::tablaHtml(h, copia);
    }
    compruebaLibro(hoja::libroBiff8(h));
    return 0;
}
