#include "charts/F_BarrasCandidatura.h"

#include "estado/General.h"
#include "ventanas/Formularios.h"

F_BarrasCandidatura::F_BarrasCandidatura(QWidget *padre) : Ventana(padre)
{
    marco = General::creaMarcoVista(this, QStringLiteral("PictureDestino"));
    General::ponEscalaVentana(this, 3);
}

void F_BarrasCandidatura::alCargar()
{
    General::FormateaVentana(this);
}
