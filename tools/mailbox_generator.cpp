/*
 * Builds an artificial mailbox, one message after another, from the draws of a seeded random
 * number generator. nextMessage() makes the body first, because its counted length goes into the
 * header, then appends header lines and body to the caller's string and adds to the totals. The
 * draws form one sequence in state_, so a draw that is added, dropped or moved can change all that
 * is generated after it. bodyLength_ and bodyPieces_ belong to the current body: each body maker
 * resets them and bodyLine() adds to them. generate() and write() both run nextMessage() until it
 * returns false.
 */
#include "tools/mailbox_generator.h"

#include "tools/counted_length.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace {

constexpr const char* firstNames[] = {"Ann",  "Bob",  "Carla", "Dmitri", "Eve",  "Farid", "Grace",
                                      "Hiro", "Ines", "Jon",   "Kemal",  "Lena", "Mo",    "Nadia"};
constexpr const char* lastNames[] = {"Smith", "Okafor", "Lindqvist", "Tanaka", "Moreau",
                                     "Novak", "Haddad", "Kowalski",  "Silva",  "Weber"};
constexpr const char* hosts[] = {"example.org", "mail.example.com", "uni.example.edu",
                                 "lists.example.net", "corp.example"};
// Each word must begin with a lower-case ASCII letter, since sentence() capitalises by arithmetic.
// The longest has 7 letters, which bounds how far a sentence falls short of its limit.
constexpr const char* words[] = {
    "the",     "meeting", "report", "draft", "budget", "we",     "should", "plan",  "for",
    "next",    "week",    "and",    "a",     "new",    "server", "backup", "is",    "done",
    "please",  "review",  "thanks", "lunch", "today",  "about",  "notes",  "on",    "kernel",
    "release", "friday",  "monday", "it",    "works",  "again",  "with",   "patch", "list"};
constexpr const char* weekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* zones[] = {"+0000", "+0100", "+0200", "-0500", "-0800", "+0530", "GMT"};
constexpr const char* priorities[] = {"normal", "urgent", "non-urgent", "high"};
constexpr const char base64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Words of today's mail in other languages: as UTF-8, and as their quoted-printable Latin-1.
constexpr const char* accentedWords[] = {"café", "Grüße", "naïve",     "résumé",
                                         "Köln", "über",  "à bientôt", "Straße"};
constexpr const char* latinQuoted[] = {"caf=E9", "Gr=FC=DFe", "na=EFve",       "r=E9sum=E9",
                                       "K=F6ln", "=FCber",    "=E0 bient=F4t", "Stra=DFe"};
// All contain "=?", by which nextMessage() recognises a subject that is encoded already.
constexpr const char* encodedSubjects[] = {
    "=?UTF-8?Q?Gr=C3=BC=C3=9Fe_aus_K=C3=B6ln?=",
    "=?ISO-8859-1?Q?R=E9sum=E9_f=FCr_das_Caf=E9?=",
    "=?UTF-8?B?5pel5pys6Kqe44Gu44OG44Kt44K544OI?=",
};

std::string twoDigits(long value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

} // namespace

MailboxGenerator::MailboxGenerator(const MailboxGeneratorOptions& options)
    : options_(options), state_(options.seed) {}

// splitmix64: small, fast, and the same everywhere.
std::uint64_t MailboxGenerator::next() {
    // Only the counter is kept between calls; z is mixed from it. Unsigned arithmetic wraps modulo
    // 2^64, so the overflow is defined and the same on every platform.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Where high <= low there is nothing to choose, so no draw is made and the sequence does not move.
// Otherwise the remainder of one draw picks the value: range(1, 28) has a span of 28, and
// remainders 0 to 27 give 1 to 28. A standard distribution would not do, as its results differ
// between libraries.
long MailboxGenerator::range(long low, long high) {
    if (high <= low) {
        return low;
    }
    auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<long>(next() % span);
}

// One draw is spent whatever the odds: 0 is never true and 10000 always is, yet both move the
// sequence.
bool MailboxGenerator::chance(int per10000) {
    return range(0, 9999) < per10000;
}

// The list must have at least one entry: for a count of 0 the index would still be 0.
const char* MailboxGenerator::pick(const char* const* list, std::size_t count) {
    return list[range(0, static_cast<long>(count) - 1)];
}

std::string MailboxGenerator::word() {
    return pick(words, std::size(words));
}

// The first word is taken whatever the limit, so maxLength should be at least 7. The word that no
// longer fits is dropped, but its draw is spent. As words have at most 7 letters, the text ends at
// most 7 characters below the limit: sentence(511) gives 504 to 511.
std::string MailboxGenerator::sentence(std::size_t maxLength) {
    std::string text = word();
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    for (;;) {
        std::string w = word();
        if (text.size() + 1 + w.size() > maxLength) {
            break;
        }
        text += ' ';
        text += w;
    }
    return text;
}

std::string MailboxGenerator::address(int person) {
    std::string first = firstNames[person % std::size(firstNames)];
    std::string last = lastNames[person % std::size(lastNames)];
    for (char& c : first) {
        c = static_cast<char>(c | 0x20);
    }
    for (char& c : last) {
        c = static_cast<char>(c | 0x20);
    }
    return first + "." + last + "@" + hosts[person % std::size(hosts)];
}

// The draw is made for every choice, so that the rest of the messages stays the same.
void MailboxGenerator::senderLine(std::string& out, const std::string& author) {
    bool drawn = chance(6000);
    switch (options_.senders) {
    case GeneratedSenders::varied:
        if (drawn || options_.senderAlways) {
            header(out, "Sender: " + author);
        }
        break;
    // The multiplier shares no factor with 5000, so 5000 messages in a row get 5000 different
    // addresses. Message 1 gives 2654435761 % 5000 = 761 and so u1761, message 2 gives u2522. The
    // cast keeps the product in 64 bits.
    case GeneratedSenders::alike:
        // Spread by the message's number, not by a draw.
        header(out,
               "Sender: u" +
                   std::to_string(1000 + static_cast<std::uint64_t>(made_) * 2654435761u % 5000) +
                   "@example.org");
        break;
    case GeneratedSenders::one:
        header(out, "Sender: owner-list@lists.example.org");
        break;
    }
}

// Days stop at 28 so that the day exists in every month. The weekday is a draw of its own, not
// worked out from the date.
std::string MailboxGenerator::date() {
    return std::string(pick(weekdays, std::size(weekdays))) + ", " + std::to_string(range(1, 28)) +
           " " + pick(months, std::size(months)) + " " + std::to_string(range(1994, 2026)) + " " +
           twoDigits(range(0, 23)) + ":" + twoDigits(range(0, 59)) + ":" + twoDigits(range(0, 59)) +
           " " + pick(zones, std::size(zones));
}

// Leaves bodyLength_ alone, unlike bodyLine(), so what is written through here is not counted in
// "Content-Length: ".
void MailboxGenerator::header(std::string& out, std::string_view line) {
    out += line;
    out += options_.crlf ? "\r\n" : "\n";
}

namespace {

// These characters take one byte in Q form, the space as an underscore; any other byte takes
// three. encodedSubject() sizes its words by the same test, so the two must stay in step.
bool plainInQ(char c) {
    return c == ' ' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string qForm(std::string_view bytes) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string payload;
    for (char c : bytes) {
        // A plain char may be signed, and a negative value would index outside the hex digits.
        const auto byte = static_cast<unsigned char>(c);
        if (plainInQ(c)) {
            payload += c == ' ' ? '_' : c;
        } else {
            payload += '=';
            payload += hex[byte >> 4];
            payload += hex[byte & 15];
        }
    }
    return payload;
}

// Three bytes become four characters; bytes missing at the end count as zero bits and their
// characters become "=". "Hi" gives the group 0x486900 and so "SGk=": two bytes left fill three
// characters.
std::string bForm(std::string_view bytes) {
    std::string payload;
    auto byteAt = [&bytes](std::size_t i) {
        return i < bytes.size() ? static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]))
                                : 0u;
    };
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        const std::uint32_t group = byteAt(i) << 16 | byteAt(i + 1) << 8 | byteAt(i + 2);
        payload += base64[(group >> 18) & 63];
        payload += base64[(group >> 12) & 63];
        payload += left > 1 ? base64[(group >> 6) & 63] : '=';
        payload += left > 2 ? base64[group & 63] : '=';
    }
    return payload;
}

} // namespace

// As a mail program writes them: each word at most 75 characters, the words on lines of their
// own, a UTF-8 character never split between two words.
void MailboxGenerator::encodedSubject(std::string& out, const std::string& prefix,
                                      const std::string& text) {
    constexpr std::size_t longestWord = 75;
    const bool base64Form = (next() & 1) != 0;
    const std::string start = base64Form ? "=?utf-8?b?" : "=?utf-8?q?";
    // Both starts have 10 characters, so the room is 75 - 10 - 2 = 63. In B form that holds 15
    // groups of four, 45 bytes of text.
    const std::size_t room = longestWord - start.size() - 2; // for the text, without "?="
    std::vector<std::string> words;
    std::size_t first = 0; // the first byte of the word being made
    std::size_t qSize = 0; // its size in Q form
    for (std::size_t i = 0; i < text.size();) {
        // One character: a UTF-8 lead byte and its continuation bytes.
        std::size_t length = 1;
        while (i + length < text.size() &&
               (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80) {
            ++length;
        }
        std::size_t added = 0;
        for (std::size_t k = i; k < i + length; ++k) {
            added += plainInQ(text[k]) ? 1 : 3;
        }
        // The size the word would have with this character included, so that the test comes before
        // the character is taken.
        const std::size_t bytes = i + length - first;
        const std::size_t size = base64Form ? (bytes + 2) / 3 * 4 : qSize + added;
        // The word is closed before the character that would overflow it, and the same character
        // is then tried again as the first of the next word. The i > first part lets a word's
        // first character in at any size; without it the loop could make no progress.
        if (i > first && size > room) {
            const std::string_view word(text.data() + first, i - first);
            words.push_back(start + (base64Form ? bForm(word) : qForm(word)) + "?=");
            first = i;
            qSize = 0;
            continue;
        }
        qSize += added;
        i += length;
    }
    // What remains after the loop always makes a word, so words[0] exists even for an empty text.
    const std::string_view last(text.data() + first, text.size() - first);
    words.push_back(start + (base64Form ? bForm(last) : qForm(last)) + "?=");
    header(out, "Subject: " + prefix + words[0]);
    for (std::size_t w = 1; w < words.size(); ++w) {
        // The leading space makes the line a continuation of the field. Decoders drop white space
        // between neighbouring encoded words, so it does not show up in the subject; the text's
        // own spaces are inside the words.
        header(out, " " + words[w]);
    }
}

// Takes a line without its line end. The length is either the bytes with any line end as one, so
// that "end" counts 4 with LF and CR LF alike, or what countedLength() makes of the line with its
// carriage return.
void MailboxGenerator::bodyLine(std::string& out, const std::string& line) {
    std::string raw = options_.crlf ? line + "\r" : line;
    bodyLength_ +=
        options_.fileBytes ? static_cast<long long>(line.size()) + 1 : countedLength(raw);
    bodyPieces_ += pieceCount(raw);
    out += raw;
    out += '\n';
}

// The counters start again here, and every line must go through bodyLine(), or the announced
// length would no longer match the body.
std::string MailboxGenerator::makeBody() {
    std::string body;
    bodyLength_ = 0;
    bodyPieces_ = 0;
    // At least one line: a body length of 0 would drop the message.
    long lines =
        range(options_.minBodyLines < 1 ? 1 : options_.minBodyLines, options_.maxBodyLines);
    for (long i = 0; i < lines; ++i) {
        // Of the values 0 to 99, 0 to 7 give an empty line and 8 to 19 a quoted one; only for the
        // others is the chance of a long line drawn.
        long kind = range(0, 99);
        if (kind < 8) {
            bodyLine(body, "");
        } else if (kind < 20) {
            bodyLine(body, "> " + sentence(static_cast<std::size_t>(range(40, 72))));
        } else if (chance(options_.longLinesPer10000)) {
            std::string line = sentence(static_cast<std::size_t>(range(511, 1600)));
            // sentence(511) may stop at 504 characters; the dots bring the line to at least 511,
            // one more than a piece holds.
            line.resize(line.size() < 511 ? 511 : line.size(), '.');
            bodyLine(body, line);
        } else {
            bodyLine(body, sentence(static_cast<std::size_t>(range(50, 78))));
        }
    }
    // The draw is made even when no attachments are asked for.
    if (chance(options_.attachmentsPer10000)) {
        bodyLine(body, "");
        bodyLine(body, "begin 644 attachment.bin");
        long count = range(options_.attachmentMinLines, options_.attachmentMaxLines);
        std::string line(76, 'A');
        for (long i = 0; i < count; ++i) {
            for (char& c : line) {
                c = base64[next() & 63];
            }
            bodyLine(body, line);
        }
        bodyLine(body, "end");
    }
    return body;
}

// n bytes in a group need n + 1 characters, hence i <= count below: the single byte "A" gives the
// group 0x410000 and so "QQ==".
std::string MailboxGenerator::base64Of(std::string_view bytes) {
    std::string out;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        std::uint32_t group = 0;
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        for (std::size_t i = 0; i < 3; ++i) {
            group = (group << 8) | (i < count ? static_cast<unsigned char>(bytes[at + i]) : 0u);
        }
        for (std::size_t i = 0; i < 4; ++i) {
            out += i <= count ? base64[(group >> (18 - 6 * i)) & 63] : '=';
        }
    }
    return out;
}

// maxLength bounds only the sentence; a space and a quoted word of up to 13 characters come on
// top.
std::string MailboxGenerator::latinWords(std::size_t maxLength) {
    std::string text = sentence(maxLength);
    const long at = range(0, static_cast<long>(std::size(latinQuoted)) - 1);
    return text + " " + latinQuoted[at];
}

// Replaces a body that makeBody() has already made, so the counters are reset again. The header
// lines get their line ends here because nextMessage() appends them as they are. Only kind 0
// touches the subject.
std::string MailboxGenerator::makeMimeBody(int kind, std::string& subject, std::string& headers) {
    const std::string eol = options_.crlf ? "\r\n" : "\n";
    std::string body;
    bodyLength_ = 0;
    bodyPieces_ = 0;
    headers = "MIME-Version: 1.0" + eol;
    const long lines = range(3, 12);
    switch (kind) {
    case 0:
        subject = pick(encodedSubjects, std::size(encodedSubjects));
        headers += "Content-Type: text/plain; charset=UTF-8" + eol +
                   "Content-Transfer-Encoding: 8bit" + eol;
        for (long i = 0; i < lines; ++i) {
            bodyLine(body, sentence(50) + " " + pick(accentedWords, std::size(accentedWords)));
        }
        break;
    case 1:
        headers += "Content-Type: text/plain; charset=ISO-8859-1" + eol +
                   "Content-Transfer-Encoding: quoted-printable" + eol;
        // At the longest a line has 60 + 1 + 13 + 2 = 76 characters, the limit for
        // quoted-printable. The space before "=" survives the join and keeps the words apart.
        for (long i = 0; i < lines; ++i) {
            // A soft line break now and then joins two lines of the file into one of text.
            bodyLine(body, latinWords(60) + (chance(3000) ? " =" : ""));
        }
        // The last line never ends in "=", as a soft break there would have nothing to join.
        bodyLine(body, latinWords(60));
        break;
    case 2: {
        // The name contains "=", so the header field has to quote it. No sentence or base64 line
        // made here begins with "--", so none can be taken for a boundary.
        const std::string boundary = "=_part_" + std::to_string(next() % 1000000);
        headers += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"" + eol;
        bodyLine(body, "This is a multi-part message in MIME format.");
        bodyLine(body, "--" + boundary);
        bodyLine(body, "Content-Type: text/plain; charset=UTF-8");
        // Both branches draw the same sentences, so the option changes how this part is written
        // but not the draws that follow.
        if (options_.base64Text) {
            bodyLine(body, "Content-Transfer-Encoding: base64");
            bodyLine(body, "");
            std::string text;
            for (long i = 0; i < lines; ++i) {
                text += sentence(70) + "\n";
            }
            // The text is encoded as a whole and then cut, since encoding line by line could put
            // "=" padding in the middle. Cuts at 76, a multiple of 4, keep the groups whole.
            const std::string encoded = base64Of(text);
            for (std::size_t at = 0; at < encoded.size(); at += 76) {
                bodyLine(body, encoded.substr(at, 76));
            }
        } else {
            bodyLine(body, "");
            for (long i = 0; i < lines; ++i) {
                bodyLine(body, sentence(70));
            }
        }
        bodyLine(body, "--" + boundary);
        bodyLine(body, "Content-Type: application/octet-stream; name=\"report.bin\"");
        bodyLine(body, "Content-Disposition: attachment; filename=\"report.bin\"");
        bodyLine(body, "Content-Transfer-Encoding: base64");
        bodyLine(body, "");
        std::string line(76, 'A');
        // 76 characters are 19 full groups, 57 bytes, so the random lines need no padding.
        for (long i = range(4, 40); i > 0; --i) {
            for (char& ch : line) {
                ch = base64[next() & 63];
            }
            bodyLine(body, line);
        }
        bodyLine(body, "--" + boundary + "--");
        break;
    }
    default:
        headers += "Content-Type: text/html; charset=UTF-8" + eol;
        bodyLine(body, "<html><head><title>" + sentence(30) + "</title></head><body>");
        bodyLine(body, "<h1>" + sentence(30) + "</h1>");
        for (long i = 0; i < lines; ++i) {
            bodyLine(body, "<p>" + sentence(70) + " <b>" + word() + "</b> " +
                               pick(accentedWords, std::size(accentedWords)) + "</p>");
        }
        bodyLine(body, "<ul><li>" + sentence(30) + "</li><li>" + sentence(30) + "</li></ul>");
        bodyLine(body, "</body></html>");
        break;
    }
    return body;
}

bool MailboxGenerator::nextMessage(std::string& out) {
    if (made_ >= options_.messages) {
        return false;
    }
    ++made_;
    // out may already hold earlier messages; only the bytes from here on count for this one.
    std::size_t start = out.size();
    int author = static_cast<int>(range(0, 139));
    std::string from = address(author);
    std::string name = std::string(firstNames[author % std::size(firstNames)]) + " " +
                       lastNames[author % std::size(lastNames)];
    std::string body = makeBody();

    if (chance(5000)) {
        header(out, "From " + from + " " + date());
    }
    header(out, "Received: from relay" + std::to_string(range(1, 9)) + "." +
                    hosts[author % std::size(hosts)] + " by mail.example.org;");
    header(out, "\t" + date());
    if (chance(2000)) {
        header(out, "From: " + name);
        header(out, "  <" + from + ">");
    } else {
        header(out, "From: " + name + " <" + from + ">");
    }
    senderLine(out, from);
    if (chance(3000)) {
        // The author's name with the next person's address, so that the reply address differs from
        // the one in "From: ".
        header(out, "Reply-To: " + name + " <" + address(author + 1) + ">");
    }
    std::string subject = sentence(static_cast<std::size_t>(range(8, 60)));
    std::string prefix = chance(3000) ? "Re: " : "";
    // Drawn only when asked for, so that mailboxes without MIME stay as they were.
    std::string mimeHeaders;
    if (options_.mimePer10000 > 0 && chance(options_.mimePer10000)) {
        // The kinds take turns by mimeMade_, not by a draw. The plain body is discarded, though
        // the draws for it stay spent.
        body = makeMimeBody(static_cast<int>(mimeMade_++ % 4), subject, mimeHeaders);
    }
    // The order of the tests matters: with the option at 0 no draw is made. A subject from kind 0
    // is left as it is, because encoding it again would show its "=?" text to the reader.
    if (options_.encodedSubjectsPer10000 > 0 && chance(options_.encodedSubjectsPer10000) &&
        subject.find("=?") == std::string::npos) {
        // The added word, café in UTF-8, makes sure that there is a character which really needs
        // encoding.
        encodedSubject(out, prefix, subject + " caf\xC3\xA9");
    } else if (chance(1000)) {
        header(out, "Subject: " + prefix + subject);
        header(out, " " + sentence(40));
    } else {
        header(out, "Subject: " + prefix + subject);
    }
    header(out, "Date: " + date());
    header(out, "Message-ID: <" + std::to_string(next() % 1000000007ULL) + "@" +
                    hosts[author % std::size(hosts)] + ">");
    if (chance(1500)) {
        header(out, std::string("Priority: ") + pick(priorities, std::size(priorities)));
    }
    if (chance(1000)) {
        header(out, "Expires: " + date());
    }
    out += mimeHeaders;
    header(out, "Content-Length: " + std::to_string(bodyLength_));
    header(out, "");
    out += body;
    // Written after the body and outside its counted length. With the option off the draw is left
    // out too, so later messages differ.
    if (options_.emptyLineAfterSome && chance(2000)) {
        header(out, "");
    }
    totals_.messages += 1;
    totals_.bodyPieces += bodyPieces_;
    totals_.bytes += static_cast<long long>(out.size() - start);
    return true;
}

std::string MailboxGenerator::generate(const MailboxGeneratorOptions& options,
                                       MailboxGeneratorTotals* totals) {
    MailboxGenerator generator(options);
    std::string out;
    while (generator.nextMessage(out)) {
    }
    if (totals != nullptr) {
        *totals = generator.totals();
    }
    return out;
}

// Holds about 1 MiB plus one message in memory at a time. After a failed write nothing more is
// written, but generation goes on and the chunk is still emptied, so the totals cover the whole
// mailbox. The stream is neither flushed nor closed here, so errors that show up only then are the
// caller's to check.
bool MailboxGenerator::write(const MailboxGeneratorOptions& options, std::FILE* out,
                             MailboxGeneratorTotals* totals) {
    MailboxGenerator generator(options);
    std::string chunk;
    bool ok = true;
    while (generator.nextMessage(chunk)) {
        if (chunk.size() >= (1u << 20)) {
            ok = ok && std::fwrite(chunk.data(), 1, chunk.size(), out) == chunk.size();
            chunk.clear();
        }
    }
    ok = ok && std::fwrite(chunk.data(), 1, chunk.size(), out) == chunk.size();
    if (totals != nullptr) {
        *totals = generator.totals();
    }
    return ok;
}
