#pragma once
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QVector>

namespace ui
{

// Picture list addressed from 1, as the toolbar and tab code index it. A
// picture of a folder is drawn the first time it is asked for, then kept:
// start-up draws only the pictures it shows.
class ListaImagenes
{
  public:
    ListaImagenes() = default;
    // Loads :/imagenes/<nombre>/<i>.svg or <i>.png.
    explicit ListaImagenes(const QString &nombre);

    // Appends the pictures <i>.svg or <i>.png of carpeta (i from 1) at
    // positions i after the current ones; an index without a file stays an
    // empty slot. Returns how many slots were added.
    int cargaCarpeta(const QString &carpeta);

    // Appends a picture; returns its index.
    int agrega(const QPixmap &imagen);
    // Picture i (1..cuenta()); a null pixmap outside that range.
    [[nodiscard]] QPixmap imagen(int i) const;
    // Gives slot i the picture of its file drawn beforehand (by dibuja, on
    // another thread); nothing outside 1..cuenta().
    void ponDibujada(int i, const QImage &imagen);

    // The picture of the file <base>.svg or <base>.png as a list draws it;
    // null when there is none. Safe on any thread.
    [[nodiscard]] static QImage dibuja(const QString &base);
    [[nodiscard]] int cuenta() const { return int(imagenes_.size()); }

  private:
    struct Entrada {
        QString base; // file path without extension; empty when the picture is given
        mutable QPixmap imagen;
        mutable bool cargada = false;
    };
    QVector<Entrada> imagenes_;
};

} // namespace ui
