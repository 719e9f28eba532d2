/*
 * Shows the rows of a query on the elections database as a read-only table with one selected row,
 * and keeps the query's bookmark on the table's current row. refresca and vacia replace the rows
 * through llena and then set the current row with ponFila. Both set desdeCodigo_ while they work,
 * so the table's own current-cell changes raise no filaCambiada(). Only the operator's moves and
 * picks, or eligeFila, raise it.
 */
#include "ventanas/ListaDatos.h"

#include "estado/General.h"
#include "platform/db/Database.h"
#include "platform/ui/Unidades.h"

#include <QHeaderView>
#include <QLabel>

ListaDatos::ListaDatos(const QString &nombre, QWidget *padre, QStringList campos, QStringList titulos)
    : QTableWidget(padre), campos_(std::move(campos))
{
    setObjectName(nombre);
    setColumnCount(int(campos_.size()));
    setHorizontalHeaderLabels(titulos);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setFont(ui::fuenteArial(8.25));
    // Skips changes made from code, a cleared current cell and a row that is already current;
    // otherwise the new row also becomes the recordset's current record.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int fila) {
        if (desdeCodigo_ || fila < 0 || fila == fila_)
            return;
        fila_ = fila;
        registros_.setBookmark(fila);
        emit filaCambiada();
    });
    // A click on the row already current is a pick too: it raises no row
    // change. A click that moved the current row was a pick at the press
    // already, and its release is not a second one.
    connect(this, &QTableWidget::cellClicked, this, [this](int fila) {
        // filaAlPulsar_ holds the row that was current when the button went down.
        if (fila >= 0 && fila == fila_ && fila == filaAlPulsar_)
            emit filaCambiada();
    });
}

void ListaDatos::mousePressEvent(QMouseEvent *e)
{
    // Saved before the base handler, which may already move the current row for this click.
    filaAlPulsar_ = fila_;
    QTableWidget::mousePressEvent(e);
}

void ListaDatos::eligeFila(int fila)
{
    if (fila < 0 || fila >= registros_.recordCount())
        return;
    if (fila == fila_) {
        emit filaCambiada();
        return;
    }
    // Setting the cell from here, with desdeCodigo_ off, goes through the current-cell handler,
    // and that handler raises filaCambiada().
    setCurrentCell(fila, 0);
}

void ListaDatos::setConsulta(const QString &sql, const QVariantList &parametros)
{
    sql_ = sql;
    parametros_ = parametros;
}

void ListaDatos::refresca()
{
    if (!General::BaseElecciones)
        throw db::Error(QStringLiteral("La base de datos de elecciones no está abierta"));
    // Read before anything is replaced: a query that fails (a file another
    // program holds) leaves the rows and the current row the operator sees.
    registros_ = General::BaseElecciones->consulta(sql_, parametros_);
    llena();
    ponFila(registros_.vacio() ? -1 : 0);
}

void ListaDatos::vacia()
{
    registros_ = db::Recordset();
    texto_.clear();
    llena();
    ponFila(-1);
}

void ListaDatos::llena()
{
    // Clearing and resizing the table moves its current cell; the flag keeps those moves from
    // counting as the operator's.
    desdeCodigo_ = true;
    clearContents();
    setRowCount(registros_.recordCount());
    for (int f = 0; f < registros_.recordCount(); ++f) {
        setRowHeight(f, alturaFila_);
        for (int c = 0; c < campos_.size(); ++c) {
            const QString valor = registros_.valor(f, campos_[c]).toString().trimmed();
            const auto imagenes = imagenes_.value(c);
            if (imagenes.contains(valor) && !imagenes.value(valor).isNull()) {
                auto *logo = new QLabel;
                logo->setAlignment(Qt::AlignCenter);
                // A picture is fitted, keeping its shape, into the column width and the row
                // height, each less 4 pixels; a column of 4 pixels or less uses 60. Example: a
                // column of 64 and a row of 16 give a 60 by 12 box.
                logo->setPixmap(imagenes.value(valor).scaled(columnWidth(c) > 4 ? columnWidth(c) - 4 : 60,
                                                             alturaFila_ - 4, Qt::KeepAspectRatio,
                                                             Qt::SmoothTransformation));
                setCellWidget(f, c, logo);
                // An empty item still stands under the picture, so item() finds every cell, as the
                // scroll in ponFila needs.
                setItem(f, c, new QTableWidgetItem);
            } else {
                auto *item = new QTableWidgetItem(valor);
                // Text in a picture column whose value has no picture is centred like the
                // pictures.
                if (!imagenes_.isEmpty() && imagenes_.contains(c))
                    item->setTextAlignment(Qt::AlignCenter);
                setItem(f, c, item);
            }
        }
    }
    desdeCodigo_ = false;
}

void ListaDatos::ponFila(int fila)
{
    if (fila < 0 || fila >= registros_.recordCount()) {
        fila_ = -1;
        return;
    }
    desdeCodigo_ = true;
    fila_ = fila;
    registros_.setBookmark(fila);
    setCurrentCell(fila, 0);
    scrollToItem(item(fila, 0));
    desdeCodigo_ = false;
}

QVariant ListaDatos::columna(int i) const
{
    if (fila_ < 0)
        throw db::Error(QStringLiteral("No hay registro actual"));
    // i indexes the query's fields, not the shown columns.
    return registros_.valor(fila_, i);
}

bool ListaDatos::buscaPrimera(const std::function<bool(const db::Recordset &, int)> &prueba)
{
    for (int f = 0; f < registros_.recordCount(); ++f)
        if (prueba(registros_, f)) {
            ponFila(f);
            return true;
        }
    return false;
}

void ListaDatos::colorEncabezado(std::int32_t fondo, std::int32_t texto)
{
    horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: %1; color: %2; }")
            .arg(ui::colorBGR(fondo).name(), ui::colorBGR(texto).name()));
}

void ListaDatos::ponImagenesValor(int columnaVisible, const QHash<QString, QPixmap> &imagenes)
{
    imagenes_[columnaVisible] = imagenes;
    // llena rebuilds every cell, so the row that was current is put back afterwards.
    const int fila = fila_;
    llena();
    ponFila(fila);
}

void ListaDatos::alturaFilas(int pixeles)
{
    alturaFila_ = pixeles;
    verticalHeader()->setDefaultSectionSize(pixeles);
}
