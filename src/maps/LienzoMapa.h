#pragma once
// The map picture (pMapa) of the map windows: a borderless picture box that
// keeps its drawing in an image of its own, so the map survives repaints and
// can be captured or read back pixel by pixel.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>

class LienzoMapa : public QWidget
{
    Q_OBJECT
  public:
    LienzoMapa(const QString &nombre, QSize tamano, QWidget *padre = nullptr);

    // The kept image; paint into it and call update().
    [[nodiscard]] QImage &imagen() { return imagen_; }
    [[nodiscard]] const QImage &imagen() const { return imagen_; }
    // Clears the image to the back colour (white).
    void limpia();
    // Fore colour: the pen of the outlines.
    [[nodiscard]] QColor colorTrazo() const;

  signals:
    // Any mouse button, in pixels of the picture.
    void pulsado(QPointF posicion);

  protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;

  private:
    QImage imagen_;
};
