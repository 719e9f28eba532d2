/*
 * Binds a db::Recordset to a Qt table view. ModeloRejilla resolves each ColumnaRejilla to a
 * recordset column once in vincula, builds cell text through fmt::formatea, and handles an edit by
 * calling the caller's Escritor first and only then changing its own copy of the rows. Rejilla is
 * the view over one such model and keeps column widths across reloads that have the same number of
 * columns. dimensionaRejilla then sizes a bound grid to its rows and fills its last column.
 */
#include "platform/grid/Rejilla.h"

#include "platform/format/Formato.h"
#include "platform/ui/Unidades.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

namespace ui
{

ModeloRejilla::ModeloRejilla(QObject *parent) : QAbstractTableModel(parent) {}

void ModeloRejilla::vincula(const db::Recordset &datos, const QVector<ColumnaRejilla> &columnas)
{
    // The reset brackets the whole swap so that views drop their indexes while datos_, columnas_
    // and indices_ disagree.
    beginResetModel();
    datos_ = datos;
    columnas_ = columnas;
    indices_.clear();
    // Field names are looked up here once, so cells never search by name. An empty campo, or a
    // field the recordset lacks, gives -1 and a blank cell rather than an Error.
    for (const auto &c : columnas_)
        indices_.append(c.campo.isEmpty() ? -1 : datos_.indiceCampo(c.campo));
    endResetModel();
}

QString ModeloRejilla::texto(int fila, int columna) const
{
    // Out-of-range cells answer "" instead of letting the recordset throw.
    if (fila < 0 || fila >= rowCount() || columna < 0 || columna >= columnCount())
        return {};
    const int campo = indices_[columna];
    if (campo < 0)
        return {};
    const QVariant valor = datos_.valor(fila, campo);
    if (!valor.isValid() || valor.isNull())
        return {};
    const ColumnaRejilla &c = columnas_[columna];
    // Text values are never formatted, even when they hold digits. A QString "12" under pattern
    // "0.00" shows "12".
    if (valor.typeId() == QMetaType::QString || c.patron.isEmpty())
        return valor.toString().trimmed();
    bool ok = false;
    const double numero = valor.toDouble(&ok);
    if (!ok)
        return valor.toString().trimmed();
    // A divisor of 0 or 1 leaves the number alone, so there is no division by zero. For example,
    // 1500 with divisor 1000 and pattern "0.0" shows 1.5, written with the locale's decimal mark.
    return fmt::formatea(c.divisor != 0 && c.divisor != 1 ? numero / c.divisor : numero, c.patron);
}

int ModeloRejilla::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : datos_.recordCount();
}

int ModeloRejilla::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columnas_.size());
}

QVariant ModeloRejilla::data(const QModelIndex &index, int role) const
{
    // IndexIsValid also checks row and column ranges, so the columnas_ and indices_ lookups below
    // stay in bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ColumnaRejilla &c = columnas_[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return texto(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alineacion);
    case Qt::ForegroundRole:
        return c.color.isValid() ? QVariant(c.color) : QVariant();
    case Qt::UserRole: {
        const int campo = indices_[index.column()];
        return campo < 0 ? QVariant() : datos_.valor(index.row(), campo);
    }
    default:
        break;
    }
    // Non-bold columns return nothing, so the view's own font applies.
    if (role == Qt::FontRole && c.negrita) {
        QFont f = fuenteArial();
        f.setBold(true);
        return f;
    }
    return {};
}

QVariant ModeloRejilla::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal && section >= 0 && section < columnCount())
        return columnas_[section].campo;
    if (orientation == Qt::Vertical && section >= 0 && section < rowCount())
        return section + 1;
    return {};
}

void ModeloRejilla::escribe(int fila, const QString &campo, const QVariant &valor)
{
    // The writer runs before ponValor. If it throws, the model's rows are never touched.
    if (!escritor_)
        throw db::Error(QStringLiteral("La rejilla no admite cambios."));
    if (fila < 0 || fila >= rowCount())
        throw db::Error(QStringLiteral("No existe el registro número %1.").arg(fila));
    escritor_(fila, campo, valor);
    datos_.ponValor(fila, campo, valor);
    // The whole row is signalled because several grid columns may show the same field.
    emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
}

Qt::ItemFlags ModeloRejilla::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A cell is editable only when there is a writer, the column allows editing and the column is
    // bound to a field.
    if (index.isValid() && escritor_ && columnas_[index.column()].editable && indices_[index.column()] >= 0)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloRejilla::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    try {
        escribe(index.row(), columnas_[index.column()].campo, value);
    } catch (const db::Error &) {
        return false;
    }
    return true;
}

Rejilla::Rejilla(const QString &nombre, QWidget *parent)
    : QTableView(parent), modelo_(new ModeloRejilla(this))
{
    setObjectName(nombre);
    setModel(modelo_);
    setFont(fuenteArial());
    setFrameShape(QFrame::NoFrame);
    // The view opens no editor by itself, so changes reach the model only through setData or
    // escribe.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setShowGrid(false);
    setWordWrap(false);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    // Fixed mode keeps every row at the default size that setAltoFila sets.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setAltoFila(kAltoFila);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
    setColorFilaAlterna(colorBGR(RGB(244, 247, 251)));
    setAlternatingRowColors(true);
}

void Rejilla::vincula(const db::Recordset &datos, const QVector<ColumnaRejilla> &columnas)
{
    // Column widths survive a reload with the same columns.
    QVector<int> anchos;
    // Widths are read before the model's reset. They are restored by position whenever the column
    // count matches, whatever the new fields are.
    for (int i = 0; i < modelo_->columnCount(); ++i)
        anchos.append(columnWidth(i));
    const bool mismasColumnas = modelo_->columnCount() == columnas.size();
    modelo_->vincula(datos, columnas);
    if (mismasColumnas) {
        for (int i = 0; i < anchos.size(); ++i)
            setColumnWidth(i, anchos[i]);
    }
    scrollToTop();
}

db::Recordset Rejilla::recordset() const
{
    db::Recordset copia = modelo_->recordset();
    // The copy shares the rows but has its own cursor, so the model's recordset keeps its
    // position.
    copia.moveFirst();
    return copia;
}

int Rejilla::altoFila() const
{
    return verticalHeader()->defaultSectionSize();
}

void Rejilla::setAltoFila(int px)
{
    verticalHeader()->setDefaultSectionSize(px);
}

void Rejilla::setColorFilaAlterna(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::AlternateBase, color);
    setPalette(pal);
}

void dimensionaRejilla(Rejilla &rejilla, int filas, int altoMaximoPx, const QVector<int> &anchosColumnasPx,
                       int anchoRejillaPx)
{
    // With 20-pixel rows and 8 rows, deseado is 160. Under a cap of 100 the grid is cut to 100 and
    // gets a vertical scroll bar.
    const int deseado = rejilla.altoFila() * qMax(0, filas);
    const int columnas = rejilla.model() ? rejilla.model()->columnCount() : 0;
    for (int i = 0; i < anchosColumnasPx.size() && i < columnas; ++i)
        rejilla.setColumnWidth(i, anchosColumnasPx[i]);
    const bool recortada = deseado > altoMaximoPx;
    rejilla.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rejilla.setVerticalScrollBarPolicy(recortada ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int ancho = anchoRejillaPx >= 0 ? anchoRejillaPx : rejilla.width();
    rejilla.resize(ancho, recortada ? altoMaximoPx : deseado);
    // Only the last column is stretched. Any earlier column without a given width keeps its
    // current width.
    if (columnas > anchosColumnasPx.size()) {
        // Worked out here rather than left to a stretching header, which
        // only catches up at the next event-loop pass (or never while hidden).
        int resto = ancho - 2 * rejilla.frameWidth();
        if (recortada)
            resto -= rejilla.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                  rejilla.verticalScrollBar());
        // For example, a width of 400 with no frame and no scroll bar, and given widths 100 and
        // 150 for three columns, leaves 150 for the third. qMax stops a negative width when the
        // given columns overflow the grid.
        for (int i = 0; i < columnas - 1; ++i)
            resto -= rejilla.columnWidth(i);
        rejilla.setColumnWidth(columnas - 1, qMax(0, resto));
    }
    rejilla.show();
}

} // namespace ui
