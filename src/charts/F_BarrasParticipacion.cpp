#include "charts/F_BarrasParticipacion.h"

#include "shell/General.h"

#include <QLabel>

F_BarrasParticipacion::F_BarrasParticipacion(QWidget *padre) : Ventana(padre)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    marco = General::creaMarcoVista(this, QStringLiteral("PictureDestino"));
    General::ponEscalaVentana(this, 1);
}

void F_BarrasParticipacion::alCargar()
{
    General::FormateaVentana(this);
}
