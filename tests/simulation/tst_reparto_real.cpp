// "Concejales" of the simulation, pressed on every municipio of the sample
// data set with the real votes, the real seats to elect and a 5 % threshold,
// against the official councillors of 2015: where lists are closed (bands 2
// to 5, more than 250 inhabitants) the D'Hondt allocation gives them; where
// they are open (band 1) the councillors elected stay, and the operator is
// told why. Then the distance view of every municipio: the votes each list
// lacks for one seat more, against a computation of their own.

#include "estado/General.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/db/Database.h"
#include "platform/settings/Ajustes.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/CajaNumerica.h"
#include "platform/ui/DialogosGuionados.h"
#include "simulation/Analisis.h"
#include "simulation/F_Analisis.h"
#include "simulation/F_Distancia.h"
#include "simulation/Simulacion.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace General;

namespace
{

// A list of a municipio as the distance view shows it, in its order.
struct Lista {
    qint64 votos = 0;
    qint64 escanos = 0;
};

// Whether a list's quotient a/b, of v votes and at row i, comes before c/d,
// of w votes and at row j, in a D'Hondt allocation: the greater, then the
// one of more votes, then the first.
bool antes(qint64 a, qint64 b, qint64 v, int i, qint64 c, qint64 d, qint64 w, int j)
{
    if (a * d != c * b)
        return a * d > c * b;
    return v != w ? v > w : i < j;
}

bool pasa(qint64 votos, qint64 validos, int umbral)
{
    return votos > 0 && votos * 100 >= umbral * validos;
}

// The votes list l, not that of the last seat, lacks for one seat more,
// worked out on its own: its quotient with one seat more must come before
// the (n - seats)-th best quotient of the other lists still in play, and it
// must reach the threshold. Added votes raise the valid votes, so the
// others fall under the threshold one by one: each span of votes between
// two such falls has its own rival quotient.
qint64 distanciaEsperada(const QList<Lista> &listas, int l, qint64 validos, int umbral)
{
    qint64 n = 0;
    for (const Lista &x : listas)
        n += x.escanos;
    const qint64 v = listas[l].votos, s = listas[l].escanos;
    qint64 umbralPropio = std::max<qint64>(0, 1 - v);
    if (umbral * validos > 100 * v)
        umbralPropio = std::max(umbralPropio, (umbral * validos - 100 * v + 99 - umbral) / (100 - umbral));
    QList<qint64> caidas{0}; // votes added from which one more list is out
    for (int j = 0; j < listas.size() && umbral > 0; ++j)
        if (j != l && pasa(listas[j].votos, validos, umbral))
            caidas << (100 * listas[j].votos - umbral * validos) / umbral + 1;
    std::sort(caidas.begin(), caidas.end());
    for (int k = 0; k < caidas.size(); ++k) {
        const qint64 desde = caidas[k];
        struct Cociente {
            qint64 votos, divisor;
            int fila;
        };
        QList<Cociente> rivales;
        for (int j = 0; j < listas.size(); ++j)
            if (j != l && pasa(listas[j].votos, validos + desde, umbral))
                for (qint64 d = 1; d <= n; ++d)
                    rivales.append({listas[j].votos, d, j});
        std::sort(rivales.begin(), rivales.end(), [](const Cociente &a, const Cociente &b) {
            return antes(a.votos, a.divisor, a.votos, a.fila, b.votos, b.divisor, b.votos, b.fila);
        });
        qint64 x = 0;
        if (rivales.size() >= n - s) {
            const Cociente &t = rivales[n - s - 1];
            // The least x with (v + x) / (s + 1) >= t, then past a lost tie.
            x = std::max<qint64>(0, ((s + 1) * t.votos + t.divisor - 1) / t.divisor - v);
            if (!antes(v + x, s + 1, v + x, l, t.votos, t.divisor, t.votos, t.fila))
                ++x;
        }
        x = std::max({x, desde, umbralPropio});
        if (k + 1 == caidas.size() || x < caidas[k + 1])
            return x;
    }
    return -1;
}

// The list of the last seat: of the quotients of the seats held, the one
// every other comes before.
int ultimoEscano(const QList<Lista> &listas)
{
    int u = -1;
    for (int j = 0; j < listas.size(); ++j)
        if (listas[j].escanos > 0 && (u < 0 || antes(listas[u].votos, listas[u].escanos, listas[u].votos, u,
                                                     listas[j].votos, listas[j].escanos, listas[j].votos, j)))
            u = j;
    return u;
}

} // namespace

class TstRepartoReal : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    ui::DialogosGuionados *dialogos = nullptr;

  private slots:
    void initTestCase()
    {
        QString clave;
        auto base = fixtures::abreBaseMuestra(&clave);
        // The build makes the sample data before this test: its absence is a
        // fault to see, not a reason to pass.
        QVERIFY2(base, "the sample data set is missing");
        fixtures::preparaPrograma(base);
        dialogos = &ui::instalaDialogosGuionados();
        // The simulation works in an analysis database of its own, beside
        // nothing of the sample set.
        const QString ini = dir.filePath(QStringLiteral("ajustes.ini"));
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[General]\nClaveEnlaceElecciones=%1\n").arg(clave).toUtf8());
        f.close();
        settings::estableceFichero(ini);
        RutaDatos = QFileInfo(base->ruta()).absolutePath() + QLatin1Char('/');
        RutaAnalisis = dir.path() + QLatin1Char('/');
        FicheroElecciones = QStringLiteral("Vortane2015.mdb");
        AbreBaseAnalisis();
        QVERIFY(BaseAnalisis);
    }
    void cleanupTestCase()
    {
        F_Analisis::descarga();
        F_Distancia::descarga();
        BaseAnalisis.reset();
        BaseElecciones.reset();
        TablaAmbitos.reset();
        settings::estableceFichero(QString());
    }

    void concejalesOficiales()
    {
        db::Recordset municipios = BaseElecciones->consulta(QStringLiteral(
            "SELECT E.AUTONOMIA || E.PROVINCIA || E.COMARCA || E.MUNICIPIO || E.DISTRITO AS CODIGO,"
            " A.NOMBRE, A.TRAMO FROM ESCRUTINIO AS E JOIN AMBITOS AS A ON A.AUTONOMIA = E.AUTONOMIA AND"
            " A.PROVINCIA = E.PROVINCIA AND A.COMARCA = E.COMARCA AND A.MUNICIPIO = E.MUNICIPIO AND"
            " A.DISTRITO = E.DISTRITO WHERE E.CLAVE = 3 ORDER BY CODIGO"));
        QCOMPARE(municipios.recordCount(), 947);
        QStringList distintos, malAvisados;
        int abiertas = 0;
        for (; !municipios.eof(); municipios.moveNext()) {
            const QString nombre = municipios.texto(QStringLiteral("NOMBRE"));
            const bool abierta = municipios.texto(QStringLiteral("TRAMO")) == QLatin1String("1");
            abiertas += abierta;
            fixtures::eligeAmbito(municipios.texto(QStringLiteral("CODIGO")), NivelMunicipio);
            PreparaSimulacion();
            F_Analisis *w = F_Analisis::instancia();
            w->exclusion->setValor(5);
            const qsizetype mensajes = dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje).size();
            w->Bt_Concejales->click();
            const qsizetype nuevos = dialogos->llamadasDe(ui::LlamadaDialogo::Mensaje).size() - mensajes;
            if (w->ListasAbiertas != abierta || w->Lb_listas_abiertas->isHidden() == abierta ||
                nuevos != (abierta ? 1 : 0))
                malAvisados << nombre;
            const db::Recordset &rs = w->Data1.Recordset;
            QVERIFY(rs.recordCount() > 0);
            bool distinto = false;
            for (int i = 0; i < rs.recordCount(); ++i)
                distinto = distinto || rs.valor(i, QStringLiteral("CONCEJALES_S")).toInt() !=
                                           rs.valor(i, QStringLiteral("CONCEJALES_R")).toInt();
            // Nor does the analysis file hold other seats than the screen.
            distinto =
                distinto ||
                BaseAnalisis
                        ->consulta(QStringLiteral("SELECT COUNT(*) FROM SIMULACION WHERE ESCA_S <> ESCA_R"))
                        .valor(0, 0)
                        .toInt() != 0;
            if (distinto)
                distintos << nombre;
        }
        if (!distintos.isEmpty())
            qWarning("Seats differ from the official councillors in: %s",
                     qPrintable(distintos.join(QStringLiteral(", "))));
        QCOMPARE(distintos, QStringList());
        QCOMPARE(malAvisados, QStringList());
        QCOMPARE(abiertas, 188);
    }

    // Every municipio of closed lists: each list's distance is the one
    // worked out above, x votes more (and x more valid votes) win it one
    // seat more under the program's allocation and x - 1 do not; the list
    // of the last seat alone shows 0. The rows' seats are the allocation's
    // of their votes, and the votes per seat the exact ones rounded. Open
    // lists show no distance.
    void distanciasOficiales()
    {
        db::Recordset municipios = BaseElecciones->consulta(QStringLiteral(
            "SELECT E.AUTONOMIA || E.PROVINCIA || E.COMARCA || E.MUNICIPIO || E.DISTRITO AS CODIGO,"
            " A.NOMBRE, A.TRAMO, E.VCAND_ACT + E.VBLAN_ACT AS VALIDOS, E.PEXCLUSION FROM ESCRUTINIO AS E"
            " JOIN AMBITOS AS A ON A.AUTONOMIA = E.AUTONOMIA AND A.PROVINCIA = E.PROVINCIA AND"
            " A.COMARCA = E.COMARCA AND A.MUNICIPIO = E.MUNICIPIO AND A.DISTRITO = E.DISTRITO"
            " WHERE E.CLAVE = 3 ORDER BY CODIGO"));
        QStringList fallos;
        int cerradas = 0;
        for (; !municipios.eof(); municipios.moveNext()) {
            const QString nombre = municipios.texto(QStringLiteral("NOMBRE"));
            fixtures::eligeAmbito(municipios.texto(QStringLiteral("CODIGO")), NivelMunicipio);
            CalculaDistancia();
            const db::Recordset &rs = F_Distancia::instancia()->Data1.Recordset;
            if (municipios.texto(QStringLiteral("TRAMO")) == QLatin1String("1")) {
                for (int i = 0; i < rs.recordCount(); ++i)
                    if (!rs.valor(i, QStringLiteral("DISTANCIA")).isNull())
                        fallos << nombre + QStringLiteral(": a distance on open lists");
                continue;
            }
            ++cerradas;
            const qint64 validos = municipios.valor(QStringLiteral("VALIDOS")).toLongLong();
            const int umbral = municipios.valor(QStringLiteral("PEXCLUSION")).toInt();
            QList<Lista> listas;
            QVector<Analisis::FilaReparto> filas;
            QVector<int> oficiales;
            qint64 total = 0;
            for (int i = 0; i < rs.recordCount(); ++i) {
                listas.append({rs.valor(i, QStringLiteral("VOTOS")).toLongLong(),
                               rs.valor(i, QStringLiteral("CONCEJALES")).toLongLong()});
                filas.append({rs.valor(i, QStringLiteral("CANDIDATURA")).toString(), listas.last().votos});
                oficiales.append(int(listas.last().escanos));
                total += listas.last().escanos;
            }
            const auto reparto = [&](int fila, qint64 mas) {
                QVector<Analisis::FilaReparto> f = filas;
                f[fila].votos += mas;
                return Analisis::RepartoDHondt(f, validos + mas, total, umbral);
            };
            const Analisis::Reparto real = reparto(0, 0);
            if (real.escanos != oficiales)
                fallos << nombre + QStringLiteral(": the allocation of its votes is not its seats");
            const int ultimo = ultimoEscano(listas);
            int ceros = 0;
            for (int i = 0; i < rs.recordCount(); ++i) {
                const QString lista = QStringLiteral("%1, %2: ").arg(nombre).arg(i + 1);
                const qint64 v = listas[i].votos, s = listas[i].escanos;
                // Nearest whole numbers of the exact quotients.
                if (s > 0 && qAbs(2 * (rs.valor(i, QStringLiteral("ULT_CONCE")).toLongLong() * s - v)) > s)
                    fallos << lista + QStringLiteral("votes per seat");
                if (qAbs(2 * (rs.valor(i, QStringLiteral("SIN_CONCE")).toLongLong() * (s + 1) - v)) > s + 1)
                    fallos << lista + QStringLiteral("votes per seat with one more");
                if (rs.valor(i, QStringLiteral("DISTANCIA")).isNull()) {
                    fallos << lista + QStringLiteral("no distance");
                    continue;
                }
                const qint64 x = rs.valor(i, QStringLiteral("DISTANCIA")).toLongLong();
                const qint64 esperada = i == ultimo ? 0 : distanciaEsperada(listas, i, validos, umbral);
                if (x != esperada)
                    fallos << lista + QStringLiteral("%1 shown, %2 lacking").arg(x).arg(esperada);
                if (x == 0) {
                    ++ceros;
                    if (real.ultimo != i)
                        fallos << lista + QStringLiteral("0 without the last seat");
                } else if (reparto(i, x).escanos[i] <= s || reparto(i, x - 1).escanos[i] > s) {
                    fallos << lista + QStringLiteral("%1 votes are not the fewest for one seat more").arg(x);
                }
            }
            if (ceros != 1)
                fallos << nombre + QStringLiteral(": %1 lists at 0").arg(ceros);
        }
        QCOMPARE(fallos, QStringList());
        QCOMPARE(cerradas, 759);
    }
};

QTEST_MAIN(TstRepartoReal)
#include "tst_reparto_real.moc"
