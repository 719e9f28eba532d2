#include "charts/F_BarrasParticipacion.h"

#include "estado/General.h"
#include "ventanas/Formularios.h"

F_BarrasParticipacion::F_BarrasParticipacion(QWidget *padre) : Ventana(padre)
{
    marco = General::creaMarcoVista(this, QStringLiteral("PictureDestino"));
    General::ponEscalaVentana(this, 1);
}

void F_BarrasParticipacion::alCargar()
{
    General::FormateaVentana(this);
}
