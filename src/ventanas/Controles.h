#pragma once
// Building blocks shared by the result windows: controls placed in twips,
// the grid binding and sizing, and the step-by-step error rule of the loaders.

#include "estado/Fallos.h"
#include "platform/db/Recordset.h"
#include "platform/grid/Rejilla.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;
namespace ui
{
class Cinta3D;
}

namespace controles
{

// Loaders run step by step; a failing step is skipped and the next one runs.
using General::paso;

[[nodiscard]] QColor color(std::int32_t bgr);
void colorTexto(QWidget *w, std::int32_t bgr);
void colorFondo(QWidget *w, std::int32_t bgr);

[[nodiscard]] QFont fuente(const QString &familia, double puntos, bool negrita = false);

// The page of a table window of the tabs: borderless and white, 12840 x 7500
// twips, MS Sans Serif 8.25 bold, with its design caption.
void paginaFicha(QWidget *ventana, const QString &titulo);

// Label at (x, y) with size w x h, all in twips.
QLabel *etiqueta(QWidget *padre, const QString &nombre, int x, int y, int w, int h, const QString &texto,
                 const QFont &f, Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter);
// Horizontal rule from x1 to x2 at y (twips).
QFrame *linea(QWidget *padre, const QString &nombre, int x1, int x2, int y, std::int32_t bgr,
              int grosorPx = 1);
// Filled rectangle without border line (twips).
QFrame *forma(QWidget *padre, const QString &nombre, int x, int y, int w, int h, std::int32_t bgr);
// Invisible button whose size serves as a ruler for the grid (twips).
QPushButton *regla(QWidget *padre, const QString &nombre, int x, int y, int w, int h);
// Rulers col(i) side by side from x, h high, for each (i, width) in turn (twips).
void reglasColumnas(QWidget *padre, QPushButton **reglas, int x, int y, int h,
                    std::span<const std::pair<int, int>> anchos);
// The same for col(0), col(1)... with the widths in order.
void reglasColumnas(QWidget *padre, QPushButton **reglas, int x, int y, int h, std::span<const int> anchos);
// The six hidden band tabs ssTramo(0..5), tagged with their index, the first
// at (x, y) and each next one dx further (twips).
void tiraTramos(QWidget *padre, std::array<ui::Cinta3D *, 6> &tramos, int x, int dx, int y,
                const std::function<void(int)> &alPulsar);
// Caption bar "LaCaption" of a borderless window, across its top (twips);
// the window filters the bar's events to drag by it.
QWidget *barraTitulo(QWidget *ventana, int w, int h);
// The bar's white closing "×" at (x, y), w x h twips; the window filters its
// clicks.
QLabel *cierre(QWidget *barra, QWidget *ventana, int x, int y, int w, int h, const QFont &f);
// Caption number for the language texts of a tagged control.
void ponTag(QWidget *w, const QString &tag);

// Bound grid at (x, y), w x h twips, with its columns.
ui::Rejilla *creaRejilla(QWidget *padre, const QString &nombre, int x, int y, int w, int h,
                         const QVector<ui::ColumnaRejilla> &columnas);
// Columns of the result grids: text on the left, numbers on the right.
[[nodiscard]] ui::ColumnaRejilla columnaTexto(const QString &campo);
[[nodiscard]] ui::ColumnaRejilla columnaNumero(const QString &campo, const QString &patron,
                                               std::int32_t bgr = 0);
// Shows the rows of the recordset with the grid's columns.
void vinculaRejilla(ui::Rejilla *rejilla, const db::Recordset &rs);
// Widths of the rulers col(i) for the listed indices, in pixels.
[[nodiscard]] QVector<int> anchos(const QPushButton *const *reglas, std::initializer_list<int> indices);
// Floating cell tips: resting the pointer on a cell shows the cell's text,
// except over the listed columns, which show none.
void consejosDeCelda(ui::Rejilla *rejilla, const QList<int> &sinConsejo = {});
// Sizes a candidature grid by its rulers: columns col(0..3), then col(7),
// the strip kept for the scroll bar; each row as high as the ruler fila.
void dimensionaPorReglas(ui::Rejilla *rejilla, int filas, const QPushButton *fila,
                         const QPushButton *const *reglas);

// Number patterns of the summary figures: counts, shares and seats.
inline const QString kCuentas = QStringLiteral("##,###,##0");
inline const QString kPorcentaje = QStringLiteral("##0.#0");
inline const QString kEscanos = QStringLiteral("##,###,###");

// Whether the three figures of the current row are all there and add up to
// more than zero (the shares of the count are shown only then).
[[nodiscard]] bool sumaPositiva(const db::Recordset &rs, const char *a, const char *b, const char *c);

// A figure that is not available: blank caption, hidden.
void blanquea(QLabel *l, const QString &blanco = QStringLiteral(" "));
void muestra(QLabel *l, const QString &texto);

// Keeps a grid from painting while it is rewritten; it paints once
// afterwards. Frozen rather than hidden: hiding and showing it again
// repaints what lies behind it and moves the focus and the pointer's
// hover, which costs more than a small allocation under a display server.
class RejillaCongelada
{
  public:
    explicit RejillaCongelada(QWidget *rejilla);
    ~RejillaCongelada();
    RejillaCongelada(const RejillaCongelada &) = delete;
    RejillaCongelada &operator=(const RejillaCongelada &) = delete;

  private:
    QWidget *rejilla_;
    bool pintaba_;
};

// Visibility that a loader decides on its way and gives each widget once,
// when the loader ends (on every path, an exception's too), so a label that
// stays shown is not hidden and shown again: in a visible window every change
// costs events, a repaint request and, on X11, a round trip to the server.
// Captions are set at once; the last decision for a widget counts.
class VisibilidadDiferida
{
  public:
    VisibilidadDiferida() = default;
    VisibilidadDiferida(const VisibilidadDiferida &) = delete;
    VisibilidadDiferida &operator=(const VisibilidadDiferida &) = delete;
    ~VisibilidadDiferida();

    void pon(QWidget *w, bool visible);
    void muestra(QWidget *w) { pon(w, true); }
    void oculta(QWidget *w) { pon(w, false); }
    // As the free blanquea and muestra above, the visibility deferred.
    void blanquea(QLabel *l, const QString &blanco = QStringLiteral(" "));
    void muestra(QLabel *l, const QString &texto);

  private:
    std::vector<std::pair<QWidget *, bool>> marcas_;
};
// Number followed by "%".
[[nodiscard]] QString porcentaje(const QVariant &valor, const QString &patron);

// The main window's counted-percentage badge, when the main window exists;
// the figure is noted as the selected scope's.
void ponEscrutado(const QString &texto);
// What a load for the selected scope leaves on the badge: the scope's counted
// percentage (PCENSO_ACT as read; one that cannot be a share is missing), or
// nothing when the scope has none, no count row (an invalid value) or the
// figure not yet written (Null). The feeding system may write a row before
// its percentage: the badge never goes on showing another scope's figure.
void ponEscrutadoAmbito(const QVariant &pcenso);
// Empties the badge unless its figure was written for the selected scope:
// where no view could be loaded for a scope, no other scope's count stands.
void retiraEscrutadoAjeno();

// Select list of stored figures ("CENSO_ACT, RL.PVOTOS_ACT, RL.ESCA_ACT AS
// CONCEJALES_ACT"), each read through CUENTA or CUOTA under its field's name
// or the alias given, so a figure that cannot be a count or a share comes
// back Null, as one that is not available, to every reader of the rows.
[[nodiscard]] QString cifras(const QString &columnas);
// The same for the figures of a count row (ESCRUTINIO), whose share of voters
// (PVOTOS, PPRESENCIA_14, PPRESENCIA_18 of the census), abstention and its
// share are worked out from the row's census and voters: read against them,
// so more voters than electors shows as the result it is.
[[nodiscard]] QString cifrasEscrutinio(const QString &columnas);
// One figure of a count row, as an expression without alias.
[[nodiscard]] QString cifraEscrutinio(const QString &campo);
// Badge text of a counted percentage: "100%" for exactly 100, else two decimals.
[[nodiscard]] QString textoEscrutado(double pcenso);

} // namespace controles
