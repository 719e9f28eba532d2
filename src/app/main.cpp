#include "estado/General.h"
#include "platform/ui/Unidades.h"
#include "resources/Recursos.h"
#include "shell/Principal.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("VORTANE2015"));
    // The figures follow the operator's regional settings; a machine with no
    // locale configured at all (C/POSIX) gets the Spanish marks the program
    // was designed around rather than a mix of English and Spanish captions.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    iniciaRecursos();
    ui::registraSustitucionesFuentes();
    int salida = 0;
    if (!General::Main(&salida))
        return salida;
    return app.exec();
}
