#pragma once

#include <span>
#include <string_view>

namespace kv {

// A paragraph of explanation, one line per element, each printed from column 1.
using Paragraph = std::span<const std::string_view>;

// Every line is shorter than 80 columns so the console never wraps it. Where a
// line's length is fixed, it is given beside the line.

inline constexpr std::string_view kIntroductionParagraph[] = {
    "    KV.CNF is a small file of only eleven (11) lines. Each line must hold the",
    "correct information if Kestrovane is to be used to its full extent. Each line",
    "must begin and end with a double quotation mark (\"). There must be nothing",
    "before the first line, nothing between the lines and nothing after the last",
    "line. All of the lines and all of the quotation marks must be present.",
    "KV-SETUP.EXE puts the quotation marks around the values you select by itself,",
    "but if you use another editor or word processor to change KV.CNF, you may",
    "have to add them yourself.",
};

// The reference page's opening sentence; both lines carry their length, so any edit must keep the
// counts beside them true.
inline constexpr std::string_view kReferenceSentence[] = {
    "Note the contents of KV.CNF as distributed, what every line means, and the",  // 74
    "acceptable ranges of values, if any.",                                        // 36
};

// Three heading lines kept as separate elements; the third names the Contents, Explanation and
// Acceptable values columns.
inline constexpr std::string_view kReferenceHeadings[] = {
    "As",
    "Distributed",
    "Contents                Explanation                     Acceptable values",
};

inline constexpr std::string_view kComPortParagraph[] = {
    " 1)  Communication port number.  Kestrovane supports the COM1 and COM2 ports.",   // 77
    "If you regularly use one of these ports, simply make this line read \"1\" or",    // 74
    "\"2\". You can also change the port while Kestrovane is running, but this line",  // 76
    "should name the port on which Kestrovane is to start up.",                        // 56
};

inline constexpr std::string_view kInitStringParagraph[] = {
    " 2)  Modem initialization string.  This string should be the same one you give",  // 78
    "all your other communications software. Kestrovane needs the modem to send",      // 74
    "its Hayes result messages as English words (the verbal format), which is how",    // 76
    "most modems do it by default. If you are not sure, insert the Hayes command V1",  // 78
    "somewhere within your initialization string. Kestrovane will not work properly",  // 78
    "unless the modem sends its result messages in English words.",                    // 60
};

inline constexpr std::string_view kInitialSpeedParagraph[] = {
    " 3)  Initial modem speed.  This value should be your normal modem speed, at",        // 75
    "2400 bps or less. The acceptable values are \"300\", \"1200\" and \"2400\". While",  // 75
    "Kestrovane runs you can change the rate, and an acceptable value can also be",       // 76
    "given in each Kestrovane Directory entry.",                                          // 41
};

inline constexpr std::string_view kDialCommandParagraph[] = {
    " 4)  Modem dialing command.  This should be the command that you regularly",       // 74
    "use. For touch-tone dialing, it is usually \"ATDT\". If you use rotary or pulse",  // 77
    "dialing, it is usually \"ATDP\". For touch-tone dialing from a location where",    // 75
    "9 must first be dialed for an outside line and a second dial tone, the command",   // 78
    "that you would then need is usually \"ATDT9W\".",                                  // 45
};

inline constexpr std::string_view kPhoneDigitsParagraph[] = {
    " 5)  Last four digits of your phone number.  Many bulletin board systems ask",
    "their callers for the last four digits of their telephone number while they",
    "log on. If you call such boards, put the last four digits of your own number",
    "on line 5 of KV.CNF. Kestrovane then sends them for you when you press the F3",
    "key while you are logging on to a board.",
};

inline constexpr std::string_view kCarrierWaitParagraph[] = {
    " 6) Time modem should wait for carrier.  This value should lie between",
    "\"30\" and \"60\", and ideally it should be shorter than the time that is set in",
    "your modem's S7 register. The value of this line as distributed with",
    "Kestrovane is \"45\".",
};

inline constexpr std::string_view kScrollbackPagesParagraph[] = {
    " 7) Number of pages in scroll back buffer.  The number of pages",
    "may be set anywhere between \"10\" and \"50\", to suit the memory",
    "of different systems. With 10 pages in the buffer, Kestrovane",
    "needs about 211 kilobytes of available memory; with 50 pages,",
    "it needs about 522 kilobytes. If you get an \"Out of memory\"",
    "error, reduce the number on line 7 of KV.CNF and start",
    "Kestrovane again. As distributed, the number of pages in the",
    "scroll back buffer is \"10\".",
};

inline constexpr std::string_view kUploadProtocol1Paragraph[] = {
    " 8)  EXTERNAL UPLOAD file transfer PROTOCOL #1.  If you want to use an",
    "external file transfer protocol, put its name on line 8 of KV.CNF. The",
    "software must be in the same directory, on the same disk or diskette, as the",
    "Kestrovane files. The name may be any valid .BAT, .COM or .EXE file name,",
    "given without the suffix. For example, with the DSZ ZMODEM software, which",
    "includes the file ZMODEMU.BAT, set line 8 to \"ZMODEMU\"; for Puma, set it to",
    "\"Puma s\". If you do not want this feature, make line 8 a quotation mark, a",
    "single space and another quotation mark, so that the line reads:",
    "\" \"",
};

inline constexpr std::string_view kDownloadProtocol1Paragraph[] = {
    " 9)  EXTERNAL DOWNLOAD file transfer PROTOCOL #1.  The rules",
    "given for line 8 also apply to line 9. With DSZ ZMODEM,",
    "line 9 should read \"ZMODEMD\". For Puma, it should read",
    "\"Puma r\", or \"Puma r\" followed by an optional drive and path",
    "that ends in a backslash, such as \"Puma r c:\\zip\\\". If you do",
    "not use this feature, set line 9 to \" \".",
};

inline constexpr std::string_view kUploadProtocol2Paragraph[] = {
    "10)  EXTERNAL UPLOAD file transfer PROTOCOL #2.  The rules given",
    "for line 8 also apply to line 10. With DSZ ZMODEM, line 10",
    "should read \"ZMODEMU\"; for Puma, it should read \"Puma s\". If",
    "you do not use this feature, set line 10 to \" \".",
};

inline constexpr std::string_view kDownloadProtocol2Paragraph[] = {
    "11)  EXTERNAL DOWNLOAD file transfer PROTOCOL #2.  The rules",
    "given for line 8 also apply to line 11. With DSZ ZMODEM,",
    "line 11 should read \"ZMODEMD\". For Puma, it should read",
    "\"Puma r\", or \"Puma r\" followed by an optional drive and path",
    "that ends in a backslash, such as \"Puma r c:\\zip\\\". If you do",
    "not use this feature, set line 11 to \" \".",
};

}  // namespace kv
