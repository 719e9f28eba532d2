#include "shell/Aplicacion.h"

#include "estado/Fallos.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace
{

// Events that Qt sends while it lays out or paints: no modal message may open
// inside them, so the report waits for the event loop.
bool duranteElPintado(QEvent::Type tipo)
{
    switch (tipo) {
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::LayoutRequest:
    case QEvent::Polish:
    case QEvent::PolishRequest:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::DeferredDelete:
        return true;
    default:
        return false;
    }
}

// The operator's actions, counted: a painter or a layout that fails does so
// again at every repaint, so its failure is told once per action that brings
// it about, never once per repaint. A click or a key on a failure's message
// is no new action: the repaint that closing it brings would tell the same
// failure again, and again.
bool iniciaAccion(QEvent::Type tipo)
{
    switch (tipo) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        return !General::InformandoFallo();
    default:
        return false;
    }
}

quint64 accion = 0;
std::optional<quint64> accionInformada; // the action whose failure was told

} // namespace

Aplicacion::Aplicacion(int &argc, char **argv) : QApplication(argc, argv) {}

bool Aplicacion::notify(QObject *receptor, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (iniciaAccion(tipo))
        ++accion;
    try {
        const bool hecho = QApplication::notify(receptor, evento);
        // A handler that skipped a database failure to go on still owes the
        // operator the reason.
        if (tipo == QEvent::MouseButtonRelease || tipo == QEvent::KeyPress)
            if (const std::exception_ptr omitido = General::TomaFalloOmitido())
                General::InformaFallo(omitido);
        return hecho;
    } catch (...) {
        const std::exception_ptr fallo = std::current_exception();
        if (!duranteElPintado(tipo)) {
            General::InformaFallo(fallo);
            return false;
        }
        General::RegistraFallo(fallo);
        if (accionInformada == accion)
            return false;
        accionInformada = accion;
        QTimer::singleShot(0, this, [fallo] { General::InformaFallo(fallo); });
        return false;
    }
}
