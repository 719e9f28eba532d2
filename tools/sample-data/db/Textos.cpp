/*
 * Reads the interface texts from tab-separated files into Texto rows, then writes them into an
 * SQLite file through buildDatabase; writeAnalisis writes a schema with no rows. readTextos keeps
 * file order and rejects a (form, number) pair repeated within or across files. writeIdiomas
 * inserts the rows in that order with one prepared statement reused for every row.
 */
#include "Textos.h"

#include "Sqlite.h"

#include <QFile>
#include <QSet>
#include <QTextStream>

namespace sampledb
{

QVector<Texto> readTextos(const QStringList &paths)
{
    QVector<Texto> out;
    QSet<QString> seen;
    for (const QString &path : paths) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            throw std::runtime_error(
                QStringLiteral("cannot read %1: %2").arg(path, f.errorString()).toStdString());
        QTextStream in(&f);
        in.setEncoding(QStringConverter::Utf8);
        int lineNo = 0;
        while (!in.atEnd()) {
            QString line = in.readLine();
            ++lineNo;
            // A trailing carriage return is dropped so it never ends up at the end of the last
            // text.
            if (line.endsWith(u'\r'))
                line.chop(1);
            // Only a '#' in the first column marks a comment; a line of spaces counts as empty.
            if (line.trimmed().isEmpty() || line.startsWith(u'#'))
                continue;
            const auto bad = [&](const QString &why) {
                return std::runtime_error(
                    QStringLiteral("%1:%2: %3").arg(path).arg(lineNo).arg(why).toStdString());
            };
            // Texts may hold spaces but no tab. The form key and number are trimmed, while the two
            // texts are kept exactly as written.
            const QStringList fields = line.split(u'\t');
            if (fields.size() != 4)
                throw bad(QStringLiteral("%1 tab-separated fields, expected 4").arg(fields.size()));
            Texto t;
            t.formulario = fields.at(0).trimmed();
            bool ok = false;
            t.numero = fields.at(1).trimmed().toInt(&ok);
            if (!ok || t.formulario.isEmpty())
                throw bad(QStringLiteral("form key and text number expected"));
            t.castellano = fields.at(2);
            t.catalan = fields.at(3);
            // No tab can occur inside a form key, since fields are split on tabs, so form "Main"
            // and number 3 give the unambiguous key "Main\t3".
            const QString key = t.formulario + u'\t' + QString::number(t.numero);
            if (seen.contains(key))
                throw bad(QStringLiteral("text %1 of %2 given twice").arg(t.numero).arg(t.formulario));
            seen.insert(key);
            out.push_back(t);
        }
    }
    return out;
}

void writeIdiomas(const QString &outPath, const QString &schemaFile, const QVector<Texto> &textos)
{
    buildDatabase(outPath, schemaFile, [&](Connection &db) {
        // Prepared once for the whole list: run binds, steps and resets it for each row.
        Statement ins = db.prepare(QStringLiteral(
            "INSERT INTO Textos (FORMULARIO, NUMERO, Castellano, \"Catalán\") VALUES (?, ?, ?, ?)"));
        for (const Texto &t : textos)
            ins.run({t.formulario, t.numero, t.castellano, t.catalan});
    });
}

void writeAnalisis(const QString &outPath, const QString &schemaFile)
{
    // The filler adds nothing: the result holds only the schema's empty tables, built in a side
    // file and swapped in like the other files.
    buildDatabase(outPath, schemaFile, [](Connection &) {});
}

} // namespace sampledb
