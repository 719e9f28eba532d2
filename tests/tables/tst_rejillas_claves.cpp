// The turnout and candidature grid statements join AMBITOS on its whole key.
// The statements they replaced, kept here as the reference, must give the
// same rows in the same order for every scope of the sample data set.
#include "estado/General.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/db/Database.h"
#include "tables/F_Candidatura.h"
#include "tables/F_Participacion.h"
#include "ventanas/Controles.h"

#include <QSet>
#include <QtTest>

using namespace General;

namespace
{

// The earlier turnout statement, for the levels whose join changed.
QString participacionAnterior(int nivel, bool tramo)
{
    // The figures go through the same damaged-figure filters as the loader's;
    // what is compared is the rows the joins pick and their order.
    QString q = QStringLiteral("SELECT '> ' || AMBITOS.NOMBRE AS NOMBRE, CUENTA(ESCRUTINIO.CENSO_ACT) AS C1, "
                               "%1/100.0 AS C2, CUENTA(ESCRUTINIO.CENSO_ANT) AS C3, %2/100.0 AS C4, ")
                    .arg(controles::cifraEscrutinio(QStringLiteral("ESCRUTINIO.PVOTOS_ACT")),
                         controles::cifraEscrutinio(QStringLiteral("ESCRUTINIO.PVOTOS_ANT")));
    // Both branches put the band placeholder after the two ESCRUTINIO keys and before the two
    // AMBITOS keys, so the new statement's parameter list binds to this text in the same order.
    const QString filtro = tramo ? QStringLiteral(" AND ESCRUTINIO.TRAMO = ?") : QString();
    // The comarca branch keys only on autonomía and comarca, and its join leaves PROVINCIA out;
    // this is the source of the extra rows that conSuNombre drops.
    if (nivel == NivelComarca)
        return q +
               QStringLiteral(
                   "ESCRUTINIO.AUTONOMIA, ESCRUTINIO.PROVINCIA, ESCRUTINIO.COMARCA, ESCRUTINIO.MUNICIPIO, "
                   "ESCRUTINIO.DISTRITO FROM ESCRUTINIO, AMBITOS"
                   " WHERE ESCRUTINIO.AUTONOMIA = ? AND ESCRUTINIO.COMARCA = ?"
                   " AND ESCRUTINIO.MUNICIPIO <> '000' AND ESCRUTINIO.DISTRITO = '00'") +
               filtro +
               QStringLiteral(
                   " AND AMBITOS.AUTONOMIA = ? AND AMBITOS.COMARCA = ?"
                   " AND AMBITOS.AUTONOMIA = ESCRUTINIO.AUTONOMIA AND AMBITOS.COMARCA = ESCRUTINIO.COMARCA"
                   " AND AMBITOS.MUNICIPIO = ESCRUTINIO.MUNICIPIO AND AMBITOS.DISTRITO = ESCRUTINIO.DISTRITO"
                   " ORDER BY AMBITOS.NOMBRE COLLATE ESPANOL");
    // For provincia and municipio scopes, the join keys on autonomía, provincia, municipio and
    // distrito, and leaves COMARCA out.
    return q +
           QStringLiteral(
               "ESCRUTINIO.AUTONOMIA, ESCRUTINIO.PROVINCIA, ESCRUTINIO.COMARCA, ESCRUTINIO.MUNICIPIO, "
               "ESCRUTINIO.DISTRITO FROM ESCRUTINIO, AMBITOS"
               " WHERE ESCRUTINIO.AUTONOMIA = ? AND ESCRUTINIO.PROVINCIA = ?"
               " AND ESCRUTINIO.MUNICIPIO <> '000'") +
           filtro +
           QStringLiteral(
               " AND ESCRUTINIO.DISTRITO = '00' AND AMBITOS.AUTONOMIA = ? AND AMBITOS.PROVINCIA = ?"
               " AND AMBITOS.AUTONOMIA = ESCRUTINIO.AUTONOMIA AND AMBITOS.PROVINCIA = ESCRUTINIO.PROVINCIA"
               " AND AMBITOS.MUNICIPIO = ESCRUTINIO.MUNICIPIO AND AMBITOS.DISTRITO = ESCRUTINIO.DISTRITO"
               " ORDER BY AMBITOS.NOMBRE COLLATE ESPANOL");
}

// The earlier candidature statement, for the levels whose join changed.
QString candidaturaAnterior(int nivel, bool tramo)
{
    // Through the damaged-figure filters too, as the turnout statement.
    QString q =
        QStringLiteral("SELECT '> ' || AM.NOMBRE AS NOMBRE, CUENTA(RL.VOTOS_ACT) AS VOTOS_ACT,"
                       " CUOTA(RL.PVOTOS_ACT) AS PVOTOS_ACT, CUENTA(RL.ESCA_ACT) AS CONCEJALES_ACT,"
                       " CUENTA(RL.VOTOS_ANT) AS VOTOS_ANT, CUOTA(RL.PVOTOS_ANT) AS PVOTOS_ANT,"
                       " CUENTA(RL.ESCA_ANT) AS CONCEJALES_ANT, RL.AUTONOMIA, RL.PROVINCIA, RL.MUNICIPIO,"
                       " RL.CANDIDATURA AS CANDIDATURA FROM AMBITOS AS AM, RESULTADOS AS RL");
    // The comarca branch has no band clause, so its placeholders are autonomía, comarca,
    // AGR_ESTATAL, then the two AM keys; the other branch adds the band after its two RL keys.
    if (nivel == NivelComarca)
        q += QStringLiteral(
            " WHERE RL.AUTONOMIA = ? AND RL.COMARCA = ? AND RL.MUNICIPIO <> '000'"
            " AND RL.DISTRITO = '00' AND RL.AGR_ESTATAL = ? AND AM.AUTONOMIA = ? AND AM.COMARCA = ?"
            " AND AM.AUTONOMIA = RL.AUTONOMIA AND AM.COMARCA = RL.COMARCA"
            " AND AM.MUNICIPIO = RL.MUNICIPIO AND AM.DISTRITO = RL.DISTRITO");
    else
        q += QStringLiteral(" WHERE RL.AUTONOMIA = ? AND RL.PROVINCIA = ? AND RL.MUNICIPIO <> '000'"
                            " AND RL.DISTRITO = '00'") +
             (tramo ? QStringLiteral(" AND RL.TRAMO = ?") : QString()) +
             QStringLiteral(" AND RL.AGR_ESTATAL = ? AND AM.AUTONOMIA = ? AND AM.PROVINCIA = ?"
                            " AND AM.AUTONOMIA = RL.AUTONOMIA AND AM.PROVINCIA = RL.PROVINCIA"
                            " AND AM.MUNICIPIO = RL.MUNICIPIO AND AM.DISTRITO = RL.DISTRITO");
    // Candidature is the second sort key, so it fixes the order of rows that share a name.
    return q + QStringLiteral(" ORDER BY AM.NOMBRE COLLATE ESPANOL, RL.CANDIDATURA");
}

// The 11-character key is read as autonomía (0–1), provincia (2–3), comarca (4–5), municipio (6–8)
// and distrito (9–10). The municipio part is tested first, so "09081301900" gives NivelMunicipio
// even though it carries a comarca. "09001300000" has no municipio or provincia, so it gives
// NivelComarca.
int nivelDe(const QString &codigo)
{
    if (codigo.mid(6, 3) != QLatin1String("000"))
        return codigo.mid(9, 2) != QLatin1String("00") ? NivelDistrito : NivelMunicipio;
    if (codigo.mid(2, 2) != QLatin1String("00"))
        return NivelProvincia;
    if (codigo.mid(4, 2) != QLatin1String("00"))
        return NivelComarca;
    return codigo.left(2) != QLatin1String("00") ? NivelAutonomia : NivelTotal;
}

// Copies a recordset into rows of QVariant, in record order and field order, so two results
// compare with == cell by cell, order included.
QList<QVariantList> filas(const db::Recordset &rs)
{
    QList<QVariantList> r;
    for (int i = 0; i < rs.recordCount(); ++i) {
        QVariantList f;
        for (int c = 0; c < rs.numeroCampos(); ++c)
            f << rs.valor(i, c);
        r << f;
    }
    return r;
}

} // namespace

class TstRejillasClaves : public QObject
{
    Q_OBJECT
    std::shared_ptr<db::Database> base;
    QStringList codigos;      // every scope with a changed statement
    QStringList candidaturas; // the most voted groupings and one with few votes

    // The earlier comarca statement joined a municipio to every municipio of
    // the comarca with its number, in whichever provincia: in a comarca over
    // two provincias it gave extra rows under another municipio's name. Its
    // rows whose name is their own municipio's are the expected ones.
    QList<QVariantList> conSuNombre(const db::Recordset &rs)
    {
        const int prov = rs.indiceCampo(QStringLiteral("PROVINCIA"));
        const int mun = rs.indiceCampo(QStringLiteral("MUNICIPIO"));
        QList<QVariantList> r;
        const QList<QVariantList> todas = filas(rs);
        for (const QVariantList &f : todas) {
            // Looks up the AMBITOS name of the row's own provincia and municipio within the
            // selected autonomía and comarca; the row is kept only when that name equals its
            // NOMBRE cell.
            const db::Recordset nombre = base->consulta(
                QStringLiteral("SELECT '> ' || NOMBRE FROM AMBITOS WHERE AUTONOMIA = ? AND PROVINCIA = ?"
                               " AND COMARCA = ? AND MUNICIPIO = ? AND DISTRITO = '00'"),
                {CodigoAutonomia, f.at(prov), CodigoComarca, f.at(mun)});
            // A row with no matching AMBITOS entry is dropped as well.
            if (!nombre.vacio() && nombre.valor(0, 0) == f.at(0))
                r << f;
        }
        // Counts the calls that dropped at least one row, so compara can check that the correction
        // happened somewhere in the data.
        if (r.size() != todas.size())
            ++comarcasCorregidas;
        return r;
    }
    // It is initialised once per object and never reset, so it accumulates across both slot
    // functions.
    int comarcasCorregidas = 0;

    // Runs each distinct statement once, old and new, and compares.
    void compara(const std::function<SentenciaSql(int)> &nueva,
                 const std::function<QString(int, bool)> &anterior, const QStringList &cands)
    {
        QSet<QString> vistas;
        int comparadas = 0;
        // Two bands, "0" (no band clause) and "2", crossed with each given candidature and each
        // code.
        for (const QString &tramo : {QStringLiteral("0"), QStringLiteral("2")})
            for (const QString &cand : cands)
                for (const QString &codigo : std::as_const(codigos)) {
                    fixtures::eligeAmbito(codigo, nivelDe(codigo));
                    TramoSeleccionado = tramo;
                    CandidaturaSeleccionada = cand;
                    // The new statement is built from the globals just set, and the level comes
                    // from NivelAmbitoSeleccionado as eligeAmbito left it.
                    const SentenciaSql s = nueva(NivelAmbitoSeleccionado);
                    // The key is the SQL text plus its parameters joined with '|', so combinations
                    // that produce an identical statement and bindings run only once.
                    const QString clave = s.sql + QVariant(s.parametros).toStringList().join(u'|');
                    if (vistas.contains(clave))
                        continue;
                    vistas.insert(clave);
                    const db::Recordset ahora = base->consulta(s.sql, s.parametros);
                    // The old text runs with the new statement's parameters; a band other than "0"
                    // decides whether the old text carries the band clause.
                    const db::Recordset antes = base->consulta(
                        anterior(NivelAmbitoSeleccionado, tramo != QLatin1String("0")), s.parametros);
                    QList<QVariantList> esperadas = filas(antes);
                    if (NivelAmbitoSeleccionado == NivelComarca)
                        esperadas = conSuNombre(antes);
                    QVERIFY2(filas(ahora) == esperadas,
                             qPrintable(codigo + QStringLiteral(" tramo ") + tramo));
                    ++comparadas;
                }
        // At least 41 distinct comparisons must run, so a data set that collapses most keys cannot
        // pass trivially.
        QVERIFY(comparadas > 40);
        QVERIFY(comarcasCorregidas > 0); // the sample data has such comarcas
    }

  private slots:
    void initTestCase()
    {
        base = fixtures::abreBaseMuestra();
        // Without the sample base the whole class is skipped, not failed.
        if (!base)
            QSKIP("The sample data set has not been built");
        fixtures::preparaPrograma(base);
        const db::Recordset rs = base->consulta(QStringLiteral(
            "SELECT AUTONOMIA || PROVINCIA || COMARCA || MUNICIPIO || DISTRITO AS CODIGO FROM AMBITOS"));
        for (int i = 0; i < rs.recordCount(); ++i) {
            const QString c = rs.valor(i, QStringLiteral("CODIGO")).toString();
            const int n = nivelDe(c);
            // Only provincia, municipio and comarca keys are kept; distrito, autonomía and total
            // keys map to other levels in nivelDe.
            if (n == NivelProvincia || n == NivelMunicipio || n == NivelComarca)
                codigos << c;
        }
        // Groupings of CLAVE 0 rows, ordered by their summed current votes, most voted first.
        const db::Recordset cs = base->consulta(
            QStringLiteral("SELECT AGR_ESTATAL FROM RESULTADOS WHERE CLAVE = 0 AND AGR_ESTATAL IS NOT NULL"
                           " GROUP BY AGR_ESTATAL ORDER BY SUM(VOTOS_ACT) DESC"));
        // The first six, plus the last (least voted) when there are more than six; with ten
        // groupings that is indices 0–5 and 9.
        for (int i = 0; i < cs.recordCount() && i < 6; ++i)
            candidaturas << cs.valor(i, QStringLiteral("AGR_ESTATAL")).toString();
        if (cs.recordCount() > 6)
            candidaturas << cs.valor(cs.recordCount() - 1, QStringLiteral("AGR_ESTATAL")).toString();
    }
    void cleanupTestCase()
    {
        // Releases the global database handles when the class ends.
        BaseElecciones.reset();
        TablaAmbitos.reset();
    }

    void participacion()
    {
        // The turnout grid is compared under the one candidature already selected, so its loop
        // runs once per band and code.
        compara(SqlRejillaParticipacion, participacionAnterior, {CandidaturaSeleccionada});
    }
    void candidatura() { compara(SqlRejillaCandidatura, candidaturaAnterior, candidaturas); }
};

QTEST_MAIN(TstRejillasClaves)
#include "tst_rejillas_claves.moc"
