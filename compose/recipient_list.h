#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The recipients of a typed To text. Pieces are separated by commas and trimmed; each resolves
// as one recipient text does (an alias name as a whole piece, else the address around its
// "@"), and a piece that holds several "@" is split at its blanks into one recipient for each
// word with an "@" in it. Every address that is no alias's must be safe for the script.
class RecipientList {
public:
    explicit RecipientList(std::string_view toText);

    bool valid() const { return !error_; }
    // The addresses in the order typed; empty when not valid.
    const std::vector<std::string>& addresses() const { return addresses_; }
    // The addresses as the script line names them, separated by blanks.
    std::string scriptText() const;
    // Why the text gives no recipients: "Invalid address." for a text of one piece,
    // "Invalid address: PIECE" for the first bad one of several.
    const std::optional<std::string>& error() const { return error_; }

private:
    bool addPiece(std::string_view piece);

    std::vector<std::string> addresses_;
    std::optional<std::string> error_;
};
