#include "charts/F_TARTA.h"

#include "shell/General.h"

F_TARTA::F_TARTA(QWidget *padre) : Ventana(padre)
{
    marco = General::creaMarcoVista(this, QStringLiteral("PictureDestino"));
    General::ponEscalaVentana(this, 3);
}

void F_TARTA::alCargar()
{
    General::FormateaVentana(this);
}
