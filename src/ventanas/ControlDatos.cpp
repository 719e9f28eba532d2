/*
 * Reruns the data control's query on its own database, or on General::BaseElecciones when that is
 * unset. An empty or blank RecordSource just clears the rows.
 */
#include "ventanas/ControlDatos.h"

#include "estado/General.h"
#include "platform/db/Database.h"

void ControlDatos::Refresh()
{
    if (RecordSource.trimmed().isEmpty()) {
        Recordset = db::Recordset();
        return;
    }
    const auto base = Database ? Database : General::BaseElecciones;
    if (!base)
        throw db::Error(QStringLiteral("No hay ninguna base de datos abierta"));
    Recordset = base->consulta(RecordSource, Parametros);
}
