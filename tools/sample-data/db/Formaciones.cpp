/*
 * Turns a party's printed abbreviation into a stable comparison key and looks up a display colour
 * for it. Normalising strips accents, case and punctuation, partyKey then folds variant
 * abbreviations onto one key, and partyColour's table is keyed on those folded keys, so callers
 * should pass partyKey's result to it.
 */
#include "Formaciones.h"

#include <QHash>

namespace sampledb
{

QString normalisedAbbreviation(const QString &siglas)
{
    // NFD splits an accented letter into its base letter plus a combining mark, so the filter
    // below keeps the letter and drops the mark; "PSC-PM" becomes "PSCPM".
    const QString decomposed = siglas.normalized(QString::NormalizationForm_D).toUpper();
    QString out;
    for (const QChar c : decomposed) {
        // Any other character is dropped, so input made only of symbols yields an empty string.
        if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
            out += c;
    }
    return out;
}

QString partyKey(const QString &siglas)
{
    // Abbreviations of the same party in 2011 and 2015 (national heads).
    static const QHash<QString, QString> aliases = {
        {QStringLiteral("PSOE"), QStringLiteral("PSC")},
        {QStringLiteral("PSCPM"), QStringLiteral("PSC")},
        {QStringLiteral("PSCCP"), QStringLiteral("PSC")},
        {QStringLiteral("ESQUERRAAM"), QStringLiteral("ERC")},
        {QStringLiteral("ERCAM"), QStringLiteral("ERC")},
        {QStringLiteral("ICVEUIAE"), QStringLiteral("ICVEUIA")},
        {QStringLiteral("ENTESA"), QStringLiteral("ICVEUIA")},
        {QStringLiteral("CUPPA"), QStringLiteral("CUP")},
        {QStringLiteral("SISOLIDARI"), QStringLiteral("SI")},
    };
    const QString n = normalisedAbbreviation(siglas);
    // An abbreviation with no alias comes back as its normalised form.
    return aliases.value(n, n);
}

std::optional<QColor> partyColour(const QString &key)
{
    static const QHash<QString, QColor> colours = {
        {QStringLiteral("CIU"), QColor(24, 60, 140)},     {QStringLiteral("PSC"), QColor(226, 30, 38)},
        {QStringLiteral("ERC"), QColor(255, 178, 40)},    {QStringLiteral("PP"), QColor(0, 140, 210)},
        {QStringLiteral("ICVEUIA"), QColor(90, 160, 50)}, {QStringLiteral("CUP"), QColor(250, 230, 20)},
        {QStringLiteral("CS"), QColor(235, 100, 20)},     {QStringLiteral("PXC"), QColor(110, 40, 50)},
    };
    const auto it = colours.constFind(key);
    // Keys missing from the table get no colour at all.
    if (it == colours.cend())
        return std::nullopt;
    return *it;
}

} // namespace sampledb
