#pragma once
// The common controls of a chart or map window, built in code on the window's
// white page: the border shape, the scope caption, the title, the header rule,
// the back picture (whose click goes back to the tables) and the hidden
// picture box that receives a captured picture. Their look comes from
// FormateaVentana.

#include <QString>

class QWidget;
class QLabel;
class CajaImagen;

namespace General
{

struct MarcoVista {
    QWidget *shborde = nullptr;
    QLabel *Lb_Ambito = nullptr;
    QLabel *lbtitulo = nullptr;
    QWidget *CabeceraFRM = nullptr;
    CajaImagen *volver = nullptr;
    QLabel *pictureDestino = nullptr;
};

// nombreDestino is the window's spelling of its picture box
// ("pictureDestino" or "PictureDestino").
MarcoVista creaMarcoVista(QWidget *ventana, const QString &nombreDestino);
// The window's picture box, whatever its spelling; nullptr when it has none.
QLabel *destinoImagen(const QWidget *ventana);

// Scale mode of a window as the capture code reads and sets it:
// 1 twips, 3 pixels (the default).
int escalaVentana(const QWidget *ventana);
void ponEscalaVentana(QWidget *ventana, int escala);

} // namespace General
