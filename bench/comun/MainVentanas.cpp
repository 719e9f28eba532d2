// main() of the benchmarks that load the program's windows: offscreen unless
// the environment names a display, with the scripted dialogs so that nothing
// waits for an operator.
#include "Muestra.h"
#include "Plataforma.h"
#include "platform/ui/DialogosGuionados.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    bench::eligePlataforma();
    QApplication app(argc, argv);
    bench::anotaPlataforma();
    ui::instalaDialogosGuionados();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
