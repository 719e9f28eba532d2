#pragma once

#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <utility>

// A window's fixed background picture, stretched over the whole window. The
// stretched copy is made once per window size, not on every paint.
class FondoFijo
{
  public:
    FondoFijo() = default;
    explicit FondoFijo(QPixmap original) : original_(std::move(original)) {}
    [[nodiscard]] bool isNull() const { return original_.isNull(); }

    void pinta(QWidget &ventana)
    {
        if (original_.isNull())
            return;
        const qreal escala = ventana.devicePixelRatioF();
        const QSize tamano = ventana.size() * escala;
        if (ajustado_.size() != tamano) {
            ajustado_ = original_.scaled(tamano, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            ajustado_.setDevicePixelRatio(escala);
        }
        QPainter p(&ventana);
        p.drawPixmap(0, 0, ajustado_);
    }

  private:
    QPixmap original_;
    QPixmap ajustado_;
};
