#pragma once
// Picture box: a borderless picture that reports clicks and mouse presses,
// the kind of control the toolbar, the tabs and the back buttons are made of.

#include <QCursor>
#include <QLabel>
#include <QPixmap>

class CajaImagen : public QLabel
{
    Q_OBJECT
  public:
    explicit CajaImagen(const QString &nombre, QWidget *padre = nullptr);

    // Shows the picture; a null picture leaves the box empty.
    void setImagen(const QPixmap &imagen);
    [[nodiscard]] QPixmap imagen() const { return imagen_; }

  signals:
    void clicked();
    void pulsado(Qt::MouseButtons botones, QPoint pos);
    void movido(Qt::MouseButtons botones, QPoint pos);
    void soltado(Qt::MouseButtons botones, QPoint pos);

  protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

  private:
    QPixmap imagen_;
    bool dentro_ = false;
};

namespace ui
{
class ListaImagenes;
}
// Picture i of an image list, or a drawn stand-in (grey tile with the index)
// when the list has none, so a window never shows a hole.
QPixmap imagenDeLista(const ui::ListaImagenes &lista, int i, QSize tam);

// The program's own hand pointer (the mouse icon of the toolbar), hot spot at the fingertip.
QCursor cursorMano();
