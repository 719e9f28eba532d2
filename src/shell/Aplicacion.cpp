#include "shell/Aplicacion.h"

#include "estado/Fallos.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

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

// A painter that fails once fails on every repaint: its window is reported
// once, the rest goes to the log.
QList<QPointer<QObject>> &informados()
{
    static QList<QPointer<QObject>> lista;
    return lista;
}

} // namespace

Aplicacion::Aplicacion(int &argc, char **argv) : QApplication(argc, argv) {}

bool Aplicacion::notify(QObject *receptor, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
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
        auto &lista = informados();
        lista.removeAll(nullptr);
        QObject *ventana = receptor;
        if (auto *w = qobject_cast<QWidget *>(receptor))
            ventana = w->window();
        if (lista.contains(ventana))
            return false;
        lista.append(ventana);
        QTimer::singleShot(0, this, [fallo] { General::InformaFallo(fallo); });
        return false;
    }
}
