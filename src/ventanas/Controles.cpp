/*
 * Helpers for the result windows. They create labels, frames, hidden ruler buttons, band tabs and
 * grids at positions given in twips, and set colours given as BGR integers. They also build the
 * SQL expressions that read stored figures through CUENTA or CUOTA. Rulers made here later size
 * grids through anchos and dimensionaPorReglas. RejillaCongelada suspends a grid's painting for
 * its lifetime, and VisibilidadDiferida applies show and hide decisions in its destructor. Each
 * call that touches the counted-percentage badge finds it again by name on the main window.
 */
#include "ventanas/Controles.h"

#include "estado/General.h"
#include "platform/db/Database.h"
#include "platform/format/Formato.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/Unidades.h"
#include "ventanas/Ventana.h"

#include <QApplication>
#include <QFrame>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>

namespace controles
{

QColor color(std::int32_t bgr)
{
    return ui::colorBGR(bgr);
}

void colorTexto(QWidget *w, std::int32_t bgr)
{
    if (!w)
        return;
    // Both roles are set so the colour reaches plain labels (WindowText) as well as edits and item
    // views (Text).
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color(bgr));
    p.setColor(QPalette::Text, color(bgr));
    w->setPalette(p);
}

void colorFondo(QWidget *w, std::int32_t bgr)
{
    if (!w)
        return;
    // Base is set as well as Window for edit and view widgets. Without autoFillBackground a plain
    // QWidget or QFrame would not paint its Window colour at all.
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

void paginaFicha(QWidget *ventana, const QString &titulo)
{
    ventana->setWindowTitle(titulo);
    // Replacing the flags leaves only FramelessWindowHint, and in Qt changing a window's flags
    // hides it until it is shown again.
    ventana->setWindowFlags(Qt::FramelessWindowHint);
    colorFondo(ventana, General::RGB(255, 255, 255));
    ventana->setFont(fuente(QStringLiteral("MS Sans Serif"), 8.25, true));
    ventana->resize(ui::tw(12840), ui::tw(7500));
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

QFrame *linea(QWidget *padre, const QString &nombre, int x1, int x2, int y, std::int32_t bgr, int grosorPx)
{
    auto *l = new QFrame(padre);
    l->setObjectName(nombre);
    l->setFrameShape(QFrame::NoFrame);
    // Position and length go through twips, but the thickness grosorPx stays in pixels, so a
    // 1-pixel rule keeps its thickness at any scale.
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
    // Lowered to the bottom of its siblings, so controls created before it are still drawn on top
    // of the shape.
    f->lower();
    return f;
}

QPushButton *regla(QWidget *padre, const QString &nombre, int x, int y, int w, int h)
{
    auto *b = new QPushButton(padre);
    b->setObjectName(nombre);
    b->setGeometry(ui::twRect(x, y, w, h));
    // Hidden because only its geometry is used, read back later as column widths and row heights.
    b->hide();
    return b;
}

void reglasColumnas(QWidget *padre, QPushButton **reglas, int x, int y, int h,
                    std::span<const std::pair<int, int>> anchos)
{
    // reglas[i] is indexed by the given i, not by position, while x advances in list order. For
    // example {(0, 1000), (3, 500)} puts col(0) at x and col(3) at x + 1000. reglas must have room
    // for the largest i.
    for (auto [i, w] : anchos) {
        reglas[i] = regla(padre, nombreElemento("col", i), x, y, w, h);
        x += w;
    }
}

void reglasColumnas(QWidget *padre, QPushButton **reglas, int x, int y, int h, std::span<const int> anchos)
{
    // Here the indices run 0, 1, 2…, so reglas needs anchos.size() slots.
    for (std::size_t i = 0; i < anchos.size(); ++i) {
        reglas[i] = regla(padre, nombreElemento("col", int(i)), x, y, anchos[i], h);
        x += anchos[i];
    }
}

void tiraTramos(QWidget *padre, std::array<ui::Cinta3D *, 6> &tramos, int x, int dx, int y,
                const std::function<void(int)> &alPulsar)
{
    for (int i = 0; i < 6; ++i) {
        tramos[i] = new ui::Cinta3D(nombreElemento("ssTramo", i), padre, 1);
        tramos[i]->setTag(QString::number(i));
        // Each tab is 660 x 285 twips; with x = 100 and dx = 700, tab 2 starts at 1500.
        tramos[i]->setGeometry(ui::twRect(x + dx * i, y, 660, 285));
        tramos[i]->hide();
        // The lambda copies alPulsar and i, so the caller's function object need not outlive the
        // call. Using padre as context drops the connection when padre is destroyed.
        QObject::connect(tramos[i], &QAbstractButton::clicked, padre, [alPulsar, i] { alPulsar(i); });
    }
}

QWidget *barraTitulo(QWidget *ventana, int w, int h)
{
    auto *barra = new QWidget(ventana);
    barra->setObjectName(QStringLiteral("LaCaption"));
    barra->setGeometry(ui::twRect(0, 0, w, h));
    // The filter is the window itself, so the window's eventFilter must recognise and handle the
    // bar's events.
    barra->installEventFilter(ventana);
    return barra;
}

QLabel *cierre(QWidget *barra, QWidget *ventana, int x, int y, int w, int h, const QFont &f)
{
    QLabel *l =
        etiqueta(barra, QStringLiteral("Cerrar"), x, y, w, h, QStringLiteral("×"), f, Qt::AlignCenter);
    colorTexto(l, General::RGB(255, 255, 255));
    l->setToolTip(QStringLiteral("Salir"));
    l->installEventFilter(ventana);
    return l;
}

void ponTag(QWidget *w, const QString &tag)
{
    // Stored as the dynamic property "tag", which General::TraduceFormulario reads back as a
    // number.
    w->setProperty("tag", tag);
}

// ---------------------------------------------------------------- grid

ui::Rejilla *creaRejilla(QWidget *padre, const QString &nombre, int x, int y, int w, int h,
                         const QVector<ui::ColumnaRejilla> &columnas)
{
    auto *r = new ui::Rejilla(nombre, padre);
    r->setGeometry(ui::twRect(x, y, w, h));
    // Bound to an empty recordset so the columns exist before any data; vinculaRejilla later
    // reuses these same columns.
    r->vincula(db::Recordset(), columnas);
    return r;
}

namespace
{

// The expression of one stored figure: a count or a share, or on a count row
// the figures worked out from its census and voters.
QString cifra(const QString &campo, bool filaEscrutinio)
{
    // For "RL.PVOTOS_ACT" this gives nombre "PVOTOS_ACT", tabla "RL." and sufijo "_ACT", so
    // columna("CENSO") is "RL.CENSO_ACT". A field without a dot gets an empty tabla.
    const QString nombre = campo.section(u'.', -1).toUpper();
    const QString tabla = campo.left(campo.size() - nombre.size());
    const QString sufijo = nombre.right(4); // "_ACT" or "_ANT"
    auto columna = [&](const char *base) { return tabla + QLatin1String(base) + sufijo; };
    // Only a count row whose field ends in _ACT or _ANT gets derived figures; everything else uses
    // the plain rule below.
    if (filaEscrutinio && (sufijo == QLatin1String("_ACT") || sufijo == QLatin1String("_ANT"))) {
        const QString censo = columna("CENSO"), votos = columna("VOTOS");
        const QString base = nombre.chopped(4);
        if (base == QLatin1String("ABSTENCION"))
            return QStringLiteral("DIFERENCIA(%1, %2, %3)").arg(campo, censo, votos);
        if (base == QLatin1String("PABSTENCION"))
            return QStringLiteral("CUOTA(%1, CUENTA(%2) - CUENTA(%3), %2)").arg(campo, censo, votos);
        // "PVOTOS_ANT" on a count row gives CUOTA(PVOTOS_ANT, CUENTA(VOTOS_ANT), CENSO_ANT). Names
        // other than the three listed leave votantes empty and fall through to the plain rule.
        const QString votantes = base == QLatin1String("PVOTOS")          ? votos
                                 : base == QLatin1String("PPRESENCIA_14") ? columna("PRESENCIA_14")
                                 : base == QLatin1String("PPRESENCIA_18") ? columna("PRESENCIA_18")
                                                                          : QString();
        if (!votantes.isEmpty())
            return QStringLiteral("CUOTA(%1, CUENTA(%2), %3)").arg(campo, votantes, censo);
    }
    // Shares begin with P; the voters at 14:00 and 18:00 are counts.
    const bool cuota = nombre.startsWith(u'P') && !nombre.startsWith(QLatin1String("PRESENCIA"));
    return QStringLiteral("%1(%2)").arg(cuota ? QStringLiteral("CUOTA") : QStringLiteral("CUENTA"), campo);
}

QString listaCifras(const QString &columnas, bool filaEscrutinio)
{
    QStringList lista;
    // Entries are split at every comma, so each entry must be a single field with an optional
    // alias, not an expression that contains commas.
    for (const QString &c : columnas.split(u',', Qt::SkipEmptyParts)) {
        // " AS " matches in any case. "RL.ESCA_ACT AS CONCEJALES_ACT" gives "CUENTA(RL.ESCA_ACT)
        // AS CONCEJALES_ACT"; without an alias, the part after the last dot is used, so
        // "RL.CENSO_ACT" is aliased CENSO_ACT.
        const QStringList partes = c.split(QStringLiteral(" AS "), Qt::SkipEmptyParts, Qt::CaseInsensitive);
        const QString campo = partes.first().trimmed();
        const QString alias = partes.size() > 1 ? partes.last().trimmed() : campo.section(u'.', -1);
        lista << cifra(campo, filaEscrutinio) + QStringLiteral(" AS ") + alias;
    }
    return lista.join(QStringLiteral(", "));
}

} // namespace

QString cifras(const QString &columnas)
{
    return listaCifras(columnas, false);
}

QString cifrasEscrutinio(const QString &columnas)
{
    return listaCifras(columnas, true);
}

QString cifraEscrutinio(const QString &campo)
{
    return cifra(campo, true);
}

ui::ColumnaRejilla columnaTexto(const QString &campo)
{
    return {campo, QString(), Qt::AlignLeft | Qt::AlignVCenter, QColor(), 1, false};
}

ui::ColumnaRejilla columnaNumero(const QString &campo, const QString &patron, std::int32_t bgr)
{
    return {campo, patron, Qt::AlignRight | Qt::AlignVCenter, color(bgr), 1, false};
}

void vinculaRejilla(ui::Rejilla *rejilla, const db::Recordset &rs)
{
    // The grid's current columns are copied into a local vector first, so rebinding keeps the
    // columns given when the grid was created.
    const QVector<ui::ColumnaRejilla> columnas = rejilla->modelo()->columnas();
    rejilla->vincula(rs, columnas);
}

namespace
{
// Answers the tip requests of a grid's cells with the cell's text.
class ConsejosCelda : public QObject
{
  public:
    // Parented to the viewport, so the filter is deleted together with it.
    ConsejosCelda(ui::Rejilla *rejilla, const QList<int> &sinConsejo)
        : QObject(rejilla->viewport()), rejilla_(rejilla), sinConsejo_(sinConsejo)
    {
    }

    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() != QEvent::ToolTip)
            return false;
        const auto *ayuda = static_cast<QHelpEvent *>(evento);
        const QModelIndex celda = rejilla_->indexAt(ayuda->pos());
        // A point outside the cells (invalid index) or an excluded column gives empty text, which
        // hides any tip already showing.
        const QString texto = celda.isValid() && !sinConsejo_.contains(celda.column())
                                  ? rejilla_->modelo()->texto(celda.row(), celda.column())
                                  : QString();
        if (texto.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(ayuda->globalPos(), texto, rejilla_->viewport(), rejilla_->visualRect(celda));
        // Every ToolTip event is consumed, so the view's own tooltip handling never runs.
        return true;
    }

  private:
    ui::Rejilla *rejilla_;
    QList<int> sinConsejo_;
};
} // namespace

void consejosDeCelda(ui::Rejilla *rejilla, const QList<int> &sinConsejo)
{
    rejilla->viewport()->installEventFilter(new ConsejosCelda(rejilla, sinConsejo));
}

QVector<int> anchos(const QPushButton *const *reglas, std::initializer_list<int> indices)
{
    QVector<int> r;
    for (int i : indices)
        r << reglas[i]->width();
    return r;
}

void dimensionaPorReglas(ui::Rejilla *rejilla, int filas, const QPushButton *fila,
                         const QPushButton *const *reglas)
{
    const QVector<int> w = anchos(reglas, {0, 1, 2, 3});
    // Total width is col(0..3) plus col(7); for widths 100, 200, 80, 80 and 17 it is 477. reglas
    // needs at least eight filled slots.
    ui::dimensionaRejilla(*rejilla, filas, fila->height(), w, w[0] + w[1] + w[2] + w[3] + reglas[7]->width());
}

// ---------------------------------------------------------------- labels

void blanquea(QLabel *l, const QString &blanco)
{
    // A null label is ignored here, but muestra below uses its label directly, so callers of
    // muestra pass a live label.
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

// Applies each widget's last decision, in the order the widgets were first named. Every recorded
// widget must still exist when the object goes out of scope.
VisibilidadDiferida::~VisibilidadDiferida()
{
    for (auto [w, visible] : marcas_)
        w->setVisible(visible);
}

void VisibilidadDiferida::pon(QWidget *w, bool visible)
{
    if (!w)
        return;
    // One entry per widget: a later call overwrites the earlier decision but keeps its place.
    // pon(a, false), pon(b, true), pon(a, true) ends with a shown, then b shown.
    for (auto &m : marcas_)
        if (m.first == w) {
            m.second = visible;
            return;
        }
    marcas_.emplace_back(w, visible);
}

void VisibilidadDiferida::blanquea(QLabel *l, const QString &blanco)
{
    if (!l)
        return;
    // The caption changes at once; only the hiding waits for the destructor.
    l->setText(blanco);
    oculta(l);
}

void VisibilidadDiferida::muestra(QLabel *l, const QString &texto)
{
    l->setText(texto);
    pon(l, true);
}

QString porcentaje(const QVariant &valor, const QString &patron)
{
    return fmt::formatea(valor, patron) + QLatin1Char('%');
}

namespace
{

// The scope key the badge's figure was written for.
const char *const kAmbitoEscrutado = "ambitoEscrutado";

QLabel *escrutado()
{
    // Looks through the top-level widgets on every call and uses the first one named frmMenu. The
    // result is null when there is no such window or it has no Escrutado label.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmMenu"))
            return w->findChild<QLabel *>(QStringLiteral("Escrutado"));
    return nullptr;
}

} // namespace

void ponEscrutado(const QString &texto)
{
    if (QLabel *l = escrutado()) {
        l->setText(texto);
        // Records the scope the text was written for, so retiraEscrutadoAjeno can tell whether it
        // belongs to the selected scope.
        l->setProperty(kAmbitoEscrutado, General::CodigoAmbitoSeleccionado);
    }
}

void ponEscrutadoAmbito(const QVariant &pcenso)
{
    // When db::cuota gives no value, the badge is emptied but still tagged with the selected
    // scope.
    const std::optional<double> cifra = db::cuota(pcenso);
    ponEscrutado(cifra ? textoEscrutado(*cifra) : QString());
}

void retiraEscrutadoAjeno()
{
    QLabel *l = escrutado();
    if (l && l->property(kAmbitoEscrutado).toString() != General::CodigoAmbitoSeleccionado) {
        // Both the text and the scope tag are dropped, so the badge counts as belonging to no
        // scope.
        l->clear();
        l->setProperty(kAmbitoEscrutado, QVariant());
    }
}

QString textoEscrutado(double pcenso)
{
    // The comparison is exact: 100.0 gives "100%", while 99.999 uses the two-decimal pattern.
    return porcentaje(pcenso, pcenso == 100.0 ? QStringLiteral("##0") : QStringLiteral("##0.00"));
}

bool sumaPositiva(const db::Recordset &rs, const char *a, const char *b, const char *c)
{
    double suma = 0;
    for (const char *campo : {a, b, c}) {
        // Any Null field ends the check at once, so a missing figure never counts as zero.
        if (rs.esNulo(QLatin1String(campo)))
            return false;
        suma += rs.valor(QLatin1String(campo)).toDouble();
    }
    // For example 0, 0, 0 gives false and 10, 0, 0 gives true.
    return suma > 0;
}

RejillaCongelada::RejillaCongelada(QWidget *rejilla) : rejilla_(rejilla), pintaba_(rejilla->updatesEnabled())
{
    rejilla_->setUpdatesEnabled(false);
}

RejillaCongelada::~RejillaCongelada()
{
    // In Qt, re-enabling updates schedules a repaint, which is the single paint after the rewrite.
    if (pintaba_)
        rejilla_->setUpdatesEnabled(true);
}

} // namespace controles
