/*
 * A line edit for numbers within a range. A validator restricts what can be typed. valor reads the
 * text with either decimal mark, and setValor writes it back with a comma. On focus loss, enRango
 * is checked and fueraDeRango is emitted for the owner, which may call acota to clamp the value
 * and return the focus. Enter is turned into intro.
 */
#include "platform/ui/CajaNumerica.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace ui
{

CajaNumerica::CajaNumerica(const QString &nombre, double minimo, double maximo, int decimales,
                           QWidget *parent)
    : QLineEdit(parent), minimo_(minimo), maximo_(maximo), decimales_(decimales < 0 ? 0 : decimales)
{
    setObjectName(nombre);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With 2 decimals, "12,5" is accepted and "12,345" is not. The pattern allows at most nine
    // integer digits and no sign.
    const QString patron = decimales_ == 0 ? QStringLiteral("^\\d{0,9}$")
                                           : QStringLiteral("^\\d{0,9}([.,]\\d{0,%1})?$").arg(decimales_);
    setValidator(new QRegularExpressionValidator(QRegularExpression(patron), this));
    setValor(minimo_);
}

double CajaNumerica::valor() const
{
    QString t = text().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Text that does not parse, such as an empty box, reads as 0.
    return ok ? v : 0.0;
}

void CajaNumerica::setValor(double valor)
{
    QString t = QString::number(valor, 'f', decimales_);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    setText(t);
}

void CajaNumerica::setRango(double minimo, double maximo)
{
    minimo_ = minimo;
    maximo_ = maximo;
}

bool CajaNumerica::enRango() const
{
    const double v = valor();
    return !text().trimmed().isEmpty() && v >= minimo_ && v <= maximo_;
}

double CajaNumerica::valorAcotado() const
{
    // std::clamp needs low ≤ high, so an inverted range such as 5..3 clamps to 5. With a range of
    // 1..10, 12 becomes 10 and an empty box becomes 1.
    return std::clamp(valor(), minimo_, std::max(minimo_, maximo_));
}

bool CajaNumerica::acota()
{
    if (enRango())
        return false;
    setValor(valorAcotado());
    setFocus(Qt::OtherFocusReason);
    return true;
}

void CajaNumerica::focusOutEvent(QFocusEvent *evento)
{
    QLineEdit::focusOutEvent(evento);
    if (!enRango())
        emit fueraDeRango();
}

void CajaNumerica::keyPressEvent(QKeyEvent *evento)
{
    // The key is accepted so that Enter is not passed on to the parent after intro is emitted.
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        emit intro();
        evento->accept();
        return;
    }
    QLineEdit::keyPressEvent(evento);
}

} // namespace ui
