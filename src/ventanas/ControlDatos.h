#pragma once
// The data control of a result window: a query on the election database and
// the recordset it produced. Grids, charts, reports and exports read the same
// rows; each takes its own copy of Recordset, so nobody moves another reader's
// position.

#include "platform/db/Recordset.h"

#include <QString>
#include <QVariantList>

#include <memory>

namespace db
{
class Database;
}

class ControlDatos
{
  public:
    // Database the query runs on; unset means General::BaseElecciones.
    std::shared_ptr<db::Database> Database;
    QString RecordSource;
    QVariantList Parametros; // values bound to the '?' of RecordSource, in order
    db::Recordset Recordset;

    // Runs RecordSource again. On failure throws db::Error and keeps the rows
    // it had. An empty RecordSource gives an empty recordset.
    void Refresh();
};
