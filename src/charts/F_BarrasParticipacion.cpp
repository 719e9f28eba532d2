#include "charts/F_BarrasParticipacion.h"

#include "shell/General.h"

F_BarrasParticipacion::F_BarrasParticipacion(QWidget *padre) : Ventana(padre)
{
    marco = General::creaMarcoVista(this, QStringLiteral("PictureDestino"));
    General::ponEscalaVentana(this, 1);
}

void F_BarrasParticipacion::alCargar()
{
    General::FormateaVentana(this);
}
