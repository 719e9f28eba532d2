#pragma once
// Drawn controls of the chart windows that the widget set lacks: a shape
// (rectangle with an optional border and fill, or a straight line) and a
// dotted vertical grid line. Both ignore the mouse, as shapes do.

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <optional>

namespace graficos
{

// Rectangle shape. The fill, when set, is what the bar charts read back as
// the shape's colour (BackColor).
class Forma : public QWidget
{
    Q_OBJECT
  public:
    Forma(const QString &nombre, QWidget *padre, QRect geometria);

    void ponRelleno(std::optional<std::int32_t> bgr);
    void ponBorde(std::optional<std::int32_t> bgr);
    // Fill colour, BGR-packed (palette bit kept as set); 0 when transparent.
    [[nodiscard]] std::int32_t colorRelleno() const { return relleno_.value_or(0); }

  protected:
    void paintEvent(QPaintEvent *) override;

  private:
    std::optional<std::int32_t> relleno_;
    std::optional<std::int32_t> borde_;
};

// Dotted vertical line one pixel wide.
class LineaPunteada : public QWidget
{
    Q_OBJECT
  public:
    LineaPunteada(const QString &nombre, QWidget *padre, int x, int y1, int y2);

  protected:
    void paintEvent(QPaintEvent *) override;
};

} // namespace graficos
