#pragma once

#include <QString>
#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace lumieno {

// Names each case of a parameterised test by its parameter's `name`, so that
// CTest lists it and a failing run reports it by that name.
struct CaseName
{
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& paramInfo) const
    {
        return std::string(paramInfo.param.name);
    }
};

// A case name spelt from the text a case is about: ASCII letters and digits
// stand as they are, anything else as a word or its code, the pieces joined
// by '_' (" 12 " is "sp_12_sp", "-1" is "minus_1", "" is "empty", a
// full-width space is "u3000").
inline std::string textCaseName(const QString& text)
{
    if (text.isEmpty())
        return "empty";
    struct Word
    {
        char16_t character;
        const char* word;
    };
    static constexpr Word kWords[] = {
        {u' ', "sp"},      {u'\t', "tab"},  {u'\n', "nl"},    {u'\r', "cr"},    {u'-', "minus"},
        {u'+', "plus"},    {u'.', "dot"},   {u',', "comma"},  {u'"', "quote"},  {u'\'', "apos"},
        {u'\\', "bslash"}, {u'/', "slash"}, {u'=', "eq"},     {u';', "semi"},   {u':', "colon"},
        {u'#', "hash"},    {u'@', "at"},    {u'(', "lparen"}, {u')', "rparen"}, {u'_', "us"},
    };
    std::string name;
    bool lastWasAlnum = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool alnum = u < 128 && (std::isalnum(static_cast<unsigned char>(u)) != 0);
        if (!name.empty() && (!alnum || !lastWasAlnum))
            name += '_';
        lastWasAlnum = alnum;
        if (alnum) {
            name += static_cast<char>(u);
            continue;
        }
        const char* word = nullptr;
        for (const Word& w : kWords)
            word = w.character == u ? w.word : word;
        // Appended piece by piece: GCC 12 at -O2 warns falsely of the
        // temporary that "u" + a string makes (-Wrestrict).
        if (word) {
            name += word;
        } else {
            name += 'u';
            name += QString::number(u, 16).toUpper().rightJustified(4, u'0').toStdString();
        }
    }
    return name;
}

inline std::string textCaseName(const char* text)
{
    return textCaseName(QString::fromUtf8(text));
}

} // namespace lumieno
