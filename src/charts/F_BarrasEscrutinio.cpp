#include "charts/F_BarrasEscrutinio.h"

#include "estado/General.h"
#include "ventanas/Formularios.h"

F_BarrasEscrutinio::F_BarrasEscrutinio(QWidget *padre) : Ventana(padre)
{
    marco = General::creaMarcoVista(this, QStringLiteral("PictureDestino"));
    General::ponEscalaVentana(this, 3);
}

void F_BarrasEscrutinio::alCargar()
{
    General::FormateaVentana(this);
}
