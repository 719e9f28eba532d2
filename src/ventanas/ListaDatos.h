#pragma once
// A list bound to a query (the data control and its list in one): its rows
// are the query's rows, its current row is the query's current record, the
// columns of the current row are read by their index in the query, and
// filaCambiada() is raised only when the operator moves the current row.

#include "platform/db/Recordset.h"

#include <QHash>
#include <QPixmap>
#include <QTableWidget>
#include <QVariantList>
#include <functional>

class ListaDatos : public QTableWidget
{
    Q_OBJECT
  public:
    // campos: query fields shown, each under its caption (an empty caption hides the heading).
    ListaDatos(const QString &nombre, QWidget *padre, QStringList campos, QStringList titulos);

    // The query (values bound) and the database it runs on, then refresh.
    void setConsulta(const QString &sql, const QVariantList &parametros = {});
    [[nodiscard]] const QString &sql() const { return sql_; }
    [[nodiscard]] const QVariantList &parametros() const { return parametros_; }
    // Runs the query again and moves to the first row. Throws db::Error when
    // the query fails; the list then keeps its rows and its current row.
    void refresca();
    // Drops every row, the current row and the text: a list that could not
    // be read for what it is to show shows nothing.
    void vacia();

    [[nodiscard]] const db::Recordset &registros() const { return registros_; }
    [[nodiscard]] int filaActual() const { return fila_; } // -1: none
    // Moves the current row from code (no filaCambiada()).
    void ponFila(int fila);
    // The operator's pick of a row: it becomes current and filaCambiada() is
    // raised, also when it already was the current row.
    void eligeFila(int fila);
    // Column i of the current row (query order); throws db::Error without a current row.
    [[nodiscard]] QVariant columna(int i) const;
    // First row that satisfies the test becomes current; false when none does.
    bool buscaPrimera(const std::function<bool(const db::Recordset &, int)> &prueba);

    // The list's text (what its edit part shows).
    void ponTexto(const QString &texto) { texto_ = texto; }
    [[nodiscard]] const QString &texto() const { return texto_; }

    // Heading colours (packed BGR).
    void colorEncabezado(std::int32_t fondo, std::int32_t texto);
    // Pictures shown in place of values of one shown column (value items).
    void ponImagenesValor(int columnaVisible, const QHash<QString, QPixmap> &imagenes);
    void alturaFilas(int pixeles);

  signals:
    void filaCambiada();

  protected:
    void mousePressEvent(QMouseEvent *e) override;

  private:
    void llena();
    QStringList campos_;
    QString sql_;
    QVariantList parametros_;
    db::Recordset registros_;
    QHash<int, QHash<QString, QPixmap>> imagenes_;
    QString texto_;
    int fila_ = -1;
    int filaAlPulsar_ = -1; // the current row when the mouse button went down
    bool desdeCodigo_ = false;
    int alturaFila_ = 16;
};
