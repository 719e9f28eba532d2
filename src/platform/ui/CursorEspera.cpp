#include "platform/ui/CursorEspera.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui
{

CursorEspera::CursorEspera() : CursorEspera(true) {}

CursorEspera::CursorEspera(bool mostrar)
{
    if (!mostrar)
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    activo_ = true;
}

CursorEspera::~CursorEspera()
{
    restaura();
}

void CursorEspera::restaura()
{
    // Each guard pops exactly the cursor it pushed, so nested guards unwind
    // in order.
    if (activo_) {
        activo_ = false;
        QGuiApplication::restoreOverrideCursor();
    }
}

} // namespace ui
