/*
 * Builds the application, registers resources and font substitutions, then runs General::Main;
 * false from it ends with the exit code it set, and anything it throws is recorded, shown and ends
 * with 1.
 */
#include "estado/Fallos.h"
#include "estado/General.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Unidades.h"
#include "resources/Recursos.h"
#include "shell/Aplicacion.h"
#include "shell/Principal.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    Aplicacion app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("VORTANE2015"));
    iniciaRecursos();
    ui::registraSustitucionesFuentes();
    int salida = 0;
    try {
        if (!General::Main(&salida))
            return salida;
    } catch (...) {
        // A step before the databases failed: say so and end, as a later step does.
        General::RegistraFallo(std::current_exception());
        ui::dialogos().mensaje(QStringLiteral("Error: ") + General::TextoFallo(std::current_exception()));
        return 1;
    }
    // Only reached when Main returned true; the event loop's result becomes the exit code.
    return app.exec();
}
