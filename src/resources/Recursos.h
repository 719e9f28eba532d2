#pragma once

#include <QtCore/qglobal.h>

// The pictures and schemas are compiled into the static library vt_core, whose
// resource initialiser the linker drops unless something refers to it.
// Call once from main() of the program and of every test that loads a
// picture. Q_INIT_RESOURCE must be used outside any namespace.
inline void iniciaRecursos()
{
    Q_INIT_RESOURCE(vortane);
    Q_INIT_RESOURCE(esquemas);
}
