/*
 * Builds a sample election database from the 2015 and 2011 municipal results of Catalonia and its
 * territorial tables. writeElecciones reads both elections and the geography, and assignCodes
 * gives each needed list a four-digit code. The 2011 lists are then paired with the 2015 lists of
 * the same party in each municipio or district. The territories above the municipio are assembled,
 * and inside buildDatabase the reference tables, candidatures, per-band counts and results of
 * every territory are written through Writer. checkWritten closes the build by checking totals and
 * codes in SQL, and any inconsistency throws through fail. Source discrepancies that are tolerated
 * come back as notes.
 */
#include "BaseElecciones.h"

#include "Anagramas.h"
#include "Formaciones.h"
#include "Fuentes.h"
#include "Sqlite.h"

#include <QCryptographicHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>

namespace sampledb
{

namespace
{

// The one autonomía written: every territory above the municipio except TOTAL, and every municipio
// and district, carries it.
const QString kAutonomia = QStringLiteral("09");
// Code of the "others" row, both in CANDIDATURAS and in the result rows that fold small groups or
// unpaired previous votes.
const QString kOtros = QStringLiteral("3998");
// Codes from "3998" up have a fixed meaning for the program.
constexpr int kFirstReservedCode = 3998;
// checkWritten fails when COLORES holds more rows than this, and a static_assert ties the colour
// scale to it.
constexpr int kMaxPalette = 10;
// checkWritten fails when CANDIDATURAS holds more rows than this.
constexpr int kMaxCandidaturas = 9000;

// The distrito value of a unit record that stands for a whole municipio; any other value is one of
// Barcelona's districts.
const QString kMunicipioUnit = QStringLiteral("99");
// The only municipio whose district records are placed; any other municipio with district records
// fails the build.
const QString kBarcelona = QStringLiteral("08019");

// Every check of the build throws through here, so one failed check stops the whole database.
[[noreturn]] void fail(const QString &msg)
{
    throw std::runtime_error(msg.toStdString());
}

QString code4(int n)
{
    // Pads to four digits: 7 gives "0007"; a number of five digits would keep all of them.
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

// Percentages are kept with two decimals, as the count is published.
QVariant pct(qint64 part, qint64 whole)
{
    // A zero or negative whole gives a null column rather than a division by zero.
    if (whole <= 0)
        return {};
    // For example 1234 of 5000: 10000 × 1234 / 5000 = 2468, rounded and divided by 100 gives
    // 24.68.
    return std::round(10000.0 * double(part) / double(whole)) / 100.0;
}

template <typename T> QVariant opt(const std::optional<T> &v)
{
    // An empty optional becomes a null column, as for a party with no previous figures.
    return v ? QVariant(qlonglong(*v)) : QVariant();
}

// Population band of a municipio from its legal population.
QChar bandOf(qint64 poblacion)
{
    // Upper bounds are inclusive: 250 is band 1 and 251 band 2; above 50000 is band 5. Band '0' is
    // not returned here: it stands for all bands when rows are written.
    if (poblacion <= 250)
        return u'1';
    if (poblacion <= 5000)
        return u'2';
    if (poblacion <= 20000)
        return u'3';
    if (poblacion <= 50000)
        return u'4';
    return u'5';
}

// One candidature as written to CANDIDATURAS. color is its place in the candidature palette, 0
// when it has none; rgb is set only for parties with a known colour; isHead marks a code that some
// needed list names as one of its grouping heads.
struct Cand {
    QString code;
    QString sigla;
    QString denominacion;
    QString agrE, agrA, agrP;
    // Computed from the national head's abbreviation, so every list of one national group shares
    // it.
    QString key;    // pairing key of its national head, within one municipio
    QString aggKey; // the same above the municipio (see assignCodes)
    int color = 0;
    std::optional<QColor> rgb;
    bool isHead = false;
};

// e is only pointed to, so the Election must outlive the Year; in writeElecciones both elections
// are locals that do.
struct Year {
    const Election *e = nullptr;
    QMap<QString, QString> codeOf; // source code -> our code
    QMap<QString, Cand> cands;     // by our code
};

// Codes are given to the needed lists in the order of their sorted source codes, so the same
// sources always give the same codes, starting at "0001".
Year assignCodes(const Election &e)
{
    // Lists that got votes, plus every grouping head above them.
    QSet<QString> needed;
    QSet<QString> heads;
    QStringList pending;
    for (const ListVote &v : e.votes)
        pending << v.cand;
    // A depth-first walk over the heads: a list with votes pulls in its provincial, regional and
    // national heads, and those pull in their own, until nothing new turns up.
    while (!pending.isEmpty()) {
        const QString c = pending.takeLast();
        if (needed.contains(c))
            continue;
        needed.insert(c);
        const ListInfo &l = e.lists[c];
        for (const QString &h : {l.cabProv, l.cabCcaa, l.cabNac}) {
            heads.insert(h);
            pending << h;
        }
    }
    QStringList sorted(needed.cbegin(), needed.cend());
    std::sort(sorted.begin(), sorted.end());
    // Codes run from 1 to the count of lists, so 3997 lists end at "3997"; 3998 lists would take
    // kOtros's code.
    if (sorted.size() >= kFirstReservedCode)
        fail(QStringLiteral("%1 lists in %2 do not fit below code %3")
                 .arg(sorted.size())
                 .arg(e.year)
                 .arg(kFirstReservedCode));

    // Local groups that share an abbreviation are different parties: above
    // the municipio a group that stood in one municipio only pairs with a
    // group of the same municipio.
    QMap<QString, QSet<QString>> townsOfGroup;
    // For each national head, the set of municipios where any of its lists got votes.
    for (const ListVote &v : e.votes)
        townsOfGroup[e.lists[v.cand].cabNac].insert(v.ine);

    Year y;
    y.e = &e;
    for (int i = 0; i < sorted.size(); ++i)
        y.codeOf.insert(sorted.at(i), code4(i + 1));
    for (const QString &src : sorted) {
        const ListInfo &l = e.lists[src];
        Cand c;
        c.code = y.codeOf[src];
        c.sigla = l.siglas;
        c.denominacion = l.denominacion;
        c.agrE = y.codeOf[l.cabNac];
        c.agrA = y.codeOf[l.cabCcaa];
        c.agrP = y.codeOf[l.cabProv];
        c.key = partyKey(e.lists[l.cabNac].siglas);
        const QSet<QString> &towns = townsOfGroup[l.cabNac];
        // A group that voted in one municipio only gets that municipio in its key: two local
        // groups with the same abbreviation in 08001 and 08002 get "K@08001" and "K@08002" and
        // stay apart above the municipio, while a group present in two towns keeps plain "K".
        c.aggKey = towns.size() == 1 ? c.key + u'@' + *towns.cbegin() : c.key;
        // A code that is its own head is marked too, since every head of a needed list is
        // inserted, its own included.
        c.isHead = heads.contains(src);
        y.cands.insert(c.code, c);
    }
    // A reader in Catalonia knows a national group by its Catalan head
    // (PSC-CP, not PSOE): the rows above the municipio keep the national code
    // but carry the name of the group's regional head with the most votes.
    QMap<QString, QMap<QString, qint64>> votesByRegionalHead;
    // Votes of each national group split by the regional head of each list.
    for (const ListVote &v : e.votes) {
        const ListInfo &l = e.lists[v.cand];
        votesByRegionalHead[l.cabNac][l.cabCcaa] += v.votos;
    }
    for (auto it = votesByRegionalHead.cbegin(); it != votesByRegionalHead.cend(); ++it) {
        QString best;
        qint64 bestVotes = -1;
        // Strict comparison: on a tie the regional head that comes first in code order stays the
        // best.
        for (auto r = it->cbegin(); r != it->cend(); ++r)
            if (r.value() > bestVotes) {
                best = r.key();
                bestVotes = r.value();
            }
        // When the national head is already the most voted regional head nothing is renamed.
        if (best == it.key())
            continue;
        // Only the name and abbreviation change: the code, and with it every pairing and
        // aggregation, stays the national one.
        Cand &head = y.cands[y.codeOf[it.key()]];
        head.sigla = e.lists[best].siglas;
        head.denominacion = e.lists[best].denominacion;
    }
    // Added after the coding loop, so "OTROS" has no source code in codeOf; it is its own head at
    // every level and has no colour.
    Cand otros;
    otros.code = otros.agrE = otros.agrA = otros.agrP = kOtros;
    otros.sigla = otros.denominacion = QStringLiteral("OTROS");
    y.cands.insert(kOtros, otros);
    return y;
}

// The votes and seats of one list, or of one group, in one unit; the two keys decide which
// previous-election figures it sits beside.
struct Entry {
    QString code;
    QString key;    // pairing key within one municipio
    QString aggKey; // pairing key of its national group above the municipio
    qint64 votos = 0;
    qint64 escanos = 0;
};

// The previous figures stay empty when no previous party pairs with the row; ganAct and ganAnt are
// 0 or 1.
struct ResultRow {
    QString code;
    qint64 votosAct = 0;
    qint64 escAct = 0;
    std::optional<qint64> votosAnt;
    std::optional<qint64> escAnt;
    int ganAct = 0;
    int ganAnt = 0;
};

// Votes per list of every territory unit of one election, in code order.
QMap<QString, QVector<Entry>> listEntries(const Year &y)
{
    QMap<QString, QMap<QString, Entry>> byUnit;
    for (const ListVote &v : y.e->votes) {
        const QString code = y.codeOf[v.cand];
        // Several vote records of one list in one unit add up into the same entry.
        Entry &en = byUnit[unitKey(v.ine, v.distrito)][code];
        en.code = code;
        en.key = y.cands[code].key;
        // The above-municipio key comes from the list's national head, not from the list itself.
        en.aggKey = y.cands[y.cands[code].agrE].aggKey;
        en.votos += v.votos;
        en.escanos += v.electos;
    }
    QMap<QString, QVector<Entry>> out;
    // The inner map is ordered by code, so each unit's vector comes out in code order.
    for (auto it = byUnit.cbegin(); it != byUnit.cend(); ++it)
        out.insert(it.key(), QVector<Entry>(it->cbegin(), it->cend()));
    return out;
}

// The same party under another abbreviation in the same municipio: each
// list's abbreviation and name begin with the other's ("PP-UPCx", PARTIDO
// POPULAR-UNITS PER CREIXELL, and "P.P.", PARTIDO POPULAR; the 2015 source
// also cuts abbreviations to 11 characters). Requiring both keeps apart
// parties that only share a few letters (PxCat and PxC).
bool sameParty(const Cand &before, const Cand &now)
{
    const auto related = [](const QString &a, const QString &b) {
        // Empty strings never match; either string may be the shorter one.
        return !a.isEmpty() && !b.isEmpty() && (a.startsWith(b) || b.startsWith(a));
    };
    return related(partyKey(before.sigla), partyKey(now.sigla)) &&
           related(normalisedAbbreviation(before.denominacion), normalisedAbbreviation(now.denominacion));
}

// Previous lists whose group key finds nothing in their municipio or district
// pair with the most voted current list of the same party there.
void pairRenamedLists(const Year &act, const Year &ant, const QMap<QString, QVector<Entry>> &lists15,
                      QMap<QString, QVector<Entry>> &lists11)
{
    for (auto it = lists11.begin(); it != lists11.end(); ++it) {
        // value() gives an empty vector when the unit has no 2015 lists, so nothing pairs there.
        const QVector<Entry> now = lists15.value(it.key());
        QSet<QString> keysNow;
        for (const Entry &e : now)
            keysNow.insert(e.key);
        for (Entry &before : *it) {
            // A list already matched by its group key keeps it.
            if (keysNow.contains(before.key))
                continue;
            const Entry *to = nullptr;
            for (const Entry &e : now)
                if (sameParty(ant.cands[before.code], act.cands[e.code]) && (!to || e.votos > to->votos))
                    to = &e;
            if (to) {
                // Both keys are copied, so the pairing holds in the unit's own rows and again
                // above the municipio through groupEntries.
                before.key = to->key;
                before.aggKey = to->aggKey;
            }
        }
    }
}

// Every previous list with seats whose party stands again in its municipio or
// district has a current row to sit beside.
void checkPairings(const Year &act, const Year &ant, const QMap<QString, QVector<Entry>> &lists15,
                   const QMap<QString, QVector<Entry>> &lists11)
{
    for (auto it = lists11.cbegin(); it != lists11.cend(); ++it) {
        const QVector<Entry> now = lists15.value(it.key());
        for (const Entry &before : *it) {
            // Lists without seats are not checked, even when they stand again unpaired.
            if (before.escanos == 0)
                continue;
            bool standsAgain = false, paired = false;
            for (const Entry &e : now) {
                paired = paired || e.key == before.key;
                standsAgain = standsAgain || sameParty(ant.cands[before.code], act.cands[e.code]);
            }
            // A seated 2011 list whose party has a 2015 list in the same unit but shares no key
            // with any of them stops the build.
            if (standsAgain && !paired)
                fail(QStringLiteral("check failed: the 2011 list %1 (%2) of %3 stands again but sits beside "
                                    "no 2015 list")
                         .arg(before.code, ant.cands[before.code].sigla, it.key()));
        }
    }
}

// Votes per national group over a set of municipios. A list paired with a
// renamed list of the other year keeps that pairing above the municipio, so
// a group is split by the pairing keys of its lists.
QVector<Entry> groupEntries(const Year &y, const QMap<QString, QVector<Entry>> &lists,
                            const QStringList &municipios)
{
    QMap<QString, Entry> groups;
    for (const QString &ine : municipios) {
        // Only whole-municipio lists are read, so Barcelona's districts are not counted a second
        // time.
        for (const Entry &l : lists.value(unitKey(ine, kMunicipioUnit))) {
            const QString g = y.cands[l.code].agrE;
            // The map key joins the national head's code and the pairing key: a group whose lists
            // were paired under two keys gives two entries with the same code.
            Entry &en = groups[g + u'|' + l.aggKey];
            en.code = g;
            en.key = l.aggKey;
            en.aggKey = l.aggKey;
            en.votos += l.votos;
            en.escanos += l.escanos;
        }
    }
    return QVector<Entry>(groups.cbegin(), groups.cend());
}

// One entry per code: the previous election in its own layout knows nothing
// of the pairings that split a group.
QVector<Entry> byCode(const QVector<Entry> &entries)
{
    QMap<QString, Entry> merged;
    for (const Entry &e : entries) {
        Entry &m = merged[e.code];
        // A default entry has an empty code, so the first entry of a code is kept whole, key
        // included, and later ones only add votes and seats.
        if (m.code.isEmpty()) {
            m = e;
            continue;
        }
        m.votos += e.votos;
        m.escanos += e.escanos;
    }
    return QVector<Entry>(merged.cbegin(), merged.cend());
}

// The result rows of one territory: the current election's entries, with the
// previous election's figures of the same party beside them. Above the
// municipio the small groups without seats go into one "others" row.
QVector<ResultRow> buildRows(QVector<Entry> act, const QVector<Entry> *ant, bool aggregate, qint64 validAct)
{
    // Sorted by code, so the winner search below and the written rows follow code order.
    std::sort(act.begin(), act.end(), [](const Entry &a, const Entry &b) { return a.code < b.code; });
    QVector<ResultRow> rows;
    QVector<QString> keys;
    bool hasOtros = false;
    qint64 otrosVotos = 0;
    for (const Entry &e : act) {
        // Under 0.5 % of the valid votes: 200 * votes < valid votes.
        if (aggregate && e.escanos == 0 && (e.votos == 0 || 200 * e.votos < validAct)) {
            hasOtros = true;
            otrosVotos += e.votos;
            continue;
        }
        ResultRow r;
        r.code = e.code;
        r.votosAct = e.votos;
        r.escAct = e.escanos;
        rows.push_back(r);
        keys.push_back(e.key);
    }
    // Rows are in code order, so a strict comparison breaks ties by the lower code.
    int best = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].votosAct > 0 && (best < 0 || rows[i].votosAct > rows[best].votosAct))
            best = i;
    // No winner is marked when every row has zero votes.
    if (best >= 0)
        rows[best].ganAct = 1;

    if (ant) {
        struct Prev {
            qint64 votos = 0, escanos = 0;
            QString firstCode;
        };
        QMap<QString, Prev> byKey;
        qint64 totalVotos = 0, totalEscanos = 0;
        for (const Entry &e : *ant) {
            // Previous figures are summed per pairing key, so a party's several previous lists
            // count as one.
            Prev &p = byKey[e.key];
            p.votos += e.votos;
            p.escanos += e.escanos;
            // The lowest code among the key's entries, used to break ties between previous
            // winners.
            if (p.firstCode.isEmpty() || e.code < p.firstCode)
                p.firstCode = e.code;
            totalVotos += e.votos;
            totalEscanos += e.escanos;
        }
        // The previous winner, by party.
        QString winnerKey;
        const Prev *winner = nullptr;
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
            // A party with no previous votes cannot be the previous winner.
            if (it->votos <= 0)
                continue;
            if (!winner || it->votos > winner->votos ||
                (it->votos == winner->votos && it->firstCode < winner->firstCode)) {
                winner = &*it;
                winnerKey = it.key();
            }
        }
        qint64 pairedVotos = 0, pairedEscanos = 0;
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
            // One row per party takes the previous figures: the most voted.
            int to = -1;
            // Current rows sharing the key compete: the one with most current votes gets the
            // previous figures, so they are written only once.
            for (int i = 0; i < rows.size(); ++i)
                if (keys[i] == it.key() && (to < 0 || rows[i].votosAct > rows[to].votosAct))
                    to = i;
            // A previous party with no current row of its key leaves its figures in the rest
            // counted below.
            if (to < 0)
                continue;
            rows[to].votosAnt = it->votos;
            rows[to].escAnt = it->escanos;
            pairedVotos += it->votos;
            pairedEscanos += it->escanos;
            if (it.key() == winnerKey)
                rows[to].ganAnt = 1;
        }
        // Above the municipio every previous vote lands in some row: what
        // pairs with no current row goes to "others", made for it if needed.
        const qint64 restVotos = totalVotos - pairedVotos, restEscanos = totalEscanos - pairedEscanos;
        // At the municipio and district level nothing is folded and aggregate is false, so no
        // others row is made there and unpaired previous figures are left out. Above, with
        // previous totals of 1000 votes of which 900 paired, others gets 100 previous votes.
        if (hasOtros || (aggregate && (restVotos > 0 || restEscanos > 0))) {
            ResultRow o;
            o.code = kOtros;
            o.votosAct = otrosVotos;
            o.votosAnt = restVotos;
            o.escAnt = restEscanos;
            rows.push_back(o);
        }
    } else if (hasOtros) {
        ResultRow o;
        o.code = kOtros;
        o.votosAct = otrosVotos;
        rows.push_back(o);
    }
    return rows;
}

// ine is the five-digit code: prov is its first two digits and mun the last three; tramo is the
// band from bandOf.
struct Muni {
    QString ine, prov, mun, comarca, nombre;
    QChar tramo;
};

// clave is the level written: 0 for TOTAL and the autonomía, 1 provincia, 2 comarca, 3 municipio,
// 4 district; unused levels hold "00" or "000".
struct Scope {
    int clave = 0;
    QString aut, prov, com, mun, dis;
    QString nombre;
    QStringList municipios; // ine codes, sorted
};

// Returns the 18 values in the order of the comment below; missing figures give 18 nulls.
QVariantList figuresValues(const std::optional<Figures> &f, bool unitLevel)
{
    // CENSO, MESAS, VOTOS, PVOTOS, PCENSO, P14, P18, PP14, PP18, ABST, PABST,
    // VCAND, VNULOS, VBLAN, PVCAND, PVNULOS, PVBLAN, ESCA
    if (!f)
        return QVariantList(18);
    // A district or municipio that reported no advance figure has 0 there.
    const auto advance = [&](qint64 v) {
        // Aggregates keep a 0, since a sum of zeros is a real figure there.
        return (unitLevel && v == 0) ? QVariant() : QVariant(qlonglong(v));
    };
    const QVariant a1 = advance(f->avance1), a2 = advance(f->avance2);
    const qint64 abst = f->censo - f->votantes;
    // PCENSO is always 100.0; the candidature and blank percentages are over valid votes, the null
    // percentage over voters.
    return {qlonglong(f->censo),
            qlonglong(f->mesas),
            qlonglong(f->votantes),
            pct(f->votantes, f->censo),
            100.0,
            a1,
            a2,
            a1.isNull() ? QVariant() : pct(f->avance1, f->censo),
            a2.isNull() ? QVariant() : pct(f->avance2, f->censo),
            qlonglong(abst),
            pct(abst, f->censo),
            qlonglong(f->vcand),
            qlonglong(f->nulos),
            qlonglong(f->blancos),
            pct(f->vcand, f->validos()),
            pct(f->nulos, f->votantes),
            pct(f->blancos, f->validos()),
            qlonglong(f->concejales)};
}

// Prepares the four inserts once and runs them for every row; it holds a reference to the current
// Year, which must outlive it.
class Writer
{
  public:
    Writer(Connection &db, const Year &act) : act_(act)
    {
        ambitos_.emplace(db.prepare(QStringLiteral(
            "INSERT INTO AMBITOS (AUTONOMIA, PROVINCIA, COMARCA, MUNICIPIO, DISTRITO, NOMBRE, TRAMO) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)")));
        escrutinio_.emplace(db.prepare(QStringLiteral(
            "INSERT INTO ESCRUTINIO (CLAVE, AUTONOMIA, PROVINCIA, COMARCA, MUNICIPIO, DISTRITO, TRAMO, "
            "CENSO_ACT, CENSO_ANT, MESAS_ACT, MESAS_ANT, VOTOS_ACT, VOTOS_ANT, PVOTOS_ACT, PVOTOS_ANT, "
            "PCENSO_ACT, PCENSO_ANT, PRESENCIA_14_ACT, PRESENCIA_14_ANT, PRESENCIA_18_ACT, PRESENCIA_18_ANT, "
            "PPRESENCIA_14_ACT, PPRESENCIA_14_ANT, PPRESENCIA_18_ACT, PPRESENCIA_18_ANT, "
            "ABSTENCION_ACT, ABSTENCION_ANT, PABSTENCION_ACT, PABSTENCION_ANT, VCAND_ACT, VCAND_ANT, "
            "VNULOS_ACT, VNULOS_ANT, VBLAN_ACT, VBLAN_ANT, PVCAND_ACT, PVCAND_ANT, PVNULOS_ACT, PVNULOS_ANT, "
            "PVBLAN_ACT, PVBLAN_ANT, ESCA_ACT, ESCA_ANT, PMESAS_ACT, PEXCLUSION) VALUES "
            "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")));
        resultados_.emplace(db.prepare(QStringLiteral(
            "INSERT INTO RESULTADOS (CLAVE, AUTONOMIA, PROVINCIA, COMARCA, MUNICIPIO, DISTRITO, TRAMO, "
            "CANDIDATURA, AGR_ESTATAL, AGR_AUTONOMICA, AGR_PROVINCIAL, VOTOS_ACT, VOTOS_ANT, PVOTOS_ACT, "
            "PVOTOS_ANT, ESCA_ACT, ESCA_ANT, GANADOR_ACT, GANADOR_ANT, COLOR) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")));
        resultadosAnt_.emplace(db.prepare(QStringLiteral(
            "INSERT INTO RESULTADOS_ANT (AUTONOMIA, PROVINCIA, COMARCA, MUNICIPIO, DISTRITO, TRAMO, "
            "CANDIDATURA, VOTOS_ACT, PVOTOS_ACT, ESCA_ACT, VOTOS_ANT, PVOTOS_ANT, ESCA_ANT) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")));
    }

    void ambito(const Scope &s, const QString &tramo)
    {
        ambitos_->run({s.aut, s.prov, s.com, s.mun, s.dis, s.nombre, tramo});
    }

    void escrutinio(const Scope &s, const QString &tramo, const std::optional<Figures> &a,
                    const std::optional<Figures> &b, bool unitLevel)
    {
        // Both lists have 18 entries, so the loop pairs each current value with the previous one,
        // matching the _ACT, _ANT column order.
        const QVariantList va = figuresValues(a, unitLevel), vb = figuresValues(b, unitLevel);
        QVariantList v{s.clave, s.aut, s.prov, s.com, s.mun, s.dis, tramo};
        for (int i = 0; i < va.size(); ++i)
            v << va[i] << vb[i];
        // PMESAS_ACT and PEXCLUSION get the same fixed values in every row: 7 key values, 36
        // figures and these 2 make the 45 placeholders.
        v << 100.0 << 5.0;
        escrutinio_->run(v);
    }

    void resultados(const Scope &s, const QString &tramo, const QVector<ResultRow> &rows, qint64 validAct,
                    qint64 validAnt)
    {
        for (const ResultRow &r : rows) {
            // Groupings and colour come from the current Year even for rows whose previous figures
            // are paired, and OTROS takes its own code at every level with colour 0.
            const Cand &c = act_.cands[r.code];
            resultados_->run({s.clave,
                              s.aut,
                              s.prov,
                              s.com,
                              s.mun,
                              s.dis,
                              tramo,
                              r.code,
                              c.agrE,
                              c.agrA,
                              c.agrP,
                              qlonglong(r.votosAct),
                              opt(r.votosAnt),
                              pct(r.votosAct, validAct),
                              r.votosAnt ? pct(*r.votosAnt, validAnt) : QVariant(),
                              qlonglong(r.escAct),
                              opt(r.escAnt),
                              r.ganAct,
                              r.ganAnt,
                              c.color});
        }
    }

    // The previous election in the layout of the current one: its figures in
    // the _ACT columns; the election before it is not available.
    void resultadosAnt(const Scope &s, const QString &tramo, const QVector<ResultRow> &rows, qint64 valid)
    {
        // The previous election's own rows go into the _ACT columns, so its percentages are over
        // its own valid votes.
        for (const ResultRow &r : rows)
            resultadosAnt_->run({s.aut, s.prov, s.com, s.mun, s.dis, tramo, r.code, qlonglong(r.votosAct),
                                 pct(r.votosAct, valid), qlonglong(r.escAct), QVariant(), QVariant(),
                                 QVariant()});
    }

  private:
    const Year &act_;
    std::optional<Statement> ambitos_, escrutinio_, resultados_, resultadosAnt_;
};

void writeCandidaturas(Connection &db, const Year &act, const Year &ant)
{
    Statement c = db.prepare(QStringLiteral(
        "INSERT INTO CANDIDATURAS (CANDIDATURA, SIGLA, DENOMINACION, AGR_ESTATAL, AGR_AUTONOMICA, "
        "AGR_PROVINCIAL, COLOR, rojo, verde, azul) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const Cand &x : act.cands) {
        // Candidatures with no known colour are written black, with COLOR 0.
        const QColor rgb = x.rgb.value_or(QColor(0, 0, 0));
        c.run({x.code, x.sigla, x.denominacion, x.agrE, x.agrA, x.agrP, x.color, rgb.red(), rgb.green(),
               rgb.blue()});
    }
    Statement a =
        db.prepare(QStringLiteral("INSERT INTO CANDIDATURAS_ANT (CANDIDATURA, SIGLA, DENOMINACION, "
                                  "AGR_ESTATAL, AGR_AUTONOMICA, AGR_PROVINCIAL) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const Cand &x : ant.cands)
        a.run({x.code, x.sigla, x.denominacion, x.agrE, x.agrA, x.agrP});

    // The logos: one per grouping head with a colour, the codes the windows
    // fall back to when a list has none of its own.
    Statement p = db.prepare(QStringLiteral("INSERT INTO PARTIDOS (CANDIDATURA, Anagrama) VALUES (?, ?)"));
    // Only heads with a colour get a logo; other lists have no PARTIDOS row.
    for (const Cand &x : act.cands)
        if (x.isHead && x.rgb)
            p.run({x.code, drawLogo(x.sigla, *x.rgb)});

    // The scale of the candidature maps, from heavy losses to large gains.
    static const int scale[][3] = {{190, 30, 40},   {235, 110, 90},  {250, 200, 175},
                                   {205, 232, 190}, {120, 190, 110}, {35, 125, 60}};
    // The check at compile time matches the run-time one in checkWritten.
    static_assert(std::size(scale) <= kMaxPalette);
    Statement k =
        db.prepare(QStringLiteral("INSERT INTO COLORES (ORDEN, rojo, verde, azul) VALUES (?, ?, ?, ?)"));
    // ORDEN runs from 1 to 6 in the order of the scale.
    int orden = 0;
    for (const auto &s : scale)
        k.run({++orden, s[0], s[1], s[2]});
}

qint64 scalar(Connection &db, const QString &sql, const QVariantList &values = {})
{
    Statement s = db.prepare(sql);
    s.bindAll(values);
    // A query that returns no row counts as 0.
    if (!s.step())
        return 0;
    return s.column(0).toLongLong();
}

// Checks over the written tables: totals that must agree, codes and sizes the
// program relies on.
void checkWritten(Connection &db)
{
    // Each check is a COUNT of offending rows: any non-zero count fails with that count in the
    // message.
    const auto expectZero = [&](const QString &sql, const QString &what) {
        const qint64 n = scalar(db, sql);
        if (n != 0)
            fail(QStringLiteral("check failed: %1 (%2 cases)").arg(what).arg(n));
    };
    // For every figure column and both years: each provincia equals the sum of its municipios,
    // each territory's band 0 equals the sum of its bands, and the total equals the sum of the
    // provincias.
    for (const QString &col :
         {QStringLiteral("CENSO"), QStringLiteral("VOTOS"), QStringLiteral("VCAND"), QStringLiteral("VBLAN"),
          QStringLiteral("VNULOS"), QStringLiteral("ESCA"), QStringLiteral("MESAS")}) {
        for (const QString &y : {QStringLiteral("_ACT"), QStringLiteral("_ANT")}) {
            const QString c = col + y;
            expectZero(
                QStringLiteral("SELECT COUNT(*) FROM ESCRUTINIO p WHERE p.CLAVE = 1 AND p.TRAMO = '0' AND "
                               "p.%1 <> (SELECT SUM(m.%1) FROM ESCRUTINIO m WHERE m.CLAVE = 3 AND "
                               "m.PROVINCIA = p.PROVINCIA)")
                    .arg(c),
                QStringLiteral("a provincia's %1 is not the sum of its municipios").arg(c));
            expectZero(QStringLiteral(
                           "SELECT COUNT(*) FROM ESCRUTINIO t WHERE t.TRAMO = '0' AND t.CLAVE IN (0, 1, 2) "
                           "AND t.%1 <> (SELECT SUM(b.%1) FROM ESCRUTINIO b WHERE b.CLAVE = t.CLAVE AND "
                           "b.AUTONOMIA = t.AUTONOMIA AND b.PROVINCIA = t.PROVINCIA AND "
                           "b.COMARCA = t.COMARCA AND b.TRAMO <> '0')")
                           .arg(c),
                       QStringLiteral("the bands of a territory do not add up to its %1").arg(c));
            expectZero(
                QStringLiteral("SELECT COUNT(*) FROM ESCRUTINIO t WHERE t.CLAVE = 0 AND t.TRAMO = '0' AND "
                               "t.%1 <> (SELECT SUM(p.%1) FROM ESCRUTINIO p WHERE p.CLAVE = 1 AND "
                               "p.TRAMO = '0')")
                    .arg(c),
                QStringLiteral("the total's %1 is not the sum of the provincias").arg(c));
        }
    }
    // Every list vote and seat of a territory lands in some row of it, in
    // both years: the rows above the municipio add up to their municipios'
    // lists (not to VCAND: open-list votes are no ballots).
    const QString inTerritory =
        QStringLiteral("(t.CLAVE = 0 OR (t.CLAVE = 1 AND m.PROVINCIA = t.PROVINCIA) OR "
                       "(t.CLAVE = 2 AND m.COMARCA = t.COMARCA)) AND (t.TRAMO = '0' OR m.TRAMO = t.TRAMO)");
    // Previous-election rows of whole municipios only: MUNICIPIO '000' marks the aggregates and
    // any other district value a Barcelona district.
    const QString municipioAnt = QStringLiteral("m.MUNICIPIO <> '000' AND m.DISTRITO = '00'");
    // Current figures are checked against the municipio rows of RESULTADOS; previous figures
    // against those of RESULTADOS_ANT, whose _ACT columns hold the previous election. COALESCE
    // makes a side with no rows count as 0.
    const struct {
        const char *column, *source, *sourceColumn, *sourceRows;
    } sums[] = {{"VOTOS_ACT", "RESULTADOS", "VOTOS_ACT", "m.CLAVE = 3"},
                {"ESCA_ACT", "RESULTADOS", "ESCA_ACT", "m.CLAVE = 3"},
                {"VOTOS_ANT", "RESULTADOS_ANT", "VOTOS_ACT", "m.MUNICIPIO <> '000' AND m.DISTRITO = '00'"},
                {"ESCA_ANT", "RESULTADOS_ANT", "ESCA_ACT", "m.MUNICIPIO <> '000' AND m.DISTRITO = '00'"}};
    for (const auto &x : sums)
        expectZero(QStringLiteral("SELECT COUNT(*) FROM ESCRUTINIO t WHERE t.CLAVE IN (0, 1, 2) AND "
                                  "COALESCE((SELECT SUM(r.%1) FROM RESULTADOS r WHERE r.CLAVE = t.CLAVE AND "
                                  "r.AUTONOMIA = t.AUTONOMIA AND r.PROVINCIA = t.PROVINCIA AND "
                                  "r.COMARCA = t.COMARCA AND r.TRAMO = t.TRAMO), 0) <> "
                                  "COALESCE((SELECT SUM(m.%3) FROM %2 m WHERE %4 AND %5), 0)")
                       .arg(QLatin1String(x.column), QLatin1String(x.source), QLatin1String(x.sourceColumn),
                            QLatin1String(x.sourceRows), inTerritory),
                   QStringLiteral("result rows above the municipio whose %1 do not add up to their "
                                  "municipios' lists")
                       .arg(QLatin1String(x.column)));
    // The previous-election aggregates: provincia '00' stands for the whole and takes every
    // municipio. No comarca rows exist there, so none are checked.
    for (const char *col : {"VOTOS_ACT", "ESCA_ACT"})
        expectZero(
            QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT AUTONOMIA, PROVINCIA, TRAMO FROM "
                           "RESULTADOS_ANT WHERE MUNICIPIO = '000') t WHERE "
                           "(SELECT SUM(a.%1) FROM RESULTADOS_ANT a WHERE a.MUNICIPIO = '000' AND "
                           "a.AUTONOMIA = t.AUTONOMIA AND a.PROVINCIA = t.PROVINCIA AND a.TRAMO = t.TRAMO) "
                           "<> COALESCE((SELECT SUM(m.%1) FROM RESULTADOS_ANT m WHERE %2 AND "
                           "(t.PROVINCIA = '00' OR m.PROVINCIA = t.PROVINCIA) AND "
                           "(t.TRAMO = '0' OR m.TRAMO = t.TRAMO)), 0)")
                .arg(QLatin1String(col), municipioAnt),
            QStringLiteral("previous-election rows above the municipio whose %1 do not add up to "
                           "their municipios' lists")
                .arg(QLatin1String(col)));
    // Territories with any votes must mark exactly one winner.
    expectZero(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM RESULTADOS GROUP BY CLAVE, AUTONOMIA, "
                              "PROVINCIA, COMARCA, MUNICIPIO, DISTRITO, TRAMO "
                              "HAVING MAX(VOTOS_ACT) > 0 AND SUM(GANADOR_ACT) <> 1)"),
               QStringLiteral("a territory without exactly one winner"));
    // Codes are four-digit strings, so the string comparison follows number order; only kOtros may
    // sit at 3998 or above.
    expectZero(QStringLiteral("SELECT COUNT(*) FROM CANDIDATURAS WHERE CANDIDATURA >= '3998' AND "
                              "CANDIDATURA <> '3998'"),
               QStringLiteral("candidature codes in the reserved range"));
    expectZero(
        QStringLiteral("SELECT COUNT(*) FROM RESULTADOS r WHERE NOT EXISTS (SELECT 1 FROM CANDIDATURAS c "
                       "WHERE c.CANDIDATURA = r.CANDIDATURA)"),
        QStringLiteral("results of unknown candidatures"));
    expectZero(QStringLiteral("SELECT COUNT(*) FROM RESULTADOS_ANT r WHERE NOT EXISTS (SELECT 1 FROM "
                              "CANDIDATURAS_ANT c WHERE c.CANDIDATURA = r.CANDIDATURA)"),
               QStringLiteral("previous results of unknown candidatures"));
    if (scalar(db, QStringLiteral("SELECT COUNT(*) FROM COLORES")) > kMaxPalette)
        fail(QStringLiteral("COLORES holds more rows than the colour scale"));
    if (scalar(db, QStringLiteral("SELECT COUNT(*) FROM CANDIDATURAS")) > kMaxCandidaturas)
        fail(QStringLiteral("CANDIDATURAS holds more rows than the candidature palette"));
    // Colour places run 1, 2, 3 ... over the coloured rows.
    expectZero(QStringLiteral("SELECT COUNT(*) FROM (SELECT COLOR, ROW_NUMBER() OVER (ORDER BY COLOR) AS n "
                              "FROM CANDIDATURAS WHERE COLOR > 0) WHERE COLOR <> n"),
               QStringLiteral("candidature colour places with gaps"));
}

} // namespace

// The reading and every check outside the database run first, so a bad source fails before
// anything is written.
QStringList writeElecciones(const ElectionDbInput &in)
{
    QStringList notes;
    const Election e15 = readElection(in.resultsDir, 2015);
    const Election e11 = readElection(in.resultsDir, 2011);
    const Geography geo = readGeography(in.geoDir);

    Year act = assignCodes(e15);
    const Year ant = assignCodes(e11);

    // Usual colours of the main parties, on every list and head of theirs;
    // places in the candidature palette run 1, 2, 3 ... in code order.
    int place = 0;
    // act.cands is ordered by code, so palette places follow code order; OTROS gets no colour.
    for (Cand &c : act.cands) {
        if (c.code == kOtros)
            continue;
        c.rgb = partyColour(c.key);
        if (c.rgb)
            c.color = ++place;
    }

    // Municipios: the 2015 list, each with its comarca and band.
    QMap<QString, Muni> munis;
    for (const UnitRow &u : e15.units) {
        // Only whole-municipio records define the municipios; district records are handled below.
        if (u.distrito != kMunicipioUnit)
            continue;
        if (!geo.municipios.contains(u.ine))
            fail(QStringLiteral("municipio %1 (%2) has no comarca").arg(u.ine, u.nombre));
        const MunicipioGeo &g = geo.municipios[u.ine];
        // The first two digits of the INE code must name the same provincia as the territorial
        // table.
        if (g.provincia != u.ine.left(2))
            fail(QStringLiteral("municipio %1 is in provincia %2 by the territorial table")
                     .arg(u.ine, g.provincia));
        if (!geo.comarcaNames.contains(g.comarca))
            fail(QStringLiteral("municipio %1: unknown comarca %2").arg(u.ine, g.comarca));
        if (!e11.units.contains(unitKey(u.ine, kMunicipioUnit)))
            fail(QStringLiteral("municipio %1 (%2) has no 2011 results").arg(u.ine, u.nombre));
        munis.insert(u.ine,
                     Muni{u.ine, u.ine.left(2), u.ine.mid(2), g.comarca, u.nombre, bandOf(u.poblacion)});
    }
    // Both elections must cover the same municipios, in both directions.
    for (const UnitRow &u : e11.units)
        if (u.distrito == kMunicipioUnit && !munis.contains(u.ine))
            fail(QStringLiteral("municipio %1 (%2) has 2011 results only").arg(u.ine, u.nombre));
    if (!munis.contains(kBarcelona))
        fail(QStringLiteral("no results for Barcelona"));
    QStringList districts;
    for (const UnitRow &u : e15.units)
        if (u.distrito != kMunicipioUnit) {
            if (u.ine != kBarcelona)
                fail(QStringLiteral("district records for %1: only Barcelona's are placed").arg(u.ine));
            if (!e11.units.contains(unitKey(u.ine, u.distrito)))
                fail(QStringLiteral("district %1 of Barcelona has no 2011 results").arg(u.distrito));
            districts << u.distrito;
        }
    // A gap in the electorate stops the build, while differences in voters or votes are only noted
    // and written as the source gives them.
    for (const Election *e : {&e15, &e11}) {
        Figures sum;
        for (const QString &d : districts)
            sum += e->units[unitKey(kBarcelona, d)].figures;
        const Figures &whole = e->units[unitKey(kBarcelona, kMunicipioUnit)].figures;
        if (sum.censo != whole.censo)
            fail(QStringLiteral("%1: the districts' electorate does not add up to Barcelona's").arg(e->year));
        if (sum.votantes != whole.votantes || sum.vcand != whole.vcand || sum.nulos != whole.nulos)
            notes << QStringLiteral("%1: Barcelona's district records add up to %2 voters, the city's to %3 "
                                    "(kept as the source gives them)")
                         .arg(e->year)
                         .arg(sum.votantes)
                         .arg(whole.votantes);
    }

    // Pairing must run before the check and before any row is built, and lists11 is not const
    // because pairRenamedLists rewrites its keys.
    const QMap<QString, QVector<Entry>> lists15 = listEntries(act);
    QMap<QString, QVector<Entry>> lists11 = listEntries(ant);
    pairRenamedLists(act, ant, lists15, lists11);
    checkPairings(act, ant, lists15, lists11);

    // Territories above the municipio, with their municipios.
    QVector<Scope> aggregates;
    const QStringList all = munis.keys();
    // TOTAL and Cataluña both take every municipio at level 0, so the same figures are written
    // twice, under autonomía "00" and "09".
    aggregates.push_back(Scope{0, QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("00"),
                               QStringLiteral("000"), QStringLiteral("00"), QStringLiteral("TOTAL"), all});
    aggregates.push_back(Scope{0, kAutonomia, QStringLiteral("00"), QStringLiteral("00"),
                               QStringLiteral("000"), QStringLiteral("00"), QStringLiteral("Cataluña"), all});
    static const QList<std::pair<QString, QString>> provincias = {
        {QStringLiteral("08"), QStringLiteral("Barcelona")},
        {QStringLiteral("17"), QStringLiteral("Girona")},
        {QStringLiteral("25"), QStringLiteral("Lleida")},
        {QStringLiteral("43"), QStringLiteral("Tarragona")}};
    for (const auto &[code, name] : provincias) {
        Scope s{1,    kAutonomia, code, QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("00"),
                name, {}};
        for (const Muni &m : munis)
            if (m.prov == code)
                s.municipios << m.ine;
        if (s.municipios.isEmpty())
            fail(QStringLiteral("provincia %1 has no municipios").arg(code));
        aggregates.push_back(s);
    }
    // One comarca per name in the territorial table; one with no municipio stops the build.
    for (auto it = geo.comarcaNames.cbegin(); it != geo.comarcaNames.cend(); ++it) {
        Scope s{2,   kAutonomia, QStringLiteral("00"), it.key(), QStringLiteral("000"), QStringLiteral("00"),
                *it, {}};
        for (const Muni &m : munis)
            if (m.comarca == it.key())
                s.municipios << m.ine;
        if (s.municipios.isEmpty())
            fail(QStringLiteral("comarca %1 has no municipios").arg(it.key()));
        aggregates.push_back(s);
    }
    // Every municipio must fall in one of the four provincias, or its figures would be missing
    // from every provincia.
    qint64 placed = 0;
    for (const Muni &m : munis)
        if (m.prov == QStringLiteral("08") || m.prov == QStringLiteral("17") ||
            m.prov == QStringLiteral("25") || m.prov == QStringLiteral("43"))
            ++placed;
    if (placed != munis.size())
        fail(QStringLiteral("%1 municipios lie outside the four provincias").arg(munis.size() - placed));

    buildDatabase(in.outPath, in.schemaFile, [&](Connection &db) {
        Statement acceso = db.prepare(QStringLiteral("INSERT INTO _ACCESO (HUELLA) VALUES (?)"));
        // Stores the hex SHA-256 of the password's UTF-8 bytes, 64 characters, not the password.
        acceso.run({QString::fromLatin1(
            QCryptographicHash::hash(in.password.toUtf8(), QCryptographicHash::Sha256).toHex())});
        Statement aut =
            db.prepare(QStringLiteral("INSERT INTO AUTONOMIAS (AUTONOMIA, NOMBRE) VALUES (?, ?)"));
        aut.run({kAutonomia, QStringLiteral("Cataluña")});
        Statement prov = db.prepare(QStringLiteral(
            "INSERT INTO PROVINCIAS (AUTONOMIA, PROVINCIA, MUNICIPIO, NOMBRE) VALUES (?, ?, ?, ?)"));
        for (const auto &[code, name] : provincias)
            prov.run({kAutonomia, code, QStringLiteral("000"), name});

        writeCandidaturas(db, act, ant);

        Writer w(db, act);
        const auto sumFigures = [](const Election &e, const QStringList &inis) {
            Figures f;
            for (const QString &ine : inis)
                f += e.units[unitKey(ine, kMunicipioUnit)].figures;
            return f;
        };
        for (const Scope &s : aggregates) {
            w.ambito(s, QStringLiteral("0"));
            // Six bands per territory: 0 takes all its municipios, 1 to 5 those of the band, and a
            // band with no municipios is still written with zero figures.
            for (int band = 0; band <= 5; ++band) {
                const QString tramo = QString::number(band);
                QStringList subset;
                for (const QString &ine : s.municipios)
                    if (band == 0 || munis[ine].tramo == tramo.at(0))
                        subset << ine;
                const Figures fa = sumFigures(e15, subset), fb = sumFigures(e11, subset);
                w.escrutinio(s, tramo, fa, fb, false);
                const QVector<Entry> ga = groupEntries(act, lists15, subset);
                const QVector<Entry> gb = groupEntries(ant, lists11, subset);
                // Previous figures pair with current groups by the above-municipio key built in
                // groupEntries.
                w.resultados(s, tramo, buildRows(ga, &gb, true, fa.validos()), fa.validos(), fb.validos());
                // The previous-election window finds its rows without a comarca
                // condition, so comarca rows there would mix into the total's.
                if (s.clave != 2)
                    w.resultadosAnt(s, tramo, buildRows(byCode(gb), nullptr, true, fb.validos()),
                                    fb.validos());
            }
        }
        // A municipio or district row uses the unit's own records, where an advance of 0 is
        // written as null.
        const auto unit = [&](const Scope &s, const QString &tramo, const QString &ine, const QString &dis) {
            const QString key = unitKey(ine, dis);
            const Figures &fa = e15.units[key].figures;
            const Figures &fb = e11.units[key].figures;
            w.ambito(s, tramo);
            w.escrutinio(s, tramo, fa, fb, true);
            const QVector<Entry> la = lists15.value(key), lb = lists11.value(key);
            w.resultados(s, tramo, buildRows(la, &lb, false, fa.validos()), fa.validos(), fb.validos());
            // The unit's previous lists are written as they stand, without pairing and without an
            // others row.
            w.resultadosAnt(s, tramo, buildRows(lb, nullptr, false, fb.validos()), fb.validos());
        };
        for (const Muni &m : munis) {
            const Scope s{3, kAutonomia, m.prov, m.comarca, m.mun, QStringLiteral("00"), m.nombre, {}};
            unit(s, QString(m.tramo), m.ine, kMunicipioUnit);
        }
        const Muni &bcn = munis[kBarcelona];
        for (const QString &d : districts) {
            // Districts take Barcelona's provincia, comarca and band, with the name of the 2015
            // district record.
            const Scope s{
                4, kAutonomia, bcn.prov, bcn.comarca, bcn.mun, d, e15.units[unitKey(kBarcelona, d)].nombre,
                {}};
            unit(s, QString(bcn.tramo), kBarcelona, d);
        }
        // Runs after every table is written, so the checks see the whole database.
        checkWritten(db);
    });
    return notes;
}

} // namespace sampledb
