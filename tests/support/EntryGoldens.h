#pragma once

#include <string_view>

namespace kv::test {

// Rows 2 to 24 of each entry screen as viewportText gives them (each row without its
// trailing blanks): at the continue prompt after the answer named above it, and for
// entry 11, which has no prompt, at its file name field. They read against the texts
// of src/screens/ScreenTexts.h; a field shows its starting text, its blanks trimmed.

// Entry 1, after "1".
inline constexpr std::string_view kComPortGolden = R"(






 1)  Communication port number.  Kestrovane supports the COM1 and COM2 ports.
If you regularly use one of these ports, simply make this line read "1" or
"2". You can also change the port while Kestrovane is running, but this line
should name the port on which Kestrovane is to start up.

Select COM1 or COM2 by pressing 1 or 2: 1

                   Press RETURN to continue or ESCAPE to end.








)";

// Entry 2, after RETURN, keeping "ATZ".
inline constexpr std::string_view kInitStringGolden = R"(






 2)  Modem initialization string.  This string should be the same one you give
all your other communications software. Kestrovane needs the modem to send
its Hayes result messages as English words (the verbal format), which is how
most modems do it by default. If you are not sure, insert the Hayes command V1
somewhere within your initialization string. Kestrovane will not work properly
unless the modem sends its result messages in English words.

Initialization string: ATZ

                   Press RETURN to continue or ESCAPE to end.






)";

// Entry 3, after "2".
inline constexpr std::string_view kInitialSpeedGolden = R"(






 3)  Initial modem speed.  This value should be your normal modem speed, at
2400 bps or less. The acceptable values are "300", "1200" and "2400". While
Kestrovane runs you can change the rate, and an acceptable value can also be
given in each Kestrovane Directory entry.

Select 300, 1200 or 2400 by pressing 3, 1 or 2: 2400

                   Press RETURN to continue or ESCAPE to end.








)";

// Entry 4, after RETURN, keeping "ATDT".
inline constexpr std::string_view kDialCommandGolden = R"(






 4)  Modem dialing command.  This should be the command that you regularly
use. For touch-tone dialing, it is usually "ATDT". If you use rotary or pulse
dialing, it is usually "ATDP". For touch-tone dialing from a location where
9 must first be dialed for an outside line and a second dial tone, the command
that you would then need is usually "ATDT9W".

Modem dialing command: ATDT

                   Press RETURN to continue or ESCAPE to end.







)";

// Entry 5, after RETURN, keeping "9999".
inline constexpr std::string_view kPhoneDigitsGolden = R"(






 5)  Last four digits of your phone number.  Many bulletin board systems ask
their callers for the last four digits of their telephone number while they
log on. If you call such boards, put the last four digits of your own number
on line 5 of KV.CNF. Kestrovane then sends them for you when you press the F3
key while you are logging on to a board.

Four phone number digits: 9999

                   Press RETURN to continue or ESCAPE to end.







)";

// Entry 6, after RETURN, keeping "45".
inline constexpr std::string_view kCarrierWaitGolden = R"(






 6) Time modem should wait for carrier.  This value should lie between
"30" and "60", and ideally it should be shorter than the time that is set in
your modem's S7 register. The value of this line as distributed with
Kestrovane is "45".

Wait for connection: 45

                   Press RETURN to continue or ESCAPE to end.








)";

// Entry 7, after RETURN, keeping "10".
inline constexpr std::string_view kScrollbackPagesGolden = R"(






 7) Number of pages in scroll back buffer.  The number of pages
may be set anywhere between "10" and "50", to suit the memory
of different systems. With 10 pages in the buffer, Kestrovane
needs about 211 kilobytes of available memory; with 50 pages,
it needs about 522 kilobytes. If you get an "Out of memory"
error, reduce the number on line 7 of KV.CNF and start
Kestrovane again. As distributed, the number of pages in the
scroll back buffer is "10".

Pages in scroll back buffer: 10

                   Press RETURN to continue or ESCAPE to end.




)";

// Entry 8, after "Y" and RETURN, keeping "ZMODEMU".
inline constexpr std::string_view kUploadProtocol1Golden = R"(






 8)  EXTERNAL UPLOAD file transfer PROTOCOL #1.  If you want to use an
external file transfer protocol, put its name on line 8 of KV.CNF. The
software must be in the same directory, on the same disk or diskette, as the
Kestrovane files. The name may be any valid .BAT, .COM or .EXE file name,
given without the suffix. For example, with the DSZ ZMODEM software, which
includes the file ZMODEMU.BAT, set line 8 to "ZMODEMU"; for Puma, set it to
"Puma s". If you do not want this feature, make line 8 a quotation mark, a
single space and another quotation mark, so that the line reads:
" "

Enter a file name?  Press Y for Yes, N for No: Y

File name: ZMODEMU

                   Press RETURN to continue or ESCAPE to end.

)";

// Entry 9, after "Y" and RETURN, keeping "ZMODEMD".
inline constexpr std::string_view kDownloadProtocol1Golden = R"(






 9)  EXTERNAL DOWNLOAD file transfer PROTOCOL #1.  The rules
given for line 8 also apply to line 9. With DSZ ZMODEM,
line 9 should read "ZMODEMD". For Puma, it should read
"Puma r", or "Puma r" followed by an optional drive and path
that ends in a backslash, such as "Puma r c:\zip\". If you do
not use this feature, set line 9 to " ".

Enter a file name?  Press Y for Yes, N for No: Y

File name: ZMODEMD

                   Press RETURN to continue or ESCAPE to end.




)";

// Entry 10, after "Y" and RETURN, keeping "Puma s".
inline constexpr std::string_view kUploadProtocol2Golden = R"(






10)  EXTERNAL UPLOAD file transfer PROTOCOL #2.  The rules given
for line 8 also apply to line 10. With DSZ ZMODEM, line 10
should read "ZMODEMU"; for Puma, it should read "Puma s". If
you do not use this feature, set line 10 to " ".

Enter a file name?  Press Y for Yes, N for No: Y

File name: Puma s

                   Press RETURN to continue or ESCAPE to end.






)";

// Entry 11, after "Y", at the file name field.
inline constexpr std::string_view kDownloadProtocol2Golden = R"(






11)  EXTERNAL DOWNLOAD file transfer PROTOCOL #2.  The rules
given for line 8 also apply to line 11. With DSZ ZMODEM,
line 11 should read "ZMODEMD". For Puma, it should read
"Puma r", or "Puma r" followed by an optional drive and path
that ends in a backslash, such as "Puma r c:\zip\". If you do
not use this feature, set line 11 to " ".

Enter a file name?  Press Y for Yes, N for No: Y

File name: Puma r






)";

}  // namespace kv::test
