// Writes the map polygon files of the sample data set:
//   sample_maps <GeoJSON folder> <maps folder>
#include "MapBuilder.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // The application object comes first so that arguments() can return the command line as
    // QStrings.
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // The program name plus the two folders make three arguments; any other count prints the usage
    // and exits with 2.
    if (args.size() != 3) {
        err << "usage: sample_maps <GeoJSON folder> <maps folder>\n";
        return 2;
    }
    try {
        QStringList notes;
        const QStringList summary = samplemaps::buildMaps(args[1], args[2], &notes);
        QTextStream out(stdout);
        for (const QString &note : notes)
            out << "sample_maps: " << note << '\n';
        out << "sample_maps: " << summary.size() << " map files written to " << args[2] << '\n';
    } catch (const samplemaps::MapError &e) {
        err << "sample_maps: error: " << QString::fromUtf8(e.what()) << '\n';
        return 1;
    }
    return 0;
}
