#pragma once

#include <cstddef>
#include <string>

// The sample configuration as the user must find it, written out by hand: CR LF between the
// twelve lines, none after the last, every comment ';' in column 30.
inline std::string blanks(std::size_t n) {
    return std::string(n, ' ');
}

inline const std::string expectedSample =
    "MULTIUSER=1" + blanks(19) + ";0=Only one user \r\n" + "USER=Anonymous Wrenquill user" +
    blanks(1) + ";Your name\r\n" + "MAILS=YOURNAME" + blanks(16) +
    "; File name for your mails (without extension)\r\n" + "SIGN=First Line of your signature\r\n" +
    "SIGN=Second Line of your signature\r\n" + "SIGN=maimal 800 characters CR/LF included\r\n" +
    "RECPATH=/elm/received/" + blanks(8) + "; your received mail directory\r\n" +
    "SENDPATH=/elm/sent/" + blanks(11) + "; your sent mail directory\r\n" + "EDITOR=/usr/bin/vi" +
    blanks(12) + "; full path to your editor\r\n" + "EDITORPRE=" + blanks(20) +
    "; parameters passed before the edited name\r\n" + "EDITORPOST=" + blanks(19) +
    "; and after the edited name\r\n" + "ALIAS=Sample=someone@example.com";
