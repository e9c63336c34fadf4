/*
 * Turns dates and numbers into text by the rules of one of ten languages. A caller picks a
 * CultureInfo by language name from a table that is built once and shared, then passes it to the
 * date formatter along with a pattern, which may be one of the culture's own. The date formatter
 * walks that pattern run by run, while the number formatter rounds through printf and then puts in
 * the culture's separators. The table is const, so the formatters share no changing state.
 */
#include "engine/text/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/text/TextLayout.h"

namespace engine {

namespace {

const std::array<CultureInfo, 10>& Cultures() {
    // Built on the first call and kept until exit, so references into it stay valid. Each row
    // follows the field order of CultureInfo: name, standalone months, months after a day number,
    // short date, long date, short time, decimal separator, group separator. English must stay at
    // index 1, because ForLanguage falls back to that row.
    static const std::array<CultureInfo, 10> kCultures = {{
        {"Russian",
         {"январь", "февраль", "март", "апрель", "май", "июнь", "июль", "август", "сентябрь", "октябрь", "ноябрь",
          "декабрь"},
         {"января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа", "сентября", "октября", "ноября",
          "декабря"},
         "dd.MM.yyyy",
         "d MMMM yyyy 'г.'",
         "H:mm",
         ",",
         "\u00a0"},
        {"English",
         {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
          "December"},
         {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
          "December"},
         "M/d/yyyy",
         "MMMM d, yyyy",
         "h:mm tt",
         ".",
         ","},
        {"Polish",
         {"styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec", "lipiec", "sierpień", "wrzesień", "październik",
          "listopad", "grudzień"},
         {"stycznia", "lutego", "marca", "kwietnia", "maja", "czerwca", "lipca", "sierpnia", "września", "października",
          "listopada", "grudnia"},
         "dd.MM.yyyy",
         "d MMMM yyyy",
         "HH:mm",
         ",",
         "\u00a0"},
        {"German",
         {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November",
          "Dezember"},
         {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November",
          "Dezember"},
         "dd.MM.yyyy",
         "d. MMMM yyyy",
         "HH:mm",
         ",",
         "."},
        {"Hebrew",
         {"ינואר", "פברואר", "מרץ", "אפריל", "מאי", "יוני", "יולי", "אוגוסט", "ספטמבר", "אוקטובר", "נובמבר", "דצמבר"},
         {"ינואר", "פברואר", "מרץ", "אפריל", "מאי", "יוני", "יולי", "אוגוסט", "ספטמבר", "אוקטובר", "נובמבר", "דצמבר"},
         "dd/MM/yyyy",
         "d בMMMM yyyy",
         "HH:mm",
         ".",
         ","},
        {"Turkish",
         {"Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran", "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım",
          "Aralık"},
         {"Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran", "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım",
          "Aralık"},
         "d.MM.yyyy",
         "d MMMM yyyy",
         "HH:mm",
         ",",
         "."},
        {"Korean",
         {"1월", "2월", "3월", "4월", "5월", "6월", "7월", "8월", "9월", "10월", "11월", "12월"},
         {"1월", "2월", "3월", "4월", "5월", "6월", "7월", "8월", "9월", "10월", "11월", "12월"},
         "yyyy-MM-dd",
         "yyyy년 M월 d일",
         "HH:mm",
         ".",
         ","},
        {"Japanese",
         {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
         {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
         "yyyy/MM/dd",
         "yyyy年M月d日",
         "H:mm",
         ".",
         ","},
        {"Hindi",
         {"जनवरी", "फ़रवरी", "मार्च", "अप्रैल", "मई", "जून", "जुलाई", "अगस्त", "सितंबर", "अक्तूबर", "नवंबर", "दिसंबर"},
         {"जनवरी", "फ़रवरी", "मार्च", "अप्रैल", "मई", "जून", "जुलाई", "अगस्त", "सितंबर", "अक्तूबर", "नवंबर", "दिसंबर"},
         "dd-MM-yyyy",
         "d MMMM yyyy",
         "HH:mm",
         ".",
         ","},
        {"Arabic",
         {"يناير", "فبراير", "مارس", "أبريل", "مايو", "يونيو", "يوليو", "أغسطس", "سبتمبر", "أكتوبر", "نوفمبر",
          "ديسمبر"},
         {"يناير", "فبراير", "مارس", "أبريل", "مايو", "يونيو", "يوليو", "أغسطس", "سبتمبر", "أكتوبر", "نوفمبر",
          "ديسمبر"},
         "dd/MM/yyyy",
         "d MMMM yyyy",
         "HH:mm",
         ".",
         ","},
    }};
    return kCultures;
}

// The width is a minimum: Pad(5, 2) gives "05", while Pad(123, 2) keeps all three digits.
std::string Pad(int v, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, v);
    return buf;
}

// The first three characters of a name (abbreviated month).
std::string Abbrev(const std::string& name) {
    std::string out;
    size_t i = 0;
    // Counts code points, not bytes, so a Cyrillic name is not cut inside a character: "январь"
    // gives "янв", which is six bytes. A shorter name comes back whole.
    for (int n = 0; n < 3 && i < name.size(); ++n) {
        size_t start = i;
        NextCodepoint(name, i);
        out.append(name, start, i - start);
    }
    return out;
}

}  // namespace

const CultureInfo& CultureInfo::ForLanguage(std::string_view languageName) {
    // The match is exact and case-sensitive.
    for (const auto& c : Cultures())
        if (c.name == languageName) return c;
    return Cultures()[1];
}

// Goes over the pattern twice. The first pass only finds out whether there is a day number,
// because MMMM may come before d, as in "MMMM d, yyyy"; the second writes the text. The repeat
// count of a letter picks its form: for 5 March in Russian, "d MMMM" gives "5 марта" and "MMMM"
// alone gives "март".
std::string FormatDate(const CivilDateTime& t, std::string_view p, const CultureInfo& culture) {
    bool hasDay = false;
    for (size_t i = 0; i < p.size(); ++i) {
        // Quoted text is jumped over so that a d inside it does not count as a day number.
        if (p[i] == '\'') {
            size_t close = p.find('\'', i + 1);
            i = close == std::string_view::npos ? p.size() : close;
            continue;
        }
        if (p[i] == 'd') hasDay = true;
    }
    // Clamped for the array index only; M and MM print t.month unchanged.
    int month = std::clamp(t.month, 1, 12) - 1;
    std::string out;
    for (size_t i = 0; i < p.size();) {
        char c = p[i];
        size_t run = 1;
        while (i + run < p.size() && p[i + run] == c) ++run;
        switch (c) {
            case 'd': out += run >= 2 ? Pad(t.day, 2) : std::to_string(t.day); break;
            case 'M':
                if (run >= 4)
                    out += hasDay ? culture.monthGenitiveNames[static_cast<size_t>(month)]
                                  : culture.monthNames[static_cast<size_t>(month)];
                else if (run == 3)
                    out += Abbrev(culture.monthNames[static_cast<size_t>(month)]);
                else
                    out += run == 2 ? Pad(t.month, 2) : std::to_string(t.month);
                break;
            // The year 2024 gives "24" for y or yy, and "2024" from three letters up.
            case 'y': out += run >= 3 ? Pad(t.year, 4) : Pad(t.year % 100, 2); break;
            case 'H': out += run >= 2 ? Pad(t.hour, 2) : std::to_string(t.hour); break;
            case 'h': {
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
                out += run >= 2 ? Pad(h12, 2) : std::to_string(h12);
                break;
            }
            case 'm': out += run >= 2 ? Pad(t.minute, 2) : std::to_string(t.minute); break;
            case 's': out += run >= 2 ? Pad(t.second, 2) : std::to_string(t.second); break;
            case 't': out += t.hour < 12 ? (run >= 2 ? "AM" : "A") : (run >= 2 ? "PM" : "P"); break;
            case '\'': {
                size_t close = p.find('\'', i + 1);
                // Without a closing quote the text runs to the end of the pattern, and i then
                // passes p.size(), which ends the loop.
                if (close == std::string_view::npos) close = p.size();
                out.append(p.substr(i + 1, close - i - 1));
                i = close + 1;
                continue;
            }
            case '\\':
                // A backslash at the very end prints nothing.
                if (i + 1 < p.size()) out += p[i + 1];
                i += 2;
                continue;
            // Other bytes are copied as they are. UTF-8 bytes outside ASCII never equal a pattern
            // letter, so text such as 년 passes through whole without quotes.
            default: out.append(p.substr(i, run)); break;
        }
        i += run;
    }
    return out;
}

std::string FormatNumber(double value, int decimals, const CultureInfo& culture) {
    decimals = std::clamp(decimals, 0, 9);
    char buf[64];
    // Formats the magnitude only; the sign is decided below from the rounded digits.
    std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(value));
    std::string digits(buf);
    std::string intPart = digits.substr(0, digits.find('.'));
    // With zero decimals printf writes no point, so frac stays empty and no decimal separator is
    // added.
    std::string frac = digits.find('.') == std::string::npos ? "" : digits.substr(digits.find('.') + 1);
    std::string grouped;
    int n = static_cast<int>(intPart.size());
    for (int i = 0; i < n; ++i) {
        grouped += intPart[static_cast<size_t>(i)];
        // The digits still to come decide where a separator goes: for 1234567 it is added with 6
        // and with 3 left, giving 1,234,567 in English.
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) grouped += culture.groupSeparator;
    }
    // A value that rounds to zero gets no minus: -0.004 with two decimals becomes "0.00", not
    // "-0.00".
    bool negative = value < 0 && std::strtod(buf, nullptr) != 0;
    std::string out = negative ? "-" : "";
    out += grouped;
    if (!frac.empty()) out += culture.decimalSeparator + frac;
    return out;
}

}  // namespace engine
