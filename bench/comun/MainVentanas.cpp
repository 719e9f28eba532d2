// main() of the benchmarks that load the program's windows: offscreen, with
// the scripted dialogs so that nothing waits for an operator.
#include "platform/ui/DialogosGuionados.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::instalaDialogosGuionados();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
