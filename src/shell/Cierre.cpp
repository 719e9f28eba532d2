/*
 * Finds the pop-up view windows by their object names among all widgets, detaches them from the
 * main window and hands them to the services to unload. cierraVentanasDeVista runs its steps in a
 * fixed order: it detaches the table windows listed in VistasTabla, then closes the pop-ups, then
 * unloads the table windows.
 */
#include "shell/Cierre.h"

#include "estado/General.h"
#include "estado/Servicios.h"
#include "maps/f_PintaMapas.h"

#include <QApplication>
#include <QWidget>

namespace General
{

namespace
{

// Shutdown skips whatever fails and goes on with the next window.
template <class F> void ignorandoErrores(F &&f)
{
    // Catching everything lets one failing window not stop the later steps; the failure is dropped
    // unreported.
    try {
        f();
    } catch (...) {
    }
}

} // namespace

bool esVentanaEmergente(const QWidget *w)
{
    static const QStringList nombres = {"F_TARTA",
                                        "F_PINTAMAPAS",
                                        "F_PINTAMAPASCANDIDATURAS",
                                        "F_PINTAMAPASRESULTADOS",
                                        "F_BARRASPARTICIPACION",
                                        "F_BARRASESCRUTINIO",
                                        "F_BARRASCANDIDATURA"};
    // Matching is case-blind because the name is upper-cased before it is compared with the list;
    // a null widget is no pop-up.
    return w && nombres.contains(w->objectName().toUpper());
}

QList<QWidget *> ventanasEmergentes()
{
    QList<QWidget *> lista;
    for (QWidget *w : QApplication::allWidgets())
        if (esVentanaEmergente(w))
            lista.append(w);
    return lista;
}

void cierraEmergente(QWidget *w)
{
    if (!w)
        return;
    w->hide();
    // Once unparented, the main window no longer owns the widget, so the services unload it on
    // their own.
    w->setParent(nullptr);
    servicios().descargaEmergente(w);
}

void cierraVentanasDeVista(bool todasEmergentes)
{
    for (const auto &vista : VistasTabla)
        ignorandoErrores([&] {
            if (QWidget *w = servicios().ventanaTabla(vista.first, vista.second)) {
                w->hide();
                w->setParent(nullptr);
            }
        });
    if (todasEmergentes) {
        // The list is built before any window closes, so unloading inside the loop does not change
        // what is iterated.
        for (QWidget *w : ventanasEmergentes())
            ignorandoErrores([&] { cierraEmergente(w); });
    } else {
        ignorandoErrores([] { cierraEmergente(f_PintaMapas::instancia()); });
    }
    ignorandoErrores([] { servicios().descargaVentanasTabla(); });
}

void terminaPrograma()
{
    QCoreApplication::exit(0);
}

} // namespace General
