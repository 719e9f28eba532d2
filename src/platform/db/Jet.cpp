/*
 * Gives each SQLite connection a VAL(x) function and an ESPANOL collation. VAL turns any value
 * into a number: NULL reads as 0, integers and reals pass through, and text yields its leading
 * number after blanks, read as an integer when no fraction digit is nonzero and it fits, otherwise
 * as a real. ESPANOL compares by base letter ignoring case and accents, with ñ just after n, then
 * ignoring case only, then exactly. registraJet installs both on a connection.
 */
#include "platform/db/Jet.h"

#include <QString>

#include <array>
#include <sqlite3.h>

namespace db
{

namespace
{

bool esBlanco(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Primary weight of one character: its base letter without case, doubled so
// that "ñ" can sit just after "n". Zero marks a character the first pass
// skips (a combining accent of decomposed text).
int calculaPeso(char16_t u)
{
    const QChar c(u);
    // ñ is caught before decomposition, which would reduce it to n; (n<<1)|1 puts it between n and
    // o: 'n' weighs 220, ñ 221, 'o' 222.
    if (u == u'ñ' || u == u'Ñ')
        return (int(u'n') << 1) | 1;
    if (c.category() == QChar::Mark_NonSpacing)
        return 0;
    QChar base = c;
    if (c.decompositionTag() == QChar::Canonical) {
        const QString d = c.decomposition();
        if (!d.isEmpty())
            base = d.at(0);
    }
    return int(base.toCaseFolded().unicode()) << 1;
}

int peso(char16_t u)
{
    // Weights of the first 0x250 code units are worked out once; any other unit is worked out on
    // each call.
    static const auto tabla = [] {
        std::array<int, 0x250> t{};
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = calculaPeso(char16_t(i));
        return t;
    }();
    return u < tabla.size() ? tabla[u] : calculaPeso(u);
}

int comparaPrimario(QStringView a, QStringView b)
{
    qsizetype i = 0, j = 0;
    for (;;) {
        int pa = 0, pb = 0;
        // Skipping zero weights makes a decomposed "é" (e plus combining accent) weigh the same as
        // the precomposed one.
        while (i < a.size() && (pa = peso(a.at(i).unicode())) == 0)
            ++i;
        while (j < b.size() && (pb = peso(b.at(j).unicode())) == 0)
            ++j;
        // When either string runs out, the shorter sorts first: 1 when only a has characters left,
        // -1 when only b has, 0 when both have ended.
        if (i >= a.size() || j >= b.size())
            return (i < a.size()) - (j < b.size());
        if (pa != pb)
            return pa < pb ? -1 : 1;
        ++i;
        ++j;
    }
}

int comparaSinCaso(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = a.at(i).toCaseFolded().unicode();
        const char16_t cb = b.at(i).toCaseFolded().unicode();
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return (a.size() > n) - (b.size() > n);
}

QVariant valTexto(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && esBlanco(s.at(i)))
        ++i;
    const qsizetype inicio = i;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-'))
        ++i;
    while (i < s.size() && s.at(i) >= u'0' && s.at(i) <= u'9')
        ++i;
    const qsizetype finEntero = i;
    // A sign with no digit after it is not an integer part: for "-.5" finEntero stops just past
    // '-', so hayEntero is false and only the fraction digit is counted.
    const bool hayEntero = finEntero > inicio && s.at(finEntero - 1) != u'+' && s.at(finEntero - 1) != u'-';
    qsizetype digitos = hayEntero ? 1 : 0;
    bool fraccion = false;
    if (i < s.size() && s.at(i) == u'.') {
        ++i;
        while (i < s.size() && s.at(i) >= u'0' && s.at(i) <= u'9') {
            fraccion = fraccion || s.at(i) != u'0';
            ++i;
            ++digitos;
        }
    }
    // No digit at all, as in "abc" or "-", reads as 0.
    if (digitos == 0)
        return QVariant(qlonglong(0));
    // "12.00" has no nonzero fraction digit, so it reads as the integer 12; when the integer part
    // overflows toLongLong, it is read as a real instead.
    if (!fraccion) {
        bool ok = false;
        const qlonglong n = s.mid(inicio, finEntero - inicio).toLongLong(&ok);
        if (!hayEntero) // "." or "-.000"
            return QVariant(qlonglong(0));
        if (ok)
            return QVariant(n);
    }
    // Text after the number is ignored: " 3.25kg" gives 3.25.
    return QVariant(s.mid(inicio, i - inicio).toDouble());
}

void funcionVal(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_int64(ctx, 0);
        return;
    case SQLITE_INTEGER:
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    case SQLITE_FLOAT:
        sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
        return;
    default: {
        const auto *texto = static_cast<const char16_t *>(sqlite3_value_text16(argv[0]));
        const int bytes = sqlite3_value_bytes16(argv[0]);
        // The length SQLite reports is in bytes, halved to get UTF-16 units; a null pointer reads
        // as empty text and so as 0.
        const QVariant r = valTexto(QStringView(texto, texto ? bytes / 2 : 0));
        if (r.typeId() == QMetaType::LongLong)
            sqlite3_result_int64(ctx, r.toLongLong());
        else
            sqlite3_result_double(ctx, r.toDouble());
    }
    }
}

int colacionEspanol(void *, int n1, const void *t1, int n2, const void *t2)
{
    // With SQLITE_UTF16 registration, n1 and n2 are byte lengths.
    return comparaEspanol(QStringView(static_cast<const char16_t *>(t1), n1 / 2),
                          QStringView(static_cast<const char16_t *>(t2), n2 / 2));
}

} // namespace

QVariant val(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return QVariant(qlonglong(0));
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        return QVariant(valor.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QVariant(valor.toDouble());
    default:
        return valTexto(valor.toString());
    }
}

int comparaEspanol(QStringView a, QStringView b)
{
    // "Nino" sorts before "niño" on the first pass (n 220 < ñ 221); "Ana" and "ana" tie on the
    // first two passes and the exact compare puts "Ana" first.
    if (int r = comparaPrimario(a, b))
        return r;
    if (int r = comparaSinCaso(a, b))
        return r;
    return a.compare(b);
}

void registraJet(sqlite3 *conexion)
{
    sqlite3_create_function_v2(conexion, "VAL", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                               nullptr, funcionVal, nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(conexion, "ESPANOL", SQLITE_UTF16, nullptr, colacionEspanol, nullptr);
}

} // namespace db
