#include "simulation/F_Distancia.h"

#include "estado/General.h"
#include "simulation/Simulacion.h"
#include "ventanas/CajaImagen.h"
#include "ventanas/Formularios.h"

F_Distancia::F_Distancia(QWidget *padre) : Ventana(padre)
{
    marco = General::creaMarcoVista(this, QStringLiteral("PictureDestino"));
    marco.volver->hide();
    Bt_Reparto =
        General::creaBotonSubvistaAnalisis(this, QStringLiteral("Bt_Reparto"), QStringLiteral("Reparto"), 0);
    // Designed invisible and disabled.
    ctlResizer1 = new ctlResizer(QStringLiteral("ctlResizer1"), this, false);
    ctlResizer1->hide();
}

void F_Distancia::alCargar()
{
    General::FormateaVentana(this);
}
