#pragma once
#include "platform/db/Recordset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>
#include <QVector>

#include <functional>

namespace ui
{

// One column of a bound grid.
struct ColumnaRejilla {
    QString campo;  // field of the recordset (any case); "" = an unbound, empty column
    QString patron; // number pattern for fmt::formatea; "" shows the value as text
    Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter;
    QColor color;       // text colour; invalid = the grid's own
    double divisor = 1; // numbers are divided by it before formatting
    bool negrita = false;
    bool editable = false; // written through the model's writer (setData)
};

// Table model over one recordset: one row per record, one column per
// ColumnaRejilla. Display text is formatted with the column's pattern, text
// values are trimmed and Null shows "". Qt::UserRole gives the raw value.
// Editable columns are written through the writer, which stores the value
// where the rows came from; the model's rows follow only when it succeeds.
class ModeloRejilla : public QAbstractTableModel
{
    Q_OBJECT
  public:
    // Stores 'valor' in field 'campo' of record 'fila'; throws db::Error.
    using Escritor = std::function<void(int fila, const QString &campo, const QVariant &valor)>;

    explicit ModeloRejilla(QObject *parent = nullptr);

    void vincula(const db::Recordset &datos, const QVector<ColumnaRejilla> &columnas);
    void setEscritor(Escritor escritor) { escritor_ = std::move(escritor); }
    // Writes a field of a record through the writer, then into the model's
    // rows. Throws db::Error (rows unchanged) when the writer fails or there
    // is none.
    void escribe(int fila, const QString &campo, const QVariant &valor);
    [[nodiscard]] const db::Recordset &recordset() const { return datos_; }
    [[nodiscard]] const QVector<ColumnaRejilla> &columnas() const { return columnas_; }
    // The text shown in a cell.
    [[nodiscard]] QString texto(int fila, int columna) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

  private:
    Escritor escritor_;
    db::Recordset datos_;
    QVector<ColumnaRejilla> columnas_;
    QVector<int> indices_; // recordset column of each grid column, -1 unbound
};

// Bound, read-only grid of the result windows: 20-pixel rows, no headers, no
// frame, rows alternating white and RGB(244,247,251), whole-row selection,
// Arial 8.25, no scroll bars until dimensionaRejilla asks for one.
class Rejilla : public QTableView
{
    Q_OBJECT
  public:
    static constexpr int kAltoFila = 20;

    explicit Rejilla(const QString &nombre, QWidget *parent = nullptr);

    // Shows the recordset's rows with these columns. The recordset is shared,
    // not copied; the grid never moves its cursor.
    void vincula(const db::Recordset &datos, const QVector<ColumnaRejilla> &columnas);
    [[nodiscard]] ModeloRejilla *modelo() const { return modelo_; }
    // A copy of the bound recordset (its own cursor on the first row).
    [[nodiscard]] db::Recordset recordset() const;

    [[nodiscard]] int altoFila() const;
    void setAltoFila(int px);
    void setColorFilaAlterna(const QColor &color);

  private:
    ModeloRejilla *modelo_;
};

// Sizes a grid to its rows: height = filas x row height, up to altoMaximoPx;
// a vertical scroll bar only when the cap cuts the rows, never a horizontal
// one. Columns take the given widths in order; when the last column gets
// none, it fills the rest of the grid's width, giving way to the scroll bar
// when there is one. anchoRejillaPx >= 0 also sets the grid's width. Shows
// the grid.
void dimensionaRejilla(Rejilla &rejilla, int filas, int altoMaximoPx, const QVector<int> &anchosColumnasPx,
                       int anchoRejillaPx = -1);

} // namespace ui
