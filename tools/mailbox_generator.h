#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Whose "Sender:" lines the messages carry.
enum class GeneratedSenders {
    // Most messages the sender of their author, the others none.
    varied,
    // Every message one of 5,000 addresses that begin alike, u1000@example.org to
    // u5999@example.org, as the members of a list look in its mail.
    alike,
    // Every message the same, as a list's own "Sender:" is.
    one,
};

// Test mailboxes with realistic headers (folded fields, Sender, Reply-To, Priority and
// Expires present or missing, subjects of encoded words if asked for), CR LF or LF line ends,
// bodies of quoted and plain text, some lines over 510 characters and optional long attachments.
// The same options give the same bytes with any standard library: the generator has its own small
// random number generator.
struct MailboxGeneratorOptions {
    std::uint64_t seed = 1;
    long messages = 10;
    long minBodyLines = 1;
    long maxBodyLines = 200;
    bool crlf = true;
    // Out of 10,000 messages: how many carry an attachment, and how many body lines are
    // longer than 510 characters.
    int attachmentsPer10000 = 0;
    long attachmentMinLines = 5000;
    long attachmentMaxLines = 50000;
    int longLinesPer10000 = 20;
    // By default "Content-Length: " is what the reader counts (each 510-character piece of a
    // long line with one byte for a line end), so that every message is found whole. With
    // fileBytes it is the body's bytes with every line end as one byte, as a transport writes.
    bool fileBytes = false;
    // Some messages are followed by an empty line, which the reader skips.
    bool emptyLineAfterSome = true;
    // Every message has a "Sender:" line with the author's bare address, as a transport writes
    // it (otherwise six in ten have one).
    bool senderAlways = false;
    // Out of 10,000 messages, how many are MIME messages of today's mail, one kind after
    // another: an encoded-word subject over UTF-8 text, quoted-printable Latin-1 text, text
    // with a base64 attachment, and HTML alone.
    int mimePer10000 = 0;
    // Out of 10,000 messages: how many have a subject of encoded words (UTF-8, in Q or B form,
    // folded into words of at most 75 characters), as mailing-list mail has. 0 leaves every
    // other choice, and so the bytes, as they are without it.
    int encodedSubjectsPer10000 = 0;
    // Every choice gives the same messages but for their "Sender:" lines.
    GeneratedSenders senders = GeneratedSenders::varied;
    // The text part beside the attachment is base64 too, as some mail programs send it.
    bool base64Text = false;
};

// What was generated, for checks against a reader.
struct MailboxGeneratorTotals {
    long messages = 0;
    long long bodyPieces = 0; // body lines as the reader delivers them
    long long bytes = 0;
};

class MailboxGenerator {
public:
    explicit MailboxGenerator(const MailboxGeneratorOptions& options);

    // Appends the next message to out; false once all were made.
    bool nextMessage(std::string& out);
    const MailboxGeneratorTotals& totals() const { return totals_; }

    // The whole mailbox, in memory or written to a stream (false on a write error).
    static std::string generate(const MailboxGeneratorOptions& options,
                                MailboxGeneratorTotals* totals = nullptr);
    static bool write(const MailboxGeneratorOptions& options, std::FILE* out,
                      MailboxGeneratorTotals* totals = nullptr);

private:
    std::uint64_t next();
    long range(long low, long high); // low to high inclusive
    bool chance(int per10000);
    const char* pick(const char* const* words, std::size_t count);
    std::string word();
    std::string sentence(std::size_t maxLength);
    std::string address(int person);
    void senderLine(std::string& out, const std::string& author);
    std::string date();
    void header(std::string& out, std::string_view line);
    // "Subject: ", the prefix and the text as encoded words, one to a line.
    void encodedSubject(std::string& out, const std::string& prefix, const std::string& text);
    void bodyLine(std::string& out, const std::string& line);
    std::string makeBody();
    // A MIME message of the next kind: its header lines after the subject, and its body.
    // kind 0 gives an encoded-word subject in place of `subject`.
    std::string makeMimeBody(int kind, std::string& subject, std::string& headers);
    static std::string base64Of(std::string_view bytes);
    std::string latinWords(std::size_t maxLength);

    MailboxGeneratorOptions options_;
    std::uint64_t state_;
    long made_ = 0;
    long mimeMade_ = 0;
    std::string body_;
    long long bodyLength_ = 0;
    long long bodyPieces_ = 0;
    MailboxGeneratorTotals totals_;
};
