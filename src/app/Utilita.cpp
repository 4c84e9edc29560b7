/*
 * Converts database values, typed texts, dates and amounts between their stored form and the
 * regional notation, and holds the numbered files that the program opens. Texts are read by
 * TestoNumerico, which checks the regional notation and hands a plain "." form to LeggiDecimaleC;
 * numbers are written by TestoDelValore and FormattaNumero, which take their separators from the
 * same cache. Rounding works on the shortest decimal digits of a double, not on its binary value.
 * The file functions share one table of open files keyed by number, plus gNumFile for the file
 * that ScriviRigaTesto writes to. Failures become codes that ErroreFile turns into a question, and
 * its answer decides whether the caller's loop tries again.
 */
#include "app/Utilita.h"

#include "app/Avvio.h"
#include "app/Comune.h"
#include "platform/DataOle.h"
#include "platform/Messaggi.h"
#include "platform/Sistema.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <string>

// ---- Regional notation ---------------------------------------------------------------------

namespace {
// The two separators of the default locale, worked out again only when the locale changes:
// every number formatted or read asks for them.
struct Separatori {
    QLocale locale;
    QChar decimale, migliaia;
};
const Separatori& separatori()
{
    // The first locale is only a filler: the null decimal separator forces the calculation on the
    // first call, whatever the default locale is.
    static Separatori s{QLocale(QLocale::Hebrew), QChar(), QChar()};
    const QLocale attuale;
    if (s.decimale.isNull() || !(attuale == s.locale)) {
        s.locale = attuale;
        // Only the exact text "0.5" selects the point; a locale that writes it in any other way
        // gets the comma.
        s.decimale = attuale.toString(0.5) == QStringLiteral("0.5") ? QLatin1Char('.') : QLatin1Char(',');
        const QString g = attuale.groupSeparator();
        // A grouping sign is taken only if it is one character, not a digit and not the decimal
        // sign. Otherwise the opposite of the decimal sign is used, so the two separators always
        // differ, which the parsing below relies on.
        if (g.size() == 1 && g[0] != s.decimale && !g[0].isDigit()) s.migliaia = g[0];
        else s.migliaia = s.decimale == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    }
    return s;
}
} // namespace

QChar SeparatoreDecimale()
{
    return separatori().decimale;
}

QChar SeparatoreMigliaia()
{
    return separatori().migliaia;
}

// Checks the whole text against the regional notation while building a copy with "." and no
// grouping. With a decimal comma, "1.234,5" becomes "1234.5". On failure valore is left untouched,
// and it may be null when only the check is wanted.
bool TestoNumerico(const QString& testo, double* valore)
{
    const QString s = testo.trimmed();
    if (s.isEmpty()) return false;
    const QChar dec = SeparatoreDecimale();
    const QChar grp = SeparatoreMigliaia();
    std::string c;
    int i = 0;
    const int n = int(s.size());
    // The text is not empty here, so the first character can be read; the later steps test i
    // against n because a lone sign already ends the text.
    if (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')) c += char(s[i++].unicode());
    // Integer part: digits, grouped in threes when grouped at all.
    int cifreIntere = 0;
    int gruppo = 0;
    bool raggruppato = false;
    while (i < n && (s[i].isDigit() || s[i] == grp)) {
        if (s[i] == grp) {
            // The first separator needs one to three digits before it and each later one exactly
            // three: "12.345" passes this point, while "1234.567" and "12.34.567" are refused when
            // the point is the grouping sign.
            if (gruppo == 0 || (raggruppato && gruppo != 3) || (!raggruppato && gruppo > 3)) return false;
            raggruppato = true;
            gruppo = 0;
        } else {
            // isDigit also accepts digits of other scripts, which the conversion to char below
            // would turn into garbage.
            if (s[i].unicode() > '9') return false; // other scripts' digits
            c += char(s[i].unicode());
            ++gruppo;
            ++cifreIntere;
        }
        ++i;
    }
    // The last group must be complete too: with a grouping point, "1.23" is refused rather than
    // read as 123. ConvertiNumero depends on this refusal to try the other notation.
    if (raggruppato && gruppo != 3) return false;
    int cifreDecimali = 0;
    if (i < n && s[i] == dec) {
        c += '.';
        ++i;
        while (i < n && s[i].isDigit() && s[i].unicode() <= '9') {
            c += char(s[i++].unicode());
            ++cifreDecimali;
        }
    }
    // One digit on either side of the decimal sign is enough, so ",5" and "5," are numbers and a
    // lone "," is not.
    if (cifreIntere + cifreDecimali == 0) return false;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        c += 'e';
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) c += char(s[i++].unicode());
        int cifreEsp = 0;
        while (i < n && s[i].isDigit() && s[i].unicode() <= '9') {
            c += char(s[i++].unicode());
            ++cifreEsp;
        }
        // An "e" must be followed by at least one digit, after its optional sign.
        if (cifreEsp == 0) return false;
    }
    // Leftover characters fail the whole text, so a number followed by a unit or a word never
    // gives a partial value.
    if (i != n) return false;
    double v = 0;
    if (!LeggiDecimaleC(c, &v)) return false;
    if (valore) *valore = v;
    return true;
}

// Takes the notation with "." and no spaces or grouping, and must consume all of it. An overflow
// fails, an underflow succeeds with zero, and valore is written only on success.
bool LeggiDecimaleC(std::string_view testo, double* valore)
{
    // std::from_chars reads "." whatever the process locale, but takes no "+" and gives no value
    // on an underflow.
    std::string_view t = testo;
    bool negativo = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negativo = t.front() == '-';
        t.remove_prefix(1);
    }
    // A second sign is refused here because from_chars accepts a minus by itself and "--5" would
    // otherwise pass as 5.
    if (t.empty() || t.front() == '+' || t.front() == '-') return false;
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ptr != t.data() + t.size()) return false;
    if (r.ec == std::errc::result_out_of_range) {
        // The decimal exponent of the first significant digit tells an overflow from an underflow.
        long esponente = 0;
        const auto e = t.find_first_of("eE");
        if (e != std::string_view::npos) {
            std::string_view te = t.substr(e + 1);
            const bool meno = !te.empty() && te.front() == '-';
            if (!te.empty() && (te.front() == '+' || te.front() == '-')) te.remove_prefix(1);
            long x = 0;
            const auto re = std::from_chars(te.data(), te.data() + te.size(), x);
            // The exponent is capped at 100000, far outside the range of a double, so adding the
            // digit position below cannot overflow a long.
            esponente = re.ec == std::errc::result_out_of_range ? 100000L : std::min(x, 100000L);
            if (meno) esponente = -esponente;
        }
        const std::string_view mantissa = t.substr(0, e);
        const auto punto = mantissa.find('.');
        const std::string_view intera = mantissa.substr(0, punto);
        const auto primaIntera = intera.find_first_not_of('0');
        long posizione = 0;
        if (primaIntera != std::string_view::npos) {
            // The position counts from the units digit: "12e400" has its first digit at 1, and 1 +
            // 400 is positive, so it is an overflow.
            posizione = long(intera.size() - primaIntera) - 1;
        } else if (punto != std::string_view::npos) {
            const auto primaDecimale = mantissa.find_first_not_of('0', punto + 1);
            // Leading decimal zeros count downwards: "0.001e-400" gives -3, and -3 - 400 is
            // negative, so the value becomes zero. A mantissa of zeros alone gets -1.
            posizione = primaDecimale == std::string_view::npos ? -1 : -long(primaDecimale - punto);
        }
        // The sign of the sum is enough, since the number is already known to lie far outside the
        // range at one end or the other.
        if (posizione + esponente > 0) return false;
        v = 0;
    } else if (r.ec != std::errc()) {
        return false;
    }
    // from_chars also reads the words for infinity and not-a-number; they are not accepted as
    // numbers here.
    if (!std::isfinite(v)) return false;
    if (valore) *valore = negativo ? -v : v;
    return true;
}

namespace {
// Bool is left out on purpose of the callers' logic: confronta and ValoreNumerico give it its own
// value, -1 for true, and TestoDelValore writes it as a word.
bool eNumero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool eData(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

bool eNullo(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// The shortest decimal form of |v| in fixed notation ("2.675", "1e-05" as "0.00001").
std::string formaBreve(double v)
{
    // Fixed notation can be long: the largest double has 309 integer digits and the smallest ones
    // need over 320 decimals, so the buffer must not be made much smaller.
    char buf[512];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}

// |v| with at most 15 significant digits, rounded, in fixed notation without trailing zeros
// ("142911.22999999998" as "142911.23"), as the system's default conversion wrote a number.
std::string formaQuindiciCifre(double v)
{
    // Values that are not finite have no exponent to take apart below, so they go to the other
    // conversion, which writes them as words.
    if (!std::isfinite(v)) return formaBreve(v);
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    if (r.ec != std::errc()) return "0";
    const std::string t(buf, r.ptr);  // d.dddddddddddddde[+-]xx
    const auto e = t.find('e');
    // Joins the digit before the point with the 14 after it; e - 2 is the number of characters
    // between the point and the "e".
    std::string cifre = t.substr(0, 1) + t.substr(2, e - 2);
    const int esponente = std::stoi(t.substr(e + 1));
    // A zero has only zero digits and leaves here, so the steps below can count on a non-zero
    // digit at the end.
    const auto fine = cifre.find_last_not_of('0');
    if (fine == std::string::npos) return "0";
    cifre.resize(fine + 1);
    const int intere = esponente + 1;  // digits before the point
    // The point is placed by exponent: 0.05 has digits "5" and intere -1, giving "0." + "0" + "5";
    // 1500 has "15" and intere 4, giving "1500"; 142911.23 has intere 6 and is split after the
    // sixth digit.
    if (intere <= 0) return "0." + std::string(size_t(-intere), '0') + cifre;
    if (intere >= int(cifre.size())) return cifre + std::string(size_t(intere) - cifre.size(), '0');
    return cifre.substr(0, size_t(intere)) + "." + cifre.substr(size_t(intere));
}

// |v| rounded half away from zero to the decimals: integer digits and exactly that many
// decimal digits.
void cifreArrotondate(double v, int decimali, std::string* intera, std::string* decimale)
{
    // Rounding looks at the shortest text, so 2.675 to two decimals gives 2.68 although its binary
    // value lies slightly below the half. The caller must pass decimali not below zero.
    const std::string s = formaBreve(v);
    const auto punto = s.find('.');
    std::string in = punto == std::string::npos ? s : s.substr(0, punto);
    std::string fr = punto == std::string::npos ? std::string() : s.substr(punto + 1);
    bool su = false;
    if (int(fr.size()) > decimali) {
        // Only the first digit cut off decides; five or more rounds the magnitude up, and the sign
        // is the caller's business.
        su = fr[decimali] >= '5';
        fr.resize(decimali);
    }
    // After the cut fr is never longer than decimali, so this unsigned subtraction cannot wrap.
    fr.append(decimali - fr.size(), '0');
    if (su) {
        // The carry runs over integer and decimal digits as one string: 9.995 to two decimals
        // gives "999", then "000", then "1000", which is split again into "10" and "00".
        std::string tutto = in + fr;
        int k = int(tutto.size()) - 1;
        while (k >= 0 && tutto[k] == '9') tutto[k--] = '0';
        if (k >= 0)
            ++tutto[k];
        else
            tutto.insert(tutto.begin(), '1');
        in = tutto.substr(0, tutto.size() - fr.size());
        fr = tutto.substr(tutto.size() - fr.size());
    }
    // Leading zeros are dropped, so a value below one returns an empty integer part; each caller
    // adds the zeros it wants.
    const auto nz = in.find_first_not_of('0');
    in = nz == std::string::npos ? std::string() : in.substr(nz);
    *intera = in;
    *decimale = fr;
}

bool tuttiZeri(const std::string& a, const std::string& b)
{
    return a.find_first_not_of('0') == std::string::npos && b.find_first_not_of('0') == std::string::npos;
}

bool segnaposto(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

// A date as the calendar function that lets the month run past December or below January.
int dataSeriale(int anno, int mese, int giorno)
{
    const int m0 = mese - 1;
    // Division in C++ truncates towards zero, so months below 1 need their own rounding down.
    // Month 13 of 2023 gives January 2024, and month 0 of 2024 gives December 2023.
    const int a = anno + (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
    const int m = ((m0 % 12) + 12) % 12 + 1;
    // The day is added to the serial number of the first of the month, so it may also run past the
    // month's end.
    return DataOle(a, m, 1) + giorno - 1;
}

// Compares as the old variant rules: numbers (and dates) as numbers, a number against a
// numeric text as numbers, otherwise as texts.
int confronta(const QVariant& a, const QVariant& b)
{
    // Gives the numeric value of numbers, dates (as serial day, without the time) and booleans (-1
    // or 0). Texts and nulls return false and are handled by the caller.
    auto numero = [](const QVariant& v, double* x) {
        if (eNumero(v)) {
            *x = v.toDouble();
            return true;
        }
        if (eData(v)) {
            *x = v.typeId() == QMetaType::QDate ? DataOle(v.toDate()) : DataOle(v.toDateTime().date());
            return true;
        }
        if (v.typeId() == QMetaType::Bool) {
            *x = v.toBool() ? -1 : 0;
            return true;
        }
        return false;
    };
    double x = 0, y = 0;
    const bool na = numero(a, &x), nb = numero(b, &y);
    if (na && nb) return x < y ? -1 : (x > y ? 1 : 0);
    // A text is read as a number only against a numeric value. Two texts stay texts, so "10" sorts
    // before "9".
    if (na && TestoNumerico(TestoDelValore(b), &y)) return x < y ? -1 : (x > y ? 1 : 0);
    if (nb && TestoNumerico(TestoDelValore(a), &x)) return x < y ? -1 : (x > y ? 1 : 0);
    // Nulls arrive here as empty texts. The result may be any negative or positive number, so
    // callers must test its sign and not compare it with 1 or -1.
    return QString::compare(TestoDelValore(a), TestoDelValore(b), Qt::CaseSensitive);
}

// Entry of the open file table. It owns the QFile, so removing the entry closes the file.
struct FileNumerato {
    std::unique_ptr<QFile> file;
    int modo = 0;
    int lunghezzaRecord = 0;
};
std::map<int, FileNumerato>& fileAperti()
{
    // The key is the file number that callers pass around; an entry exists only while its file is
    // open.
    static std::map<int, FileNumerato> m;
    return m;
}
} // namespace

// Gives the text of a value in regional notation, without grouping, so that TestoNumerico can read
// a number back. A null gives an empty text, and a date with time loses its time.
QString TestoDelValore(const QVariant& valore)
{
    if (eNullo(valore)) return QString();
    if (eNumero(valore)) {
        if (valore.typeId() == QMetaType::Double || valore.typeId() == QMetaType::Float) {
            QString s = QString::fromStdString(formaQuindiciCifre(valore.toDouble()));
            if (s.contains(QLatin1Char('.'))) s.replace(QLatin1Char('.'), SeparatoreDecimale());
            // The digits come from the absolute value, so the sign is put back here; a negative
            // zero is not below zero and shows as "0".
            if (valore.toDouble() < 0 && s != QLatin1String("0")) s.prepend(QLatin1Char('-'));
            return s;
        }
        return valore.toString();
    }
    if (valore.typeId() == QMetaType::QDate) return valore.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (valore.typeId() == QMetaType::QDateTime) return valore.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    return valore.toString();
}

// Reads day, month and year in that order, with spaces allowed around the slashes. Any text it
// cannot read returns 0, so callers cannot tell a failure from serial number 0.
int DataDaTesto(const QString& testo)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,2})\s*/\s*(\d{1,2})\s*/\s*(\d{2}|\d{4})\s*$)"));
    const auto m = re.match(testo);
    if (!m.hasMatch()) return 0;
    int anno = m.captured(3).toInt();
    // Two-digit years as the system read them: 00-29 this century, 30-99 the last.
    if (m.captured(3).size() == 2) anno += anno < 30 ? 2000 : 1900;
    const QDate d(anno, m.captured(2).toInt(), m.captured(1).toInt());
    // QDate refuses days that the month lacks, so "31/02/2024" matches the pattern but still
    // returns 0.
    return d.isValid() ? DataOle(d) : 0;
}

// ---- Rounding and formats --------------------------------------------------------------------

double ArrotondaDaTesto(double valore, int decimali)
{
    if (!std::isfinite(valore)) return valore;
    if (decimali < 0) decimali = 0;
    std::string in, fr;
    cifreArrotondate(valore, decimali, &in, &fr);
    // The reader accepts a point with nothing after it, so zero decimals gives a valid text such
    // as "3."; an empty integer part must become "0" to leave at least one digit.
    std::string t = (valore < 0 ? "-" : "") + (in.empty() ? std::string("0") : in) + "." + fr;
    double r = 0;
    return LeggiDecimaleC(t, &r) ? r : valore;
}

// Gives the same result as ArrotondaDaTesto by integer arithmetic, and falls back on it where that
// would not be exact. Changes to the rounding rule must be made in both. For 2.675 and two
// decimals: digits 2675, one cut off, 267 kept, the 5 rounds up to 268, and 268 / 100 is 2.68.
double Arrotonda(double valore, int decimali)
{
    if (!std::isfinite(valore)) return valore;
    if (decimali < 0) decimali = 0;
    // The shortest digits of |v| as an integer and the power of ten of the last one: the same
    // digits as the decimal text's, without making or reading one.
    char buf[40];
    // The shortest form has at most 17 significant digits, which fit the buffer here and the
    // 64-bit integer below.
    const auto scritto = std::to_chars(buf, buf + sizeof buf, std::fabs(valore), std::chars_format::scientific);
    if (scritto.ec != std::errc()) return ArrotondaDaTesto(valore, decimali);
    std::uint64_t cifre = 0;
    int n = 0;
    const char* c = buf;
    for (; c != scritto.ptr && *c != 'e'; ++c)
        if (*c != '.') {
            cifre = cifre * 10 + std::uint64_t(*c - '0');
            ++n;
        }
    int esponente = 0;
    // from_chars reads a minus but refuses a plus, so only the plus is skipped.
    if (c == scritto.ptr || std::from_chars(c + (c[1] == '+' ? 2 : 1), scritto.ptr, esponente).ec != std::errc())
        return ArrotondaDaTesto(valore, decimali);
    // For 2.675 this is 4 - 1 - 0 = 3. It goes negative for numbers ending in integer zeros: 1500
    // is "1.5e+03", so 2 - 1 - 3 = -2, and there is nothing to cut.
    const int decimaliForma = n - 1 - esponente;  // digits after the point of the fixed form
    // Nothing to cut: the padded text reads back as the value (a negative zero as zero).
    if (decimaliForma <= decimali) return valore == 0 ? 0.0 : valore;
    static constexpr std::uint64_t kPotenze[] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL,
                                                 10000000ULL, 100000000ULL, 1000000000ULL, 10000000000ULL,
                                                 100000000000ULL, 1000000000000ULL, 10000000000000ULL,
                                                 100000000000000ULL, 1000000000000000ULL, 10000000000000000ULL,
                                                 100000000000000000ULL};
    const int tolte = decimaliForma - decimali;  // digits cut off, the first of them decides
    std::uint64_t tenute = 0;
    bool su = false;
    // With fewer digits cut than present, the quotient keeps the rest and the next power down
    // isolates the first digit cut. Both indexes stay below n, so within the table.
    if (tolte < n) {
        tenute = cifre / kPotenze[tolte];
        su = cifre / kPotenze[tolte - 1] % 10 >= 5;
    } else if (tolte == n) {
        // All digits go, but the first may still round up: 0.06 to one decimal cuts its only
        // digit, 6, and gives 1 / 10. When more places than digits are cut, the result is zero.
        su = cifre / kPotenze[n - 1] >= 5;
    }
    tenute += su;
    // Two exact doubles: their quotient is rounded once, as reading the decimal text rounds it.
    static constexpr double kDivisori[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Integers up to 2^53 and powers of ten up to 1e22 are exact doubles; beyond either limit the
    // division would round twice, so the text path takes over.
    if (tenute > (std::uint64_t(1) << 53) || (tenute != 0 && decimali > 22)) return ArrotondaDaTesto(valore, decimali);
    const double r = tenute == 0 ? 0.0 : double(tenute) / kDivisori[std::min(decimali, 22)];
    // A negative value rounded away to nothing returns a negative zero, as the text path does.
    return valore < 0 ? -r : r;
}

int DecimaliFormato(const QString& formato)
{
    const int p = int(formato.indexOf(QLatin1Char('.')));
    if (p < 0) return 0;
    int n = 0;
    // Counts to the end of the format, so optional and compulsory decimals weigh the same: "0.0#"
    // gives 2.
    for (int i = p + 1; i < formato.size(); ++i)
        if (formato[i] == QLatin1Char('0') || formato[i] == QLatin1Char('#')) ++n;
    return n;
}

double ArrotondaFormato(double valore, const QString& formato)
{
    return Arrotonda(valore, DecimaliFormato(formato));
}

// Splits the format into prefix, number pattern and suffix, then fills the pattern from the
// rounded digits. With a decimal comma and a grouping point, 1234.5 in "#,###,###,##0.00" gives
// "1.234,50". A value that is not finite gives an empty text.
QString FormattaNumero(double valore, const QString& formato)
{
    if (!std::isfinite(valore)) return QString();
    // Everything before the first and after the last placeholder is copied as it stands;
    // characters between them that are not placeholders do not reach the result.
    int inizio = 0;
    while (inizio < formato.size() && !segnaposto(formato[inizio])) ++inizio;
    int fine = int(formato.size());
    while (fine > inizio && !segnaposto(formato[fine - 1])) --fine;
    const QString prefisso = formato.left(inizio);
    const QString suffisso = formato.mid(fine);
    const QString corpo = formato.mid(inizio, fine - inizio);
    const int punto = int(corpo.indexOf(QLatin1Char('.')));
    const QString parteIntera = punto < 0 ? corpo : corpo.left(punto);
    const QString parteDecimale = punto < 0 ? QString() : corpo.mid(punto + 1);
    // One comma anywhere in the integer part turns on grouping by threes; its position does not
    // matter.
    const bool gruppi = parteIntera.contains(QLatin1Char(','));
    const int minIntere = int(parteIntera.count(QLatin1Char('0')));
    const int minDecimali = int(parteDecimale.count(QLatin1Char('0')));
    const int maxDecimali = minDecimali + int(parteDecimale.count(QLatin1Char('#')));

    std::string in, fr;
    // Rounds to the most decimals the format allows; the loop further down then drops trailing
    // zeros, but never below the number of "0" placeholders.
    cifreArrotondate(valore, maxDecimali, &in, &fr);
    // The sign is decided after rounding, so -0.001 with two decimals prints without a minus.
    const bool negativo = valore < 0 && !tuttiZeri(in, fr);
    while (int(fr.size()) > minDecimali && fr.back() == '0') fr.pop_back();
    // Without a "0" in the integer part nothing is added, so 0.5 in "#.##" has no digit before the
    // separator.
    if (int(in.size()) < minIntere) in.insert(in.begin(), minIntere - in.size(), '0');

    QString intere = QString::fromStdString(in);
    if (gruppi) {
        const QChar g = SeparatoreMigliaia();
        // Works from the right, so the positions still to be used do not shift when a separator is
        // inserted.
        for (int k = int(intere.size()) - 3; k > 0; k -= 3) intere.insert(k, g);
    }
    QString r = (negativo ? QStringLiteral("-") : QString()) + prefisso + intere;
    // The separator is written whenever the format has a point, even with no decimals left;
    // FormattaImportoValuta removes it in that case.
    if (punto >= 0) r += SeparatoreDecimale() + QString::fromStdString(fr);
    return r + suffisso;
}

// ---- Texts and numbers ---------------------------------------------------------------------

double ValoreNumerico(const QVariant& valore)
{
    // Anything that cannot be read counts as 0, so the result does not tell a zero from a bad
    // text. Dates give their serial day and true gives -1.
    if (eNullo(valore)) return 0;
    if (eNumero(valore)) return valore.toDouble();
    if (valore.typeId() == QMetaType::QDate) return DataOle(valore.toDate());
    if (valore.typeId() == QMetaType::QDateTime) return DataOle(valore.toDateTime().date());
    if (valore.typeId() == QMetaType::Bool) return valore.toBool() ? -1 : 0;
    const QString t = TestoDelValore(valore).trimmed();
    if (t.isEmpty()) return 0;
    const int barra = int(t.indexOf(QLatin1Char('/')));
    // Two slashes mark the text as a date; with a single slash it goes on as a number and gives 0.
    if (barra >= 0 && t.indexOf(QLatin1Char('/'), barra + 1) > barra) return DataDaTesto(t);
    double v = 0;
    return TestoNumerico(t, &v) ? v : 0;
}

qint32 InteroDaValore(const QVariant& valore)
{
    // Cuts towards zero, so 2.7 gives 2 and -2.7 gives -2.
    const double v = std::trunc(ValoreNumerico(valore));
    // The condition is written as a negation so that a value that is not a number also ends here,
    // since all its comparisons are false; converting it or an out-of-range value to qint32 would
    // be undefined.
    if (!(v >= double(std::numeric_limits<qint32>::min()) && v <= double(std::numeric_limits<qint32>::max()))) return 0;
    return qint32(v);
}

double NumeroDaCampo(const QVariant& valore)
{
    // Unlike ValoreNumerico, this gives no serial number for dates and no -1 for true: their texts
    // are not numbers, so they return 0.
    if (eNullo(valore)) return 0;
    if (eNumero(valore)) return valore.toDouble();
    double v = 0;
    return TestoNumerico(TestoDelValore(valore), &v) ? v : 0;
}

double ConvertiNumero(const QVariant& valore)
{
    if (eNullo(valore)) return 0;
    if (eNumero(valore)) return valore.toDouble();
    double v = 0;
    QString t = TestoDelValore(valore).trimmed();
    // The regional reading wins: with a decimal comma "1.234" is 1234, while "12.5" is refused
    // here because of its short group and ends up as 12.5 below.
    if (TestoNumerico(t, &v)) return v;
    // Only a text of digits, signs and the two separators may still be a number typed in
    // the other notation; anything else is 0.
    bool cifre = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() <= '9')
            cifre = true;
        else if (c == QLatin1Char(',') || c == QLatin1Char('.') ||
                 ((c == QLatin1Char('-') || c == QLatin1Char('+')) && i == 0))
            continue;
        else
            return 0;
    }
    if (!cifre) return 0;
    const QChar dec = SeparatoreDecimale();
    const QChar altro = dec == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    // With both separators in the text, the first one is the grouping and goes.
    if (t.contains(QLatin1Char(',')) && t.contains(QLatin1Char('.'))) {
        // With a decimal comma, "1,234.50" fails the first reading; the comma comes first and is
        // removed, the point then becomes a comma, and "1234,50" reads as 1234.5.
        const int pv = int(t.indexOf(QLatin1Char(','))), pp = int(t.indexOf(QLatin1Char('.')));
        const QChar primo = (pv >= 0 && (pp < 0 || pv < pp)) ? QLatin1Char(',') : QLatin1Char('.');
        t.remove(primo);
    }
    // Only the first occurrence is turned into the decimal sign; a second one makes the final
    // reading fail, so "1.2.3" gives 0.
    const int k = int(t.indexOf(altro));
    if (k >= 0) t[k] = dec;
    return TestoNumerico(t, &v) ? v : 0;
}

QString TestoDaCampo(const QVariant& valore, const QString& predefinito)
{
    // A blank default becomes one space, so the result is never an empty text.
    const QString def = predefinito.trimmed().isEmpty() ? QStringLiteral(" ") : predefinito;
    if (eNullo(valore)) return def;
    const QString t = TestoDelValore(valore);
    // A text that begins with a NUL character counts as empty, whatever follows it.
    if (t.trimmed().isEmpty() || t.startsWith(QChar(0))) return def;
    return t;
}

QString SenzaBlanchiFinali(const QString& t)
{
    int n = int(t.size());
    while (n > 0 && t.at(n - 1) == QLatin1Char(' ')) --n;
    return t.left(n);
}

QString TagliaAlNul(const QString& testo)
{
    const int k = int(testo.indexOf(QChar(0)));
    return k < 0 ? testo : testo.left(k);
}

QString TagliaTesto(const QString& testo, int n)
{
    QString t = testo.left(qMax(n, 0));
    // The cut may fall between the two halves of a surrogate pair; the orphan half is dropped, so
    // the result can be one unit shorter than n.
    if (!t.isEmpty() && t.back().isHighSurrogate()) t.chop(1);
    return t;
}

QString TestoInColonna(const QString& testo, int n)
{
    // The padding comes after the cut, so a unit lost to a split pair is replaced by a space and
    // the column keeps its width.
    return TagliaTesto(testo, n).leftJustified(n, QLatin1Char(' '));
}

QString RimuoviCarattere(const QString& carattere, const QString& testo)
{
    if (carattere.isEmpty()) return testo;
    QString r = testo;
    // Only the first character of carattere counts, and every occurrence of it goes.
    return r.remove(carattere.at(0));
}

QString RiempiConZeri(const QVariant& valore, int lunghezza)
{
    // The length is held between 0 and 255. A text already that long is returned whole, not cut,
    // and one that is not a number gets no zeros: 7 to three places gives "007", "A7" stays "A7".
    lunghezza = qBound(0, lunghezza, 255);
    const QString t = TestoDelValore(valore).trimmed();
    if (!t.isEmpty() && t.size() < lunghezza && TestoNumerico(t)) return QString(lunghezza - t.size(), QLatin1Char('0')) + t;
    return t;
}

QString AllineaADestra(const QVariant& valore, int lunghezza)
{
    lunghezza = qBound(0, lunghezza, 255);
    const QString t = TestoDelValore(valore).trimmed();
    if (!t.isEmpty() && t.size() < lunghezza) return QString(lunghezza - t.size(), QLatin1Char(' ')) + t;
    return t;
}

// Changes the caller's own string as well as returning it. Only the first comma is replaced, and a
// blank text becomes "0".
QString VirgolaInPunto(QString& testo)
{
    if (testo.trimmed().isEmpty())
        testo = QStringLiteral("0");
    else if (const int k = int(testo.indexOf(QLatin1Char(','))); k >= 0)
        testo[k] = QLatin1Char('.');
    return testo;
}

// Works on the caller's string in the same way as VirgolaInPunto, in the opposite direction.
QString PuntoInVirgola(QString& testo)
{
    if (testo.trimmed().isEmpty())
        testo = QStringLiteral("0");
    else if (const int k = int(testo.indexOf(QLatin1Char('.'))); k >= 0)
        testo[k] = QLatin1Char(',');
    return testo;
}

QString ScambiaSeparatori(const QString& testo)
{
    if (testo.trimmed().isEmpty()) return QStringLiteral("0");
    QString r = testo;
    // Both signs are swapped in one pass; two replacements in a row would merge them. "1.234,50"
    // becomes "1,234.50".
    for (QChar& c : r) {
        if (c == QLatin1Char(','))
            c = QLatin1Char('.');
        else if (c == QLatin1Char('.'))
            c = QLatin1Char(',');
    }
    while (r.endsWith(QLatin1Char(' '))) r.chop(1);
    return r;
}

bool InListaCodici(const QString& lista, const QString& codice)
{
    if (codice.isEmpty()) return false;
    const QStringList voci = lista.split(QLatin1Char('|'));
    // Each code must be closed by "|": the piece after the last one is skipped, so "A|B|" holds
    // both codes but "A|B" only the first.
    for (qsizetype i = 0; i + 1 < voci.size(); ++i)
        if (voci[i] == codice) return true;
    return false;
}

QVariant Minimo(const QVariant& a, const QVariant& b, const QVariant& c, const QVariant& d)
{
    // The first two values are compared even when unset, while c and d take part only if valid. On
    // a tie b is preferred to a, which matters when equal values have different types.
    QVariant r = confronta(a, b) < 0 ? a : b;
    if (c.isValid() && confronta(c, r) < 0) r = c;
    if (d.isValid() && confronta(d, r) < 0) r = d;
    return r;
}

QVariant Massimo(const QVariant& a, const QVariant& b, const QVariant& c, const QVariant& d)
{
    QVariant r = confronta(a, b) > 0 ? a : b;
    if (c.isValid() && confronta(c, r) > 0) r = c;
    if (d.isValid() && confronta(d, r) > 0) r = d;
    return r;
}

bool VerificaPercMax(double a, double b)
{
    // A zero base gives 0 percent instead of a division by zero. The sign is dropped, and a
    // percentage equal to gPercMax does not pass.
    const double x = b == 0 ? 0 : std::fabs(a * 100 / b);
    return x < gPercMax;
}

int RestituisciZero(const QVariant&, const QVariant&)
{
    return 0;
}

// ---- Dates and times -------------------------------------------------------------------------

QString GiornoData(int data)
{
    return QStringLiteral("%1").arg(DaDataOle(data).day(), 2, 10, QLatin1Char('0'));
}

QString MeseData(int data)
{
    return QStringLiteral("%1").arg(DaDataOle(data).month(), 2, 10, QLatin1Char('0'));
}

QString AnnoData(int data)
{
    return QStringLiteral("%1").arg(DaDataOle(data).year(), 4, 10, QLatin1Char('0'));
}

int UltimoGiornoMese(int mese, int anno)
{
    if (mese == 12) return DataOle(anno, 12, 31);
    // The day before the first of the next month is the last of this one, which settles leap
    // years: for February 2024 it is 1 March less one day, the 29th.
    return dataSeriale(anno, mese + 1, 1) - 1;
}

NomeGiorno GiornoSettimana(int data)
{
    static const char* const nomi[] = {"Lunedi'", "Martedi'", "Mercoledi'", "Giovedi'", "Venerdi'", "Sabato", "Domenica"};
    const int g = DaDataOle(data).dayOfWeek(); // 1 Monday .. 7 Sunday
    // Weekdays are blue, Saturday is orange and Sunday is red.
    quint32 colore = RGB(0, 0, 192);
    if (g == 7) colore = RGB(192, 0, 0);
    if (g == 6) colore = RGB(192, 96, 0);
    return {QString::fromLatin1(nomi[g - 1]), colore};
}

QString TestoDataParti(const QString& giorno, const QString& mese, const QString& anno)
{
    const QString g = giorno.trimmed(), m = mese.trimmed(), a = anno.trimmed();
    // Only three blank parts give an empty text; with one part filled both slashes are still
    // written, as in "12//", which DataDaTesto reads as 0.
    if (g.isEmpty() && m.isEmpty() && a.isEmpty()) return {};
    return g + QLatin1Char('/') + m + QLatin1Char('/') + a;
}

QString DataInLettere(const QDate& data)
{
    // The Italian locale is fixed here, so the names of day and month do not follow the default
    // locale that rules the numbers.
    return QLocale(QLocale::Italian, QLocale::Italy).toString(data, QLocale::LongFormat);
}

// Steps a time kept as the number hhmm, between 08:00 and 22:30. The input must have no colon,
// because a text with one is not a number and counts as 0, like an empty text.
QString ScorriOrario(const QString& orario, bool avanti, int passo)
{
    int n = InteroDaValore(orario);
    // Starting points for an empty time. They are moved by one step at once: with a step of 30 the
    // first result is 08:30 forwards and 22:30 backwards.
    if (n == 0) n = avanti ? 800 : 2300;
    n += avanti ? passo : -passo;
    if (n >= 0) {
        const QString quattro = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
        const QChar decine = quattro.size() >= 3 ? quattro[quattro.size() - 2] : QLatin1Char('0');
        // Plain arithmetic ignores the 60-minute hour, so it is put right here: 830 + 30 = 860
        // becomes 900, and backwards 900 - 30 = 870 becomes 830.
        if (avanti && decine == QLatin1Char('6')) n += 40;
        if (!avanti && decine == QLatin1Char('7')) n -= 40;
    }
    // Past either end the time wraps round to the other one.
    if (n < 800)
        n = 2230;
    else if (n > 2230)
        n = 800;
    // The zero in front is needed for the split: 830 becomes "0830" and then "08:30".
    const QString q = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
    return q.left(2) + QLatin1Char(':') + q.mid(2);
}

// ---- Amounts and currencies ----------------------------------------------------------------

double ImportoInValutaBase(double importo)
{
    return gValutaBase == gCodLire ? importo * gCambioLire : importo;
}

QString FormattaImporto(double importo, int larghezza)
{
    // The test is on the exact amount, so a tiny one that rounds to nothing still prints its zero,
    // while a true zero leaves the column empty.
    if (importo == 0) return QString();
    const QString formato = gValutaBase == gCodEuro ? QStringLiteral("#,###,###,##0.00") : QStringLiteral("#,###,###,##0");
    // Conversion comes before formatting, so the rounding applies to the converted amount.
    return AllineaADestra(FormattaNumero(ImportoInValutaBase(importo), formato), larghezza);
}

QString FormattaImportoValuta(const QString& codiceValuta, double importo)
{
    // The amount is not converted here and must already be in the currency of the code.
    const QString formato = codiceValuta == gCodLire ? QStringLiteral("#,###,###,###,###") : QStringLiteral("##,###,###,###.##");
    QString r = FormattaNumero(importo, formato);
    // These formats have no compulsory digit: 1500 comes out with a bare separator at the end,
    // which is cut, and zero is left with no digits at all, so it needs the "0" of the next line.
    if (r.endsWith(QLatin1Char(',')) || r.endsWith(QLatin1Char('.'))) r.chop(1);
    return r.trimmed().isEmpty() ? QStringLiteral("0") : r;
}

bool CambiaValutaBase(int codiceTasto)
{
    if (codiceTasto != kTastoF7) return false;
    // Any base other than gCodLire switches to gCodLire, and from there to gCodEuro. True tells
    // the caller that the key was used and the base has changed.
    gValutaBase = gValutaBase != gCodLire ? gCodLire : gCodEuro;
    return true;
}

// ---- Files, folders and system queries -------------------------------------------------------

void CambiaCartella(const QString& percorso)
{
    QString p = percorso;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    CambiaCartellaCorrente(p);
}

QString CercaFile(const QString& modello, int attributi)
{
    for (;;) {
        int errore = 0;
        // Of the attributes, only the folder bit has an effect.
        const QString trovato = PrimaVoce(modello, (attributi & kAttrCartella) != 0, &errore);
        if (errore == 0) return trovato;
        // Searches again only when the user answers Retry; any other outcome gives an empty text.
        if (ErroreFile(errore, modello) != 0) return QString();
    }
}

// Returns 0 to try again, 1 to ignore, 2 to give up and 3 for a code it has no message for.
// Callers loop while they get 0.
int ErroreFile(int codice, const QString& nomeFile)
{
    // The drive of a Windows path; on Linux the folder that holds the file.
    QString unita = nomeFile.left(2);
    // For "C:\dir\a.txt" the messages name "C:"; a path without a drive letter gives its folder
    // instead.
    if (!(unita.size() == 2 && unita[1] == QLatin1Char(':'))) unita = CartellaDelPercorso(nomeFile);
    QString testo;
    // Retry is offered only for conditions the user may be able to remove; with the Ok button
    // alone the result cannot be 0, so the caller's loop ends.
    MbPulsanti pulsanti = MbPulsanti::Ok;
    switch (codice) {
    case 52:
    case 64: testo = QStringLiteral("Il nome dell'archivio non è corretto."); break;
    case 54: testo = QStringLiteral("L'archivio non si può aprire per quel tipo di accesso."); break;
    case 55:
        testo = QStringLiteral("L'archivio è già aperto.");
        pulsanti = MbPulsanti::RetryCancel;
        break;
    case 57:
        testo = QStringLiteral("Errore di I/O sul DEVICE del file   ") + unita;
        pulsanti = MbPulsanti::RetryCancel;
        break;
    case 61:
        testo = QStringLiteral("Non c'è più spazio sul disco   ") + unita;
        pulsanti = MbPulsanti::RetryCancel;
        break;
    case 62:
        testo = QStringLiteral("L'archivio ha un fine-file non standard,\no è stata fatta una lettura oltre la fine.");
        break;
    case 68: testo = QStringLiteral("Questo device non e' utilizzabile   ") + unita; break;
    case 71:
        testo = QStringLiteral("Il disco non è pronto   ") + unita;
        pulsanti = MbPulsanti::RetryCancel;
        break;
    case 76:
        testo = QStringLiteral("Questo percorso non esiste.");
        pulsanti = MbPulsanti::RetryCancel;
        break;
    // No message appears here and gRisposta keeps its old value; codes 5, 53 and 75 from apri take
    // this way.
    default: return 3;
    }
    const MbRisposta r = MsgBox(testo, pulsanti, MbIcona::Esclamazione, QStringLiteral("Errori su  ") + nomeFile);
    gRisposta = int(r);
    if (r == MbRisposta::Retry) return 0;
    if (r == MbRisposta::Ignore) return 1;
    return 2;
}

int NumeroFileLibero()
{
    int n = 1;
    while (fileAperti().count(n)) ++n;
    return n;
}

QFile* FileAperto(int numero)
{
    const auto it = fileAperti().find(numero);
    // The table keeps ownership, so the pointer is valid only until ChiudiFile is called for that
    // number.
    return it == fileAperti().end() ? nullptr : it->second.file.get();
}

void ChiudiFile(int numero)
{
    // Destroying the QFile writes out what is buffered and closes it; a number that is not open
    // does nothing.
    fileAperti().erase(numero);
    // Without this reset ScriviRigaTesto would go on with a number that may later belong to
    // another file.
    if (gNumFile == numero) gNumFile = 0;
}

namespace {
// Opens the file or gives the file layer's error code.
int apri(const QString& percorso, int numero, int modo, int lunghezzaRecord)
{
    // Numbers start at 1 because 0 means no file, both in gNumFile and in the result of ApriFile.
    if (numero < 1 || numero > 511) return 52;
    // The assignment at the end would replace an entry already there and close its file, so a
    // number in use is refused first.
    if (fileAperti().count(numero)) return 55;
    const QFileInfo fi(percorso);
    if (fi.isDir()) return 75;
    // Opening a file does not create its folder, so a missing one gets its own code, for which
    // ErroreFile offers Retry.
    if (!QFileInfo(fi.absolutePath()).isDir()) return 76;
    if (modo == kModoInput && !fi.exists()) return 53;
    QIODevice::OpenMode m;
    switch (modo) {
    case kModoOutput: m = QIODevice::WriteOnly | QIODevice::Truncate; break;
    case kModoInput: m = QIODevice::ReadOnly; break;
    case kModoAppend: m = QIODevice::WriteOnly | QIODevice::Append; break;
    case kModoRandom:
    // Opening for reading and writing keeps the contents of an existing file and creates a missing
    // one.
    case kModoBinario: m = QIODevice::ReadWrite; break;
    default: return 5; // invalid call
    }
    auto f = std::make_unique<QFile>(percorso);
    if (!f->open(m)) return 75;
    // The entry is made only after a successful open, so a failure leaves the number free for
    // another try.
    fileAperti()[numero] = FileNumerato{std::move(f), modo, lunghezzaRecord};
    return 0;
}
} // namespace

// Returns the number given when the file is open, or 0 when the name is refused, the user says no
// or the opening fails. It does not set gNumFile, which is up to the caller.
int ApriFile(const QString& percorso, int numero, int modo, int lunghezzaRecord, bool chiedi)
{
    static const QString vietati = QStringLiteral(";<=>?[]*");
    for (const QChar c : percorso) {
        if (vietati.contains(c)) {
            gMessaggio = QStringLiteral("Nome errato");
            MsgBox(QStringLiteral("Il nome dell'archivio ") + percorso + QStringLiteral(" non e' corretto"), MbPulsanti::Ok,
                   MbIcona::Esclamazione, gMessaggio);
            return 0;
        }
    }
    if (chiedi) {
        const bool esiste = QFileInfo::exists(percorso);
        // Yes is the starting answer, so a case that needs no question goes on to the opening;
        // gRisposta receives it too.
        MbRisposta r = MbRisposta::Yes;
        if (esiste && modo == kModoOutput)
            r = MsgBox(QStringLiteral("L'archivio ") + percorso + QStringLiteral(" esiste gia'.\nLo vuoi sostituire?"),
                       MbPulsanti::YesNo, MbIcona::Esclamazione, QStringLiteral("Archivio esistente"));
        else if (!esiste)
            r = MsgBox(QStringLiteral("L'archivio ") + percorso + QStringLiteral(" non esiste.\nLo vuoi creare?"),
                       MbPulsanti::YesNo, MbIcona::Esclamazione, QStringLiteral("Archivio inesistente"));
        gRisposta = int(r);
        if (r == MbRisposta::No) return 0;
    }
    for (;;) {
        const int errore = apri(percorso, numero, modo, lunghezzaRecord);
        if (errore == 0) return numero;
        if (ErroreFile(errore, percorso) != 0) return 0;
    }
}

void ScriviRigaTesto(const QString& testo)
{
    // Without a current file the line is dropped silently.
    if (gNumFile == 0) return;
    QFile* f = FileAperto(gNumFile);
    if (!f) return;
    QString riga;
    // A blank text gives an empty line without the gRientro spaces; a negative indent counts as
    // none.
    if (!testo.trimmed().isEmpty()) {
        riga = QString(qMax(0, gRientro), QLatin1Char(' ')) + testo;
        while (riga.endsWith(QLatin1Char(' '))) riga.chop(1);
    }
    // Lines end with a single "\n" and are written in UTF-8 on every platform.
    f->write((riga + QLatin1Char('\n')).toUtf8());
}

QString CartellaDelPercorso(const QString& percorso)
{
    // Either kind of slash counts, whichever comes last. The slash itself is left out, so a file
    // directly under "/" gives an empty text, like a name without a folder.
    const int k = int(qMax(percorso.lastIndexOf(QLatin1Char('/')), percorso.lastIndexOf(QLatin1Char('\\'))));
    return k < 0 ? QString() : percorso.left(k);
}

QString CartellaWindows()
{
    QString c = TagliaAlNul(CartellaSistema());
    while (c.endsWith(QLatin1Char(' '))) c.chop(1);
    // An empty folder must stay empty: adding the slash would turn it into the root.
    if (c.isEmpty()) return QString();
    return c.endsWith(QLatin1Char('/')) ? c : c + QLatin1Char('/');
}

QString LeggiUtenteWindows()
{
    return TagliaAlNul(NomeUtente()).left(100);
}

namespace {
QString versione(int maggiore, int minore)
{
    // The minor number takes two decimal places, so 5 and 1 give 5.01 and 5 and 10 give 5.10, with
    // the regional decimal sign.
    return FormattaNumero(maggiore + minore / 100.0, QStringLiteral("0.00"));
}
} // namespace

QString VersioneWindows()
{
    const quint32 v = ValoreVersioneSistema();
    // In the low word the major number is the lowest byte and the minor number the one above it.
    return versione(int(v & 0xFF), int((v >> 8) & 0xFF));
}

QString VersioneDos()
{
    const quint32 alto = ValoreVersioneSistema() >> 16;
    // In the high word the order is reversed: the major number is the upper byte and the minor
    // number the lower one.
    return versione(int((alto >> 8) & 0xFF), int(alto & 0xFF));
}
