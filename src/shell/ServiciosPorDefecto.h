#pragma once
// The services table as the program runs it: every entry calls the real
// procedure or window of its subsystem.

#include "estado/Servicios.h"

namespace General
{

Servicios serviciosPorDefecto();
// The table-window entries (ServiciosTablas.cpp).
void serviciosTablasPorDefecto(Servicios &s);

} // namespace General
