#pragma once
#include <QAbstractButton>
#include <QPixmap>
#include <QString>

namespace ui
{

// Three-dimensional command button: caption (text()), tag, picture, visible,
// enabled and clicked(). Drawn as a raised bevel that sinks while pressed,
// with the picture and/or the caption centred.
class Boton3D : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(QString tag READ tag WRITE setTag)
  public:
    explicit Boton3D(const QString &nombre, QWidget *parent = nullptr);

    [[nodiscard]] QString tag() const { return tag_; }
    void setTag(const QString &tag) { tag_ = tag; }

    [[nodiscard]] QPixmap imagen() const { return imagen_; }
    void setImagen(const QPixmap &imagen);

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *) override;
    // Bevel and content, shared with Cinta3D; hundido draws the sunken look.
    void pintaBoton(bool hundido);

  private:
    QString tag_;
    QPixmap imagen_;
};

// Three-dimensional option ribbon: a Boton3D with a value (down or up).
// With grupo 0 each click flips the value. With grupo > 0 the ribbon behaves
// as an option among the ribbons of the same parent and group: a click puts
// it down and the others of the group up; clicking the one already down
// leaves it down.
class Cinta3D : public Boton3D
{
    Q_OBJECT
    Q_PROPERTY(bool valor READ valor WRITE setValor NOTIFY valorCambiado)
  public:
    explicit Cinta3D(const QString &nombre, QWidget *parent = nullptr, int grupo = 0);

    [[nodiscard]] bool valor() const { return isChecked(); }
    // Setting a ribbon of a group down puts its group siblings up.
    void setValor(bool valor);

    [[nodiscard]] int grupo() const { return grupo_; }
    void setGrupo(int grupo) { grupo_ = grupo; }

  signals:
    void valorCambiado(bool valor);

  protected:
    void paintEvent(QPaintEvent *) override;
    void nextCheckState() override;

  private:
    void levantaHermanos();
    int grupo_ = 0;
};

} // namespace ui
