// Fuzz target: the print control's table strings. Any text must parse into
// columns of usable widths and rows, lay out on the control's pages (as
// tabla() and anadeTabla() do) and draw without failing.
#include "platform/print/ControlImpresion.h"
#include "platform/print/Renderizador.h"
#include "platform/ui/Unidades.h"

#include <QApplication>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{

// The control is a widget: one application for the whole run, offscreen
// unless the caller chose a platform.
void aplicacion()
{
    static QApplication *app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char nombre[] = "fuzz_tablas";
        static char *argv[] = {nombre, nullptr};
        auto *a = new QApplication(argc, argv);
        ui::registraSustitucionesFuentes();
        return a;
    }();
    (void)app;
}

void compruebaColumnas(const QList<impresion::Columna> &columnas)
{
    for (const impresion::Columna &c : columnas)
        if (!std::isfinite(c.ancho) || c.ancho < 0)
            __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *datos, std::size_t largo)
{
    aplicacion();
    const QString texto = QString::fromUtf8(reinterpret_cast<const char *>(datos), qsizetype(largo));

    const impresion::TablaTexto t = impresion::leeTablaTexto(texto);
    compruebaColumnas(t.columnas);
    const qsizetype fin = texto.indexOf(u';');
    if (t.columnas != impresion::leeFormato(texto))
        __builtin_trap();
    if (fin < 0 ? !t.filas.isEmpty() : t.filas != impresion::leeFilas(QStringView(texto).mid(fin + 1)))
        __builtin_trap();

    impresion::ControlImpresion vs;
    vs.setBordeTabla(1);
    if (!vs.iniciaDocumento())
        __builtin_trap();
    vs.tabla(texto);
    // The same text as the format, header and body of anadeTabla.
    const QStringList partes = texto.split(u'\n');
    vs.anadeTabla(partes.value(0), partes.value(1), partes.value(2), 0xF0F0F0, 0xE0E0E0);
    vs.terminaDocumento();
    if (vs.paginas().isEmpty())
        __builtin_trap();
    for (const impresion::Pagina &p : vs.paginas())
        for (const impresion::Elemento &e : p.elementos)
            if (!std::isfinite(e.caja.x()) || !std::isfinite(e.caja.y()) || !std::isfinite(e.caja.width()) ||
                !std::isfinite(e.caja.height()))
                __builtin_trap();
    // Drawing the first and the last page is enough to reach every kind of
    // element the tables make.
    (void)impresion::imagenPagina(vs.paginas().first(), 12);
    if (vs.paginas().size() > 1)
        (void)impresion::imagenPagina(vs.paginas().last(), 12);
    return 0;
}
