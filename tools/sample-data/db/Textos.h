#pragma once
#include <QString>
#include <QVector>

// The interface texts: a tab-separated UTF-8 file kept in the source tree
// (FORMULARIO, NUMERO, Castellano, Catalán; '#' starts a comment line),
// turned into table Textos of the language database.
namespace sampledb
{

struct Texto {
    QString formulario;
    int numero = 0;
    QString castellano;
    QString catalan;
};

// Throws with file and line for a malformed line or a repeated
// (form, number) pair.
QVector<Texto> readTextos(const QString &path);

void writeIdiomas(const QString &outPath, const QString &schemaFile, const QVector<Texto> &textos);

// The empty working tables of the seat simulation.
void writeAnalisis(const QString &outPath, const QString &schemaFile);

} // namespace sampledb
