#include "charts/F_TARTA.h"

#include "estado/General.h"
#include "ventanas/Formularios.h"

F_TARTA::F_TARTA(QWidget *padre) : Ventana(padre)
{
    marco = General::creaMarcoVista(this, QStringLiteral("PictureDestino"));
    General::ponEscalaVentana(this, 3);
}

void F_TARTA::alCargar()
{
    General::FormateaVentana(this);
}
