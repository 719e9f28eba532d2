#include "estado/General.h"
#include "platform/ui/Unidades.h"
#include "resources/Recursos.h"
#include "shell/Principal.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("VORTANE2015"));
    iniciaRecursos();
    ui::registraSustitucionesFuentes();
    int salida = 0;
    if (!General::Main(&salida))
        return salida;
    return app.exec();
}
