#pragma once
#include <QColor>
#include <QString>
#include <optional>

// Which party a list belongs to across the two elections. The list codes of
// each election are unrelated, so the two years meet through the abbreviation
// of the national grouping head, spelt out differently from year to year.
namespace sampledb
{

// Upper case, accents dropped, only letters and digits kept:
// "P.S.O.E." -> "PSOE", "C's" -> "CS", "Ad'Ab" -> "ADAB".
[[nodiscard]] QString normalisedAbbreviation(const QString &siglas);

// The pairing key of a grouping head's abbreviation: the normalised
// abbreviation, with the known renamings of the main parties folded together.
[[nodiscard]] QString partyKey(const QString &siglas);

// The usual colour of a main party, by pairing key; none for the others.
[[nodiscard]] std::optional<QColor> partyColour(const QString &key);

} // namespace sampledb
