#include "simulation/F_Distancia.h"

#include "platform/ui/CursorEspera.h"
#include "shell/CajaImagen.h"
#include "shell/General.h"

F_Distancia::F_Distancia(QWidget *padre) : Ventana(padre)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    marco = General::creaMarcoVista(this, QStringLiteral("PictureDestino"));
    marco.volver->hide();
    Bt_Reparto = new ui::Boton3D(QStringLiteral("Bt_Reparto"), this);
    Bt_Reparto->setGeometry(660, 60, 180, 28);
    Bt_Reparto->setText(QStringLiteral("Reparto"));
    connect(Bt_Reparto, &QAbstractButton::clicked, this, [] {
        const General::AccionExclusiva accion;
        if (accion.ocupada())
            return;
        General::SubvistaAnalisisMostrada = 1;
        General::SubvistaAnalisis = 0;
        ui::CursorEspera espera;
        General::MuestraVistaAvisando();
    });
    // Designed invisible and disabled.
    ctlResizer1 = new ctlResizer(QStringLiteral("ctlResizer1"), this, false);
    ctlResizer1->hide();
}

void F_Distancia::alCargar()
{
    General::FormateaVentana(this);
}
