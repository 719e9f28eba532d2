#pragma once
// The windowing platform of the benchmarks: the one the environment names
// (QT_QPA_PLATFORM, or a display in DISPLAY or WAYLAND_DISPLAY), else
// offscreen. Offscreen no server answers; under a real display (xvfb-run) the
// figures include the round trips to it that the operator's screen costs.
// Header only and free of the benchmark library: the bare window of the
// start-up benchmark must link nothing but Qt Widgets.

#include <QByteArray>
#include <QtGlobal>

namespace bench
{

// Before the application object: offscreen unless the environment says otherwise.
inline void eligePlataforma()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace bench
