#pragma once
#include <QColor>
#include <QWidget>

class QToolButton;

namespace ui
{

// Up/down control: two arrow buttons stacked in the widget's rectangle.
// Each press (and each repeat while held) raises arriba() or abajo(). A
// click on an arrow takes the focus first, so the field left runs its leave
// check before the press acts.
class SubeBaja : public QWidget
{
    Q_OBJECT
  public:
    explicit SubeBaja(const QString &nombre, QWidget *parent = nullptr);

    // Colour of the arrows.
    void setColor(const QColor &color);
    [[nodiscard]] QToolButton *botonArriba() const { return arriba_; }
    [[nodiscard]] QToolButton *botonAbajo() const { return abajo_; }

  signals:
    void arriba();
    void abajo();

  protected:
    void resizeEvent(QResizeEvent *evento) override;

  private:
    QToolButton *arriba_;
    QToolButton *abajo_;
};

} // namespace ui
