#pragma once
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// The official result files and the territorial tables the builder reads,
// loaded as they are (no figure is changed here).
namespace sampledb
{

// A comma-separated file with a header line; fields may be quoted with "".
class CsvTable
{
  public:
    static CsvTable read(const QString &path);
    [[nodiscard]] int rowCount() const { return int(rows_.size()); }
    // Field of a row by column name; throws when the column does not exist.
    [[nodiscard]] const QString &field(int row, const QString &column) const;
    [[nodiscard]] qint64 number(int row, const QString &column) const;

  private:
    QString path_;
    QStringList header_;
    QVector<QStringList> rows_;
};

// Splits one CSV line (RFC 4180 quoting, no embedded line breaks).
QStringList splitCsvLine(const QString &line);

// Figures of one municipio or district in one election.
struct Figures {
    qint64 censo = 0;
    qint64 mesas = 0;
    qint64 votantes = 0;
    qint64 avance1 = 0; // voters at 14:00; 0 = not reported
    qint64 avance2 = 0; // voters at 18:00; 0 = not reported
    qint64 blancos = 0;
    qint64 nulos = 0;
    qint64 vcand = 0;
    qint64 concejales = 0;

    Figures &operator+=(const Figures &o);
    [[nodiscard]] qint64 validos() const { return vcand + blancos; }
};

struct UnitRow {
    QString ine;      // 5 digits: provincia + municipio
    QString distrito; // "99" for the municipio, "01".."10" for a district
    QString nombre;
    qint64 poblacion = 0;
    Figures figures;
};

struct ListVote {
    QString ine;
    QString distrito;
    QString cand; // 6-digit list code of that election
    qint64 votos = 0;
    qint64 electos = 0;
};

struct ListInfo {
    QString code;
    QString siglas;
    QString denominacion;
    QString cabProv;
    QString cabCcaa;
    QString cabNac;
};

struct Election {
    int year = 0;
    QMap<QString, UnitRow> units; // by ine + distrito
    QVector<ListVote> votes;      // in file order
    QMap<QString, ListInfo> lists;
};

struct MunicipioGeo {
    QString ine;
    QString provincia;
    QString comarca;
};

struct Geography {
    QMap<QString, MunicipioGeo> municipios; // by ine
    QMap<QString, QString> comarcaNames;    // by comarca code
};

[[nodiscard]] QString unitKey(const QString &ine, const QString &distrito);
Election readElection(const QString &resultsDir, int year);
Geography readGeography(const QString &geoDir);

} // namespace sampledb
