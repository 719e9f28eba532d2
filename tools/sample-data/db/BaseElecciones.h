#pragma once
#include <QString>
#include <QStringList>

namespace sampledb
{

struct ElectionDbInput {
    QString resultsDir; // data/source/results
    QString geoDir;     // data/source/geo
    QString schemaFile; // data/schema/elecciones.sql
    QString outPath;    // .../Datos/Vortane2015.mdb
    QString password;   // the installation's database password
};

// Builds the election database from the official results. Throws with a
// readable reason when the sources are inconsistent or a check fails;
// returns notes on source oddities that were kept as they are.
QStringList writeElecciones(const ElectionDbInput &in);

} // namespace sampledb
