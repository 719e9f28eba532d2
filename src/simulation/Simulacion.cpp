#include "simulation/Simulacion.h"

#include "estado/Fallos.h"
#include "estado/General.h"
#include "estado/Idioma.h"
#include "estado/Servicios.h"
#include "platform/db/ArchivoJet.h"
#include "platform/db/Comprobacion.h"
#include "platform/db/Database.h"
#include "platform/format/Formato.h"
#include "platform/settings/Ajustes.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/CajaNumerica.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Unidades.h"
#include "simulation/Analisis.h"
#include "simulation/EsquemaAnalisis.h"
#include "simulation/F_Analisis.h"
#include "simulation/F_Distancia.h"
#include "ventanas/Controles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace General
{

using namespace controles;

namespace
{

// Seats up to which an allocation is over before an hourglass could be
// seen: a municipio's takes a few hundredths of a millisecond, the 3,749 of
// the provincia of Barcelona some 4 ms, the 9,077 of the total some 20 ms.
constexpr qint64 kEscanosSinEspera = 5000;

QString rutaBaseAnalisis()
{
    return uneRuta(RutaAnalisis, QStringLiteral("analisis.mdb"));
}

// What the analysis file at 'ruta' is to the simulation.
enum class EstadoAnalisis {
    Utilizable, // as far as can be told: opening it says what is wrong
    Danada,     // not an SQLite file, or one that fails its integrity check or lacks a working table
    Jet,        // the format the file was once delivered in, which the simulation does not write
};

// A file that cannot be read, that another program holds, or that could not
// be checked for want of a sound schema in the program is neither damaged
// nor replaced. A lock is thrown as found (Motivo::Bloqueada), so the
// operator is told the file is held, not that it is damaged.
EstadoAnalisis examinaAnalisis(const QString &ruta)
{
    if (!QFileInfo(ruta).isReadable())
        return EstadoAnalisis::Utilizable;
    const db::Formato formato = db::formatoDe(ruta);
    if (formato == db::Formato::Jet4)
        return EstadoAnalisis::Jet;
    // Checked whatever it holds: the lock of a program that is writing the
    // file (an empty one it is creating, say) is seen before its bytes.
    const std::optional<db::Error> fallo =
        db::Comprobacion::compruebaArchivo(ruta, db::Contenido{QString::fromUtf8(kEsquemaAnalisis), {}});
    using M = db::Error::Motivo;
    if (fallo && fallo->motivo() == M::Bloqueada)
        throw *fallo;
    if (fallo)
        std::fprintf(stderr, "%s [%s]\n", qPrintable(fallo->descripcion()), qPrintable(fallo->detalle()));
    if (formato != db::Formato::SQLite)
        return EstadoAnalisis::Danada;
    if (!fallo || fallo->motivo() == M::NoLegible || fallo->motivo() == M::Esquema)
        return EstadoAnalisis::Utilizable;
    return EstadoAnalisis::Danada;
}

// Moves the analysis file aside, under a name that says why and that no
// earlier copy has, with its write-ahead log, which belongs to it and must
// not be replayed into the fresh file. Returns the new name.
QString apartaAnalisis(const QString &ruta, EstadoAnalisis estado)
{
    const bool jet = estado == EstadoAnalisis::Jet;
    const QString base = ruta + (jet ? QStringLiteral(".jet-") : QStringLiteral(".danada-")) +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aparte = base;
    for (int n = 2; QFileInfo::exists(aparte) || QFileInfo::exists(aparte + QStringLiteral("-wal")); ++n)
        aparte = base + u'-' + QString::number(n);
    if (!QFile::rename(ruta, aparte))
        throw db::Error(
            jet ? QStringLiteral(
                      "La base de datos \"%1\" está en un formato que la simulación no escribe y no "
                      "se puede apartar para crear otra.")
                      .arg(ruta)
                : QStringLiteral("La base de datos \"%1\" está dañada y no se puede apartar para crear otra.")
                      .arg(ruta));
    if (QFileInfo::exists(ruta + QStringLiteral("-wal")))
        QFile::rename(ruta + QStringLiteral("-wal"), aparte + QStringLiteral("-wal"));
    QFile::remove(ruta + QStringLiteral("-shm"));
    std::fprintf(stderr, "vortane2015: %s: %s, kept as %s; a fresh one is created\n", qPrintable(ruta),
                 jet ? "in the Jet format" : "damaged", qPrintable(aparte));
    return aparte;
}

// Opens the analysis database, or creates it with its working tables when
// the file is not there. A file that could not be given its tables is
// removed again, so the next start tries afresh.
std::shared_ptr<db::Database> abreOCreaBaseAnalisis()
{
    const QString ruta = rutaBaseAnalisis();
    // A scratch file the program rewrites: a damaged one, or one in the Jet
    // format, is replaced, never worked on, and kept aside for whoever wants
    // to look at it.
    if (QFileInfo::exists(ruta)) {
        const EstadoAnalisis estado = examinaAnalisis(ruta);
        if (estado != EstadoAnalisis::Utilizable) {
            BaseAnalisisApartada = apartaAnalisis(ruta, estado);
            BaseAnalisisApartadaJet = estado == EstadoAnalisis::Jet;
        }
    }
    if (QFileInfo::exists(ruta))
        return db::Database::abre(ruta, db::Modo::LecturaEscritura);
    std::shared_ptr<db::Database> base;
    try {
        base = db::Database::crea(ruta);
        Analisis::CreaTablasAnalisis(*base);
    } catch (const db::Error &) {
        base.reset();
        QFile::remove(ruta);
        throw db::Error(QStringLiteral("No se puede crear la base de datos \"%1\".").arg(ruta));
    }
    return base;
}

// What kept AbreBaseAnalisis from the database, told in the operator's
// language when the tab first needs it, once for each opening.
std::exception_ptr falloSinBase;
bool sinBaseAvisado = false;

void anotaSinBase(const db::Error &e)
{
    MotivoSinBaseAnalisis = e.descripcion();
    falloSinBase = std::make_exception_ptr(e);
    std::fprintf(stderr, "%s\n", qPrintable(e.descripcion()));
}

// The operator learns once that the simulation has no database (once a
// run: the program opens it once).
void AvisaSinBaseAnalisis()
{
    if (sinBaseAvisado)
        return;
    sinBaseAvisado = true;
    const QString motivo = falloSinBase ? TextoFallo(falloSinBase) : MotivoSinBaseAnalisis;
    ui::dialogos().mensaje(Idioma::Literal(QStringLiteral("La simulación de concejales no está disponible: "),
                                           QStringLiteral("La simulació de regidors no està disponible: ")) +
                               motivo,
                           ui::IconoMensaje::Exclamacion);
}

// A lock that kept the database from AbreBaseAnalisis passes: each load of
// the analysis tab asks for the file again and, while the lock holds, fails
// with it, so the tab stands for no scope and says why at every click.
void ReabreSiEstabaBloqueada()
{
    if (BaseAnalisis || !EsBloqueo(falloSinBase))
        return;
    AbreBaseAnalisis();
    AvisaBaseAnalisisRenovada();
    if (!BaseAnalisis && EsBloqueo(falloSinBase))
        std::rethrow_exception(falloSinBase);
}

// The scope's ESCRUTINIO row: at municipio level through the index "Clave"
// (four keys), at any other level through "Primarykey" with the band.
std::optional<db::Recordset> FilaEscrutinioAnalisis()
{
    const int clave = ClavePorNivel(NivelAmbitoSeleccionado);
    db::Tabla tabla;
    bool encontrada = false;
    if (NivelAmbitoSeleccionado == NivelMunicipio) {
        tabla = BaseElecciones->abreTabla(QStringLiteral("ESCRUTINIO"), QStringLiteral("Clave"));
        encontrada = tabla.seek({clave, CodigoAutonomia, CodigoProvincia, CodigoMunicipio});
    } else {
        tabla = BaseElecciones->abreTabla(QStringLiteral("ESCRUTINIO"), QStringLiteral("Primarykey"));
        encontrada = tabla.seek({clave, CodigoAutonomia, CodigoProvincia, CodigoComarca, CodigoMunicipio,
                                 CodigoDistrito, TramoSeleccionado});
    }
    if (!encontrada)
        return std::nullopt;
    return tabla.registro();
}

std::int32_t entero(const db::Recordset &fila, const char *campo)
{
    return static_cast<std::int32_t>(fila.valor(QLatin1String(campo)).toLongLong());
}

// Reads the scope's count into the module totals; a scope without a count
// row reads as zeros. Shows its counted percentage on the main window, or none.
std::optional<db::Recordset> LeeTotalesAmbito()
{
    std::optional<db::Recordset> fila = FilaEscrutinioAnalisis();
    Analisis::CensoAnalisis = Analisis::VotosValidosReales = Analisis::ConcejalesAnalisis = 0;
    ponEscrutadoAmbito(fila ? fila->valor(QStringLiteral("PCENSO_ACT")) : QVariant());
    if (!fila)
        return fila;
    Analisis::CensoAnalisis = entero(*fila, "CENSO_ACT");
    Analisis::VotosValidosReales = entero(*fila, "VCAND_ACT") + entero(*fila, "VBLAN_ACT");
    Analisis::ConcejalesAnalisis = entero(*fila, "Esca_ACT");
    return fila;
}

// Band of the municipios whose councils are elected on open lists.
const QLatin1String kTramoListasAbiertas("1");

// Whether the scope is a municipio that elects its council on open lists.
// Its count row carries its own band: AMBITOS is keyed with the comarca as
// well, which the key of a municipio reached from a map leaves as "00".
bool EsDeListasAbiertas(const std::optional<db::Recordset> &fila)
{
    return NivelAmbitoSeleccionado == NivelMunicipio && fila &&
           fila->texto(QStringLiteral("TRAMO")).trimmed() == kTramoListasAbiertas;
}

// Shows why the seats are not allocated, right under the grid's last row,
// as a note on them; hides it for a scope that is allocated.
void MuestraAvisoListasAbiertas(QLabel *aviso, const QWidget *rejilla, bool abiertas)
{
    aviso->setText(abiertas ? TextoListasAbiertas() : QString());
    if (abiertas) {
        aviso->move(aviso->x(), rejilla->geometry().bottom() + 1 + ui::tw(120));
        aviso->resize(aviso->width(), aviso->heightForWidth(aviso->width()));
    }
    aviso->setVisible(abiertas);
}

// Census, valid votes and their share of the census, as both windows show them.
void MuestraCifrasReales(QLabel *censo, QLabel *validos, QLabel *porcentajeValidos)
{
    Analisis::PorcentajeVotosReales =
        Analisis::Porcentaje(Analisis::VotosValidosReales, Analisis::CensoAnalisis);
    censo->setText(fmt::formatea(double(Analisis::CensoAnalisis), kCuentas));
    validos->setText(fmt::formatea(double(Analisis::VotosValidosReales), kCuentas));
    porcentajeValidos->setText(porcentaje(Analisis::PorcentajeVotosReales, kPorcentaje));
}

// Keeps a window disabled while it loads.
class VentanaCargando
{
  public:
    explicit VentanaCargando(QWidget *w) : w_(w) { w_->setEnabled(false); }
    ~VentanaCargando() { w_->setEnabled(true); }
    VentanaCargando(const VentanaCargando &) = delete;
    VentanaCargando &operator=(const VentanaCargando &) = delete;

  private:
    QWidget *w_;
};

// Gives a grid the widths of its rulers col(0..) and, up to the height of
// the ruler row, the height of its rows.
void DimensionaAnalisis(ui::Rejilla *rejilla, int filas, const QPushButton *fila,
                        const QPushButton *const *reglas, int columnas, bool fijaAncho)
{
    QVector<int> w;
    for (int i = 0; i < columnas; ++i)
        w << reglas[i]->width();
    int total = 0;
    for (int x : w)
        total += x;
    ui::dimensionaRejilla(*rejilla, filas, fila->height(), w, fijaAncho ? total : -1);
}

} // namespace

QString ClaveEnlaceElecciones()
{
    QString clave;
    if (settings::LeeValorRegistro(QStringLiteral("ClaveEnlaceElecciones"), clave) == settings::kExito &&
        !clave.isEmpty())
        return clave;
    return ClaveBaseDatos();
}

void AbreBaseAnalisis()
{
    BaseAnalisis.reset();
    MotivoSinBaseAnalisis.clear();
    falloSinBase = nullptr;
    sinBaseAvisado = false;
    BaseAnalisisApartada.clear();
    BaseAnalisisApartadaJet = false;
    try {
        BaseAnalisis = abreOCreaBaseAnalisis();
    } catch (const db::Error &e) {
        anotaSinBase(e);
        return;
    }
    // Its tables are working copies rewritten at every load and allocation:
    // a commit goes to a write-ahead log without waiting for the disk (which
    // took milliseconds per allocation), and only the log's checkpoints sync.
    // Where the log cannot be kept the file goes on in its own mode.
    try {
        BaseAnalisis->ejecutaScript(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL"));
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.descripcion()));
    }
    // Without both links no load of the analysis tab can work, and its
    // statements would fail on tables missing from "analisis.mdb", which
    // would be blamed for it: the tab says instead what kept the links from
    // the election file (a wrong link password, a damaged file), naming it.
    try {
        BaseAnalisis->adjunta(uneRuta(RutaDatos, FicheroElecciones), QStringLiteral("elecciones"),
                              ClaveEnlaceElecciones(), EsquemaElecciones());
        for (const char *tabla : {"CANDIDATURAS", "RESULTADOS"})
            BaseAnalisis->vinculaTabla(QLatin1String(tabla), QStringLiteral("elecciones"),
                                       QLatin1String(tabla));
    } catch (const db::Error &e) {
        anotaSinBase(e);
        BaseAnalisis.reset();
    }
}

void AvisaBaseAnalisisRenovada()
{
    if (BaseAnalisisApartada.isEmpty())
        return;
    const QString texto = Idioma::Texto(BaseAnalisisApartadaJet ? 11570 : 11560);
    ui::dialogos().mensaje(texto.arg(rutaBaseAnalisis(), BaseAnalisisApartada),
                           ui::IconoMensaje::Exclamacion);
    BaseAnalisisApartada.clear();
}

void AvisaFalloSimulacion(const db::Error &error)
{
    std::fprintf(stderr, "%s\n", qPrintable(error.descripcion()));
    QString texto =
        Idioma::Literal(QStringLiteral("No se ha podido guardar la simulación en la base de datos "
                                       "\"%1\"."),
                        QStringLiteral("No s'ha pogut desar la simulació a la base de dades \"%1\"."))
            .arg(rutaBaseAnalisis());
    // A file another program holds: the operator can end that program and try again.
    if (error.motivo() == db::Error::Motivo::Bloqueada)
        texto += u'\n' + TextoFallo(std::make_exception_ptr(error));
    ui::dialogos().mensaje(texto, ui::IconoMensaje::Exclamacion);
}

QString TextoListasAbiertas()
{
    return Idioma::Texto(10620);
}

// ---------------------------------------------------------------- simulation load

void PreparaSimulacion()
{
    ReabreSiEstabaBloqueada();
    F_Analisis *w = F_Analisis::carga();
    ui::CursorEspera espera;
    {
        const VentanaCargando cargando(w);
        ClavesCargadasFichas[3] = CodigoAmbitoSeleccionado;
        ClavesCargadasAnalisis[0] = CodigoAmbitoSeleccionado;
        w->Bt_Concejales->setText(QStringLiteral("Concejales"));
        w->Bt_Concejales->setToolTip(QStringLiteral("Calcula nuevos concejales"));
        w->Bt_Distancia->setToolTip(QStringLiteral("Distancia al último concejal asignado"));
        w->Bt_Distancia->setVisible(NivelAmbitoSeleccionado == NivelMunicipio);
        AmbitoCambiado = true;
        DescomponeCodigoAmbito();
        w->Label3[2]->setText(QStringLiteral("Concejales a elegir"));
        w->Label3[8]->setText(QStringLiteral("Concejales"));
        w->Label3[11]->setText(QStringLiteral("Concejales"));

        const std::optional<db::Recordset> fila = LeeTotalesAmbito();
        w->ListasAbiertas = EsDeListasAbiertas(fila);
        if (fila && !fila->esNulo(QStringLiteral("PEXCLUSION"))) {
            const double pexclusion = fila->valor(QStringLiteral("PEXCLUSION")).toDouble();
            w->lb_exclusion->setText(QLocale().toString(pexclusion));
            w->exclusion->setValor(pexclusion);
        }
        NombreAmbitoSeleccionado = ObtenNombreAmbito();
        w->Lb_Ambito->setText(NombreAmbitoSeleccionado);
        Analisis::VotosValidosSimulados = Analisis::VotosValidosReales;

        MuestraCifrasReales(w->Lb_Censo_r, w->Lb_vvotos_r, w->Lb_pvotos_r);
        w->Lb_censo_s->setText(w->Lb_Censo_r->text());
        w->Lb_vvotos_s->setText(w->Lb_vvotos_r->text());
        w->Lb_pvotos_s->setText(w->Lb_pvotos_r->text());
        w->Lb_concejales_r->setText(fmt::formatea(double(Analisis::ConcejalesAnalisis), kCuentas));
        // A provincia or the total elects thousands: the field shows them as
        // they are, up to what an allocation takes.
        w->esca_a_elegir->setRango(
            1, std::max(350, std::min(int(Analisis::ConcejalesAnalisis), Analisis::kEscanosMaximos)));
        w->esca_a_elegir->setValor(
            std::clamp(int(Analisis::ConcejalesAnalisis), 1, Analisis::kEscanosMaximos));

        w->Data1.Database = BaseAnalisis;
        w->Data1.Parametros.clear();
        if (!BaseAnalisis) {
            w->Data1.RecordSource.clear();
            w->Data1.Refresh();
            AvisaSinBaseAnalisis();
        } else {
            const bool municipio = NivelAmbitoSeleccionado == NivelMunicipio;
            const QVariant validos = Analisis::VotosValidosReales;
            QString sql = QStringLiteral(
                "INSERT INTO SIMULACION (AUTONOMIA,PROVINCIA,MUNICIPIO,CANDIDATURA,DENOMINACION,"
                "VOTOS_R,PVOTOS_R,ESCA_R,VOTOS_S,PVOTOS_S,ESCA_S) "
                "SELECT R.AUTONOMIA,R.PROVINCIA,R.MUNICIPIO,R.CANDIDATURA,C.DENOMINACION,"
                "R.VOTOS_ACT,IIF(? = 0, 0, 100.0*R.VOTOS_ACT/?),R.ESCA_ACT,"
                "R.VOTOS_ACT,IIF(? = 0, 0, 100.0*R.VOTOS_ACT/?),R.ESCA_ACT "
                "FROM RESULTADOS AS R, CANDIDATURAS AS C "
                "WHERE R.AUTONOMIA = ? AND R.PROVINCIA = ? AND R.COMARCA = ? AND R.MUNICIPIO = ? AND "
                "R.DISTRITO = ? AND R.CANDIDATURA <> '3999' AND R.CANDIDATURA <> '3998' AND ");
            // The share of the valid votes is written twice, real and simulated.
            QVariantList p{validos,         validos,       validos,         validos,       CodigoAutonomia,
                           CodigoProvincia, CodigoComarca, CodigoMunicipio, CodigoDistrito};
            if (HayFiltroTramo()) {
                sql += QStringLiteral("R.TRAMO = ? AND ");
                p << TramoSeleccionado;
            }
            sql += QStringLiteral("R.CANDIDATURA = C.CANDIDATURA ");
            sql += municipio ? QStringLiteral("ORDER BY R.ESCA_ACT DESC, R.ESCA_ANT DESC, R.VOTOS_ACT DESC, "
                                              "R.VOTOS_ANT DESC")
                             : QStringLiteral("ORDER BY R.VOTOS_ACT DESC, R.VOTOS_ANT DESC");
            {
                db::Transaccion transaccion(*BaseAnalisis);
                BaseAnalisis->ejecuta(QStringLiteral("DELETE FROM SIMULACION"));
                BaseAnalisis->ejecuta(sql, p);
                transaccion.commit();
            }
            // Rows of equal figures keep the order they were inserted in.
            w->Data1.RecordSource =
                QStringLiteral(
                    "SELECT AUTONOMIA,PROVINCIA,MUNICIPIO,CANDIDATURA,'> ' || DENOMINACION AS NOMBRE,"
                    "VOTOS_R,PVOTOS_R,ESCA_R AS CONCEJALES_R,VOTOS_S,PVOTOS_S,ESCA_S AS CONCEJALES_S,"
                    "rowid AS ID_FILA FROM SIMULACION ") +
                (NivelAmbitoSeleccionado == NivelAutonomia
                     ? QStringLiteral("ORDER BY ESCA_R DESC, VOTOS_R DESC, rowid")
                     : QStringLiteral("ORDER BY VOTOS_R DESC, rowid"));
            w->Data1.Refresh();
        }
        w->vinculaFilas();
        paso([&] {
            DimensionaAnalisis(w->Grid_analisis, w->Data1.Recordset.recordCount(), w->row, w->col.data(), 8,
                               false);
        });
        MuestraAvisoListasAbiertas(w->Lb_listas_abiertas, w->Grid_analisis, w->ListasAbiertas);
    }
    w->Grid_analisis->show();
    w->show();
}

// ---------------------------------------------------------------- allocation

void RepartoConcejales()
{
    F_Analisis *w = F_Analisis::instancia();
    if (!w || !w->Data1.Database || w->Data1.Recordset.recordCount() == 0)
        return;
    // Open lists: the seats shown are the ones elected, and stay so; only
    // the percentages follow the votes moved.
    const bool reparte = !w->ListasAbiertas;
    // A click on a button has run the check of the field it took the focus
    // from; any other road gets it here, when the fields are used.
    if (reparte)
        for (ui::CajaNumerica *campo : {w->esca_a_elegir, w->exclusion})
            campo->acota();
    const qint64 n = qint64(w->esca_a_elegir->valor());
    const int t = int(w->exclusion->valor());
    ui::CursorEspera espera(reparte && n > kEscanosSinEspera);
    const QModelIndex actual = w->Grid_analisis->currentIndex();
    {
        const int filas = w->Data1.Recordset.recordCount();
        db::Database &base = *w->Data1.Database;
        // Columns looked up once, not once a row.
        const int cCandidatura = w->Data1.Recordset.columnaDe(QStringLiteral("CANDIDATURA"));
        const int cVotos = w->Data1.Recordset.columnaDe(QStringLiteral("VOTOS_S"));
        const int cConcejales = w->Data1.Recordset.columnaDe(QStringLiteral("CONCEJALES_S"));
        const int cPorcentaje = w->Data1.Recordset.columnaDe(QStringLiteral("PVOTOS_S"));
        QVector<Analisis::FilaReparto> reparto;
        reparto.reserve(filas);
        for (int i = 0; i < filas; ++i)
            reparto.append({w->Data1.Recordset.valor(i, cCandidatura).toString(),
                            w->Data1.Recordset.valor(i, cVotos).toLongLong()});
        const QVector<int> escanos =
            reparte ? Analisis::AsignaEscanos(base, reparto, Analisis::VotosValidosSimulados, n, t)
                    : QVector<int>();
        // Only the figures that change are written (a first allocation
        // mostly gives the real seats back), all in one write to disk; a
        // failure leaves SIMULACION as it was.
        struct Cambio {
            int fila;
            const char *campo;
            QVariant valor;
        };
        QVector<Cambio> cambios;
        const db::Recordset &rs = w->Data1.Recordset;
        for (int i = 0; i < filas; ++i) {
            const QVariant concejales = rs.valor(i, cConcejales);
            if (reparte && (concejales.isNull() || concejales.toLongLong() != escanos[i]))
                cambios.append({i, "CONCEJALES_S", escanos[i]});
            const double porcentaje = Analisis::Porcentaje(reparto[i].votos, Analisis::VotosValidosSimulados);
            const QVariant actual = rs.valor(i, cPorcentaje);
            if (actual.isNull() || actual.toDouble() != porcentaje)
                cambios.append({i, "PVOTOS_S", porcentaje});
        }
        // Only the rows written need the grid kept from painting: freezing
        // and thawing it touches each of its parts, which costs more than
        // an allocation that gives the seats it shows.
        if (!cambios.isEmpty()) {
            const RejillaCongelada congelada(w->Grid_analisis);
            db::Transaccion transaccion(base);
            for (const Cambio &c : cambios)
                w->escribe(c.fila, QLatin1String(c.campo), c.valor);
            transaccion.commit();
        }
    }
    // Rewriting figures keeps the grid's current row; putting it back when
    // it is still there would only select it again.
    if (actual.isValid() && w->Grid_analisis->currentIndex() != actual)
        w->Grid_analisis->setCurrentIndex(actual);
}

// ---------------------------------------------------------------- distance load

void CalculaDistancia()
{
    ReabreSiEstabaBloqueada();
    F_Distancia *w = F_Distancia::carga();
    ui::CursorEspera espera;
    {
        const RejillaCongelada congelada(w->Grid_votos);
        ClavesCargadasFichas[3] = CodigoAmbitoSeleccionado;
        ClavesCargadasAnalisis[1] = CodigoAmbitoSeleccionado;
        AmbitoCambiado = true;
        DescomponeCodigoAmbito();

        const std::optional<db::Recordset> fila = LeeTotalesAmbito();
        w->ListasAbiertas = EsDeListasAbiertas(fila);
        // The municipio's own threshold, else the law's for every council.
        const int umbral = fila && !fila->esNulo(QStringLiteral("PEXCLUSION"))
                               ? qRound(fila->valor(QStringLiteral("PEXCLUSION")).toDouble())
                               : Analisis::kUmbralMunicipal;
        w->Lb_Ambito->setText(ObtenNombreAmbito());
        MuestraCifrasReales(w->Lb_Censo_r, w->Lb_vvotos_r, w->Lb_pvotos_r);
        w->Lb_esca_r->setText(fmt::formatea(double(Analisis::ConcejalesAnalisis), kCuentas));

        w->Data1.Database = BaseAnalisis;
        if (!BaseAnalisis) {
            w->Data1.RecordSource.clear();
            w->Data1.Parametros.clear();
            w->Data1.Refresh();
            AvisaSinBaseAnalisis();
        } else {
            QString sql = QStringLiteral(
                "SELECT R.PROVINCIA, R.MUNICIPIO, R.CANDIDATURA, '> ' || C.DENOMINACION AS DENOMINACION,"
                " R.VOTOS_ACT, R.ESCA_ACT FROM RESULTADOS AS R, CANDIDATURAS AS C"
                " WHERE R.CLAVE = ? AND R.AUTONOMIA = ? AND R.PROVINCIA = ? AND R.MUNICIPIO = ?"
                " AND R.CANDIDATURA <> '3999' AND R.CANDIDATURA <> '3998' AND ");
            QVariantList p{ClavePorNivel(NivelAmbitoSeleccionado), CodigoAutonomia, CodigoProvincia,
                           CodigoMunicipio};
            if (HayFiltroTramo()) {
                sql += QStringLiteral("R.TRAMO = ? AND ");
                p << TramoSeleccionado;
            }
            // Of lists with equal votes, the one a draw gave the seat comes
            // first, as the allocation's last rule of a tie needs.
            sql += QStringLiteral("R.CANDIDATURA = C.CANDIDATURA ORDER BY R.VOTOS_ACT DESC, R.ESCA_ACT DESC");
            const db::Recordset origen = BaseAnalisis->consulta(sql, p);
            QVector<Analisis::FilaReparto> filas;
            QVector<int> escanos;
            for (int i = 0; i < origen.recordCount(); ++i) {
                filas.append({origen.valor(i, 2).toString(),
                              origen.valor(i, QStringLiteral("VOTOS_ACT")).toLongLong()});
                escanos.append(origen.valor(i, QStringLiteral("ESCA_ACT")).toInt());
            }
            // No quotient of list votes stands for an open-list seat: without
            // them every distance is left empty.
            const bool cocientes = !w->ListasAbiertas;
            const QVector<std::optional<qint64>> distancias =
                cocientes
                    ? Analisis::DistanciasUltimoEscano(filas, escanos, Analisis::VotosValidosReales, umbral)
                    : QVector<std::optional<qint64>>(filas.size());
            {
                db::Transaccion transaccion(*BaseAnalisis);
                BaseAnalisis->ejecuta(QStringLiteral("DELETE FROM VOTOS_ESCAÑO"));
                for (int i = 0; i < origen.recordCount(); ++i) {
                    const qint64 votos = filas[i].votos;
                    // Row i is rowid i + 1, for the distances below.
                    BaseAnalisis->ejecuta(
                        QStringLiteral(
                            "INSERT INTO VOTOS_ESCAÑO (rowid,PROVINCIA,MUNICIPIO,CANDIDATURA,DENOMINACION,"
                            "VOTOS,ESCAÑOS,ULT_ESCA,SIN_ESCA) VALUES (?,?,?,?,?,?,?,?,?)"),
                        {i + 1, origen.valor(i, 0), origen.valor(i, 1), origen.valor(i, 2),
                         origen.valor(i, 3), origen.valor(i, QStringLiteral("VOTOS_ACT")),
                         origen.valor(i, QStringLiteral("ESCA_ACT")),
                         cocientes ? Analisis::VotosPorEscano(votos, escanos[i]) : QVariant(),
                         cocientes ? QVariant(Analisis::VotosSinEscano(votos, escanos[i])) : QVariant()});
                }
                transaccion.commit();
            }
            // The distances are worked out from the exact quotients, not the
            // rounded ones the table keeps, and reach the query as values of
            // its own; the row (NULL, NULL) stands for none and meets no row.
            QString valores = QStringLiteral("(NULL, NULL)");
            w->Data1.Parametros.clear();
            for (int i = 0; i < distancias.size(); ++i) {
                if (!distancias[i])
                    continue;
                valores += QStringLiteral(", (?, ?)");
                w->Data1.Parametros << i + 1 << *distancias[i];
            }
            w->Data1.RecordSource =
                QStringLiteral("WITH D (FILA, DISTANCIA) AS (VALUES ") + valores +
                QStringLiteral(
                    ") SELECT CANDIDATURA,DENOMINACION,VOTOS,ESCAÑOS AS CONCEJALES,ULT_ESCA AS ULT_CONCE,"
                    "SIN_ESCA AS SIN_CONCE,D.DISTANCIA AS DISTANCIA "
                    "FROM VOTOS_ESCAÑO AS V LEFT JOIN D ON D.FILA = V.rowid ORDER BY V.rowid");
            w->Data1.Refresh();
        }
        vinculaRejilla(w->Grid_votos, w->Data1.Recordset);
        DimensionaAnalisis(w->Grid_votos, w->Data1.Recordset.recordCount(), w->row, w->col.data(), 7, true);
        MuestraAvisoListasAbiertas(w->Lb_listas_abiertas, w->Grid_votos, w->ListasAbiertas);
    }
    w->show();
}

ui::Boton3D *creaBotonSubvistaAnalisis(QWidget *ventana, const QString &nombre, const QString &texto,
                                       std::int16_t destino)
{
    auto *boton = new ui::Boton3D(nombre, ventana);
    boton->setText(texto);
    QObject::connect(boton, &QAbstractButton::clicked, ventana, [destino] {
        const AccionExclusiva accion;
        if (accion.ocupada())
            return;
        SubvistaAnalisisMostrada = static_cast<std::int16_t>(1 - destino);
        SubvistaAnalisis = destino;
        ui::CursorEspera espera;
        if (servicios().MuestraVistaAvisando)
            servicios().MuestraVistaAvisando();
    });
    return boton;
}

} // namespace General
