#include "estado/Servicios.h"

namespace General
{

namespace
{

Servicios (*fabrica)() = nullptr;
// The table was built before any defaults were installed.
bool vacia = true;

Servicios construye()
{
    vacia = fabrica == nullptr;
    return fabrica ? fabrica() : Servicios{};
}

} // namespace

Servicios &servicios()
{
    static Servicios s = construye();
    return s;
}

void restableceServicios()
{
    servicios() = construye();
}

void instalaServiciosPorDefecto(Servicios (*porDefecto)())
{
    fabrica = porDefecto;
    // Entries a test has already swapped in stay; an empty table gets the defaults.
    if (vacia)
        restableceServicios();
}

} // namespace General
