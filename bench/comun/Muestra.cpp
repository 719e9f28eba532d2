/*
 * Opens the sample election database built under the binary directory, read-only, with the
 * password kept under ClaveBaseDatos in the installation's INI file. It then installs that
 * database and its AMBITOS table as the program's global state. It also records Qt's platform name
 * among the benchmark's context lines and picks order statistics out of a list of timings.
 */
#include "Muestra.h"

#include "estado/General.h"

#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace bench
{

void anotaPlataforma()
{
    benchmark::AddCustomContext("qt_platform", QGuiApplication::platformName().toStdString());
}

QString claveMuestra()
{
    const QSettings ajustes(QStringLiteral(VT_BIN_DIR "/Vortane2015 pro.ini"), QSettings::IniFormat);
    return ajustes.value(QStringLiteral("ClaveBaseDatos")).toString();
}

std::shared_ptr<db::Database> abreMuestra()
{
    const QString ruta = QStringLiteral(VT_BIN_DIR "/Datos/Vortane2015.mdb");
    if (!QFile::exists(ruta))
        return nullptr;
    return db::Database::abre(ruta, db::Modo::SoloLectura, claveMuestra());
}

bool preparaEstadoMuestra()
{
    using namespace General;
    std::shared_ptr<db::Database> base = abreMuestra();
    if (!base)
        return false;
    // The state is started only after the file has opened, so a data set that was never built
    // returns false with the global state untouched.
    IniciaEstado();
    BaseElecciones = std::move(base);
    TablaAmbitos = std::make_shared<db::Tabla>(
        BaseElecciones->abreTabla(QStringLiteral("AMBITOS"), QStringLiteral("PrimaryKey")));
    return true;
}

double percentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // The index is p·(n−1) rounded half up, and min keeps p above 1 inside the list. With 4
    // timings and p = 0.5, 0.5·3+0.5 = 2 gives the third smallest; p = 1 gives the last.
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

} // namespace bench
