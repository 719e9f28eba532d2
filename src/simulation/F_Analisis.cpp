#include "simulation/F_Analisis.h"

#include "estado/General.h"
#include "simulation/Simulacion.h"
#include "ventanas/CajaImagen.h"
#include "ventanas/Formularios.h"

#include <QSpinBox>

F_Analisis::F_Analisis(QWidget *padre) : Ventana(padre)
{
    marco = General::creaMarcoVista(this, QStringLiteral("PictureDestino"));
    marco.volver->hide();
    Bt_Distancia = General::creaBotonSubvistaAnalisis(this, QStringLiteral("Bt_Distancia"),
                                                      QStringLiteral("Distancia"), 1);
    Bt_Distancia->hide(); // shown for a municipio
    Cambio = new QSpinBox(this);
    Cambio->setObjectName(QStringLiteral("Cambio"));
    Cambio->hide();
}

void F_Analisis::alCargar()
{
    General::FormateaVentana(this);
    General::TraduceFormulario(this);
}
