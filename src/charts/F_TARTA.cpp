#include "charts/F_TARTA.h"

#include "shell/General.h"

#include <QLabel>

F_TARTA::F_TARTA(QWidget *padre) : Ventana(padre)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    marco = General::creaMarcoVista(this, QStringLiteral("PictureDestino"));
    General::ponEscalaVentana(this, 3);
}

void F_TARTA::alCargar()
{
    General::FormateaVentana(this);
}
