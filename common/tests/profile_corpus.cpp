/*
 * Holds a table of small profile files, given as raw bytes, with the lookups to make on them and
 * the answers expected. ProfileCorpus builds the table on its first call and hands out the same
 * one afterwards, so that the parameterized test and the Windows comparison can both walk it. An
 * entry has a name, the bytes, string cases (section, key, default, buffer size, expected text)
 * and integer cases (section, key, default, expected number); either list of cases may be empty.
 * All cases of an entry look into the same bytes, so editing one line there can change the answer
 * of several.
 */
#include "common/tests/profile_corpus.h"

#include <string_view>

namespace aerolane::testing {

using namespace std::string_view_literals;

// The cases hold string_views into literals, which live as long as the program, so nothing here
// needs to own text. The sv suffix matters where a literal contains NUL bytes: built from a plain
// pointer, the view would end at the first NUL, and the UTF-16 file would shrink to its first
// three bytes. Some literals are split in two because a hex escape takes in every hex digit that
// follows: "\x1a" and "f" written together would be one escape, not two characters. Keep such
// breaks when editing.
const std::vector<ProfileCorpusFile>& ProfileCorpus() {
    // Some answers need arithmetic. "big" is 99999999999 - 23 * 4294967296 = 1215752191.
    // "digits30" has 28 zeros before 42, and 29 characters keep only the 4; "digits31" loses both
    // digits and gives 0. A buffer of 5 leaves four characters and the NUL, so "ten" reads "0123".
    // In the UTF-8 file a character beyond U+FFFF becomes two question marks, which with the one
    // before it makes the three of "lacking"; U+0081 keeps its byte while U+0085 becomes '?'. In
    // the UTF-16 file a lone surrogate becomes one '?', giving "x?y".
    static const std::vector<ProfileCorpusFile> corpus = {
        {
            "names_crlf.ini",
            "[Defaults]\r\n"
            "Internal = 1 \r\n"
            "  Mixed Case Key  =  padded value  \r\n"
            "\tTabbed\t=\tv\t\r\n"
            "[ Spaced Section ]  trailing junk\r\n"
            "k=in spaced\r\n"sv,
            {
                {"Defaults", "Internal", "D", 64, "1"},
                {"DEFAULTS", "internal", "D", 64, "1"},
                {"defaults", "MIXED CASE KEY", "D", 64, "padded value"},
                {"  Defaults\t", " Mixed Case Key ", "D", 64, "padded value"},
                {"Defaults", "Tabbed", "D", 64, "v"},
                {"spaced section", "K", "D", 64, "in spaced"},
                {"Defaults", "Missing", "D", 64, "D"},
                {"Nowhere", "Internal", "D", 64, "D"},
            },
            {
                {"Defaults", "Internal", 0, 1},
                {"defaults", "internal", 5, 1},
                {"Defaults", "Missing", 7, 7},
                {"Defaults", "Missing", -5, 0xFFFFFFFBU},
            },
        },
        {
            "lf_no_final_newline.ini",
            "[S]\n"
            "first=1\n"
            "last=  end  "sv,
            {
                {"S", "first", "D", 64, "1"},
                {"S", "last", "D", 64, "end"},
            },
            {},
        },
        {
            "line_ends.ini",
            "[S]\ra=1\rb=2\r\nc=3\n\rd=4\r\r\n\v\fe\v=\f5\v\n\x1a"
            "f\x1a=\x1a"
            "6\x1a\n"
            "g=\xa0v\xa0\n"sv,
            {
                {"S", "a", "D", 64, "1"},
                {"S", "b", "D", 64, "2"},
                {"S", "c", "D", 64, "3"},
                {"S", "d", "D", 64, "4"},
                {"S", "e", "D", 64, "5"},
                {"S", "f", "D", 64, "6"},
                {"S", "g", "D", 64, "\xa0v\xa0"},  // no-break space is no blank
            },
            {},
        },
        {
            "quotes.ini",
            "[Q]\n"
            "double=\"abc\"\n"
            "single='abc'\n"
            "mixed=\"abc'\n"
            "lone=\"\n"
            "empty=\"\"\n"
            "padded=  \" a \"  \n"
            "inner=\"a\"b\"\n"
            "tail=x\"y\"\n"
            "open=\"abc\n"
            "close=abc\"\n"
            "one=\"a\"\n"
            "\"quotedkey\"=k\n"sv,
            {
                {"Q", "double", "D", 64, "abc"},
                {"Q", "single", "D", 64, "abc"},
                {"Q", "mixed", "D", 64, "\"abc'"},
                {"Q", "lone", "D", 64, "\""},
                {"Q", "empty", "D", 64, ""},
                {"Q", "padded", "D", 64, " a "},
                {"Q", "inner", "D", 64, "a\"b"},
                {"Q", "tail", "D", 64, "x\"y\""},
                {"Q", "open", "D", 64, "\"abc"},
                {"Q", "close", "D", 64, "abc\""},
                {"Q", "\"quotedkey\"", "D", 64, "k"},
                {"Q", "quotedkey", "D", 64, "D"},
                // Near the buffer's end the stripped pair costs one character
                // more than it should: size 4 gives "ab", not "abc".
                {"Q", "double", "D", 5, "abc"},
                {"Q", "double", "D", 4, "ab"},
                {"Q", "double", "D", 3, "ab"},
                {"Q", "double", "D", 2, "a"},
                {"Q", "one", "D", 2, ""},
                {"Q", "one", "D", 3, "a"},
                {"Q", "empty", "D", 1, ""},
                // Defaults lose their quotes too, after their trailing spaces.
                {"Q", "missing", "\"q\"  ", 64, "q"},
                {"Q", "missing", "  \"q\"", 64, "  \"q\""},
                {"Q", "missing", "\"ab\"", 3, "a"},
            },
            {
                {"Q", "one", 9, 0},  // "a" is no number
                {"Q", "empty", 9, 9},
            },
        },
        {
            "duplicates.ini",
            "[Dup]\n"
            "a=first\n"
            "a=second\n"
            "A=third\n"
            "noeq\n"
            "noeq=5\n"
            "[Other]\n"
            "x=1\n"
            "[dup]\n"
            "a=from second section\n"
            "b=only in second section\n"sv,
            {
                {"Dup", "a", "D", 64, "first"},
                {"DUP", "A", "D", 64, "first"},
                {"Dup", "b", "D", 64, "D"},     // later duplicate sections are never read
                {"Dup", "noeq", "D", 64, "D"},  // the line without '=' comes first
                {"Other", "x", "D", 64, "1"},
            },
            {
                {"Dup", "noeq", 3, 3},
            },
        },
        {
            "structure.ini",
            "top=before any section\n"
            "[S]\n"
            ";comment=semicolon\n"
            "# hash=4\n"
            "noequals\n"
            "   \n"
            "=emptykey\n"
            "empty=\n"
            "spaces=   \n"
            "semi=a ; b\n"
            "multi=a=b\n"
            "[Unclosed\n"
            "y=still in S\n"
            "[S2]]\n"
            "b=2\n"
            "[a]b]\n"
            "c=3\n"
            "[]\n"
            "z=unreachable\n"
            "[ ]\n"
            "w=unreachable\n"sv,
            {
                {"", "top", "D", 64, "before any section"},
                {"  ", "top", "D", 64, "before any section"},
                {"", "z", "D", 64, "D"},
                {"", "w", "D", 64, "D"},
                {"S", ";comment", "D", 64, "semicolon"},
                {"S", "comment", "D", 64, "D"},
                {"S", "# hash", "D", 64, "4"},
                {"S", "noequals", "D", 64, "D"},
                {"S", "", "D", 64, "emptykey"},
                {"S", "empty", "D", 64, ""},
                {"S", "spaces", "D", 64, ""},
                {"S", "semi", "D", 64, "a ; b"},
                {"S", "multi", "D", 64, "a=b"},
                {"S", "y", "D", 64, "still in S"},
                {"Unclosed", "y", "D", 64, "D"},
                {"S2", "b", "D", 64, "D"},
                {"S2]", "b", "D", 64, "2"},
                {"a]b", "c", "D", 64, "3"},
                {"S", "nothere", "  D E F  ", 64, "  D E F"},
                {"S", "nothere", "  ", 64, " "},
                {"S", "nothere", "D\t", 64, "D\t"},
                {"S", "nothere", "", 64, ""},
            },
            {
                {"S", "empty", 42, 42},
                {"S", "spaces", 42, 42},
                {"S", "noequals", 42, 42},
                {"S", "semi", 42, 0},
            },
        },
        {
            "truncation.ini",
            "[T]\n"
            "long=0123456789012345678901234567890123456789012345678901234567890123456789\n"
            "ten=0123456789\n"sv,
            {
                {"T", "ten", "D", 11, "0123456789"},
                {"T", "ten", "D", 10, "012345678"},
                {"T", "ten", "D", 5, "0123"},
                {"T", "ten", "D", 1, ""},
                {"T", "ten", "D", 0, ""},
                {"T", "long", "D", 64,
                 "012345678901234567890123456789012345678901234567890123456789012"},
                {"T", "missing", "0123456789", 5, "0123"},
            },
            {},
        },
        {
            "high_bytes_and_nul.ini",
            "[S]\n"
            "\0g=7\n"
            "h=8 \0x \n"
            "hi=\x81\x8d\x8f\x90\x9d\x80\x9f\xff\n"
            "[\xc9t\xe9]\n"
            "k=1\n"sv,
            {
                {"S", "g", "D", 64, "D"},  // the name ends at the NUL: it is ""
                {"S", "", "D", 64, "7"},
                {"S", "h", "D", 64, "8 "},
                {"S", "hi", "D", 64, "\x81\x8d\x8f\x90\x9d\x80\x9f\xff"},
                {"\xc9T\xe9", "k", "D", 64, "1"},
                {"\xe9t\xc9", "k", "D", 64, "D"},  // only ASCII letters fold
                {"S", "missing", "a\0b"sv, 64, "a"},
            },
            {},
        },
        {
            "utf8_bom.ini",
            "\xef\xbb\xbf[S]\n"
            "k=v\n"
            "latin=\xc3\xa9\xe2\x82\xac\xe2\x80\xa0\n"
            "lacking=\xe4\xb8\xad\xf0\x9f\x98\x80\n"
            "broken=\xe2\x82x\xed\xa0\x80\xc0\xaf\xf4\x90\x80\x80\xf5\n"
            "c1=\xc2\x81\xc2\x85\n"
            "cut=\xe2\x82"
            "\n[\xc3\x89t\xc3\xa9]\n"
            "name=1\n"sv,
            {
                {"S", "k", "D", 64, "v"},
                {"S", "latin", "D", 64, "\xe9\x80\x86"},
                {"S", "lacking", "D", 64, "???"},
                {"S", "broken", "D", 64, "?x????????"},
                {"S", "c1", "D", 64, "\x81?"},
                {"S", "cut", "D", 64, "?"},
                {"\xc9t\xe9", "name", "D", 64, "1"},
            },
            {},
        },
        {
            "utf16le_bom.ini",
            "\xff\xfe[\0S\0]\0\r\0\n\0"
            "k\0=\0\xe9\0\xac\x20\r\0\n\0"
            "l\0=\0x\0\0\xd8y\0\n\0"
            "m\0=\0z\0"sv,
            {
                {"S", "k", "D", 64, "\xe9\x80"},
                {"S", "l", "D", 64, "x?y"},
                {"S", "m", "D", 64, "z"},
            },
            {},
        },
        {
            "integers.ini",
            "[I]\n"
            "plain=12\n"
            "lead=  -34xyz\n"
            "plus=+7\n"
            "word=abc\n"
            "empty=\n"
            "hex=0x10\n"
            "HEX=0X10\n"
            "upperx=0X10\n"
            "neghex=-0x10\n"
            "bin=0b101\n"
            "oct=0o17\n"
            "zero_lead=010\n"
            "max=4294967295\n"
            "wrap=4294967296\n"
            "big=99999999999\n"
            "negbig=-2147483649\n"
            "quoted=\"5\"\n"
            "quoted_blank=\"  5\"\n"
            "quoted_ctl=\"\x01"
            "5\"\n"
            "open_quote=\"-5\n"
            "spaced_sign=- 5\n"
            "double_sign=+-3\n"
            "exp=1e3\n"
            "hexcase=0xfF\n"
            "badhex=0xg\n"
            "digits31=0000000000000000000000000000042\n"
            "digits30=000000000000000000000000000042\n"
            "digits29=00000000000000000000000000042\n"sv,
            {},
            {
                {"I", "plain", 77, 12},
                {"I", "lead", 77, static_cast<std::uint32_t>(-34)},
                {"I", "plus", 77, 7},
                {"I", "word", 77, 0},
                {"I", "empty", 77, 77},
                {"I", "missing", 77, 77},
                {"Nowhere", "plain", 77, 77},
                // "HEX" is the same key as "hex": the first wins.
                {"I", "HEX", 77, 16},
                {"I", "upperx", 77, 0},
                {"I", "neghex", 77, static_cast<std::uint32_t>(-16)},
                {"I", "bin", 77, 5},
                {"I", "oct", 77, 15},
                {"I", "zero_lead", 77, 10},
                {"I", "max", 77, 0xFFFFFFFFU},
                {"I", "wrap", 77, 0},
                {"I", "big", 77, 1215752191},
                {"I", "negbig", 77, 2147483647},
                {"I", "quoted", 77, 5},
                {"I", "quoted_blank", 77, 5},
                {"I", "quoted_ctl", 77, 5},
                {"I", "open_quote", 77, 0},
                {"I", "spaced_sign", 77, 0},
                {"I", "double_sign", 77, 0},
                {"I", "exp", 77, 1},
                {"I", "hexcase", 77, 255},
                {"I", "badhex", 77, 0},
                // Read through a 30-character buffer: 29 characters count.
                {"I", "digits31", 77, 0},
                {"I", "digits30", 77, 4},
                {"I", "digits29", 77, 42},
            },
        },
    };
    // Callers share this one object, and the reference stays valid until the program's static
    // objects are destroyed. Being built on first use, it is also ready for a call made while
    // another source file's statics are still being set up. A new entry needs a name that works as
    // a file name, since the Windows comparison writes the bytes under it, and that stays unique
    // once CorpusTestName has turned its punctuation into underscores: "a-b.ini" and "a_b.ini"
    // would collide as test names.
    return corpus;
}

}  // namespace aerolane::testing
