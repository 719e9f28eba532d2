#pragma once
#include <QLineEdit>

namespace ui
{

// Numeric edit box with a range: whole numbers (decimales 0) or numbers
// with a fixed count of decimals written with a decimal comma ("0,01").
// Typing is limited to digits and one decimal mark; the range is checked
// when the box loses the focus, where an out-of-range value or an empty box
// raises fueraDeRango() so the owner can put a bound back (acota() does
// that). Enter raises intro().
class CajaNumerica : public QLineEdit
{
    Q_OBJECT
  public:
    CajaNumerica(const QString &nombre, double minimo, double maximo, int decimales = 0,
                 QWidget *parent = nullptr);

    // The number the text reads as ("," or "." as decimal mark); 0 for none.
    [[nodiscard]] double valor() const;
    // Writes the value with the box's decimals (not clamped).
    void setValor(double valor);

    [[nodiscard]] double minimo() const { return minimo_; }
    [[nodiscard]] double maximo() const { return maximo_; }
    void setRango(double minimo, double maximo);
    [[nodiscard]] int decimales() const { return decimales_; }
    // False also for an empty box, which holds no value to use.
    [[nodiscard]] bool enRango() const;
    // The value that acota() leaves: the value brought into the range (an
    // empty box reads as 0 first).
    [[nodiscard]] double valorAcotado() const;

    // Puts the nearest bound back when the value lies outside the range or
    // the box is empty, and returns the focus to the box; true when it
    // changed the text.
    bool acota();

  signals:
    void fueraDeRango();
    void intro();

  protected:
    void focusOutEvent(QFocusEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

  private:
    double minimo_;
    double maximo_;
    int decimales_;
};

} // namespace ui
