// Builds the databases of the data folder (election, language and analysis)
// from the sources in the tree. Run by the build; deterministic.
#include "BaseElecciones.h"
#include "Textos.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    // Logos are drawn with fonts; no display is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Constructed only after QT_QPA_PLATFORM is settled, because the platform plugin is chosen
    // when the application object is built; a caller's own setting is left alone.
    QGuiApplication app(argc, argv);

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Builds Vortane2015.mdb, idiomas.mdb and analisis.mdb."));
    cli.addHelpOption();
    const QCommandLineOption results(QStringLiteral("results"), QStringLiteral("Folder of the result files."),
                                     QStringLiteral("dir"));
    const QCommandLineOption geo(QStringLiteral("geo"), QStringLiteral("Folder of the territorial tables."),
                                 QStringLiteral("dir"));
    const QCommandLineOption schemas(QStringLiteral("schemas"),
                                     QStringLiteral("Folder of the schema scripts."), QStringLiteral("dir"));
    const QCommandLineOption textos(QStringLiteral("textos"),
                                    QStringLiteral("Interface texts (TSV); may be given more than once."),
                                    QStringLiteral("file"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Data folder to write."),
                                 QStringLiteral("dir"));
    const QCommandLineOption password(QStringLiteral("password"),
                                      QStringLiteral("Password of the election database."),
                                      QStringLiteral("text"));
    // --textos is read with values() below, so repeating it adds files. For the other options
    // value() returns the last one given.
    cli.addOptions({results, geo, schemas, textos, out, password});
    // process answers --help and rejects unknown options itself, ending the program there.
    cli.process(app);
    // Every option is required. A missing one stops with exit code 2 before anything is written,
    // while failures during the build return 1.
    for (const auto &o : {results, geo, schemas, textos, out, password}) {
        if (!cli.isSet(o)) {
            std::fprintf(stderr, "sample_db: --%s is required\n", qPrintable(o.names().first()));
            return 2;
        }
    }

    try {
        const QDir outDir(cli.value(out));
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(outDir.path()))
            throw std::runtime_error(("cannot create " + outDir.path()).toStdString());
        const QString schemaDir = cli.value(schemas);

        // The three files are built in this order, and each replaces its target only once
        // complete. A failure stops the later ones but leaves those already written in place.
        sampledb::writeIdiomas(outDir.filePath(QStringLiteral("idiomas.mdb")),
                               schemaDir + QStringLiteral("/idiomas.sql"),
                               sampledb::readTextos(cli.values(textos)));
        sampledb::writeAnalisis(outDir.filePath(QStringLiteral("analisis.mdb")),
                                schemaDir + QStringLiteral("/analisis.sql"));
        // The brace list fills the argument positionally: results folder, geography folder, schema
        // script, output file, password. The returned notes go to stdout, errors to stderr.
        const QStringList notes = sampledb::writeElecciones(
            {cli.value(results), cli.value(geo), schemaDir + QStringLiteral("/elecciones.sql"),
             outDir.filePath(QStringLiteral("Vortane2015.mdb")), cli.value(password)});
        for (const QString &n : notes)
            std::printf("sample_db: note: %s\n", qPrintable(n));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "sample_db: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
