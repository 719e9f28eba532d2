#pragma once
#include <QString>
#include <QVector>

// The interface texts: tab-separated UTF-8 files kept in the source tree
// (FORMULARIO, NUMERO, Castellano, Catalán; '#' starts a comment line),
// turned into table Textos of the language database: the texts of the
// feeding system's language database, and the program's own, which the
// program also carries compiled in.
namespace sampledb
{

struct Texto {
    QString formulario;
    int numero = 0;
    QString castellano;
    QString catalan;
};

// The rows of all the files, in order. Throws with file and line for a
// malformed line or a (form, number) pair given twice, in one file or across
// them.
QVector<Texto> readTextos(const QStringList &paths);

void writeIdiomas(const QString &outPath, const QString &schemaFile, const QVector<Texto> &textos);

// The empty working tables of the seat simulation.
void writeAnalisis(const QString &outPath, const QString &schemaFile);

} // namespace sampledb
