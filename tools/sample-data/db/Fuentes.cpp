/*
 * Loads the election result files and the territorial tables into plain structs, and throws
 * std::runtime_error naming the file at the first malformed line, missing column, non-numeric
 * field or dangling reference. CsvTable::read splits each line with splitCsvLine and keeps the
 * first line as the header; field and number then look values up by column name. readElection
 * reads three files per year in a fixed order: municipios, then candidaturas, then
 * votos_candidaturas. The order matters because each later file is checked against the maps the
 * earlier ones filled. readGeography only copies two tables into lookup maps.
 */
#include "Fuentes.h"

#include <QFile>
#include <QTextStream>
#include <stdexcept>

namespace sampledb
{

namespace
{
// Every error in this file goes through here, so callers see one exception type whose what() is
// the UTF-8 of the message.
[[noreturn]] void fail(const QString &msg)
{
    throw std::runtime_error(msg.toStdString());
}
} // namespace

// A quote starts quoting wherever it appears, and inside quotes a doubled quote yields one quote,
// so a,"b,""c""",d gives the three fields a, then b,"c", then d. Commas split only outside quotes.
// The field under way is always appended at the end, so an empty line gives one empty field and a
// trailing comma gives an empty last field.
QStringList splitCsvLine(const QString &line)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < line.size() && line.at(i + 1) == u'"') {
                    cur += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cur += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

CsvTable CsvTable::read(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    CsvTable t;
    t.path_ = path;
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        if (lineNo == 1) {
            t.header_ = splitCsvLine(line);
            continue;
        }
        if (line.isEmpty())
            continue;
        QStringList fields = splitCsvLine(line);
        if (fields.size() != t.header_.size())
            fail(QStringLiteral("%1:%2: %3 fields, the header has %4")
                     .arg(path)
                     .arg(lineNo)
                     .arg(fields.size())
                     .arg(t.header_.size()));
        t.rows_.push_back(std::move(fields));
    }
    // header_ is still empty here only when the file had no line at all, since splitting even an
    // empty line yields one field.
    if (t.header_.isEmpty())
        fail(QStringLiteral("%1: empty file").arg(path));
    return t;
}

const QString &CsvTable::field(int row, const QString &column) const
{
    // The column is searched by name in the header on every call. The returned reference points
    // into rows_ and lives as long as the table.
    const qsizetype c = header_.indexOf(column);
    if (c < 0)
        fail(QStringLiteral("%1: no column '%2'").arg(path_, column));
    return rows_.at(row).at(c);
}

qint64 CsvTable::number(int row, const QString &column) const
{
    bool ok = false;
    // Surrounding spaces are allowed. An empty field, any other character or a value outside
    // qint64 fails. The message gives row + 2, counting the header as 1 and the first data row as
    // 2.
    const qint64 v = field(row, column).trimmed().toLongLong(&ok);
    if (!ok)
        fail(QStringLiteral("%1: row %2, column '%3' is not a number: '%4'")
                 .arg(path_)
                 .arg(row + 2)
                 .arg(column, field(row, column)));
    return v;
}

// Adds field by field, so a total over several units starts from a default Figures (all zero) and
// adds each unit; validos is derived and needs no sum of its own.
Figures &Figures::operator+=(const Figures &o)
{
    censo += o.censo;
    mesas += o.mesas;
    votantes += o.votantes;
    avance1 += o.avance1;
    avance2 += o.avance2;
    blancos += o.blancos;
    nulos += o.nulos;
    vcand += o.vcand;
    concejales += o.concejales;
    return *this;
}

// Key of Election::units: ine "08019" and distrito "99" give "08019|99".
QString unitKey(const QString &ine, const QString &distrito)
{
    return ine + u'|' + distrito;
}

Election readElection(const QString &resultsDir, int year)
{
    Election e;
    e.year = year;
    // For resultsDir "r" and year 2015, the files read are r/cat_2015_municipios.csv,
    // r/cat_2015_candidaturas.csv and r/cat_2015_votos_candidaturas.csv.
    const QString prefix = QStringLiteral("%1/cat_%2_").arg(resultsDir).arg(year);

    const CsvTable mun = CsvTable::read(prefix + QStringLiteral("municipios.csv"));
    for (int r = 0; r < mun.rowCount(); ++r) {
        UnitRow u;
        u.ine = mun.field(r, QStringLiteral("ine"));
        u.distrito = mun.field(r, QStringLiteral("distrito"));
        u.nombre = mun.field(r, QStringLiteral("nombre")).trimmed();
        u.poblacion = mun.number(r, QStringLiteral("poblacion"));
        Figures &f = u.figures;
        f.censo = mun.number(r, QStringLiteral("censo_escrutinio"));
        f.mesas = mun.number(r, QStringLiteral("mesas"));
        f.votantes = mun.number(r, QStringLiteral("votantes"));
        f.avance1 = mun.number(r, QStringLiteral("avance1"));
        f.avance2 = mun.number(r, QStringLiteral("avance2"));
        f.blancos = mun.number(r, QStringLiteral("blancos"));
        f.nulos = mun.number(r, QStringLiteral("nulos"));
        f.vcand = mun.number(r, QStringLiteral("votos_candidaturas"));
        f.concejales = mun.number(r, QStringLiteral("concejales"));
        // Only the lengths are checked: 5 characters for ine and 2 for distrito. A territory given
        // twice fails instead of replacing the earlier row.
        if (u.ine.size() != 5 || u.distrito.size() != 2)
            fail(QStringLiteral("%1: bad territory code '%2' '%3'").arg(prefix, u.ine, u.distrito));
        const QString key = unitKey(u.ine, u.distrito);
        if (e.units.contains(key))
            fail(QStringLiteral("%1municipios.csv: territory %2 twice").arg(prefix, key));
        e.units.insert(key, u);
    }

    const CsvTable cands = CsvTable::read(prefix + QStringLiteral("candidaturas.csv"));
    for (int r = 0; r < cands.rowCount(); ++r) {
        ListInfo l;
        l.code = cands.field(r, QStringLiteral("code"));
        l.siglas = cands.field(r, QStringLiteral("siglas")).trimmed();
        l.denominacion = cands.field(r, QStringLiteral("denominacion")).trimmed();
        l.cabProv = cands.field(r, QStringLiteral("cab_prov"));
        l.cabCcaa = cands.field(r, QStringLiteral("cab_ccaa"));
        l.cabNac = cands.field(r, QStringLiteral("cab_nac"));
        // A list code given twice keeps its last row, since QMap::insert replaces.
        e.lists.insert(l.code, l);
    }

    const CsvTable votes = CsvTable::read(prefix + QStringLiteral("votos_candidaturas.csv"));
    for (int r = 0; r < votes.rowCount(); ++r) {
        ListVote v;
        v.ine = votes.field(r, QStringLiteral("ine"));
        v.distrito = votes.field(r, QStringLiteral("distrito"));
        v.cand = votes.field(r, QStringLiteral("cand"));
        v.votos = votes.number(r, QStringLiteral("votos"));
        v.electos = votes.number(r, QStringLiteral("electos"));
        // Both lookups rely on the municipios and candidaturas files having been loaded above.
        if (!e.units.contains(unitKey(v.ine, v.distrito)))
            fail(QStringLiteral("%1votos_candidaturas.csv: votes for unknown territory %2 %3")
                     .arg(prefix, v.ine, v.distrito));
        if (!e.lists.contains(v.cand))
            fail(QStringLiteral("%1votos_candidaturas.csv: unknown list %2").arg(prefix, v.cand));
        e.votes.push_back(v);
    }
    // Every grouping head a list points to must itself be a known list.
    for (const ListInfo &l : std::as_const(e.lists)) {
        // Heads are checked only after every list is loaded, because a list may name a head that
        // comes later in the file. A list that names itself as head passes.
        for (const QString &h : {l.cabProv, l.cabCcaa, l.cabNac})
            if (!e.lists.contains(h))
                fail(QStringLiteral("%1candidaturas.csv: list %2 points to unknown head %3")
                         .arg(prefix, l.code, h));
    }
    return e;
}

Geography readGeography(const QString &geoDir)
{
    Geography g;
    const CsvTable mun = CsvTable::read(geoDir + QStringLiteral("/cat_municipis_comarca_poblacio.csv"));
    for (int r = 0; r < mun.rowCount(); ++r) {
        MunicipioGeo m;
        m.ine = mun.field(r, QStringLiteral("ine5"));
        m.provincia = mun.field(r, QStringLiteral("provincia"));
        m.comarca = mun.field(r, QStringLiteral("comarca_2015"));
        // A repeated ine replaces the earlier row. Nothing here checks that a comarca code has a
        // name in the second table.
        g.municipios.insert(m.ine, m);
    }
    const CsvTable com = CsvTable::read(geoDir + QStringLiteral("/cat_comarques_2015.csv"));
    for (int r = 0; r < com.rowCount(); ++r)
        g.comarcaNames.insert(com.field(r, QStringLiteral("comarca")),
                              com.field(r, QStringLiteral("nom")).trimmed());
    return g;
}

} // namespace sampledb
