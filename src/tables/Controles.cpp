/*
 * Builds the controls of the result windows from layout figures in twips, converted by ui::tw and
 * ui::twRect, and fills them at load time. Colours arrive as BGR integers: color turns them into a
 * QColor, and colorTexto and colorFondo write it into the widget's palette. Grids are created
 * empty, keep their columns, and are rebound to new recordsets by vinculaRejilla. The label
 * helpers blank, show and format figures, and ponEscrutado writes the counted share into the menu
 * window.
 */
#include "tables/Controles.h"

#include "platform/format/Formato.h"
#include "platform/ui/Unidades.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace tablas
{

QColor color(std::int32_t bgr)
{
    return ui::colorBGR(bgr);
}

// Sets both WindowText and Text, so the colour holds whichever of the two roles the widget paints
// its text with. A null widget is ignored.
void colorTexto(QWidget *w, std::int32_t bgr)
{
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color(bgr));
    p.setColor(QPalette::Text, color(bgr));
    w->setPalette(p);
}

// setAutoFillBackground is needed: without it a plain QWidget or QFrame does not paint its Window
// role, and the colour would not show.
void colorFondo(QWidget *w, std::int32_t bgr)
{
    if (!w)
        return;
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color(bgr));
    p.setColor(QPalette::Base, color(bgr));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QFont fuente(const QString &familia, double puntos, bool negrita)
{
    QFont f(familia);
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

QLabel *etiqueta(QWidget *padre, const QString &nombre, int x, int y, int w, int h, const QString &texto,
                 const QFont &f, Qt::Alignment alineacion)
{
    auto *l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    l->setGeometry(ui::twRect(x, y, w, h));
    l->setFont(f);
    l->setAlignment(alineacion);
    return l;
}

// The position and the length are in twips, but the thickness is in pixels. For example, x1 = 450
// and x2 = 11535 give a width of tw(11085).
QFrame *linea(QWidget *padre, const QString &nombre, int x1, int x2, int y, std::int32_t bgr, int grosorPx)
{
    auto *l = new QFrame(padre);
    l->setObjectName(nombre);
    l->setFrameShape(QFrame::NoFrame);
    l->setGeometry(ui::tw(x1), ui::tw(y), ui::tw(x2 - x1), grosorPx);
    colorFondo(l, bgr);
    return l;
}

QFrame *forma(QWidget *padre, const QString &nombre, int x, int y, int w, int h, std::int32_t bgr)
{
    auto *f = new QFrame(padre);
    f->setObjectName(nombre);
    f->setFrameShape(QFrame::NoFrame);
    f->setGeometry(ui::twRect(x, y, w, h));
    colorFondo(f, bgr);
    // Lowering the frame below the siblings already created lets it act as a backdrop behind
    // labels placed over it.
    f->lower();
    return f;
}

// A hidden button that only stores a size; anchos reads its width back.
QPushButton *regla(QWidget *padre, const QString &nombre, int x, int y, int w, int h)
{
    auto *b = new QPushButton(padre);
    b->setObjectName(nombre);
    b->setGeometry(ui::twRect(x, y, w, h));
    b->hide();
    return b;
}

void ponTag(QWidget *w, const QString &tag)
{
    w->setProperty("tag", tag);
}

// ---------------------------------------------------------------- grid

ui::Rejilla *creaRejilla(QWidget *padre, const QString &nombre, int x, int y, int w, int h,
                         const QVector<ui::ColumnaRejilla> &columnas)
{
    auto *r = new ui::Rejilla(nombre, padre);
    r->setGeometry(ui::twRect(x, y, w, h));
    r->vincula(db::Recordset(), columnas);
    return r;
}

ui::ColumnaRejilla columnaTexto(const QString &campo)
{
    return {campo, QString(), Qt::AlignLeft | Qt::AlignVCenter, QColor(), 1, false};
}

ui::ColumnaRejilla columnaNumero(const QString &campo, const QString &patron, std::int32_t bgr)
{
    return {campo, patron, Qt::AlignRight | Qt::AlignVCenter, color(bgr), 1, false};
}

// Reuses the columns of the grid's current model, so only the data changes.
void vinculaRejilla(ui::Rejilla *rejilla, const db::Recordset &rs)
{
    const QVector<ui::ColumnaRejilla> columnas = rejilla->modelo()->columnas();
    rejilla->vincula(rs, columnas);
}

// Returns pixel widths in the order the indices are given. For example, {0, 2} yields the widths
// of reglas[0] and reglas[2].
QVector<int> anchos(const QPushButton *const *reglas, std::initializer_list<int> indices)
{
    QVector<int> r;
    for (int i : indices)
        r << reglas[i]->width();
    return r;
}

// ---------------------------------------------------------------- labels

void blanquea(QLabel *l, const QString &blanco)
{
    // Unlike muestra, this accepts a null label.
    if (!l)
        return;
    l->setText(blanco);
    l->hide();
}

void muestra(QLabel *l, const QString &texto)
{
    l->setText(texto);
    l->show();
}

QString porcentaje(const QVariant &valor, const QString &patron)
{
    return fmt::formatea(valor, patron) + QLatin1Char('%');
}

// Stops at the first top-level window named frmMenu, even when it has no Escrutado label. Nothing
// changes when no such window exists.
void ponEscrutado(const QString &texto)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("frmMenu")) {
            if (auto *l = w->findChild<QLabel *>(QStringLiteral("Escrutado")))
                l->setText(texto);
            return;
        }
    }
}

QString textoEscrutado(double pcenso)
{
    // Only an exact 100 drops the decimals; any other share, such as 99.5, uses the two-decimal
    // pattern.
    if (pcenso == 100.0)
        return fmt::formatea(pcenso, QStringLiteral("##0")) + QLatin1Char('%');
    return fmt::formatea(pcenso, QStringLiteral("##0.00")) + QLatin1Char('%');
}

} // namespace tablas
