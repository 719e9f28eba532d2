// main() of the benchmarks that load the program's windows, with the
// scripted dialogs so that nothing waits for an operator. Offscreen unless
// a platform or a display is given, so the same benchmark can also be timed
// under a real display server (xvfb-run).
#include "platform/ui/DialogosGuionados.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::instalaDialogosGuionados();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
