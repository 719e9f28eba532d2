#include "simulation/F_Analisis.h"

#include "platform/ui/CursorEspera.h"
#include "shell/CajaImagen.h"
#include "shell/General.h"

#include <QSpinBox>

F_Analisis::F_Analisis(QWidget *padre) : Ventana(padre)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    marco = General::creaMarcoVista(this, QStringLiteral("PictureDestino"));
    marco.volver->hide();
    Bt_Distancia = new ui::Boton3D(QStringLiteral("Bt_Distancia"), this);
    Bt_Distancia->setGeometry(660, 60, 180, 28);
    Bt_Distancia->setText(QStringLiteral("Distancia"));
    Bt_Distancia->hide();
    Cambio = new QSpinBox(this);
    Cambio->setObjectName(QStringLiteral("Cambio"));
    Cambio->hide();
    connect(Bt_Distancia, &QAbstractButton::clicked, this, [] {
        const General::AccionExclusiva accion;
        if (accion.ocupada())
            return;
        General::SubvistaAnalisisMostrada = 0;
        General::SubvistaAnalisis = 1;
        ui::CursorEspera espera;
        General::MuestraVistaAvisando();
    });
}

void F_Analisis::alCargar()
{
    General::FormateaVentana(this);
    General::TraduceFormulario(this);
}
