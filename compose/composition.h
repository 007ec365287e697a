#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string_view>

// What a composing command writes into its outgoing file after the head: a reply's quoted
// message. Line ends are '\n'.
using CompositionBody = std::function<void(std::ostream&)>;

// The steps that Send mail and the replies share. Resolves the recipient text (absent, or one
// that gives no address or an unsafe one: "Invalid address."), creates the next outgoing file
// ("Too many mails." when none can be), writes its head with the subject and then what
// writeBody adds, closes it and hands it to the editor and the distribution script. Nothing is
// created for an invalid address; a file that cannot be written whole is reported and not sent.
void composeMessage(std::optional<std::string_view> recipient, std::string_view subject,
                    const CompositionBody& writeBody = {});
